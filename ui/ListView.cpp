/*
 * Keeps a report list's state in memory and reports each change through Changed with the aspect it
 * touched; the User* methods apply what the user did and then Notify the page. m_selected holds
 * one flag per row, kept in step by every row insert, delete and reorder, and m_selectionMark is
 * shifted or cleared so it stays on its row.
 */
#include "ui/ListView.h"

#include <algorithm>

#include "platform/Text.h"

namespace corvana::ui {

void ListView::InsertColumn(int index, std::u16string_view heading) {
    // Clamped against the count before insertion, so index 9 with two columns appends as the
    // third.
    index = std::clamp(index, 0, ColumnCount());
    m_columns.insert(m_columns.begin() + index, Column{std::u16string(heading), 0});
    // Rows may have fewer columns than headings, with missing cells reading as empty, so a column
    // past their end needs no cell; an empty table is simply rebuilt at the new width.
    if (m_rows.Empty())
        m_rows = TextRows(ColumnCount());
    else if (index < m_rows.ColumnCount())
        m_rows.InsertColumn(index);
    Changed(Aspect::Columns);
}

bool ListView::DeleteColumn(int index) {
    if (index < 0 || index >= ColumnCount())
        return false;
    m_columns.erase(m_columns.begin() + index);
    if (m_rows.Empty())
        m_rows = TextRows(ColumnCount());
    else
        m_rows.EraseColumn(index);
    Changed(Aspect::Columns);
    return true;
}

int ListView::ColumnWidth(int index) const {
    return index >= 0 && index < ColumnCount() ? m_columns[index].width : 0;
}

void ListView::SetColumnWidth(int index, int width) {
    if (index < 0 || index >= ColumnCount())
        return;
    m_columns[index].width = std::max(width, 0);
    Changed(Aspect::Columns);
}

void ListView::SetSortIndicator(int column, bool descending) {
    // No Changed when nothing differs; the column is not checked, so any value, -1 included, is
    // stored.
    if (m_sortColumn == column && m_sortDescending == descending)
        return;
    m_sortColumn = column;
    m_sortDescending = descending;
    Changed(Aspect::Columns);
}

int ListView::InsertItem(int index, std::u16string_view text) {
    // A list without headings still gets one cell column for the item text.
    if (m_rows.ColumnCount() == 0)
        m_rows = TextRows(std::max(ColumnCount(), 1));
    // The row's index comes from InsertRow, and m_selected gets an unselected flag at that same
    // index.
    index = m_rows.InsertRow(index);
    m_rows.SetCell(index, 0, text);
    m_selected.insert(m_selected.begin() + index, false);
    // The mark moves with its row: with the mark on 3, an insert at 2 or at 3 makes it 4.
    if (m_selectionMark >= index)
        ++m_selectionMark;
    Changed(Aspect::Rows);
    return index;
}

void ListView::SetItemText(int row, int column, std::u16string_view text) {
    if (row < 0 || row >= ItemCount() || column < 0 || column >= ColumnCount())
        return;
    // Grows the stored columns up to the one written: two stored columns and column 4 insert
    // columns 2, 3 and 4.
    if (column >= m_rows.ColumnCount()) {
        for (int c = m_rows.ColumnCount(); c <= column; ++c)
            m_rows.InsertColumn(c);
    }
    m_rows.SetCell(row, column, text);
    Changed(Aspect::Rows);
}

void ListView::DeleteItem(int row) {
    if (row < 0 || row >= ItemCount())
        return;
    m_rows.EraseRow(row);
    m_selected.erase(m_selected.begin() + row);
    // Deleting the marked row leaves no mark; a mark below the deleted row moves up by one.
    if (m_selectionMark == row) {
        m_selectionMark = -1;
    } else if (m_selectionMark > row) {
        --m_selectionMark;
    }
    Changed(Aspect::Rows);
}

void ListView::DeleteAllItems() {
    m_rows = TextRows(ColumnCount());
    m_selected.clear();
    m_selectionMark = -1;
    Changed(Aspect::Rows);
}

void ListView::SetRows(TextRows rows) {
    m_rows = std::move(rows);
    m_selected.assign(static_cast<size_t>(m_rows.RowCount()), false);
    m_selectionMark = -1;
    Changed(Aspect::Rows);
}

void ListView::SetRows(const std::vector<std::vector<std::u16string>>& rows) {
    // Longer rows are cut to the table's width and shorter ones padded with empty cells; at the
    // first AppendCell that fails the method returns, and the list keeps its old rows.
    TextRows table(std::max(ColumnCount(), 1));
    for (const auto& row : rows) {
        for (int c = 0; c < table.ColumnCount(); ++c) {
            const std::u16string_view text =
                c < static_cast<int>(row.size()) ? std::u16string_view(row[c]) : u"";
            if (!table.AppendCell(NarrowCp1252(text)))
                return;
        }
    }
    SetRows(std::move(table));
}

void ListView::ReorderRows(const std::vector<uint32_t>& order) {
    if (order.size() != static_cast<size_t>(ItemCount()))
        return;
    m_rows.Reorder(order);
    std::vector<bool> selected(order.size());
    int mark = -1;
    // Example: order {2,0,1} with the mark on row 0 puts the old row 0 at index 1, so the mark
    // becomes 1.
    for (size_t row = 0; row < order.size(); ++row) {
        selected[row] = m_selected[order[row]];
        if (static_cast<int>(order[row]) == m_selectionMark)
            mark = static_cast<int>(row);
    }
    m_selected = std::move(selected);
    m_selectionMark = mark;
    Changed(Aspect::Rows);
}

bool ListView::IsSelected(int row) const {
    return row >= 0 && row < ItemCount() && m_selected[row];
}

void ListView::SetSelected(int row, bool selected) {
    if (row < 0 || row >= ItemCount())
        return;
    m_selected[row] = selected;
    Changed(Aspect::Selection);
}

int ListView::SelectedCount() const {
    return static_cast<int>(std::count(m_selected.begin(), m_selected.end(), true));
}

int ListView::NextSelected(int after) const {
    for (int row = std::max(after + 1, 0); row < ItemCount(); ++row) {
        if (m_selected[row])
            return row;
    }
    return -1;
}

void ListView::SetSelectionMark(int row) {
    m_selectionMark = row >= 0 && row < ItemCount() ? row : -1;
    Changed(Aspect::Selection);
}

void ListView::SetListColours(ColourRef back, ColourRef textBack, ColourRef text) {
    m_back = back;
    m_textBack = textBack;
    m_text = text;
    Changed(Aspect::Colours);
}

void ListView::SetExtendedStyle(bool gridLines, bool fullRowSelect) {
    m_gridLines = gridLines;
    m_fullRowSelect = fullRowSelect;
    Changed(Aspect::Colours);
}

void ListView::UserSelect(const std::vector<int>& rows, int mark) {
    // Replaces the whole selection and skips rows outside the list; the state is updated before
    // SelectionChanged, so its handler reads the new selection.
    m_selected.assign(static_cast<size_t>(m_rows.RowCount()), false);
    for (int row : rows) {
        if (row >= 0 && row < ItemCount())
            m_selected[row] = true;
    }
    m_selectionMark = mark >= 0 && mark < ItemCount() ? mark : -1;
    Changed(Aspect::Selection);
    Notify(Event::SelectionChanged, m_selectionMark);
}

void ListView::UserClickHeading(int column) {
    Notify(Event::ColumnClick, column);
}

void ListView::UserDoubleClick(int row) {
    // A double click outside the rows does nothing; inside, that row becomes the only selection
    // and the mark before DoubleClick is sent.
    if (row >= 0 && row < ItemCount()) {
        UserSelect({row}, row);
        Notify(Event::DoubleClick, row);
    }
}

void ListView::UserResizeColumn(int column, int width) {
    if (column < 0 || column >= ColumnCount())
        return;
    m_columns[column].width = std::max(width, 0);
}

void ListView::UserContextMenu(int x, int y) {
    Notify(Event::ContextMenu, -1, x, y);
}

std::u16string CellDisplayText(std::u16string_view text) {
    constexpr std::u16string_view kBreaks = u"\r\n";
    if (text.find_first_of(kBreaks) == std::u16string_view::npos)
        return std::u16string(text);
    // Leading blank lines would show an empty cell for a note that has text.
    const size_t start = text.find_first_not_of(kBreaks);
    if (start == std::u16string_view::npos)
        return std::u16string();
    const size_t end = text.find_first_of(kBreaks, start);
    // Example: "\r\nSmith\r\nNotes" gives "Smith" plus kMoreLinesMark; "Smith\r\n" gives "Smith"
    // alone, since only breaks follow; a text of breaks only gives an empty text.
    std::u16string shown(text.substr(start, end - start));
    if (end != std::u16string_view::npos &&
        text.find_first_not_of(kBreaks, end) != std::u16string_view::npos) {
        shown += kMoreLinesMark;
    }
    return shown;
}

}  // namespace corvana::ui
