/*
 * Checks QuickSearchQuery, which splits typed text into words and matches a row when each folded
 * word occurs inside some single searched cell, together with FoldForSearch, Narrows and
 * MatchingRows. Rows are built as the list holds them, sixteen cells per entry. A search is given
 * how many leading columns to look at, so the entry number in column 15 stays out. A randomized
 * test compares Matches with FoundPlainly, a cell-by-cell restatement of the rule, on cells long
 * enough for the search to take many bytes at once.
 */
#include "services/QuickSearch.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "platform/Text.h"

namespace corvana {
namespace {

// Sixteen cells as the list holds them: fields 0..14 and the entry number last.
constexpr int kFields = 15;

// Each entry maps column numbers to text. Absent columns become empty cells, so every entry still
// fills one full row of sixteen.
ui::TextRows RowsOf(const std::vector<std::map<int, std::u16string>>& entries) {
    ui::TextRows rows(kFields + 1);
    for (const auto& entry : entries) {
        for (int column = 0; column <= kFields; ++column) {
            const auto cell = entry.find(column);
            EXPECT_TRUE(rows.AppendCell(cell == entry.end() ? "" : NarrowCp1252(cell->second)));
        }
    }
    return rows;
}

constexpr int kFirst = 0, kLast = 1, kCompany = 2, kTown = 5, kZip = 6, kPhone = 9, kNotes = 14,
              kId = 15;

// Folding lowers case, drops accents and spells sharp s and the ae and oe ligatures as two
// letters, in both the cell and the query, but an umlaut is never spelled out with an added e.
// Words are split on blanks and may be found in different fields in any order. A query with no
// words matches every row.
TEST(QuickSearch, MatchesEveryWordInSomeFieldIgnoringCaseAndAccents) {
    struct Case {
        const char* name;
        std::map<int, std::u16string> entry;
        std::u16string typed;
        bool matches;
    } cases[] = {
        {"plain word finds accented text", {{kLast, u"M\u00fcller"}}, u"muller", true},
        {"accented word finds itself", {{kLast, u"M\u00fcller"}}, u"M\u00fcller", true},
        {"upper case query", {{kLast, u"M\u00fcller"}}, u"M\u00dcLLER", true},
        {"accented query finds plain text", {{kLast, u"Muller"}}, u"m\u00fcl", true},
        {"mixed case", {{kFirst, u"SMITH"}}, u"sMiTh", true},
        {"part of a word", {{kCompany, u"Boulangerie Paul"}}, u"lang", true},
        {"umlaut is not spelled out", {{kLast, u"M\u00fcller"}}, u"mueller", false},
        {"town and ZIP", {{kTown, u"K\u00f6ln"}, {kZip, u"50667"}}, u"k\u00f6ln 50", true},
        {"town but other ZIP", {{kTown, u"K\u00f6ln"}, {kZip, u"51105"}}, u"k\u00f6ln 50", false},
        {"words in different fields",
         {{kFirst, u"Anna"}, {kTown, u"Berlin"}},
         u"berlin  anna",
         true},
        {"every word must occur",
         {{kFirst, u"Anna"}, {kLast, u"Schmidt"}},
         u"anna m\u00fcller",
         false},
        {"a word never spans two fields", {{kFirst, u"Ann"}, {kLast, u"Arbor"}}, u"nar", false},
        {"notes are searched", {{kNotes, u"met at the fair\r\nlikes tea"}}, u"TEA", true},
        {"phone digits", {{kPhone, u"+49 221 123456"}}, u"221 1234", true},
        {"the entry number is no field", {{kId, u"4711"}}, u"4711", false},
        {"empty fields match no word", {}, u"a", false},
        {"empty query matches", {}, u"", true},
        {"blanks only match", {{kFirst, u"Anna"}}, u"  \t ", true},
        {"sharp s as ss", {{kLast, u"Stra\u00dfe"}}, u"strasse", true},
        {"ss finds sharp s", {{kLast, u"Strasse"}}, u"STRA\u00dfE", true},
        {"word begins inside sharp s", {{kLast, u"Stra\u00dfe"}}, u"se", true},
        {"word ends inside sharp s", {{kLast, u"Stra\u00dfe"}}, u"as", true},
        {"ae ligature", {{kCompany, u"\u00c6ble ApS"}}, u"aeble", true},
        {"oe ligature", {{kTown, u"C\u0153ur"}}, u"coeur", true},
        {"ligature in the query", {{kTown, u"Coeur"}}, u"c\u0153", true},
        {"caron letters", {{kCompany, u"\u0160koda"}}, u"skoda", true},
        {"letter outside the code page", {{kTown, u"L\u00f3dz"}}, u"\u0141\u00f3d\u017a", true},
        {"cedilla and tilde", {{kFirst, u"Fran\u00e7oise Jo\u00e3o"}}, u"francoise joao", true},
        {"longer than the field", {{kFirst, u"Ann"}}, u"anna", false},
        {"word at the very end", {{kNotes, u"xyz"}}, u"yz", true},
    };
    for (const Case& c : cases) {
        const ui::TextRows rows = RowsOf({c.entry});
        // Matches and MatchingRows must agree on each single-row case.
        EXPECT_EQ(QuickSearchQuery(c.typed).Matches(rows, 0, kFields), c.matches) << c.name;
        EXPECT_EQ(MatchingRows(rows, QuickSearchQuery(c.typed), kFields).size(),
                  c.matches ? 1u : 0u)
            << c.name;
    }
}

// The rule written plainly: each cell folded on its own, each word looked for in each.
bool FoundPlainly(const ui::TextRows& rows, int row, const QuickSearchQuery& query) {
    // Words come from the query already folded, so only the cells need folding here. The loop
    // stops at kFields, leaving the entry number unsearched.
    for (const std::string& word : query.words()) {
        bool found = false;
        for (int column = 0; column < kFields && !found; ++column)
            found = FoldForSearch(rows.Bytes(row, column)).find(word) != std::string::npos;
        if (!found)
            return false;
    }
    return true;
}

TEST(QuickSearch, LongAndShortCellsOfMixedLettersMatchAsThePlainRuleSays) {
    // Letters that fold alike, to two letters and not at all, in cells long enough for the
    // search to take many bytes at once; words drawn from the same letters.
    const std::string letters = "aAe\xE4\xC4s\xDF\xE6\xC6o\x9Cn1 ";
    // A fixed seed makes every run draw the same cells and queries, so a failure repeats.
    std::mt19937 random(17);
    const auto pick = [&](size_t count) {
        std::string text;
        for (size_t i = 0; i < count; ++i)
            text += letters[random() % letters.size()];
        return text;
    };
    ui::TextRows rows(kFields + 1);
    constexpr int kRows = 300;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column <= kFields; ++column)
            ASSERT_TRUE(rows.AppendCell(pick(random() % (row % 3 == 0 ? 60 : 6))));
    }
    int matched = 0;
    for (int trial = 0; trial < 200; ++trial) {
        std::string typed = pick(1 + random() % 4);
        // One trial in four types two words, so the every-word rule is exercised too.
        if (trial % 4 == 0)
            typed += " " + pick(1 + random() % 3);
        const QuickSearchQuery query(WidenCp1252(typed));
        for (int row = 0; row < kRows; ++row) {
            const bool expected = FoundPlainly(rows, row, query);
            matched += expected ? 1 : 0;
            ASSERT_EQ(query.Matches(rows, row, kFields), expected)
                << "row " << row << " typed \"" << ToUtf8(WidenCp1252(typed)) << "\"";
        }
    }
    // Both answers occurred often.
    EXPECT_GT(matched, 1000);
    // Over 200 trials of 300 rows, 60000 answers in all, at least 1000 must go each way, so
    // neither a search that always matches nor one that never does can pass.
    EXPECT_LT(matched, 200 * kRows - 1000);
}

