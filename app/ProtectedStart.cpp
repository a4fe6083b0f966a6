/*
 * Opens the password-protected address book at start. OpenBook first clears unencrypted leftovers
 * of a killed run. It then decrypts the encrypted book through OpenEncryptedBook, or, when none
 * exists yet, accepts the plain database once the typed password matches the stored one. On
 * success the password becomes the options' close password, the encrypted file is marked
 * replaceable there, and a verifier is stored in the settings. Failures are reported by kind and
 * return false. FindLostProtection switches protection back on when only the encrypted book is
 * left in the folder.
 */
#include "app/ProtectedStart.h"

#include "platform/AtomicFileWriter.h"
#include "platform/FileError.h"
#include "platform/FileSetAside.h"
#include "platform/Platform.h"
#include "services/Messages.h"
#include "services/OptionsFlags.h"
#include "store/AddressRecord.h"
#include "store/DatabaseCrypto.h"
#include "store/PasswordVerifier.h"

namespace corvana {
namespace {

constexpr int32_t kWrongPasswordText = 10;
constexpr int32_t kEncryptedMissingText = 420;
constexpr int32_t kBadHeaderText = 450;
constexpr int32_t kLeftoverPlainText = 870;
constexpr int32_t kTryAgainText = 961;
constexpr int32_t kDamagedText = 962;
constexpr int32_t kSetAsideAtStartText = 963;
constexpr int32_t kEncryptedBookFoundText = 973;
constexpr int32_t kBackupHintText = 977;
// Prompts UseNeverEncrypted allows before giving up.
constexpr int kTries = 3;

// Whether password is the one "Options2" keeps: a verifier, or the scrambled form older versions
// stored. With nothing stored there is nothing to hold the password against.
bool MatchesStoredPassword(const std::u16string& stored, const std::u16string& password) {
    if (IsPasswordVerifier(stored))
        return MatchesPasswordVerifier(password, stored);
    // A verifier is recognised first, and any other non-empty value is taken as the older
    // scrambled form. An empty stored value accepts every password, so UseNeverEncrypted rejects
    // an empty password itself.
    return stored.empty() || PowerClass::Unscramble(stored, COptions::kPasswordKey) == password;
}

// A run killed while decrypting leaves its staging file and temporaries of the database: they
// hold the entries unencrypted, and the encrypted file still holds them all.
void RemoveDecryptedLeftovers(const std::u16string& plain, const std::u16string& encrypted) {
    RemoveAbandonedTemporaries(plain);
    RemoveAbandonedTemporaries(encrypted);
    const std::u16string staging = StagingPath(plain);
    RemoveAbandonedTemporaries(staging);
    if (CurrentPlatform().IsRegularFile(staging))
        (void)CurrentPlatform().DeleteFile(staging);
}

}  // namespace

// Only references are kept, so every object passed here must outlive this instance.
ProtectedStart::ProtectedStart(const PowerClass& settings, const CTranslation& translation,
                               CPassword& prompt, COptions& options, ui::Dialog& window)
    : m_settings(settings),
      m_translation(translation),
      m_prompt(prompt),
      m_options(options),
      m_window(window) {}

bool ProtectedStart::OpenBook(const std::u16string& dataFolder) {
    const std::u16string encrypted = EncryptedFilePath(dataFolder);
    const std::u16string plain = DatabaseFilePath(dataFolder);
    // Done before any check, so a decrypted staging file from a killed run is removed even when
    // the opening is then cancelled or fails.
    RemoveDecryptedLeftovers(plain, encrypted);
    if (!EntryExists(encrypted))
        return UseNeverEncrypted(plain);
    OpenedBook opened;
    const BookOpening result =
        OpenEncryptedBook(m_prompt, &m_window, m_translation, encrypted, plain, true, opened);
    if (result != BookOpening::Opened) {
        ReportFailedOpening(result, dataFolder, plain);
        return false;
    }
    m_options.m_closePassword = opened.password;
    // Without this entry, MayReplaceEncrypted refuses at close and EncryptBookAtClose leaves the
    // book unencrypted behind a warning.
    m_options.m_replaceable.insert(encrypted);
    // Options2 then holds a verifier of the very password the next close encrypts with.
    StorePasswordVerifier(m_settings, opened.password);
    if (opened.setAside) {
        ShowMessageText(m_translation,
                        WithPath(m_translation.GetText(kSetAsideAtStartText), *opened.setAside),
                        ui::Buttons::Ok, ui::Icon::Exclamation);
    }
    if (opened.keptLeftover)
        ShowMessage(m_translation, kLeftoverPlainText, ui::Buttons::Ok, ui::Icon::Exclamation);
    return true;
}

bool ProtectedStart::UseNeverEncrypted(const std::u16string& plain) {
    // Protection was switched on, but the program ended before a close had encrypted the
    // database for the first time: the plain file holds everything. It is used with the password
    // that the next close encrypts it with, held against the stored verifier.
    const std::u16string stored = m_settings.ReadSetting(u"Options2");
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        // Cleared before every prompt so that no earlier try's text is checked again.
        m_prompt.m_password.clear();
        if (m_prompt.DoModal(&m_window) != ui::kIdOk)
            break;
        const std::u16string& password = m_prompt.m_password;
        // Checked after the prompt, because the plain file can vanish while the dialog is open;
        // this ends the tries without another prompt.
        if (!EntryExists(plain)) {
            ShowMessage(m_translation, kEncryptedMissingText);
            break;
        }
        // An empty password never passes, since the close would treat an empty close password as
        // EmptyPassword and not encrypt.
        if (!password.empty() && MatchesStoredPassword(stored, password)) {
            m_options.m_closePassword = password;
            StorePasswordVerifier(m_settings, password);
            ShowMessage(m_translation, kLeftoverPlainText, ui::Buttons::Ok, ui::Icon::Exclamation);
            return true;
        }
        // With three tries, attempts 1 and 2 show the try-again text with an exclamation icon, and
        // attempt 3 shows the wrong-password text with no icon before the loop ends.
        ShowMessage(m_translation, attempt < kTries ? kTryAgainText : kWrongPasswordText,
                    ui::Buttons::Ok, attempt < kTries ? ui::Icon::Exclamation : ui::Icon::None);
    }
    // Reached on a cancelled prompt, a missing plain file or three misses.
    return false;
}

