/*
 * These tests drive CSearchAddEditTab through simulated typing, spinning and clicking against a
 * database in the PageHome data folder. The page shows one entry at a time and writes the form
 * back before any move: a spin step, a typed number, Add New, or leaving. The first Add New starts
 * an addition and the second one stores it. A failed write shows one message box and keeps the
 * form as it was. Each shown message must have an answer queued through host.QueueMessage, and
 * TakeTranscript returns what was shown. The SearchForm tests cover building a LIKE filter from
 * the fields and reading one back.
 */
#include "store/CSearchAddEditTab.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/Text.h"
#include "support/PageHome.h"
#include "support/ReadOnlyDatabase.h"

namespace corvana {
namespace {

using Page = CSearchAddEditTab;

class EntryEditor : public testing::PageHome {
protected:
    // m_dataFolder must be set before Create. Entry 1 is shown whenever the table has entries,
    // even for a hidden page, so each test starts on entry 1.
    void Open(bool shown = true) {
        page.m_dataFolder = dataFolder();
        page.Create(nullptr);
        page.m_shown = shown;
        page.Show(shown);
        if (page.m_entryCount > 0)
            page.ShowEntry(1);
    }
    std::u16string Field(int column) const { return page.Item(Page::kFieldIds[column]).text(); }
    // UserType and UserClick act like user input, so the page's change handlers run as they would
    // with a user. Typing into the number box is a request to show that entry.
    void Type(int column, std::u16string_view text) {
        page.Item(Page::kFieldIds[column]).UserType(text);
    }
    void TypeNumber(std::u16string_view text) { page.Item(Page::kEntryNumberId).UserType(text); }
    void AddNew() { page.Item(Page::kAddNewId).UserClick(); }

    Page page;
};

TEST_F(EntryEditor, SteppingSavesTheEntryOnScreenFirst) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    AddEntry(Named(u"Alan", u"Turing"));
    AddEntry(Named(u"Grace", u"Hopper"));
    Open();
    EXPECT_EQ(page.m_entryCount, 3);
    EXPECT_EQ(Field(column::LastName), u"Lovelace");
    EXPECT_EQ(page.Item(Page::kEntryNumberId).text(), u"1");

    Type(column::Town, u"London");
    // One step up first saves the typed Town into entry 1, then shows entry 2.
    page.Spin(Page::kSpinId).UserStep(+1);
    EXPECT_EQ(Field(column::LastName), u"Turing");
    EXPECT_EQ(page.m_currentId, 2);
    EXPECT_EQ(Entries()[0].texts[column::Town], u"London");

    Type(column::Town, u"Manchester");
    // Typing 3 saves entry 2's Town, then loads entry 3, whose empty Town replaces the typed one
    // on screen.
    TypeNumber(u"3");
    EXPECT_EQ(Field(column::LastName), u"Hopper");
    EXPECT_EQ(Entries()[1].texts[column::Town], u"Manchester");
    EXPECT_EQ(Field(column::Town), u"");
}

TEST_F(EntryEditor, NumbersOutsideTheEntriesChangeAndSaveNothing) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    AddEntry(Named(u"Alan", u"Turing"));
    Open();
    Type(column::Company, u"typed, not saved");
    // None of these names an entry: 0 and 3 lie outside 1..2, and the rest are not plain digits.
    // The form stays on entry 1, and the typed Company is never written.
    for (std::u16string_view number : {u"0", u"3", u"x", u"", u"1a", u"-1"}) {
        TypeNumber(number);
        EXPECT_EQ(Field(column::LastName), u"Lovelace") << ToUtf8(number);
        EXPECT_EQ(Entries()[0].texts[column::Company], u"") << ToUtf8(number);
    }
}

TEST_F(EntryEditor, AHiddenPageDoesNotReactToItsNumber) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    AddEntry(Named(u"Alan", u"Turing"));
    // With m_shown false, typing a number moves nothing.
    Open(false);
    TypeNumber(u"2");
    EXPECT_EQ(Field(column::LastName), u"Lovelace");
}

