#include "ui/wx/WxTabStrip.h"

#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

namespace corvana::ui {
namespace {

constexpr int kImageSize = 16;
constexpr int kPadding = 8;      // inside a tab, left and right
constexpr int kImageGap = 5;     // between picture and text
constexpr int kStripIndent = 2;  // before the first tab
constexpr int kLift = 2;         // how much higher the current tab stands

wxColour Blend(const wxColour& a, const wxColour& b, double share) {
    auto mix = [&](unsigned char x, unsigned char y) {
        return static_cast<unsigned char>(x + (y - x) * share);
    };
    return wxColour(mix(a.Red(), b.Red()), mix(a.Green(), b.Green()), mix(a.Blue(), b.Blue()));
}

}  // namespace

WxTabStrip::WxTabStrip(wxWindow* parent, std::function<void(int)> chosen)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
      m_chosen(std::move(chosen)) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &WxTabStrip::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &WxTabStrip::OnLeftDown, this);
    Bind(wxEVT_KEY_DOWN, &WxTabStrip::OnKeyDown, this);
    Bind(wxEVT_SET_FOCUS, &WxTabStrip::OnFocusChange, this);
    Bind(wxEVT_KILL_FOCUS, &WxTabStrip::OnFocusChange, this);
}

void WxTabStrip::SetTabs(std::vector<Tab> tabs) {
    m_tabs = std::move(tabs);
    Refresh();
}

void WxTabStrip::SetCurrent(int index) {
    m_current = index;
    Refresh();
}

int WxTabStrip::HeaderHeight() const {
    return std::max(kImageSize, GetCharHeight()) + 10;
}

int WxTabStrip::TabWidth(const Tab& tab) const {
    int width = 2 * kPadding + GetTextExtent(tab.text).GetWidth();
    if (tab.image.IsOk())
        width += kImageSize + kImageGap;
    return width;
}

wxRect WxTabStrip::TabRect(int index) const {
    if (index < 0 || index >= static_cast<int>(m_tabs.size()))
        return wxRect();
    int x = kStripIndent;
    for (int i = 0; i < index; ++i)
        x += TabWidth(m_tabs[i]);
    return wxRect(x, kLift, TabWidth(m_tabs[index]), HeaderHeight() - kLift);
}

int WxTabStrip::HitTest(const wxPoint& point) const {
    for (int i = 0; i < static_cast<int>(m_tabs.size()); ++i) {
        wxRect rect = TabRect(i);
        if (i == m_current)
            rect = wxRect(rect.GetX() - kLift, 0, rect.GetWidth() + 2 * kLift, HeaderHeight());
        if (rect.Contains(point))
            return i;
    }
    return -1;
}

void WxTabStrip::Choose(int index) {
    if (index < 0 || index >= static_cast<int>(m_tabs.size()) || index == m_current)
        return;
    if (m_chosen)
        m_chosen(index);
}

void WxTabStrip::DrawTab(wxDC& dc, int index) {
    const bool isCurrent = index == m_current;
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour edge = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    wxRect rect = TabRect(index);
    if (isCurrent)
        rect = wxRect(rect.GetX() - kLift, 0, rect.GetWidth() + 2 * kLift, HeaderHeight() + 1);

    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(isCurrent ? window : Blend(face, edge, 0.15)));
    dc.DrawRectangle(rect);
    dc.SetPen(wxPen(edge));
    dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetLeft(), rect.GetTop());
    dc.DrawLine(rect.GetLeft(), rect.GetTop(), rect.GetRight(), rect.GetTop());
    dc.DrawLine(rect.GetRight(), rect.GetTop(), rect.GetRight(), rect.GetBottom() + 1);

    const Tab& tab = m_tabs[index];
    int x = rect.GetLeft() + kPadding + (isCurrent ? kLift : 0);
    const int middle = rect.GetTop() + (isCurrent ? HeaderHeight() : rect.GetHeight()) / 2;
    if (tab.image.IsOk()) {
        dc.DrawBitmap(tab.image, x, middle - kImageSize / 2, true);
        x += kImageSize + kImageGap;
    }
    const wxSize extent = dc.GetTextExtent(tab.text);
    dc.SetTextForeground(
        wxSystemSettings::GetColour(IsEnabled() ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_GRAYTEXT));
    dc.DrawText(tab.text, x, middle - extent.GetHeight() / 2);
    if (isCurrent && HasFocus()) {
        wxRendererNative::Get().DrawFocusRect(
            this, dc,
            wxRect(x - 2, middle - extent.GetHeight() / 2 - 1, extent.GetWidth() + 4,
                   extent.GetHeight() + 2));
    }
}

void WxTabStrip::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetFont(GetFont());
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();

    const wxSize size = GetClientSize();
    const int top = HeaderHeight();
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.DrawRectangle(0, top, size.GetWidth(), size.GetHeight() - top);

    for (int i = 0; i < static_cast<int>(m_tabs.size()); ++i) {
        if (i != m_current)
            DrawTab(dc, i);
    }
    if (m_current >= 0 && m_current < static_cast<int>(m_tabs.size()))
        DrawTab(dc, m_current);
}

void WxTabStrip::OnLeftDown(wxMouseEvent& event) {
    event.Skip();  // lets the click give the strip the focus
    Choose(HitTest(event.GetPosition()));
}

void WxTabStrip::OnKeyDown(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_LEFT:
            Choose(m_current - 1);
            break;
        case WXK_RIGHT:
            Choose(m_current + 1);
            break;
        default:
            event.Skip();
    }
}

void WxTabStrip::OnFocusChange(wxFocusEvent& event) {
    event.Skip();
    Refresh();
}

}  // namespace corvana::ui
