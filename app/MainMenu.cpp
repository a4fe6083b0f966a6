// The menu bar of the main window.

#include "app/MainMenu.h"

namespace corvana::menu {

// Builds the English menu bar once and returns the same static object. TranslateMenuBar works on a
// copy, so this template stays untranslated.
const ui::MenuTemplate& MenuBarTemplate() {
    using ui::MenuCommand;
    using ui::MenuSeparator;
    using ui::Submenu;
    // TranslateMenuBar reaches the File menu's first three children by index as Import, Export All
    // and Export Filtered. Reordering them breaks that. The two leading spaces on entry texts are
    // kept by TranslateVcardEntry when it rewrites the vCard entries.
    static const ui::MenuTemplate bar{
        kMenuBarId,
        {Submenu(u"&File",
                 {Submenu(u"&Import Addresses From ...", {MenuCommand(u"*.csv", kImportCsv),
                                                          MenuCommand(u"*.sqlite", kImportDatabase),
                                                          MenuCommand(u"*.vcf", kImportVcard)}),
                  Submenu(u"Export &All Addresses To ...",
                          {MenuCommand(u"  *.txt", kExportAllText),
                           MenuCommand(u"  *.csv", kExportAllCsv),
                           MenuCommand(u"  *.sqlite", kExportDatabase),
                           MenuCommand(u"  *.vcf", kExportAllVcard),
                           MenuCommand(u"  *.csv (UTF-8)", kExportAllSpreadsheetCsv)}),
                  Submenu(u"Export &Filtered Addresses To ...",
                          {MenuCommand(u"  *.txt", kExportFilteredText),
                           MenuCommand(u"  *.csv", kExportFilteredCsv),
                           MenuCommand(u"  *.vcf", kExportFilteredVcard),
                           MenuCommand(u"  *.csv (UTF-8)", kExportFilteredSpreadsheetCsv)}),
                  MenuSeparator(), MenuCommand(u"  &Synchronise now", kSynchronise),
                  MenuSeparator(), MenuCommand(u"&Print All Addresses", kPrintAll),
                  MenuCommand(u"P&rint Filtered Addresses", kPrintFiltered), MenuSeparator(),
                  MenuCommand(u"  &Language Selection", kLanguage), MenuSeparator(),
                  MenuCommand(u"  &Exit", kExit)}),
         Submenu(u"&View", {MenuCommand(u"  View &all", kViewAll),
                            MenuCommand(u"  View &filtered", kViewFiltered),
                            MenuCommand(u"  &Search", kViewSearch),
                            MenuCommand(u"  Add/&Edit data", kViewEdit),
                            MenuCommand(u"  &Display Settings", kViewDisplay),
                            MenuCommand(u"  &Options", kViewOptions), MenuSeparator(),
                            MenuCommand(u"  &New Entry", kNewEntry),
                            MenuCommand(u"  &Quick Search", kQuickSearch), MenuSeparator(),
                            MenuCommand(u"  Find &Duplicates...", kFindDuplicates),
                            MenuCommand(u"  &Undo Merge", kUndoMerge)}),
         Submenu(u"&Help", {MenuCommand(u"  Show &help file", kShowHelp), MenuSeparator(),
                            MenuCommand(u"  Go to Tessalynx &website", kWebsite),
                            MenuCommand(u"  &About", kAbout)})}};
    return bar;
}

// Walks the whole menu tree depth first. Each entry whose command appears in kMenuAccelerators
// gets that key; every other entry keeps the accelerator it had.
void SetAccelerators(std::vector<ui::MenuItem>& items) {
    for (ui::MenuItem& item : items) {
        // An entry whose command is 0 never matches. If a command were listed twice, the later key
        // would overwrite the earlier one.
        for (const MenuAccelerator& accelerator : kMenuAccelerators) {
            if (item.command != 0 && item.command == accelerator.command)
                item.accelerator = accelerator.key;
        }
        // The recursion stops at entries whose children list is empty.
        SetAccelerators(item.children);
    }
}

}  // namespace corvana::menu
