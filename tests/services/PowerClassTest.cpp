/*
 * Pins PowerClass's helpers: the number and text conversions, the day count, and splitting and
 * joining lists through its member lists. It also covers the scrambling of stored values and the
 * file, registry and system queries made through the installed test platform. The conversion and
 * scrambling tests need no fixture. PowerFiles uses TestHome, so file copies, the clock, the write
 * budget and registry values stay within the test platform.
 */
#include "services/PowerClass.h"

#include <gtest/gtest.h>

#include "platform/Text.h"
#include "support/TestHome.h"

namespace corvana {
namespace {

using testing::ReadBytes;
using testing::TestHome;
using testing::WriteBytes;

// DigitsToInt reads each character as a decimal digit, with a non-digit counting as zero, so
// "12a4" gives 1204 and " 42 " gives 420. HexToInt takes 0-9 and a-f, so the upper-case C of
// "040C" counts as zero and gives 0x400, 1024. Both wrap in 32 bits: the ten digits of
// "2147483648" give INT32_MIN, and in hex the first two digits shift out.
TEST(Conversions, DigitsAndHex) {
    struct Case {
        std::u16string_view text;
        int32_t digits, hex;
    } cases[] = {
        {u"", 0, 0},
        {u"0407", 407, 1031},
        {u"040C", 400, 1024},
        {u"12a4", 1204, 0x12a4},
        {u"-5", 5, 5},
        {u"4080ff", 408000, 0x4080ff},
        {u"007", 7, 7},
        {u" 42 ", 420, 0x420},
        {u"2147483648", INT32_MIN, 0x47483648},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PowerClass::DigitsToInt(c.text), c.digits)
            << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(PowerClass::HexToInt(c.text), c.hex) << std::string(c.text.begin(), c.text.end());
    }
}

// ColorToHex writes the lowest byte first and drops the top byte, so 0xFF8040 gives "4080ff".
// PadWithZeros pads on the left and never cuts a longer text.
TEST(Conversions, TextPaddingColoursAndCounts) {
    EXPECT_EQ(PowerClass::IntToText(-12), u"-12");
    EXPECT_EQ(PowerClass::PadWithZeros(u"7", 2), u"07");
    EXPECT_EQ(PowerClass::PadWithZeros(u"123", 2), u"123");
    EXPECT_EQ(PowerClass::PadWithZeros(u"", 3), u"000");
    EXPECT_EQ(PowerClass::ColorToHex(0), u"000000");
    EXPECT_EQ(PowerClass::ColorToHex(0x0000FF), u"ff0000");
    EXPECT_EQ(PowerClass::ColorToHex(0x40 | 0x80 << 8 | 0xFF << 16), u"4080ff");
    EXPECT_EQ(PowerClass::ColorToHex(0xAB000000), u"000000");
    EXPECT_EQ(PowerClass::CountSemicolons(u";a;;b;"), 4);
}

// Days count from 2000-01-01 as day 1, so 2000-03-01 is 31 + 29 + 1 = 61. Month 13 day 0 lands on
// the last day of December: 12-12 is 9843, and 19 days more give 9862. Leading zeros in month or
// day are read as digits: 2001-03-01 is 366 + 59 + 1 = 426.
TEST(Conversions, DayNumber) {
    struct Case {
        std::u16string_view year, month, day;
        int32_t expected;
    } cases[] = {
        {u"2000", u"1", u"1", 1},      {u"2000", u"3", u"1", 61},    {u"2001", u"1", u"1", 367},
        {u"2004", u"3", u"1", 1522},   {u"1999", u"5", u"5", 125},   {u"2100", u"3", u"1", 36586},
        {u"2026", u"12", u"12", 9843}, {u"2026", u"13", u"0", 9862}, {u"2001", u"03", u"01", 426},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PowerClass::DayNumber(c.year, c.month, c.day), c.expected)
            << std::string(c.year.begin(), c.year.end()) << "-"
            << std::string(c.month.begin(), c.month.end());
    }
    // An absurd year is worked out at once and wraps like 32-bit arithmetic.
    (void)PowerClass::DayNumber(u"999999999", u"99999", u"1");
}

