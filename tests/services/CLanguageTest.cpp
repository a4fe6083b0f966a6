/*
 * Checks the language dialog. It lists one name per section of the product's translation file and
 * reports a section code only when the user confirms a language other than the current one. The
 * fixture writes a config whose product id prod leads to prodtrl.ini in the program folder. It
 * runs the dialog through a headless host whose queued modal callback records what the dialog
 * showed, plays the user and then returns cancel.
 */
#include "services/CLanguage.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/Text.h"
#include "support/TestHome.h"
#include "ui/headless/HeadlessHost.h"

namespace corvana {
namespace {

using testing::WriteBytes;

// Each section starts with its bracketed code, then a number line, then a line whose text after
// its six-character prefix is the name the dialog lists.
constexpr char kTwoLanguages[] =
    "[1033]\r\n00000 1033\r\n00000 English\r\n00001 Please select your language\r\n[EOL]\r\n"
    "[1031]\r\n00000 1031\r\n00000 Deutsch\r\n00001 Bitte\r\n[EOL]\r\n";

class LanguageDialog : public testing::TestHome {
protected:
    void SetUp() override {
        WriteBytes(programFolder() / "config.ini", "Product ID\nprod\nVersion\n7\n");
        // A per-user copy that names another product: the dialog must not read it.
        WriteBytes(dataHome() / "Tessalynx" / "prod" / "7" / "config.ini",
                   "Product ID\nother\nVersion\n7\n");
        Translations(kTwoLanguages);
    }
    void Translations(const std::string& content) {
        WriteBytes(programFolder() / "prodtrl.ini", content);
    }

    // Runs the dialog for current; act plays the user. Remembers what the dialog showed.
    std::optional<std::u16string> Choose(std::u16string_view current,
                                         std::function<void(CLanguage&)> act) {
        // The callback always returns kIdCancel, yet the OK cases still report codes, so the
        // result comes from the clicked OK and not from this return value.
        host.QueueModal(
            [&](ui::Dialog& dialog) {
                auto& language = dynamic_cast<CLanguage&>(dialog);
                items = language.Combo(CLanguage::kLanguageComboId).items();
                field = language.Combo(CLanguage::kLanguageComboId).text();
                group = language.Item(CLanguage::kGroupId).text();
                // The list is copied to check codes and names in file order, while items holds the
                // combo entries as sorted.
                list = language.m_languageList;
                act(language);
                return ui::kIdCancel;
            },
            "language");
        return CLanguage::ChooseLanguage(current, u"Pick one");
    }
    static void Ok(CLanguage& dialog) { dialog.Item(ui::kIdOk).UserClick(); }
    static std::function<void(CLanguage&)> PickAndOk(int index) {
        return [index](CLanguage& dialog) {
            dialog.Combo(CLanguage::kLanguageComboId).UserPick(index);
            Ok(dialog);
        };
    }
    static std::function<void(CLanguage&)> TypeAndOk(std::u16string text) {
        return [text](CLanguage& dialog) {
            dialog.Combo(CLanguage::kLanguageComboId).UserType(text);
            Ok(dialog);
        };
    }

    ui::HeadlessHost host;
    // Installs the headless host for the fixture's lifetime. Declared after host, it is destroyed
    // first, so the host is uninstalled before it goes away.
    ui::ScopedHost installedHost{host};
    std::vector<std::u16string> items;
    std::u16string field, group;
    std::vector<LanguageName> list;
};

TEST_F(LanguageDialog, ListsOneNamePerSectionSorted) {
    EXPECT_EQ(Choose(u"[1033]", Ok), std::nullopt);
    // The combo entries are sorted by name, while m_languageList below keeps the file's order.
    EXPECT_EQ(items, (std::vector<std::u16string>{u"Deutsch", u"English"}));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].code, u"[1033]");
    EXPECT_EQ(list[0].name, u"English");
    EXPECT_EQ(list[1].code, u"[1031]");
    EXPECT_EQ(list[1].name, u"Deutsch");
    EXPECT_EQ(group, u"Pick one");
    // Every queued answer was used.
    EXPECT_EQ(host.unusedAnswers(), 0u);
}

