// Importing CSV files through the preview: what it shows, OK and Cancel, and the files that
// cannot be imported.

#include <gtest/gtest.h>

#include "list/CCsvImportPreview.h"
#include "list/Export.h"
#include "list/Import.h"
#include "platform/Text.h"
#include "support/PageHome.h"

namespace corvana {
namespace {

// Drives ImportAddresses as a user would: every dialog and message takes an answer queued on host
// beforehand, in the order they appear. AnswerPreview records what the preview showed, so a test
// can check it after Import returns.
class CsvImport : public testing::PageHome {
protected:
    // Writes the file and answers the open-file dialog with it; queue the further answers next.
    void ChooseFile(std::string_view bytes) {
        // Each call writes to the same path, so a second ChooseFile in a test replaces the first
        // file.
        const auto file = platform.home() / "in.csv";
        testing::WriteBytes(file, bytes);
        host.QueueOpen(U16(file));
    }
    bool Import() {
        CTranslation translation;
        translation.LoadTranslation();
        return ImportAddresses(ImportSource::CsvFile, dataFolder(), translation);
    }
    // Answers the preview, keeping what it showed.
    void AnswerPreview(bool import) {
        // The modal callback reads the separator, encoding, layout and entry-count texts, every
        // column as "heading -> field", the number of preview rows and the first row's last name.
        // It then clicks OK or Cancel.
        host.QueueModal(
            [this, import](ui::Dialog& dialog) {
                for (const int id :
                     {CCsvImportPreview::kSeparatorId, CCsvImportPreview::kEncodingId,
                      CCsvImportPreview::kLayoutId, CCsvImportPreview::kEntriesId}) {
                    shownTexts.push_back(ToUtf8(dialog.Item(id).text()));
                }
                const ui::ListView& columns = dialog.List(CCsvImportPreview::kColumnsId);
                for (int row = 0; row < columns.ItemCount(); ++row) {
                    shownColumns.push_back(ToUtf8(columns.ItemText(row, 0)) + " -> " +
                                           ToUtf8(columns.ItemText(row, 1)));
                }
                const ui::ListView& rows = dialog.List(CCsvImportPreview::kRowsId);
                shownRows = rows.ItemCount();
                // firstRow stays empty when the preview shows no rows.
                if (rows.ItemCount() > 0)
                    firstRow = ToUtf8(rows.ItemText(0, column::LastName));
                dialog.Item(import ? ui::kIdOk : ui::kIdCancel).UserClick();
                return 0;
            },
            "csvpreview");
    }
    static std::u16string Translated(int32_t id) {
        CTranslation translation;
        translation.LoadTranslation();
        return translation.GetText(id);
    }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const auto& message : host.messages())
            texts.push_back(ToUtf8(message.text));
        return texts;
    }

    std::vector<std::string> shownTexts, shownColumns;
    // This stays -1 until a preview has been answered, so a test can tell that no preview was
    // shown.
    int shownRows = -1;
    std::string firstRow;
};

// Five of the seven headings map to fields. The Birthday and second phone values join the notes
// after the note's own text as "heading: value". The line of bare commas is skipped, so two
// entries arrive and take numbers 2 and 3 after the existing entry.
TEST_F(CsvImport, ASpreadsheetFileIsPreviewedAndImportedByItsColumnNames) {
    AddEntry(Named(u"Existing", u"Entry"));
    ChooseFile(
        "\xEF\xBB\xBF"
        "Given Name,Family Name,Birthday,E-mail 1 - Value,Phone 1 - Value,"
        "Phone 2 - Value,Notes\r\n"
        "J\xC3\xBCrgen,M\xC3\xBCller,1970-05-01,j@example.org,030 1234,0171 99,"
        "\"met at the fair,\r\ncall back\"\r\n"
        ",,,,,,\r\n"
        "Ada,Lovelace,,,,,\r\n");
    AnswerPreview(true);
    // Answers the completion message.
    host.QueueMessage(ui::Answer::Ok);
    ASSERT_TRUE(Import());
    EXPECT_EQ(shownTexts, (std::vector<std::string>{
                              "Separator: comma (,)", "Encoding: UTF-8 with byte-order mark",
                              "Columns: 5 of 7 recognised by their names; the values of the "
                              "others are added to the notes",
                              "Entries to import: 2. The first entries as they will be stored:"}));
    EXPECT_EQ(shownColumns, (std::vector<std::string>{
                                "Given Name -> First Name", "Family Name -> Last Name",
                                "Birthday -> (added to the notes)", "E-mail 1 - Value -> E-Mail",
                                "Phone 1 - Value -> Phone",
                                "Phone 2 - Value -> (added to the notes)", "Notes -> Notes"}));
    EXPECT_EQ(shownRows, 2);
    EXPECT_EQ(firstRow, "M\xC3\xBCller");
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"The import has been completed successfully."}));

    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].id, 2);
    EXPECT_EQ(entries[1].texts[column::FirstName], u"J\u00FCrgen");
    EXPECT_EQ(entries[1].texts[column::EMail], u"j@example.org");
    EXPECT_EQ(entries[1].texts[column::Phone], u"030 1234");
    EXPECT_EQ(entries[1].texts[column::MoreInfo],
              u"met at the fair,\r\ncall back\r\nBirthday: 1970-05-01\r\nPhone 2 - Value: 0171 99");
    EXPECT_EQ(entries[2].texts, Named(u"Ada", u"Lovelace"));
}

