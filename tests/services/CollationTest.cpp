/*
 * Checks that SortedRows, given a language id, orders a text column as readers of that language
 * expect, for four language ids, and that an unknown id still sorts. The sort runs through
 * ColumnSort and Collation. Each expected list is fed in a scrambled order and must come back
 * exactly.
 */
#include "services/Collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "services/ColumnSort.h"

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

// Cells are stored narrowed to Windows-1252 because the rows hold bytes. They are read back after
// Reorder applies the sorted order.
std::vector<std::u16string> Sorted(std::u16string_view languageId,
                                   std::vector<std::u16string> texts) {
    ui::TextRows rows(1);
    for (const auto& text : texts)
        EXPECT_TRUE(rows.AppendCell(NarrowCp1252(text)));
    ColumnSort sort;
    sort.languageId = languageId;
    rows.Reorder(*SortedRows(rows, sort));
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
        // Reversing then rotating by two gives an order unlike the expected one, so the sort must
        // do all the work.
        std::rotate(shuffled.begin(), shuffled.begin() + 2, shuffled.end());
        EXPECT_EQ(Sorted(languageCase.languageId, shuffled), languageCase.expected)
            << "language " << NarrowCp1252(languageCase.languageId);
    }
}

TEST(CollationTest, UnknownLanguagesStillSort) {
    const Collation neutral(u"9999");
    EXPECT_TRUE(neutral.locale().empty());
    // With an empty locale, Ä is still placed between a and b.
    EXPECT_EQ(Sorted(u"9999", {u"b", u"Ä", u"a"}), (std::vector<std::u16string>{u"a", u"Ä", u"b"}));
}

}  // namespace
}  // namespace corvana::testing
