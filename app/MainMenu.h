#pragma once
// The main window's menu bar: its commands and its template (MainMenu.cpp). The list page's
// context menu and its commands are the list page's own (list/CViewTab.h).

#include <array>
#include <string_view>
#include <vector>

#include "ui/Template.h"

namespace corvana::menu {

inline constexpr int kMenuBarId = 137;

inline constexpr int kExit = 32772;
inline constexpr int kViewAll = 32773;
inline constexpr int kViewFiltered = 32774;
inline constexpr int kViewSearch = 32775;
inline constexpr int kViewEdit = 32776;
inline constexpr int kViewOptions = 32777;
inline constexpr int kShowHelp = 32781;
inline constexpr int kWebsite = 32782;
inline constexpr int kAbout = 32783;
inline constexpr int kLanguage = 32784;
inline constexpr int kPrintAll = 32787;
inline constexpr int kPrintFiltered = 32788;
inline constexpr int kExportAllText = 32789;
inline constexpr int kExportFilteredText = 32791;
inline constexpr int kExportAllCsv = 32793;
inline constexpr int kExportFilteredCsv = 32794;
inline constexpr int kExportDatabase = 32796;
inline constexpr int kImportCsv = 32798;
inline constexpr int kImportDatabase = 32799;
inline constexpr int kViewDisplay = 32800;
inline constexpr int kImportVcard = 32810;
inline constexpr int kExportAllVcard = 32811;
inline constexpr int kExportFilteredVcard = 32812;
inline constexpr int kExportAllSpreadsheetCsv = 32820;
inline constexpr int kExportFilteredSpreadsheetCsv = 32821;
inline constexpr int kNewEntry = 32830;
inline constexpr int kQuickSearch = 32835;
inline constexpr int kFindDuplicates = 32840;
inline constexpr int kUndoMerge = 32841;
inline constexpr int kSynchronise = 32850;

// The keys of the commands that have one; the menu entries show them.
struct MenuAccelerator {
    int command;
    std::u16string_view key;
};
inline constexpr std::array<MenuAccelerator, 5> kMenuAccelerators = {{
    {kNewEntry, u"Ctrl+N"},
    {kQuickSearch, u"Ctrl+F"},
    {kPrintAll, u"Ctrl+P"},
    {kExit, u"Ctrl+Q"},
    {kShowHelp, u"F1"},
}};
// Gives every entry of items (and of their submenus) the key of its command.
void SetAccelerators(std::vector<ui::MenuItem>& items);

// The bar with its English texts; the main window translates a copy.
const ui::MenuTemplate& MenuBarTemplate();

}  // namespace corvana::menu
