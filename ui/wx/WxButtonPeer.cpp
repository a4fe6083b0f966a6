/*
 * Shows a Control as a wxButton: the label and text colour come from the model, and a click
 * becomes Control::UserClick.
 */
#include "ui/wx/WxButtonPeer.h"

#include <wx/button.h>

#include "ui/wx/WxText.h"

namespace corvana::ui {

WxButtonPeer::WxButtonPeer(Control& control, const WxDialogUnits& units, wxWindow* parent)
    : WxControlPeer(control, units) {
    auto* button = new wxButton(parent, wxID_ANY, wxEmptyString);
    if (control.kind() == ControlKind::DefaultButton)
        button->SetDefault();
    button->Bind(wxEVT_BUTTON, &WxButtonPeer::OnClick, this);
    // Binding comes before Adopt, so the button is fully set up when ApplyAll writes the model's
    // state into it.
    Adopt(button);
}

void WxButtonPeer::ApplyText() {
    window()->SetLabel(ToWx(control().text()));
}

void WxButtonPeer::ApplyColours() {
    // A push button keeps the theme's face; only a text colour shows.
    const auto text = control().textColour();
    // No colour resets to wxNullColour, which returns the button to the theme's text colour.
    window()->SetForegroundColour(text ? ToWxColour(*text) : wxNullColour);
}

void WxButtonPeer::OnClick(wxCommandEvent&) {
    // Deliver guards against the click handler destroying this peer.
    Deliver([&] { control().UserClick(); });
}

}  // namespace corvana::ui
