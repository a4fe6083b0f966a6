/*
 * Converts text between UTF-16, UTF-8 and Windows-1252 bytes. Malformed UTF-8 or UTF-16 becomes
 * U+FFFD instead of failing. NarrowCp1252 tries a direct byte first, then merges a combining mark
 * into the previous byte, then uses the fallback table. The Widen functions map each byte to
 * exactly one code unit, so byte offsets equal character offsets.
 */
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace corvana {
namespace {

#include "platform/Cp1252Fallback.inc"

// Windows-1252 code points of the bytes 0x80..0x9F; undefined bytes map to themselves.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The caller passes at most U+10FFFF. For example, U+00E9 gives 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // For example, U+1F600 becomes 0xD83D 0xDE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

// Length of a UTF-8 sequence from its lead byte, 0 for an invalid lead byte.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 would exceed U+10FFFF.
    // Continuation bytes 0x80..0xBF also return 0.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool IsSurrogateLead(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsSurrogateTrail(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool IsCombiningMark(char16_t unit) {
    return unit >= 0x0300 && unit <= 0x036F;
}

// The nearest Windows-1252 text of a character that code page has no byte for.
std::string_view FallbackOf(char16_t character) {
    // lower_bound requires kCp1252Fallbacks to be sorted ascending by character.
    const auto* found = std::lower_bound(
        std::begin(kCp1252Fallbacks), std::end(kCp1252Fallbacks), character,
        [](const Cp1252Fallback& entry, char16_t wanted) { return entry.character < wanted; });
    if (found != std::end(kCp1252Fallbacks) && found->character == character)
        return found->bytes;
    return "?";
}

// The byte of the letter that base followed by mark makes, or -1 when Windows-1252 has none.
int ComposedByte(char base, char16_t mark) {
    const auto baseByte = static_cast<unsigned char>(base);
    for (const auto& entry : kCp1252Compositions) {
        if (entry.base == baseByte && entry.mark == mark)
            return entry.composed;
    }
    return -1;
}

// Length in code units of the character that starts at text[i].
size_t CharacterLength(std::u16string_view text, size_t i) {
    return IsSurrogateLead(text[i]) && i + 1 < text.size() && IsSurrogateTrail(text[i + 1]) ? 2 : 1;
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            char32_t cp = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            AppendUtf8(out, cp);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        int length = SequenceLength(lead);
        // A bad lead byte or a sequence cut off by the end produces one U+FFFD, and decoding
        // resumes at the very next byte.
        if (length == 0 || i + length > text.size()) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        // The mask 0x7F >> length keeps the lead's payload bits: 0x1F for two bytes, 0x0F for
        // three and 0x07 for four.
        char32_t cp = length == 1 ? lead : (lead & (0x7F >> length));
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        // Two-byte overlongs are already excluded by SequenceLength.
        bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
        if (!valid || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += u'\uFFFD';
            // On any invalid sequence only one byte is consumed, so a valid sequence starting
            // inside it is still decoded.
            ++i;
            continue;
        }
        AppendUtf16(out, cp);
        i += length;
    }
    return out;
}

std::string NarrowCp1252(std::u16string_view text, std::u16string* replaced) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t character = text[i];
        if (character < 0x80) {
            out += static_cast<char>(character);
            continue;
        }
        // Latin-1 characters map to their own byte, for example U+00E9 to 0xE9.
        const int byte = Cp1252ByteOf(character);
        if (byte >= 0) {
            out += static_cast<char>(byte);
            continue;
        }
        const size_t length = CharacterLength(text, i);
        if (IsCombiningMark(character)) {
            // When the table lists the previous output byte with this mark, that byte is replaced,
            // so a decomposed letter narrows to one byte. Otherwise the mark adds nothing to the
            // output but is still recorded.
            const int composed = out.empty() ? -1 : ComposedByte(out.back(), character);
            if (composed >= 0) {
                out.back() = static_cast<char>(composed);
                continue;
            }
        } else {
            // A surrogate pair becomes a single "?" because the fallback table is searched by one
            // code unit.
            out += length == 2 ? std::string_view("?") : FallbackOf(character);
        }
        if (replaced != nullptr)
            AppendNewCharacters(*replaced, text.substr(i, length));
        // This skips the trail unit of a pair so it is not narrowed again.
        i += length - 1;
    }
    return out;
}

void AppendNewCharacters(std::u16string& into, std::u16string_view list) {
    // The list stays free of duplicates in first-seen order, and surrogate pairs are compared as
    // one character.
    for (size_t i = 0; i < list.size();) {
        const std::u16string_view character = list.substr(i, CharacterLength(list, i));
        if (into.find(character) == std::u16string::npos)
            into += character;
        i += character.size();
    }
}

std::string NarrowLow8(std::u16string_view text) {
    std::string out(text.size(), '\0');
    // Only the low byte is kept, which is not an encoding. For example, U+0141 becomes 0x41.
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(text[i] & 0xFF);
    return out;
}

std::u16string WidenLatin1(std::string_view bytes) {
    std::u16string out(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        out[i] = static_cast<unsigned char>(bytes[i]);
    return out;
}

std::u16string WidenCp1252(std::string_view bytes) {
    std::u16string out;
    WidenCp1252Into(bytes, out);
    return out;
}

void WidenCp1252Into(std::string_view bytes, std::u16string& out) {
    // resize reuses the caller's buffer. Only bytes 0x80..0x9F go through the table.
    out.resize(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto byte = static_cast<unsigned char>(bytes[i]);
        out[i] = (byte >= 0x80 && byte <= 0x9F) ? kCp1252High[byte - 0x80] : char16_t{byte};
    }
}

int Cp1252ByteOf(char16_t character) {
    // Code points 0x80..0x9F are not returned directly; they get a byte only when kCp1252High
    // holds them. Anything else returns -1.
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return character;
    for (size_t i = 0; i < kCp1252High.size(); ++i) {
        if (kCp1252High[i] == character)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

std::u16string AsciiToU16(std::string_view ascii) {
    // Non-ASCII bytes are widened as Latin-1 rather than rejected.
    return WidenLatin1(ascii);
}

}  // namespace corvana
