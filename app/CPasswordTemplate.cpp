// The layout of the password prompt.

#include "app/CPassword.h"

namespace corvana {

// Builds the prompt's layout once and returns the same static object on every call.
const ui::DialogTemplate& CPassword::Template() {
    using K = ui::ControlKind;
    using ui::ControlAt;
    // The prompt label is multi-line so that its long text wraps within its 17-unit height.
    // OnInitDialog replaces it with the translated text of m_promptText.
    static const ui::DialogTemplate layout = ui::WindowTemplate(
        kTemplateId, u"Tessalynx Corvana Peoplefile", 186, 75, 128,
        {ControlAt(ui::kIdOk, K::DefaultButton, u"OK", {129, 54, 50, 14}),
         ControlAt(ui::kIdCancel, K::Button, u"Cancel", {72, 54, 50, 14}),
         ControlAt(kPasswordId, K::Edit, u"", {7, 32, 172, 13},
                   ui::kPassword | ui::kAutoHorizontalScroll | ui::kBorder),
         ControlAt(kPromptId, K::Label,
                   u"Please enter your personal password to get access to this program:",
                   {7, 7, 172, 17}, ui::kMultiLine)});
    return layout;
}

}  // namespace corvana