TEST_F(EntryEditor, AddNewOnAnEmptyTableStoresEntryOne) {
    Open();
    EXPECT_EQ(page.m_entryCount, 0);
    // The first Add New starts an addition. The number box shows count+1, here 1, and the button
    // and heading switch to texts 120 and 125. The second Add New stores the entry and restores
    // texts 115 and 102.
    AddNew();
    EXPECT_TRUE(page.m_adding);
    EXPECT_EQ(page.Item(Page::kEntryNumberId).text(), u"1");
    EXPECT_EQ(page.Item(Page::kAddNewId).text(), page.m_translation.GetText(120));
    EXPECT_EQ(page.Item(Page::kHeadingId).text(), page.m_translation.GetText(125));
    Type(column::LastName, u"Hopper");
    AddNew();
    EXPECT_FALSE(page.m_adding);
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0].id, 1);
    EXPECT_EQ(Entries()[0].texts[column::LastName], u"Hopper");
    EXPECT_EQ(page.m_currentId, 1);
    EXPECT_EQ(page.Item(Page::kAddNewId).text(), page.m_translation.GetText(115));
    EXPECT_EQ(page.Item(Page::kHeadingId).text(), page.m_translation.GetText(102));
    EXPECT_TRUE(page.Item(Page::kSpinId).enabled());
}

TEST_F(EntryEditor, AddNewSavesTheEntryOnScreenAndNumbersAfterTheLast) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    AddEntry(Named(u"Alan", u"Turing"));
    Open();
    Type(column::Town, u"London");
    // Add New writes the form into entry 1 before clearing it. The new number is the row count
    // plus one, 3.
    AddNew();
    EXPECT_EQ(Entries()[0].texts[column::Town], u"London");
    EXPECT_EQ(page.Item(Page::kEntryNumberId).text(), u"3");
    EXPECT_EQ(Field(column::LastName), u"");
    Type(column::FirstName, u"Grace");
    AddNew();
    ASSERT_EQ(Entries().size(), 3u);
    EXPECT_EQ(Entries()[2].id, 3);
    EXPECT_EQ(Entries()[2].texts[column::FirstName], u"Grace");
}

TEST_F(EntryEditor, EmptyAdditionStoresNothingAndKeepsTheLastEntry) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    AddEntry(Named(u"Alan", u"Turing"));
    Open();
    // Two Add New clicks with nothing typed store nothing, end the addition and show the last
    // entry again.
    AddNew();
    AddNew();
    EXPECT_FALSE(page.m_adding);
    EXPECT_EQ(page.m_entryCount, 2);
    ASSERT_EQ(Entries().size(), 2u);
    // The form shows the last entry again; stepping away must not write an empty form over it.
    EXPECT_EQ(Field(column::LastName), u"Turing");
    // This step must save Turing's own values back into entry 2, not the empty form left by the
    // addition.
    page.Spin(Page::kSpinId).UserStep(-1);
    EXPECT_EQ(Entries()[1].texts[column::LastName], u"Turing");
    EXPECT_EQ(Field(column::LastName), u"Lovelace");
}

TEST_F(EntryEditor, TheNumberCannotBeChangedWhileAdding) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    Open();
    AddNew();
    // While adding, the spin control and the number box are disabled, so the step below changes
    // nothing.
    EXPECT_FALSE(page.Item(Page::kSpinId).enabled());
    EXPECT_FALSE(page.Item(Page::kEntryNumberId).enabled());
    page.Spin(Page::kSpinId).UserStep(-1);
    Type(column::LastName, u"Hopper");
    // Leaving the page commits the new entry, then saves the entry on screen.
    EXPECT_TRUE(page.OnAddNew());
    EXPECT_TRUE(page.SaveEntry(page.m_currentId));
    ASSERT_EQ(Entries().size(), 2u);
    EXPECT_EQ(Entries()[0].texts[column::LastName], u"Lovelace");
    EXPECT_EQ(Entries()[1].texts[column::LastName], u"Hopper");
}

