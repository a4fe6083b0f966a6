#pragma once
// A drop-down list with an editable field. With the sorted style the list keeps its items in
// order.

#include <string>
#include <vector>

#include "ui/Control.h"

namespace corvana::ui {

class ComboBox : public Control {
public:
    using Control::Control;

    int AddString(std::u16string_view item);  // returns the item's index
    void ResetContent();                      // removes every item; the field keeps its text
    const std::vector<std::u16string>& items() const { return m_items; }
    // The edit field is the control's text (Control::text / SetText).

    // The user picks item index from the list: the field shows it.
    void UserPick(int index);

private:
    std::vector<std::u16string> m_items;
};

}  // namespace corvana::ui