// A code with no section, such as [----] or [1036] in this file or an empty code, shows the system
// default text.
TEST_F(LanguageDialog, FieldShowsTheCurrentLanguageOrTheSystemDefault) {
    const struct {
        std::u16string current, field;
    } cases[] = {
        {u"[1033]", u"English"},
        {u"[1031]", u"Deutsch"},
        {u"[----]", u"System default language"},
        {u"[1036]", u"System default language"},
        {u"", u"System default language"},
    };
    for (const auto& c : cases) {
        (void)Choose(c.current, Ok);
        EXPECT_EQ(ToUtf8(field), ToUtf8(c.field)) << ToUtf8(c.current);
    }
}

// A code comes back only after OK with a listed name that differs from the current one. A typed
// code or a name in other letter case matches nothing and changes nothing, and Escape or close
// discard a pick. Picking index 0 means Deutsch because the entries are sorted.
TEST_F(LanguageDialog, ReportsOnlyAChangedCode) {
    const struct {
        const char* name;
        std::u16string current;
        std::function<void(CLanguage&)> act;
        std::optional<std::u16string> result;
    } cases[] = {
        {"picked other", u"[1033]", PickAndOk(0), u"[1031]"},
        {"picked current", u"[1033]", PickAndOk(1), std::nullopt},
        {"typed name", u"[1033]", TypeAndOk(u"Deutsch"), u"[1031]"},
        {"typed code", u"[1033]", TypeAndOk(u"[1031]"), std::nullopt},
        {"typed other case", u"[1033]", TypeAndOk(u"deutsch"), std::nullopt},
        {"system default kept", u"[----]", Ok, std::nullopt},
        {"from system default", u"[----]", PickAndOk(1), u"[1033]"},
        {"escape", u"[1033]",
         [](CLanguage& dialog) {
             dialog.Combo(CLanguage::kLanguageComboId).UserPick(0);
             dialog.PressEscape();
         },
         std::nullopt},
        {"closed", u"[1033]",
         [](CLanguage& dialog) {
             dialog.Combo(CLanguage::kLanguageComboId).UserPick(0);
             dialog.RequestClose();
         },
         std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Choose(c.current, c.act), c.result) << c.name;
}

// Sections are listed exactly as written, including [----] and a closing header with nothing after
// it. Of two sections named Same, typing Same selects the later one.
TEST_F(LanguageDialog, OddSectionsAreListedAsTheFileHasThem) {
    Translations(
        "[EOL]\n[----]\n00000 ----\n00000 System default language\n[EOL]\n"
        "[1040]\n00000 1040\nIt\n[EOL]\n"
        "[1041]\n00000 1041\n00000 Same\n[EOL]\n"
        "[1042]\n00000 1042\n00000 Same\n[EOL]\n"
        "[1043]\n");
    EXPECT_EQ(Choose(u"[1041]", TypeAndOk(u"Same")), u"[1042]");  // a later equal name wins
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].code, u"[----]");
    EXPECT_EQ(list[1].name, u"");  // a name line shorter than six characters
    EXPECT_EQ(list[4].code, u"[1043]");
    EXPECT_EQ(list[4].name, u"");  // no name line at all
    EXPECT_EQ(field, u"Same");
    EXPECT_EQ(items, (std::vector<std::u16string>{u"", u"", u"Same", u"Same",
                                                  u"System default language"}));
    // Index 4 of the sorted entries is the system default name, which maps back to its [----]
    // section like any other.
    EXPECT_EQ(Choose(u"[1033]", PickAndOk(4)), u"[----]");
}

// A missing file shows one message with its full path. The dialog still opens with no entries, so
// a typed name changes nothing.
TEST_F(LanguageDialog, MissingFileIsReportedAndTheDialogRunsEmpty) {
    std::filesystem::remove(programFolder() / "prodtrl.ini");
    host.QueueMessage(ui::Answer::Ok);
    EXPECT_EQ(Choose(u"[1033]", TypeAndOk(u"English")), std::nullopt);
    EXPECT_TRUE(items.empty());
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text,
              FromFsPath(programFolder() / "prodtrl.ini") + u" was not found.");
}

}  // namespace
}  // namespace corvana
