/*
 * Converts dialog units to pixels from base units measured once on a font. Of measures the font,
 * the axis methods scale with MulDiv, and the rectangle method converts the two edges before
 * subtracting them.
 */
#include "ui/wx/WxDialogUnits.h"

#include <wx/dcscreen.h>
#include <wx/font.h>

namespace corvana::ui {
namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    // Halves round away from zero. For example, MulDiv(7, 6, 4) gives (42 + 2) / 4 = 11 for 10.5,
    // and MulDiv(-7, 6, 4) gives (-42 - 2) / 4 = -11.
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

WxDialogUnits WxDialogUnits::Of(const wxFont& font) {
    wxScreenDC dc;
    dc.SetFont(font);
    wxCoord width = 0;
    wxCoord height = 0;
    dc.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &width, &height);
    // The average of 52 letters, rounded: (width / 26 + 1) / 2.
    const int baseX = (width / 26 + 1) / 2;
    const int baseY = dc.GetCharHeight();
    // A measurement of zero or less falls back to fixed bases, so a conversion never scales by
    // zero.
    return WxDialogUnits(baseX > 0 ? baseX : 6, baseY > 0 ? baseY : 13);
}

int WxDialogUnits::ToPixelsX(int units) const {
    return MulDiv(units, m_baseX, 4);
}

int WxDialogUnits::ToPixelsY(int units) const {
    return MulDiv(units, m_baseY, 8);
}

Rect WxDialogUnits::ToPixels(Rect units) const {
    const int left = ToPixelsX(units.x);
    const int top = ToPixelsY(units.y);
    const int right = ToPixelsX(units.x + units.width);
    const int bottom = ToPixelsY(units.y + units.height);
    return Rect{left, top, right - left, bottom - top};
}

}  // namespace corvana::ui
