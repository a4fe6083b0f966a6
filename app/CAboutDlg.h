#pragma once
// The about box (dialog 100): the program icon, its name and version, and an OK button.

#include "ui/Dialog.h"

namespace corvana {

class CAboutDlg : public ui::Dialog {
public:
    CAboutDlg() : ui::Dialog(100) {}
};

}  // namespace corvana
