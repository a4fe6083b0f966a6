#include <gtest/gtest.h>

#include "platform/FileError.h"
#include "services/PowerClass.h"
#include "support/TestHome.h"

namespace corvana {
namespace {

using testing::ReadBytes;
using testing::TestHome;
using testing::WriteBytes;

class SettingsFile : public TestHome {
protected:
    std::filesystem::path file() const { return programFolder() / "config.ini"; }
    PowerClass power;  // no LocateConfigFile: reads the program folder's file
};

TEST_F(SettingsFile, ReadsTheValueAfterTheLastOccurrenceOfTheKey) {
    WriteBytes(file(), "Path\r\none\r\nPath\ntwo\nOptions\nPath\nx\ny\n");
    EXPECT_EQ(power.ReadSetting(u"Path"), u"x");
    EXPECT_EQ(power.ReadSetting(u"Options"), u"Path");
    WriteBytes(file(), "Path\nPath\nx\ny\n");
    EXPECT_EQ(power.ReadSetting(u"Path"), u"Path");  // a consumed value line is never a key
    EXPECT_EQ(power.ReadSetting(u"path"), u"");
    EXPECT_EQ(power.ReadSetting(u"Missing"), u"");
    WriteBytes(file(), "A\n1\nLast");
    EXPECT_EQ(power.ReadSetting(u"Last"), u"");
}

TEST_F(SettingsFile, WritesEveryOccurrenceAndEndsEveryLineWithCrLf) {
    WriteBytes(file(), "Path\none\nPath\ntwo\nOther\nx");
    power.WriteSetting(u"Path", u"n\u00FCw");
    EXPECT_EQ(ReadBytes(file()), "Path\r\nn\xFCw\r\nPath\r\nn\xFCw\r\nOther\r\nx\r\n");
    EXPECT_EQ(power.ReadSetting(u"Path"), u"n\u00FCw");

    power.WriteSetting(u"Absent", u"v");  // an absent key is never added
    EXPECT_EQ(ReadBytes(file()), "Path\r\nn\xFCw\r\nPath\r\nn\xFCw\r\nOther\r\nx\r\n");
}

TEST_F(SettingsFile, LineBreaksInAValueAreWrittenAsBlanks) {
    // Written as they are, the rest of the value would become a key line ("Path") of its own.
    WriteBytes(file(), "SearchTerm\nold\nPath\n/data/\n");
    power.WriteSetting(u"SearchTerm", u"a\r\nPath\n/elsewhere/\u010A\u010D.");
    EXPECT_EQ(ReadBytes(file()), "SearchTerm\r\na  Path /elsewhere/  .\r\nPath\r\n/data/\r\n");
    EXPECT_EQ(power.ReadSetting(u"Path"), u"/data/");
    EXPECT_EQ(power.ReadSetting(u"SearchTerm"), u"a  Path /elsewhere/  .");
}

TEST_F(SettingsFile, ValueEqualToTheKeyIsComparedAgain) {
    // The new value line is compared with the key in turn, so the replacement runs on to the
    // last line, which abandons the write.
    WriteBytes(file(), "K\nold\nnext\nlast\n");
    EXPECT_THROW(power.WriteSetting(u"K", u"K"), FileError);
    EXPECT_EQ(ReadBytes(file()), "K\nold\nnext\nlast\n");
}

TEST_F(SettingsFile, KeyOnTheLastLineAbandonsTheWrite) {
    WriteBytes(file(), "A\n1\nB");
    try {
        power.WriteSetting(u"B", u"2");
        FAIL() << "expected a file error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.kind(), FileError::Kind::InvalidArgument);
    }
    EXPECT_EQ(ReadBytes(file()), "A\n1\nB");
}

TEST_F(SettingsFile, MissingFileIsAFileErrorNamingThePath) {
    try {
        (void)power.ReadSetting(u"Path");
        FAIL() << "expected a file error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.kind(), FileError::Kind::NotFound);
        EXPECT_EQ(error.Message(), U16(file()) + u" was not found.");
    }
    EXPECT_THROW(power.WriteSetting(u"Path", u"x"), FileError);
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(SettingsFile, FailedWriteLeavesTheOldFile) {
    WriteBytes(file(), "Path\nold\n");
    platform.SetWriteBudget(5);
    EXPECT_THROW(power.WriteSetting(u"Path", u"new value"), FileError);
    platform.SetWriteBudget(std::nullopt);
    EXPECT_EQ(ReadBytes(file()), "Path\nold\n");
}

TEST_F(SettingsFile, LocateCopiesTheTemplateOnceBelowTheUsersDataFolder) {
    WriteBytes(file(), "Product ID\ncorvana_peoplefile\nVersion\n7\nPath\n---\n");
    const std::u16string located = power.LocateConfigFile();
    const auto expected = dataHome() / "Tessalynx" / "corvana_peoplefile" / "7" / "config.ini";
    EXPECT_EQ(located, U16(expected));
    EXPECT_EQ(power.m_configPath, located);
    EXPECT_EQ(ReadBytes(expected), ReadBytes(file()));

    power.WriteSetting(u"Path", u"/data/");
    WriteBytes(file(), "Product ID\ncorvana_peoplefile\nVersion\n7\nPath\nchanged template\n");
    PowerClass again;
    EXPECT_EQ(again.LocateConfigFile(), U16(expected));
    EXPECT_EQ(again.ReadSetting(u"Path"), u"/data/");  // an existing user file is kept
}

TEST_F(SettingsFile, LocateFallsBackToTheProgramFolderFile) {
    WriteBytes(file(), "Product ID\ncorvana_peoplefile\nVersion\n7\n");
    // A data folder that cannot be created: the per-user copy cannot exist.
    WriteBytes(dataHome(), "a file where the folder should be");
    EXPECT_EQ(power.LocateConfigFile(), U16(file()));
    EXPECT_EQ(power.m_configPath, U16(file()));
}

TEST(SettingsFileNoAppData, WithoutAppDataNoFoldersAreMade) {
    TestPlatform base;
    auto settings = base.settings();
    settings.dataHome.clear();
    TestPlatform platform(settings);
    ScopedPlatform installed(platform);
    WriteBytes(platform.programFolder() / "config.ini", "Product ID\nx\nVersion\n7\n");
    PowerClass power;
    EXPECT_EQ(power.LocateConfigFile(), FromFsPath(platform.programFolder() / "config.ini"));
    EXPECT_FALSE(std::filesystem::exists(base.settings().dataHome / "Tessalynx"));
}

}  // namespace
}  // namespace corvana
