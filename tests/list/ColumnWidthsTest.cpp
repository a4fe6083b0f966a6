// The stored form of a list's column widths, read and written by the same two functions.

#include <gtest/gtest.h>

#include "list/ColumnWidths.h"

namespace corvana {
namespace {

// Copy of kDefaultColumnWidths as a vector, the form ParseColumnWidths returns.
std::vector<int32_t> Defaults() {
    return {kDefaultColumnWidths.begin(), kDefaultColumnWidths.end()};
}

// Defaults with the first widths replaced; first must not be longer than the defaults, since
// std::copy writes from the start onward.
std::vector<int32_t> DefaultsWith(std::initializer_list<int32_t> first) {
    std::vector<int32_t> widths = Defaults();
    std::copy(first.begin(), first.end(), widths.begin());
    return widths;
}

// Both "---" and an empty string give the defaults. An empty piece reads as 0, and pieces past the
// fifteenth are dropped, so the sixteenth value 99 never shows.
TEST(ColumnWidthsFormat, ReadsEveryStoredForm) {
    const struct {
        const char* name;
        std::u16string stored;
        std::vector<int32_t> widths;
    } cases[] = {
        {"not kept", u"---", Defaults()},
        {"nothing stored", u"", Defaults()},
        {"all fifteen",
         u"1;2;3;4;5;6;7;8;9;10;11;12;13;14;15",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"fewer numbers keep the defaults", u"33;44", DefaultsWith({33, 44})},
        {"an empty piece is zero", u"33;;55", DefaultsWith({33, 0, 55})},
        {"a trailing separator is an empty piece", u"33;", DefaultsWith({33, 0})},
        {"more than fifteen are ignored", u"1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;99",
         std::vector<int32_t>(15, 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseColumnWidths(c.stored), c.widths) << c.name;
}

// Only the first fifteen widths are written, joined by ';'; reading the text back returns them,
// with 120, 0 and 7 ahead of the unchanged defaults.
TEST(ColumnWidthsFormat, WritesWhatItReadsBack) {
    std::vector<int32_t> widths = DefaultsWith({120, 0, 7});
    widths.push_back(999);  // the ID column beyond the fifteen is not stored
    const std::u16string text = ColumnWidthsText(widths);
    EXPECT_EQ(text, u"120;0;7;80;100;80;40;100;80;80;80;80;80;80;150");
    widths.pop_back();
    EXPECT_EQ(ParseColumnWidths(text), widths);
}

}  // namespace
}  // namespace corvana
