/*
 * Shows a TreeView's items as a wxCheckListBox, one row with a check box per item. ApplyItems
 * copies the model into the list. A user's toggle goes to the model through Deliver, and then the
 * list is rewritten from what the model holds.
 */
#include "ui/wx/WxTreePeer.h"

#include <wx/checklst.h>

#include "ui/wx/WxText.h"

namespace corvana::ui {

WxTreePeer::WxTreePeer(TreeView& control, const WxDialogUnits& units, wxWindow* parent)
    : WxControlPeer(control, units), m_tree(control) {
    const long border = control.HasStyle(kBorder) ? wxBORDER_THEME : wxBORDER_NONE;
    auto* list =
        new wxCheckListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, border);
    list->Bind(wxEVT_CHECKLISTBOX, &WxTreePeer::OnToggle, this);
    Adopt(list);
}

wxCheckListBox* WxTreePeer::list() const {
    return static_cast<wxCheckListBox*>(window());
}

void WxTreePeer::ApplyOwn(Aspect aspect) {
    if (aspect == Aspect::Items)
        ApplyItems();
}

void WxTreePeer::ApplyAllOwn() {
    ApplyItems();
}

void WxTreePeer::ApplyItems() {
    const int count = m_tree.ItemCount();
    // The rows are replaced only when the count or any text differs; when only checks changed, the
    // existing rows stay.
    bool sameTexts = static_cast<int>(list()->GetCount()) == count;
    for (int i = 0; sameTexts && i < count; ++i)
        sameTexts = list()->GetString(i) == ToWx(m_tree.item(i).text);
    if (!sameTexts) {
        wxArrayString texts;
        for (int i = 0; i < count; ++i)
            texts.Add(ToWx(m_tree.item(i).text));
        list()->Set(texts);
    }
    for (int i = 0; i < count; ++i) {
        // Only the checks that differ from the model are written.
        if (list()->IsChecked(i) != m_tree.item(i).checked)
            list()->Check(i, m_tree.item(i).checked);
    }
}

void WxTreePeer::OnToggle(wxCommandEvent& event) {
    // Skips events raised while the peer itself is writing into the list.
    if (applying())
        return;
    const int index = event.GetInt();
    // When Deliver returns false, the list is left as the click made it.
    if (!Deliver([&] { m_tree.UserToggle(index); }))
        return;
    // The model may refuse or change the toggle, so the list is rewritten from it. The scope marks
    // these writes as the peer's own so this handler skips them. ApplyItems needs the window,
    // hence the check.
    if (window()) {
        ApplyingScope scope(*this);
        ApplyItems();
    }
}

}  // namespace corvana::ui
