#pragma once
// Creates the peer (and with it the widget) for a control of any kind.

#include <memory>

#include "ui/Control.h"

class wxWindow;

namespace corvana::ui {

class WxDialogUnits;

std::unique_ptr<ControlPeer> MakeControlPeer(Control& control, const WxDialogUnits& units,
                                             wxWindow* parent);

}  // namespace corvana::ui