// Split fills m_splitList, keeping an empty piece before or after any separator, but an empty text
// gives no pieces at all. Join empties m_lineList while joining, so a second call without new
// lines gives an empty text.
TEST(Lists, SplitAndJoin) {
    PowerClass power;
    power.Split(u"", u";");
    EXPECT_TRUE(power.m_splitList.empty());
    power.Split(u"10;20;", u";");
    EXPECT_EQ(power.m_splitList, (std::vector<std::u16string>{u"10", u"20", u""}));
    power.Split(u"abc", u";");
    EXPECT_EQ(power.m_splitList, (std::vector<std::u16string>{u"abc"}));
    power.Split(u";", u";");
    EXPECT_EQ(power.m_splitList, (std::vector<std::u16string>{u"", u""}));

    EXPECT_EQ(power.Join(u";"), u"");
    power.m_lineList = {u"a"};
    EXPECT_EQ(power.Join(u";"), u"a");
    EXPECT_TRUE(power.m_lineList.empty());
    power.m_lineList = {u"", u""};
    EXPECT_EQ(power.Join(u";"), u";");
    power.m_lineList = {u"80", u"40", u"150"};
    EXPECT_EQ(power.Join(u";"), u"80;40;150");
}

// Each character is shifted by the key character at its position, and Unscramble subtracts it
// back. A tab is not shifted but is written after the marker "x$%", which is why "ab\tc" holds
// "x$%\t" from position 2.
TEST(Scrambling, RoundTripsEveryKindOfText) {
    const std::u16string_view key = u"qzr8mkt";
    const std::u16string_view texts[] = {u"",
                                         u"secret",
                                         u"tab\there",
                                         u"\t",
                                         u"a\u00FCb",
                                         u"\u20AC\u0100x$%",
                                         u"x$%",
                                         u"longer password of 50 characters 123456789012345",
                                         u"\x01\x02\x03\x04\x05"};
    for (auto text : texts) {
        const std::u16string scrambled = PowerClass::Scramble(text, key);
        EXPECT_EQ(PowerClass::Unscramble(scrambled, key), text);
    }
    const std::u16string scrambled = PowerClass::Scramble(u"ab\tc", key);
    EXPECT_EQ(scrambled.substr(2, 4), u"x$%\t");
    EXPECT_EQ(scrambled[0], u'a' + u'q');
    // Shifted characters lie between 64 and 252 as the settings file's bytes: 0x80..0x9F are
    // given as the Windows-1252 characters of those bytes (" " + "q" is 0x91, U+2018).
    EXPECT_EQ(PowerClass::Scramble(u" ", key), u"\u2018");
    for (char16_t c : PowerClass::Scramble(u" ~Az09d", key)) {
        EXPECT_GE(Cp1252ByteOf(c), 64);
        EXPECT_LE(Cp1252ByteOf(c), 252);
    }
}

TEST(Scrambling, MarkerAtTheEndIsShiftedLikeOtherCharacters) {
    const std::u16string_view key = u"qzr8mkt";
    const std::u16string text = u"abx$%";
    std::u16string expected = text;
    for (size_t i = 0; i < text.size(); ++i)
        expected[i] = text[i] - key[i];
    EXPECT_EQ(PowerClass::Unscramble(text, key), expected);
}

class PowerFiles : public TestHome {};

