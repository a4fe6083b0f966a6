/*
 * Escapes text for the inside of an SQL string literal and reverses it: SqlQuoted doubles each
 * quote and drops NUL, FindLiteralEnd walks a statement to the quote that closes a literal while
 * skipping doubled pairs, and SqlUnquoted collapses each pair back to one quote.
 */
#include "store/SqlText.h"

namespace corvana {

std::u16string SqlQuoted(std::u16string_view text) {
    std::u16string quoted;
    quoted.reserve(text.size() + 2);
    for (char16_t character : text) {
        if (IsQuoteByte(character)) {
            quoted += u"''";
        } else if (character != u'\0') {
            quoted += character;
        }
    }
    return quoted;
}

size_t FindLiteralEnd(std::u16string_view text, size_t from) {
    for (size_t i = from; i < text.size(); ++i) {
        if (!IsQuoteByte(text[i]))
            continue;
        if (i + 1 < text.size() && IsQuoteByte(text[i + 1])) {
            ++i;  // a doubled quote stands for one quote inside the literal
            continue;
        }
        return i;
    }
    return std::u16string_view::npos;
}

std::u16string SqlUnquoted(std::u16string_view literal) {
    std::u16string text;
    text.reserve(literal.size());
    for (size_t i = 0; i < literal.size(); ++i) {
        // A quote not followed by another, such as a lone or trailing one, is copied as it stands,
        // so SqlUnquoted never fails on any input.
        if (IsQuoteByte(literal[i]) && i + 1 < literal.size() && IsQuoteByte(literal[i + 1])) {
            text += literal[i];
            ++i;
        } else {
            text += literal[i];
        }
    }
    return text;
}

}  // namespace corvana
