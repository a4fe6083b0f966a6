#pragma once
// A page inside the main window's tab control: Enter, Escape and a close request never end it,
// and the help key reaches the window it sits in.

#include "ui/Dialog.h"

namespace corvana::ui {

class Page : public Dialog {
public:
    using Dialog::Dialog;

protected:
    void OnOK() override {}
    void OnCancel() override {}
    void OnClose() override {}
    void OnHelp() override {
        if (parent())
            parent()->PressHelp();
    }
};

}  // namespace corvana::ui
