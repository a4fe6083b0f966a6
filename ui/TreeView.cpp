/*
 * Keeps a flat list of texts with check states. Every change calls Changed(Aspect::Items). Only
 * UserToggle also sends Event::CheckToggled, so a change the program makes with SetCheck is not
 * reported as a user event.
 */
#include "ui/TreeView.h"

namespace corvana::ui {

int TreeView::InsertItem(std::u16string_view text) {
    m_items.push_back(Item{std::u16string(text), false});
    Changed(Aspect::Items);
    // Items are only appended, so the new item is always the last one.
    return ItemCount() - 1;
}

void TreeView::DeleteAllItems() {
    m_items.clear();
    Changed(Aspect::Items);
}

bool TreeView::GetCheck(int index) const {
    // An index outside the list reads as unchecked instead of failing.
    return index >= 0 && index < ItemCount() && m_items[index].checked;
}

void TreeView::SetCheck(int index, bool checked) {
    if (index < 0 || index >= ItemCount())
        return;
    m_items[index].checked = checked;
    Changed(Aspect::Items);
}

void TreeView::UserToggle(int index) {
    if (index < 0 || index >= ItemCount())
        return;
    m_items[index].checked = !m_items[index].checked;
    Changed(Aspect::Items);
    Notify(Event::CheckToggled, index);
}

}  // namespace corvana::ui
