/*
 * Turns the window rectangle into comma-separated text and back, and keeps that text under a
 * registry value. Parsing gives nothing for malformed text or for a rectangle below the minimum
 * size.
 */
#include "app/WindowPlace.h"

#include <array>
#include <charconv>

#include "platform/Text.h"
#include "services/ProgramValues.h"

namespace corvana {
namespace {

constexpr std::u16string_view kPlaceValue = u"WindowPlace";

// The whole text must be one int. An empty text, a leading space or plus, trailing characters such
// as "12px", or a value outside int's range all give nothing.
std::optional<int> WholeNumber(std::u16string_view text) {
    const std::string narrow = ToUtf8(text);
    int value = 0;
    const char* end = narrow.data() + narrow.size();
    const auto [stop, error] = std::from_chars(narrow.data(), end, value);
    if (narrow.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

}  // namespace

std::u16string WindowPlaceText(const ui::Rect& place) {
    return PowerClass::IntToText(place.x) + u"," + PowerClass::IntToText(place.y) + u"," +
           PowerClass::IntToText(place.width) + u"," + PowerClass::IntToText(place.height);
}

std::optional<ui::Rect> ParseWindowPlace(std::u16string_view text, ui::Size minimum) {
    std::array<int, 4> numbers{};
    size_t start = 0;
    for (size_t i = 0; i < numbers.size(); ++i) {
        const size_t comma = text.find(u',', start);
        const bool last = i + 1 == numbers.size();
        // Each of the first three numbers needs a comma after it and the fourth needs none.
        // "1,2,3" fails at the third number because no comma follows it, and "1,2,3,4,5" fails at
        // the fourth because a comma does.
        if (last != (comma == std::u16string_view::npos))
            return std::nullopt;
        const auto number = WholeNumber(text.substr(start, last ? text.npos : comma - start));
        if (!number)
            return std::nullopt;
        numbers[i] = *number;
        start = comma + 1;
    }
    const ui::Rect place{numbers[0], numbers[1], numbers[2], numbers[3]};
    // Negative or off-screen positions pass, and only width and height are held to the minimum.
    if (place.width < minimum.width || place.height < minimum.height)
        return std::nullopt;
    return place;
}

std::optional<ui::Rect> StoredWindowPlace(ui::Size minimum) {
    return ParseWindowPlace(ProgramValues().ReadRegistryText(CurrentUser, kPlaceValue), minimum);
}

void StoreWindowPlace(const ui::Rect& place) {
    ProgramValues().WriteRegistryText(kPlaceValue, WindowPlaceText(place));
}

}  // namespace corvana
