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
    const auto text = m_control.textColour();
    shown->SetForegroundColour(text ? ToWxColour(*text) : wxNullColour);
    const auto back = m_control.backColour();
    const bool paintBack = back && !m_control.transparentText();
    shown->SetBackgroundColour(paintBack ? ToWxColour(*back) : wxNullColour);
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
