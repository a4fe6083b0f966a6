#pragma once
// The controls that only show something: labels, group boxes and icons.

#include "ui/wx/WxControlPeer.h"

namespace corvana::ui {

// A label wraps its text at word boundaries when it is at least two lines high, so a long text
// fills the lines its template gives it; a one-line label ends a text that does not fit in "...".
class WxLabelPeer : public WxControlPeer {
public:
    WxLabelPeer(Control& control, const WxDialogUnits& units, wxWindow* parent);

private:
    void ApplyText() override;
    void ApplyGeometry(const wxRect& pixels) override;
    bool Wraps() const;
};

class WxGroupBoxPeer : public WxControlPeer {
public:
    WxGroupBoxPeer(Control& control, const WxDialogUnits& units, wxWindow* parent);

private:
    void ApplyText() override;
};

// The dialog's icon, as large as the template's rectangle allows.
class WxIconPeer : public WxControlPeer {
public:
    WxIconPeer(Control& control, const WxDialogUnits& units, wxWindow* parent);
};

}  // namespace corvana::ui
