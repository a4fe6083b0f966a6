// The layout of the language dialog.

#include "services/CLanguage.h"

namespace corvana {

const ui::DialogTemplate& CLanguage::Template() {
    using K = ui::ControlKind;
    using ui::ControlAt;
    // 226 wide is the group box plus its two margins, 7+212+7. 81 high is the OK button's bottom
    // edge, 60+14 = 74, plus a margin of 7.
    static const ui::DialogTemplate layout = ui::WindowTemplate(
        kTemplateId, u"Language Selection", 226, 81, 128,
        {ControlAt(ui::kIdOk, K::DefaultButton, u"OK", {169, 60, 50, 14}),
         ControlAt(kGroupId, K::GroupBox, u"Please select your language", {7, 7, 212, 45}),
         ControlAt(kLanguageComboId, K::ComboBox, u"", {17, 24, 192, 100},
                   ui::kSortedList | ui::kVerticalScroll)});
    // The same object on every call, built once.
    return layout;
}

}  // namespace corvana
