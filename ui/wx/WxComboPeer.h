#pragma once
// A drop-down list with an editable field. The list shows the model's items in the model's
// order (the model keeps a sorted list sorted); typing changes the control's text, picking an
// item calls ComboBox::UserPick.

#include "ui/ComboBox.h"
#include "ui/wx/WxControlPeer.h"

class wxComboBox;

namespace corvana::ui {

class WxComboPeer : public WxControlPeer {
public:
    WxComboPeer(ComboBox& control, const WxDialogUnits& units, wxWindow* parent);

private:
    void ApplyText() override;
    void ApplyGeometry(const wxRect& pixels) override;
    void ApplyOwn(Aspect aspect) override;
    void ApplyAllOwn() override;
    void ApplyItems();
    void OnText(wxCommandEvent& event);
    void OnPick(wxCommandEvent& event);
    wxComboBox* combo() const;

    ComboBox& m_combo;
};

}  // namespace corvana::ui
