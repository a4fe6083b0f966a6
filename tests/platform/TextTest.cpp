#include "platform/Text.h"

#include <gtest/gtest.h>

namespace corvana {
namespace {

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
    EXPECT_EQ(Cp1252ByteOf(u'\u0100'), -1);
    EXPECT_EQ(Cp1252ByteOf(u'\u4E2D'), -1);
}

TEST(Text, NarrowKeepsTheLowEightBits) {
    EXPECT_EQ(NarrowLow8(u"a\u00FC\u20AC\u0127\u0100"), std::string("a\xFC\xAC'\0", 5));
    EXPECT_EQ(WidenLatin1("\xFC\x80"), u"\u00FC\u0080");
}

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
