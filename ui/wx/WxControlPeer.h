#pragma once
// The base of every control peer: one wx window that shows a Control's state. Enabled, visible,
// tooltip, colours and position are common; a derived peer shows the rest and turns the
// widget's events into the control's User... calls.
//
// Peers are event handlers so that the toolkit drops their bindings when they die. The window
// itself belongs to its parent window; the peer only watches it, so a window destroyed with its
// parent leaves a peer that does nothing.

#include <wx/event.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <functional>
#include <memory>

#include "ui/Control.h"
#include "ui/wx/WxDialogUnits.h"

namespace corvana::ui {

class WxControlPeer : public ControlPeer, public wxEvtHandler {
public:
    WxControlPeer(Control& control, const WxDialogUnits& units);
    ~WxControlPeer() override;

    void Update(Control& control, Aspect aspect) override;
    wxWindow* window() const { return m_window.get(); }
    Control& control() const { return m_control; }

protected:
    // Takes the created window and shows the control's whole state on it. Derived constructors
    // call it last.
    void Adopt(wxWindow* window);
    void ApplyAll();

    // The aspects a derived peer shows itself.
    virtual void ApplyText() {}
    virtual void ApplyColours();
    virtual void ApplyGeometry(const wxRect& pixels);
    virtual void ApplyOwn(Aspect /*aspect*/) {}
    // Every aspect ApplyAll shows besides the common ones.
    virtual void ApplyAllOwn() {}

    // The control's rectangle in pixels of its dialog.
    wxRect PixelRect() const;
    const WxDialogUnits& units() const { return m_units; }

    // Runs a call into the model, which may destroy this peer (a handler that rebuilds the page);
    // true when the peer still lives afterwards.
    bool Deliver(const std::function<void()>& call);
    // True while the peer writes program state into the widget: events the widget raises then
    // are echoes, not user actions.
    bool applying() const { return m_applying > 0; }

    class ApplyingScope {
    public:
        explicit ApplyingScope(WxControlPeer& peer) : m_peer(peer) { ++m_peer.m_applying; }
        ~ApplyingScope() { --m_peer.m_applying; }
        ApplyingScope(const ApplyingScope&) = delete;
        ApplyingScope& operator=(const ApplyingScope&) = delete;

    private:
        WxControlPeer& m_peer;
    };

private:
    void ApplyTooltip();

    Control& m_control;
    const WxDialogUnits& m_units;
    wxWeakRef<wxWindow> m_window;
    std::shared_ptr<bool> m_alive;
    int m_applying = 0;
};

}  // namespace corvana::ui
