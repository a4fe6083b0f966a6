/*
 * Checks how the translation table is loaded. The section chosen by the Language setting, or by
 * the system locale through the Dialects lists when that setting is [----], is read line by line
 * into numbered texts. GetText returns those texts, with '---' for an absent id. Settings rewrites
 * the program folder's config and first removes any per-user copy, so each LoadTranslation sees
 * the new values.
 */
#include "services/CTranslation.h"

#include <gtest/gtest.h>

#include "platform/FileError.h"
#include "support/TestHome.h"

namespace corvana {
namespace {

using testing::TestHome;
using testing::WriteBytes;

class Translation : public TestHome {
protected:
    // A settings template without a per-user folder (no AppData), so tests edit it directly.
    void Settings(const std::string& language, const std::string& dialects1031 = "[1031]") {
        std::filesystem::remove_all(dataHome() / "Tessalynx");  // no stale per-user copy
        WriteBytes(programFolder() / "config.ini",
                   "Product ID\nprod\nVersion\n7\nLanguage\n" + language + "\nDialects[1031]\n" +
                       dialects1031 +
                       "\nDialects[1033]\n[1033][2057]\nDialects[1036]\n[1036]\n"
                       "Dialects[1034]\n[1034][3082]\nDialects[1043]\n[1043]\n"
                       "Dialects[1046]\n[1046]\n");
    }
    void File(const std::string& content) { WriteBytes(programFolder() / "prodtrl.ini", content); }
    // Installs a copy of the test platform that differs only in its locale language, for the rest
    // of the test.
    TestPlatform& WithLocale(const std::string& locale) {
        auto settings = platform.settings();
        settings.localeLang = locale;
        localeInstalled.reset();  // uninstall before the platform it names goes away
        localePlatform = std::make_unique<TestPlatform>(settings);
        localeInstalled = std::make_unique<ScopedPlatform>(*localePlatform);
        return *localePlatform;
    }
    std::unique_ptr<TestPlatform> localePlatform;
    std::unique_ptr<ScopedPlatform> localeInstalled;
    CTranslation translation;
};

TEST_F(Translation, ReadsTheChosenSection) {
    Settings("[1033]");
    File(
        "[1031]\n00001 Eins\n[EOL]\n[1033]\n00001 One\n00005 Five\n00007\n123\n"
        "00020 first\n00020 second\n00030x\n00865 every %d days\n[EOL]\n00002 after\n");
    translation.LoadTranslation();
    EXPECT_EQ(translation.GetText(1), u"One");
    EXPECT_EQ(translation.GetText(5), u"Five");
    EXPECT_EQ(translation.GetText(2), u"---");
    EXPECT_EQ(translation.GetText(7), u"");
    EXPECT_EQ(translation.GetText(20), u"first");
    EXPECT_EQ(translation.GetText(30), u"");
    EXPECT_EQ(translation.GetText(865), u"every %d days");
    EXPECT_EQ(translation.GetText(99999), u"---");
    EXPECT_EQ(translation.GetText(123), u"---");  // a line of three characters is ignored
}

TEST_F(Translation, EntryIdsAreReadLeniently) {
    Settings("[1033]");
    // The id 0x005 still reads as 5, and the CR at the end of a line is not part of its text.
    File("[1033]\n0x005 five\n00012 twelve\r\n[EOL]\n");
    translation.LoadTranslation();
    EXPECT_EQ(translation.GetText(5), u"five");
    EXPECT_EQ(translation.GetText(12), u"twelve");
}

// An absent chosen section falls back to [1033], and a missing [EOL] reads on to the end of the
// file. With neither section present nothing is found, and the table still has one entry, just as
// it does for an empty section.
TEST_F(Translation, MissingSectionOrEndFallsBackSafely) {
    Settings("[1043]");
    File("[1033]\n00001 One\n[EOL]\n");
    translation.LoadTranslation();
    EXPECT_EQ(translation.GetText(1), u"One");  // absent section: English

    Settings("[1031]");
    File("[1031]\n00001 Eins\n00002 Zwei");  // no [EOL]: to the end of the file
    translation.LoadTranslation();
    EXPECT_EQ(translation.GetText(2), u"Zwei");

    Settings("[1043]");
    File("[1031]\n00001 Eins\n[EOL]\n");
    translation.LoadTranslation();
    EXPECT_EQ(translation.GetText(1), u"---");
    ASSERT_EQ(translation.table().size(), 1u);

    Settings("[1033]");
    File("[1033]\n[EOL]\n");
    translation.LoadTranslation();
    EXPECT_EQ(translation.table().size(), 1u);
}

// When the file is gone, LoadTranslation throws FileError naming the full path, and the table
// loaded earlier still answers.
TEST_F(Translation, MissingFileKeepsTheTableAndNamesThePath) {
    Settings("[1033]");
    File("[1033]\n00001 One\n[EOL]\n");
    translation.LoadTranslation();
    std::filesystem::remove(programFolder() / "prodtrl.ini");
    try {
        translation.LoadTranslation();
        FAIL() << "expected a file error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.Message(), U16(programFolder() / "prodtrl.ini") + u" was not found.");
    }
    EXPECT_EQ(translation.GetText(1), u"One");
}

// With Language set to [----], the locale picks the section. de_AT gives the [1031] texts only
// when Dialects[1031] lists [3079], and locales without a matching section fall back to [1033].
TEST_F(Translation, SystemDefaultLanguageThroughTheDialects) {
    const std::string file =
        "[1031]\n00001 Deutsch\n[EOL]\n[1033]\n00001 English\n[EOL]\n"
        "[1036]\n00001 Fran\xE7"
        "ais\n[EOL]\n";
    struct Case {
        const char* locale;
        const char* dialects1031;
        const char* fileText;
        std::u16string_view expected;
    } cases[] = {
        {"de_DE.UTF-8", "[1031]", nullptr, u"Deutsch"},
        {"de_AT.UTF-8", "[1031][3079]", nullptr, u"Deutsch"},
        {"de_AT.UTF-8", "[1031]", nullptr, u"English"},  // [3079] not in the file
        {"fr_FR.UTF-8", "[1031]", nullptr, u"Fran\u00E7ais"},
        {"C", "[1031]", nullptr, u"English"},            // "[0]"
        {"nl_NL.UTF-8", "[1031]", nullptr, u"English"},  // no Dutch section
        {"de_DE", "", "[1033]\n00001 English\n[EOL]\n", u"English"},
        // The file test is a substring test: a code inside a text counts as present, and the
        // absent header then falls back to English.
        {"de_DE", "", "[1033]\n00001 see [1031]\n[EOL]\n", u"see [1031]"},
    };
    for (const auto& c : cases) {
        WithLocale(c.locale);
        Settings("[----]", c.dialects1031);
        File(c.fileText ? c.fileText : file);
        // A fresh object for each case, so no table left from an earlier case can answer.
        CTranslation fresh;
        fresh.LoadTranslation();
        EXPECT_EQ(fresh.GetText(1), c.expected) << c.locale << " " << c.dialects1031;
    }
}

}  // namespace
}  // namespace corvana
