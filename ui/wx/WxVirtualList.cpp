#include "ui/wx/WxVirtualList.h"

#include "ui/wx/WxText.h"

namespace corvana::ui {

WxVirtualList::WxVirtualList(wxWindow* parent, long style, const ListView& model)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 style | wxLC_REPORT | wxLC_VIRTUAL),
      m_model(&model) {}

void WxVirtualList::SetRowColours(const wxColour& text, const wxColour& textBack) {
    m_rowAttr.SetTextColour(text);
    m_rowAttr.SetBackgroundColour(textBack);
    Refresh();
}

wxString WxVirtualList::OnGetItemText(long item, long column) const {
    // A row the model no longer has (the widget may draw before it learns the new count) shows
    // empty.
    if (!m_model || item >= m_model->ItemCount())
        return wxString();
    // A row is one line high: a note of several lines shows its first line.
    return ToWx(
        CellDisplayText(m_model->ItemText(static_cast<int>(item), static_cast<int>(column))));
}

wxItemAttr* WxVirtualList::OnGetItemAttr(long) const {
    return &m_rowAttr;
}

}  // namespace corvana::ui
