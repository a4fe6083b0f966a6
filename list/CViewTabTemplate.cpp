// The layout of the list page and its context menu.

#include "list/CViewTab.h"

namespace corvana {

// Built once on the first call and returned as the same static object after that. The rectangles
// read as {left, top, width, height}: the search box ends at 7 + 14 = 21, above the list at 25,
// and the buttons at 327 start just right of the list's 7 + 317 = 324. The count label fills the
// gap between Remove (ending at 62) and Copy (at 195).
const ui::DialogTemplate& CViewTab::Template() {
    using K = ui::ControlKind;
    using ui::ControlAt;
    static const ui::DialogTemplate layout =
        ui::PageTemplate(kTemplateId, 399, 237,
                         {ControlAt(kSearchBoxId, K::Edit, u"", {7, 7, 317, 14},
                                    ui::kBorder | ui::kAutoHorizontalScroll),
                          ControlAt(kListId, K::ListView, u"", {7, 25, 317, 205}, ui::kBorder),
                          ControlAt(kAddId, K::Button, u"&Add Entry", {327, 7, 70, 15}),
                          ControlAt(kEditId, K::Button, u"&Edit Entry", {327, 27, 70, 15}),
                          ControlAt(kRemoveId, K::Button, u"&Remove Entry", {327, 47, 70, 15}),
                          ControlAt(kCountId, K::Label, u"", {331, 78, 58, 64}),
                          ControlAt(kCopyId, K::Button, u"&Copy Entry", {327, 195, 70, 15}),
                          ControlAt(kPrintId, K::Button, u"&Print Addresses", {327, 215, 70, 15})});
    return layout;
}

// Built once like the layout. Its single "List" submenu carries the command ids that the main
// window hands back to the shown page.
const ui::MenuTemplate& CViewTab::ContextMenuTemplate() {
    using ui::MenuCommand;
    static const ui::MenuTemplate menu{
        kContextMenuId,
        {ui::Submenu(u"List", {MenuCommand(u"&Add Entry", kAddCommand),
                               MenuCommand(u"&Edit Entry", kEditCommand),
                               MenuCommand(u"&Remove Entry", kRemoveCommand), ui::MenuSeparator(),
                               MenuCommand(u"&Copy Entry", kCopyCommand),
                               MenuCommand(u"&Print Entries", kPrintCommand)})}};
    return menu;
}

}  // namespace corvana
