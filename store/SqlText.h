#pragma once
// The one way a text enters an SQL statement, and the way back out of a statement text.
//
// SQLite sees the low 8 bits of every UTF-16 code unit (statements are narrowed that way), so
// both directions look at those bytes, not at the characters: U+0127 reaches SQLite as a single
// quote and U+0100 as a NUL byte.

#include <cstddef>
#include <string>
#include <string_view>

namespace corvana {

// True when the character reaches SQLite as a single quote (its low 8 bits are 0x27).
constexpr bool IsQuoteByte(char16_t character) {
    return (character & 0xFF) == u'\'';
}

// The text to place between the caller's single quotes ('...'). Every character whose low 8 bits
// are a single quote becomes two ASCII single quotes; every character whose low 8 bits are zero is
// dropped (a statement is a C string, so it could end it); every other character passes unchanged.
// The quoted text therefore can neither end its literal nor cut the statement, whatever it holds.
std::u16string SqlQuoted(std::u16string_view text);

// The position of the quote that ends a literal whose contents start at from: the first
// character at or after from that reaches SQLite as a single quote and is not followed by another
// one (a doubled quote is part of the literal, as SQLite reads it). npos when the literal does
// not end. REQUIRES: from is just past the opening quote (or inside the literal, between pairs).
size_t FindLiteralEnd(std::u16string_view text, size_t from);

// The contents of a literal as SqlQuoted wrote them, back as plain text: each doubled quote
// becomes one ASCII single quote; everything else is unchanged. SqlUnquoted(SqlQuoted(t)) == t
// for every text without quote-like characters other than U+0027 and without NUL-like ones.
std::u16string SqlUnquoted(std::u16string_view literal);

}  // namespace corvana
