/*
 * Tests how CSV bytes become a plan of entries before anything is stored. PlanCsvBytes, and
 * PlanCsvImport fed by ReadCsv, give the entries as AddressTexts and the layout found: either
 * columns matched by their headings, or the program's own fixed columns. They also report whether
 * lines had to be adjusted to fit, and the line where a quote was left open. The "Column %d" text
 * labels the values of unnamed columns that are added to the notes. Later calls also pass a count
 * of entries to keep decoded, true where storedRows are checked, and a callback told how many
 * bytes have been read for good.
 */
#include "list/CsvImportPlan.h"

#include <gtest/gtest.h>

#include "list/Export.h"
#include "platform/Text.h"

namespace corvana {
namespace {

// Fields left out stay empty, so a case lists only the fields it expects to be filled.
AddressTexts Fields(std::initializer_list<std::pair<int, std::u16string>> fields) {
    AddressTexts texts;
    for (const auto& [field, text] : fields)
        texts[field] = text;
    return texts;
}

// In the first case the empty line and the line of bare separators are skipped, leaving one entry.
// In the second, Home Phone fills the phone field and the later phone column's value joins the
// notes after their own text as "Business Phone: 222". In the fourth, the empty Birthday value is
// dropped, while columns 4 and 5 (one with an empty heading, one past the header) reach the notes
// labelled through "Column %d".
TEST(CsvImportPlan, PlacesEveryValueOfAFileWithAHeader) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<AddressTexts> entries;
    } cases[] = {
        {"columns in any order, empty lines skipped",
         "E-Mail;Nachname;Vorname\r\n\r\na@b.de;M\xFCller;Hans\r\n;;\r\n",
         {Fields({{column::EMail, u"a@b.de"},
                  {column::LastName, u"M\u00FCller"},
                  {column::FirstName, u"Hans"}})}},
        {"a second column of a field goes to the notes after them",
         "Last Name,Home Phone,Business Phone,Notes\r\nKnuth,111,222,\"TeX\r\nMMIX\"\r\n",
         {Fields({{column::LastName, u"Knuth"},
                  {column::Phone, u"111"},
                  {column::MoreInfo, u"TeX\r\nMMIX\r\nBusiness Phone: 222"}})}},
        {"the first non-empty of several columns wins",
         "Last Name,Home Phone,Business Phone\r\nKnuth,,222\r\n",
         {Fields({{column::LastName, u"Knuth"}, {column::Phone, u"222"}})}},
        {"unknown and unnamed columns with content go to the notes, empty ones are dropped",
         "First Name\tLast Name\tBirthday\t\r\nAda\tLovelace\t\tx\textra\t\r\n",
         {Fields({{column::FirstName, u"Ada"},
                  {column::LastName, u"Lovelace"},
                  {column::MoreInfo, u"Column 4: x\r\nColumn 5: extra"}})}},
        {"a short record leaves the rest empty",
         "First Name,Last Name,Town\r\nAda\r\n",
         {Fields({{column::FirstName, u"Ada"}})}},
    };
    for (const auto& c : cases) {
        const CsvImportPlan plan = PlanCsvBytes(c.bytes, u"Column %d");
        EXPECT_EQ(plan.layout, CsvLayout::Named) << c.name;
        EXPECT_FALSE(plan.linesAdjusted) << c.name;
        EXPECT_EQ(plan.entries, c.entries) << c.name;
        // The two-step path through ReadCsv must place the same entries as PlanCsvBytes does.
        EXPECT_EQ(PlanCsvImport(ReadCsv(c.bytes), u"Column %d").entries, c.entries) << c.name;
    }
}

// The own layout takes fields by place. In the last case, "1;2;3" is not the own header, so it is
// read as data: column 1 is the entry number, 2 the first name and 3 the last name, giving "3".
// With fewer fields than the layout, the line counts as adjusted, as do a line with extra trailing
// separators and an empty line.
TEST(CsvImportPlan, OwnLayoutTakesFieldsByPlaceAndReportsAdjustedLines) {
    struct Case {
        const char* name;
        std::string bytes;
        size_t entries;
        bool adjusted;
        std::u16string lastNameOfFirst;
    } cases[] = {
        {"own header skipped", NarrowLow8(kCsvHeader) + "\r\n7;Ada;Lovelace;;;;;;;;;;;;;\r\n", 1,
         false, u"Lovelace"},
        {"no header, commas", "7,Ada,Lovelace,,,,,,,,,,,,,\r\n", 1, false, u"Lovelace"},
        {"a quoted separator is no field end", "7;Ada;\"Love;lace\";;;;;;;;;;;;;\r\n", 1, false,
         u"Love;lace"},
        {"trailing separators make a long line", "7;Ada;Lovelace;;;;;;;;;;;;;;;\r\n", 1, true,
         u"Lovelace"},
        {"an empty line is an adjusted empty entry", "7;Ada;Lovelace;;;;;;;;;;;;;\r\n\r\n", 2, true,
         u"Lovelace"},
        {"a header of another order is data", "1;2;3\r\n", 1, true, u"3"},
    };
    for (const auto& c : cases) {
        const CsvImportPlan plan = PlanCsvBytes(c.bytes, u"Column %d");
        EXPECT_EQ(plan.layout, CsvLayout::Own) << c.name;
        ASSERT_EQ(plan.entries.size(), c.entries) << c.name;
        EXPECT_EQ(plan.linesAdjusted, c.adjusted) << c.name;
        EXPECT_EQ(plan.entries[0][column::LastName], c.lastNameOfFirst) << c.name;
    }
}

