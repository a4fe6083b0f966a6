/*
 * Fills the password prompt's texts when it opens, and on OK copies the typed text into m_password
 * before ending the dialog.
 */
#include "app/CPassword.h"

#include "ui/Host.h"

namespace corvana {
namespace {

// The text id whose translation becomes the Cancel button's label.
constexpr int32_t kCancelText = 480;

}  // namespace

CPassword::CPassword() : ui::Dialog(Template()) {}

bool CPassword::OnInitDialog() {
    Item(kPasswordId).SetText(m_password);
    m_settings.LocateConfigFile();
    m_translation.LoadTranslation();
    Item(kPromptId).SetText(m_translation.GetText(m_promptText));
    Item(ui::kIdCancel).SetText(m_translation.GetText(kCancelText));
    return true;
}

void CPassword::OnOK() {
    m_password = Item(kPasswordId).text();
    EndDialog(ui::kIdOk);
}

}  // namespace corvana
