#pragma once
// wx menus made from menu templates: texts with "&" mnemonics, the template's command ids, and a
// small picture beside an entry whose template names a bitmap.

#include <memory>

#include "ui/Template.h"

class wxMenu;
class wxMenuBar;

namespace corvana::ui {

std::unique_ptr<wxMenuBar> BuildMenuBar(const MenuTemplate& menu);
// The toolkit takes menu ids below 32767 only, so each command gets an id of its own; a menu
// event's id turns back into the command (0 for an id no command has).
int MenuIdOf(int command);
int CommandOfMenuId(int menuId);
// The drop-down of a popup menu template (its first entry holds it); empty when it has none.
std::unique_ptr<wxMenu> BuildPopupMenu(const MenuTemplate& menu);

}  // namespace corvana::ui
