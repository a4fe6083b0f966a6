/*
 * Tests the text helpers that put user text into SQL string literals. SqlQuoted doubles each
 * single quote and drops U+0000, SqlUnquoted turns each doubled quote back into one, and
 * FindLiteralEnd finds the quote that closes a literal. The quoting cases also narrow the result
 * with NarrowCp1252 and check the bytes. Characters that narrow to other bytes must then neither
 * add a NUL nor end the literal before the caller's closing quote.
 */
#include "store/SqlText.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Text.h"

namespace corvana {
namespace {

TEST(SqlQuoted, DoublesQuotesAndDropsNuls) {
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
        {"U+0000 dropped", std::u16string(u"a\0b\0", 4), u"ab"},
        {"hostile", u"'); DROP TABLE Addresses; --", u"''); DROP TABLE Addresses; --"},
        {"LIKE wildcards stay", u"50% _x_", u"50% _x_"},
        {"control characters stay", u"a\r\nb\tc", u"a\r\nb\tc"},
        // Characters whose low byte is a quote or NUL, or that look like a quote, are no quote:
        // the narrowing gives them other bytes.
        {"U+0127 stays", u"a\u0127b", u"a\u0127b"},
        {"U+0100 stays", u"a\u0100b", u"a\u0100b"},
        {"U+FF07 and U+2019 stay", u"\uFF07\u2019", u"\uFF07\u2019"},
        {"latin-1 and beyond stay", u"\u00FC\u20AC\u4E2D\U0001F600",
         u"\u00FC\u20AC\u4E2D\U0001F600"},
    };
    for (const auto& c : cases) {
        const std::u16string quoted = SqlQuoted(c.text);
        EXPECT_EQ(quoted, c.expected) << c.name;
        // What reaches SQLite holds no NUL, and its quotes come in pairs: the closing quote
        // the caller adds is the first one that ends the literal.
        const std::string narrowed = NarrowCp1252(quoted + u"'");
        EXPECT_EQ(narrowed.find('\0'), std::string::npos) << c.name;
        // Walks the narrowed bytes and skips each quote that is followed by a quote, as one
        // escaped quote. It returns the first lone quote. For "O'Brien" the narrowed text is
        // O''Brien' and the pair at 1 and 2 is skipped, so it returns 8.
        const size_t firstSingle = [&] {
            for (size_t i = 0; i < narrowed.size(); ++i) {
                if (narrowed[i] != '\'')
                    continue;
                if (i + 1 < narrowed.size() && narrowed[i + 1] == '\'') {
                    ++i;
                    continue;
                }
                return i;
            }
            return std::string::npos;
        }();
        // The appended closing quote sits at size - 1, so any earlier lone quote fails this check.
        EXPECT_EQ(firstSingle, narrowed.size() - 1) << c.name;
        // The unnarrowed text must agree: the literal ends just past the quoted text.
        EXPECT_EQ(FindLiteralEnd(quoted + u"'", 0), quoted.size()) << c.name;
    }
}

// Quoting and then unquoting must give the input back, even for text made only of quotes.
TEST(SqlQuoted, RoundTripsThroughUnquoted) {
    for (std::u16string text : {u"", u"O'Brien", u"''", u"'a'", u"x' AND y", u"\u00FCber",
                                u"a\u0127b\u0100", u"\u2019\uFF07"}) {
        EXPECT_EQ(SqlUnquoted(SqlQuoted(text)), text);
    }
}

// In the "from later" case the search starts at 15, just past the opening quote at 14. It passes
// the pair at 16 and 17 and stops at 23.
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
        {"U+0127 is no quote", u"ab\u0127 x'", 0, 5},
        {"U+2019 is no quote", u"ab\u2019\u2019'", 0, 4},
        {"from past the end", u"ab", 5, std::u16string_view::npos},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindLiteralEnd(c.text, c.from), c.expected) << c.name;
}

TEST(SqlUnquoted, TurnsEachPairIntoOneQuote) {
    EXPECT_EQ(SqlUnquoted(u"O''Brien"), u"O'Brien");
    EXPECT_EQ(SqlUnquoted(u"''''"), u"''");
    EXPECT_EQ(SqlUnquoted(u"'"), u"'");  // a lone quote is no pair; left as it is
    // U+0127 is not a quote, so the pair stays as it is.
    EXPECT_EQ(SqlUnquoted(u"a\u0127\u0127b"), u"a\u0127\u0127b");
    EXPECT_EQ(SqlUnquoted(u""), u"");
}

}  // namespace
}  // namespace corvana
