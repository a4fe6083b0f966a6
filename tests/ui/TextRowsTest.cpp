/*
 * TextRows keeps a table of byte cells in a fixed number of columns. It is filled cell by cell
 * with AppendCell, a new row starting when the last one is full, or a row at a time. Cells read
 * back as raw bytes with Bytes or as Windows-1252 text with Text, and reads outside the table give
 * empty. Reorder, EraseRow, InsertRow and the column operations move whole rows or columns without
 * touching other cells. A Subset shares the cell data with its source, and a write to either is
 * not seen by the other.
 */
#include "ui/TextRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvana::ui::testing {
namespace {

// Six cells in two columns make three rows: ("a", ""), ("Müller", "\x80 5") and ("z", "last").
TextRows ThreeByTwo() {
    TextRows rows(2);
    for (const char* cell : {"a", "",
                             "M\xfc"
                             "ller",
                             "\x80 5", "z", "last"})
        EXPECT_TRUE(rows.AppendCell(cell));
    return rows;
}

// One column's bytes, top to bottom in the current row order.
std::vector<std::string> Column(const TextRows& rows, int column) {
    std::vector<std::string> cells;
    for (int row = 0; row < rows.RowCount(); ++row)
        cells.emplace_back(rows.Bytes(row, column));
    return cells;
}

TEST(TextRowsTest, CellsReadBackAsStoredBytesAndWindows1252Text) {
    const TextRows rows = ThreeByTwo();
    ASSERT_EQ(rows.RowCount(), 3);
    EXPECT_EQ(Column(rows, 0), (std::vector<std::string>{"a", "M\xfcller", "z"}));
    EXPECT_EQ(Column(rows, 1), (std::vector<std::string>{"", "\x80 5", "last"}));
    EXPECT_EQ(rows.Text(1, 0), u"Müller");
    EXPECT_EQ(rows.Text(1, 1), u"€ 5");
    // Outside the table: empty, never another row's cell.
    EXPECT_EQ(rows.Bytes(3, 0), "");
    EXPECT_EQ(rows.Bytes(0, 2), "");
    EXPECT_EQ(rows.Bytes(-1, 0), "");
}

// Reorder {2, 0, 1} makes new row i the old row order[i], giving z, a, Müller. SetCell writes text
// that reads back the same and changes only that cell. InsertRow returns its index and adds an
// empty row.
TEST(TextRowsTest, ReorderEraseAndChangeMoveOnlyTheirRows) {
    TextRows rows = ThreeByTwo();
    rows.Reorder({2, 0, 1});
    EXPECT_EQ(Column(rows, 0), (std::vector<std::string>{"z", "a", "M\xfcller"}));
    rows.SetCell(1, 1, u"Straße „7“");
    EXPECT_EQ(rows.Text(1, 1), u"Straße „7“");
    EXPECT_EQ(rows.Bytes(1, 0), "a");
    EXPECT_EQ(rows.Bytes(0, 1), "last");
    rows.EraseRow(0);
    EXPECT_EQ(Column(rows, 0), (std::vector<std::string>{"a", "M\xfcller"}));
    EXPECT_EQ(rows.InsertRow(1), 1);
    EXPECT_EQ(Column(rows, 0), (std::vector<std::string>{"a", "", "M\xfcller"}));
    rows.SetCell(1, 0, u"new");
    EXPECT_EQ(Column(rows, 0), (std::vector<std::string>{"a", "new", "M\xfcller"}));
    // An order of the wrong length is refused as a whole.
    rows.Reorder({0});
    EXPECT_EQ(Column(rows, 0), (std::vector<std::string>{"a", "new", "M\xfcller"}));
}

// After Reorder {1, 2, 0} the rows are Müller, z, a. InsertColumn(1) adds an empty column there
// and moves the old column 1 to 2. EraseColumn(0) shifts every column left again.
TEST(TextRowsTest, ColumnsInsertedAndErasedKeepEveryRowsCells) {
    TextRows rows = ThreeByTwo();
    rows.Reorder({1, 2, 0});
    rows.InsertColumn(1);
    ASSERT_EQ(rows.ColumnCount(), 3);
    EXPECT_EQ(Column(rows, 0), (std::vector<std::string>{"M\xfcller", "z", "a"}));
    EXPECT_EQ(Column(rows, 1), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(Column(rows, 2), (std::vector<std::string>{"\x80 5", "last", ""}));
    rows.EraseColumn(0);
    EXPECT_EQ(Column(rows, 1), (std::vector<std::string>{"\x80 5", "last", ""}));
}

// A whole row at once stores what its cells one by one would, also into rows a subset shares.
TEST(TextRowsTest, AppendingARowEqualsAppendingItsCells) {
    // The subset is taken before the append, so it must keep its three rows. A table built by
    // default refuses the row.
    TextRows rows = ThreeByTwo();
    const TextRows shared = rows.Subset({0, 1, 2});
    const std::string_view row[] = {"n\xe9u", ""};
    ASSERT_TRUE(rows.AppendRow(row));
    TextRows byCells = ThreeByTwo();
    for (const std::string_view cell : row)
        ASSERT_TRUE(byCells.AppendCell(cell));
    ASSERT_EQ(rows.RowCount(), 4);
    for (int column = 0; column < 2; ++column)
        EXPECT_EQ(Column(rows, column), Column(byCells, column));
    EXPECT_EQ(shared.RowCount(), 3);
    EXPECT_EQ(Column(shared, 0), (std::vector<std::string>{"a", "M\xfcller", "z"}));
    EXPECT_FALSE(TextRows().AppendRow(row));
}

// Index 7 is dropped, and the given order is kept. Both tables name the same slots and hold the
// same cell data until one of them writes. After a write, each table sees only its own changes and
// its own order.
TEST(TextRowsTest, ASubsetSharesTheRowsAndAChangeToOneLeavesTheOtherAsItWas) {
    TextRows rows = ThreeByTwo();
    TextRows subset = rows.Subset({2, 0, 7});  // 7 does not exist
    ASSERT_EQ(subset.RowCount(), 2);
    EXPECT_EQ(Column(subset, 0), (std::vector<std::string>{"z", "a"}));
    EXPECT_EQ(subset.SlotOf(0), rows.SlotOf(2));
    EXPECT_EQ(subset.SlotCount(), rows.SlotCount());
    // Sharing: the cells are held once.
    EXPECT_EQ(subset.Data(), rows.Data());

    subset.SetCell(0, 1, u"changed");
    EXPECT_EQ(Column(subset, 1), (std::vector<std::string>{"changed", ""}));
    EXPECT_EQ(Column(rows, 1), (std::vector<std::string>{"", "\x80 5", "last"}));
    rows.SetCell(0, 0, u"b");
    EXPECT_EQ(Column(rows, 0), (std::vector<std::string>{"b", "M\xfcller", "z"}));
    EXPECT_EQ(Column(subset, 0), (std::vector<std::string>{"z", "a"}));
    // Sorting one leaves the other's order.
    rows.Reorder({2, 1, 0});
    EXPECT_EQ(Column(subset, 0), (std::vector<std::string>{"z", "a"}));
}

// RowBegin gives the offset of a row's first cell in Data, and CellEnds gives each cell's end
// offset. Cell k therefore runs from the previous end, or from RowBegin for the first cell, up to
// ends[k], and this still holds after a Reorder.
TEST(TextRowsTest, RawAccessGivesEachRowsCellsOneAfterTheOther) {
    TextRows rows = ThreeByTwo();
    rows.Reorder({1, 2, 0});
    for (int row = 0; row < rows.RowCount(); ++row) {
        const uint32_t* ends = rows.CellEnds(row);
        const std::string_view first(rows.Data() + rows.RowBegin(row),
                                     ends[0] - rows.RowBegin(row));
        const std::string_view second(rows.Data() + ends[0], ends[1] - ends[0]);
        EXPECT_EQ(first, rows.Bytes(row, 0)) << row;
        EXPECT_EQ(second, rows.Bytes(row, 1)) << row;
    }
}

}  // namespace
}  // namespace corvana::ui::testing
