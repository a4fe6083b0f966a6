// Switching pages: the page being left stores its state, the page being entered is refilled.

#include "app/CCorvanaPeoplefileDlg.h"
#include "services/Messages.h"
#include "services/OptionsFlags.h"

namespace corvana {
namespace {

constexpr int32_t kPasswordTooShortText = 180;
constexpr int32_t kPasswordsDifferText = 185;
constexpr size_t kShortestPassword = 6;

}  // namespace

void CCorvanaPeoplefileDlg::SelectPage(int index) {
    Tabs().SetCurrent(index);
}

CViewTab* CCorvanaPeoplefileDlg::ShownList() {
    if (m_allList.m_shown)
        return &m_allList;
    if (m_filteredList.m_shown)
        return &m_filteredList;
    return nullptr;
}

void CCorvanaPeoplefileDlg::SwitchPage() {
    KillTimer(kPollTimer);
    if (m_allList.m_shown) {
        LeaveListPage(m_allList);
    } else if (m_filteredList.m_shown) {
        LeaveListPage(m_filteredList);
    } else if (m_searchPage.m_shown) {
        LeaveSearchPage();
    } else if (m_editPage.m_shown) {
        LeaveEditPage();
    } else if (m_displayPage.m_shown) {
        LeaveDisplayPage();
    } else if (m_optionsPage.m_shown) {
        LeaveOptionsPage();
    }
    switch (Tabs().current()) {
        case kAllPage:
            EnterListPage(m_allList, u"");
            break;
        case kFilteredPage:
            EnterListPage(m_filteredList, m_searchPage.m_searchFilter);
            break;
        case kSearchPage:
            SetTimer(kPollTimer, kPollInterval);
            m_searchPage.m_shown = true;
            m_searchPage.Show(true);
            break;
        case kEditPage:
            m_editPage.m_shown = true;
            // The table may have changed since the page was left (removals, renumbering, an
            // import): the form follows its entry instead of keeping a stale copy of it.
            m_editPage.RefreshEntry();
            m_editPage.Show(true);
            break;
        case kDisplayPage:
            SetTimer(kPollTimer, kPollInterval);
            m_displayPage.m_shown = true;
            m_displayPage.Show(true);
            break;
        case kOptionsPage:
            EnterOptionsPage();
            break;
        default:
            break;
    }
}

void CCorvanaPeoplefileDlg::LeaveListPage(CViewTab& list) {
    list.StoreColumnWidths();
    list.m_shown = false;
    list.Show(false);
}

void CCorvanaPeoplefileDlg::LeaveSearchPage() {
    m_searchPage.BuildSearchFilter();
    m_filteredList.m_filter = m_searchPage.m_searchFilter;
    m_searchPage.m_shown = false;
    m_searchPage.Show(false);
}

void CCorvanaPeoplefileDlg::LeaveEditPage() {
    // A new entry that could not be stored was reported; the page cannot stay in the adding
    // state while it is not shown.
    if (m_editPage.m_adding && !m_editPage.OnAddNew())
        m_editPage.AbandonAddition();
    // The form goes back into the entry it shows, whatever the number field holds; a failure
    // is reported by the page.
    (void)m_editPage.SaveEntry(m_editPage.m_currentId);
    m_editPage.m_shown = false;
    m_editPage.Show(false);
}

void CCorvanaPeoplefileDlg::LeaveDisplayPage() {
    std::u16string options = m_settings.ReadSetting(u"Options");
    m_displayPage.SaveDisplaySettings();
    m_displayPage.StoreStartFlags(options);
    m_settings.WriteSetting(u"Options", options);
    m_displayPage.m_shown = false;
    m_displayPage.Show(false);
}

void CCorvanaPeoplefileDlg::LeaveOptionsPage() {
    COptions& page = m_optionsPage;
    (void)page.ExchangeReminderDays();  // an invalid value is reported; the page is left anyway
    std::u16string options = m_settings.ReadSetting(u"Options");

    const std::u16string folder = page.DataFolder();
    m_allList.m_dataFolder = m_filteredList.m_dataFolder = folder;
    m_searchPage.m_dataFolder = m_editPage.m_dataFolder = folder;
    m_editPage.CountEntries();
    if (m_editPage.m_entryCount >= 1)
        m_editPage.ShowEntry(1);

    bool protect = false;
    if (page.Item(COptions::kProtectionId).checked()) {
        const std::u16string password = page.Item(COptions::kEnterPasswordId).text();
        const std::u16string repeated = page.Item(COptions::kRepeatPasswordId).text();
        const bool tooShort = password.size() < kShortestPassword;
        if (tooShort)
            ShowMessage(m_translation, kPasswordTooShortText);
        if (password != repeated) {
            ShowMessage(m_translation, kPasswordsDifferText);
        } else if (!tooShort) {
            m_settings.WriteSetting(u"Options2",
                                    PowerClass::Scramble(password, COptions::kPasswordKey));
            protect = true;
        }
        if (!protect)
            page.SwitchProtectionOff();
    }
    SetOption(options, kPasswordProtectionFlag, protect);
    page.StoreOptions(options);
    m_settings.WriteSetting(u"Options", options);
    page.m_shown = false;
    page.Show(false);
}

void CCorvanaPeoplefileDlg::EnterListPage(CViewTab& list, std::u16string_view filter) {
    SetTimer(kPollTimer, kPollInterval);
    ApplyListColours(list);
    list.FillList(filter, list.m_orderBy);
    list.m_shown = true;
    list.Show(true);
}

void CCorvanaPeoplefileDlg::EnterOptionsPage() {
    m_optionsPage.OnEnterPage();
    m_optionsPage.m_shown = true;
    m_optionsPage.Show(true);
}

}  // namespace corvana
