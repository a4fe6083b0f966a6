/*
 * Tests the options page COptions in a home set up by ServicesPageHome, whose platform, host and
 * settings the tests drive and inspect. Each test starts with a database in folder a, the Path
 * setting pointing there, and the page opened as the main window opens it. Tests queue the host's
 * answers to folder dialogs and messages before the click that asks for them. They then check the
 * settings, the database file in each folder, the messages shown and the state of the controls.
 * The options string helpers are tested directly in OptionsValue.
 */
#include "app/COptions.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/Text.h"
#include "services/OptionsFlags.h"
#include "support/ServicesPageHome.h"

namespace corvana {
namespace {

using Page = COptions;
// The password edits and their labels, enabled only with protection on.
constexpr int kPasswordControls[] = {Page::kRepeatPasswordId, Page::kEnterPasswordId,
                                     Page::kEnterPasswordLabelId, Page::kRepeatPasswordLabelId};
using testing::ReadBytes;
using testing::WriteBytes;

// The database file name that Database and PutDatabase use in every folder, and that the page
// copies when the folder changes.
constexpr char kDatabaseName[] = "tessalynx_corvana_peoplefile.sqlite";

using testing::Owner;

class OptionsPage : public testing::ServicesPageHome {
protected:
    // Folder a holds "database a" and is the configured Path before the page opens, so every test
    // starts from that folder.
    void SetUp() override {
        ServicesPageHome::SetUp();
        PutDatabase(Folder("a"), "database a");
        SetSetting(u"Path", FolderText("a"));
        Open();
    }
    // As the main window does: create, fill from the settings, enter.
    void Open() {
        page.Create(&owner);
        page.ApplyOptions();
        page.OnEnterPage();
    }

    // Folders lie under the platform's home; FolderText adds the "/" separator that Path settings
    // are compared with.
    std::filesystem::path Folder(const std::string& name) const { return platform.home() / name; }
    std::u16string FolderText(const std::string& name) const { return U16(Folder(name)) + u"/"; }
    static void PutDatabase(const std::filesystem::path& folder, const std::string& content) {
        WriteBytes(folder / kDatabaseName, content);
    }
    // The database in folder, or "none".
    static std::string Database(const std::filesystem::path& folder) {
        return std::filesystem::exists(folder / kDatabaseName) ? ReadBytes(folder / kDatabaseName)
                                                               : "none";
    }
    // Clicks as the user does, so the page's handler for id runs.
    void Click(int id) { page.Item(id).UserClick(); }
    // Presses Browse; the user picks chosen, then answers the message that follows (if any).
    void Browse(std::optional<std::filesystem::path> chosen,
                std::optional<ui::Answer> answer = std::nullopt) {
        // A queued nullopt makes the folder dialog return as cancelled.
        host.QueueFolder(chosen ? std::optional(U16(*chosen)) : std::nullopt);
        if (answer)
            host.QueueMessage(*answer);
        Click(Page::kBrowseId);
    }
    // Texts are looked up by their number in the page's translation, so the expectations follow
    // the language in use.
    std::u16string Text(int32_t id) const { return page.m_translation.GetText(id); }
    // The question asked before a database already in the target folder is replaced: two texts
    // with a blank line between them.
    std::u16string OverwriteQuestion() const { return Text(172) + u"\n\n" + Text(174); }