void ProtectedStart::ReportFailedOpening(BookOpening result, const std::u16string& dataFolder,
                                         const std::u16string& plain) {
    switch (result) {
        case BookOpening::Cancelled:
            // Cancelling was the user's own choice, so nothing is shown.
            break;
        case BookOpening::WrongPassword:
            ShowMessage(m_translation, kWrongPasswordText);
            break;
        case BookOpening::Damaged: {
            // The backup the close before kept is where the user's book can still be found.
            std::u16string text = m_translation.GetText(kDamagedText);
            const std::u16string backup = EncryptedBackupPath(EncryptedFilePath(dataFolder));
            // The backup hint is added only when a backup file exists at the path derived from the
            // encrypted book's path.
            if (EntryExists(backup))
                text += u" " + WithPath(m_translation.GetText(kBackupHintText), backup);
            ShowMessageText(m_translation, text, ui::Buttons::Ok, ui::Icon::Exclamation);
            break;
        }
        case BookOpening::NotOurs:
            ShowMessage(m_translation, kBadHeaderText);
            break;
        case BookOpening::Unreadable:
            ShowMessage(m_translation, kEncryptedMissingText);
            break;
        // Every other result is reported as a failed write of the plain database path.
        default:
            ui::CurrentHost().ShowFileError(FileError(FileError::Kind::WriteFailed, plain));
            break;
    }
}

void ProtectedStart::FindLostProtection(const std::u16string& dataFolder) {
    // Nothing to find when protection is already on.
    if (OptionIsNotOff(m_settings.ReadSetting(u"Options"), kPasswordProtectionFlag))
        return;
    // When the plain database also exists, it is the working book and protection stays as the
    // settings say.
    if (EntryExists(EncryptedFilePath(dataFolder)) && !EntryExists(DatabaseFilePath(dataFolder)))
        ProtectFoundBook(dataFolder);
}

void ProtectedStart::ProtectFoundBook(const std::u16string& folder) {
    std::u16string options = m_settings.ReadSetting(u"Options");
    // Only the protection flag changes, and the other options are written back as they were read.
    SetOption(options, kPasswordProtectionFlag, true);
    m_settings.WriteSetting(u"Options", options);
    ShowMessageText(m_translation, WithPath(m_translation.GetText(kEncryptedBookFoundText), folder),
                    ui::Buttons::Ok, ui::Icon::Exclamation);
}

}  // namespace corvana