TEST_F(EntryEditor, MissingDatabaseShowsMessage40AndChangesNothing) {
    // Without the database file, message 40 appears once on Open with the product caption.
    // ShowEntry and SaveEntry each show it again. The three queued answers must all be used, and
    // the file must not be recreated.
    std::filesystem::remove(dataFolderPath() / "tessalynx_corvana_peoplefile.sqlite");
    host.QueueMessage(ui::Answer::Ok);
    Open();
    const auto shown = TakeTranscript();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("text=" + ui::Quoted(page.m_translation.GetText(40))),
              std::string::npos);
    EXPECT_NE(shown[0].find("caption=\"Tessalynx Corvana Peoplefile\""), std::string::npos);
    host.QueueMessage(ui::Answer::Ok);
    page.ShowEntry(1);
    host.QueueMessage(ui::Answer::Ok);
    EXPECT_FALSE(page.SaveEntry(1));
    EXPECT_EQ(host.unusedAnswers(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dataFolderPath() / "tessalynx_corvana_peoplefile.sqlite"));
}

// Characters beyond the stored eight-bit range become a plain letter or "?" and are listed once
// each in message 900 as "character (replacement)". A repeated character is listed once, as with
// Ā. A NUL is dropped without a message. Quotes, SQL text, % and _, line breaks and long texts are
// stored literally.
TEST_F(EntryEditor, HostileTextsAreStoredAsTheEightBitFormatAllows) {
    AddEntry(Named(u"x", u"y"));
    Open();
    struct Case {
        std::u16string text;
        std::u16string stored;
        std::string replaced;  // the list in the message; empty: no message
    } cases[] = {
        {u"O'Brien", u"O'Brien", ""},
        {u"''", u"''", ""},
        {u"'); DROP TABLE Addresses; --", u"'); DROP TABLE Addresses; --", ""},
        {u"a\u0127b", u"ahb", "\u0127 (h)"},
        {u"a\u0100b\u0100", u"aAbA", "\u0100 (A)"},
        {std::u16string(u"a\0b", 3), u"ab", ""},
        {u"100% _x_ ;", u"100% _x_ ;", ""},
        {u"line one\r\nline two", u"line one\r\nline two", ""},
        {std::u16string(300, u'w'), std::u16string(300, u'w'), ""},
        {std::u16string(10000, u'\''), std::u16string(10000, u'\''), ""},
        {u"\u20AC \u201C\u2013\u201D \u2026 \u00FC", u"\u20AC \u201C\u2013\u201D \u2026 \u00FC",
         ""},
        {u"\u0141\u00F3d\u017A \u1EC5 \u4E2D\U0001F600", u"L\u00F3dz e ??",
         "\u0141 (L), \u017A (z), \u1EC5 (e), \u4E2D (?), \U0001F600 (?)"},
    };
    for (const auto& c : cases) {
        const std::string name = ToUtf8(c.text.substr(0, 40));
        Type(column::MoreInfo, c.text);
        if (!c.replaced.empty())
            host.QueueMessage(ui::Answer::Ok);
        // Every case overwrites entry 1's MoreInfo, so the table keeps exactly one row.
        EXPECT_TRUE(page.SaveEntry(1));
        ASSERT_EQ(Entries().size(), 1u) << name;
        EXPECT_EQ(Entries()[0].texts[column::MoreInfo], c.stored) << name;
        const auto shown = TakeTranscript();
        ASSERT_EQ(shown.size(), c.replaced.empty() ? 0u : 1u) << name;
        if (!c.replaced.empty()) {
            EXPECT_NE(shown[0].find(ui::Quoted(page.m_translation.GetText(900) + u"\n\n" +
                                               FromUtf8(c.replaced))),
                      std::string::npos)
                << name << "\n"
                << shown[0];
        }
    }
}

