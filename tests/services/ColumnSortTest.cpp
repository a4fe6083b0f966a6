/*
 * Checks SortedRows, which takes a ui::TextRows and a ColumnSort and returns a row order, or
 * nothing once cancelled. The ColumnSort holds the column, a flag that sorts by numbers, a
 * descending flag, a language id and a tie column. Text columns sort by collation with ties broken
 * by the tie column's number, and number columns sort by value with non-numbers first. Descending
 * is the exact reverse of ascending, ties included. A large random case is checked against a plain
 * sort on collation key, number and row index.
 */
#include "services/ColumnSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Text.h"
#include "services/Collation.h"

namespace corvana::testing {
namespace {

// Two columns: a number and a name.
ui::TextRows NumberedNames(const std::vector<std::pair<std::string, std::string>>& cells) {
    ui::TextRows rows(2);
    for (const auto& [number, name] : cells) {
        EXPECT_TRUE(rows.AppendCell(number));
        EXPECT_TRUE(rows.AppendCell(name));
    }
    return rows;
}

// Lists the given column's cells in order, each followed by a comma.
std::string Joined(const ui::TextRows& rows, const std::vector<uint32_t>& order, int column) {
    std::string joined;
    for (uint32_t row : order)
        joined += std::string(rows.Bytes(static_cast<int>(row), column)) + ",";
    return joined;
}

TEST(ColumnSortTest, TiesFollowTheNumbersAndDownwardsIsTheReverse) {
    const ui::TextRows rows = NumberedNames(
        {{"4", "Meyer"}, {"2", "Adam"}, {"1", "meyer"}, {"3", "Meyer"}, {"5", "Adam"}});
    struct Case {
        ColumnSort sort;
        std::string numbers;
    };
    // In column 1, lower-case meyer sorts before Meyer, and the two Meyer rows are ordered by
    // column 0. With tie column -1 they keep their stored order, 4 then 3.
    const Case cases[] = {
        {{1, false, false, u"1031", 0}, "2,5,1,3,4,"},  // lower case first, then the numbers
        {{1, false, true, u"1031", 0}, "4,3,1,5,2,"},
        {{1, false, false, u"1031", -1}, "2,5,1,4,3,"},  // without numbers: lower case first
        {{0, true, false, u"", -1}, "1,2,3,4,5,"},
        {{0, true, true, u"", -1}, "5,4,3,2,1,"},
    };
    for (const Case& sortCase : cases) {
        const auto order = SortedRows(rows, sortCase.sort);
        ASSERT_TRUE(order);
        EXPECT_EQ(Joined(rows, *order, 0), sortCase.numbers)
            << "column " << sortCase.sort.column << " descending " << sortCase.sort.descending
            << " ties " << sortCase.sort.tieColumn;
    }
}

TEST(ColumnSortTest, NumbersSortByValueWithOtherTextsFirstInTheirOrder) {
    ui::TextRows rows(1);
    for (const char* cell : {"10", "9", "", "100", "x", "2", "1234567890123456789", "007"})
        ASSERT_TRUE(rows.AppendCell(cell));
    const auto order = SortedRows(rows, {0, true, false, u"", -1});
    ASSERT_TRUE(order);
    // Empty and non-numeric texts come first, in stored order, and the nineteen-digit text is
    // among them here. The rest sort by value, so 007 counts as 7.
    EXPECT_EQ(Joined(rows, *order, 0), ",x,1234567890123456789,2,007,9,10,100,");
}

// Many rows with many equal names, numbers given twice and texts that are no number, stored in
// an order unlike the one shown (as after an earlier sort) and partly left out (as in a quick
// search's subset): the order must be the plain rule, key by key.
TEST(ColumnSortTest, LargeScatteredRowsFollowThePlainRule) {
    const char* names[] = {"M\xFCller",
                           "Muller",
                           "mueller",
                           "\xC4rger",
                           "amsel",
                           "Amsel",
                           "",
                           "Zander",
                           "\xC9lodie",
                           "eric",
                           "Stra\xDF"
                           "e",
                           "Strasse",
                           "O'Neil",
                           "\x8Auvre"};
    // A fixed seed keeps the data the same on every run.
    std::mt19937 random(7);
    ui::TextRows all(2);
    for (int i = 0; i < 45'000; ++i) {
        // About one row in twenty gets n/a, which is no number.
        const auto pick = random() % 20;
        const std::string number = pick == 0 ? "n/a" : std::to_string(random() % 30'000);
        std::string name = names[random() % std::size(names)];
        if (random() % 3 == 0)
            name += std::to_string(random() % 50);
        ASSERT_TRUE(all.AppendCell(number));
        ASSERT_TRUE(all.AppendCell(name));
    }
    std::vector<uint32_t> shuffled(static_cast<size_t>(all.RowCount()));
    std::iota(shuffled.begin(), shuffled.end(), 0U);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    // Reorder stores the rows shuffled and Subset then drops every seventh one, so the row indexes
    // no longer follow the order of generation.
    all.Reorder(shuffled);
    std::vector<uint32_t> kept;
    for (uint32_t row = 0; row < shuffled.size(); ++row) {
        if (row % 7 != 3)
            kept.push_back(row);
    }
    const ui::TextRows rows = all.Subset(kept);

    const Collation collation(u"1031");
    using Key = std::tuple<std::string, int64_t, uint32_t>;
    std::vector<Key> keys;
    for (int row = 0; row < rows.RowCount(); ++row) {
        // The expected order: collation key of the name, then the number in column 0, then the row
        // index as the final tie-breaker.
        keys.emplace_back(collation.SortKey(rows.Bytes(row, 1)), CellNumber(rows.Bytes(row, 0)),
                          static_cast<uint32_t>(row));
    }
    std::sort(keys.begin(), keys.end());
    std::vector<uint32_t> expected;
    for (const Key& key : keys)
        expected.push_back(std::get<2>(key));

    const auto upwards = SortedRows(rows, {1, false, false, u"1031", 0});
    ASSERT_TRUE(upwards);
    EXPECT_EQ(*upwards, expected);
    const auto downwards = SortedRows(rows, {1, false, true, u"1031", 0});
    ASSERT_TRUE(downwards);
    std::reverse(expected.begin(), expected.end());
    // Descending must be the exact reverse, including the order of rows that tie on every key.
    EXPECT_EQ(*downwards, expected);
}

TEST(ColumnSortTest, ACancelledSortGivesNoOrder) {
    ui::TextRows rows(1);
    for (int i = 0; i < 30'000; ++i)
        ASSERT_TRUE(rows.AppendCell(std::to_string(i)));
    // The cancel flag is already set, so both the text path and the number path must return no
    // order.
    const std::atomic<bool> cancel{true};
    EXPECT_FALSE(SortedRows(rows, {0, false, false, u"1033", -1}, &cancel));
    EXPECT_FALSE(SortedRows(rows, {0, true, false, u"", -1}, &cancel));
}

}  // namespace
}  // namespace corvana::testing
