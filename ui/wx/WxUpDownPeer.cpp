/*
 * Connects an UpDown model to WxArrowButtons, turning each arrow press into a step delivered to
 * the model.
 */
#include "ui/wx/WxUpDownPeer.h"

#include "ui/wx/WxArrowButtons.h"

namespace corvana::ui {

WxUpDownPeer::WxUpDownPeer(UpDown& control, const WxDialogUnits& units, wxWindow* parent)
    : WxControlPeer(control, units), m_upDown(control) {
    Adopt(new WxArrowButtons(parent, [this](int arrow) { Step(arrow); }));
}

WxUpDownPeer::~WxUpDownPeer() {
    // Stops the buttons from calling Step once this peer is gone.
    if (WxArrowButtons* shown = arrows())
        shown->Disconnect();
}

WxArrowButtons* WxUpDownPeer::arrows() const {
    return static_cast<WxArrowButtons*>(window());
}

void WxUpDownPeer::Step(int arrow) {
    // With lower 10 and upper 1 the factor is -1, so an arrow of +1 becomes UserStep(-1).
    const int towardsUpper = m_upDown.lower() <= m_upDown.upper() ? 1 : -1;
    Deliver([&] { m_upDown.UserStep(arrow * towardsUpper); });
}

}  // namespace corvana::ui
