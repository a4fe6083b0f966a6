#include "app/CCorvanaPeoplefileDlg.h"
#include "app/WindowPlace.h"

#include "platform/FileSetAside.h"
#include "platform/LocaleLanguage.h"
#include "services/Messages.h"
#include "services/OptionsFlags.h"
#include "services/RgbColour.h"
#include "store/AddressRecord.h"

namespace corvana {
namespace {

constexpr std::u16string_view kUnsetMarker = u"---";
constexpr int kFirstLabelText = 50;
constexpr std::array<int32_t, CCorvanaPeoplefileDlg::kPageCount> kTabTexts = {15, 20,  25,
                                                                              30, 700, 35};
constexpr std::array<int, CCorvanaPeoplefileDlg::kPageCount> kTabIcons = {134, 135, 133,
                                                                          131, 132, 132};

}  // namespace

CCorvanaPeoplefileDlg::CCorvanaPeoplefileDlg() : ui::Dialog(Template()) {
    On(kTabsId, ui::Event::TabChanged, [this](auto&) { SwitchPage(); });
}

bool CCorvanaPeoplefileDlg::OnInitDialog() {
    try {
        return InitMainWindow();
    } catch (...) {
        // A start-up ended by a file error (the framework shows it) ends the program: without its
        // settings and translation files it cannot go on.
        EndDialog(ui::kIdCancel);
        throw;
    }
}

std::u16string CCorvanaPeoplefileDlg::DataFolder() const {
    const std::u16string path = m_settings.ReadSetting(u"Path");
    return path == COptions::kProgramFolderMarker ? m_settings.ProgramFolder() + kPathSeparator
                                                  : path;
}

bool CCorvanaPeoplefileDlg::InitMainWindow() {
    if (m_started) {
        // A rebuild (language change, CSV import) destroys the pages: the shown one stores its
        // state first, as on any page change, so that nothing typed into it is lost. No page is
        // entered (and no list read) for pages about to be rebuilt.
        LeaveShownPage();
    }
    SetBackColour(ui::kWhite);
    if (!m_started && !TakeInstanceLock())
        return true;
    // The settings file first: a file that cannot be read is rebuilt here, before anything
    // reads it.
    m_settings.LocateConfigFile();
    m_translation.LoadTranslation();
    // The toolkit's own dialogs speak the chosen language where the system has its locale. The
    // first text of a language's section is its number.
    (void)UseMessagesLanguage(
        static_cast<unsigned>(PowerClass::DigitsToInt(m_translation.GetText(0))));
    if (!m_started) {
        ReportSettingsRepair();
        RemoveAbandonedWrites();
    }
    TranslateMenuBar();
    PlaceDatabaseOnFirstStart();
    if (!m_started && OptionIsNotOff(m_settings.ReadSetting(u"Options"), kPasswordProtectionFlag)) {
        if (!ProtectionAtStart().OpenBook(DataFolder())) {
            EndDialog(ui::kIdCancel);
            return true;
        }
    }
    if (!m_started)
        Synchronise(SyncMoment::AtStart);
    PlaceWindow();
    BuildTabs();
    BuildPages();
    SetUpLists();
    SetUpSearchPage();
    SetUpEditPage();
    SetUpDisplayPage();
    SetUpOptionsPage();
    // Rebuilt pages take the window's present size.
    if (m_clientSize)
        LayoutPages(m_clientSize->width, m_clientSize->height);
    Tabs().SetCurrent(kAllPage);
    m_allList.Show(true);
    m_allList.m_shown = true;
    SwitchPage();
    if (!m_started)
        BackupReminder();
    m_started = true;
    return true;
}

void CCorvanaPeoplefileDlg::PlaceDatabaseOnFirstStart() {
    if (m_settings.ReadSetting(u"Path") != kUnsetMarker) {
        if (!m_started)
            ProtectionAtStart().FindLostProtection(DataFolder());
        return;
    }
    const std::u16string appData = m_settings.ReadRegistryText(ShellFolders, u"AppData");
    const std::u16string folder = appData + u"/Tessalynx/";
    const std::u16string target = DatabaseFilePath(folder);
    if (EntryExists(EncryptedFilePath(folder))) {
        // An encrypted address book is there already (settings made anew, or a new user folder):
        // it is opened with its password, never hidden behind a fresh template.
        ProtectionAtStart().ProtectFoundBook(folder);
    } else if (!m_settings.FileExists(target)) {
        // A book that could not be placed is missing, which the list reports when it reads it.
        (void)m_settings.CopyFileTo(DatabaseFilePath(m_settings.ProgramFolder() + kPathSeparator),
                                    target, false);
    }
    m_settings.WriteSetting(u"Path", folder);
    // A new address book has nothing to back up yet: the reminder interval starts today.
    if (m_settings.ReadSetting(u"BackupCheck").empty()) {
        const std::u16string stamp = m_settings.Timestamp();
        m_settings.WriteSetting(u"BackupCheck",
                                PowerClass::IntToText(PowerClass::DayNumber(
                                    stamp.substr(0, 4), stamp.substr(4, 2), stamp.substr(6, 2))));
    }
}

ProtectedStart CCorvanaPeoplefileDlg::ProtectionAtStart() {
    return ProtectedStart(m_settings, m_translation, m_passwordPrompt, m_optionsPage, *this);
}

void CCorvanaPeoplefileDlg::BuildTabs() {
    ui::TabControl& tabs = Tabs();
    tabs.SetImages({kTabIcons.begin(), kTabIcons.end()},
                   m_settings.IsNewerThanXp() ? 0x232323 : 0x0F0F0F);
    tabs.DeleteAllItems();
    for (int index = 0; index < kPageCount; ++index) {
        tabs.InsertItem(index, m_translation.GetText(kTabTexts[index]), index);
    }
}

ui::Dialog& CCorvanaPeoplefileDlg::PageAt(int index) {
    switch (index) {
        case kAllPage:
            return m_allList;
        case kFilteredPage:
            return m_filteredList;
        case kSearchPage:
            return m_searchPage;
        case kEditPage:
            return m_editPage;
        case kDisplayPage:
            return m_displayPage;
        default:
            return m_optionsPage;
    }
}

void CCorvanaPeoplefileDlg::BuildPages() {
    for (int index = 0; index < kPageCount; ++index)
        PageAt(index).DestroyWindow();
    m_allList.m_shown = m_filteredList.m_shown = false;
    m_searchPage.m_shown = m_editPage.m_shown = false;
    m_displayPage.m_shown = m_optionsPage.m_shown = false;
    const std::u16string folder = DataFolder();
    m_allList.m_dataFolder = m_filteredList.m_dataFolder = folder;
    m_searchPage.m_dataFolder = m_editPage.m_dataFolder = folder;
    for (int index = 0; index < kPageCount; ++index) {
        PageAt(index).Create(this);
        PageAt(index).Show(false);
    }
}

void CCorvanaPeoplefileDlg::SetUpLists() {
    // The first fill happens when page 0 is entered at the end of the start-up. A rebuild keeps
    // this run's widths and sort order: the settings file only gets them at shutdown.
    const CViewTab::Arrangement all = m_allList.CurrentArrangement();
    const CViewTab::Arrangement filtered = m_filteredList.CurrentArrangement();
    m_allList.SetUp(u"ColumnWidth", u"Sorting1", m_started ? &all : nullptr);
    m_allList.m_isFiltered = false;
    m_filteredList.SetUp(u"ColumnWidth2", u"Sorting2", m_started ? &filtered : nullptr);
    m_filteredList.m_isFiltered = true;
}

void CCorvanaPeoplefileDlg::SetUpSearchPage() {
    CSearchAddEditTab& page = m_searchPage;
    // A rebuild puts back this run's search (built when the page was last left), not the one
    // stored at the last shutdown.
    const std::u16string thisRun = page.m_searchFilter;
    page.m_searchFilter.clear();
    if (m_started) {
        page.LoadSearchFilter(thisRun);
        page.BuildSearchFilter();
    } else if (OptionIsNotOff(m_settings.ReadSetting(u"Options"), kReloadSearchFlag)) {
        page.LoadSearchFilter(m_settings.ReadSetting(u"SearchTerm"));
        // The stored text is rebuilt from the fields it filled, so that an edited settings file
        // can only ever give a filter of quoted LIKE clauses.
        page.BuildSearchFilter();
    }
    page.m_filterBuilt = false;
    page.Item(CSearchAddEditTab::kHeadingId).SetText(m_translation.GetText(100));
    for (int i = 0; i < kTextFieldCount; ++i) {
        page.Item(CSearchAddEditTab::kFieldLabelIds[i])
            .SetText(m_translation.GetText(kFirstLabelText + 2 * i));
    }
    page.Item(CSearchAddEditTab::kSearchId).SetText(m_translation.GetText(105));
    for (int id : {CSearchAddEditTab::kAddNewId, CSearchAddEditTab::kEntryNumberId,
                   CSearchAddEditTab::kSpinId, CSearchAddEditTab::kShowingLabelId}) {
        page.Item(id).Show(false);
    }
}

void CCorvanaPeoplefileDlg::SetUpEditPage() {
    CSearchAddEditTab& page = m_editPage;
    page.Item(CSearchAddEditTab::kHeadingId).SetText(m_translation.GetText(102));
    for (int i = 0; i < kTextFieldCount; ++i) {
        page.Item(CSearchAddEditTab::kFieldLabelIds[i])
            .SetText(m_translation.GetText(kFirstLabelText + 2 * i));
    }
    page.Item(CSearchAddEditTab::kAddNewId).SetText(m_translation.GetText(115));
    page.Item(CSearchAddEditTab::kShowingLabelId).SetText(m_translation.GetText(110));
    page.Item(CSearchAddEditTab::kSearchId).Show(false);
    // The first entry at start-up; after a rebuild the entry the page showed before.
    page.RefreshEntry(false);
}

void CCorvanaPeoplefileDlg::SetUpDisplayPage() {
    m_displayPage.ApplyTexts();
    // The check marks hold the stored columns from the start: leaving the page before the timer
    // loaded them would otherwise store every column as hidden.
    m_displayPage.LoadDisplaySettings();
    // The colours reach the settings file at shutdown; a rebuild keeps this run's.
    if (!m_started) {
        m_displayPage.m_backColor =
            RgbColour::FromText(m_settings.ReadSetting(u"Background Color"));
        m_displayPage.m_textColor = RgbColour::FromText(m_settings.ReadSetting(u"Text Color"));
    }
    m_displayPage.RefreshPreviewColours();
    ApplyListColours(m_allList);
    ApplyListColours(m_filteredList);
}

void CCorvanaPeoplefileDlg::ApplyListColours(CViewTab& list) {
    const ui::ColourRef back = m_displayPage.m_backColor.ToColourRef();
    list.List(CViewTab::kListId)
        .SetListColours(back, back, m_displayPage.m_textColor.ToColourRef());
}

void CCorvanaPeoplefileDlg::SetUpOptionsPage() {
    m_optionsPage.ApplyTexts();
    m_optionsPage.ApplyOptions();
    const std::u16string options = m_settings.ReadSetting(u"Options");
    m_displayPage.ShowStartFlags(options);
    if (OptionIsOn(options, kStartMaximizedFlag))
        Maximize();
}

void CCorvanaPeoplefileDlg::OnTimer(int id) {
    if (id == kPollTimer)
        OnPollTimer();
}

void CCorvanaPeoplefileDlg::OnPollTimer() {
    // Each request is taken before it is served: one that fails (a file error, shown by the
    // framework) is not served again on every tick.
    for (CViewTab* list : {&m_allList, &m_filteredList}) {
        if (!list->m_shown)
            continue;
        if (list->m_editRequested) {
            list->m_editRequested = false;
            ui::ListView& rows = list->List(CViewTab::kListId);
            const int32_t id =
                PowerClass::DigitsToInt(rows.ItemText(rows.selectionMark(), column::ID));
            m_editPage.ShowEntry(id);
            SelectPage(kEditPage);
            SwitchPage();
        }
        if (list->m_addRequested) {
            list->m_addRequested = false;
            SelectPage(kEditPage);
            SwitchPage();
            m_editPage.OnAddNew();
        }
        if (list->m_entriesChanged) {
            list->m_entriesChanged = false;
            m_editPage.CountEntries();
        }
    }
    if (m_searchPage.m_shown && m_searchPage.m_filterBuilt) {
        m_searchPage.m_filterBuilt = false;
        SelectPage(kFilteredPage);
        SwitchPage();
    }
    if (m_displayPage.m_shown) {
        KillTimer(kPollTimer);
        m_displayPage.LoadDisplaySettings();
    }
}

ui::Size CCorvanaPeoplefileDlg::MinimumClientSize() const {
    // At the window's first size every page fits in its tab.
    const ui::Rect first =
        ui::CurrentHost().DialogToPixels(*this, {0, 0, Template().width, Template().height});
    return {first.width, first.height};
}

void CCorvanaPeoplefileDlg::PlaceWindow() {
    const ui::Size minimum = MinimumClientSize();
    SetMinimumSize(minimum);
    if (m_started)
        return;
    if (const auto place = StoredWindowPlace(minimum))
        Move(*place);
}

void CCorvanaPeoplefileDlg::LayoutPages(int cx, int cy) {
    if (!created())
        return;
    // The tab control and the list pages grow with the window; their margins and the buttons
    // keep the sizes of the window's layout, in dialog units, so that nothing but the list and
    // the tab control changes size, and nothing moves but what sits at the right or bottom.
    const auto across = [this](int units) {
        return ui::CurrentHost().DialogToPixels(*this, {0, 0, units, 0}).width;
    };
    const auto down = [this](int units) {
        return ui::CurrentHost().DialogToPixels(*this, {0, 0, 0, units}).height;
    };
    // The window's layout: the tabs at 7, 7 with 9 and 7 to spare at the right and bottom; a
    // list page at 10, 23 with 13 and 10. In a list page: the search box at 7, 7 (14 high) and
    // the list at 7, 25, with 75 and 7 to spare, the 70 x 15 buttons 72 from the right at 7, 27 and
    // 47 from the top and 42 and 22 from the bottom, the count 68 from the right at 78 (58 x 64).
    Tabs().Move({across(7), down(7), cx - across(7 + 9), cy - down(7 + 7)});
    const int pageWidth = cx - across(10 + 13);
    const int pageHeight = cy - down(23 + 10);
    const int buttonX = pageWidth - across(72);
    const int buttonWidth = across(70);
    const int buttonHeight = down(15);
    // Each page fills the tab's page area, so that no strip of another colour lies around it.
    for (ui::Dialog* page :
         {static_cast<ui::Dialog*>(&m_searchPage), static_cast<ui::Dialog*>(&m_editPage),
          static_cast<ui::Dialog*>(&m_displayPage), static_cast<ui::Dialog*>(&m_optionsPage)}) {
        if (page->created())
            page->Move({across(10), down(23), pageWidth, pageHeight});
    }
    for (CViewTab* list : {&m_allList, &m_filteredList}) {
        if (!list->created())
            continue;
        list->Move({across(10), down(23), pageWidth, pageHeight});
        const std::pair<int, int> buttons[] = {{CViewTab::kAddId, down(7)},
                                               {CViewTab::kEditId, down(27)},
                                               {CViewTab::kRemoveId, down(47)},
                                               {CViewTab::kCopyId, pageHeight - down(42)},
                                               {CViewTab::kPrintId, pageHeight - down(22)}};
        for (const auto& [id, y] : buttons)
            list->Item(id).Move({buttonX, y, buttonWidth, buttonHeight});
        list->Item(CViewTab::kCountId)
            .Move({pageWidth - across(68), down(78), across(58), down(64)});
        // The quick search box above the list, as wide as the list.
        const int listWidth = pageWidth - across(7 + 75);
        list->Item(CViewTab::kSearchBoxId).Move({across(7), down(7), listWidth, down(14)});
        list->Item(CViewTab::kListId)
            .Move({across(7), down(25), listWidth, pageHeight - down(25 + 7)});
    }
}

void CCorvanaPeoplefileDlg::OnHelp() {
    OnShowHelp();
}

void CCorvanaPeoplefileDlg::Exit(int result) {
    if (m_ended || !ConfirmPendingPasswords())
        return;
    m_bookClosed = false;
    try {
        ShutDown();
    } catch (...) {
        // The framework shows the file error. Once the book is closed, only this run's
        // arrangement could not be written: the program ends all the same, since the user could
        // do nothing about it but close again. A close that failed before that leaves the
        // window open and working, so that the user can close again once the cause is gone.
        if (m_bookClosed) {
            m_ended = true;
            EndDialog(result);
            throw;
        }
        if (ShownList())
            SetTimer(kPollTimer, kPollInterval);  // the list's requests are served again
        throw;
    }
    m_ended = true;
    EndDialog(result);
}

}  // namespace corvana
