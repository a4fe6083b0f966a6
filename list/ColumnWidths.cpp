/*
 * Converts between the stored column-width text and a vector with one width per text column, with
 * PowerClass turning digits into numbers and numbers back into text.
 */
#include "list/ColumnWidths.h"

#include "services/PowerClass.h"

namespace corvana {

std::vector<int32_t> ParseColumnWidths(std::u16string_view stored) {
    std::vector<int32_t> widths(kDefaultColumnWidths.begin(), kDefaultColumnWidths.end());
    if (stored == kColumnWidthsNotKept || stored.empty())
        return widths;
    for (size_t i = 0; i < widths.size(); ++i) {
        // On the last number find gives npos, so substr takes the rest and the loop stops; numbers
        // beyond the fifteenth are ignored. Example: "90;120" sets the first two widths and leaves
        // the rest at their defaults.
        const size_t end = stored.find(u';');
        widths[i] = PowerClass::DigitsToInt(stored.substr(0, end));
        if (end == std::u16string_view::npos)
            break;
        stored.remove_prefix(end + 1);
    }
    return widths;
}

std::u16string ColumnWidthsText(const std::vector<int32_t>& widths) {
    std::u16string text;
    for (int i = 0; i < kTextFieldCount; ++i) {
        if (i > 0)
            text += u';';
        text += PowerClass::IntToText(widths.at(i));
    }
    return text;
}

}  // namespace corvana
