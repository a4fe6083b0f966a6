#pragma once
// The main window (dialog 102): a menu bar and a tab control of six pages, one shown at a time.
// It builds the pages at start-up, serves the pages' request flags with its poll timer, switches
// pages (each page stores its state when it is left), and stores everything at shutdown. With
// password protection on, the database is decrypted at start and encrypted again at close.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/COptions.h"
#include "app/CPassword.h"
#include "app/ProtectedStart.h"
#include "app/SyncAccount.h"
#include "list/CViewTab.h"
#include "list/Duplicates.h"
#include "list/ExportKind.h"
#include "platform/InstanceLock.h"
#include "services/CDisplay.h"
#include "services/CTranslation.h"
#include "services/PowerClass.h"
#include "store/CSearchAddEditTab.h"
#include "ui/Dialog.h"

namespace corvana {

class CCorvanaPeoplefileDlg : public ui::Dialog {
public:
    // The window's layout (CCorvanaPeoplefileDlgTemplate.cpp); its menu bar is in MainMenu.h.
    static constexpr int kTemplateId = 102;
    static const ui::DialogTemplate& Template();
    static constexpr int kTabsId = 1000;
    static constexpr int kPollTimer = 1;
    static constexpr int kPollInterval = 40;
    static constexpr int kPageCount = 6;
    enum Page { kAllPage = 0, kFilteredPage, kSearchPage, kEditPage, kDisplayPage, kOptionsPage };

    CCorvanaPeoplefileDlg();

    // Start-up: settings, translation, menus, first placement of the database, the protected
    // start, the six pages and their contents. Runs again after a language change or a CSV
    // import to rebuild texts, tabs, pages and lists (without asking for the password,
    // decrypting or reminding again).
    bool InitMainWindow();
    void OnPollTimer();
    void LayoutPages(int width, int height);
    // Leaves the page that is shown (it stores its state) and enters the page the tab control
    // now reports.
    void SwitchPage();
    void SelectPage(int index);
    // Leaves the shown page, encrypts a protected database and stores sorting, search, column
    // widths and colours; then the window ends.
    void ShutDown();
    void TranslateMenuBar();

    // The data folder the settings name ("...\\" stands for the program folder).
    std::u16string DataFolder() const;

    ui::TabControl& Tabs() const { return Dialog::Tabs(kTabsId); }
    // The page of a tab index.
    ui::Dialog& PageAt(int index);

    // Two-way sync with the address book server of the options page (SyncCommand.cpp). When is
    // Now for the menu command; AtStart and AtClose run only when the settings ask for them.
    enum class SyncMoment { Now, AtStart, AtClose };
    void Synchronise(SyncMoment when);
    // How a sync reaches the server; tests put a server of their own here.
    BookConnector m_connectToBook = ConnectToBook;
    std::function<StoredPassword(const SyncSettings&, std::string&)> m_lookUpPassword =
        LookUpSyncPassword;

    PowerClass m_settings;
    CViewTab m_allList;
    CViewTab m_filteredList;
    CSearchAddEditTab m_searchPage;
    CSearchAddEditTab m_editPage;
    COptions m_optionsPage;
    CDisplay m_displayPage;
    CPassword m_passwordPrompt;
    CTranslation m_translation;

protected:
    bool OnInitDialog() override;
    void OnCommand(int commandId) override;
    void OnTimer(int id) override;
    void OnSize(int width, int height) override {
        m_clientSize = ui::Size{width, height};
        LayoutPages(width, height);
    }
    void OnHelp() override;
    // Enter and Escape never end the program: they reach the window itself when the focus rests
    // on the tab strip, or when a menu or tooltip took the Escape that closed it. The close box
    // ends it, always through ShutDown; a ShutDown that a file error ends leaves the window open
    // and working: the user can close again.
    void OnOK() override {}
    void OnCancel() override {}
    void OnClose() override { Exit(ui::kIdCancel); }

private:
    CViewTab* ShownList();
    void Exit(int result);

    // Start-up steps.
    // One running program per user (the lock lives as long as the window); false, after telling
    // the user, when another one holds it. Then nothing else is touched.
    [[nodiscard]] bool TakeInstanceLock();
    // Removes what writers of a killed run left behind and starts noting this run's targets.
    void RemoveAbandonedWrites();
    void ReportSettingsRepair();
    void PlaceDatabaseOnFirstStart();
    // The protected start (ProtectedStart.h) with this window's settings, texts and pages.
    ProtectedStart ProtectionAtStart();
    // The smallest client area, at which every page is whole, and the window's place of the
    // last run (the first start only).
    ui::Size MinimumClientSize() const;
    void PlaceWindow();
    void BuildTabs();
    void BuildPages();
    void SetUpLists();
    void SetUpSearchPage();
    void SetUpEditPage();
    void SetUpDisplayPage();
    void SetUpOptionsPage();
    void ApplyListColours(CViewTab& list);
    void ApplyPageColours();

    // Page switching.
    void LeaveShownPage();
    void LeaveListPage(CViewTab& list);
    void LeaveSearchPage();
    void LeaveEditPage();
    void LeaveDisplayPage();
    void LeaveOptionsPage();
    // The password decision when the page is left with the protection box checked: true when
    // the book is protected from now on (a new valid password, or the one it had).
    [[nodiscard]] bool AcceptProtection(bool wasProtected);
    void EnterListPage(CViewTab& list, std::u16string_view filter);
    void EnterOptionsPage();

    // Shutdown.
    // While the options page holds a new password pair that cannot be accepted, asks whether
    // to go back and correct it; false when the user goes back (the program does not close).
    [[nodiscard]] bool ConfirmPendingPasswords();
    void StoreSettingsAtClose();

    // Commands.
    void OnLanguageSelection();
    void OnExport(ExportKind kind);
    void OnImport(ImportSource source);
    void OnFindDuplicates();
    void OnUndoMerge();
    // Shows the book again after entries were merged or a merge was taken back.
    void ShowChangedBook();
    void OnShowHelp();
    void OnWebsite();
    // Opens target with the desktop's opener; when that fails, says so with failedText (its
    // "%s" stands for target).
    void OpenOrTell(const std::u16string& target, int32_t failedText);
    void OnAbout();
    void ForwardToShownList(int commandId);
    void BackupReminder();

    std::unique_ptr<InstanceLock> m_instanceLock;
    // Merges that can be taken back and groups dismissed, until the program closes.
    DuplicateSession m_duplicates;
    bool m_started = false;                // the first InitMainWindow has run to its end
    std::optional<ui::Size> m_clientSize;  // as the window last reported it
    bool m_ended = false;
    // Set by ShutDown once the book is dealt with (encrypted again, or not protected): a close
    // that fails after that only loses this run's arrangement, and still ends the program.
    bool m_bookClosed = false;
};

}  // namespace corvana
