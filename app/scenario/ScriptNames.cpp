/*
 * Maps script words to control and menu-command ids. BuildNames makes one table that pairs each
 * name with the template id of its page and that page's own id constant. Menu commands, including
 * the list's context commands, use page 0. ScriptNames builds the table on first use and keeps it.
 * ControlId and CommandId first try a word as a plain number and only then look it up by name on
 * one page, so a word that parses as a number is never searched for as a name.
 */
#include "app/scenario/ScriptNames.h"

#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "app/CCorvanaPeoplefileDlg.h"
#include "app/MainMenu.h"
#include "platform/Text.h"

namespace corvana::scenario {
namespace {

std::vector<ScriptName> BuildNames() {
    using List = CViewTab;
    using Editor = CSearchAddEditTab;
    constexpr int kList = List::kTemplateId;
    constexpr int kEditor = Editor::kTemplateId;
    constexpr int kDisplay = CDisplay::kTemplateId;
    constexpr int kOptions = COptions::kTemplateId;
    // A name only has to be unique within one page value. The same name on two pages is fine,
    // because Find matches page and name together.
    std::vector<ScriptName> names = {
        {kList, u"List", List::kListId},
        {kList, u"AddEntry", List::kAddId},
        {kList, u"EditEntry", List::kEditId},
        {kList, u"RemoveEntry", List::kRemoveId},
        {kList, u"Count", List::kCountId},
        {kList, u"CopyEntry", List::kCopyId},
        {kList, u"PrintAddresses", List::kPrintId},
        {kList, u"SearchBox", List::kSearchBoxId},
        {kEditor, u"Heading", Editor::kHeadingId},
        {kEditor, u"EntryNumber", Editor::kEntryNumberId},
        {kEditor, u"Spin", Editor::kSpinId},
        {kEditor, u"AddNew", Editor::kAddNewId},
        {kEditor, u"Search", Editor::kSearchId},
        {kDisplay, u"ColumnTree", CDisplay::kColumnTreeId},
        {kDisplay, u"SelectAll", CDisplay::kSelectAllId},
        {kDisplay, u"SelectNone", CDisplay::kSelectNoneId},
        {kDisplay, u"StartMaximized", CDisplay::kStartMaximizedId},
        {kDisplay, u"KeepColumnWidths", CDisplay::kKeepColumnWidthsId},
        {kDisplay, u"Preview", CDisplay::kPreviewId},
        {kDisplay, u"Background", CDisplay::kBackgroundId},
        {kDisplay, u"TextColour", CDisplay::kTextColourId},
        {kOptions, u"Path", COptions::kPathId},
        {kOptions, u"Browse", COptions::kBrowseId},
        {kOptions, u"ProgramFolder", COptions::kProgramFolderId},
        {kOptions, u"Reminder", COptions::kReminderId},
        {kOptions, u"Days", COptions::kDaysId},
        {kOptions, u"Protection", COptions::kProtectionId},
        {kOptions, u"EnterPassword", COptions::kEnterPasswordId},
        {kOptions, u"RepeatPassword", COptions::kRepeatPasswordId},
        {kOptions, u"PasswordSet", COptions::kPasswordSetLabelId},
        {kOptions, u"ReloadSorting", COptions::kReloadSortingId},
        {kOptions, u"ReloadSearch", COptions::kReloadSearchId},
        {kOptions, u"Autostart", COptions::kAutostartId},
        {kOptions, u"SyncServer", COptions::kSyncServerId},
        {kOptions, u"SyncUser", COptions::kSyncUserId},
        {kOptions, u"SyncPassword", COptions::kSyncPasswordId},
        {kOptions, u"SyncBook", COptions::kSyncBookId},
        {kOptions, u"SyncFindBooks", COptions::kSyncFindId},
        {kOptions, u"SyncAtStart", COptions::kSyncAtStartId},
        {kOptions, u"SyncAtClose", COptions::kSyncAtCloseId},
        {0, u"Exit", menu::kExit},
        {0, u"ViewAll", menu::kViewAll},
        {0, u"ViewFiltered", menu::kViewFiltered},
        {0, u"ViewSearch", menu::kViewSearch},
        {0, u"QuickSearch", menu::kQuickSearch},
        {0, u"ViewEdit", menu::kViewEdit},
        {0, u"ViewDisplay", menu::kViewDisplay},
        {0, u"ViewOptions", menu::kViewOptions},
        {0, u"NewEntry", menu::kNewEntry},
        {0, u"FindDuplicates", menu::kFindDuplicates},
        {0, u"UndoMerge", menu::kUndoMerge},
        {0, u"Synchronise", menu::kSynchronise},
        {0, u"ShowHelp", menu::kShowHelp},
        {0, u"Website", menu::kWebsite},
        {0, u"About", menu::kAbout},
        {0, u"Language", menu::kLanguage},
        {0, u"PrintAll", menu::kPrintAll},
        {0, u"PrintFiltered", menu::kPrintFiltered},
        {0, u"ExportAllText", menu::kExportAllText},
        {0, u"ExportFilteredText", menu::kExportFilteredText},
        {0, u"ExportAllCsv", menu::kExportAllCsv},
        {0, u"ExportFilteredCsv", menu::kExportFilteredCsv},
        {0, u"ExportDatabase", menu::kExportDatabase},
        {0, u"ExportAllSpreadsheetCsv", menu::kExportAllSpreadsheetCsv},
        {0, u"ExportFilteredSpreadsheetCsv", menu::kExportFilteredSpreadsheetCsv},
        {0, u"ImportCsv", menu::kImportCsv},
        {0, u"ImportDatabase", menu::kImportDatabase},
        {0, u"ImportVcard", menu::kImportVcard},
        {0, u"ExportAllVcard", menu::kExportAllVcard},
        {0, u"ExportFilteredVcard", menu::kExportFilteredVcard},
        {0, u"ContextAdd", List::kAddCommand},
        {0, u"ContextEdit", List::kEditCommand},
        {0, u"ContextRemove", List::kRemoveCommand},
        {0, u"ContextCopy", List::kCopyCommand},
        {0, u"ContextPrint", List::kPrintCommand},
    };
    // The editor's fields are named as their columns (FirstName .. MoreInfo).
    for (int i = 0; i < kTextFieldCount; ++i)
        names.push_back({kEditor, kColumnNames[i], Editor::kFieldIds[i]});
    return names;
}

// Scans the table in order and returns the first entry matching both page and name. With a
// duplicate name on one page, the earlier entry wins.
std::optional<int> Find(const std::u16string& word, int page) {
    for (const ScriptName& entry : ScriptNames()) {
        if (entry.page == page && entry.name == word)
            return entry.id;
    }
    return std::nullopt;
}

}  // namespace

// stoi accepts a leading sign, and the check against used rejects trailing text. So "12" gives 12
// and "-3" gives -3, while "12a" and "AddNew" give nothing. stoi throws invalid_argument when
// there are no digits and out_of_range beyond int; both are caught here and also give nothing.
std::optional<int> ScriptNumber(const std::u16string& word) {
    const std::string text = ToUtf8(word);
    try {
        size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used == text.size())
            return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

const std::vector<ScriptName>& ScriptNames() {
    // A function-local static is initialized once, on the first call, and C++ makes that
    // initialization thread-safe. Every later call returns the same vector without rebuilding it.
    static const std::vector<ScriptName> names = BuildNames();
    return names;
}

int ControlId(const std::u16string& word, int page) {
    // A number is returned as written, without checking that the page has a control with that id.
    if (const auto number = ScriptNumber(word))
        return *number;
    if (const auto id = Find(word, page))
        return *id;
    throw std::invalid_argument("no control named " + ToUtf8(word) + " on page " +
                                std::to_string(page));
}

// Same order as ControlId: a number as written, otherwise a name among the page-0 entries. Those
// are the menu commands and the list's context commands such as ContextAdd.
int CommandId(const std::u16string& word) {
    if (const auto number = ScriptNumber(word))
        return *number;
    if (const auto id = Find(word, 0))
        return *id;
    throw std::invalid_argument("no menu command named " + ToUtf8(word));
}

}  // namespace corvana::scenario
