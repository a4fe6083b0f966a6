#pragma once
// Where the framework hands an event to the program: every entry point of a dialog (a control's
// notification, a menu command, a timer tick, a close or key request, a resize, the
// initialisation of a window) runs through DeliverEvent, whichever backend delivers it. A
// FileError that ends the outermost delivery is shown with the framework's file message
// (Host::ShowFileError) and goes no further, so nothing reaches a backend's event loop. Handlers
// nested in a delivery (a notification fired by a text a handler sets) are not caught on their
// own: the error ends the whole user action that started them. A modal dialog runs as a new
// outermost level, so an error inside it ends its own action, not the one that opened it.

#include <functional>

namespace corvana::ui {

// Runs event; a FileError from it is shown (outermost level) or passed on (nested level).
void DeliverEvent(const std::function<void()>& event);

// For its lifetime, the next delivery is an outermost one (a modal loop).
class OutermostEventLevel {
public:
    OutermostEventLevel();
    ~OutermostEventLevel();
    OutermostEventLevel(const OutermostEventLevel&) = delete;
    OutermostEventLevel& operator=(const OutermostEventLevel&) = delete;

private:
    int m_enclosingDepth;
};

}  // namespace corvana::ui
