#pragma once
// An edit field: a wxTextCtrl. Program text is set without an event, so it never comes back as
// typing; typed text goes to Control::UserType. A multi-line edit keeps its text with CR LF line
// ends in the model (the line end every page works with) and with LF in the widget; Enter in
// it starts a new line when its template asks for that, and otherwise presses the dialog's
// default button.

#include "ui/wx/WxControlPeer.h"

class wxTextCtrl;

namespace corvana::ui {

class WxEditPeer : public WxControlPeer {
public:
    WxEditPeer(Control& control, const WxDialogUnits& units, wxWindow* parent);

private:
    void ApplyText() override;
    void ApplyOwn(Aspect aspect) override;
    void ApplyAllOwn() override;
    void OnText(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    std::u16string ShownText() const;
    wxTextCtrl* edit() const;

    bool m_multiLine = false;
};

}  // namespace corvana::ui