TEST_F(EntryEditor, AddNewWithANumberThatNamesNoEntrySavesTheEntryOnScreen) {
    for (std::u16string_view number : {u"0", u"9", u"x", u"", u"2a"}) {
        // Each pass restores the database from the program folder's copy, adds two entries and
        // recreates the page, so passes share no state.
        std::filesystem::copy_file(programFolder() / "tessalynx_corvana_peoplefile.sqlite",
                                   dataFolderPath() / "tessalynx_corvana_peoplefile.sqlite",
                                   std::filesystem::copy_options::overwrite_existing);
        AddEntry(Named(u"Ada", u"Lovelace"));
        AddEntry(Named(u"Alan", u"Turing"));
        page.DestroyWindow();
        Open();
        TypeNumber(u"2");
        Type(column::Company, u"typed");
        // A number that names no entry does not move the form away from entry 2. Add New then
        // saves the typed Company into entry 2, not entry 1, and offers number 3.
        TypeNumber(number);
        AddNew();
        const auto entries = Entries();
        ASSERT_EQ(entries.size(), 2u) << ToUtf8(number);
        EXPECT_EQ(entries[1].texts[column::Company], u"typed") << ToUtf8(number);
        EXPECT_EQ(entries[0].texts[column::Company], u"") << ToUtf8(number);
        EXPECT_EQ(page.Item(Page::kEntryNumberId).text(), u"3") << ToUtf8(number);
        // The addition is ended by hand so the next pass's Open does not start mid-addition.
        page.m_adding = false;
    }
}

// Removes entry id behind the editor's back as the list page does: the last entry takes its ID.
void RemoveAsTheListDoes(const std::u16string& path, int32_t id, int32_t count) {
    SQLite3PowerClass store;
    std::vector<std::u16string> statements = {u"DELETE FROM Addresses WHERE " + IdEquals(id) +
                                              u";"};
    if (id != count) {
        statements.push_back(u"UPDATE Addresses SET ID = " + PowerClass::IntToText(id) +
                             u" WHERE " + IdEquals(count) + u";");
    }
    ASSERT_EQ(store.RunInTransaction(path, statements), TransactionResult::Committed);
}

// After entry 2 is removed under the form, entry 3 becomes entry 2. Any write of the stale form,
// whether by leaving, stepping to 1 or Add New, must be refused with message 923 naming 2. The
// form then reloads what is now stored as entry 2. m_entryCount is set by hand to match the two
// remaining rows.
TEST_F(EntryEditor, AStaleFormIsNeverWrittenOverAnotherEntry) {
    for (const char* name : {"leaving", "stepping", "adding"}) {
        std::filesystem::copy_file(programFolder() / "tessalynx_corvana_peoplefile.sqlite",
                                   dataFolderPath() / "tessalynx_corvana_peoplefile.sqlite",
                                   std::filesystem::copy_options::overwrite_existing);
        for (const auto* last : {u"One", u"Two", u"Three"})
            AddEntry(Named(u"", last));
        page.DestroyWindow();
        Open();
        TypeNumber(u"2");
        Type(column::Town, u"edited");
        // Entry 2 goes, entry 3 becomes entry 2.
        RemoveAsTheListDoes(databasePath(), 2, 3);
        page.m_entryCount = 2;
        host.QueueMessage(ui::Answer::Ok);
        std::u16string text = page.m_translation.GetText(923);
        // Message 923 carries a %d, and the shown text has the stale entry's number in its place.
        text.replace(text.find(u"%d"), 2, u"2");
        if (std::string(name) == "leaving") {
            EXPECT_FALSE(page.SaveEntry(page.m_currentId)) << name;
        } else if (std::string(name) == "stepping") {
            TypeNumber(u"1");
        } else {
            EXPECT_FALSE(page.OnAddNew()) << name;
            EXPECT_FALSE(page.m_adding) << name;
        }
        const auto shown = TakeTranscript();
        ASSERT_EQ(shown.size(), 1u) << name;
        EXPECT_NE(shown[0].find(ui::Quoted(text)), std::string::npos) << name;
        const auto entries = Entries();
        ASSERT_EQ(entries.size(), 2u) << name;
        EXPECT_EQ(entries[1].texts[column::LastName], u"Three") << name;
        EXPECT_EQ(entries[1].texts[column::Town], u"") << name;
        // The form now shows what is stored under its number.
        EXPECT_EQ(Field(column::LastName), u"Three") << name;
    }
}

