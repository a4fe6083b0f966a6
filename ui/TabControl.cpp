/*
 * Holds the tabs, their image list and the current index, and reports each change through Changed;
 * only UserSelect notifies the page, with TabChanged.
 */
#include "ui/TabControl.h"

#include <algorithm>

namespace corvana::ui {

void TabControl::SetImages(std::vector<int> iconIds, ColourRef background) {
    m_images = std::move(iconIds);
    m_imageBackground = background;
    Changed(Aspect::Tabs);
}

void TabControl::DeleteAllItems() {
    m_tabs.clear();
    m_current = -1;
    Changed(Aspect::Tabs);
}

void TabControl::InsertItem(int index, std::u16string_view text, int image) {
    index = std::clamp(index, 0, ItemCount());
    m_tabs.insert(m_tabs.begin() + index, Tab{std::u16string(text), image});
    // The first tab inserted becomes current; later inserts leave the index as it is.
    if (m_current < 0)
        m_current = 0;
    Changed(Aspect::Tabs);
}

void TabControl::SetCurrent(int index) {
    if (index < 0 || index >= ItemCount())
        return;
    m_current = index;
    Changed(Aspect::CurrentTab);
}

void TabControl::UserSelect(int index) {
    // Clicking the tab that is already current sends nothing.
    if (index < 0 || index >= ItemCount() || index == m_current)
        return;
    m_current = index;
    Changed(Aspect::CurrentTab);
    Notify(Event::TabChanged, index);
}

}  // namespace corvana::ui
