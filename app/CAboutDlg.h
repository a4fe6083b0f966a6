#pragma once
// The about box (dialog 100): the program icon, its name and version, and an OK button.

#include "ui/Dialog.h"

namespace corvana {

class CAboutDlg : public ui::Dialog {
public:
    // The box's layout (CAboutDlgTemplate.cpp) and its controls.
    static constexpr int kTemplateId = 100;
    static constexpr int kIconId = 1100;
    static constexpr int kNameId = 1101;
    static constexpr int kCopyrightId = 1102;
    static const ui::DialogTemplate& Template();

    CAboutDlg() : ui::Dialog(Template()) {}
};

}  // namespace corvana
