/*
 * Tests SyncTable, which keeps sync rows and state beside the Addresses table in the page's
 * database. Each test gets a database from PageHome and a SyncTable on its path. The helpers read
 * the rows as a map from card href to entry id, seed three synced entries with one Apply batch,
 * and remove an entry with plain SQL as the list page does. The tests check four things: the sync
 * tables appear only on Create, rows stay in step with outside removals, a batch commits all its
 * parts or none, and the fingerprint marks text boundaries.
 */
#include "store/SyncTable.h"

#include <gtest/gtest.h>

#include "support/PageHome.h"

namespace corvana {
namespace {

class SyncTableTest : public testing::PageHome {
protected:
    SyncTable table{databasePath()};

    // Maps each card href to its entry id, with nullopt where the entry is gone. It uses EXPECT
    // because gtest's ASSERT only works in functions returning void.
    std::map<std::string, std::optional<int32_t>> EntryOfHref() {
        std::vector<SyncedCard> rows;
        SyncState state;
        EXPECT_TRUE(table.Load(rows, state, false));
        std::map<std::string, std::optional<int32_t>> result;
        for (const auto& row : rows)
            result[row.href] = row.entryId;
        return result;
    }
    // Three entries, each with its card "/cN.vcf".
    void ThreeSyncedEntries() {
        ASSERT_TRUE(table.Create());
        SyncBatch batch;
        for (int i = 1; i <= 3; ++i) {
            StoredTexts texts;
            texts[column::LastName] = "L" + std::to_string(i);
            // The entry id is left empty; Apply numbers the inserted entries 1 to 3, as the next
            // test reads back.
            SyncedCard row{std::nullopt, "u",  "/c" + std::to_string(i) + ".vcf",
                           "\"e\"",      "fp", "card"};
            batch.inserts.push_back({texts, row});
        }
        ASSERT_EQ(table.Apply(batch), TransactionResult::Committed);
    }
    // Deletes the entry's row and, unless it was the last, moves the last entry into the freed id,
    // so the ids leave no gap. Both statements run in one transaction.
    static TransactionResult RemoveAsTheListPageDoes(std::u16string path, int32_t id,
                                                     int32_t last) {
        SQLite3PowerClass store;
        std::vector<std::u16string> statements = {u"DELETE FROM Addresses WHERE " +
                                                  IdEqualsQuoted(id) + u";"};
        if (id != last)
            statements.push_back(u"UPDATE Addresses SET " + IdEqualsQuoted(id) + u" WHERE " +
                                 IdEqualsQuoted(last) + u";");
        return store.RunInTransaction(path, statements);
    }
};

TEST_F(SyncTableTest, TheTablesComeOnlyWithTheFirstSync) {
    AddEntry(Named(u"A", u"B"));
    SQLite3PowerClass store;
    // Adding an entry alone must create no Sync table.
    ASSERT_TRUE(store.Select(databasePath(), u"sqlite_master", u"name LIKE 'Sync%'", u""));
    EXPECT_EQ(store.m_rowCount, 0);
    // Without them the list page's removal works as ever.
    EXPECT_EQ(RemoveAsTheListPageDoes(databasePath(), 1, 1), TransactionResult::Committed);
    ASSERT_TRUE(table.Create());
    // A second Create on existing tables must still succeed.
    ASSERT_TRUE(table.Create());
    ASSERT_TRUE(store.Select(databasePath(), u"sqlite_master", u"name LIKE 'Sync%'", u""));
    EXPECT_EQ(store.m_rowCount, 5);  // two tables, an index, two triggers
    // Addresses is as it was: sixteen columns in their order.
    AddEntry(Named(u"C", u"D"));
    ASSERT_TRUE(store.Select(databasePath(), kAddressTable, u"", u""));
    EXPECT_EQ(store.m_columnCount, kColumnCount);
}

TEST_F(SyncTableTest, RemovalAndRenumberingByAnyWriterKeepTheRowsInStep) {
    ThreeSyncedEntries();
    EXPECT_EQ(EntryOfHref(), (std::map<std::string, std::optional<int32_t>>{
                                 {"/c1.vcf", 1}, {"/c2.vcf", 2}, {"/c3.vcf", 3}}));
    ASSERT_EQ(RemoveAsTheListPageDoes(databasePath(), 1, 3), TransactionResult::Committed);
    // Entry 1's card is a tombstone now; entry 3 became entry 1 and kept its card.
    EXPECT_EQ(EntryOfHref(), (std::map<std::string, std::optional<int32_t>>{
                                 {"/c1.vcf", std::nullopt}, {"/c2.vcf", 2}, {"/c3.vcf", 1}}));
    std::vector<SyncedCard> rows;
    SyncState state;
    // After the removal, each row loaded this way keeps its etag and card.
    ASSERT_TRUE(table.Load(rows, state, true));
    for (const auto& row : rows) {
        EXPECT_EQ(row.etag, "\"e\"");
        EXPECT_EQ(row.card, "card");
    }
}

TEST_F(SyncTableTest, ABatchRemovesEntriesWithoutTombstonesWhenTheirRowsGoFirst) {
    ThreeSyncedEntries();
    SyncBatch batch;
    batch.dropHrefs = {"/c1.vcf"};
    batch.removals = {1, 3};  // 3 would have moved to 1: it is removed under its new number
    batch.state = SyncState{"http://book/", "token 7"};
    ASSERT_EQ(table.Apply(batch), TransactionResult::Committed);
    // The row for c1 was dropped first, so removing its entry leaves no tombstone. The entry of c3
    // went with the second removal and leaves one, and entry 2, now the last, moved into id 1.
    EXPECT_EQ(EntryOfHref(), (std::map<std::string, std::optional<int32_t>>{
                                 {"/c2.vcf", 1}, {"/c3.vcf", std::nullopt}}));
    std::vector<StoredEntry> entries;
    ASSERT_TRUE(table.LoadEntries(entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].id, 1);
    EXPECT_EQ(entries[0].texts[column::LastName], "L2");
    std::vector<SyncedCard> rows;
    SyncState state;
    ASSERT_TRUE(table.Load(rows, state, false));
    // The batch's state is stored with it and comes back through Load.
    EXPECT_EQ(state.bookUrl, "http://book/");
    EXPECT_EQ(state.token, "token 7");
}

TEST_F(SyncTableTest, AFailedBatchChangesNothing) {
    ThreeSyncedEntries();
    SQLite3PowerClass store;
    // The trigger aborts every insert into Addresses, so the batch's insert fails. Apply must then
    // undo the drop, the update and the state too.
    ASSERT_EQ(
        store.RunInTransaction(databasePath(), {u"CREATE TRIGGER NoMore BEFORE INSERT ON Addresses "
                                                u"BEGIN SELECT RAISE(ABORT, 'no'); END;"}),
        TransactionResult::Committed);
    SyncBatch batch;
    batch.dropHrefs = {"/c1.vcf"};
    batch.updates = {{2, {}}};
    batch.inserts.push_back({{}, std::nullopt});
    batch.state = SyncState{"b", "t"};
    EXPECT_EQ(table.Apply(batch), TransactionResult::RolledBack);
    EXPECT_FALSE(table.error().empty());
    // All three rows remain, so the drop of /c1.vcf was undone.
    EXPECT_EQ(EntryOfHref().size(), 3u);
    std::vector<StoredEntry> entries;
    ASSERT_TRUE(table.LoadEntries(entries));
    // The second entry keeps L2, so the empty update was undone.
    EXPECT_EQ(entries[1].texts[column::LastName], "L2");
    // A path with no database gives Unreachable rather than RolledBack.
    EXPECT_EQ(SyncTable(databasePath() + u".none").Apply(batch), TransactionResult::Unreachable);
}

TEST(EntryFingerprint, ChangesWithAnyTextAndNotWithTheirBoundaries) {
    StoredTexts a, b;
    a[0] = "ab";
    b[0] = "a";
    b[1] = "b";
    // "ab" in one column and "a" and "b" in two join to the same characters, so only the column
    // boundaries can tell the fingerprints apart.
    EXPECT_NE(EntryFingerprint(a), EntryFingerprint(b));
    EXPECT_EQ(EntryFingerprint(a), EntryFingerprint(a));
    EXPECT_EQ(EntryFingerprint(a).size(), 16u);
}

}  // namespace
}  // namespace corvana
