#pragma once
// A report list in virtual mode: the widget keeps no rows of its own and asks the ListView model
// for the texts of the rows it draws, so 100,000 rows cost nothing until they are seen.

#include <wx/listctrl.h>

#include "ui/ListView.h"

namespace corvana::ui {

class WxVirtualList : public wxListCtrl {
public:
    WxVirtualList(wxWindow* parent, long style, const ListView& model);

    // Colours of the rows' text and of the text's background.
    void SetRowColours(const wxColour& text, const wxColour& textBack);
    // Stops reading the model for good: it is going away.
    void Disconnect() { m_model = nullptr; }

protected:
    wxString OnGetItemText(long item, long column) const override;
    wxItemAttr* OnGetItemAttr(long item) const override;

private:
    const ListView* m_model;
    mutable wxItemAttr m_rowAttr;
};

}  // namespace corvana::ui
