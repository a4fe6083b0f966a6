#pragma once
// Two small arrow buttons one above the other, drawn here because the toolkit's spin button
// does not fit the narrow place the templates give it. Pressing an arrow steps once, and
// holding it keeps stepping.

#include <wx/control.h>
#include <wx/timer.h>

#include <functional>

namespace corvana::ui {

class WxArrowButtons : public wxControl {
public:
    // step receives +1 for the upper arrow and -1 for the lower one.
    WxArrowButtons(wxWindow* parent, std::function<void(int)> step);

    bool AcceptsFocus() const override { return false; }
    // Stops stepping for good: the owner of the step function is going away.
    void Disconnect();

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnRepeat(wxTimerEvent& event);
    void Release();
    void Step(int direction);
    wxRect HalfRect(int direction) const;
    void DrawHalf(wxDC& dc, int direction);

    std::function<void(int)> m_step;
    wxTimer m_repeat;
    int m_pressed = 0;  // the arrow held down, 0 for none
};

}  // namespace corvana::ui
