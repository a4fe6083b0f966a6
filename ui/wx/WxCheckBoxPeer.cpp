#include "ui/wx/WxCheckBoxPeer.h"

#include <wx/checkbox.h>

#include "ui/wx/WxText.h"
#include "ui/wx/WxWrappedText.h"

namespace corvana::ui {
namespace {

// Room the check mark and its gap take before the text.
constexpr int kMarkWidth = 26;

}  // namespace

WxCheckBoxPeer::WxCheckBoxPeer(Control& control, const WxDialogUnits& units, wxWindow* parent)
    : WxControlPeer(control, units) {
    auto* box = new wxCheckBox(parent, wxID_ANY, wxEmptyString);
    box->Bind(wxEVT_CHECKBOX, &WxCheckBoxPeer::OnClick, this);
    Adopt(box);
}

wxCheckBox* WxCheckBoxPeer::box() const {
    return static_cast<wxCheckBox*>(window());
}

void WxCheckBoxPeer::ApplyText() {
    const wxString text = ToWx(control().text());
    if (!control().HasStyle(kMultiLine)) {
        box()->SetLabel(text);
        return;
    }
    const int width = PixelRect().GetWidth() - kMarkWidth;
    box()->SetLabel(WrappedText(box(), text, width > 0 ? width : -1));
}

void WxCheckBoxPeer::ApplyGeometry(const wxRect& pixels) {
    WxControlPeer::ApplyGeometry(pixels);
    if (control().HasStyle(kMultiLine))
        ApplyText();
}

void WxCheckBoxPeer::ApplyColours() {
    // Only the text takes the page's colour: a background colour of its own would take the
    // theme's picture of the box with it (a box that is on then shows no tick).
    const auto text = control().textColour();
    box()->SetForegroundColour(text ? ToWxColour(*text) : wxNullColour);
    box()->Refresh();
}

void WxCheckBoxPeer::ApplyOwn(Aspect aspect) {
    if (aspect == Aspect::Checked)
        box()->SetValue(control().checked());
}

void WxCheckBoxPeer::ApplyAllOwn() {
    ApplyOwn(Aspect::Checked);
}

void WxCheckBoxPeer::OnClick(wxCommandEvent&) {
    if (applying())
        return;
    if (!Deliver([&] { control().UserClick(); }))
        return;
    if (window() && box()->GetValue() != control().checked()) {
        ApplyingScope scope(*this);
        box()->SetValue(control().checked());
    }
}

}  // namespace corvana::ui
