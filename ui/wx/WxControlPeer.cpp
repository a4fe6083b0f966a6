#include "ui/wx/WxControlPeer.h"

#include "ui/wx/WxText.h"

namespace corvana::ui {

WxControlPeer::WxControlPeer(Control& control, const WxDialogUnits& units)
    : m_control(control), m_units(units), m_alive(std::make_shared<bool>(true)) {}

WxControlPeer::~WxControlPeer() {
    *m_alive = false;
}

void WxControlPeer::Adopt(wxWindow* window) {
    m_window = window;
    ApplyAll();
}

void WxControlPeer::ApplyAll() {
    if (!window())
        return;
    ApplyingScope scope(*this);
    ApplyGeometry(PixelRect());
    ApplyText();
    ApplyColours();
    ApplyTooltip();
    ApplyAllOwn();
    window()->Enable(m_control.enabled());
    window()->Show(m_control.visible());
}

void WxControlPeer::Update(Control&, Aspect aspect) {
    if (!window())
        return;
    ApplyingScope scope(*this);
    switch (aspect) {
        case Aspect::Text:
            ApplyText();
            break;
        case Aspect::Enabled:
            window()->Enable(m_control.enabled());
            break;
        case Aspect::Visible:
            window()->Show(m_control.visible());
            break;
        case Aspect::Colours:
            ApplyColours();
            break;
        case Aspect::Tooltip:
            ApplyTooltip();
            break;
        case Aspect::Geometry:
            ApplyGeometry(PixelRect());
            break;
        case Aspect::Focus:
            // After the events in hand: a page shown in the same handler is not on screen yet.
            CallAfter([this] {
                if (window() && window()->IsShownOnScreen())
                    window()->SetFocus();
            });
            break;
        default:
            break;
    }
    ApplyOwn(aspect);
}

void WxControlPeer::ApplyColours() {
    wxWindow* shown = window();
    const ControlKind kind = m_control.kind();
    // A field has a surface of its own, which the page's colour fills whether or not its text
    // is drawn transparently (as the page's brush fills it); a label or group box lies on the
    // page and shows the page through it when its text is transparent.
    const bool ownSurface =
        kind == ControlKind::Edit || kind == ControlKind::ComboBox || kind == ControlKind::TreeView;
    const auto back = m_control.backColour();
    const bool paintBack = back && (ownSurface || !m_control.transparentText());
    shown->SetBackgroundColour(paintBack ? ToWxColour(*back) : wxNullColour);
    // A text colour goes with the background it was chosen for: a field that keeps the theme's
    // surface keeps the theme's text colour as well.
    const auto text = m_control.textColour();
    const bool paintText = text && (paintBack || !ownSurface);
    shown->SetForegroundColour(paintText ? ToWxColour(*text) : wxNullColour);
    shown->Refresh();
}

void WxControlPeer::ApplyGeometry(const wxRect& pixels) {
    window()->SetSize(pixels);
}

void WxControlPeer::ApplyTooltip() {
    if (m_control.tooltip().empty()) {
        window()->UnsetToolTip();
    } else {
        window()->SetToolTip(ToWx(m_control.tooltip()));
    }
}

wxRect WxControlPeer::PixelRect() const {
    const auto& moved = m_control.pixelRect();
    return ToWxRect(moved ? *moved : m_units.ToPixels(m_control.templ().rect));
}

bool WxControlPeer::Deliver(const std::function<void()>& call) {
    const std::shared_ptr<bool> alive = m_alive;
    call();
    return *alive;
}

}  // namespace corvana::ui
