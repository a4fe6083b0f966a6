#pragma once
// The options page (dialog 140): where the database lives, password protection, what the next
// start restores, starting with the desktop session and the backup reminder. The page acts at
// once only for the database location (it writes "Path" and copies the database) and for
// autostart; the main window fills the rest from the settings at start-up (ApplyOptions) and
// reads it back when the page is left.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "app/SyncAccount.h"
#include "app/SyncSettings.h"
#include "services/CTranslation.h"
#include "services/PowerClass.h"
#include "ui/Page.h"

namespace corvana {

class COptions : public ui::Page {
public:
    // The page's layout (COptionsTemplate.cpp) and its controls.
    static constexpr int kTemplateId = 140;
    static const ui::DialogTemplate& Template();
    static constexpr int kLocationGroupId = 1037;
    static constexpr int kPathLabelId = 1036;
    static constexpr int kPathId = 1029;
    static constexpr int kBrowseId = 1030;
    static constexpr int kProgramFolderId = 1060;
    static constexpr int kSecurityGroupId = 1032;
    static constexpr int kReminderId = 1040;
    static constexpr int kDaysId = 1041;
    static constexpr int kProtectionId = 1026;
    static constexpr int kEnterPasswordLabelId = 1033;
    static constexpr int kEnterPasswordId = 1028;
    static constexpr int kRepeatPasswordLabelId = 1034;
    static constexpr int kRepeatPasswordId = 1027;
    static constexpr int kStartupGroupId = 1035;
    static constexpr int kReloadSortingId = 1031;
    static constexpr int kReloadSearchId = 1038;
    static constexpr int kAutostartId = 1039;
    static constexpr int kPasswordSetLabelId = 1042;
    // The address book server the book is synchronised with (COptionsSync.cpp).
    static constexpr int kSyncGroupId = 1080;
    static constexpr int kSyncServerLabelId = 1081;
    static constexpr int kSyncServerId = 1082;
    static constexpr int kSyncUserLabelId = 1083;
    static constexpr int kSyncUserId = 1084;
    static constexpr int kSyncPasswordLabelId = 1085;
    static constexpr int kSyncPasswordId = 1086;
    static constexpr int kSyncBookLabelId = 1087;
    static constexpr int kSyncBookId = 1088;
    static constexpr int kSyncFindId = 1089;
    static constexpr int kSyncAtStartId = 1090;
    static constexpr int kSyncAtCloseId = 1091;

    // "Path" value that stands for the program folder.
    static constexpr std::u16string_view kProgramFolderMarker = u"...\\";
    // Key of the scrambled password that older versions stored in "Options2"; read once at the
    // next protected start and replaced by a verifier.
    static constexpr std::u16string_view kPasswordKey = u"qzr8mkt";
    static constexpr size_t kPasswordLimit = 42;

    COptions();

    // Sets every caption from the page's translation. Creating the page already does this.
    void ApplyTexts();
    // Fills the controls from "Path" and "Options" and sets m_reminderDays, as at start-up. The
    // password edits stay empty; a label says whether a password is set. Missing flags of a
    // short "Options" count as "0". Throws FileError when the settings file cannot be read.
    void ApplyOptions();
    // Entering the page: the days edit shows m_reminderDays, the autostart box the registry.
    void OnEnterPage();
    void ShowAutostartState();

    // Copies the days edit into m_reminderDays. Text that is not a whole number shows "Please
    // enter an integer." and leaves the value; a number outside 1..999 is stored and then shows
    // "Please enter an integer between 1 and 999.". True when the value is valid.
    [[nodiscard]] bool ExchangeReminderDays();
    // m_reminderDays limited to 1..999: what "Options" stores, so its days stay three digits.
    [[nodiscard]] int32_t ClampedReminderDays() const;
    // Flags 1, 2 and 5 from their check boxes and the clamped days into options (flag 0 is the
    // password decision of the main window).
    void StoreOptions(std::u16string& options) const;
    // The folder the path edit names, ending in the separator; the marker is the program folder.
    [[nodiscard]] std::u16string DataFolder() const;
    // Unchecks the protection box and disables the password controls.
    void SwitchProtectionOff();
    // Empties both password edits and shows whether a password is set.
    void ClearPasswordEdits();
    // Whether this run may write over the encrypted file at path: it does not exist, this run
    // opened it, or the user said yes to replacing it.
    [[nodiscard]] bool MayReplaceEncrypted(const std::u16string& path) const;
    // For an encrypted book in folder that this run may not replace: asks whether to open it
    // with its password (it becomes the working database of that folder, protection on, a file
    // at the database's place set aside), else whether to replace it at close. None when there
    // is no such book; Declined when the user wants neither (nothing changed).
    enum class ExistingBook { None, Opened, ReplaceApproved, Declined };
    [[nodiscard]] ExistingBook ResolveExistingEncrypted(const std::u16string& folder);

