#pragma once
// A check box that toggles itself when clicked. A multi-line check box wraps its text at word
// boundaries to its width, so a long label fills the lines its template gives it.

#include "ui/wx/WxControlPeer.h"

class wxCheckBox;

namespace corvana::ui {

class WxCheckBoxPeer : public WxControlPeer {
public:
    WxCheckBoxPeer(Control& control, const WxDialogUnits& units, wxWindow* parent);

private:
    void ApplyText() override;
    void ApplyColours() override;
    void ApplyGeometry(const wxRect& pixels) override;
    void ApplyOwn(Aspect aspect) override;
    void ApplyAllOwn() override;
    void OnClick(wxCommandEvent& event);
    wxCheckBox* box() const;
};

}  // namespace corvana::ui
