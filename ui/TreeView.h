#pragma once
// A one-level tree whose items carry check boxes.

#include <string>
#include <vector>

#include "ui/Control.h"

namespace corvana::ui {

class TreeView : public Control {
public:
    struct Item {
        std::u16string text;
        bool checked = false;
    };

    using Control::Control;

    int ItemCount() const { return static_cast<int>(m_items.size()); }
    int InsertItem(std::u16string_view text);  // at the end; returns its index
    void DeleteAllItems();
    const Item& item(int index) const { return m_items.at(index); }
    bool GetCheck(int index) const;
    void SetCheck(int index, bool checked);  // no notification, as a program change

    // The user toggles an item's check box.
    void UserToggle(int index);

private:
    std::vector<Item> m_items;
};

}  // namespace corvana::ui
