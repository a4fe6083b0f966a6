#pragma once
// The cells of a list held compactly: every cell's 8-bit text (Windows-1252, as the address
// book stores it) in one byte buffer, one end offset per cell, and the order in which the rows
// are shown. A million entries of sixteen cells cost their text plus four bytes a cell, instead
// of a string object per cell; a cell is widened to UTF-16 only when it is read as text (when a
// row is drawn, copied or printed).
//
// Rows are stored in slots, each slot's cells one after the other in the buffer. Changing a cell
// copies its row into a new slot at the end, so the buffer only grows until the rows are
// replaced; the order maps each shown row to its slot, so sorting and removing rows move only
// slot numbers.
//
// A subset of the rows (the rows a quick search keeps) shares the cells of the rows it came
// from and holds only its own order; the first change of either copies the cells it changes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvana::ui {

class TextRows {
public:
    TextRows() = default;
    explicit TextRows(int columnCount);

    int ColumnCount() const { return m_columnCount; }
    int RowCount() const { return static_cast<int>(m_order.size()); }
    bool Empty() const { return m_order.empty(); }

    // The cell's bytes; empty for a row or column that does not exist. Valid until the next
    // change.
    std::string_view Bytes(int row, int column) const;
    // The cell's text, each byte read as its Windows-1252 character.
    std::u16string Text(int row, int column) const;

    // Building: a row is its cells appended one after the other; a row is complete after
    // ColumnCount() cells. Cells beyond a row's end begin the next row. False when the buffer
    // would pass 4 GiB (nothing is appended then).
    [[nodiscard]] bool AppendCell(std::string_view bytes);
    // ColumnCount() cells at once (a whole row, after whole rows); the same as appending them
    // one by one, with less work per cell.
    [[nodiscard]] bool AppendRow(const std::string_view* cells);
    void Reserve(size_t rows, size_t bytes);

    // Changes of single rows (texts narrowed to Windows-1252).
    void SetCell(int row, int column, std::u16string_view text);
    // Inserts a row of empty cells at `row` (clamped); returns its index.
    int InsertRow(int row);
    void EraseRow(int row);
    // Inserts or removes a column in every row (rare: rebuilds the buffer).
    void InsertColumn(int column);
    void EraseColumn(int column);

    // Shows the rows in a new order: order[i] is the index (in the current order) of the row
    // that becomes row i. order must be a permutation of 0..RowCount()-1.
    void Reorder(const std::vector<uint32_t>& order);

    // The rows with these indices (in the current order), in the order given, sharing this
    // object's cells. Indices out of range are left out.
    TextRows Subset(const std::vector<uint32_t>& rows) const;
    // Where a row is stored: the same row has the same slot in every subset of its rows and
    // after every Reorder, until the rows are changed.
    uint32_t SlotOf(int row) const { return m_order[row]; }
    uint32_t SlotCount() const;

    // Raw access for scans over many rows. A row's cells lie one after the other in Data(),
    // the first from RowBegin(row), each ending at its entry of CellEnds(row) (ColumnCount()
    // of them). REQUIRES: 0 <= row < RowCount(). Valid until the next change.
    const char* Data() const { return m_cells ? m_cells->bytes.data() : nullptr; }
    uint32_t RowBegin(int row) const {
        const uint32_t first = CellIndex(m_order[row], 0);
        return first == 0 ? 0 : m_cells->ends[first - 1];
    }
    const uint32_t* CellEnds(int row) const {
        return m_cells->ends.data() + CellIndex(m_order[row], 0);
    }

    // Bytes held, for measurements.
    size_t MemoryBytes() const;

private:
    uint32_t CellIndex(uint32_t slot, int column) const {
        return slot * static_cast<uint32_t>(m_columnCount) + static_cast<uint32_t>(column);
    }
    std::string_view SlotCell(uint32_t slot, int column) const;
    // Appends a copy of the slot with one cell replaced; returns the new slot.
    uint32_t CopySlot(uint32_t slot, int column, std::string_view replacement);
    void Rebuild(int insertColumn, int eraseColumn);

    struct Cells {
        std::string bytes;
        std::vector<uint32_t> ends;  // end offset of every cell, slot after slot
    };
    // The cells to change: copied first while a subset shares them.
    Cells& OwnCells();

    int m_columnCount = 0;
    std::shared_ptr<Cells> m_cells = std::make_shared<Cells>();
    std::vector<uint32_t> m_order;  // shown row -> slot
};

}  // namespace corvana::ui
