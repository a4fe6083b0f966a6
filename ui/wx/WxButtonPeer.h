#pragma once
// A push button; the default button of a dialog is the one Enter presses.

#include "ui/wx/WxControlPeer.h"

namespace corvana::ui {

class WxButtonPeer : public WxControlPeer {
public:
    WxButtonPeer(Control& control, const WxDialogUnits& units, wxWindow* parent);

private:
    void ApplyText() override;
    void ApplyColours() override;
    void OnClick(wxCommandEvent& event);
};

}  // namespace corvana::ui
