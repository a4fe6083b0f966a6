/*
 * Keeps no position of its own: the position is parsed from the buddy control's text, and
 * SetPosition writes it back there. The bounds may be given in either order, because every use
 * takes their min and max.
 */
#include "ui/UpDown.h"

#include <algorithm>

#include "ui/Dialog.h"

namespace corvana::ui {

Control* UpDown::Buddy() const {
    return owner().FindControl(templ().buddy);
}

void UpDown::SetRange(int lower, int upper) {
    m_lower = lower;
    m_upper = upper;
    Changed(Aspect::Range);
}

std::optional<int> UpDown::Position() const {
    const Control* buddy = Buddy();
    if (!buddy)
        return std::nullopt;
    const std::u16string& text = buddy->text();
    // At most nine digits keeps the value at or below 999,999,999, so the loop cannot overflow an
    // int. Only digits are accepted, so "-5" or " 5" gives no position.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    const int low = std::min(m_lower, m_upper);
    const int high = std::max(m_lower, m_upper);
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

void UpDown::SetPosition(int position) {
    position = std::clamp(position, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    if (Control* buddy = Buddy()) {
        std::u16string text;
        // std::to_string output is ASCII, so each char is widened as-is. A negative position is
        // written with a minus sign, which Position then does not read back.
        for (char c : std::to_string(position))
            text += static_cast<char16_t>(c);
        buddy->SetText(text);
    }
    Changed(Aspect::Range);
}

void UpDown::UserStep(int delta) {
    if (!enabled())
        return;
    // Unreadable text steps from the lower bound: with range 10..20, buddy text "abc" and delta 1,
    // the position becomes 11.
    const int current = Position().value_or(m_lower);
    SetPosition(current + delta);
}

}  // namespace corvana::ui
