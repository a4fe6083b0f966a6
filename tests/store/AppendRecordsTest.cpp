/*
 * These tests check SQLite3PowerClass::AppendRecords against the database of a PageHome. Records
 * are appended from a given first ID. Each stored text must equal what a quoted UPDATE of the same
 * text stores, and characters that had to be replaced are collected in m_replacedCharacters. A
 * missing file or a failing insert must leave the database as it was.
 */
#include <gtest/gtest.h>

#include "platform/Text.h"
#include "store/SQLite3PowerClass.h"
#include "store/SqlText.h"
#include "support/PageHome.h"

namespace corvana {
namespace {

class AppendRecords : public testing::PageHome {};

TEST_F(AppendRecords, StoresEveryTextAsAQuotedLiteralWould) {
    // Entry 1 exists first, so the appended records are numbered from 2, the last argument below.
    AddEntry(Named(u"Ada", u"Lovelace"));
    const std::u16string texts[] = {u"O'Brien",
                                    u"a\u0127b",
                                    u"a\u0100b",
                                    u"\u20AC\u00FC",
                                    u"'); DROP TABLE Addresses; --",
                                    u"line\r\nline",
                                    u"\u4E2D\U0001F600",
                                    std::u16string(u"a\0b", 3)};
    std::vector<AddressTexts> records;
    for (const auto& text : texts) {
        AddressTexts record;
        record[column::MoreInfo] = text;
        records.push_back(record);
    }
    SQLite3PowerClass store;
    ASSERT_EQ(store.AppendRecords(databasePath(), records, 2), TransactionResult::Committed);
    // The replaced characters are listed in the order they appear in the input. The euro sign and
    // ü are not in the list.
    EXPECT_EQ(store.m_replacedCharacters, u"\u0127\u0100\u4E2D\U0001F600");
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 9u);
    for (size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(entries[i + 1].id, static_cast<int32_t>(i + 2));
        // What the same text becomes through a quoted UPDATE.
        SQLite3PowerClass quoted;
        ASSERT_TRUE(quoted.Update(databasePath(), kAddressTable,
                                  u"Company='" + SqlQuoted(texts[i]) + u"'", IdEquals(1), u""));
        EXPECT_EQ(entries[i + 1].texts[column::MoreInfo], Entries()[0].texts[column::Company])
            << ToUtf8(texts[i]);
    }
}

TEST_F(AppendRecords, AddsAllOrNothing) {
    SQLite3PowerClass store;
    std::vector<AddressTexts> records(3);
    const std::u16string missing = U16(platform.home() / "none.sqlite");
    // A missing database file is reported as unreachable, and no file is created in its place.
    EXPECT_EQ(store.AppendRecords(missing, records, 1), TransactionResult::Unreachable);
    EXPECT_FALSE(std::filesystem::exists(platform.home() / "none.sqlite"));

    // Dropping the table makes every insert fail, so the append must roll back as a whole.
    ASSERT_EQ(store.RunInTransaction(databasePath(), {u"DROP TABLE Addresses;"}),
              TransactionResult::Committed);
    EXPECT_EQ(store.AppendRecords(databasePath(), records, 1), TransactionResult::RolledBack);
}

}  // namespace
}  // namespace corvana
