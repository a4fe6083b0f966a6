// The two CSV exports: quoting of the program's own file, the spreadsheet file's form, and that
// the import reads both back whole.

#include <gtest/gtest.h>

#include "list/CViewTab.h"
#include "list/Export.h"
#include "list/Import.h"
#include "platform/Text.h"
#include "support/PageHome.h"

namespace corvana {
namespace {

// Each case pairs a field and a separator with the exact output. A field is quoted only when it
// holds the separator in use, a quote, a CR or an LF, and every inner quote is doubled. A tab, or
// the separator not in use, stays bare.
TEST(CsvQuoting, QuotesOnlyFieldsThatNeedIt) {
    struct Case {
        const char* name;
        std::u16string field;
        char16_t separator;
        std::u16string expected;
    } cases[] = {
        {"plain", u"Smith", u';', u"Smith"},
        {"empty", u"", u';', u""},
        {"the separator", u"a;b", u';', u"\"a;b\""},
        {"the other separator is plain", u"a,b", u';', u"a,b"},
        {"a comma for the spreadsheet", u"Smith, J", u',', u"\"Smith, J\""},
        {"a quote is doubled", u"say \"hi\"", u';', u"\"say \"\"hi\"\"\""},
        {"a leading quote", u"\"", u',', u"\"\"\"\""},
        {"line breaks stay as stored", u"one\r\ntwo\nthree", u';', u"\"one\r\ntwo\nthree\""},
        {"a lone CR", u"a\rb", u',', u"\"a\rb\""},
        {"a tab is plain", u"a\tb", u';', u"a\tb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvQuoted(c.field, c.separator), c.expected) << c.name;
}

// PageHome gives each test its own address book. AddEntry fills it, Export turns it into file
// bytes through a CViewTab page, and ReadBack plans importing those bytes, so one test can check
// both ends of the round trip.
class CsvExport : public testing::PageHome {
protected:
    void SetUp() override {
        PageHome::SetUp();
        page.m_dataFolder = dataFolder();
    }
    // The page is created and filled anew on each call, so entries and settings written since the
    // last call are taken in. The expected outputs below list entries in the order they were
    // added.
    std::string Export(ExportKind kind) {
        page.Create(nullptr);
        page.SetUp(u"ColumnWidth", u"Sorting1");
        page.FillList(u"", u"ID");
        return ExportFileBytes(kind, page);
    }
    // The translation is loaded at the time of the call, so it follows the language setting that
    // was current when the export in the same test was made.
    CsvImportPlan ReadBack(const std::string& bytes) {
        CTranslation translation;
        translation.LoadTranslation();
        return PlanCsvFile(bytes, translation);
    }
    // Every character Windows-1252 holds (each byte but CR and LF and the separator), then
    // quotes, separators and a note's CR LF.
    static AddressTexts Awkward() {
        AddressTexts texts;
        std::string bytes;
        // Starting at 1 keeps the NUL byte out. With CR and LF skipped, 253 bytes remain, and
        // WidenCp1252 turns them into their Windows-1252 characters.
        for (int b = 1; b <= 0xFF; ++b) {
            if (b != '\r' && b != '\n')
                bytes += static_cast<char>(b);
        }
        texts[column::FirstName] = WidenCp1252(bytes);
        // An apostrophe, quotes, and semicolons inside and at the end, all of which the own CSV
        // must quote or double.
        texts[column::LastName] = u"O'Neil \"the\" ;Smith;";
        texts[column::Company] = u"\"";
        texts[column::Town] = u"Caf\u00E9, Ville";
        texts[column::Website] = u" spaced ";
        texts[column::MoreInfo] = u"line one\r\nline two\r\n\r\n\"quoted\"; end";
        return texts;
    }

    CViewTab page;
};

TEST_F(CsvExport, OwnCsvStaysAsBeforeForPlainFieldsAndQuotesTheOthers) {
    AddEntry(Named(u"J\u00FCrgen", u"M\u00FCller", u"Berlin"));
    AddressTexts awkward;
    awkward[column::LastName] = u"a;b";
    awkward[column::Company] = u"say \"hi\"";
    awkward[column::MoreInfo] = u"one\r\ntwo";
    AddEntry(awkward);
    // After the header, each line is the entry number and then 15 text fields: 16 columns joined
    // by semicolons and ended by CR LF. The first entry's letters take one byte each, only the
    // three awkward fields are quoted, and the note keeps its CR LF inside the quotes.
    EXPECT_EQ(Export(ExportKind::AllCsv),
              NarrowLow8(kCsvHeader) +
                  "\r\n1;J\xFCrgen;M\xFCller;;;;Berlin;;;;;;;;;\r\n"
                  "2;;\"a;b\";\"say \"\"hi\"\"\";;;;;;;;;;;;\"one\r\ntwo\"\r\n");
}

TEST_F(CsvExport, SpreadsheetCsvIsUtf8WithHeadingsCommasAndCrLf) {
    AddEntry(Named(u"J\u00FCrgen", u"Smith, Jr.", u"Berlin"));
    AddressTexts notes;
    notes[column::MoreInfo] = u"one\r\ntwo \"2\"";
    AddEntry(notes);
    // There is no entry-number column here: 15 headings follow the byte-order mark, letters are
    // written as their UTF-8 bytes, "Smith, Jr." is quoted for its comma, and the note's quotes
    // are doubled.
    EXPECT_EQ(Export(ExportKind::AllSpreadsheetCsv),
              "\xEF\xBB\xBF"
              "First Name,Last Name,Company,Address Line 1,Address Line 2,Town,ZIP Code,"
              "State / Province,Country,Phone,Fax,Mobile,E-Mail,Website,Notes\r\n"
              "J\xC3\xBCrgen,\"Smith, Jr.\",,,,Berlin,,,,,,,,,\r\n"
              ",,,,,,,,,,,,,,\"one\r\ntwo \"\"2\"\"\"\r\n");
}

TEST_F(CsvExport, SpreadsheetHeadingsFollowTheLanguage) {
    // The setting is written before Export creates the page, so the headings come from this
    // language. Only the heading line, up to the first CR LF, is compared.
    Settings().WriteSetting(u"Language", u"[1031]");
    const std::string bytes = Export(ExportKind::AllSpreadsheetCsv);
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")),
              "\xEF\xBB\xBFVorname,Nachname,Firma,Adresszeile 1,Adresszeile 2,Ort,PLZ,"
              "Bundesland / Provinz,Land,Telefon,Fax,Mobil,E-Mail,Website,Notizen");
}

TEST_F(CsvExport, BothExportsReadBackEveryFieldExactly) {
    const AddressTexts awkward = Awkward();
    AddEntry(awkward);
    AddEntry(Named(u"Ada", u"Lovelace", u"London"));
    // This entry has every field empty. The own file still writes its number on that line, while
    // the spreadsheet file writes only bare commas.
    AddEntry(AddressTexts{});
    for (const ExportKind kind : {ExportKind::AllCsv, ExportKind::AllSpreadsheetCsv}) {
        const CsvImportPlan plan = ReadBack(Export(kind));
        const char* name = kind == ExportKind::AllCsv ? "own CSV" : "spreadsheet CSV";
        EXPECT_EQ(plan.unclosedQuoteLine, 0u) << name;
        EXPECT_FALSE(plan.linesAdjusted) << name;
        EXPECT_EQ(plan.layout, kind == ExportKind::AllCsv ? CsvLayout::Own : CsvLayout::Named)
            << name;
        ASSERT_EQ(plan.entries.size(), kind == ExportKind::AllCsv ? 3u : 2u)
            << name << ": the spreadsheet import skips the entry without any text";
        // The awkward entry must come back field for field from both files, with its 253
        // single-byte characters, spaces, quotes and note line breaks.
        EXPECT_EQ(plan.entries[0], awkward) << name;
        EXPECT_EQ(plan.entries[1], Named(u"Ada", u"Lovelace", u"London")) << name;
    }
}

TEST_F(CsvExport, ASpreadsheetFileExportedInAnotherLanguageReadsBack) {
    AddEntry(Awkward());
    for (const char16_t* language : {u"[1036]", u"[1034]", u"[1043]", u"[1046]"}) {
        // The language is set before both the export and the translation that ReadBack loads, so
        // headings written in each language must map back to the same fields.
        Settings().WriteSetting(u"Language", language);
        const CsvImportPlan plan = ReadBack(Export(ExportKind::AllSpreadsheetCsv));
        ASSERT_EQ(plan.entries.size(), 1u) << ToUtf8(language);
        EXPECT_EQ(plan.entries[0], Awkward()) << ToUtf8(language);
    }
}

}  // namespace
}  // namespace corvana

namespace corvana {
namespace {

class ExportProgress : public testing::PageHome {};

// For each kind the next progress is cancelled. The queued Ok answers the message shown then,
// which must be the translation's text 1106 for all four kinds, and no file may be left.
TEST_F(ExportProgress, EveryExportKindCanBeCancelledAndThenWritesNothing) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    CViewTab page;
    page.m_dataFolder = dataFolder();
    page.Create(nullptr);
    page.SetUp(u"ColumnWidth", u"Sorting1");
    page.FillList(u"", u"ID");
    CTranslation translation;
    translation.LoadTranslation();
    for (const ExportKind kind : {ExportKind::AllText, ExportKind::AllCsv,
                                  ExportKind::AllSpreadsheetCsv, ExportKind::AllVcard}) {
        const auto file = platform.home() / "cancelled.out";
        host.CancelNextProgress();
        if (kind == ExportKind::AllVcard) {
            host.QueueSave(U16(file));  // the vCard export asks for its file first
        }
        host.QueueMessage(ui::Answer::Ok);
        ExportAddresses(kind, page, dataFolder(), translation);
        EXPECT_FALSE(std::filesystem::exists(file)) << static_cast<int>(kind);
        ASSERT_FALSE(host.messages().empty());
        EXPECT_EQ(host.messages().back().text, translation.GetText(1106));
        // No answer left over shows that each kind took the Ok, and that the vCard export took its
        // save path.
        EXPECT_EQ(host.unusedAnswers(), 0u) << static_cast<int>(kind);
    }
}

}  // namespace
}  // namespace corvana
