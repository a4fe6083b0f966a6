#pragma once
// The main window's place between runs: its outer rectangle in pixels (while not maximised),
// kept as the registry-style value "WindowPlace" in the form "x,y,width,height". Maximising at
// start stays the start-maximised option's business.

#include <optional>
#include <string>

#include "ui/Geometry.h"

namespace corvana {

// The text of a place, and a place read back from such a text; nothing for a text that is not
// four whole numbers or a place smaller than minimum.
std::u16string WindowPlaceText(const ui::Rect& place);
std::optional<ui::Rect> ParseWindowPlace(std::u16string_view text, ui::Size minimum);

std::optional<ui::Rect> StoredWindowPlace(ui::Size minimum);
void StoreWindowPlace(const ui::Rect& place);

}  // namespace corvana
