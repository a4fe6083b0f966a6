#pragma once
// The password prompt (dialog 142): asks for the personal password before the main window opens
// when protection is on. It only collects the text: no length limit, no check. m_password keeps
// its text between showings, so a second showing starts with what was typed before.

#include <string>

#include "services/CTranslation.h"
#include "services/PowerClass.h"
#include "ui/Dialog.h"

namespace corvana {

class CPassword : public ui::Dialog {
public:
    // The prompt's layout (CPasswordTemplate.cpp) and its controls.
    static constexpr int kTemplateId = 142;
    static const ui::DialogTemplate& Template();
    static constexpr int kPasswordId = 1035;
    static constexpr int kPromptId = 1013;

    CPassword();

    std::u16string m_password;  // after OK: the typed text; unchanged by cancel
    static constexpr int32_t kDefaultPromptText = 475;
    int32_t m_promptText = kDefaultPromptText;  // the text id of the words above the edit
    PowerClass m_settings;
    CTranslation m_translation;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};

}  // namespace corvana