TEST(CsvImportPlan, AnUnclosedQuoteLeavesNoEntries) {
    const CsvImportPlan plan = PlanCsvBytes("1;Ada;Lovelace\r\n2;\"Grace\r\n", u"Column %d");
    EXPECT_EQ(plan.unclosedQuoteLine, 2u);
    EXPECT_TRUE(plan.entries.empty());
}

// The stored bytes of a file in the program's own layout are read without decoding where that
// changes nothing; they must be exactly what decoding every entry and narrowing it would store.
TEST(CsvImportPlan, StoredBytesMatchTheDecodedEntriesNarrowed) {
    const std::string ownHeader = NarrowLow8(kCsvHeader) + "\r\n";
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"Windows-1252 with accents, euro and a NUL",
         ownHeader + "1;J\xfcrgen;M\xfcller;;;;K\xf6ln;50667;;;;;;;;\x80 5\r\n" +
             "2;Ana;Pe\xf1"
             "a;;;;;;;;;;;;;a" +
             std::string(1, '\0') + "b\r\n" +
             "3;Zo\xeb;;;;;;;;;;;;;;\r\n4;short;line\r\n5;long;;;;;;;;;;;;;;;;x;y\r\n"},
        {"UTF-8, plain and accented lines mixed",
         "1;Ada;Lovelace;;;;London;;;;;;;;;\r\n2;J\xc3\xbcrgen;M\xc3\xbcller;;;;;;;;;;;;;\r\n"
         "3;Grace;Hopper;;;;;;;;;;;;;\r\n4;\xc5\x81ukasz;;;;;;;;;;;;;;\xe2\x82\xac\r\n"
         "5;Alan;Turing;;;;;;;;;;;;;\r\n"},
    };
    for (const auto& c : cases) {
        // Each case has five rows, so keeping 0, 1 or 100 gives 0, 1 or 5 decoded entries.
        // Meanwhile storedRows must still hold every row, whatever the count kept.
        for (const size_t keep : {size_t{0}, size_t{1}, size_t{100}}) {
            const CsvImportPlan plan = PlanCsvBytes(c.bytes, u"Column %d", keep, true);
            const CsvImportPlan decoded = PlanCsvBytes(c.bytes, u"Column %d");
            ASSERT_EQ(plan.storedRows.RowCount(), static_cast<int>(decoded.entries.size()))
                << c.name;
            EXPECT_EQ(plan.entries.size(), std::min(keep, decoded.entries.size())) << c.name;
            EXPECT_EQ(plan.entryCount, decoded.entryCount) << c.name;
            EXPECT_EQ(plan.linesAdjusted, decoded.linesAdjusted) << c.name;
            std::u16string replaced;
            for (int row = 0; row < plan.storedRows.RowCount(); ++row) {
                for (int field = 0; field < kTextFieldCount; ++field) {
                    std::u16string text = decoded.entries[static_cast<size_t>(row)][field];
                    // The stored bytes hold no NUL, so the expected text drops NULs before
                    // narrowing.
                    std::erase(text, u'\0');
                    // replaced gathers, row by row and field by field, the characters that
                    // narrowing could not keep. The plan must report the same ones.
                    EXPECT_EQ(plan.storedRows.Bytes(row, field), NarrowCp1252(text, &replaced))
                        << c.name << " row " << row << " field " << field;
                }
            }
            EXPECT_EQ(plan.replacedCharacters, replaced) << c.name;
        }
    }
}

// The planning tells how far it has read for good, and never reads that part again: bytes
// overwritten there with quotes (which would open fields that never close) change nothing.
TEST(CsvImportPlan, BytesReportedAsConsumedAreNeverReadAgain) {
    std::string file = NarrowLow8(kCsvHeader) + "\r\n";
    // Lines are appended until the file passes 9 << 20 = 9,437,184 bytes. Each last name is quoted
    // and holds a separator, a CR LF and doubled quotes, so rereading bytes that were turned into
    // quotes would change fields or leave one open.
    for (int i = 1; file.size() < (size_t{9} << 20); ++i) {
        file += std::to_string(i) + ";First" + std::to_string(i) +
                ";\"Last;\r\n\"\"quoted\"\"\";Company;;;K\xf6ln;50667;;;;;;;;notes\r\n";
    }
    const CsvImportPlan expected = PlanCsvBytes(file, u"Column %d", 3, true);
    std::string used = file;
    size_t reports = 0;
    // Each report overwrites the consumed prefix with quotes. The ASSERT keeps fill_n inside the
    // string.
    const CsvImportPlan plan = PlanCsvBytes(used, u"Column %d", 3, true, [&](size_t consumed) {
        ++reports;
        ASSERT_LE(consumed, used.size());
        std::fill_n(used.begin(), consumed, '"');
    });
    // There must be at least two reports, so reading went on after bytes had been overwritten.
    EXPECT_GE(reports, 2u);
    EXPECT_EQ(plan.unclosedQuoteLine, 0u);
    EXPECT_EQ(plan.entryCount, expected.entryCount);
    ASSERT_EQ(plan.storedRows.RowCount(), expected.storedRows.RowCount());
    // Every 997th row and then the last row are compared, which keeps the check short over so many
    // rows.
    for (int row = 0; row < plan.storedRows.RowCount(); row += 997) {
        for (int field = 0; field < kTextFieldCount; ++field)
            EXPECT_EQ(plan.storedRows.Bytes(row, field), expected.storedRows.Bytes(row, field));
    }
    EXPECT_EQ(plan.storedRows.Bytes(plan.storedRows.RowCount() - 1, column::LastName),
              expected.storedRows.Bytes(expected.storedRows.RowCount() - 1, column::LastName));
}

}  // namespace
}  // namespace corvana
