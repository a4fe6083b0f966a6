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
    // U+010A and U+010D are letters, stored as their letters without the accent.
    power.WriteSetting(u"SearchTerm", u"a\r\nPath\n/elsewhere/\u010A\u010D.");
    EXPECT_EQ(ReadBytes(file()), "SearchTerm\r\na  Path /elsewhere/Cc.\r\nPath\r\n/data/\r\n");
    EXPECT_EQ(power.ReadSetting(u"Path"), u"/data/");
    EXPECT_EQ(power.ReadSetting(u"SearchTerm"), u"a  Path /elsewhere/Cc.");
}

TEST_F(SettingsFile, ValuesAreWindows1252AndEveryByteReadsBackAsItWas) {
    // An older file may hold any byte in a value; reading and writing it back keeps each byte.
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte) {
        if (byte != '\r' && byte != '\n')
            everyByte += static_cast<char>(byte);
    }
    WriteBytes(file(), "SearchTerm\r\n" + everyByte + "\r\nOther\r\nx\r\n");
    power.WriteSetting(u"SearchTerm", power.ReadSetting(u"SearchTerm"));
    EXPECT_EQ(ReadBytes(file()), "SearchTerm\r\n" + everyByte + "\r\nOther\r\nx\r\n");

    // Typed text: the euro sign and curly quotes have their bytes; other letters lose the accent.
    power.WriteSetting(u"SearchTerm", u"\u20AC \u201Cx\u201D \u0141\u00F3d\u017A \u4E2D");
    EXPECT_EQ(ReadBytes(file()),
              "SearchTerm\r\n\x80 \x93x\x94 L\xF3"
              "dz ?\r\nOther\r\nx\r\n");
    EXPECT_EQ(power.ReadSetting(u"SearchTerm"), u"\u20AC \u201Cx\u201D L\u00F3dz ?");
}

TEST_F(SettingsFile, ScrambledPasswordKeepsItsBytes) {
    // "d" + "8" is 0x9C: the file holds that byte, as older files do, and reads back the same.
    const std::u16string_view key = u"qzr8mkt";
    WriteBytes(file(), "Options2\r\n\r\nOther\r\nx\r\n");
    power.WriteSetting(u"Options2", PowerClass::Scramble(u"abcdefg", key));
    std::string expected;
    for (size_t i = 0; i < 7; ++i)
        expected += static_cast<char>(u"abcdefg"[i] + key[i]);
    EXPECT_EQ(ReadBytes(file()), "Options2\r\n" + expected + "\r\nOther\r\nx\r\n");
    EXPECT_EQ(PowerClass::Unscramble(power.ReadSetting(u"Options2"), key), u"abcdefg");
}

TEST_F(SettingsFile, PathGivesBackEveryFolder) {
    struct Case {
        const char* name;
        std::u16string folder;
        std::string stored;  // the value line; empty: encoded, checked by the round trip only
    } cases[] = {
        {"plain", u"/home/ann/data/", "/home/ann/data/"},
        {"Windows-1252 letters stay as they are", u"/home/J\u00FCrgen/\u20AC/",
         "/home/J\xFCrgen/\x80/"},
        {"markers stay", u"...\\", "...\\"},
        {"unset marker", u"---", "---"},
        {"Cyrillic", u"/home/\u0418\u0432\u0430\u043D/\u0414\u0430\u043D\u043D\u044B\u0435/",
         "*UTF-8*/home/%D0%98%D0%B2%D0%B0%D0%BD/%D0%94%D0%B0%D0%BD%D0%BD%D1%8B%D0%B5/"},
        {"CJK", u"/home/\u674E/\u6587\u4EF6/", ""},
        {"a letter Windows-1252 lacks", u"/home/\u0141ukasz/", ""},
        {"outside the basic plane", u"/data/\U0001F600/", ""},
        {"percent sign in an encoded folder", u"/100%/\u4E2D/", "*UTF-8*/100%25/%E4%B8%AD/"},
        {"a folder that starts like the marker", u"*UTF-8*/x/", "*UTF-8**UTF-8*/x/"},
        {"a line break in the folder", u"/a\nb/", "*UTF-8*/a%0Ab/"},
    };
    for (const auto& c : cases) {
        WriteBytes(file(), "Path\r\nold\r\nOther\r\nx\r\n");
        power.WriteSetting(u"Path", c.folder);
        EXPECT_EQ(power.ReadSetting(u"Path"), c.folder) << c.name;
        EXPECT_EQ(PowerClass().ReadSetting(u"Path"), c.folder) << c.name;  // as after a restart
        const std::string bytes = ReadBytes(file());
        const std::string line = bytes.substr(6, bytes.find("\r\nOther") - 6);
        if (!c.stored.empty()) {
            EXPECT_EQ(line, c.stored) << c.name;
        }
        for (const char byte : line)
            EXPECT_TRUE(static_cast<unsigned char>(byte) >= 0x20) << c.name;
        EXPECT_EQ(FolderFromPathSetting(PathSettingText(c.folder)), c.folder) << c.name;
    }
    // Other keys are not decoded: only "Path" holds folders.
    WriteBytes(file(), "SearchTerm\r\n*UTF-8*%41\r\nPath\r\n*UTF-8*%41%zz%4\r\n");
    EXPECT_EQ(power.ReadSetting(u"SearchTerm"), u"*UTF-8*%41");
    EXPECT_EQ(power.ReadSetting(u"Path"), u"A%zz%4");  // a broken escape is read as it stands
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
