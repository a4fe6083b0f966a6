/*
 * Peers for the static controls: a text label, a group box and an icon. A label wraps when its
 * rect is at least two base heights tall; it then wraps again to the new width when its text or
 * geometry changes.
 */
#include "ui/wx/WxStaticPeers.h"

#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

#include "ui/Dialog.h"
#include "ui/wx/WxArt.h"
#include "ui/wx/WxText.h"

namespace corvana::ui {
namespace {

constexpr int kProgramIcon = 128;

// No auto-resize keeps the laid-out rect; right alignment wins over centred, and a one-line label
// is cut with an ellipsis.
long LabelStyle(const Control& control, bool wraps) {
    long style = wxST_NO_AUTORESIZE;
    if (control.HasStyle(kRightAligned)) {
        style |= wxALIGN_RIGHT;
    } else if (control.HasStyle(kCentred)) {
        style |= wxALIGN_CENTRE_HORIZONTAL;
    } else {
        style |= wxALIGN_LEFT;
    }
    if (!wraps)
        style |= wxST_ELLIPSIZE_END;
    return style;
}

}  // namespace

WxLabelPeer::WxLabelPeer(Control& control, const WxDialogUnits& units, wxWindow* parent)
    : WxControlPeer(control, units) {
    auto* label = new wxStaticText(parent, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                   wxDefaultSize, LabelStyle(control, Wraps()));
    Adopt(label);
}

bool WxLabelPeer::Wraps() const {
    // For example, with baseY 13 a rect 26 pixels tall wraps and one 25 tall does not.
    return PixelRect().GetHeight() >= 2 * units().baseY();
}

void WxLabelPeer::ApplyText() {
    auto* label = static_cast<wxStaticText*>(window());
    // The label is set before Wrap, since Wrap breaks the text the control holds now.
    label->SetLabel(ToWx(control().text()));
    if (Wraps())
        label->Wrap(PixelRect().GetWidth());
}

void WxLabelPeer::ApplyGeometry(const wxRect& pixels) {
    WxControlPeer::ApplyGeometry(pixels);
    // A new width changes where the lines break, so the text is set and wrapped again.
    if (Wraps())
        ApplyText();
}

WxGroupBoxPeer::WxGroupBoxPeer(Control& control, const WxDialogUnits& units, wxWindow* parent)
    : WxControlPeer(control, units) {
    Adopt(new wxStaticBox(parent, wxID_ANY, wxEmptyString));
}

void WxGroupBoxPeer::ApplyText() {
    window()->SetLabel(ToWx(control().text()));
}

WxIconPeer::WxIconPeer(Control& control, const WxDialogUnits& units, wxWindow* parent)
    : WxControlPeer(control, units) {
    const wxRect rect = PixelRect();
    // 32 when the rect is at least 32 both ways, else 16: 40 by 20 gives 16.
    const int side = std::min({rect.GetWidth(), rect.GetHeight(), 48}) >= 32 ? 32 : 16;
    // The dialog template's icon, or the program icon when the template names none (0).
    const int icon =
        control.owner().templ().icon != 0 ? control.owner().templ().icon : kProgramIcon;
    Adopt(new wxStaticBitmap(parent, wxID_ANY, ArtForResource(icon, wxSize(side, side))));
}

}  // namespace corvana::ui
