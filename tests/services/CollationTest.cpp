#include "services/Collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Text.h"

namespace corvana::testing {
namespace {

struct LanguageCase {
    const char16_t* languageId;
    std::vector<std::u16string> expected;  // in the order a reader of the language expects
};

// Each list is given shuffled to the collation and must come back in this order.
const LanguageCase kLanguageCases[] = {
    {u"1031", {u"", u"amsel", u"Amsel", u"Ärger", u"Becker", u"Muller", u"Müller", u"Zander"}},
    {u"1031", {u"Öl", u"Olaf", u"Straße", u"Strasser", u"über", u"Ulm"}},
    {u"1036", {u"cote", u"coté", u"côte", u"côté", u"Élodie", u"Eric", u"Zoé"}},
    {u"1034", {u"Llosa", u"Luna", u"Nuñez", u"Núñez", u"Nydia", u"Ñandú", u"Oscar"}},
    {u"1033", {u"Äpfel", u"apple", u"Banana", u"cherry", u"Œuvre", u"zebra"}},
};

std::vector<std::u16string> Sorted(const Collation& collation, std::vector<std::u16string> texts) {
    ui::TextRows rows(1);
    for (const auto& text : texts)
        EXPECT_TRUE(rows.AppendCell(NarrowCp1252(text)));
    rows.Reorder(collation.SortedOrder(rows, 0));
    std::vector<std::u16string> sorted;
    for (int row = 0; row < rows.RowCount(); ++row)
        sorted.push_back(rows.Text(row, 0));
    return sorted;
}

TEST(CollationTest, NamesSortAsReadersOfTheLanguageExpect) {
    for (const auto& languageCase : kLanguageCases) {
        const Collation collation(languageCase.languageId);
        EXPECT_FALSE(collation.locale().empty());
        std::vector<std::u16string> shuffled(languageCase.expected.rbegin(),
                                             languageCase.expected.rend());
        std::rotate(shuffled.begin(), shuffled.begin() + 2, shuffled.end());
        EXPECT_EQ(Sorted(collation, shuffled), languageCase.expected)
            << "language " << NarrowCp1252(languageCase.languageId);
    }
}

TEST(CollationTest, EqualTextsKeepTheirOrder) {
    const Collation collation(u"1031");
    ui::TextRows rows(2);
    for (const char* cell : {"Meyer", "1", "Adam", "2", "Meyer", "3", "Meyer", "4", "Adam", "5"})
        ASSERT_TRUE(rows.AppendCell(cell));
    rows.Reorder(collation.SortedOrder(rows, 0));
    std::string numbers;
    for (int row = 0; row < rows.RowCount(); ++row)
        numbers += rows.Bytes(row, 1);
    EXPECT_EQ(numbers, "25134");
}

TEST(CollationTest, NumbersSortByValueAndUnknownLanguagesStillSort) {
    ui::TextRows rows(1);
    for (const char* cell : {"10", "9", "", "100", "x", "2"})
        ASSERT_TRUE(rows.AppendCell(cell));
    rows.Reorder(NumericOrder(rows, 0));
    std::string joined;
    for (int row = 0; row < rows.RowCount(); ++row)
        joined += std::string(rows.Bytes(row, 0)) + ",";
    EXPECT_EQ(joined, ",x,2,9,10,100,");

    const Collation neutral(u"9999");
    EXPECT_TRUE(neutral.locale().empty());
    EXPECT_EQ(Sorted(neutral, {u"b", u"Ä", u"a"}), (std::vector<std::u16string>{u"a", u"Ä", u"b"}));
}

}  // namespace
}  // namespace corvana::testing
