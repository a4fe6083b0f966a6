#pragma once
// The report list: a WxVirtualList over the ListView model.
//
// Selection travels both ways without echoes. Program changes of the selection are written into
// the widget once per turn of the event loop (a page may change many rows in a row), and always
// before the user's next mouse or key action reaches the widget. What the user selects is read
// back from the widget after each selection event and after each mouse or key action (a range
// selected with Shift raises no per-row events in a virtual list), and given to
// ListView::UserSelect only when it differs from the model.

#include "ui/ListView.h"
#include "ui/wx/WxControlPeer.h"

class wxListEvent;

namespace corvana::ui {

class WxVirtualList;

class WxListPeer : public WxControlPeer {
public:
    WxListPeer(ListView& control, const WxDialogUnits& units, wxWindow* parent);
    ~WxListPeer() override;

private:
    void ApplyColours() override;
    void ApplyOwn(Aspect aspect) override;
    void ApplyAllOwn() override;
    void ApplyColumns();
    void ApplyRows();
    // A column's heading as shown: with an arrow on the sorted column.
    std::u16string ShownHeading(int index) const;
    void ScheduleSelection();
    void FlushSelection();
    void ReadSelection();
    bool ModelHasSelection(const std::vector<int>& rows, int mark) const;
    wxPoint ContextPoint(const wxPoint& screen) const;

    void OnUserInput(wxEvent& event);
    void OnSelectionEvent(wxListEvent& event);
    void OnActivated(wxListEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnColumnDragged(wxListEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    WxVirtualList* list() const;

    ListView& m_list;
    std::vector<std::u16string> m_headings;  // as shown, with the sort arrow
    bool m_selectionPending = false;
    bool m_readingSelection = false;
};

}  // namespace corvana::ui
