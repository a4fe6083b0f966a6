#pragma once
// Tabs with a text and an image each, and the current tab.

#include <string>
#include <vector>

#include "ui/Control.h"

namespace corvana::ui {

class TabControl : public Control {
public:
    struct Tab {
        std::u16string text;
        int image = -1;  // index into the image list
    };

    using Control::Control;

    // The icons of the image list, by resource id, and its background colour.
    void SetImages(std::vector<int> iconIds, ColourRef background);
    const std::vector<int>& images() const { return m_images; }
    void DeleteAllItems();
    void InsertItem(int index, std::u16string_view text, int image);
    int ItemCount() const { return static_cast<int>(m_tabs.size()); }
    const Tab& tab(int index) const { return m_tabs.at(index); }
    int current() const { return m_current; }
    void SetCurrent(int index);  // no notification, as a program change

    // The user clicks a tab.
    void UserSelect(int index);

private:
    std::vector<Tab> m_tabs;
    std::vector<int> m_images;
    ColourRef m_imageBackground = 0;
    int m_current = -1;
};

}  // namespace corvana::ui
