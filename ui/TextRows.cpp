/*
 * Stores a table of 8-bit cell texts as one shared byte buffer plus one end offset per cell,
 * grouped into slots of ColumnCount() cells, with m_order mapping each shown row to its slot.
 * Reads go through m_order to a slot and from there to a byte range. Every change to the buffer
 * first calls OwnCells, so objects that share the cells (see Subset) copy them before writing. Row
 * edits append new slots or only move slot numbers; only InsertColumn and EraseColumn repack the
 * buffer through Rebuild.
 */
#include "ui/TextRows.h"

#include <algorithm>
#include <limits>

#include "platform/Text.h"

namespace corvana::ui {

TextRows::TextRows(int columnCount) : m_columnCount(std::max(columnCount, 0)) {}

// Copy-on-write: a use_count above one means a Subset or its source still points at the same
// Cells, so this object gets its own copy and the other keeps the old one. A null pointer is left
// behind when the object was moved from.
TextRows::Cells& TextRows::OwnCells() {
    if (!m_cells)  // moved from
        m_cells = std::make_shared<Cells>();
    else if (m_cells.use_count() > 1)
        m_cells = std::make_shared<Cells>(*m_cells);
    return *m_cells;
}

// A cell runs from the previous cell's end to its own end. For example, with 2 columns and ends
// {3,3,8,10}, slot 1 column 0 is index 2, so it begins at 3 and is 5 bytes long.
std::string_view TextRows::SlotCell(uint32_t slot, int column) const {
    const uint32_t index = CellIndex(slot, column);
    const auto& ends = m_cells->ends;
    const uint32_t begin = index == 0 ? 0 : ends[index - 1];
    return std::string_view(m_cells->bytes).substr(begin, ends[index] - begin);
}

std::string_view TextRows::Bytes(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= m_columnCount)
        return {};
    return SlotCell(m_order[row], column);
}

std::u16string TextRows::Text(int row, int column) const {
    return WidenCp1252(Bytes(row, column));
}

bool TextRows::AppendCell(std::string_view bytes) {
    if (m_columnCount == 0)
        return false;
    Cells& cells = OwnCells();
    // Offsets are uint32_t, so the new total must stay within its maximum; the check subtracts
    // from the maximum rather than adding, so the sum itself cannot wrap.
    if (bytes.size() > std::numeric_limits<uint32_t>::max() - cells.bytes.size())
        return false;
    cells.bytes.append(bytes);
    cells.ends.push_back(static_cast<uint32_t>(cells.bytes.size()));
    // A row joins the order only once its last cell is appended. For example, with 3 columns the
    // sixth cell makes ends.size() 6, so slot 1 is pushed.
    if (cells.ends.size() % static_cast<size_t>(m_columnCount) == 0)
        m_order.push_back(static_cast<uint32_t>(cells.ends.size() / m_columnCount - 1));
    return true;
}

bool TextRows::AppendRow(const std::string_view* cells) {
    if (m_columnCount == 0)
        return false;
    Cells& own = OwnCells();
    size_t rowBytes = 0;
    for (int c = 0; c < m_columnCount; ++c)
        rowBytes += cells[c].size();
    if (rowBytes > std::numeric_limits<uint32_t>::max() - own.bytes.size())
        return false;
    for (int c = 0; c < m_columnCount; ++c) {
        own.bytes.append(cells[c]);
        own.ends.push_back(static_cast<uint32_t>(own.bytes.size()));
    }
    if (own.ends.size() % static_cast<size_t>(m_columnCount) == 0)
        m_order.push_back(static_cast<uint32_t>(own.ends.size() / m_columnCount - 1));
    return true;
}

void TextRows::Reserve(size_t rows, size_t bytes) {
    Cells& cells = OwnCells();
    cells.bytes.reserve(bytes);
    cells.ends.reserve(rows * static_cast<size_t>(m_columnCount));
    m_order.reserve(rows);
}

uint32_t TextRows::CopySlot(uint32_t slot, int column, std::string_view replacement) {
    // Cells of a slot may point into the buffer, which appending can move: copy them first.
    std::vector<std::string> texts;
    texts.reserve(static_cast<size_t>(m_columnCount));
    for (int c = 0; c < m_columnCount; ++c)
        texts.emplace_back(c == column ? replacement : SlotCell(slot, c));
    Cells& cells = OwnCells();
    // The first slot past the existing ones. The old slot's bytes stay in the buffer but are no
    // longer shown by this row.
    const auto newSlot = static_cast<uint32_t>(cells.ends.size() / m_columnCount);
    for (const auto& text : texts) {
        cells.bytes.append(text);
        cells.ends.push_back(static_cast<uint32_t>(cells.bytes.size()));
    }
    return newSlot;
}

