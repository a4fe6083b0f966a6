#pragma once
// Conversions at the edge between the framework and wxWidgets: UTF-16 text to wxString through
// UTF-8, and colour references to wxColour.

#include <wx/colour.h>
#include <wx/string.h>

#include <string>
#include <string_view>

#include "platform/Text.h"
#include "ui/Geometry.h"

namespace corvana::ui {

inline wxString ToWx(std::u16string_view text) {
    const std::string utf8 = ToUtf8(text);
    return wxString::FromUTF8(utf8.data(), utf8.size());
}

inline std::u16string FromWx(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return FromUtf8(std::string_view(utf8.data(), utf8.length()));
}

inline wxColour ToWxColour(ColourRef colour) {
    return wxColour(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

inline ColourRef FromWxColour(const wxColour& colour) {
    return Rgb(colour.Red(), colour.Green(), colour.Blue());
}

inline wxRect ToWxRect(const Rect& rect) {
    return wxRect(rect.x, rect.y, rect.width, rect.height);
}

inline Rect FromWxRect(const wxRect& rect) {
    return Rect{rect.x, rect.y, rect.width, rect.height};
}

}  // namespace corvana::ui
