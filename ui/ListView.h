#pragma once
// A report-style list: columns with a heading and a width in pixels, rows of texts (one per
// column, held compactly as 8-bit Windows-1252 text, see TextRows), several selected rows and the
// selection mark (the row last selected or focused).

#include <string>
#include <vector>

#include "ui/Control.h"
#include "ui/TextRows.h"

namespace corvana::ui {

// How a cell shows in the list's one line: a text of several lines shows its first line (its
// first non-empty one) and a mark that more follows. The cell's text itself stays whole.
std::u16string CellDisplayText(std::u16string_view text);
inline constexpr std::u16string_view kMoreLinesMark = u" \u2026";

class ListView : public Control {
public:
    struct Column {
        std::u16string heading;
        int width = 0;
    };

    using Control::Control;

    // Columns.
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    void InsertColumn(int index, std::u16string_view heading);  // width 0
    [[nodiscard]] bool DeleteColumn(int index);
    const Column& column(int index) const { return m_columns.at(index); }
    int ColumnWidth(int index) const;
    void SetColumnWidth(int index, int width);
    // The heading that shows the sort arrow (-1: none) and the arrow's direction.
    int sortColumn() const { return m_sortColumn; }
    bool sortDescending() const { return m_sortDescending; }
    void SetSortIndicator(int column, bool descending);

    // Rows.
    int ItemCount() const { return m_rows.RowCount(); }
    int InsertItem(int index, std::u16string_view text);  // returns the row's index
    void SetItemText(int row, int column, std::u16string_view text);
    // The cell's text; an empty text for a cell that does not exist.
    std::u16string ItemText(int row, int column) const { return m_rows.Text(row, column); }
    // The cell's stored bytes (Windows-1252); valid until the rows change.
    std::string_view ItemBytes(int row, int column) const { return m_rows.Bytes(row, column); }
    void DeleteItem(int row);
    void DeleteAllItems();
    // Many rows at once, replacing all rows. Cells beyond the rows' own columns read as empty.
    void SetRows(TextRows rows);
    // The same from texts (each row as long as ColumnCount() or shorter), each kept as its
    // Windows-1252 text as the address book would store it.
    void SetRows(const std::vector<std::vector<std::u16string>>& rows);
    const TextRows& Rows() const { return m_rows; }
    // Shows the rows in a new order (order[i]: the current index of the row that becomes row i);
    // selected rows stay selected and the selection mark stays on its row.
    void ReorderRows(const std::vector<uint32_t>& order);

    // Selection.
    bool IsSelected(int row) const;
    void SetSelected(int row, bool selected);
    int SelectedCount() const;
    // The first selected row after `after` (-1: from the start), -1 when none.
    int NextSelected(int after = -1) const;
    int selectionMark() const { return m_selectionMark; }
    void SetSelectionMark(int row);

    // Look.
    ColourRef backColour() const { return m_back; }
    ColourRef textBackColour() const { return m_textBack; }
    ColourRef textColour() const { return m_text; }
    void SetListColours(ColourRef back, ColourRef textBack, ColourRef text);
    bool gridLines() const { return m_gridLines; }
    bool fullRowSelect() const { return m_fullRowSelect; }
    void SetExtendedStyle(bool gridLines, bool fullRowSelect);

    // What the user does.
    void UserSelect(const std::vector<int>& rows, int mark);
    void UserClickHeading(int column);
    void UserDoubleClick(int row);
    void UserResizeColumn(int column, int width);
    void UserContextMenu(int x, int y);

private:
    std::vector<Column> m_columns;
    int m_sortColumn = -1;
    bool m_sortDescending = false;
    TextRows m_rows;
    std::vector<bool> m_selected;
    int m_selectionMark = -1;
    ColourRef m_back = kWhite;
    ColourRef m_textBack = kWhite;
    ColourRef m_text = 0;
    bool m_gridLines = false;
    bool m_fullRowSelect = false;
};

}  // namespace corvana::ui