TEST(QuickSearch, FoldsEveryByteToWhatTheSearchCompares) {
    EXPECT_EQ(FoldForSearch("\xC4pfel \xDF \xC6 \x9C \xC9\xE9 XyZ"), "apfel ss ae oe ee xyz");
    // The fold works on the given length, so an embedded zero byte is kept and does not end the
    // text.
    EXPECT_EQ(FoldForSearch(std::string("a\0b", 3)), std::string("a\0b", 3));
}

// Narrows is true when each word of the earlier query occurs inside some word of the new one, so
// the new matches lie among the old. For example, "anna ber" narrows "an", word order does not
// matter, and dropping a word, as in "koln" after "koln 5", widens the search.
TEST(QuickSearch, TellsWhenANewTextOnlyNarrowsTheOld) {
    struct Case {
        std::u16string typed, before;
        bool narrows;
    } cases[] = {
        {u"mul", u"mu", true},       {u"mu", u"mul", false},     {u"k\u00f6ln 5", u"koln", true},
        {u"koln", u"koln 5", false}, {u"anna ber", u"an", true}, {u"ber anna", u"anna be", true},
        {u"xy", u"yz", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuickSearchQuery(c.typed).Narrows(QuickSearchQuery(c.before)), c.narrows)
            << ToUtf8(c.typed) << " after " << ToUtf8(c.before);
    }
}

TEST(QuickSearch, ListsMatchingRowsInOrderWithinTheGivenRowsAndStopsWhenCancelled) {
    const ui::TextRows rows = RowsOf(
        {{{kFirst, u"Anna"}}, {{kFirst, u"Bert"}}, {{kLast, u"Hanna"}}, {{kTown, u"Annaberg"}}});
    const QuickSearchQuery query(u"anna");
    // Rows come back as indices in ascending order. When a list of rows is given, only those are
    // tried, and an empty query returns that list as it stands.
    EXPECT_EQ(MatchingRows(rows, query, kFields), (std::vector<uint32_t>{0, 2, 3}));
    const std::vector<uint32_t> within{1, 3};
    EXPECT_EQ(MatchingRows(rows, query, kFields, &within), (std::vector<uint32_t>{3}));
    EXPECT_EQ(MatchingRows(rows, QuickSearchQuery(u""), kFields, &within), within);
    const std::atomic<bool> cancelled{true};
    // A cancel flag that is already set yields no rows at all.
    EXPECT_TRUE(MatchingRows(rows, query, kFields, nullptr, &cancelled).empty());
    // Only the first columns are searched when asked.
    EXPECT_EQ(MatchingRows(rows, query, 2), (std::vector<uint32_t>{0, 2}));
}

}  // namespace
}  // namespace corvana
