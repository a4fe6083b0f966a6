/*
 * Checks how the platform layer emulates Windows locale and registry calls on Linux. Program
 * language ids map to candidate message locales, locale names map to hexadecimal Windows language
 * ids, and MessagesLocale picks among three settings. Registry text and number values are stored
 * per hive. Some keys are mapped onto the system instead: the Run key to an XDG autostart entry,
 * shell folders to the data home, the product name to os-release, and the default language to the
 * locale settings.
 */
#include <gtest/gtest.h>

#include "platform/LocaleLanguage.h"
#include "platform/Text.h"
#include "support/TestHome.h"

namespace corvana {
namespace {

using testing::ReadBytes;
using testing::TestHome;
using testing::WriteBytes;

// The Run key, whose values become autostart entries.
constexpr std::u16string_view kRun = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

TEST(LocaleLanguage, EachProgramLanguageNamesTheLocalesOfItsMessages) {
    const struct Case {
        unsigned id;
        const char* first;
    } cases[] = {{1031, "de_DE.UTF-8"}, {1033, "en_US.UTF-8"}, {1036, "fr_FR.UTF-8"},
                 {1034, "es_ES.UTF-8"}, {1043, "nl_NL.UTF-8"}, {1046, "pt_BR.UTF-8"}};
    // The inner check uses different fallbacks, "" and "-", so a candidate without a Windows id
    // fails rather than matching another missing one.
    for (const Case& c : cases) {
        const auto candidates = MessagesLocaleCandidates(c.id);
        ASSERT_FALSE(candidates.empty()) << c.id;
        EXPECT_EQ(candidates.front(), c.first) << c.id;
        // Each candidate speaks the language the program shows.
        for (const auto& name : candidates)
            EXPECT_EQ(WindowsLanguageId(name).value_or(""),
                      WindowsLanguageId(c.first).value_or("-"))
                << name;
    }
    // Id 0 yields no candidates.
    EXPECT_TRUE(MessagesLocaleCandidates(0).empty());
    EXPECT_FALSE(UseMessagesLanguage(0));  // no language: nothing changes
}

TEST(LocaleLanguage, MapsLocalesToWindowsIdentifiers) {
    struct Case {
        const char* locale;
        const char* id;  // nullptr: no identifier
    } cases[] = {
        {"de_DE.UTF-8", "0407"}, {"de_AT.UTF-8", "0c07"}, {"de_CH", "0807"},
        {"en_US.UTF-8", "0409"}, {"en_GB", "0809"},       {"fr_FR.UTF-8@euro", "040c"},
        {"fr_CA", "0c0c"},       {"es_ES.UTF-8", "0c0a"}, {"es_MX", "080a"},
        {"nl_NL", "0413"},       {"nl_BE", "0813"},       {"pt_BR.UTF-8", "0416"},
        {"pt_PT", "0816"},       {"de", "0407"},          {"de_XX", "0407"},
        {"C", nullptr},          {"POSIX", nullptr},      {"C.UTF-8", nullptr},
        {"", nullptr},           {"xx_YY", nullptr},
    };
    // Codeset and @modifier suffixes do not change the id, de and de_XX give the same id as de_DE,
    // and C, POSIX, empty and unknown names give none.
    for (const auto& c : cases) {
        auto id = WindowsLanguageId(c.locale);
        if (c.id) {
            ASSERT_TRUE(id) << c.locale;
            EXPECT_EQ(*id, c.id) << c.locale;
        } else {
            EXPECT_FALSE(id) << c.locale;
        }
    }
    // The first non-empty of the three arguments wins: an empty first argument then fr_FR gives
    // fr_FR.
    EXPECT_EQ(MessagesLocale("", "fr_FR", "de_DE"), "fr_FR");
    EXPECT_EQ(MessagesLocale("nl_NL", "fr_FR", "de_DE"), "nl_NL");
    EXPECT_EQ(MessagesLocale("", "", "de_DE"), "de_DE");
}

class Registry : public TestHome {};

TEST_F(Registry, TextAndNumberValuesLiveInTheUserFile) {
    platform.WriteRegistryText(RegistryHive::CurrentUser, u"Software\\Tessalynx", u"active",
                               u"yes\t\u00FC\u20AC\u0141\u4E2D");
    platform.WriteRegistryNumber(RegistryHive::LocalMachine, u"Software\\Tessalynx", u"count", 7);

    // The lookup ignores case, and doubled or trailing backslashes in the key.
    auto text =
        platform.ReadRegistry(RegistryHive::CurrentUser, u"software\\\\TESSALYNX\\", u"ACTIVE");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->type, RegistryValue::Type::Text);
    // Letters outside Windows-1252 are lost: Ł comes back as L and the CJK character as ?.
    EXPECT_EQ(text->text, u"yes\t\u00FC\u20ACL?");  // stored as Windows-1252 text
    auto number =
        platform.ReadRegistry(RegistryHive::LocalMachine, u"Software\\Tessalynx", u"count");
    ASSERT_TRUE(number);
    EXPECT_EQ(number->type, RegistryValue::Type::Number);
    EXPECT_EQ(number->number, 7u);
    // Hives are separate: active was written only for the current user.
    EXPECT_FALSE(
        platform.ReadRegistry(RegistryHive::LocalMachine, u"Software\\Tessalynx", u"active"));