TEST_F(CsvImport, CancelInThePreviewImportsNothingAndSaysNothing) {
    ChooseFile("First Name;Last Name\r\nAda;Lovelace\r\n");
    AnswerPreview(false);
    EXPECT_FALSE(Import());
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(host.messages().empty());
    // Nothing left over shows that the preview took the Cancel and that no message followed.
    EXPECT_EQ(host.unusedAnswers(), 0u);
}

TEST_F(CsvImport, ALargeFileShowsProgressAndCancellingItAddsNothing) {
    AddEntry(Named(u"Kept", u"Entry"));
    std::string file = "First Name,Last Name,City\r\n";
    for (int i = 0; i < 2000; ++i)
        file += "F" + std::to_string(i) + ",L" + std::to_string(i) + ",K\xC3\xB6ln\r\n";
    ChooseFile(file);
    AnswerPreview(true);
    // The next progress is cancelled. The message must then be the translation's text 1101, and
    // only the existing entry may remain.
    host.CancelNextProgress();
    host.QueueMessage(ui::Answer::Ok);
    EXPECT_FALSE(Import());
    EXPECT_EQ(Entries().size(), 1u);
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, Translated(1101));
    // The preview counted every entry although it shows only the first ones.
    ASSERT_GE(shownTexts.size(), 4u);
    EXPECT_NE(shownTexts[3].find("2000"), std::string::npos) << shownTexts[3];

    // Without cancelling, every entry arrives, numbered after the one there was.
    ChooseFile(file);
    AnswerPreview(true);
    host.QueueMessage(ui::Answer::Ok);
    EXPECT_TRUE(Import());
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 2001u);
    EXPECT_EQ(entries.back().texts[column::Town], u"Köln");
    // New entries are numbered from 2 up to 2001 after the kept entry, and the City column fills
    // the town.
    EXPECT_EQ(entries.back().id, 2001);
    EXPECT_EQ(entries[1].texts[column::FirstName], u"F0");
}

// The first line has 15 fields against the layout's 16, so it is adjusted and the import asks
// before going on. No imports nothing, while Yes imports both lines, the short one with empty
// notes. The file has no header and only ASCII bytes, which are shown as Windows-1252.
TEST_F(CsvImport, OwnCsvShowsItsFixedColumnsAndAsksAboutAdjustedLines) {
    const std::string file = "9;Fifteen;Fields;;;;;;;;;;;;\r\n1;Ada;\"Love;lace\";;;;;;;;;;;;;\r\n";
    ChooseFile(file);
    AnswerPreview(true);
    host.QueueMessage(ui::Answer::No);
    EXPECT_FALSE(Import());
    EXPECT_EQ(shownTexts[0], "Separator: semicolon (;)");
    EXPECT_EQ(shownTexts[1], "Encoding: Windows-1252 (8-bit)");
    ASSERT_EQ(shownColumns.size(), 16u);
    // Column 1 is the entry number, shown but not imported; column 16 is the notes.
    EXPECT_EQ(shownColumns[0], "Column 1 -> (entry number, not imported)");
    EXPECT_EQ(shownColumns[15], "Column 16 -> Notes");
    EXPECT_EQ(host.messages().size(), 1u) << "the question about the adjusted line";
    EXPECT_TRUE(Entries().empty());

    ChooseFile(file);
    AnswerPreview(true);
    host.QueueMessage(ui::Answer::Yes);
    host.QueueMessage(ui::Answer::Ok);
    EXPECT_TRUE(Import());
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].texts[column::LastName], u"Fields");
    EXPECT_EQ(entries[0].texts[column::MoreInfo], u"");
    EXPECT_EQ(entries[1].texts[column::LastName], u"Love;lace");
}

TEST_F(CsvImport, FilesThatCannotBeImportedSaySoAndImportNothing) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"an unclosed quote", "First Name,Notes\r\nAda,\"open\r\nstill open\r\n",
         "The file cannot be imported: a quoted field that begins in line 2 is never closed. "
         "Nothing has been imported."},
        {"an empty file", "", "The file holds no entries. Nothing has been imported."},
        {"only the program's header", NarrowLow8(kCsvHeader) + "\r\n",
         "The file holds no entries. Nothing has been imported."},
        {"only a spreadsheet header", "\xEF\xBB\xBF\"First Name\",\"Last Name\"\r\n",
         "The file holds no entries. Nothing has been imported."},
        {"empty lines only", "\r\n\r\n;;\r\n",
         "The file holds no entries. Nothing has been imported."},
    };
    for (const auto& c : cases) {
        ChooseFile(c.bytes);
        // Only the Ok for the message is queued, with none for a preview. Nothing left over shows
        // that each file stopped at its message.
        host.QueueMessage(ui::Answer::Ok);
        EXPECT_FALSE(Import()) << c.name;
        ASSERT_FALSE(host.messages().empty()) << c.name;
        EXPECT_EQ(ToUtf8(host.messages().back().text), c.message) << c.name;
        EXPECT_TRUE(Entries().empty()) << c.name;
        EXPECT_EQ(host.unusedAnswers(), 0u) << c.name;
    }
}

}  // namespace
}  // namespace corvana
