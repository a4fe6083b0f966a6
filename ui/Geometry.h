#pragma once
// Rectangles, colours and the small value types the framework passes around.

#include <cstdint>

namespace corvana::ui {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

// A colour as red + 256 x green + 65536 x blue, each component one byte.
using ColourRef = uint32_t;

constexpr ColourRef Rgb(int red, int green, int blue) {
    return static_cast<ColourRef>((red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16);
}
constexpr int RedOf(ColourRef colour) {
    return colour & 0xFF;
}
constexpr int GreenOf(ColourRef colour) {
    return (colour >> 8) & 0xFF;
}
constexpr int BlueOf(ColourRef colour) {
    return (colour >> 16) & 0xFF;
}

inline constexpr ColourRef kWhite = Rgb(255, 255, 255);

// Results of a modal dialog.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

}  // namespace corvana::ui
