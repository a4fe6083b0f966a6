/*
 * Keeps a combo box's items in a vector. AddString appends, or with the sorted style inserts in
 * case-insensitive ASCII order, and each change to the list reports Aspect::Items to the peer.
 * UserPick copies the picked item into the field's text and then notifies the dialog.
 */
#include "ui/ComboBox.h"

#include <algorithm>

namespace corvana::ui {
namespace {

// Case-insensitive order of ASCII letters, as list boxes sort.
bool SortsBefore(const std::u16string& a, const std::u16string& b) {
    // Only A to Z are folded, so other letters compare by their code unit value.
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [&](char16_t x, char16_t y) { return lower(x) < lower(y); });
}

}  // namespace

int ComboBox::AddString(std::u16string_view item) {
    std::u16string text(item);
    auto position = m_items.end();
    if (HasStyle(kSortedList))
        position = std::upper_bound(m_items.begin(), m_items.end(), text, SortsBefore);
    int index = static_cast<int>(position - m_items.begin());
    m_items.insert(position, std::move(text));
    Changed(Aspect::Items);
    return index;
}

void ComboBox::ResetContent() {
    m_items.clear();
    Changed(Aspect::Items);
}

void ComboBox::UserPick(int index) {
    // An index outside the list is ignored: no text change and no notification.
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return;
    // A combo box is not an edit, so SetText sends no TextChanged here; only SelectionChanged
    // reaches the dialog.
    SetText(m_items[index]);
    Notify(Event::SelectionChanged, index);
}

}  // namespace corvana::ui