    Owner owner;
    Page page;
};

// Each captioned control shows its translation, and none shows "---". The Browse button has a
// tooltip, the days edit centres its text, and the page and every control are white.
TEST_F(OptionsPage, CreationGivesTextsTooltipAndAWhitePage) {
    const std::pair<int, int32_t> captions[] = {{Page::kLocationGroupId, 150},
                                                {Page::kPathLabelId, 152},
                                                {Page::kBrowseId, 154},
                                                {Page::kProgramFolderId, 465},
                                                {Page::kSecurityGroupId, 156},
                                                {Page::kProtectionId, 470},
                                                {Page::kEnterPasswordLabelId, 160},
                                                {Page::kRepeatPasswordLabelId, 162},
                                                {Page::kStartupGroupId, 650},
                                                {Page::kReloadSortingId, 655},
                                                {Page::kReloadSearchId, 660},
                                                {Page::kAutostartId, 725},
                                                {Page::kReminderId, 850}};
    for (const auto& [id, text] : captions) {
        EXPECT_EQ(page.Item(id).text(), Text(text)) << id;
        EXPECT_NE(page.Item(id).text(), u"---") << id;
    }
    EXPECT_EQ(page.Item(Page::kBrowseId).tooltip(), Text(795));
    EXPECT_TRUE(page.Item(Page::kDaysId).HasStyle(ui::kCentred));
    EXPECT_EQ(page.backColour(), ui::kWhite);
    for (const auto& control : page.controls()) {
        const int id = control->id();
        // The ids whose controls draw their text transparently; every other control must not.
        const std::set<int> transparentIds = {Page::kLocationGroupId,
                                              Page::kSecurityGroupId,
                                              Page::kPathId,
                                              Page::kPathLabelId,
                                              Page::kBrowseId,
                                              Page::kProtectionId,
                                              Page::kEnterPasswordLabelId,
                                              Page::kRepeatPasswordLabelId,
                                              Page::kRepeatPasswordId,
                                              Page::kEnterPasswordId};
        const bool transparent = transparentIds.count(id) > 0;
        EXPECT_EQ(control->transparentText(), transparent) << id;
        EXPECT_EQ(control->backColour(), ui::kWhite) << id;
    }
}

TEST_F(OptionsPage, ControlsShowTheStoredOptions) {
    const std::u16string password = u"geheim 42";
    // Options2 holds the password scrambled with the page's key, as a protected book stores it.
    SetSetting(u"Options2", PowerClass::Scramble(password, Page::kPasswordKey));
    page.m_closePassword = password;  // as a protected start leaves it
    // Options is read by position: 0 protection (any character but '0' is on), 1 sorting, 2
    // search, 5 reminder, and the days from position 6. Missing positions read as off and missing
    // days as 0, so "00000112" gives reminder on and 12 days.
    const struct {
        const char* name;
        std::u16string options;
        bool protection, sorting, search, reminder;
        int32_t days;
    } cases[] = {
        {"template", u"011011030", false, true, true, true, 30},
        {"all on", u"111111999", true, true, true, true, 999},
        {"protection by any character", u"x00000007", true, false, false, false, 7},
        {"short", u"1", true, false, false, false, 0},
        {"empty", u"", false, false, false, false, 0},
        {"two digit days", u"00000112", false, false, false, true, 12},
    };
    for (const auto& c : cases) {
        SetSetting(u"Options", c.options);
        page.ApplyOptions();
        EXPECT_EQ(page.Item(Page::kProtectionId).checked(), c.protection) << c.name;
        for (int id : kPasswordControls)
            EXPECT_EQ(page.Item(id).enabled(), c.protection) << c.name << " " << id;
        // The stored password is never put back into the edits; a label says one is set.
        EXPECT_EQ(page.Item(Page::kEnterPasswordId).text(), u"") << c.name;
        EXPECT_EQ(page.Item(Page::kRepeatPasswordId).text(), u"") << c.name;
        // The label shows text 960 only while protection is on.
        EXPECT_EQ(page.Item(Page::kPasswordSetLabelId).text(),
                  c.protection ? page.m_translation.GetText(960) : u"")
            << c.name;
        EXPECT_EQ(page.Item(Page::kReloadSortingId).checked(), c.sorting) << c.name;
        EXPECT_EQ(page.Item(Page::kReloadSearchId).checked(), c.search) << c.name;
        EXPECT_EQ(page.Item(Page::kReminderId).checked(), c.reminder) << c.name;
        EXPECT_EQ(page.Item(Page::kDaysId).enabled(), c.reminder) << c.name;
        EXPECT_EQ(page.m_reminderDays, c.days) << c.name;
    }
    // Both password edits accept at most 42 characters.
    EXPECT_EQ(page.Item(Page::kEnterPasswordId).textLimit(), 42u);
    EXPECT_EQ(page.Item(Page::kRepeatPasswordId).textLimit(), 42u);
    // Entering the page writes m_reminderDays, left at 12 by the last case, into the days edit.
    page.OnEnterPage();
    EXPECT_EQ(page.Item(Page::kDaysId).text(), u"12");
}

TEST_F(OptionsPage, PathEditShowsTheRawPathAndTheMarkerChecksTheBox) {
    // The edit shows the Path setting as stored, and DataFolder gives the same folder.
    EXPECT_EQ(page.Item(Page::kPathId).text(), FolderText("a"));
    EXPECT_FALSE(page.Item(Page::kProgramFolderId).checked());
    EXPECT_EQ(page.DataFolder(), FolderText("a"));

    // The "...\\" marker names the program folder: the edit keeps the marker, the box is checked,
    // and DataFolder resolves it to the program folder with "/".
    SetSetting(u"Path", u"...\\");
    page.ApplyOptions();
    EXPECT_EQ(page.Item(Page::kPathId).text(), u"...\\");
    EXPECT_TRUE(page.Item(Page::kProgramFolderId).checked());
    EXPECT_EQ(page.DataFolder(), U16(programFolder()) + u"/");

    // DataFolder adds the separator to a typed path that lacks it.
    page.Item(Page::kPathId).UserType(U16(Folder("typed")));  // without its separator
    EXPECT_EQ(page.DataFolder(), FolderText("typed"));
}

TEST_F(OptionsPage, TogglesEnableTheirControls) {
    // Protection starts off here; the click turns it on and enables the password controls, and
    // SwitchProtectionOff reverses both.
    Click(Page::kProtectionId);
    EXPECT_TRUE(page.Item(Page::kProtectionId).checked());
    for (int id : kPasswordControls)
        EXPECT_TRUE(page.Item(id).enabled()) << id;
    page.SwitchProtectionOff();
    EXPECT_FALSE(page.Item(Page::kProtectionId).checked());
    for (int id : kPasswordControls)
        EXPECT_FALSE(page.Item(id).enabled()) << id;

    // The reminder starts on, so the first click disables the days edit and the second enables it
    // again.
    Click(Page::kReminderId);
    EXPECT_FALSE(page.Item(Page::kDaysId).enabled());
    Click(Page::kReminderId);
    EXPECT_TRUE(page.Item(Page::kDaysId).enabled());
}

TEST_F(OptionsPage, ReminderDaysAreCheckedWhenTaken) {
    const std::u16string notInteger = u"Please enter an integer.";
    const std::u16string outOfRange = u"Please enter an integer between 1 and 999.";
    // ExchangeReminderDays takes the edit's text. A non-integer (letters, empty, trailing letters
    // or too large for an int) leaves m_reminderDays at 30. An integer outside 1..999 is kept as
    // typed, but ClampedReminderDays brings it into range. Each invalid entry shows exactly one
    // message, answered by the queued Ok, and a valid one shows none; surrounding blanks and a
    // plus sign are accepted.
    const struct {
        const char* name;
        std::u16string typed;
        bool valid;
        int32_t days, clamped;
        std::u16string message;
    } cases[] = {
        {"letters", u"abc", false, 30, 30, notInteger},
        {"empty", u"", false, 30, 30, notInteger},
        {"trailing letters", u"12abc", false, 30, 30, notInteger},
        {"too large for an integer", u"99999999999", false, 30, 30, notInteger},
        {"zero", u"0", false, 0, 1, outOfRange},
        {"negative", u"-5", false, -5, 1, outOfRange},
        {"four digits", u"1000", false, 1000, 999, outOfRange},
        {"seven", u"7", true, 7, 7, u""},
        {"one", u"1", true, 1, 1, u""},
        {"largest", u"999", true, 999, 999, u""},
        {"blanks and sign", u" +12 ", true, 12, 12, u""},
    };
    for (const auto& c : cases) {
        page.m_reminderDays = 30;
        page.Item(Page::kDaysId).UserType(c.typed);
        // The count before the call lets each case check that it added exactly one message or
        // none.
        const size_t before = host.messages().size();
        if (!c.message.empty())
            host.QueueMessage(ui::Answer::Ok);
        EXPECT_EQ(page.ExchangeReminderDays(), c.valid) << c.name;
        EXPECT_EQ(page.m_reminderDays, c.days) << c.name;
        EXPECT_EQ(page.ClampedReminderDays(), c.clamped) << c.name;
        ASSERT_EQ(host.messages().size(), before + (c.message.empty() ? 0 : 1)) << c.name;
        if (!c.message.empty()) {
            EXPECT_EQ(host.messages().back().text, c.message) << c.name;
        }
    }
}

TEST_F(OptionsPage, StoredOptionsKeepThreeDigitsOfDays) {
    // Sorting and reminder are turned off, and days 1000 are refused but stored clamped to 999.
    // The two flags become '0', and the other positions shown here keep their values.
    Click(Page::kReloadSortingId);  // off
    Click(Page::kReminderId);       // off
    page.Item(Page::kDaysId).UserType(u"1000");
    host.QueueMessage(ui::Answer::Ok);
    EXPECT_FALSE(page.ExchangeReminderDays());
    std::u16string options = u"111111030";
    page.StoreOptions(options);
    EXPECT_EQ(options, u"101110999");

    page.Item(Page::kDaysId).UserType(u"5");
    EXPECT_TRUE(page.ExchangeReminderDays());
    // A one-character value grows to nine: the page's flags and days are written over it, and
    // positions it does not write read as '0'.
    std::u16string shortOptions = u"1";
    page.StoreOptions(shortOptions);
    EXPECT_EQ(shortOptions, u"101000005");
}

// Reading past the end of the value gives '0', so short or empty values read as off and their days
// as 0; OptionIsNotOff counts any character but '0' as on.
TEST(OptionsValue, MissingFlagsAndDaysReadAsZero) {
    EXPECT_EQ(OptionChar(u"01", 1), u'1');
    EXPECT_EQ(OptionChar(u"01", 5), u'0');
    EXPECT_FALSE(OptionIsOn(u"", kBackupReminderFlag));
    EXPECT_FALSE(OptionIsNotOff(u"", kPasswordProtectionFlag));
    EXPECT_TRUE(OptionIsNotOff(u"2", kPasswordProtectionFlag));
    EXPECT_EQ(OptionReminderDays(u"011011030"), 30);
    EXPECT_EQ(OptionReminderDays(u"0110110"), 0);
    EXPECT_EQ(OptionReminderDays(u"01101107"), 7);
    EXPECT_EQ(OptionReminderDays(u"011011"), 0);

    // SetOptionReminderDays pads a short value with '0' first, writes the days clamped to 1..999
    // as three digits at positions 6 to 8, and leaves anything after position 8 as it was.
    const struct {
        const char* name;
        std::u16string options;
        int32_t days;
        std::u16string stored;
    } cases[] = {
        {"in range", u"011011030", 7, u"011011007"},
        {"too many", u"011011030", 1000, u"011011999"},
        {"too few", u"011011030", 0, u"011011001"},
        {"short value", u"0110", 45, u"011000045"},
        {"longer value keeps its tail", u"0110110301", 5, u"0110110051"},
    };
    for (const auto& c : cases) {
        std::u16string options = c.options;
        SetOptionReminderDays(options, c.days);
        EXPECT_EQ(ToUtf8(options), ToUtf8(c.stored)) << c.name;
    }
}

// Choosing the folder already in use, with or without its separator, writes no setting, copies
// nothing and asks nothing, yet clears the program folder box.
TEST_F(OptionsPage, BrowseToTheFolderInUseChangesNothing) {
    page.Item(Page::kProgramFolderId).SetCheck(true);
    const std::filesystem::path settingsFile = ToFsPath(Settings().m_configPath);
    const std::string settingsBefore = ReadBytes(settingsFile);
    Browse(Folder("a"));
    Browse(FolderText("a"));
    EXPECT_EQ(ReadBytes(settingsFile), settingsBefore);
    EXPECT_EQ(Database(Folder("a")), "database a");
    EXPECT_TRUE(host.messages().empty());
    EXPECT_FALSE(page.Item(Page::kProgramFolderId).checked());
    EXPECT_EQ(page.Item(Page::kPathId).text(), FolderText("a"));
}

// A target folder that already holds a database makes the page ask. Either answer switches Path to
// b and leaves a's database alone, but only Yes copies a's database over b's.
TEST_F(OptionsPage, BrowseToAFolderWithADatabaseAsksWhetherToReplaceIt) {
    const struct {
        const char* name;
        ui::Answer answer;
        std::string databaseThere;
    } cases[] = {
        {"no: the database there is used", ui::Answer::No, "database b"},
        {"yes: replaced by a copy", ui::Answer::Yes, "database a"},
    };
    for (const auto& c : cases) {
        SetSetting(u"Path", FolderText("a"));
        page.ApplyOptions();
        PutDatabase(Folder("b"), "database b");
        Browse(Folder("b"), c.answer);
        EXPECT_EQ(Setting(u"Path"), FolderText("b")) << c.name;
        EXPECT_EQ(page.Item(Page::kPathId).text(), FolderText("b")) << c.name;
        EXPECT_EQ(Database(Folder("b")), c.databaseThere) << c.name;
        EXPECT_EQ(Database(Folder("a")), "database a") << c.name;
        // The question is the overwrite text under caption 5, with Yes and No buttons and an
        // exclamation icon.
        ASSERT_FALSE(host.messages().empty()) << c.name;
        const ui::MessageRequest& asked = host.messages().back();
        EXPECT_EQ(asked.text, OverwriteQuestion()) << c.name;
        EXPECT_EQ(asked.caption, Text(5)) << c.name;
        EXPECT_EQ(asked.buttons, ui::Buttons::YesNo) << c.name;
        EXPECT_EQ(asked.icon, ui::Icon::Exclamation) << c.name;
    }
    // rfind at position 0 checks that the host's first recorded action opened the folder dialog
    // titled with text 170.
    EXPECT_EQ(host.transcript().front().rfind("dialog folder title=" + ui::Quoted(Text(170)), 0),
              0u);
}

// An empty target folder gets a copy of the database without a question, and the copy in a stays.
TEST_F(OptionsPage, BrowseToAFolderWithoutADatabaseCopiesItThere) {
    std::filesystem::create_directories(Folder("c"));
    Browse(Folder("c"));
    EXPECT_EQ(Setting(u"Path"), FolderText("c"));
    EXPECT_EQ(Database(Folder("c")), "database a");
    EXPECT_EQ(Database(Folder("a")), "database a");
    EXPECT_TRUE(host.messages().empty());
}

// A cancelled dialog changes neither the setting nor the edit, yet the program folder box is
// cleared.
TEST_F(OptionsPage, CancelledBrowseKeepsTheFolderAndClearsTheProgramFolderBox) {
    page.Item(Page::kProgramFolderId).SetCheck(true);
    Browse(std::nullopt);
    EXPECT_FALSE(page.Item(Page::kProgramFolderId).checked());
    EXPECT_EQ(Setting(u"Path"), FolderText("a"));
    EXPECT_EQ(page.Item(Page::kPathId).text(), FolderText("a"));
}

// A file where the folder should be makes the copy fail. The queued Ok answers the error message,
// which names the target file, and Path stays at a.
TEST_F(OptionsPage, AFailedCopyIsReportedAndTheFolderStays) {
    WriteBytes(Folder("file"), "a file, not a folder");
    Browse(Folder("file"), ui::Answer::Ok);
    EXPECT_EQ(Setting(u"Path"), FolderText("a"));
    EXPECT_EQ(page.Item(Page::kPathId).text(), FolderText("a"));
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, u"An error occurred while writing " + FolderText("file") +
                                           AsciiToU16(kDatabaseName) + u".");
}

TEST_F(OptionsPage, AFailedReplacementIsReportedAndKeepsBothBooks) {
    // The user agrees to replace the book in the new folder, and the copy then fails: the
    // other book stays, and "Path" keeps pointing at the one this run holds.
    PutDatabase(Folder("b"), "database b");
    // Answers are queued in the order they are asked for: the folder, Yes to replace, then Ok to
    // the error.
    host.QueueFolder(U16(Folder("b")));
    host.QueueMessage(ui::Answer::Yes);  // replace it
    host.QueueMessage(ui::Answer::Ok);   // the file message
    // A write budget of zero makes the next write fail; nullopt lifts the limit once the click is
    // done.
    platform.SetWriteBudget(0);
    Click(Page::kBrowseId);
    platform.SetWriteBudget(std::nullopt);
    EXPECT_EQ(Setting(u"Path"), FolderText("a"));
    EXPECT_EQ(page.Item(Page::kPathId).text(), FolderText("a"));
    EXPECT_EQ(Database(Folder("b")), "database b");
    EXPECT_EQ(Database(Folder("a")), "database a");
    // Two messages: the overwrite question and the write error.
    ASSERT_EQ(host.messages().size(), 2u);
    EXPECT_EQ(host.messages()[1].text, u"An error occurred while writing " + FolderText("b") +
                                           AsciiToU16(kDatabaseName) + u".");
}

TEST_F(OptionsPage, AnUnreadableSettingsFileEndsTheBrowseWithTheFileMessage) {
    const std::filesystem::path settings = ToFsPath(Settings().m_configPath);
    std::filesystem::create_directories(Folder("c"));
    std::filesystem::remove(settings);
    // A directory in place of the settings file makes the setting unwritable, so the browse ends
    // with a message naming config.ini and the edit keeps folder a.
    std::filesystem::create_directories(settings);  // neither readable nor writable as a file
    Browse(Folder("c"), ui::Answer::Ok);
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_NE(host.messages()[0].text.find(u"config.ini"), std::u16string::npos);
    EXPECT_EQ(page.Item(Page::kPathId).text(), FolderText("a"));
}

// Checking the box stores the marker in Path and in the edit, and copies the database into the
// program folder without a message.
TEST_F(OptionsPage, ProgramFolderBoxMovesTheDatabaseThere) {
    Click(Page::kProgramFolderId);
    EXPECT_EQ(Setting(u"Path"), u"...\\");
    EXPECT_EQ(page.Item(Page::kPathId).text(), u"...\\");
    EXPECT_EQ(Database(programFolder()), "database a");
    EXPECT_TRUE(host.messages().empty());

    // Checked again while the edit already holds the marker: nothing happens.
    page.Item(Page::kProgramFolderId).SetCheck(false);
    Click(Page::kProgramFolderId);
    EXPECT_TRUE(host.messages().empty());
    EXPECT_EQ(host.unusedAnswers(), 0u);
}

// With a database already in the program folder the overwrite question comes first. Path gets the
// marker with either answer, and only Yes replaces the database there.
TEST_F(OptionsPage, ProgramFolderWithADatabaseAsksFirst) {
    const struct {
        const char* name;
        ui::Answer answer;
        std::string databaseThere;
    } cases[] = {
        {"no", ui::Answer::No, "program database"},
        {"yes", ui::Answer::Yes, "database a"},
    };
    for (const auto& c : cases) {
        SetSetting(u"Path", FolderText("a"));
        page.ApplyOptions();
        PutDatabase(programFolder(), "program database");
        host.QueueMessage(c.answer);
        Click(Page::kProgramFolderId);
        EXPECT_EQ(Setting(u"Path"), u"...\\") << c.name;
        EXPECT_EQ(Database(programFolder()), c.databaseThere) << c.name;
        EXPECT_EQ(host.messages().back().text, OverwriteQuestion()) << c.name;
    }
}

// A typed path that spells out the program folder is recognised as it: the marker is stored,
// nothing is copied or asked, and the database there stays.
TEST_F(OptionsPage, ProgramFolderSpelledOutIsNotCopiedOntoItself) {
    PutDatabase(programFolder(), "program database");
    page.Item(Page::kPathId).UserType(U16(programFolder()) + u"/");
    Click(Page::kProgramFolderId);
    EXPECT_EQ(Setting(u"Path"), u"...\\");
    EXPECT_EQ(Database(programFolder()), "program database");
    EXPECT_TRUE(host.messages().empty());
}

// Unchecking the box asks for a folder; cancelling keeps the marker and leaves the box unchecked.
TEST_F(OptionsPage, UncheckingTheProgramFolderBoxAsksForAFolder) {
    SetSetting(u"Path", u"...\\");
    PutDatabase(programFolder(), "program database");
    page.ApplyOptions();
    ASSERT_TRUE(page.Item(Page::kProgramFolderId).checked());

    host.QueueFolder(std::nullopt);
    Click(Page::kProgramFolderId);
    EXPECT_EQ(Setting(u"Path"), u"...\\");
    EXPECT_EQ(page.Item(Page::kPathId).text(), u"...\\");
    EXPECT_FALSE(page.Item(Page::kProgramFolderId).checked());

    // Checked again by hand and clicked, the box asks once more; choosing d stores d and copies
    // the program folder's database there.
    page.Item(Page::kProgramFolderId).SetCheck(true);
    std::filesystem::create_directories(Folder("d"));
    host.QueueFolder(U16(Folder("d")));
    Click(Page::kProgramFolderId);
    EXPECT_EQ(Setting(u"Path"), FolderText("d"));
    EXPECT_EQ(Database(Folder("d")), "program database");
    // Every queued answer was used, so both folder dialogs were shown.
    EXPECT_EQ(host.unusedAnswers(), 0u);
}

TEST_F(OptionsPage, AutostartWritesAndRemovesTheQuotedProgramPath) {
    // registry reads the same values the page writes; its key is set to the Run key that the
    // autostart value lives under.
    PowerClass registry;
    registry.m_registryKey = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
    // The desktop entry that autostart also writes under the settings' config home.
    const std::filesystem::path entry =
        platform.settings().configHome / "autostart" / "corvana-peoplefile.desktop";
    ASSERT_FALSE(page.Item(Page::kAutostartId).checked());

    Click(Page::kAutostartId);
    // The value holds the program's path in double quotes.
    EXPECT_EQ(registry.ReadRegistryText(CurrentUser, u"Corvana Peoplefile"),
              u"\"" + U16(programFolder()) + u"/corvana-peoplefile\"");
    EXPECT_TRUE(std::filesystem::exists(entry));
    EXPECT_TRUE(page.Item(Page::kAutostartId).checked());

    Click(Page::kAutostartId);
    // Once removed, the value reads as empty text.
    EXPECT_EQ(registry.ReadRegistryText(CurrentUser, u"Corvana Peoplefile"), u"");
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_FALSE(page.Item(Page::kAutostartId).checked());

    // Entering the page shows what the desktop holds, both ways.
    registry.WriteRegistryText(u"Corvana Peoplefile", u"\"/elsewhere/corvana-peoplefile\"");
    page.OnEnterPage();
    EXPECT_TRUE(page.Item(Page::kAutostartId).checked());
    registry.DeleteRegistryValue(CurrentUserRoot, u"Corvana Peoplefile");
    page.OnEnterPage();
    EXPECT_FALSE(page.Item(Page::kAutostartId).checked());
}

// A file where the autostart folder should be makes the write fail, and the box stays unchecked.
TEST_F(OptionsPage, AutostartThatCannotBeWrittenIsNotShownAsOn) {
    WriteBytes(platform.settings().configHome / "autostart", "a file, not a folder");
    Click(Page::kAutostartId);
    EXPECT_FALSE(page.Item(Page::kAutostartId).checked());
}

// Enter, Escape and a close request leave the page created and without a modal result, and Help is
// passed to the owner once.
TEST_F(OptionsPage, KeysAndCloseNeverEndThePageAndHelpGoesToTheOwner) {
    page.PressEnter();
    page.PressEscape();
    page.RequestClose();
    EXPECT_TRUE(page.created());
    EXPECT_FALSE(page.modalResult());
    page.PressHelp();
    EXPECT_EQ(owner.helpRequests, 1);
}

}  // namespace
}  // namespace corvana
