#include "store/SqlText.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Text.h"

namespace corvana {
namespace {

TEST(SqlQuoted, DoublesQuotesAndDropsNulsByTheirLowByte) {
    struct Case {
        const char* name;
        std::u16string text;
        std::u16string expected;
    } cases[] = {
        {"empty", u"", u""},
        {"plain", u"Smith", u"Smith"},
        {"quote", u"O'Brien", u"O''Brien"},
        {"doubled quote", u"a''b", u"a''''b"},
        {"only a quote", u"'", u"''"},
        {"U+0127 reaches SQLite as a quote", u"a\u0127b", u"a''b"},
        {"U+0227 too", u"\u0227", u"''"},
        {"U+0000 dropped", std::u16string(u"a\0b", 3), u"ab"},
        {"U+0100 dropped", u"a\u0100b", u"ab"},
        {"U+FF00 dropped", u"\uFF00x", u"x"},
        {"hostile", u"'); DROP TABLE Addresses; --", u"''); DROP TABLE Addresses; --"},
        {"LIKE wildcards stay", u"50% _x_", u"50% _x_"},
        {"control characters stay", u"a\r\nb\tc", u"a\r\nb\tc"},
        {"latin-1 and beyond stay", u"\u00FC\u20AC\u4E2D", u"\u00FC\u20AC\u4E2D"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SqlQuoted(c.text), c.expected) << c.name;
        // What reaches SQLite holds no NUL and only doubled quotes.
        const std::string narrowed = NarrowLow8(SqlQuoted(c.text));
        EXPECT_EQ(narrowed.find('\0'), std::string::npos) << c.name;
        EXPECT_EQ(FindLiteralEnd(SqlQuoted(c.text) + u"'", 0), SqlQuoted(c.text).size()) << c.name;
    }
}

TEST(SqlQuoted, RoundTripsThroughUnquoted) {
    for (std::u16string text : {u"", u"O'Brien", u"''", u"'a'", u"x' AND y", u"\u00FCber"}) {
        EXPECT_EQ(SqlUnquoted(SqlQuoted(text)), text);
    }
    // Characters that reach SQLite as a quote come back as the quote SQLite stored.
    EXPECT_EQ(SqlUnquoted(SqlQuoted(u"a\u0127b")), u"a'b");
}

TEST(FindLiteralEnd, FindsTheFirstQuoteThatIsNotDoubled) {
    struct Case {
        const char* name;
        std::u16string_view text;
        size_t from;
        size_t expected;
    } cases[] = {
        {"simple", u"Smith' AND x", 0, 5},
        {"empty literal", u"' AND x", 0, 0},
        {"doubled inside", u"O''Brien' AND", 0, 8},
        {"starts with a doubled quote", u"''x'", 0, 3},
        {"doubled at the end", u"x'''", 0, 3},
        {"no end", u"Smith", 0, std::u16string_view::npos},
        {"only a doubled quote", u"''", 0, std::u16string_view::npos},
        {"from later", u"LastName LIKE 'O''Brien' AND Town LIKE 'Berlin'", 15, 23},
        {"U+0127 ends as SQLite sees it", u"ab\u0127 x", 0, 2},
        {"from past the end", u"ab", 5, std::u16string_view::npos},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindLiteralEnd(c.text, c.from), c.expected) << c.name;
}

TEST(SqlUnquoted, TurnsEachPairIntoOneQuote) {
    EXPECT_EQ(SqlUnquoted(u"O''Brien"), u"O'Brien");
    EXPECT_EQ(SqlUnquoted(u"''''"), u"''");
    EXPECT_EQ(SqlUnquoted(u"'"), u"'");  // a lone quote is no pair; left as it is
    EXPECT_EQ(SqlUnquoted(u"a\u0127\u0127b"), u"a'b");
    EXPECT_EQ(SqlUnquoted(u""), u"");
}

}  // namespace
}  // namespace corvana
