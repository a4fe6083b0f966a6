/*
 * Shows a ListView model in a virtual list widget and reports the user's clicks, keys and
 * selection back to the model. ScheduleSelection queues FlushSelection, which writes the model's
 * selection into the widget inside an ApplyingScope. ReadSelection goes the other way and passes
 * the widget's selected and focused rows to UserSelect only when they differ from the model. The
 * m_selectionPending and m_readingSelection flags keep the two directions from undoing each other.
 */
#include "ui/wx/WxListPeer.h"

#include "ui/wx/WxText.h"
#include "ui/wx/WxVirtualList.h"

namespace corvana::ui {
namespace {

long ListStyle(const ListView& list) {
    long style = list.HasStyle(kBorder) ? wxBORDER_SIMPLE : wxBORDER_NONE;
    if (list.gridLines())
        style |= wxLC_HRULES | wxLC_VRULES;
    return style;
}

}  // namespace

WxListPeer::WxListPeer(ListView& control, const WxDialogUnits& units, wxWindow* parent)
    : WxControlPeer(control, units), m_list(control) {
    auto* list = new WxVirtualList(parent, ListStyle(control), control);
    // Mouse downs, double clicks and key downs all go to OnUserInput, which reads the selection
    // once the widget has handled them.
    list->Bind(wxEVT_LEFT_DOWN, &WxListPeer::OnUserInput, this);
    list->Bind(wxEVT_RIGHT_DOWN, &WxListPeer::OnUserInput, this);
    list->Bind(wxEVT_LEFT_DCLICK, &WxListPeer::OnUserInput, this);
    list->Bind(wxEVT_KEY_DOWN, &WxListPeer::OnUserInput, this);
    list->Bind(wxEVT_LIST_ITEM_SELECTED, &WxListPeer::OnSelectionEvent, this);
    list->Bind(wxEVT_LIST_ITEM_DESELECTED, &WxListPeer::OnSelectionEvent, this);
    list->Bind(wxEVT_LIST_ITEM_FOCUSED, &WxListPeer::OnSelectionEvent, this);
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &WxListPeer::OnActivated, this);
    list->Bind(wxEVT_LIST_COL_CLICK, &WxListPeer::OnColumnClick, this);
    list->Bind(wxEVT_LIST_COL_END_DRAG, &WxListPeer::OnColumnDragged, this);
    list->Bind(wxEVT_CONTEXT_MENU, &WxListPeer::OnContextMenu, this);
    Adopt(list);
}

WxListPeer::~WxListPeer() {
    // list() is null when the widget is already gone, hence the check.
    if (WxVirtualList* shown = list())
        shown->Disconnect();
}

WxVirtualList* WxListPeer::list() const {
    return static_cast<WxVirtualList*>(window());
}

void WxListPeer::ApplyColours() {
    const long grid = wxLC_HRULES | wxLC_VRULES;
    const long style = list()->GetWindowStyleFlag();
    // The grid rule bits are added or removed, and the style is set only when it actually changes.
    const long wanted = m_list.gridLines() ? style | grid : style & ~grid;
    if (wanted != style)
        list()->SetWindowStyleFlag(wanted);
    list()->SetBackgroundColour(ToWxColour(m_list.backColour()));
    list()->SetTextColour(ToWxColour(m_list.textColour()));
    list()->SetRowColours(ToWxColour(m_list.textColour()), ToWxColour(m_list.textBackColour()));
}

void WxListPeer::ApplyOwn(Aspect aspect) {
    switch (aspect) {
        case Aspect::Columns:
            ApplyColumns();
            break;
        case Aspect::Rows:
            ApplyRows();
            break;
        case Aspect::Selection:
            // A selection change that ReadSelection is passing to the model is not echoed back
            // into the widget.
            if (!m_readingSelection)
                ScheduleSelection();
            break;
        default:
            break;
    }
}

void WxListPeer::ApplyAllOwn() {
    ApplyColumns();
    ApplyRows();
}

std::u16string WxListPeer::ShownHeading(int index) const {
    // The toolkit's list draws no sort arrow of its own here: the heading carries it, in front,
    // where a narrow column still shows it.
    const std::u16string& heading = m_list.column(index).heading;
    if (index != m_list.sortColumn())
        return heading;
    return (m_list.sortDescending() ? u"\u25BC " : u"\u25B2 ") + heading;
}

void WxListPeer::ApplyColumns() {
    const int count = m_list.ColumnCount();
    // A change in the column count rebuilds every column and m_headings. This gives m_headings one
    // entry per column, which the patch loop below indexes.
    if (list()->GetColumnCount() != count) {
        list()->DeleteAllColumns();
        m_headings.clear();
        for (int i = 0; i < count; ++i) {
            m_headings.push_back(ShownHeading(i));
            list()->InsertColumn(i, ToWx(m_headings.back()), wxLIST_FORMAT_LEFT,
                                 m_list.column(i).width);
        }
        ApplyRows();
        return;
    }
    for (int i = 0; i < count; ++i) {
        const std::u16string shown = ShownHeading(i);
        // Only headings whose shown text changed are rewritten, such as the old and the new sort
        // column after a heading click.
        if (m_headings[i] != shown) {
            wxListItem heading;
            heading.SetMask(wxLIST_MASK_TEXT);
            heading.SetText(ToWx(shown));
            list()->SetColumn(i, heading);
            m_headings[i] = shown;
        }
        if (list()->GetColumnWidth(i) != m_list.column(i).width)
            list()->SetColumnWidth(i, m_list.column(i).width);
    }
}

