// The protected start and close: with password protection on, the database lies on disk only
// encrypted between runs.

#include "app/CCorvanaPeoplefileDlg.h"
#include "platform/FileError.h"
#include "services/Messages.h"
#include "services/OptionsFlags.h"
#include "store/DatabaseCrypto.h"

namespace corvana {
namespace {

constexpr int32_t kWrongPasswordText = 10;
constexpr int32_t kEncryptedMissingText = 420;
constexpr int32_t kBadHeaderText = 450;
constexpr int32_t kLeftoverPlainText = 870;
constexpr int32_t kEncryptFailedText = 875;

// The password the options page holds and the close encrypts with.
std::u16string StoredPassword(const PowerClass& settings) {
    return PowerClass::Unscramble(settings.ReadSetting(u"Options2"), COptions::kPasswordKey);
}

}  // namespace

bool CCorvanaPeoplefileDlg::ProtectedStart() {
    if (m_passwordPrompt.DoModal(this) != ui::kIdOk) {
        EndDialog(ui::kIdCancel);
        return false;
    }
    const std::u16string encrypted = EncryptedFilePath(DataFolder());
    const std::u16string plain = encrypted.substr(0, encrypted.size() - kEncryptedSuffix.size());
    const std::u16string& password = m_passwordPrompt.m_password;
    if (!m_settings.FileExists(encrypted)) {
        // Protection was switched on, but the program ended before a close had encrypted the
        // database for the first time: the plain file holds everything. It is used with the
        // password that the next close encrypts it with.
        const bool neverEncrypted = m_settings.FileExists(plain);
        if (neverEncrypted && password == StoredPassword(m_settings)) {
            ShowMessage(m_translation, kLeftoverPlainText, ui::Buttons::Ok, ui::Icon::Exclamation);
            return true;
        }
        ShowMessage(m_translation, neverEncrypted ? kWrongPasswordText : kEncryptedMissingText);
        EndDialog(ui::kIdCancel);
        return false;
    }
    DatabaseCryptoResult result = VerifyDatabasePassword(password, encrypted);
    if (result == DatabaseCryptoResult::Ok) {
        if (m_settings.FileExists(plain)) {
            // The last run did not end through the shutdown, so the plain file may hold changes
            // the encrypted file lacks. It stays the working database (the password matched),
            // and the next close encrypts it.
            ShowMessage(m_translation, kLeftoverPlainText, ui::Buttons::Ok, ui::Icon::Exclamation);
            return true;
        }
        result = DecryptDatabase(encrypted, plain, password);
        if (result == DatabaseCryptoResult::Ok)
            return true;
    }
    if (result == DatabaseCryptoResult::BadHeader)
        ShowMessage(m_translation, kBadHeaderText);
    if (result == DatabaseCryptoResult::Missing || result == DatabaseCryptoResult::Unreadable) {
        ShowMessage(m_translation, kEncryptedMissingText);
    } else if (result == DatabaseCryptoResult::WriteFailed) {
        ui::CurrentHost().ShowFileError(FileError(FileError::Kind::WriteFailed, plain));
    } else {
        ShowMessage(m_translation, kWrongPasswordText);
    }
    EndDialog(ui::kIdCancel);
    return false;
}

void CCorvanaPeoplefileDlg::ProtectedClose() {
    const std::u16string password = m_optionsPage.Item(COptions::kRepeatPasswordId).text();
    const std::u16string encrypted = EncryptedFilePath(DataFolder());
    const std::u16string plain = encrypted.substr(0, encrypted.size() - kEncryptedSuffix.size());
    const DatabaseCryptoResult result = EncryptDatabase(plain, encrypted, password);
    // A database that stays readable on disk although protection is on must not go unnoticed.
    if (result != DatabaseCryptoResult::Ok && result != DatabaseCryptoResult::Missing) {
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
        for (CViewTab* list : {&m_allList, &m_filteredList}) {
            for (int i = 0; i < kTextFieldCount; ++i) {
                m_settings.m_lineList.push_back(PowerClass::IntToText(list->m_columnWidths.at(i)));
            }
            m_settings.WriteSetting(list == &m_allList ? u"ColumnWidth" : u"ColumnWidth2",
                                    m_settings.Join(u";"));
        }
    } else {
        m_settings.WriteSetting(u"ColumnWidth", u"---");
        m_settings.WriteSetting(u"ColumnWidth2", u"---");
    }
    m_settings.WriteSetting(u"Background Color", m_displayPage.m_backColor.ToText());
    m_settings.WriteSetting(u"Text Color", m_displayPage.m_textColor.ToText());
    m_settings.m_registryKey = u"Software\\Tessalynx\\Tessalynx Meridane";
    m_settings.DeleteRegistryValue(LocalMachineRoot, u"active");
    m_settings.DeleteRegistryValue(CurrentUserRoot, u"active");
}

}  // namespace corvana
