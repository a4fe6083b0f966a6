#pragma once
// A row of tabs (picture and text each) over an empty page area: the toolkit's own notebook, so
// that the tabs look like the desktop's and assistive technology reads each tab with its name
// and role. Its pages stay empty; the real pages are separate windows that their owner places
// over the page area. A tab the user chooses is only reported: the owner decides and then sets
// the current tab, so a refused change leaves the strip as it was.

#include <wx/bitmap.h>
#include <wx/notebook.h>

#include <functional>
#include <vector>

namespace corvana::ui {

class WxTabStrip : public wxNotebook {
public:
    struct Tab {
        wxString text;
        wxBitmap image;  // may be invalid: no picture
    };

    // chosen receives the index of a tab the user clicked or moved to with the keyboard.
    WxTabStrip(wxWindow* parent, std::function<void(int)> chosen);

    void SetTabs(std::vector<Tab> tabs);
    void SetCurrent(int index);
    int current() const { return GetSelection(); }
    // The tab's rectangle in client pixels, found by asking the toolkit which tab lies under
    // the points of the tab row; empty for an unknown index.
    wxRect TabRect(int index) const;
    // Stops reporting for good: the receiver is going away.
    void Disconnect() { m_chosen = nullptr; }

private:
    void OnChanging(wxBookCtrlEvent& event);

    std::function<void(int)> m_chosen;
    bool m_settingTabs = false;
};

}  // namespace corvana::ui