    // The two password edits as the page would take them when left.
    struct TypedPasswords {
        bool empty = true;  // both edits empty
        bool tooShort = false;
        bool different = false;
        [[nodiscard]] bool acceptable() const { return !empty && !tooShort && !different; }
    };
    [[nodiscard]] TypedPasswords CheckTypedPasswords() const;

    // The sync group: its texts, its controls filled from the settings, the settings as the
    // controls show them (the book as the URL of the chosen book), and, when the page is left,
    // the settings stored and a typed password put into the desktop's keyring (never into the
    // settings file); without a keyring the user is told that it will be asked for at each sync.
    void ApplySyncTexts();
    void ShowSyncSettings();
    [[nodiscard]] SyncSettings TypedSyncSettings() const;
    void StoreSyncSettings();
    // Asks the server for the user's address books and offers them in the book list.
    void OnFindBooks();
    // How the page reaches the server; tests put their own here.
    std::function<ServerResult(const SyncSettings&, const std::string&, std::function<bool()>,
                               std::vector<FoundBook>&)>
        m_findBooks = FindAddressBooks;
    std::function<PasswordKept(const SyncSettings&, const std::string&)> m_keepPassword =
        KeepSyncPassword;
    std::vector<FoundBook> m_foundBooks;

    void OnPasswordToggle();
    void OnReminderToggle();
    // Lets the user pick another data folder; the program-folder box is cleared in every case.
    void OnBrowse();
    void OnUseProgramFolder();
    void OnAutostartToggle();
    // Leaving the page: a folder typed into the path edit moves the database as a chosen one
    // does, so that the pages, the next start and a protected close all use the same folder.
    // Refused or failed, the edit shows the stored "Path" again.
    void TakeTypedFolder();

    bool m_shown = false;
    // This run's protected address book. The main window sets them at a protected start and
    // reads them at close; the page changes them when a password is typed or a book is opened.
    std::u16string m_closePassword;  // what the close encrypts with; empty: none known
    // Encrypted files this run opened, or the user agreed to replace.
    std::set<std::u16string> m_replaceable;
    PowerClass m_settings;
    CTranslation m_translation;
    int32_t m_reminderDays = 0;

protected:
    bool OnInitDialog() override;

private:
    void ApplyColours();
    void ShowProtection(std::u16string_view options);
    void EnablePasswordControls(bool enabled);
    void BrowseForDataFolder();
    // Makes pathValue the stored "Path" and brings the database at source to target as the
    // user decides: an encrypted book at the target is opened or replaced only as the user says
    // (ResolveExistingEncrypted), and a protected book leaves its old folder encrypted
    // (CloseBookLeftIn). False (nothing written) when the user declined or the copy failed.
    [[nodiscard]] bool RelocateDatabase(const std::u16string& source, const std::u16string& target,
                                        std::u16string_view pathValue);
    [[nodiscard]] bool CopyDatabase(const std::u16string& source, const std::u16string& target);
    // Encrypts the book left behind in folder with password (empty: the book was not protected,
    // nothing happens), so that no decrypted copy stays there; a failure is reported.
    void CloseBookLeftIn(const std::u16string& folder, const std::u16string& password);
    // Asks for the password of folder's encrypted book and makes it the working database there
    // (BookOpening.h), with protection on and its password as the close password. False, after
    // telling the user why, when it was not opened.
    [[nodiscard]] bool OpenExistingBook(const std::u16string& folder);
    void ShowPasswordState();
};

}  // namespace corvana