    // Deleting one value leaves the other hive's value in place.
    platform.DeleteRegistryValue(RegistryHive::CurrentUser, u"Software\\Tessalynx", u"active");
    EXPECT_FALSE(
        platform.ReadRegistry(RegistryHive::CurrentUser, u"Software\\Tessalynx", u"active"));
    EXPECT_TRUE(
        platform.ReadRegistry(RegistryHive::LocalMachine, u"Software\\Tessalynx", u"count"));
}

TEST_F(Registry, AutostartValueIsAnXdgAutostartEntry) {
    const std::u16string value = u"\"/opt/corvana peoplefile/corvana-peoplefile\"";
    platform.WriteRegistryText(RegistryHive::CurrentUser, kRun, u"Corvana Peoplefile", value);

    // Writing the Run value creates a desktop entry whose Exec line is the quoted value.
    const auto entry = platform.AutostartEntryPath();
    ASSERT_TRUE(std::filesystem::exists(entry));
    const std::string content = ReadBytes(entry);
    EXPECT_NE(content.find("[Desktop Entry]\n"), std::string::npos);
    EXPECT_NE(content.find("Exec=\"/opt/corvana peoplefile/corvana-peoplefile\"\n"),
              std::string::npos);
    auto read = platform.ReadRegistry(RegistryHive::CurrentUser, kRun, u"Corvana Peoplefile");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, value);

    platform.DeleteRegistryValue(RegistryHive::CurrentUser, kRun, u"Corvana Peoplefile");
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_FALSE(platform.ReadRegistry(RegistryHive::CurrentUser, kRun, u"Corvana Peoplefile"));

    // A program folder named in letters Windows-1252 lacks still starts: the command line is the
    // path itself; the value keeps its 8-bit form.
    platform.WriteRegistryText(RegistryHive::CurrentUser, kRun, u"Corvana Peoplefile",
                               u"\"/opt/\u041F\u0440\u043E\u0433 \u0141/corvana-peoplefile\"");
    // Exec carries the path in UTF-8, while the value read back has each Cyrillic letter as ? and
    // Ł as L.
    EXPECT_NE(ReadBytes(entry).find("Exec=\"/opt/\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3 "
                                    "\xC5\x81/corvana-peoplefile\"\n"),
              std::string::npos);
    read = platform.ReadRegistry(RegistryHive::CurrentUser, kRun, u"Corvana Peoplefile");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, u"\"/opt/???? L/corvana-peoplefile\"");
}

TEST_F(Registry, MappedSystemValues) {
    auto appData = platform.ReadRegistry(
        RegistryHive::CurrentUser,
        u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", u"AppData");
    ASSERT_TRUE(appData);
    // AppData is answered from the data home rather than from a stored value.
    EXPECT_EQ(appData->text, FromFsPath(dataHome()));

    WriteBytes(platform.settings().osRelease,
               "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    // ProductName is taken from PRETTY_NAME in os-release, not NAME; this lookup also accepts
    // doubled backslashes in the key.
    auto product = platform.ReadRegistry(RegistryHive::LocalMachine,
                                         u"SOFTWARE\\\\Microsoft\\\\Windows NT\\\\CurrentVersion",
                                         u"ProductName");
    ASSERT_TRUE(product);
    EXPECT_EQ(product->text, u"Debian GNU/Linux 12 (bookworm)");

    const std::u16string language = u"SYSTEM\\CurrentControlSet\\Control\\Nls\\Language";
    // With this fixture's settings, no default language is reported.
    EXPECT_FALSE(platform.ReadRegistry(RegistryHive::LocalMachine, language, u"Default"));
}

TEST(RegistryLocale, SystemLanguageFollowsLcAllThenLcMessagesThenLang) {
    TestPlatform platform;
    auto settings = platform.settings();
    // LC_ALL is empty, so LC_MESSAGES decides before LANG, and de_AT gives 0c07.
    settings.localeAll = "";
    settings.localeMessages = "de_AT.UTF-8";
    settings.localeLang = "en_US.UTF-8";
    TestPlatform configured(settings);
    auto value =
        configured.ReadRegistry(RegistryHive::LocalMachine,
                                u"SYSTEM\\CurrentControlSet\\Control\\Nls\\Language", u"Default");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->text, u"0c07");
}

}  // namespace
}  // namespace corvana
