#pragma once
// Up-down arrows beside a buddy edit: the position is the number the buddy shows, and moving the
// arrows writes the new position into the buddy as a decimal number.

#include <optional>

#include "ui/Control.h"

namespace corvana::ui {

class UpDown : public Control {
public:
    using Control::Control;

    int lower() const { return m_lower; }
    int upper() const { return m_upper; }
    void SetRange(int lower, int upper);
    // The number in the buddy edit; nothing when its text is not a number within the range.
    std::optional<int> Position() const;
    // Writes position (kept within the range) into the buddy edit.
    void SetPosition(int position);

    // The user presses an arrow: one step within the range.
    void UserStep(int delta);

private:
    Control* Buddy() const;

    int m_lower = 0;
    int m_upper = 100;
};

}  // namespace corvana::ui
