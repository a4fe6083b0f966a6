#pragma once
// A list colour as the display page edits it and the settings file keeps it: three integers red,
// green and blue. The settings text is "%d,%d,%d"; the framework's colour value takes the low
// byte of each component.

#include <string>
#include <string_view>

#include "services/PowerClass.h"
#include "ui/Geometry.h"

namespace corvana {

struct RgbColour {
    int red = 0;
    int green = 0;
    int blue = 0;

    bool operator==(const RgbColour&) const = default;

    ui::ColourRef ToColourRef() const { return ui::Rgb(red, green, blue); }

    std::u16string ToText() const {
        return PowerClass::IntToText(red) + u"," + PowerClass::IntToText(green) + u"," +
               PowerClass::IntToText(blue);
    }
    // Red is the text before the first ",", green the text after it up to the next ",", blue
    // the text after the last ","; each read leniently (DigitsToInt), so a missing or empty
    // value gives black and a component that is absent gives 0.
    static RgbColour FromText(std::u16string_view text) {
        const size_t first = text.find(u',');
        if (first == std::u16string_view::npos)
            return {PowerClass::DigitsToInt(text), 0, 0};
        const std::u16string_view afterFirst = text.substr(first + 1);
        return {PowerClass::DigitsToInt(text.substr(0, first)),
                PowerClass::DigitsToInt(afterFirst.substr(0, afterFirst.find(u','))),
                PowerClass::DigitsToInt(text.substr(text.rfind(u',') + 1))};
    }
};

}  // namespace corvana