// RefreshEntry reloads the form after changes made elsewhere. With no removal, the unsaved edit
// stays. Removing entry 1 moves Four to 1, so a form on entry 4 follows it there. Removing the
// shown entry 2 shows Four, which now holds 2. Removing the last entry, 4, shows the new last
// entry, 3.
TEST_F(EntryEditor, ShownAgainTheFormFollowsItsEntry) {
    struct Case {
        const char* name;
        int32_t shown;    // the entry on screen
        int32_t removed;  // 0: none
        bool edited;      // the form holds an edit not yet saved
        std::u16string expectedLastName;
        std::u16string expectedNumber;
    } cases[] = {
        {"unchanged keeps the edit", 2, 0, true, u"edited", u"2"},
        {"another entry removed", 2, 1, false, u"Two", u"2"},
        {"moved to the removed number", 4, 1, false, u"Four", u"1"},
        {"removed gives way to the one now there", 2, 2, false, u"Four", u"2"},
        {"removed last gives way to the new last", 4, 4, false, u"Three", u"3"},
    };
    for (const auto& c : cases) {
        std::filesystem::copy_file(programFolder() / "tessalynx_corvana_peoplefile.sqlite",
                                   dataFolderPath() / "tessalynx_corvana_peoplefile.sqlite",
                                   std::filesystem::copy_options::overwrite_existing);
        for (const auto* last : {u"One", u"Two", u"Three", u"Four"})
            AddEntry(Named(u"", last));
        page.DestroyWindow();
        Open();
        page.ShowEntry(c.shown);
        if (c.edited)
            Type(column::LastName, u"edited");
        if (c.removed != 0)
            RemoveAsTheListDoes(databasePath(), c.removed, 4);
        page.RefreshEntry();
        EXPECT_EQ(Field(column::LastName), c.expectedLastName) << c.name;
        EXPECT_EQ(page.Item(Page::kEntryNumberId).text(), c.expectedNumber) << c.name;
        // Any removal leaves three rows; otherwise the count stays at four.
        EXPECT_EQ(page.m_entryCount, c.removed != 0 ? 3 : 4) << c.name;
        // Leaving the page again writes nothing removed back.
        EXPECT_TRUE(page.SaveEntry(page.m_currentId)) << c.name;
        std::vector<std::u16string> lastNames;
        for (const auto& record : Entries())
            lastNames.push_back(record.texts[column::LastName]);
        // After the refresh, saving must leave exactly one row with the expected name, so the form
        // was not written over another entry. The removed name must be gone.
        EXPECT_EQ(std::count(lastNames.begin(), lastNames.end(), c.expectedLastName), 1) << c.name;
        if (c.removed != 0) {
            const std::u16string gone[] = {u"One", u"Two", u"Three", u"Four"};
            EXPECT_EQ(std::count(lastNames.begin(), lastNames.end(), gone[c.removed - 1]), 0)
                << c.name;
        }
    }
}

// An emptied table leaves the form empty with m_currentId 0. Saving ID 0 succeeds and writes
// nothing.
TEST_F(EntryEditor, AnEmptiedTableEmptiesTheForm) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    Open();
    RemoveAsTheListDoes(databasePath(), 1, 1);
    page.RefreshEntry();
    EXPECT_EQ(Field(column::LastName), u"");
    EXPECT_EQ(page.m_currentId, 0);
    EXPECT_TRUE(page.SaveEntry(page.m_currentId));
    EXPECT_TRUE(Entries().empty());
}

