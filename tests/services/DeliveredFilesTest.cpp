// The files delivered beside the program: the settings template and the translation file.

#include <gtest/gtest.h>

#include <set>

#include "services/CTranslation.h"
#include "services/PowerClass.h"
#include "services/TextFile.h"
#include "support/TestHome.h"

namespace corvana {
namespace {

using testing::ReadBytes;
using testing::TestHome;

// The text ids the program looks up. The loop below adds the fifteen even ids from 50 to 78, so
// the list need not spell them out.
std::vector<int32_t> IdsInUse() {
    std::vector<int32_t> ids = {
        1,   5,   10,  15,  20,  25,  30,  35,  40,  80,  82,  84,  86,  88,  90,  100,
        102, 105, 110, 115, 120, 125, 150, 152, 154, 156, 160, 162, 170, 172, 174, 180,
        185, 200, 210, 212, 215, 217, 219, 221, 222, 223, 245, 250, 255, 260, 400, 405,
        410, 415, 420, 425, 430, 435, 440, 445, 450, 455, 460, 465, 470, 475, 480, 490,
        495, 500, 505, 510, 515, 520, 525, 550, 560, 565, 570, 580, 590, 600, 610, 650,
        655, 660, 665, 700, 705, 710, 715, 720, 725, 730, 735, 750, 755, 760, 765, 770,
        775, 780, 785, 790, 795, 800, 805, 850, 855, 860, 865, 870, 875};
    for (int32_t id = 50; id <= 78; id += 2)
        ids.push_back(id);
    return ids;
}

class DeliveredFiles : public TestHome {
protected:
    // Runs before each test so both delivered files sit in the program folder, where a PowerClass
    // that has not located a per-user file reads its settings.
    void SetUp() override {
        Deliver("config.ini");
        Deliver("corvana_peoplefiletrl.ini");
    }
};

TEST_F(DeliveredFiles, SettingsTemplateHoldsEveryKey) {
    PowerClass power;
    const std::u16string_view keys[] = {u"Product ID",     u"Version",        u"Language",
                                        u"Dialects[1031]", u"Dialects[1033]", u"Dialects[1036]",
                                        u"Dialects[1034]", u"Dialects[1043]", u"Dialects[1046]",
                                        u"Path",           u"Options",        u"Options2",
                                        u"Sorting1",       u"Sorting2",       u"SearchTerm",
                                        u"ColumnWidth",    u"ColumnWidth2",   u"Background Color",
                                        u"Text Color",     u"BackupCheck",    u"DisplaySettings",
                                        u"Homepage"};
    // The search includes the line end, so each key must end a line of its own rather than merely
    // occur inside another. Narrowing by casting each UTF-16 unit works because every key is
    // ASCII.
    const auto lines = ReadBytes(programFolder() / "config.ini");
    for (auto key : keys) {
        std::string narrow(key.begin(), key.end());
        EXPECT_NE(lines.find(narrow + "\n"), std::string::npos) << narrow;
    }
    // The template's values for a fresh install: folders and widths unset, the language left to be
    // chosen, nine option flags and fifteen display flags.
    EXPECT_EQ(power.ReadSetting(u"Path"), u"---");
    EXPECT_EQ(power.ReadSetting(u"ColumnWidth"), u"---");
    EXPECT_EQ(power.ReadSetting(u"ColumnWidth2"), u"---");
    EXPECT_EQ(power.ReadSetting(u"Language"), u"[----]");
    EXPECT_EQ(power.ReadSetting(u"Options").size(), 9u);
    EXPECT_EQ(power.ReadSetting(u"DisplaySettings"), u"111111111111111");
    EXPECT_FALSE(power.ReadSetting(u"Homepage").empty());
}

TEST_F(DeliveredFiles, EverySectionHoldsEveryIdAndItsName) {
    PowerClass power;
    const std::u16string_view sections[] = {u"[1031]", u"[1033]", u"[1036]",
                                            u"[1034]", u"[1043]", u"[1046]"};
    const auto lines = ReadTextLines(U16(programFolder() / "corvana_peoplefiletrl.ini"));
    for (auto section : sections) {
        // The language setting picks the section LoadTranslation reads, so it must be written
        // before each new CTranslation loads.
        power.WriteSetting(u"Language", section);
        CTranslation translation;
        translation.LoadTranslation();
        const std::string name(section.begin(), section.end());
        for (int32_t id : IdsInUse()) {
            // GetText answers an id its section lacks with the unset text, and only id 865 may
            // hold a day-count placeholder.
            EXPECT_NE(translation.GetText(id), u"---") << name << " " << id;
            const bool formatsDays = translation.GetText(id).find(u"%d") != std::u16string::npos;
            EXPECT_EQ(formatsDays, id == 865) << name << " " << id;
        }
        auto header = std::find(lines.begin(), lines.end(), section);
        // The display name is the second line below the section header. Asserting first keeps the
        // dereference inside the file's lines.
        ASSERT_LT(header + 2, lines.end()) << name;
        EXPECT_GT((header + 2)->size(), 6u) << name << ": the display name line";
    }
}

TEST_F(DeliveredFiles, DesktopLanguageChoosesTheSection) {
    struct Case {
        const char* locale;
        std::u16string_view section;
    } cases[] = {{"de_AT.UTF-8", u"[1031]"},
                 {"de_CH.UTF-8", u"[1031]"},
                 {"en_GB.UTF-8", u"[1033]"},
                 {"fr_CA.UTF-8", u"[1036]"},
                 {"es_MX.UTF-8", u"[1034]"},
                 {"es_ES.UTF-8", u"[1034]"},
                 {"nl_BE.UTF-8", u"[1043]"},
                 {"pt_PT.UTF-8", u"[1046]"},
                 {"pt_BR.UTF-8", u"[1046]"},
                 {"it_IT.UTF-8", u"[1033]"},
                 {"C", u"[1033]"}};
    for (const auto& c : cases) {
        // Each case installs a platform that differs only in its desktop locale, for as long as
        // this iteration's scope lasts.
        auto settings = platform.settings();
        settings.localeLang = c.locale;
        TestPlatform localePlatform(settings);
        ScopedPlatform installed(localePlatform);
        CTranslation translation;
        // Locating the settings file comes before asking for the translation file's path.
        translation.m_settings.LocateConfigFile();
        const std::u16string path = translation.TranslationFilePath();
        // A stored language of "[----]" leaves the choice to the locale. Regional variants of one
        // language share a section, and a language without one, such as Italian or the C locale,
        // gets the English locales' section.
        EXPECT_EQ(translation.ChooseSection(u"[----]", path), c.section) << c.locale;
    }
}

}  // namespace
}  // namespace corvana
