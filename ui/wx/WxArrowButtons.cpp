/*
 * Draws a two-arrow stepping control and turns mouse presses into calls of the step function: +1
 * for the upper half, -1 for the lower. A press captures the mouse, steps once at once and starts
 * a one-shot timer; each timer tick steps again while the pointer is over the held half and rearms
 * itself. Release, a lost capture or Disconnect stops the timer and clears m_pressed, and
 * m_pressed is also what makes the held half draw pressed.
 */
#include "ui/wx/WxArrowButtons.h"

#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>

namespace corvana::ui {
namespace {

// Delay before holding an arrow starts repeating; after that it steps every kRepeatMs.
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 80;

}  // namespace

WxArrowButtons::WxArrowButtons(wxWindow* parent, std::function<void(int)> step)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
      m_step(std::move(step)),
      m_repeat(this) {
    // The whole client area is drawn in OnPaint, so the toolkit must not erase the background
    // first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &WxArrowButtons::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &WxArrowButtons::OnLeftDown, this);
    // A quick second click arrives as a double click; treating it as a press makes each click
    // step.
    Bind(wxEVT_LEFT_DCLICK, &WxArrowButtons::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &WxArrowButtons::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &WxArrowButtons::OnCaptureLost, this);
    Bind(wxEVT_TIMER, &WxArrowButtons::OnRepeat, this);
}

wxRect WxArrowButtons::HalfRect(int direction) const {
    const wxSize size = GetClientSize();
    const int upperHeight = size.GetHeight() / 2;
    if (direction > 0)
        return wxRect(0, 0, size.GetWidth(), upperHeight);
    return wxRect(0, upperHeight, size.GetWidth(), size.GetHeight() - upperHeight);
}

void WxArrowButtons::DrawHalf(wxDC& dc, int direction) {
    const wxRect rect = HalfRect(direction);
    int flags = 0;
    if (m_pressed == direction)
        flags |= wxCONTROL_PRESSED;
    if (!IsEnabled())
        flags |= wxCONTROL_DISABLED;
    wxRendererNative::Get().DrawPushButton(this, dc, rect, flags);

    const wxColour ink =
        wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT);
    // The triangle's half-width follows the smaller of a quarter of the width and a third of the
    // height, at least 2. For a 16×10 half: min(4, 3) = 3, so the tip is 2 px above the centre and
    // the base 2 px below, 6 px wide (reversed for the lower arrow).
    const int half = std::max(2, std::min(rect.GetWidth() / 4, rect.GetHeight() / 3));
    const wxPoint centre = rect.GetPosition() + wxPoint(rect.GetWidth() / 2, rect.GetHeight() / 2);
    const int tip = direction > 0 ? -half / 2 - 1 : half / 2 + 1;
    const int base = direction > 0 ? half / 2 + 1 : -half / 2 - 1;
    const wxPoint triangle[] = {wxPoint(centre.x, centre.y + tip),
                                wxPoint(centre.x - half, centre.y + base),
                                wxPoint(centre.x + half, centre.y + base)};
    dc.SetPen(wxPen(ink));
    dc.SetBrush(wxBrush(ink));
    dc.DrawPolygon(3, triangle);
}

void WxArrowButtons::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    // The background is taken from the parent so the control blends into its page.
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    DrawHalf(dc, +1);
    DrawHalf(dc, -1);
}

void WxArrowButtons::OnLeftDown(wxMouseEvent& event) {
    if (!IsEnabled())
        return;
    m_pressed = HalfRect(+1).Contains(event.GetPosition()) ? +1 : -1;
    if (!HasCapture())
        CaptureMouse();
    Refresh();
    // The timer is armed before stepping, so the repeat is already set up whatever the step
    // function does.
    m_repeat.StartOnce(kFirstRepeatMs);
    Step(m_pressed);
}

void WxArrowButtons::Disconnect() {
    m_step = nullptr;
    Release();
}

void WxArrowButtons::Step(int direction) {
    if (m_step)
        m_step(direction);
}

void WxArrowButtons::OnLeftUp(wxMouseEvent&) {
    Release();
}

// The capture is already gone here, so only the pressed state and the repeat are reset, with no
// ReleaseMouse.
void WxArrowButtons::OnCaptureLost(wxMouseCaptureLostEvent&) {
    m_pressed = 0;
    m_repeat.Stop();
    Refresh();
}

void WxArrowButtons::Release() {
    m_repeat.Stop();
    if (HasCapture())
        ReleaseMouse();
    m_pressed = 0;
    Refresh();
}

// Each tick checks the pointer, so dragging off the held half pauses stepping and moving back
// resumes it; the timer keeps rearming meanwhile.
void WxArrowButtons::OnRepeat(wxTimerEvent&) {
    if (m_pressed == 0 || !IsEnabled())
        return;
    const wxPoint mouse = ScreenToClient(wxGetMousePosition());
    if (HalfRect(m_pressed).Contains(mouse))
        Step(m_pressed);
    m_repeat.StartOnce(kRepeatMs);
}

}  // namespace corvana::ui
