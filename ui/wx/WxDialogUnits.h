#pragma once
// Dialog units as pixels, measured on the dialog font, so that a layout grows with the font: the
// horizontal base unit is the average width of the Latin letters, the vertical one the font's
// height; x = units * base / 4, y = units * base / 8, and the edges of a rectangle are converted
// (not its width), so neighbouring controls stay neighbours.

#include "ui/Geometry.h"

class wxFont;

namespace corvana::ui {

class WxDialogUnits {
public:
    WxDialogUnits(int baseX, int baseY) : m_baseX(baseX), m_baseY(baseY) {}
    // The base units of a font, measured with the screen's text renderer.
    static WxDialogUnits Of(const wxFont& font);

    int baseX() const { return m_baseX; }
    int baseY() const { return m_baseY; }
    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;
    Rect ToPixels(Rect units) const;

private:
    int m_baseX;
    int m_baseY;
};

}  // namespace corvana::ui
