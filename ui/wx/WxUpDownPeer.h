#pragma once
// Up-down arrows beside their buddy edit. An arrow press steps the control's position, which the
// model writes into the buddy. The upper arrow moves towards the range's second bound (as
// SetRange gives it), so with a reversed range it lowers the number.

#include "ui/UpDown.h"
#include "ui/wx/WxControlPeer.h"

namespace corvana::ui {

class WxArrowButtons;

class WxUpDownPeer : public WxControlPeer {
public:
    WxUpDownPeer(UpDown& control, const WxDialogUnits& units, wxWindow* parent);
    ~WxUpDownPeer() override;

private:
    void ApplyColours() override {}
    void Step(int arrow);
    WxArrowButtons* arrows() const;

    UpDown& m_upDown;
};

}  // namespace corvana::ui
