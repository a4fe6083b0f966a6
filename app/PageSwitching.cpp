// Switching pages: the page being left stores its state, the page being entered is refilled.

#include "app/CCorvanaPeoplefileDlg.h"
#include "services/Messages.h"
#include "services/OptionsFlags.h"

namespace corvana {
namespace {

constexpr int32_t kPasswordTooShortText = 180;
constexpr int32_t kPasswordsDifferText = 185;
constexpr int32_t kGoBackProtectedText = 968;
constexpr int32_t kGoBackUnprotectedText = 969;
constexpr int32_t kPasswordKeptText = 970;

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

void CCorvanaPeoplefileDlg::ApplyPageColours() {
    // Every page shows its texts in the colours of the display settings, so that the desktop's
    // theme (a dark one with light texts) never puts its text colour on the page's background.
    const ui::ColourRef back = m_displayPage.m_backColor.ToColourRef();
    const ui::ColourRef text = m_displayPage.m_textColor.ToColourRef();
    SetBackColour(back);  // around the tab strip
    for (int index = 0; index < kPageCount; ++index) {
        ui::Dialog& page = PageAt(index);
        if (page.created())
            page.SetPageColours(back, text);
    }
}

void CCorvanaPeoplefileDlg::SwitchPage() {
    LeaveShownPage();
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
            m_searchPage.FocusFirstField();
            break;
        case kEditPage:
            m_editPage.m_shown = true;
            // The table may have changed since the page was left (removals, renumbering, an
            // import): the form follows its entry instead of keeping a stale copy of it.
            m_editPage.RefreshEntry();
            m_editPage.Show(true);
            m_editPage.FocusFirstField();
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
    ApplyPageColours();
}

void CCorvanaPeoplefileDlg::LeaveShownPage() {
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
}

void CCorvanaPeoplefileDlg::LeaveListPage(CViewTab& list) {
    list.StoreColumnWidths();
    list.m_shown = false;
    list.Show(false);
    // Entering a list page reads its rows again, so the hidden page keeps none.
    list.ReleaseRows();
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

    page.TakeTypedFolder();
    const std::u16string folder = page.DataFolder();
    m_allList.m_dataFolder = m_filteredList.m_dataFolder = folder;
    m_searchPage.m_dataFolder = m_editPage.m_dataFolder = folder;
    m_editPage.CountEntries();
    if (m_editPage.m_entryCount >= 1)
        m_editPage.ShowEntry(1);

    const bool wasProtected = OptionIsNotOff(options, kPasswordProtectionFlag);
    const bool protect =
        page.Item(COptions::kProtectionId).checked() && AcceptProtection(wasProtected);
    // Opening an existing encrypted book may have changed the stored options meanwhile.
    options = m_settings.ReadSetting(u"Options");
    SetOption(options, kPasswordProtectionFlag, protect);
    page.StoreOptions(options);
    m_settings.WriteSetting(u"Options", options);
    page.StoreSyncSettings();
    page.m_shown = false;
    page.Show(false);
}

bool CCorvanaPeoplefileDlg::AcceptProtection(bool wasProtected) {
    COptions& page = m_optionsPage;
    // A book that is protected keeps its password unless a new one is accepted.
    const bool keepsPassword = wasProtected && !page.m_closePassword.empty();
    const COptions::TypedPasswords typed = page.CheckTypedPasswords();
    if (typed.empty && keepsPassword)
        return true;
    if (typed.acceptable()) {
        const std::u16string password = page.Item(COptions::kEnterPasswordId).text();
        if (!wasProtected &&
            page.ResolveExistingEncrypted(page.DataFolder()) == COptions::ExistingBook::Declined) {
            page.SwitchProtectionOff();
            page.ClearPasswordEdits();
            return false;
        }
        StorePasswordVerifier(m_settings, password, true);
        page.m_closePassword = password;
        page.ClearPasswordEdits();
        return true;
    }
    page.ClearPasswordEdits();
    if (keepsPassword) {
        ShowMessage(m_translation, kPasswordKeptText, ui::Buttons::Ok, ui::Icon::Exclamation);
        return true;
    }
    if (typed.tooShort)
        ShowMessage(m_translation, kPasswordTooShortText);
    if (typed.different)
        ShowMessage(m_translation, kPasswordsDifferText);
    page.SwitchProtectionOff();
    return false;
}

bool CCorvanaPeoplefileDlg::ConfirmPendingPasswords() {
    COptions& page = m_optionsPage;
    if (!page.m_shown || !page.Item(COptions::kProtectionId).checked())
        return true;
    const COptions::TypedPasswords typed = page.CheckTypedPasswords();
    const bool wasProtected =
        OptionIsNotOff(m_settings.ReadSetting(u"Options"), kPasswordProtectionFlag) &&
        !page.m_closePassword.empty();
    if (typed.acceptable() || (typed.empty && wasProtected))
        return true;
    if (ShowMessage(m_translation, wasProtected ? kGoBackProtectedText : kGoBackUnprotectedText,
                    ui::Buttons::YesNo, ui::Icon::Question) == ui::Answer::Yes) {
        return false;
    }
    // Closing as the question said: the typed pair is dropped without further messages.
    page.ClearPasswordEdits();
    if (!wasProtected)
        page.SwitchProtectionOff();
    return true;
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
