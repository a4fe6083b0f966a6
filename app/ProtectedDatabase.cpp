// The protected start and close: with password protection on, the database lies on disk only
// encrypted between runs.

#include "app/BookOpening.h"
#include "app/CCorvanaPeoplefileDlg.h"
#include "list/ColumnWidths.h"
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
constexpr int32_t kEncryptFailedText = 875;
constexpr int32_t kTryAgainText = 961;
constexpr int32_t kDamagedText = 962;
constexpr int32_t kSetAsideAtStartText = 963;
constexpr int32_t kNotADatabaseText = 966;
constexpr int32_t kNotOpenedEncryptedText = 967;
constexpr int32_t kBackupHintText = 977;
constexpr int kTries = 3;

// Whether password is the one "Options2" keeps: a verifier, or the scrambled form older versions
// stored. With nothing stored there is nothing to hold the password against.
bool MatchesStoredPassword(const std::u16string& stored, const std::u16string& password) {
    if (IsPasswordVerifier(stored))
        return MatchesPasswordVerifier(password, stored);
    return stored.empty() || PowerClass::Unscramble(stored, COptions::kPasswordKey) == password;
}

// Text with its "%s" replaced by path.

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

bool CCorvanaPeoplefileDlg::ProtectedStart() {
    const std::u16string folder = DataFolder();
    const std::u16string encrypted = EncryptedFilePath(folder);
    const std::u16string plain = DatabaseFilePath(folder);
    RemoveDecryptedLeftovers(plain, encrypted);
    if (!EntryExists(encrypted))
        return StartNeverEncrypted(plain);
    OpenedBook opened;
    const BookOpening result =
        OpenEncryptedBook(m_passwordPrompt, this, m_translation, encrypted, plain, true, opened);
    if (result != BookOpening::Opened) {
        ReportFailedOpening(result, plain);
        EndDialog(ui::kIdCancel);
        return false;
    }
    m_optionsPage.m_closePassword = opened.password;
    m_optionsPage.m_replaceable.insert(encrypted);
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

bool CCorvanaPeoplefileDlg::StartNeverEncrypted(const std::u16string& plain) {
    // Protection was switched on, but the program ended before a close had encrypted the
    // database for the first time: the plain file holds everything. It is used with the password
    // that the next close encrypts it with, held against the stored verifier.
    const std::u16string stored = m_settings.ReadSetting(u"Options2");
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        m_passwordPrompt.m_password.clear();
        if (m_passwordPrompt.DoModal(this) != ui::kIdOk)
            break;
        const std::u16string& password = m_passwordPrompt.m_password;
        if (!EntryExists(plain)) {
            ShowMessage(m_translation, kEncryptedMissingText);
            break;
        }
        if (!password.empty() && MatchesStoredPassword(stored, password)) {
            m_optionsPage.m_closePassword = password;
            StorePasswordVerifier(m_settings, password);
            ShowMessage(m_translation, kLeftoverPlainText, ui::Buttons::Ok, ui::Icon::Exclamation);
            return true;
        }
        ShowMessage(m_translation, attempt < kTries ? kTryAgainText : kWrongPasswordText,
                    ui::Buttons::Ok, attempt < kTries ? ui::Icon::Exclamation : ui::Icon::None);
    }
    EndDialog(ui::kIdCancel);
    return false;
}

void CCorvanaPeoplefileDlg::ReportFailedOpening(BookOpening result, const std::u16string& plain) {
    switch (result) {
        case BookOpening::Cancelled:
            break;
        case BookOpening::WrongPassword:
            ShowMessage(m_translation, kWrongPasswordText);
            break;
        case BookOpening::Damaged: {
            // The backup the close before kept is where the user's book can still be found.
            std::u16string text = m_translation.GetText(kDamagedText);
            const std::u16string backup = EncryptedBackupPath(EncryptedFilePath(DataFolder()));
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
        default:
            ui::CurrentHost().ShowFileError(FileError(FileError::Kind::WriteFailed, plain));
            break;
    }
}

void CCorvanaPeoplefileDlg::ProtectedClose() {
    const std::u16string folder = DataFolder();
    const std::u16string encrypted = EncryptedFilePath(folder);
    const std::u16string plain = DatabaseFilePath(folder);
    if (!EntryExists(plain))
        return;  // nothing to encrypt; an encrypted file there stays as it is
    if (!m_optionsPage.MayReplaceEncrypted(encrypted)) {
        // An encrypted book this run never opened is somebody's address book: it is not
        // written over without the user's yes.
        ShowMessageText(m_translation,
                        WithPath(m_translation.GetText(kNotOpenedEncryptedText), encrypted),
                        ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    DatabaseCryptoResult result = DatabaseCryptoResult::NotADatabase;
    if (IsWholeAddressDatabase(plain)) {
        result = m_optionsPage.m_closePassword.empty()
                     ? DatabaseCryptoResult::EmptyPassword
                     : EncryptDatabase(plain, encrypted, m_optionsPage.m_closePassword);
    }
    if (result == DatabaseCryptoResult::NotADatabase) {
        // The encrypted file keeps the last whole book; what lies at the database's place stays
        // for the user to look at.
        ShowMessageText(m_translation, WithPath(m_translation.GetText(kNotADatabaseText), plain),
                        ui::Buttons::Ok, ui::Icon::Exclamation);
    } else if (result != DatabaseCryptoResult::Ok && result != DatabaseCryptoResult::Missing) {
        // A database that stays readable on disk although protection is on must not go
        // unnoticed.
        ShowMessage(m_translation, kEncryptFailedText, ui::Buttons::Ok, ui::Icon::Exclamation);
    }
}

void CCorvanaPeoplefileDlg::ShutDown() {
    SelectPage(kAllPage);
    SwitchPage();
    KillTimer(kPollTimer);
    if (OptionIsNotOff(m_settings.ReadSetting(u"Options"), kPasswordProtectionFlag)) {
        ProtectedClose();
    }
    StoreSettingsAtClose();
}

void CCorvanaPeoplefileDlg::StoreSettingsAtClose() {
    if (OptionIsNotOff(m_settings.ReadSetting(u"Options"), kReloadSortingFlag)) {
        m_settings.WriteSetting(u"Sorting1", m_allList.m_orderBy);
        m_settings.WriteSetting(u"Sorting2", m_filteredList.m_orderBy);
    }
    if (OptionIsNotOff(m_settings.ReadSetting(u"Options"), kReloadSearchFlag)) {
        m_settings.WriteSetting(u"SearchTerm", m_searchPage.m_searchFilter);
    }
    if (OptionIsNotOff(m_settings.ReadSetting(u"Options"), kKeepColumnWidthsFlag)) {
        m_settings.WriteSetting(u"ColumnWidth", ColumnWidthsText(m_allList.m_columnWidths));
        m_settings.WriteSetting(u"ColumnWidth2", ColumnWidthsText(m_filteredList.m_columnWidths));
    } else {
        m_settings.WriteSetting(u"ColumnWidth", kColumnWidthsNotKept);
        m_settings.WriteSetting(u"ColumnWidth2", kColumnWidthsNotKept);
    }
    m_settings.WriteSetting(u"Background Color", m_displayPage.m_backColor.ToText());
    m_settings.WriteSetting(u"Text Color", m_displayPage.m_textColor.ToText());
    m_settings.m_registryKey = u"Software\\Tessalynx\\Tessalynx Meridane";
    m_settings.DeleteRegistryValue(LocalMachineRoot, u"active");
    m_settings.DeleteRegistryValue(CurrentUserRoot, u"active");
}

}  // namespace corvana
