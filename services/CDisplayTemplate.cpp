// The layout of the display settings page.

#include "services/CDisplay.h"

namespace corvana {

// The layout is built on the first call and kept in a function-local static, so every call returns
// the same object.
const ui::DialogTemplate& CDisplay::Template() {
    using K = ui::ControlKind;
    using ui::ControlAt;
    // The page's 399 by 193 is the two group boxes with a margin of 7 around and between them:
    // 7+190+7+188+7 = 399 wide and 7+179+7 = 193 high. The English captions are replaced by
    // ApplyTexts.
    static const ui::DialogTemplate layout = ui::PageTemplate(
        kTemplateId, 399, 193,
        {ControlAt(kColumnsGroupId, K::GroupBox, u"Columns to be shown", {7, 7, 190, 179}),
         ControlAt(kColumnTreeId, K::TreeView, u"", {14, 20, 176, 140}, ui::kBorder),
         ControlAt(kSelectAllId, K::Button, u"Select &all", {14, 164, 84, 15}),
         ControlAt(kSelectNoneId, K::Button, u"Select &none", {106, 164, 84, 15}),
         ControlAt(kMoreSettingsGroupId, K::GroupBox, u"More Display Settings", {204, 7, 188, 179}),
         ControlAt(kStartMaximizedId, K::CheckBox, u"Start with maximized window",
                   {214, 22, 170, 12}),
         // Two lines high: longer translations wrap instead of being cut off.
         ControlAt(kKeepColumnWidthsId, K::CheckBox, u"Keep column width for next start",
                   {214, 36, 170, 20}, ui::kMultiLine | ui::kTextAtTop),
         ControlAt(kColoursLabelId, K::Label, u"List colors:", {214, 62, 170, 9}),
         ControlAt(kPreviewId, K::Edit, u"", {214, 74, 170, 16}, ui::kCentred | ui::kBorder),
         ControlAt(kBackgroundId, K::Button, u"Background", {214, 98, 82, 15}),
         ControlAt(kTextColourId, K::Button, u"&Font", {302, 98, 82, 15})});
    // Safe to keep as a reference because the static lives until the program ends.
    return layout;
}

}  // namespace corvana
