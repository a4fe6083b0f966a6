#pragma once
// What the user (or the system) tells a page, routed by control id to the page's handler. Both
// backends deliver the same notifications.

namespace corvana::ui {

enum class Event {
    Clicked,           // button or check box pressed (a check box has toggled already)
    TextChanged,       // an edit's text really changed, typed or set
    ColumnClick,       // list heading clicked: index = column
    DoubleClick,       // list row double-clicked: index = row
    ContextMenu,       // right click or menu key: x, y = screen position
    CheckToggled,      // tree item check box toggled: index = item
    TabChanged,        // tab control selection changed by the user
    SelectionChanged,  // combo box: an item was picked; list: the user changed the selection
                       // (index = the row with the mark, -1 for none)
};

struct Notification {
    Event event = Event::Clicked;
    int id = 0;  // the control
    int index = -1;
    int x = 0;
    int y = 0;
};

}  // namespace corvana::ui