// The number shown while adding is only a preview. Two entries appended meanwhile take 2 and 3, so
// the new entry is stored as 4, and the number box follows.
TEST_F(EntryEditor, ANewEntryTakesTheNextFreeNumberWhenItIsStored) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    Open();
    AddNew();
    EXPECT_EQ(page.Item(Page::kEntryNumberId).text(), u"2");
    Type(column::LastName, u"Hopper");
    // Entries appended meanwhile (an import) take 2 and 3.
    AddEntry(Named(u"Alan", u"Turing"));
    AddEntry(Named(u"Edsger", u"Dijkstra"));
    AddNew();
    std::vector<int32_t> ids;
    for (const auto& record : Entries())
        ids.push_back(record.id);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(Entries()[3].texts[column::LastName], u"Hopper");
    EXPECT_EQ(page.m_currentId, 4);
    EXPECT_EQ(page.Item(Page::kEntryNumberId).text(), u"4");
}

TEST_F(EntryEditor, WritesThatDoNotRunAreReportedAndLoseNothingOnScreen) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    AddEntry(Named(u"Alan", u"Turing"));
    Open();
    testing::SetDatabaseWritable(databasePath(), false);

    // Only browsing: nothing to write, nothing to report.
    TypeNumber(u"2");
    EXPECT_EQ(Field(column::LastName), u"Turing");
    EXPECT_TRUE(TakeTranscript().empty());

    // An edit that cannot be saved keeps the form on its entry.
    Type(column::Town, u"Wilmslow");
    host.QueueMessage(ui::Answer::Ok);
    // Saving entry 2 fails against the read-only file, so message 920 names 2, and the form stays
    // on entry 2 with its edit.
    TypeNumber(u"1");
    auto shown = TakeTranscript();
    ASSERT_EQ(shown.size(), 1u);
    std::u16string text = page.m_translation.GetText(920);
    text.replace(text.find(u"%d"), 2, u"2");
    EXPECT_NE(shown[0].find(ToUtf8(text)), std::string::npos);
    EXPECT_EQ(page.m_currentId, 2);
    EXPECT_EQ(page.Item(Page::kEntryNumberId).text(), u"2");
    EXPECT_EQ(Field(column::Town), u"Wilmslow");

    // A new entry that cannot be stored stays in the form, still being added.
    testing::SetDatabaseWritable(databasePath(), true);
    // This Add New runs while the file is writable, so Wilmslow is saved first. Storing the
    // addition then fails with message 921 naming 3, and the form stays in adding mode.
    AddNew();
    testing::SetDatabaseWritable(databasePath(), false);
    Type(column::LastName, u"Hopper");
    host.QueueMessage(ui::Answer::Ok);
    AddNew();
    shown = TakeTranscript();
    ASSERT_EQ(shown.size(), 1u);
    text = page.m_translation.GetText(921);
    text.replace(text.find(u"%d"), 2, u"3");
    EXPECT_NE(shown[0].find(ToUtf8(text)), std::string::npos);
    EXPECT_TRUE(page.m_adding);
    EXPECT_EQ(Field(column::LastName), u"Hopper");
    // AbandonAddition leaves the count at 2 and shows the last entry again, with the Town saved
    // earlier.
    page.AbandonAddition();
    EXPECT_FALSE(page.m_adding);
    EXPECT_EQ(page.m_entryCount, 2);
    EXPECT_EQ(Field(column::LastName), u"Turing");
    EXPECT_EQ(Field(column::Town), u"Wilmslow");  // saved before the addition started

    testing::SetDatabaseWritable(databasePath(), true);
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].texts[column::Town], u"Wilmslow");
}