void TextRows::SetCell(int row, int column, std::u16string_view text) {
    if (row < 0 || row >= RowCount() || column < 0 || column >= m_columnCount)
        return;
    m_order[row] = CopySlot(m_order[row], column, NarrowCp1252(text));
}

int TextRows::InsertRow(int row) {
    if (m_columnCount == 0)
        return -1;
    // Out-of-range positions are clamped: -5 becomes 0, and 99 on three rows becomes 3, which
    // appends the row.
    row = std::clamp(row, 0, RowCount());
    Cells& cells = OwnCells();
    const auto slot = static_cast<uint32_t>(cells.ends.size() / m_columnCount);
    // Every new end equals the current buffer size, so each cell of the new slot is zero bytes
    // long.
    cells.ends.insert(cells.ends.end(), static_cast<size_t>(m_columnCount),
                      static_cast<uint32_t>(cells.bytes.size()));
    m_order.insert(m_order.begin() + row, slot);
    return row;
}

void TextRows::EraseRow(int row) {
    // Only the slot number leaves the order; the slot's bytes stay in the buffer until a Rebuild.
    if (row >= 0 && row < RowCount())
        m_order.erase(m_order.begin() + row);
}

// Copies the shown rows, in order, into a fresh object, so slots become 0..RowCount()-1 and
// unreferenced slots are dropped. c runs up to oldColumns inclusive so an insert at the end still
// happens. For example, with 2 columns and insertColumn 1, the new row is cell 0, an empty cell,
// then cell 1. Erasing the only column leaves 0 columns, every AppendCell fails, and so no rows
// remain.
void TextRows::Rebuild(int insertColumn, int eraseColumn) {
    const int oldColumns = m_columnCount;
    TextRows rebuilt(oldColumns + (insertColumn >= 0 ? 1 : 0) - (eraseColumn >= 0 ? 1 : 0));
    rebuilt.Reserve(m_order.size(), m_cells ? m_cells->bytes.size() : 0);
    for (int row = 0; row < RowCount(); ++row) {
        for (int c = 0; c <= oldColumns; ++c) {
            if (c == insertColumn)
                (void)rebuilt.AppendCell({});
            if (c < oldColumns && c != eraseColumn)
                (void)rebuilt.AppendCell(Bytes(row, c));
        }
    }
    *this = std::move(rebuilt);
}

void TextRows::InsertColumn(int column) {
    Rebuild(std::clamp(column, 0, m_columnCount), -1);
}

void TextRows::EraseColumn(int column) {
    if (column >= 0 && column < m_columnCount)
        Rebuild(-1, column);
}

void TextRows::Reorder(const std::vector<uint32_t>& order) {
    if (order.size() != m_order.size())
        return;
    std::vector<uint32_t> slots;
    slots.reserve(order.size());
    // slots[i] takes the slot of current row order[i]: m_order {a,b,c} with order {2,0,1} becomes
    // {c,a,b}. at() throws std::out_of_range for an index past the end.
    for (uint32_t row : order)
        slots.push_back(m_order.at(row));
    m_order = std::move(slots);
}

// The subset copies only the shared pointer, so the next change on either side triggers OwnCells'
// copy. A repeated index puts the same slot in two rows; SetCell on one of them gives it a new
// slot and leaves the other unchanged.
TextRows TextRows::Subset(const std::vector<uint32_t>& rows) const {
    TextRows subset;
    subset.m_columnCount = m_columnCount;
    subset.m_cells = m_cells;
    subset.m_order.reserve(rows.size());
    for (uint32_t row : rows) {
        if (row < m_order.size())
            subset.m_order.push_back(m_order[row]);
    }
    return subset;
}

// Counts every slot in the buffer, including those no longer in the order; integer division leaves
// out a row that is still incomplete.
uint32_t TextRows::SlotCount() const {
    return m_columnCount == 0 || !m_cells
               ? 0
               : static_cast<uint32_t>(m_cells->ends.size() / m_columnCount);
}

// Counts capacities, not sizes; cells shared with a subset are counted in each object that holds
// them.
size_t TextRows::MemoryBytes() const {
    if (!m_cells)
        return m_order.capacity() * sizeof(uint32_t);
    return m_cells->bytes.capacity() + m_cells->ends.capacity() * sizeof(uint32_t) +
           m_order.capacity() * sizeof(uint32_t);
}

}  // namespace corvana::ui
