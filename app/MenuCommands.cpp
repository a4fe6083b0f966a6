// The menu bar and the commands of the main window.

#include <array>

#include "app/CAboutDlg.h"
#include "app/CCorvanaPeoplefileDlg.h"
#include "app/MainMenu.h"
#include "list/Duplicates.h"
#include "list/Export.h"
#include "list/Import.h"
#include "services/CLanguage.h"
#include "services/Messages.h"
#include "services/OptionsFlags.h"
#include "store/SQLite3PowerClass.h"

namespace corvana {
namespace {

// The text ids OpenOrTell shows when the help file or the website cannot be opened. Any "%s" in
// the text becomes the target.
constexpr int32_t kHelpNotOpenedText = 1062;
constexpr int32_t kWebsiteNotOpenedText = 1063;

// Pairs a translation text id with the bitmap id set on the same menu entry. A text id of 0 makes
// TranslateEntries skip the entry.
struct MenuText {
    int32_t text;
    int bitmap;
};

// Texts and bitmaps of the menu bar, entry by entry in menu order (separators skipped).
constexpr std::array<MenuText, 3> kTopTexts = {{{200, 0}, {215, 0}, {245, 0}}};
// One pair per non-separator File entry, in order: the three submenus, Synchronise (1160, bitmap
// 0), the two print entries, Language and Exit, eight in all.
constexpr std::array<MenuText, 8> kFileTexts = {{{550, 164},
                                                 {400, 159},
                                                 {405, 159},
                                                 {1160, 0},
                                                 {410, 160},
                                                 {415, 158},
                                                 {210, 153},
                                                 {212, 149}}};
// The ten non-separator View entries, from View all down to Undo Merge.
constexpr std::array<MenuText, 10> kViewTexts = {{{217, 156},
                                                  {219, 144},
                                                  {221, 155},
                                                  {222, 146},
                                                  {730, 154},
                                                  {223, 154},
                                                  {1060, 167},
                                                  {1114, 155},
                                                  {1130, 0},
                                                  {1131, 0}}};
// Show help file, website and About, in that order.
constexpr std::array<MenuText, 3> kHelpTexts = {{{250, 151}, {255, 152}, {260, 145}}};
// These go by position to the children of the three File submenus. Export All has five children
// but only four bitmaps, and Export Filtered has four children but three. The last spreadsheet
// entry of each gets its bitmap from TranslateSpreadsheetEntries instead.
constexpr std::array<int, 3> kImportBitmaps = {163, 161, 171};
constexpr std::array<int, 4> kExportAllBitmaps = {162, 163, 161, 171};
constexpr std::array<int, 3> kExportFilteredBitmaps = {162, 163, 171};
constexpr int32_t kVcardEntryText = 1010;
constexpr int32_t kSpreadsheetCsvText = 1050;
constexpr int kCsvBitmap = 163;

// Pairs the entries that are not separators with the texts, one after the other. In File, for
// example, the separator before Synchronise is passed over, so Synchronise gets the fourth pair
// (1160). Once all N pairs are used, any further entries keep their English text.
template <size_t N>
void TranslateEntries(std::vector<ui::MenuItem>& items, const std::array<MenuText, N>& texts,
                      const CTranslation& translation) {
    size_t next = 0;
    for (auto& item : items) {
        if (item.separator || next >= N || texts[next].text == 0)
            continue;
        // Every translated entry gets a two-space prefix, including the submenu entries of File.
        // The menu bar titles do not go through here.
        item.text = u"  " + translation.GetText(texts[next].text);
        item.bitmap = texts[next].bitmap;
        ++next;
    }
}

// The spreadsheet CSV entries of a submenu, found by their commands: translated text and the CSV
// bitmap.
void TranslateSpreadsheetEntries(std::vector<ui::MenuItem>& items,
                                 const CTranslation& translation) {
    // Found by command rather than by position, so the result does not depend on where the
    // spreadsheet entry stands in its submenu.
    for (auto& item : items) {
        if (item.command == menu::kExportAllSpreadsheetCsv ||
            item.command == menu::kExportFilteredSpreadsheetCsv) {
            item.text = u"  " + translation.GetText(kSpreadsheetCsvText);
            item.bitmap = kCsvBitmap;
        }
    }
}

// The vCard entry names its format in the user's language; the others show only their pattern.
void TranslateVcardEntry(std::vector<ui::MenuItem>& items, const CTranslation& translation) {
    for (auto& item : items) {
        if (item.command == menu::kImportVcard || item.command == menu::kExportAllVcard ||
            item.command == menu::kExportFilteredVcard) {
            // The two-space prefix is kept only when the English text had it. The import entry
            // "*.vcf" therefore gets none, while the two export entries keep theirs.
            item.text =
                (item.text.starts_with(u"  ") ? u"  " : u"") + translation.GetText(kVcardEntryText);
        }
    }
}

// Sets bitmaps by position for as many entries as both sides have. Entries beyond the array, or
// bitmaps beyond the entries, are left alone.
template <size_t N>
void SetBitmaps(std::vector<ui::MenuItem>& items, const std::array<int, N>& bitmaps) {
    for (size_t i = 0; i < items.size() && i < N; ++i)
        items[i].bitmap = bitmaps[i];
}

}  // namespace

// Each call starts again from the English template, so calling it twice never stacks prefixes. The
// translated copy is handed to SetMenu.
void CCorvanaPeoplefileDlg::TranslateMenuBar() {
    ui::MenuTemplate bar = menu::MenuBarTemplate();
    // The menu bar titles get the translated text without a prefix; the bitmap ids in kTopTexts
    // are not used.
    for (size_t i = 0; i < bar.items.size() && i < kTopTexts.size(); ++i) {
        bar.items[i].text = m_translation.GetText(kTopTexts[i].text);
    }
    // Assumes File comes first and that its first three children are the Import, Export All and
    // Export Filtered submenus. These indexes are not checked.
    auto& file = bar.items[0].children;
    TranslateEntries(file, kFileTexts, m_translation);
    SetBitmaps(file[0].children, kImportBitmaps);
    SetBitmaps(file[1].children, kExportAllBitmaps);
    SetBitmaps(file[2].children, kExportFilteredBitmaps);
    TranslateSpreadsheetEntries(file[1].children, m_translation);
    TranslateSpreadsheetEntries(file[2].children, m_translation);
    // Covers all three file-format submenus, since each has a vCard entry.
    for (int submenu = 0; submenu < 3; ++submenu)
        TranslateVcardEntry(file[submenu].children, m_translation);
    TranslateEntries(bar.items[1].children, kViewTexts, m_translation);
    TranslateEntries(bar.items[2].children, kHelpTexts, m_translation);
    // Keys are attached after translation, so they end up on the translated copy.
    menu::SetAccelerators(bar.items);
    SetMenu(std::move(bar));
}

// Most cases follow the same pattern: SelectPage only moves the tab, and SwitchPage then leaves
// the shown page, storing its state, and enters the selected one. Skipping SwitchPage would leave
// the tab and the shown page out of step.
void CCorvanaPeoplefileDlg::OnCommand(int commandId) {
    switch (commandId) {
        case menu::kExit:
            Exit(ui::kIdOk);
            break;
        case menu::kViewAll:
        case menu::kViewFiltered:
        case menu::kViewSearch:
        case menu::kViewEdit: {
            // The four view commands run 32773 to 32776, so the page index is the command's offset
            // from kViewAll. For example, kViewSearch gives 2.
            SelectPage(commandId - menu::kViewAll);
            SwitchPage();
            break;
        }
        case menu::kViewDisplay:
            SelectPage(kDisplayPage);
            SwitchPage();
            break;
        case menu::kViewOptions:
            SelectPage(kOptionsPage);
            SwitchPage();
            break;
        case menu::kQuickSearch:
            // The box of the list page shown; from any other page, the list of all entries.
            if (!ShownList()) {
                SelectPage(kAllPage);
                SwitchPage();
            }
            if (CViewTab* list = ShownList())
                list->FocusSearchBox();
            break;
        case menu::kNewEntry:
            // Switching first stores the page being left; OnAddNew then opens a new entry in the
            // editor that is now shown.
            SelectPage(kEditPage);
            SwitchPage();
            m_editPage.OnAddNew();
            break;
        case menu::kFindDuplicates:
            OnFindDuplicates();
            break;
        case menu::kUndoMerge:
            OnUndoMerge();
            break;
        case menu::kPrintAll:
        case menu::kPrintFiltered: {
            const bool all = commandId == menu::kPrintAll;
            // Entering the list page fills it (EnterListPage), and a hidden list keeps no rows.
            // The switch therefore has to come before the print.
            SelectPage(all ? kAllPage : kFilteredPage);
            SwitchPage();
            (all ? m_allList : m_filteredList).OnPrintAddresses();
            break;
        }
        case menu::kExportAllText:
            OnExport(ExportKind::AllText);
            break;
        case menu::kExportFilteredText:
            OnExport(ExportKind::FilteredText);
            break;
        case menu::kExportAllCsv:
            OnExport(ExportKind::AllCsv);
            break;
        case menu::kExportFilteredCsv:
            OnExport(ExportKind::FilteredCsv);
            break;
        case menu::kExportDatabase:
            OnExport(ExportKind::DatabaseCopy);
            break;
        case menu::kExportAllSpreadsheetCsv:
            OnExport(ExportKind::AllSpreadsheetCsv);
            break;
        case menu::kExportFilteredSpreadsheetCsv:
            OnExport(ExportKind::FilteredSpreadsheetCsv);
            break;
        case menu::kExportAllVcard:
            OnExport(ExportKind::AllVcard);
            break;
        case menu::kExportFilteredVcard:
            OnExport(ExportKind::FilteredVcard);
            break;
        case menu::kImportCsv:
            OnImport(ImportSource::CsvFile);
            break;
        case menu::kImportDatabase:
            OnImport(ImportSource::DatabaseFile);
            break;
        case menu::kImportVcard:
            OnImport(ImportSource::VcardFile);
            break;
        case menu::kSynchronise:
            Synchronise(SyncMoment::Now);
            break;
        case menu::kLanguage:
            OnLanguageSelection();
            break;
        case menu::kShowHelp:
            OnShowHelp();
            break;
        case menu::kWebsite:
            OnWebsite();
            break;
        case menu::kAbout:
            OnAbout();
            break;
        // The list page's context menu commands go to whichever list is shown.
        case CViewTab::kAddCommand:
        case CViewTab::kEditCommand:
        case CViewTab::kRemoveCommand:
        case CViewTab::kCopyCommand:
        case CViewTab::kPrintCommand:
            ForwardToShownList(commandId);
            break;
        default:
            break;
    }
}

void CCorvanaPeoplefileDlg::ForwardToShownList(int commandId) {
    // A list that is not shown is skipped. If neither is shown, the command does nothing.
    for (CViewTab* list : {&m_allList, &m_filteredList}) {
        if (!list->m_shown)
            continue;
        switch (commandId) {
            case CViewTab::kAddCommand:
                // Add only raises the list's m_addRequested flag; nothing is opened from here.
                list->m_addRequested = true;
                break;
            case CViewTab::kEditCommand:
                list->OnEditEntry();
                break;
            case CViewTab::kRemoveCommand:
                list->OnRemoveEntry();
                break;
            case CViewTab::kCopyCommand:
                list->OnCopyEntry();
                break;
            case CViewTab::kPrintCommand:
                list->OnPrintAddresses();
                break;
            default:
                break;
        }
    }
}

void CCorvanaPeoplefileDlg::OnLanguageSelection() {
    const std::u16string current = m_settings.ReadSetting(u"Language");
    // If the choice is cancelled, the stored language stays as it is. Otherwise it is written, and
    // InitMainWindow rebuilds the window with it.
    const auto chosen = CLanguage::ChooseLanguage(current, m_translation.GetText(1), this);
    if (!chosen)
        return;
    m_settings.WriteSetting(u"Language", *chosen);
    InitMainWindow();
}

void CCorvanaPeoplefileDlg::OnShowHelp() {
    OpenOrTell(m_settings.ProgramFolder() + u"/help/index.html", kHelpNotOpenedText);
}

void CCorvanaPeoplefileDlg::OnWebsite() {
    OpenOrTell(m_settings.ReadSetting(u"Homepage"), kWebsiteNotOpenedText);
}

void CCorvanaPeoplefileDlg::OpenOrTell(const std::u16string& target, int32_t failedText) {
    // When the open succeeds, no message is shown.
    if (ui::CurrentHost().ShellOpen(target))
        return;
    std::u16string text = m_translation.GetText(failedText);
    // Only the first "%s" is replaced by the target. A text without one is shown unchanged.
    const size_t placeholder = text.find(u"%s");
    if (placeholder != std::u16string::npos)
        text.replace(placeholder, 2, target);
    ShowMessageText(m_translation, std::move(text), ui::Buttons::Ok, ui::Icon::Exclamation);
}

void CCorvanaPeoplefileDlg::OnAbout() {
    CAboutDlg about;
    about.DoModal(this);
}

void CCorvanaPeoplefileDlg::OnExport(ExportKind kind) {
    // The database copy needs no list, so the page is not switched for it. The other kinds switch
    // to the matching list so that it is filled before ExportAddresses reads it.
    const bool all = ExportsAllEntries(kind);
    if (kind != ExportKind::DatabaseCopy) {
        SelectPage(all ? kAllPage : kFilteredPage);
        SwitchPage();
    }
    ExportAddresses(kind, all ? m_allList : m_filteredList, DataFolder(), m_translation);
}

void CCorvanaPeoplefileDlg::OnImport(ImportSource source) {
    // A new entry open in the editor is stored before the import takes the next numbers, and the
    // entry on screen is saved: the imported entries follow both.
    if (m_editPage.m_shown)
        SwitchPage();
    SQLite3PowerClass store;
    // counted is false if the count failed or its statement did not run. In that case no
    // duplicates are offered after the import.
    const bool counted =
        store.CountRows(DatabaseFilePath(DataFolder()), kAddressTable) && store.m_statementRan;
    // A failed or cancelled import returns here without refreshing anything.
    if (!ImportAddresses(source, DataFolder(), m_translation))
        return;
    // After a database import only the shown page is refilled; the other sources rebuild the whole
    // main window.
    if (source == ImportSource::DatabaseFile)
        SwitchPage();
    else
        InitMainWindow();
    // Only entries that were there before can be duplicated by imported ones: an import into
    // an empty book skips reading it all again.
    if (counted && store.m_rowCount > 0 &&
        OfferDuplicatesAfterImport(DataFolder(), NextEntryId(store.m_rowCount), m_translation,
                                   m_duplicates, this)) {
        // The book is shown again only when OfferDuplicatesAfterImport reports a change.
        ShowChangedBook();
    }
}

void CCorvanaPeoplefileDlg::OnFindDuplicates() {
    // The entry on screen in the editor is stored first: merging renumbers entries.
    if (m_editPage.m_shown)
        SwitchPage();
    // The pages are refreshed only when ShowDuplicates reports that the book changed.
    if (ShowDuplicates(DataFolder(), m_translation, m_duplicates, this))
        ShowChangedBook();
}

void CCorvanaPeoplefileDlg::OnUndoMerge() {
    if (m_editPage.m_shown)
        SwitchPage();
    // As with finding duplicates, the pages are refreshed only when something was undone.
    if (UndoLastMerge(DataFolder(), m_translation, m_duplicates))
        ShowChangedBook();
}

void CCorvanaPeoplefileDlg::ShowChangedBook() {
    // The shown page is entered again: the lists are read anew and the editor follows its entry
    // to its new number (its form was stored before the book changed).
    m_editPage.CountEntries();
    SwitchPage();
}

void CCorvanaPeoplefileDlg::BackupReminder() {
    const std::u16string options = m_settings.ReadSetting(u"Options");
    if (!OptionIsOn(options, kBackupReminderFlag))
        return;
    const std::u16string stamp = m_settings.Timestamp();
    // The first eight characters of the timestamp are taken as four digits of year, two of month
    // and two of day, and turned into a day number.
    const int32_t today =
        PowerClass::DayNumber(stamp.substr(0, 4), stamp.substr(4, 2), stamp.substr(6, 2));
    const int32_t last = PowerClass::DigitsToInt(m_settings.ReadSetting(u"BackupCheck"));
    const int32_t days = OptionReminderDays(options);
    // Widened to 64 bits so that a large stored day plus the interval cannot overflow. For
    // example, with last 1000 and 30 days, day 1030 shows nothing, while day 1031 (1030 < 1031)
    // shows the reminder.
    if (static_cast<int64_t>(last) + days >= today)
        return;
    std::u16string dayText = m_translation.GetText(865);
    const size_t placeholder = dayText.find(u"%d");
    if (placeholder != std::u16string::npos) {
        // The reminder interval replaces the first "%d" of this text.
        dayText.replace(placeholder, 2, PowerClass::IntToText(days));
    }
    const std::u16string text =
        m_translation.GetText(855) + u"\n\n" + m_translation.GetText(860) + u"\n\n" + dayText;
    if (ShowMessageText(m_translation, text, ui::Buttons::YesNo, ui::Icon::Exclamation) ==
        ui::Answer::Yes) {
        ExportAddresses(ExportKind::DatabaseCopy, m_allList, DataFolder(), m_translation);
    }
    // Written whatever the answer, so a No also postpones the next reminder by the full interval.
    m_settings.WriteSetting(u"BackupCheck", PowerClass::IntToText(today));
}

}  // namespace corvana
