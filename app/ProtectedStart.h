#pragma once
// The protected start: with password protection on, the address book lies on disk only
// encrypted between runs. At start it is decrypted for this run with the password the user
// types (BookOpening.h), or, when protection was switched on but no close has encrypted it yet,
// the plain book is used once the password matches the stored verifier. It also switches
// protection on for an encrypted book the settings no longer protect.

#include <string>

#include "app/BookOpening.h"
#include "app/COptions.h"
#include "app/CPassword.h"
#include "services/CTranslation.h"
#include "services/PowerClass.h"
#include "ui/Dialog.h"

namespace corvana {

class ProtectedStart {
public:
    // The prompt runs as a child of window; options gets the password the close encrypts with.
    ProtectedStart(const PowerClass& settings, const CTranslation& translation, CPassword& prompt,
                   COptions& options, ui::Dialog& window);

    // Opens the protected book of dataFolder for this run. False, after telling the user, when
    // it is not open (cancelled, wrong password, damaged or unreadable): the program ends.
    [[nodiscard]] bool OpenBook(const std::u16string& dataFolder);

    // Protection off, but dataFolder holds only the encrypted book (settings rebuilt or edited):
    // switches protection on for it, so that it is opened rather than shown empty.
    void FindLostProtection(const std::u16string& dataFolder);

    // Switches protection on for the encrypted book found in folder and tells the user.
    void ProtectFoundBook(const std::u16string& folder);

private:
    [[nodiscard]] bool UseNeverEncrypted(const std::u16string& plain);
    void ReportFailedOpening(BookOpening result, const std::u16string& dataFolder,
                             const std::u16string& plain);

    const PowerClass& m_settings;
    const CTranslation& m_translation;
    CPassword& m_prompt;
    COptions& m_options;
    ui::Dialog& m_window;
};

}  // namespace corvana