TEST_F(EntryEditor, ADatabaseLockedByAnotherProgramIsReportedAfterWaiting) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    Open();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(ToUtf8(databasePath()).c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock on a second connection, so SaveEntry fails with message
    // 920 naming entry 1. Once that lock is released, the same edit saves.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
    Type(column::Town, u"London");
    host.QueueMessage(ui::Answer::Ok);
    EXPECT_FALSE(page.SaveEntry(page.m_currentId));
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    const auto shown = TakeTranscript();
    ASSERT_EQ(shown.size(), 1u);
    std::u16string text = page.m_translation.GetText(920);
    text.replace(text.find(u"%d"), 2, u"1");
    EXPECT_NE(shown[0].find(ToUtf8(text)), std::string::npos);
    EXPECT_EQ(Entries()[0].texts[column::Town], u"");
    // Once the other program lets go, the edit still on screen is saved.
    EXPECT_TRUE(page.SaveEntry(page.m_currentId));
    EXPECT_EQ(Entries()[0].texts[column::Town], u"London");
}

TEST_F(EntryEditor, AnAdditionBlockedByAnotherProgramIsReportedAndCanBeRetried) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    Open();
    AddNew();
    Type(column::LastName, u"Hopper");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(ToUtf8(databasePath()).c_str(), &other), SQLITE_OK);
    // An exclusive lock blocks storing the addition. The message names the intended number 2 and
    // mentions "locked". The addition stays open, so a retried OnAddNew stores it as ID 2.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    host.QueueMessage(ui::Answer::Ok);
    EXPECT_FALSE(page.OnAddNew());
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(page.m_adding);
    const auto shown = TakeTranscript();
    ASSERT_EQ(shown.size(), 1u);
    std::u16string text = page.m_translation.GetText(921);
    text.replace(text.find(u"%d"), 2, u"2");
    EXPECT_NE(shown[0].find(ToUtf8(text)), std::string::npos);
    EXPECT_NE(shown[0].find("locked"), std::string::npos);
    EXPECT_TRUE(page.OnAddNew());
    std::vector<int32_t> ids;
    for (const auto& record : Entries())
        ids.push_back(record.id);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2}));
}

// Replacements from all fields are collected into one message. Ł appears in both names but is
// listed once, and ó is kept unchanged.
TEST_F(EntryEditor, AddingTellsOnceWhichCharactersWereReplaced) {
    AddEntry(Named(u"x", u"y"));
    Open();
    AddNew();
    Type(column::FirstName, u"\u0141ukasz");
    Type(column::LastName, u"W\u00F3jcik-\u0141\u0105cka");
    host.QueueMessage(ui::Answer::Ok);
    AddNew();
    ASSERT_EQ(Entries().size(), 2u);
    EXPECT_EQ(Entries()[1].texts[column::FirstName], u"Lukasz");
    EXPECT_EQ(Entries()[1].texts[column::LastName], u"W\u00F3jcik-Lacka");
    const auto shown = TakeTranscript();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(ui::Quoted(page.m_translation.GetText(900) + u"\n\n" +
                                       u"\u0141 (L), \u0105 (a)")),
              std::string::npos)
        << shown[0];
    EXPECT_EQ(host.unusedAnswers(), 0u);
}

// The search tests reuse the editor fixture and its helpers.
class SearchForm : public EntryEditor {};

TEST_F(SearchForm, BuildsOneLikeClausePerFilledField) {
    Open();
    // Empty fields build an empty filter. Clauses follow column order, not typing order, and are
    // joined with AND with quotes doubled. Clicking Search builds the filter and sets
    // m_filterBuilt.
    page.BuildSearchFilter();
    EXPECT_EQ(page.m_searchFilter, u"");
    Type(column::Town, u"Berlin");
    page.BuildSearchFilter();
    EXPECT_EQ(page.m_searchFilter, u"Town LIKE 'Berlin'");
    Type(column::LastName, u"Smith");
    Type(column::MoreInfo, u"O'Neil");
    page.Item(Page::kSearchId).UserClick();
    EXPECT_TRUE(page.m_filterBuilt);
    EXPECT_EQ(page.m_searchFilter,
              u"LastName LIKE 'Smith' AND Town LIKE 'Berlin' AND MoreInfo LIKE 'O''Neil'");
}

