#pragma once
// The one way a text enters an SQL statement, and the way back out of a statement text.
//
// Statements reach SQLite narrowed with NarrowCp1252 (platform/Text.h), which turns only U+0027
// into a single quote byte and only U+0000 into a NUL byte; every other character, replaced or
// not, becomes bytes that are neither. So the quote is the only character that can end a literal
// and NUL the only one that can cut a statement short.

#include <cstddef>
#include <string>
#include <string_view>

namespace corvana {

// True for the one character that reaches SQLite as a single quote.
constexpr bool IsQuoteByte(char16_t character) {
    return character == u'\'';
}

// The text to place between the caller's single quotes ('...'). Every single quote becomes two;
// every U+0000 is dropped (a statement is a C string, so it could end it); every other character
// passes unchanged. The quoted text therefore can neither end its literal nor cut the statement,
// whatever it holds.
std::u16string SqlQuoted(std::u16string_view text);

// The position of the quote that ends a literal whose contents start at from: the first single
// quote at or after from that is not followed by another one (a doubled quote is part of the
// literal, as SQLite reads it). npos when the literal does not end.
// REQUIRES: from is just past the opening quote (or inside the literal, between pairs).
size_t FindLiteralEnd(std::u16string_view text, size_t from);

// The contents of a literal as SqlQuoted wrote them, back as plain text: each doubled quote
// becomes one single quote; everything else is unchanged. SqlUnquoted(SqlQuoted(t)) == t for
// every text without U+0000.
std::u16string SqlUnquoted(std::u16string_view literal);

}  // namespace corvana
