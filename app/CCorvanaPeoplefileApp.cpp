/*
 * Starts the program by showing the main window modally and returning 0 once it closes.
 */
#include "app/CCorvanaPeoplefileApp.h"

#include "app/CCorvanaPeoplefileDlg.h"

namespace corvana {

int CCorvanaPeoplefileApp::InitInstance() {
    CCorvanaPeoplefileDlg window;
    window.DoModal();
    return 0;
}

}  // namespace corvana