// Timestamp writes the platform's current time as a four-digit year and two digits each for month,
// day, hour and minute.
TEST_F(PowerFiles, ProgramFolderFileTestsAndCopies) {
    PowerClass power;
    EXPECT_EQ(power.ProgramFolder(), U16(programFolder()));
    EXPECT_EQ(power.Timestamp(), u"202612120930");
    platform.SetNow({2015, 3, 7, 9, 5});
    EXPECT_EQ(power.Timestamp(), u"201503070905");

    auto source = platform.home() / "source.sqlite";
    WriteBytes(source, "data");
    EXPECT_TRUE(power.FileExists(U16(source)));
    EXPECT_TRUE(power.FileExists(U16(platform.home())));
    EXPECT_FALSE(power.FileExists(U16(platform.home() / "nothing")));

    // A target ending in "/" names a folder to copy into under the source's name. An existing
    // folder without the slash also works, and any other target is the new file's name.
    EXPECT_TRUE(power.CopyFileTo(U16(source), U16(platform.home() / "folder") + u"/", false));
    EXPECT_EQ(ReadBytes(platform.home() / "folder" / "source.sqlite"), "data");
    EXPECT_TRUE(power.CopyFileTo(U16(source), U16(platform.home() / "folder"), false));  // existing
    EXPECT_TRUE(power.CopyFileTo(U16(source), U16(platform.home() / "named.bin"), false));
    EXPECT_EQ(ReadBytes(platform.home() / "named.bin"), "data");
    // A missing source or a folder source fails without creating the target. A write that fails
    // for lack of budget leaves the earlier copy whole.
    EXPECT_FALSE(
        power.CopyFileTo(U16(platform.home() / "missing"), U16(platform.home() / "m.bin"), false));
    EXPECT_FALSE(std::filesystem::exists(platform.home() / "m.bin"));
    EXPECT_FALSE(power.CopyFileTo(U16(platform.home()), U16(platform.home() / "m.bin"), false));
    platform.SetWriteBudget(0);
    EXPECT_FALSE(power.CopyFileTo(U16(source), U16(platform.home() / "named.bin"), false));
    platform.SetWriteBudget(std::nullopt);
    EXPECT_EQ(ReadBytes(platform.home() / "named.bin"), "data");

    WriteBytes(source, "line one\r\nsecond [1031] line\n");
    // Lines are compared without their line ends, so a search text holding a CR finds nothing,
    // even where the file has one.
    EXPECT_TRUE(power.FileContainsText(U16(source), u"[1031]"));
    EXPECT_TRUE(power.FileContainsText(U16(source), u"line one"));
    EXPECT_FALSE(power.FileContainsText(U16(source), u"one\r"));
    EXPECT_FALSE(power.FileContainsText(U16(source), u"[1033]"));
}

TEST_F(PowerFiles, RegistryThroughThePowerClass) {
    PowerClass power;
    // An unknown hive number reads like a missing key. The shell folders key answers AppData with
    // the test platform's data folder.
    EXPECT_EQ(power.ReadRegistryText(CurrentUser, u"x"), kRegistryKeyNotFound);
    EXPECT_EQ(power.ReadRegistryText(7, u"x"), kRegistryKeyNotFound);
    EXPECT_EQ(power.ReadRegistryText(ShellFolders, u"AppData"), U16(dataHome()));

    power.m_registryKey = u"Software\\Tessalynx\\Tessalynx Meridane";
    EXPECT_EQ(power.ReadRegistryText(CurrentUser, u"active"), u"");
    // The value is stored as 8-bit text, so a character outside that range reads back as its plain
    // letter. A number value under the same name reads as kNoRegSz.
    power.WriteRegistryText(u"active", u"1\u0101");
    EXPECT_EQ(power.ReadRegistryText(CurrentUser, u"active"), u"1a");  // as 8-bit text
    platform.WriteRegistryNumber(RegistryHive::LocalMachine, power.m_registryKey, u"active", 1);
    EXPECT_EQ(power.ReadRegistryText(LocalMachine, u"active"), kNoRegSz);
    power.DeleteRegistryValue(LocalMachineRoot, u"active");
    power.DeleteRegistryValue(CurrentUserRoot, u"active");
    power.DeleteRegistryValue(CurrentUserRoot, u"active");  // already gone: ignored
    EXPECT_EQ(power.ReadRegistryText(LocalMachine, u"active"), u"");
    EXPECT_EQ(power.ReadRegistryText(CurrentUser, u"active"), u"");
}

TEST_F(PowerFiles, NewerThanXpFromTheProductName) {
    PowerClass power;
    // Product names of Windows XP and Windows 2000 count as not newer, while a missing os-release
    // file and a Linux name count as newer.
    EXPECT_TRUE(power.IsNewerThanXp());  // no os-release: unknown counts as newer
    EXPECT_EQ(power.m_registryKey.size(), 47u);
    WriteBytes(platform.settings().osRelease, "PRETTY_NAME=\"Windows XP\"\n");
    EXPECT_FALSE(power.IsNewerThanXp());
    WriteBytes(platform.settings().osRelease, "PRETTY_NAME=\"Windows 2000\"\n");
    EXPECT_FALSE(power.IsNewerThanXp());
    WriteBytes(platform.settings().osRelease, "PRETTY_NAME=\"Debian GNU/Linux 12\"\n");
    EXPECT_TRUE(power.IsNewerThanXp());
}

}  // namespace
}  // namespace corvana
