/*
 * Builds the message about characters that narrowing to Windows-1252 changed:
 * ReplacedCharactersList pairs each replaced character with its narrowed-then-widened form, and
 * ReportReplacedCharacters shows that list below text 900 only when there is something to list.
 */
#include "store/ReplacedCharacters.h"

#include "platform/Text.h"
#include "services/Messages.h"

namespace corvana {
namespace {

constexpr char16_t kDottedCircle = u'\u25CC';

bool IsCombiningMark(char16_t unit) {
    // Only U+0300..U+036F counts, so a combining mark outside this block gets no dotted circle.
    return unit >= 0x0300 && unit <= 0x036F;
}

bool IsSurrogatePairAt(std::u16string_view text, size_t i) {
    // A high surrogate at the end, or one not followed by a low surrogate, is taken as one unit on
    // its own.
    return text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
           text[i + 1] <= 0xDFFF;
}

}  // namespace

std::u16string ReplacedCharactersList(std::u16string_view replaced) {
    std::u16string list;
    for (size_t i = 0; i < replaced.size();) {
        const std::u16string_view character =
            replaced.substr(i, IsSurrogatePairAt(replaced, i) ? 2 : 1);
        if (!list.empty())
            list += u", ";
        if (IsCombiningMark(character.front()))
            list += kDottedCircle;
        list += character;
        list += u" (";
        // The round trip through NarrowCp1252 shows what the database holds for the character.
        list += WidenCp1252(NarrowCp1252(character));
        list += u')';
        i += character.size();
    }
    return list;
}

std::u16string StoredForm(std::u16string_view text) {
    std::u16string withoutNul(text);
    std::erase(withoutNul, u'\0');  // as SqlQuoted drops it, before the narrowing
    return WidenCp1252(NarrowCp1252(withoutNul));
}

void ReportReplacedCharacters(const CTranslation& translation, std::u16string_view replaced) {
    if (replaced.empty())
        return;
    ShowMessageText(
        translation,
        translation.GetText(kReplacedCharactersText) + u"\n\n" + ReplacedCharactersList(replaced),
        ui::Buttons::Ok, ui::Icon::Exclamation);
}

}  // namespace corvana
