/*
 * Checks how the platform text layer converts between UTF-16 text and Windows-1252 bytes, raw
 * 8-bit code units and UTF-8. WidenCp1252 and Cp1252ByteOf are checked as inverses byte by byte.
 * NarrowCp1252 is checked against a table of inputs, each with the exact bytes it must give and
 * the characters it must report as replaced. A sweep over every 16-bit unit guards that only the
 * quote, CR and LF themselves narrow to a quote, NUL, CR or LF byte.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace corvana {
namespace {

// Every byte must widen to one UTF-16 unit and map back to the same byte. The five bytes
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) widen to the C1 control with the
// same code instead of to a replacement.
TEST(Text, Cp1252WidensEveryByteAndKeepsUndefinedOnes) {
    struct Case {
        unsigned char byte;
        char16_t expected;
    } cases[] = {{0x41, u'A'},      {0xFC, u'\u00FC'}, {0x80, u'\u20AC'}, {0xAC, u'\u00AC'},
                 {0x9F, u'\u0178'}, {0x81, u'\u0081'}, {0x8D, u'\u008D'}, {0x8F, u'\u008F'},
                 {0x90, u'\u0090'}, {0x9D, u'\u009D'}, {0x00, u'\0'}};
    for (const auto& c : cases) {
        std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(WidenCp1252(byte), std::u16string(1, c.expected)) << int(c.byte);
        EXPECT_EQ(Cp1252ByteOf(c.expected), c.byte) << int(c.byte);
    }
    // A character with no byte at all gives -1, which the narrowing test below uses to decide
    // whether a text fits.
    EXPECT_EQ(Cp1252ByteOf(u'\u0100'), -1);
    EXPECT_EQ(Cp1252ByteOf(u'\u4E2D'), -1);
}

// Each case lists the characters expected in the replaced list once each, in first-seen order. An
// empty list means every character had a byte, or joined with its combining mark into a character
// that has one. Characters with no nearby Windows-1252 character become '?'.
TEST(Text, NarrowsToWindows1252OrTheNearestCharacter) {
    struct Case {
        const char* name;
        std::u16string text;
        std::string bytes;
        std::u16string replaced;
    } cases[] = {
        {"ASCII", u"Smith & Co. 42", "Smith & Co. 42", u""},
        {"Latin-1 letters", u"J\u00FCrgen \u00C6\u00F8", "J\xFCrgen \xC6\xF8", u""},
        {"euro sign", u"\u20AC", "\x80", u""},
        {"curly quotes and dashes", u"\u201Ca\u201D \u2018b\u2019 \u2013 \u2014",
         "\x93"
         "a\x94 \x91"
         "b\x92 \x96 \x97",
         u""},
        {"ellipsis, dagger, trade mark", u"\u2026\u2020\u2122", "\x85\x86\x99", u""},
        {"letters Windows-1252 has above 0xFF", u"\u0160\u0161\u017D\u017E\u0152\u0153\u0178",
         "\x8A\x9A\x8E\x9E\x8C\x9C\x9F", u""},
        {"undefined bytes keep their code", u"\u0081\u008D\u008F\u0090\u009D",
         "\x81\x8D\x8F\x90\x9D", u""},
        {"stroke letters", u"\u0141\u0142\u0110\u0111\u0126\u0127", "LlDdHh",
         u"\u0141\u0142\u0110\u0111\u0126\u0127"},
        {"accents stripped", u"\u017A\u0107\u0119\u0105\u0144 \u1EC5 \u01D8", "zcean e u",
         u"\u017A\u0107\u0119\u0105\u0144\u1EC5\u01D8"},
        {"to a Windows-1252 letter", u"\u01FC\u01FF", "\xC6\xF8", u"\u01FC\u01FF"},
        {"ligatures", u"\u01C6\u0133", "dzij", u"\u01C6\u0133"},
        {"each replaced character listed once", u"\u0141\u00F3d\u017A \u0141\u00F3d\u017A",
         "L\xF3"
         "dz L\xF3"
         "dz",
         u"\u0141\u017A"},
        {"Cyrillic and CJK", u"\u0418\u0432\u0430\u043D \u4E2D\u6587", "???? ??",
         u"\u0418\u0432\u0430\u043D\u4E2D\u6587"},
        {"C1 controls without a byte", u"\u0080\u0085", "??", u"\u0080\u0085"},
        {"typographic spaces and hyphens", u"a\u00A0b\u2009c\u2011d\u2212e",
         "a\xA0"
         "b c-d-e",
         u"\u2009\u2011\u2212"},
        {"fullwidth letters", u"\uFF21\uFF42\uFF13", "Ab3", u"\uFF21\uFF42\uFF13"},
        {"a surrogate pair is one character", u"a\U0001F600b\U0001F600", "a?b?", u"\U0001F600"},
        {"unpaired surrogates", std::u16string{u'a', 0xD800, u'b', 0xDC00}, "a?b?",
         std::u16string{0xD800, 0xDC00}},
        {"combining mark joins its letter", u"e\u0301 A\u030A n\u0303", "\xE9 \xC5 \xF1", u""},
        {"combining mark without a joined letter", u"e\u0323 \u0301", "e ", u"\u0323\u0301"},
        {"quote-like characters are no quote", u"\u02BC\uFF07\u2032\u0127", "???h",
         u"\u02BC\uFF07\u2032\u0127"},
        {"NUL, CR and LF stay", std::u16string(u"a\0\r\n", 4), std::string("a\0\r\n", 4), u""},
    };
    for (const auto& c : cases) {
        std::u16string replaced = u"\u0141";  // appended to, and not listed twice
        EXPECT_EQ(NarrowCp1252(c.text, &replaced), c.bytes) << c.name;
        // The expected list starts with the same seed, so a case that replaces the seed character,
        // such as the stroke letters, must still show it only once.
        std::u16string expected = u"\u0141";
        AppendNewCharacters(expected, c.replaced);
        EXPECT_EQ(replaced, expected) << c.name;
        // The call without a list must give the same bytes, so asking for the replaced characters
        // never changes the output.
        EXPECT_EQ(NarrowCp1252(c.text), c.bytes) << c.name;
        // A text fits only if each single code unit has its own byte. A letter followed by a
        // combining mark narrows to one byte, so it is left out of the read-back check.
        const bool fits = std::all_of(c.text.begin(), c.text.end(),
                                      [](char16_t unit) { return Cp1252ByteOf(unit) >= 0; });
        if (fits) {
            EXPECT_EQ(WidenCp1252(c.bytes), c.text) << c.name;  // texts that fit read back
        }
    }
}

// Widening any byte and narrowing it again must restore that byte without reporting a replacement,
// and that includes NUL and the five undefined bytes.
TEST(Text, EveryByteReadsBackAsTheByteItWas) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string bytes(1, static_cast<char>(byte));
        std::u16string replaced;
        EXPECT_EQ(NarrowCp1252(WidenCp1252(bytes), &replaced), bytes) << byte;
        EXPECT_TRUE(replaced.empty()) << byte;
    }
}

TEST(Text, OnlyTheQuoteNulAndLineBreaksNarrowToThoseBytes) {
    // The quoting of statements and the lines of the settings file rely on this.
    for (char32_t unit = 1; unit <= 0xFFFF; ++unit) {
        // The counter is char32_t so the loop can reach 0xFFFF without wrapping. Each value is
        // narrowed as a lone unit, so lone surrogates are covered too.
        const char16_t character = static_cast<char16_t>(unit);
        // The quote, CR and LF are meant to narrow to themselves, and NUL is skipped by starting
        // at 1, so only other characters are checked.
        if (character == u'\'' || character == u'\r' || character == u'\n')
            continue;
        const std::string bytes = NarrowCp1252(std::u16string_view(&character, 1));
        // The view is given length 4 so that the embedded NUL is part of the search set.
        ASSERT_EQ(bytes.find_first_of(std::string_view("'\0\r\n", 4)), std::string::npos)
            << std::hex << static_cast<uint32_t>(unit);
    }
}

TEST(Text, RawCodeUnitConversions) {
    // NarrowLow8 keeps only the low byte of each unit, with no Windows-1252 mapping: 0x20AC gives
    // 0xAC, 0x0127 gives 0x27, the quote, and 0x0100 gives NUL. WidenLatin1 turns 0x80 into
    // U+0080, where WidenCp1252 gives the euro sign.
    EXPECT_EQ(NarrowLow8(u"a\u00FC\u20AC\u0127\u0100"), std::string("a\xFC\xAC'\0", 5));
    EXPECT_EQ(WidenLatin1("\xFC\x80"), u"\u00FC\u0080");
}

// Invalid UTF-8 becomes U+FFFD: a stray 0xFF, a truncated lead byte, and each byte of an overlong
// three-byte form separately. An unpaired surrogate is written as the UTF-8 form of U+FFFD.
TEST(Text, Utf8RoundTripsAndReplacesInvalidInput) {
    const std::u16string text = u"K\u00F6ln \u20AC \U0001F600";
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
    EXPECT_EQ(ToUtf8(u"\u00FC"), "\xC3\xBC");
    EXPECT_EQ(FromUtf8("a\xFF"
                       "b"),
              u"a\uFFFDb");
    EXPECT_EQ(FromUtf8("\xC3"), u"\uFFFD");
    EXPECT_EQ(FromUtf8("\xE0\x80\x80"), u"\uFFFD\uFFFD\uFFFD");  // overlong
    EXPECT_EQ(ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace corvana
