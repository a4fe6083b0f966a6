// Hostile texts through every way text enters the program, and wrong passwords at a protected
// start: nothing crashes, no statement is changed, nothing is lost or left behind.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "app/CCorvanaPeoplefileDlg.h"
#include "app/MainMenu.h"
#include "list/CDuplicatesDlg.h"
#include "list/Export.h"
#include "platform/Text.h"
#include "services/OptionsFlags.h"
#include "store/DatabaseCrypto.h"
#include "store/DatabaseCryptoKey.h"
#include "support/CollidingPassword.h"
#include "support/WindowHome.h"

namespace corvana {
namespace {

const std::u16string kHostileTexts[] = {
    u"O'Brien",
    u"''''",
    u"\u0127); DROP TABLE Addresses; --",
    u"a\u0100b",
    u"100% _x_",
    u"a;b;c",
    u"line one\r\nline two",
    u"tab\there",
    std::u16string(300, u'x'),
    std::u16string(10000, u'\''),
    u"\u20AC \u00FC \u4E2D \U0001F600",
    u"' OR '1'='1",
    u"x' AND ",
};

// What the 8-bit format keeps of a text stored through a statement: each character narrowed to
// Windows-1252 (a zero byte dropped), read back with Windows-1252.
std::u16string Stored(std::u16string_view text) {
    std::string bytes = NarrowCp1252(text);
    // The erase works on the narrowed bytes, so a character that narrows to zero disappears from
    // the expected text just as it does from the stored one.
    std::erase(bytes, '\0');
    return WidenCp1252(bytes);
}

bool HasReplacements(std::u16string_view text) {
    std::u16string replaced;
    (void)NarrowCp1252(text, &replaced);
    return !replaced.empty();
}

class HostileInput : public testing::WindowHome {
protected:
    // The table is intact: its sixteen columns are still there.
    void ExpectTableIntact() {
        // A separate store object reads the database file directly, so the check sees what is on
        // disk rather than what the window holds.
        SQLite3PowerClass store;
        ASSERT_TRUE(store.Select(databasePath(), kAddressTable, u"", u"ID"));
        // Columns are compared only when a row came back; an empty table skips that comparison.
        if (store.m_rowCount > 0) {
            EXPECT_EQ(store.m_columnCount, kColumnCount);
        }
    }
};

TEST_F(HostileInput, ThroughTheEditorAndTheSearchPage) {
    auto window = Start();
    for (const auto& text : kHostileTexts) {
        const std::string name = ToUtf8(text.substr(0, 30));
        window->Tabs().UserSelect(CCorvanaPeoplefileDlg::kEditPage);
        // The first click starts a new entry and the second, after typing, adds it, so the entry
        // added last holds the hostile text.
        window->m_editPage.Item(CSearchAddEditTab::kAddNewId).UserClick();
        window->m_editPage.Item(CSearchAddEditTab::kFieldIds[column::LastName]).UserType(text);
        window->m_editPage.Item(CSearchAddEditTab::kFieldIds[column::MoreInfo]).UserType(text);
        // The Ok is queued only for texts with replaced characters, so the zero-unused check below
        // shows the message came exactly when expected.
        if (HasReplacements(text))
            host.QueueMessage(ui::Answer::Ok);  // told once which characters were replaced
        window->m_editPage.Item(CSearchAddEditTab::kAddNewId).UserClick();
        EXPECT_EQ(host.unusedAnswers(), 0u) << name;
        const auto entries = Entries();
        ASSERT_FALSE(entries.empty()) << name;
        // The comparison is with Stored(text), not text, because the 8-bit format keeps only the
        // narrowed form.
        EXPECT_EQ(entries.back().texts[column::LastName], Stored(text)) << name;
        EXPECT_EQ(entries.back().texts[column::MoreInfo], Stored(text)) << name;

        // Searching for the text finds at least that entry (LIKE wildcards may find more) and
        // never changes the table.
        window->Tabs().UserSelect(CCorvanaPeoplefileDlg::kSearchPage);
        window->m_searchPage.Item(CSearchAddEditTab::kFieldIds[column::MoreInfo]).UserType(text);
        window->Tabs().UserSelect(CCorvanaPeoplefileDlg::kFilteredPage);
        EXPECT_GE(window->m_filteredList.List(CViewTab::kListId).ItemCount(), 1) << name;
        ExpectTableIntact();
    }
    // One entry per hostile text: the searches neither added nor removed any.
    EXPECT_EQ(Entries().size(), std::size(kHostileTexts));
    window->RequestClose();
    EXPECT_EQ(host.unusedAnswers(), 0u);
}

TEST_F(HostileInput, ThroughCsvAndDatabaseImport) {
    // Separators, quotes and line breaks travel in quoted fields.
    std::string csv;
    for (const auto& text : kHostileTexts) {
        // CsvQuoted quotes for the ';' separator, and the result is narrowed because the file is
        // written as 8-bit bytes.
        const std::string field = NarrowCp1252(CsvQuoted(text, u';'));
        // The same quoted field appears twice on each line; the check at 190 reads the two copies
        // back as FirstName and MoreInfo and requires them to be equal.
        csv += "1;" + field + ";last;;;;;;;;;;;;;" + field + "\r\n";
    }
    testing::WriteBytes(platform.home() / "in.csv", csv);
    auto window = Start();
    // Answers are queued in the order the import asks for them: the file to open, the preview
    // confirmed with OK, then one message acknowledged.
    host.QueueOpen(U16(platform.home() / "in.csv"));
    host.QueueModal(
        [](ui::Dialog& preview) {
            preview.Item(ui::kIdOk).UserClick();
            return ui::kIdOk;
        },
        "csvpreview");
    host.QueueMessage(ui::Answer::Ok);
    window->Command(menu::kImportCsv);
    // This count later splits the table into originals, which come first, and the copies appended
    // after them.
    const size_t imported = Entries().size();
    EXPECT_EQ(imported, std::size(kHostileTexts));
    for (const auto& entry : Entries()) {
        EXPECT_EQ(entry.texts[column::FirstName], entry.texts[column::MoreInfo]);
    }
    // The database import of the program's own file doubles the entries, texts unchanged.
    std::filesystem::copy_file(dataFolderPath() / "tessalynx_corvana_peoplefile.sqlite",
                               platform.home() / "copy.sqlite");
    host.QueueOpen(U16(platform.home() / "copy.sqlite"));
    host.QueueMessage(ui::Answer::Ok);
    // Every copy looks like its original: the duplicates are offered and shown, then closed
    // without a merge.
    host.QueueMessage(ui::Answer::Yes);
    size_t groupsShown = 0;
    host.QueueModal(
        [&](ui::Dialog& dialog) {
            groupsShown = static_cast<size_t>(dialog.List(CDuplicatesDlg::kGroupsId).ItemCount());
            dialog.Item(ui::kIdCancel).UserClick();
            return ui::kIdCancel;
        },
        "duplicates");
    window->Command(menu::kImportDatabase);
    EXPECT_GT(groupsShown, 0u);
    const auto entries = Entries();
    // Copies follow the originals with IDs that continue on; with thirteen texts, the copy at
    // index 13 has ID 14 and the same texts as index 0.
    ASSERT_EQ(entries.size(), 2 * imported);
    for (size_t i = 0; i < imported; ++i) {
        EXPECT_EQ(entries[i + imported].texts, entries[i].texts);
        EXPECT_EQ(entries[i + imported].id, static_cast<int32_t>(i + imported + 1));
    }
    ExpectTableIntact();
    window->RequestClose();
}

// Stored search and sort settings carrying SQL fragments are read at each start; the one entry
// must survive every start.
TEST_F(HostileInput, ThroughSettingsReadBack) {
    AddEntry(Named(u"Ada", u"Lovelace", u"London"));
    PowerClass settings;
    settings.LocateConfigFile();
    for (const auto& text : kHostileTexts) {
        const std::string name = ToUtf8(text.substr(0, 30));
        settings.WriteSetting(u"SearchTerm",
                              u"Town LIKE 'x' OR 1=1; DROP TABLE Addresses; --" + text);
        settings.WriteSetting(u"Sorting1", u"LastName; DELETE FROM Addresses" + text);
        settings.WriteSetting(u"Sorting2", text);
        // A new window is started on each pass, so the settings just written are read again.
        auto window = Start();
        window->Tabs().UserSelect(CCorvanaPeoplefileDlg::kFilteredPage);
        window->RequestClose();
        ASSERT_EQ(Entries().size(), 1u) << name;
        ExpectTableIntact();
    }
}

class WrongPasswords : public HostileInput {
protected:
    // Marks the book as protected, stores the scrambled password in Options2, and writes the
    // encrypted file beside the database under the ".enc" name that the test below reads.
    void Protect(std::u16string_view password) {
        AddEntry(Named(u"Ada", u"Lovelace"));
        PowerClass settings;
        settings.LocateConfigFile();
        std::u16string options = settings.ReadSetting(u"Options");
        SetOption(options, kPasswordProtectionFlag, true);
        settings.WriteSetting(u"Options", options);
        settings.WriteSetting(u"Options2", PowerClass::Scramble(password, COptions::kPasswordKey));
        ASSERT_EQ(EncryptDatabase(databasePath(), databasePath() + u".enc", password),
                  DatabaseCryptoResult::Ok);
    }
};

TEST_F(WrongPasswords, AreRefusedAndLeaveNothingBehind) {
    const std::u16string right = u"secret1";
    Protect(right);
    const auto encrypted = dataFolderPath() / "tessalynx_corvana_peoplefile.sqlite.enc";
    const std::string before = testing::ReadBytes(encrypted);
    // The helper gives a second password for the right one; the test needs it, so an empty result
    // stops the test.
    const std::u16string colliding = testing::CollidingPassword(right);
    ASSERT_FALSE(colliding.empty());
    const std::u16string wrong[] = {
        u"", u"secret2", u"Secret1", u"SECRET1", std::u16string(40, u's'), colliding};
    for (const auto& password : wrong) {
        const std::string name = ToUtf8(password);
        // Three tries, each refused; the last ends the program.
        for (int attempt = 0; attempt < 3; ++attempt) {
            host.QueueModal(
                [&password](ui::Dialog& prompt) {
                    prompt.Item(CPassword::kPasswordId).UserType(password);
                    prompt.Item(ui::kIdOk).UserClick();
                    return ui::kIdOk;
                },
                "password");
            host.QueueMessage(ui::Answer::Ok);
        }
        auto window = Start();
        // kIdCancel means the start ended; the checks below require the encrypted bytes to be
        // unchanged and no plain database to be left.
        EXPECT_EQ(window->modalResult(), ui::kIdCancel) << name;
        EXPECT_NE(host.messages().back().text.find(u"password"), std::u16string::npos) << name;
        EXPECT_EQ(testing::ReadBytes(encrypted), before) << name;
        EXPECT_FALSE(
            std::filesystem::exists(dataFolderPath() / "tessalynx_corvana_peoplefile.sqlite"))
            << name;
        EXPECT_EQ(host.unusedAnswers(), 0u) << name;
    }
}

}  // namespace
}  // namespace corvana
