#pragma once
// The client area of a dialog, top-level or page: the window its controls live in. It knows its
// dialog so that keys and clicks can be given to the innermost dialog around the focus.

#include <wx/panel.h>

namespace corvana::ui {

class Dialog;

class WxDialogPanel : public wxPanel {
public:
    WxDialogPanel(wxWindow* parent, Dialog& dialog)
        : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                  wxTAB_TRAVERSAL | wxBORDER_NONE),
          m_dialog(&dialog) {}

    Dialog* dialog() const { return m_dialog; }
    // The dialog is going away; the window may live a little longer.
    void Disconnect() { m_dialog = nullptr; }

    // The innermost dialog whose client area holds window; null when there is none.
    static Dialog* DialogAround(wxWindow* window) {
        for (; window; window = window->GetParent()) {
            if (auto* panel = dynamic_cast<WxDialogPanel*>(window))
                return panel->dialog();
        }
        return nullptr;
    }

private:
    Dialog* m_dialog;
};

}  // namespace corvana::ui
