#pragma once
// A row of tabs (picture and text each) over an empty page area. The pages themselves are
// separate windows that their owner places over the page area, so the strip only draws the
// tabs and the frame of the area, and reports which tab the user chose.

#include <wx/bitmap.h>
#include <wx/control.h>

#include <functional>
#include <vector>

namespace corvana::ui {

class WxTabStrip : public wxControl {
public:
    struct Tab {
        wxString text;
        wxBitmap image;  // may be invalid: no picture
    };

    // chosen receives the index of a tab the user clicked or moved to with the arrow keys.
    WxTabStrip(wxWindow* parent, std::function<void(int)> chosen);

    void SetTabs(std::vector<Tab> tabs);
    void SetCurrent(int index);
    int current() const { return m_current; }
    // The tab's rectangle in client pixels; empty for an unknown index.
    wxRect TabRect(int index) const;
    int HeaderHeight() const;
    // Stops reporting for good: the receiver is going away.
    void Disconnect() { m_chosen = nullptr; }

private:
    int TabWidth(const Tab& tab) const;
    int HitTest(const wxPoint& point) const;
    void Choose(int index);
    void DrawTab(wxDC& dc, int index);
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnFocusChange(wxFocusEvent& event);

    std::function<void(int)> m_chosen;
    std::vector<Tab> m_tabs;
    int m_current = -1;
};

}  // namespace corvana::ui
