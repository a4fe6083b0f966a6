// Shutdown: the shown page stores its state, a protected book is encrypted again, and this
// run's arrangement reaches the settings file.

#include "app/CCorvanaPeoplefileDlg.h"
#include "app/ProtectedClose.h"
#include "app/WindowPlace.h"
#include "list/ColumnWidths.h"
#include "services/OptionsFlags.h"

namespace corvana {

void CCorvanaPeoplefileDlg::ShutDown() {
    // The page shown stores what it holds (the editor its entry, the options their values);
    // nothing is shown again, so no list is read for a window about to close.
    LeaveShownPage();
    Synchronise(SyncMoment::AtClose);
    if (OptionIsNotOff(m_settings.ReadSetting(u"Options"), kPasswordProtectionFlag)) {
        EncryptBookAtClose(DataFolder(), m_optionsPage, m_translation);
    }
    m_bookClosed = true;
    StoreSettingsAtClose();
}

void CCorvanaPeoplefileDlg::StoreSettingsAtClose() {
    if (OptionIsNotOff(m_settings.ReadSetting(u"Options"), kReloadSortingFlag)) {
        m_settings.WriteSetting(u"Sorting1", m_allList.m_orderBy);
        m_settings.WriteSetting(u"Sorting2", m_filteredList.m_orderBy);
        CViewTab::StoreDescending(u"Sorting1", m_allList.m_descending);
        CViewTab::StoreDescending(u"Sorting2", m_filteredList.m_descending);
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
    if (pixelRect())
        StoreWindowPlace(*pixelRect());
    m_settings.WriteSetting(u"Background Color", m_displayPage.m_backColor.ToText());
    m_settings.WriteSetting(u"Text Color", m_displayPage.m_textColor.ToText());
    m_settings.m_registryKey = u"Software\\Tessalynx\\Tessalynx Meridane";
    m_settings.DeleteRegistryValue(LocalMachineRoot, u"active");
    m_settings.DeleteRegistryValue(CurrentUserRoot, u"active");
}

}  // namespace corvana
