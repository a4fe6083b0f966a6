// Where the per-user settings file comes from: the newest older version's settings for a new
// version, and a file that cannot be read set aside and rebuilt from the template.

#include <gtest/gtest.h>

#include "services/PowerClass.h"
#include "services/SettingsRepair.h"
#include "services/TextFile.h"
#include "support/TestHome.h"

namespace corvana {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

// Fixture for the tests below. Each test starts with config.ini delivered by SetUp. The settings
// of each version live in their own folder,
// dataHome()/Tessalynx/corvana_peoplefile/<version>/config.ini.
class SettingsLocation : public testing::TestHome {
protected:
    void SetUp() override { Deliver("config.ini"); }
    std::filesystem::path productFolder() const {
        return dataHome() / "Tessalynx" / "corvana_peoplefile";
    }
    // The default version "7" is the one LocateConfigFile is expected to return in every test
    // here; the other versions serve as older or newer neighbours.
    std::filesystem::path userFile(const std::string& version = "7") const {
        return productFolder() / version / "config.ini";
    }
    std::vector<std::u16string> TemplateLines() const {
        return ReadTextLines(U16(programFolder() / "config.ini"));
    }
    // The template with some values changed, as a user's settings file.
    std::string UserSettings(std::u16string_view path, std::u16string_view options) const {
        std::string bytes;
        auto lines = TemplateLines();
        // The template alternates key lines and value lines, so i steps by two. The check i + 1 <
        // size keeps the value index in range, and an odd trailing line is never read as a key.
        // For example, {"Path", "a", "Options", "b"} visits i = 0 and i = 2 and replaces both
        // values.
        for (size_t i = 0; i + 1 < lines.size(); i += 2) {
            if (lines[i] == u"Path")
                lines[i + 1] = path;
            if (lines[i] == u"Options")
                lines[i + 1] = options;
        }
        for (const auto& line : lines)
            bytes += ToUtf8(line) + "\r\n";
        return bytes;
    }
};

TEST_F(SettingsLocation, AnUnreadableFileIsSetAsideAndRebuiltWithWhatItStillHolds) {
    // The fixed clock sets the stamp in the set-aside name checked below: year, month and day, a
    // dash, then hour and minute.
    platform.SetNow({2026, 12, 12, 10, 0});
    const std::string whole = UserSettings(u"/books/", u"111011030");
    std::string missingKey = whole;
    // Removing the Sorting1 key together with its value line leaves a file that lacks one template
    // key but still holds Path "/books/". The rebuild is expected to carry that value over.
    missingKey.erase(missingKey.find("Sorting1\r\n"),
                     std::string("Sorting1\r\nLastName\r\n").size());
    // Each case names its input bytes and the Path value expected after the rebuild. Cases that
    // carry no Path value expect "---".
    const struct {
        const char* name;
        std::string bytes;
        std::u16string path;  // what "Path" holds afterwards
    } cases[] = {
        {"empty", "", u"---"},
        {"junk", std::string("\x01\x02 not settings \xff", 17), u"---"},
        {"a key missing", missingKey, u"/books/"},
        {"only a key line", "Path", u"---"},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty product folder, so no set-aside or rebuilt file from an
        // earlier case is found.
        std::filesystem::remove_all(productFolder());
        WriteBytes(userFile(), c.bytes);
        PowerClass settings;
        EXPECT_EQ(settings.LocateConfigFile(), U16(userFile())) << c.name;
        EXPECT_EQ(settings.m_settingsRepair, PowerClass::SettingsRepair::Rebuilt) << c.name;
        EXPECT_EQ(settings.m_setAsideSettings, U16(userFile()) + u".set-aside-20261212-1000")
            << c.name;
        // The set-aside copy keeps the unreadable bytes exactly, even when they are empty.
        EXPECT_EQ(ReadBytes(ToFsPath(settings.m_setAsideSettings)), c.bytes) << c.name;
        EXPECT_TRUE(HoldsEveryTemplateKey(ReadTextLines(U16(userFile())), TemplateLines()))
            << c.name;
        EXPECT_EQ(settings.ReadSetting(u"Path"), c.path) << c.name;
    }
}

TEST_F(SettingsLocation, AReadableFileIsLeftAsItIs) {
    // Lines beyond the template's keys do not make a file unreadable. The bytes must come back
    // unchanged, with no repair.
    const std::string whole = UserSettings(u"/books/", u"011011030") + "Extra\r\nline\r\n";
    WriteBytes(userFile(), whole);
    PowerClass settings;
    settings.LocateConfigFile();
    EXPECT_EQ(settings.m_settingsRepair, PowerClass::SettingsRepair::None);
    EXPECT_EQ(ReadBytes(userFile()), whole);
}

// Version folders are ordered part by part as numbers: 6 < 6.9 < 6.10 < 7 < 10. The newest folder
// before 7 that holds settings is 6.10. Folder 6.11 has no config.ini and is skipped, and 10 is
// newer than 7, so it is never taken.
TEST_F(SettingsLocation, ANewVersionStartsFromTheNewestOlderVersion) {
    WriteBytes(userFile("6"), UserSettings(u"/six/", u"111011030"));
    WriteBytes(userFile("6.10"), UserSettings(u"/six-ten/", u"100000007"));
    WriteBytes(userFile("6.9"), UserSettings(u"/six-nine/", u"011011030"));
    WriteBytes(userFile("10"), UserSettings(u"/ten/", u"011011030"));  // newer: not taken
    std::filesystem::create_directories(productFolder() / "6.11");     // no settings in it
    PowerClass settings;
    EXPECT_EQ(settings.LocateConfigFile(), U16(userFile()));
    EXPECT_EQ(settings.ReadSetting(u"Path"), u"/six-ten/");
    EXPECT_EQ(settings.ReadSetting(u"Options"), u"100000007");
    // The copy taken from 6.10 has its Version value rewritten to the current version.
    EXPECT_EQ(settings.ReadSetting(u"Version"), u"7");
    EXPECT_EQ(settings.m_settingsRepair, PowerClass::SettingsRepair::None);
    // The older version's file stays as it was.
    EXPECT_EQ(ReadBytes(userFile("6.10")), UserSettings(u"/six-ten/", u"100000007"));
}

TEST_F(SettingsLocation, WithoutAnOlderVersionTheTemplateIsCopied) {
    PowerClass settings;
    settings.LocateConfigFile();
    // With no older version found, the user file is a byte-for-byte copy of the program folder's
    // template.
    EXPECT_EQ(ReadBytes(userFile()), ReadBytes(programFolder() / "config.ini"));
}

// VersionBefore(a, b) is true only when a is strictly older. "007" equals "7" as a number, so it
// is not before it. "7" comes before "7.1" because it has fewer parts. "8" is after "7.9" because
// the first part decides.
TEST(VersionOrder, ComparesPartsAsNumbers) {
    const struct {
        std::u16string a, b;
        bool before;
    } cases[] = {
        {u"6", u"7", true},    {u"7", u"7", false},    {u"7", u"7.1", true},
        {u"7.1", u"8", true},  {u"9", u"10", true},    {u"6.10", u"6.9", false},
        {u"007", u"7", false}, {u"7.a", u"7.b", true}, {u"8", u"7.9", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionBefore(c.a, c.b), c.before) << ToUtf8(c.a) << " " << ToUtf8(c.b);
}

}  // namespace
}  // namespace corvana