void WxListPeer::ApplyRows() {
    // Only the row count goes to the widget, followed by a repaint. The selection is then
    // reapplied, because the rows may have changed.
    if (list()->GetItemCount() != m_list.ItemCount())
        list()->SetItemCount(m_list.ItemCount());
    list()->Refresh();
    ScheduleSelection();
}

void WxListPeer::ScheduleSelection() {
    // Several changes within one turn of the event loop queue a single flush.
    if (m_selectionPending)
        return;
    m_selectionPending = true;
    CallAfter(&WxListPeer::FlushSelection);
}

void WxListPeer::FlushSelection() {
    // A flush may run after OnUserInput has already flushed, or after the widget is gone; both
    // cases do nothing.
    if (!m_selectionPending || !window())
        return;
    m_selectionPending = false;
    ApplyingScope scope(*this);
    // Row -1 addresses every row, so the whole selection is cleared before each of the model's
    // rows is selected again.
    list()->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    for (int row = m_list.NextSelected(); row >= 0; row = m_list.NextSelected(row))
        list()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    if (m_list.selectionMark() >= 0)
        list()->SetItemState(m_list.selectionMark(), wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
}

// Compares the focused row and the count first, so the per-row check is enough. For example, rows
// {2, 5} with mark 5 match a model with selectionMark 5, SelectedCount 2, and rows 2 and 5
// selected.
bool WxListPeer::ModelHasSelection(const std::vector<int>& rows, int mark) const {
    if (mark != m_list.selectionMark() || static_cast<int>(rows.size()) != m_list.SelectedCount())
        return false;
    for (int row : rows) {
        if (!m_list.IsSelected(row))
            return false;
    }
    return true;
}

void WxListPeer::ReadSelection() {
    // Nothing is read while the peer is writing or a flush is queued, because the widget then
    // shows a selection that the model has already replaced.
    if (applying() || m_selectionPending || !window())
        return;
    std::vector<int> rows;
    for (long row = list()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = list()->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        rows.push_back(static_cast<int>(row));
    }
    const int mark =
        static_cast<int>(list()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED));
    if (ModelHasSelection(rows, mark))
        return;
    // This flag is set around UserSelect so that the Selection update it triggers does not
    // schedule the same selection back into the widget.
    m_readingSelection = true;
    const bool alive = Deliver([&] { m_list.UserSelect(rows, mark); });
    // When Deliver returns false the flag is not touched, because the peer may no longer exist.
    if (alive)
        m_readingSelection = false;
}

void WxListPeer::OnUserInput(wxEvent& event) {
    event.Skip();
    // A queued program selection reaches the widget before the widget handles the input. The
    // selection the input leaves behind is read after the event.
    FlushSelection();
    CallAfter(&WxListPeer::ReadSelection);
}

void WxListPeer::OnSelectionEvent(wxListEvent& event) {
    event.Skip();
    ReadSelection();
}

void WxListPeer::OnActivated(wxListEvent& event) {
    // The clicked row's selection reaches the model before the double click is reported.
    ReadSelection();
    const int row = static_cast<int>(event.GetIndex());
    Deliver([&] { m_list.UserDoubleClick(row); });
}

void WxListPeer::OnColumnClick(wxListEvent& event) {
    ReadSelection();
    const int column = event.GetColumn();
    Deliver([&] { m_list.UserClickHeading(column); });
}

void WxListPeer::OnColumnDragged(wxListEvent& event) {
    event.Skip();
    const int column = event.GetColumn();
    // The widget has its new width once the drag is over.
    CallAfter([this, column] {
        // The column is checked again, because the columns may have been rebuilt before the queued
        // call runs.
        if (window() && column >= 0 && column < list()->GetColumnCount())
            m_list.UserResizeColumn(column, list()->GetColumnWidth(column));
    });
}

wxPoint WxListPeer::ContextPoint(const wxPoint& screen) const {
    // A mouse click supplies a screen position; a menu opened from the keyboard supplies
    // wxDefaultPosition.
    if (screen != wxDefaultPosition)
        return screen;
    // From the keyboard: at the focused row, or the middle of the list.
    wxRect row;
    const long focused = list()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    // For example, a focused row at client (0, 40) with height 20 gives (20, 60), just inside the
    // row near its left end.
    if (focused >= 0 && list()->GetItemRect(focused, row))
        return list()->ClientToScreen(row.GetPosition() +
                                      wxPoint(row.GetHeight(), row.GetHeight()));
    const wxSize size = list()->GetClientSize();
    return list()->ClientToScreen(wxPoint(size.GetWidth() / 2, size.GetHeight() / 2));
}

void WxListPeer::OnContextMenu(wxContextMenuEvent& event) {
    ReadSelection();
    const wxPoint at = ContextPoint(event.GetPosition());
    Deliver([&] { m_list.UserContextMenu(at.x, at.y); });
}

}  // namespace corvana::ui
