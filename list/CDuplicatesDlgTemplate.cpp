// The layout of the duplicates dialog.

#include "list/CDuplicatesDlg.h"

namespace corvana {

// The layout is built once and shared by every duplicates dialog. The lists start empty, and
// SetColumns and FillGroups give them their columns and rows. The texts of the labels and buttons
// are replaced from the translation in SetTexts, apart from the summary, which FillGroups fills.
const ui::DialogTemplate& CDuplicatesDlg::Template() {
    using K = ui::ControlKind;
    using ui::ControlAt;
    static const ui::DialogTemplate layout = ui::WindowTemplate(
        kTemplateId, u"Duplicates", 460, 290, 128,
        {ControlAt(kSummaryId, K::Label, u"", {7, 7, 446, 8}),
         ControlAt(kGroupsId, K::ListView, u"", {7, 18, 446, 72}, ui::kBorder),
         ControlAt(kMembersLabelId, K::Label, u"Entries of the chosen group:", {7, 95, 446, 8}),
         ControlAt(kMembersId, K::ListView, u"", {7, 105, 446, 62}, ui::kBorder),
         ControlAt(kFieldsId, K::ListView, u"", {7, 172, 300, 92}, ui::kBorder),
         ControlAt(kValueLabelId, K::Label, u"The chosen field keeps:", {314, 172, 139, 8}),
         ControlAt(kValueId, K::ComboBox, u"", {314, 183, 139, 80}),
         ControlAt(kMergeId, K::Button, u"&Merge", {314, 204, 139, 14}),
         ControlAt(kDismissId, K::Button, u"&Dismiss", {314, 222, 139, 14}),
         ControlAt(ui::kIdCancel, K::Button, u"Close", {403, 270, 50, 14})},
        true);
    return layout;
}

}  // namespace corvana
