#pragma once
// The application: runs the main window modally; the program ends when the window ends.

namespace corvana {

class CCorvanaPeoplefileApp {
public:
    // Runs the main window on the current host and returns the program's exit status.
    int InitInstance();
};

}  // namespace corvana
