#include "list/CsvImportPlan.h"

#include <gtest/gtest.h>

#include "list/Export.h"
#include "platform/Text.h"

namespace corvana {
namespace {

AddressTexts Fields(std::initializer_list<std::pair<int, std::u16string>> fields) {
    AddressTexts texts;
    for (const auto& [field, text] : fields)
        texts[field] = text;
    return texts;
}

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
        EXPECT_EQ(PlanCsvImport(ReadCsv(c.bytes), u"Column %d").entries, c.entries) << c.name;
    }
}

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

}  // namespace
}  // namespace corvana