TEST_F(SearchForm, FilterReadsBackIntoTheFields) {
    struct Case {
        const char* name;
        std::u16string lastName, town, moreInfo;
    } cases[] = {
        {"plain", u"Smith", u"Berlin", u""},
        {"quotes", u"O'Brien", u"'s-Hertogenbosch", u"it's ' AND x"},
        {"wildcards", u"Sm%", u"_erlin", u"100%"},
        {"last only", u"", u"", u"notes"},
    };
    // A filter built on one page, then loaded into a fresh page, must give back the same three
    // fields. This holds for quotes, % and _, and fields left empty.
    for (const auto& c : cases) {
        Page source;
        source.m_dataFolder = dataFolder();
        source.Create(nullptr);
        source.Item(Page::kFieldIds[column::LastName]).SetText(c.lastName);
        source.Item(Page::kFieldIds[column::Town]).SetText(c.town);
        source.Item(Page::kFieldIds[column::MoreInfo]).SetText(c.moreInfo);
        source.BuildSearchFilter();

        Page target;
        target.m_dataFolder = dataFolder();
        target.Create(nullptr);
        target.LoadSearchFilter(source.m_searchFilter);
        EXPECT_EQ(target.Item(Page::kFieldIds[column::LastName]).text(), c.lastName) << c.name;
        EXPECT_EQ(target.Item(Page::kFieldIds[column::Town]).text(), c.town) << c.name;
        EXPECT_EQ(target.Item(Page::kFieldIds[column::MoreInfo]).text(), c.moreInfo) << c.name;
    }
}

TEST_F(SearchForm, ReadingStopsAtTheFirstClauseOutOfOrderAndKeepsOtherFields) {
    Open();
    Type(column::Country, u"kept");
    // Clauses are read in column order. FirstName comes after LastName, so reading stops there:
    // FirstName and Town stay empty. Country is not named, so it keeps its typed text.
    page.LoadSearchFilter(u"LastName LIKE 'Smith' AND FirstName LIKE 'John' AND Town LIKE 'X'");
    EXPECT_EQ(Field(column::LastName), u"Smith");
    EXPECT_EQ(Field(column::FirstName), u"");
    EXPECT_EQ(Field(column::Town), u"");
    EXPECT_EQ(Field(column::Country), u"kept");

    // A text stored without doubled quotes is cut at its quote; later clauses still come back.
    page.LoadSearchFilter(u"LastName LIKE 'O'Brien' AND Town LIKE 'Cork'");
    EXPECT_EQ(Field(column::LastName), u"O");
    EXPECT_EQ(Field(column::Town), u"Cork");
    // Neither garbage nor an unterminated literal sets any field.
    page.LoadSearchFilter(u"garbage");
    page.LoadSearchFilter(u"FirstName LIKE 'unterminated");
    EXPECT_EQ(Field(column::FirstName), u"");
}

TEST_F(SearchForm, FilterMatchesWholeCellsWithLikeRules) {
    AddEntry(Named(u"A", u"Smith"));
    AddEntry(Named(u"B", u"Smithson"));
    AddEntry(Named(u"C", u"O'Brien"));
    Open(false);
    // Open showed entry 1, so FirstName is cleared to leave LastName as the only clause.
    Type(column::FirstName, u"");  // the form showed entry 1
    struct Case {
        std::u16string lastName;
        size_t matches;
    } cases[] = {{u"smith", 1}, {u"smith%", 2}, {u"Smith_on", 1}, {u"O'Brien", 1}, {u"%", 3}};
    for (const auto& c : cases) {
        Type(column::LastName, c.lastName);
        page.BuildSearchFilter();
        SQLite3PowerClass store;
        ASSERT_TRUE(store.Select(databasePath(), kAddressTable, page.m_searchFilter, u""));
        EXPECT_EQ(static_cast<size_t>(store.m_rowCount), c.matches) << ToUtf8(c.lastName);
    }
}

}  // namespace
}  // namespace corvana
