#pragma once
// The message that tells the user which characters a save or an import could not store as they
// are, and what was stored in their place.

#include <string>
#include <string_view>

#include "services/CTranslation.h"

namespace corvana {

inline constexpr int32_t kReplacedCharactersText = 900;

// "Ł (L), ễ (e), 中 (?)": each character of replaced (a surrogate pair as one) with what the
// database holds in its place. A combining mark is shown on a dotted circle.
std::u16string ReplacedCharactersList(std::u16string_view replaced);

// The text as the database gives it back after a save: narrowed (U+0000 dropped) and widened.
std::u16string StoredForm(std::u16string_view text);

// Shows text 900 followed by the list, with an OK button. Does nothing when replaced is empty.
void ReportReplacedCharacters(const CTranslation& translation, std::u16string_view replaced);

}  // namespace corvana
