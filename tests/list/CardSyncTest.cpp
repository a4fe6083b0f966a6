/*
 * Drives CardSync against a FakeCardServer and checks both sides after each run. Each test sets up
 * the local book through AddEntry, direct SQLite writes or removal on the list page, and sets up
 * the server through Store, Erase and its fault and write hooks. It then runs Sync, checks the
 * SyncReport counts and calls ExpectInStep. ExpectInStep compares the book's entries, the sync
 * rows read through SyncTable and the server's cards. Failures come from server.fault, from the
 * progress callback and, in one test, from a forked child killed at each fault-hook checkpoint.
 */
#include "list/CardSync.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "list/CViewTab.h"
#include "list/DuplicateMerge.h"
#include "list/SyncCard.h"
#include "platform/FaultHook.h"
#include "platform/Text.h"
#include "support/FakeCardServer.h"
#include "support/PageHome.h"

namespace corvana {
namespace {

using testing::FakeCardServer;

// Passed as conflictNote; the conflict test expects the kept local copy's MoreInfo to equal this
// text narrowed to cp1252.
constexpr char16_t kNote[] = u"Kept from a sync conflict";

// Builds a minimal vCard 3.0 with CRLF line ends. body goes in unchanged right before END, so each
// of its lines must already end in CRLF: CardText("a", "FN:A\r\n") gives BEGIN, VERSION, UID:a,
// FN:A and END, each on its own line.
std::string CardText(const std::string& uid, const std::string& body) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\n" + body + "END:VCARD\r\n";
}

class CardSyncTest : public testing::PageHome {
protected:
    // Every run uses the same options, with a batch size of 2 so that most tests' books hold more
    // cards than one batch. The progress callback is empty by default; the stopping test passes
    // one that returns false.
    SyncReport Sync(FakeCardServer& server, const std::u16string& path,
                    std::function<bool(uint64_t, uint64_t)> progress = {}) {
        SyncOptions options;
        options.bookUrl = "http://127.0.0.1/user/book/";
        options.conflictNote = kNote;
        options.batchSize = 2;
        options.progress = std::move(progress);
        return CardSync(server, path, options).Run();
    }
    SyncReport Sync(FakeCardServer& server) { return Sync(server, databasePath()); }

    // Another database beside the first, a copy of the template.
    std::u16string NewBook(const std::string& name) {
        // The copy overwrites, so a file left under the same name starts again from the template
        // rather than keeping its old entries.
        const auto path = dataFolderPath() / (name + ".sqlite");
        std::filesystem::copy_file(programFolder() / "tessalynx_corvana_peoplefile.sqlite", path,
                                   std::filesystem::copy_options::overwrite_existing);
        return U16(path);
    }

    // Reads the entries back through SyncTable. EXPECT_TRUE is used because gtest's ASSERT macros
    // only work in functions returning void.
    static std::vector<StoredEntry> Book(const std::u16string& path) {
        std::vector<StoredEntry> entries;
        EXPECT_TRUE(SyncTable(path).LoadEntries(entries));
        return entries;
    }
    // Reads the sync rows, one per synced card with its href, entry id and fingerprint; the
    // SyncState is read but not used.
    static std::vector<SyncedCard> Rows(const std::u16string& path) {
        std::vector<SyncedCard> rows;
        SyncState state;
        EXPECT_TRUE(SyncTable(path).Load(rows, state, false));
        return rows;
    }
    // Edits one column of one entry with a plain SQL UPDATE that bypasses the sync code, so the
    // next run finds a local change. text is placed between single quotes and so must not hold one
    // itself; field indexes kColumnNames, e.g. column::Town.
    static void Change(const std::u16string& path, int32_t id, int field, std::u16string text) {
        SQLite3PowerClass store;
        ASSERT_TRUE(store.Update(path, kAddressTable,
                                 std::u16string(kColumnNames[field]) + u"='" + text + u"'",
                                 IdEquals(id), u""));
    }
    // Removes entries as the user does, through the list page.
    void RemoveOnListPage(std::vector<std::u16string> ids) {
        // Fills the list ordered by ID, picks every row whose ID column text is one of ids,
        // selects them and clicks Remove. At least one id must be on the list, since rows.back()
        // needs a row to focus.
        CViewTab page;
        page.m_dataFolder = dataFolder();
        page.Create(nullptr);
        page.SetUp(u"ColumnWidth", u"Sorting1");
        page.FillList(u"", u"ID");
        std::vector<int> rows;
        auto& list = page.List(CViewTab::kListId);
        for (int row = 0; row < list.ItemCount(); ++row) {
            if (std::find(ids.begin(), ids.end(), list.ItemText(row, column::ID)) != ids.end())
                rows.push_back(row);
        }
        list.UserSelect(rows, rows.back());
        // The Yes answer is queued before the click, so it is already waiting when the removal
        // asks for confirmation.
        host.QueueMessage(ui::Answer::Yes);
        page.Item(CViewTab::kRemoveId).UserClick();
    }

    // The server holds exactly one card for each entry, with the entry's fields, and every
    // entry has its one confirmed row.
    static void ExpectInStep(const FakeCardServer& server, const std::u16string& path) {
        // Both sides are reduced to sorted field texts, so order and hrefs do not matter but a
        // missing or doubled card does: a second card with the same fields makes remote one longer
        // than local.
        std::vector<StoredTexts> local, remote;
        for (const auto& entry : Book(path))
            local.push_back(entry.texts);
        for (const auto& [href, card] : server.cards())
            remote.push_back(StoredFieldsOfCard(card.vcard));
        std::sort(local.begin(), local.end());
        std::sort(remote.begin(), remote.end());
        EXPECT_EQ(local, remote);
        // One row per entry, each tied to an entry, holding a fingerprint and naming a card still
        // on the server.
        const auto rows = Rows(path);
        EXPECT_EQ(rows.size(), local.size());
        for (const auto& row : rows) {
            EXPECT_TRUE(row.entryId.has_value()) << row.href;
            EXPECT_FALSE(row.fingerprint.empty()) << row.href;
            EXPECT_TRUE(server.cards().contains(row.href)) << row.href;
        }
    }

    // Adds First1/Last1 up to Firstcount/Lastcount, all in Town. Tests later index Book() by
    // entryId - 1, relying on these coming back ordered with ids 1, 2, 3 and so on.
    void AddPeople(int count) {
        for (int i = 1; i <= count; ++i)
            AddEntry(Named(u"First" + PowerClass::IntToText(i), u"Last" + PowerClass::IntToText(i),
                           u"Town"));
    }
};

TEST_F(CardSyncTest, AFirstSyncSendsEveryEntryAndASecondReplicaGetsThemAll) {
    // The first entry holds characters a vCard must encode or escape: non-ASCII letters, a
    // semicolon in the company and a line break in the last field.
    AddEntry({u"J\u00FCrgen", u"M\u00FCller", u"ACME; Inc.", u"Main St 1", u"", u"Berlin", u"10115",
              u"", u"Germany", u"+49 30 1", u"", u"", u"j@example.org", u"", u"a\r\nb"});
    AddPeople(4);
    FakeCardServer server;
    SyncReport first = Sync(server);
    EXPECT_EQ(first.result, SyncReport::Result::Done);
    EXPECT_EQ(first.wentOut, 5);
    ASSERT_EQ(server.cards().size(), 5u);
    // Every card lies under the book's path and carries a UID line.
    for (const auto& [href, card] : server.cards()) {
        EXPECT_TRUE(href.starts_with(server.BookPath())) << href;
        EXPECT_NE(card.vcard.find("\r\nUID:"), std::string::npos) << href;
    }
    ExpectInStep(server, databasePath());

    // The put count before and after the second run shows that an unchanged book sends nothing.
    const int puts = server.calls["put"];
    const SyncReport again = Sync(server);
    EXPECT_EQ(again.result, SyncReport::Result::Done);
    EXPECT_EQ(again.wentOut + again.cameIn + again.removedHere + again.removedThere, 0);
    EXPECT_EQ(server.calls["put"], puts);

    // A fresh copy of the template acts as a second replica: it takes all five cards and numbers
    // them 1 to 5.
    const std::u16string second = NewBook("second");
    const SyncReport down = Sync(server, second);
    EXPECT_EQ(down.cameIn, 5);
    EXPECT_EQ(down.wentOut, 0);
    ExpectInStep(server, second);
    std::vector<StoredEntry> there = Book(second);
    std::vector<StoredEntry> here = Book(databasePath());
    ASSERT_EQ(there.size(), 5u);
    EXPECT_EQ(there[0].id, 1);
    EXPECT_EQ(there[4].id, 5);
}

TEST_F(CardSyncTest, ChangesTravelBothWaysAndKeepWhatTheEntryCannotHold) {
    FakeCardServer server;
    const std::string href = server.BookPath() + "ada.vcf";
    // The card carries what one entry cannot hold: a photo, a birthday, a second phone and
    // address, and an extension line whose quoted parameter contains a colon.
    server.Store(href, CardText("ada",
                                "FN:Ada Lovelace\r\nN:Lovelace;Ada;;Lady;\r\n"
                                "PHOTO;ENCODING=b;TYPE=JPEG:QUJD\r\nBDAY:1815-12-10\r\n"
                                "TEL;TYPE=HOME:111\r\nTEL;TYPE=WORK:222\r\n"
                                "ADR;TYPE=HOME:;;1 Home St;London;;N1;UK\r\n"
                                "ADR;TYPE=WORK:;;2 Work St;Oxford;;OX1;UK\r\n"
                                "X-CUSTOM;X-P=\"a:b\":kept\r\n"));
    ASSERT_EQ(Sync(server).cameIn, 1);
    auto entries = Book(databasePath());
    ASSERT_EQ(entries.size(), 1u);
    // The home address fills the entry's fields, hence Town is London rather than Oxford.
    EXPECT_EQ(entries[0].texts[column::FirstName], "Ada");
    EXPECT_EQ(entries[0].texts[column::Town], "London");
    // What the fields cannot hold stays in the card kept with the entry, not in the notes.
    EXPECT_EQ(entries[0].texts[column::MoreInfo], "");

    // Two local edits. The sent card must keep every unmapped line, rewrite only the home address
    // with the new town, and add the mobile as a CELL number.
    Change(databasePath(), 1, column::Town, u"Cambridge");
    Change(databasePath(), 1, column::Mobile, u"333");
    const SyncReport out = Sync(server);
    EXPECT_EQ(out.wentOut, 1);
    const std::string sent = server.cards().at(href).vcard;
    for (const char* kept :
         {"PHOTO;ENCODING=b;TYPE=JPEG:QUJD", "BDAY:1815-12-10", "N:Lovelace;Ada;;Lady;",
          "TEL;TYPE=WORK:222", "TEL;TYPE=HOME:111", "ADR;TYPE=WORK:;;2 Work St;Oxford;;OX1;UK",
          "X-CUSTOM;X-P=\"a:b\":kept", "ADR;TYPE=HOME:;;1 Home St;Cambridge;;N1;UK",
          "TEL;TYPE=CELL:333"}) {
        // Each line is searched for together with its CRLF, so a longer line that merely starts
        // the same way does not count.
        EXPECT_NE(sent.find(std::string(kept) + "\r\n"), std::string::npos) << kept << "\n" << sent;
    }
    EXPECT_EQ(sent.find("London"), std::string::npos) << sent;

    // The server rewrites the same card with no local edit since the last run. It comes in without
    // a conflict, and fields the new card lacks, such as the town, are cleared.
    server.Store(href,
                 CardText("ada", "FN:Ada King\r\nN:King;Ada;;;\r\nEMAIL:ada@example.org\r\n"));
    const SyncReport in = Sync(server);
    EXPECT_EQ(in.cameIn, 1);
    EXPECT_EQ(in.conflicts, 0);
    entries = Book(databasePath());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].texts[column::LastName], "King");
    EXPECT_EQ(entries[0].texts[column::EMail], "ada@example.org");
    EXPECT_EQ(entries[0].texts[column::Town], "");
    ExpectInStep(server, databasePath());
}

TEST_F(CardSyncTest, AChangeOnBothSidesKeepsTheServersVersionAndACopyOfOurs) {
    // Both cases end the same way: the server's version stays in entry 1, and our edit survives as
    // a new entry carrying the note and sent as its own card.
    struct Case {
        const char* name;
        bool whileSending;  // the server's change comes between our read and our write (412)
    } cases[] = {{"changed before the sync", false}, {"changed while we send (412)", true}};
    for (const auto& c : cases) {
        const std::u16string path = NewBook(c.name);
        FakeCardServer server;
        SQLite3PowerClass store;
        // Inserted with id 1 straight into the table, so entry 1 is the one Change edits later.
        ASSERT_TRUE(store.Insert(path, kAddressTable,
                                 ValuesClause(Named(u"Ada", u"Lovelace"), 1, ValuesForm::Import),
                                 u""));
        ASSERT_EQ(Sync(server, path).wentOut, 1) << c.name;
        const std::string href = server.cards().begin()->first;
        const std::string theirs =
            CardText("x", "FN:Ada Lovelace\r\nN:Lovelace;Ada;;;\r\nTEL:999\r\n");
        if (c.whileSending) {
            // The hook stores the server's version the first time our write reaches href. done
            // lives in the mutable lambda, so any later write to href passes through untouched.
            server.beforeWrite = [&, done = false](const std::string& written) mutable {
                if (!done && written == href) {
                    done = true;
                    server.Store(href, theirs);
                }
            };
        } else {
            server.Store(href, theirs);
        }
        // Neither change has been seen by a sync yet, so in both cases the run finds edits on both
        // sides since the last run.
        Change(path, 1, column::Town, u"Paris");
        const SyncReport report = Sync(server, path);
        EXPECT_EQ(report.result, SyncReport::Result::Done) << c.name;
        EXPECT_EQ(report.conflicts, 1) << c.name;
        const auto entries = Book(path);
        ASSERT_EQ(entries.size(), 2u) << c.name;
        // Entry 1 now holds the server's fields, phone 999 and no town; entry 2 is our version.
        EXPECT_EQ(entries[0].texts[column::Phone], "999") << c.name;
        EXPECT_EQ(entries[0].texts[column::Town], "") << c.name;
        EXPECT_EQ(entries[1].texts[column::Town], "Paris") << c.name;
        EXPECT_EQ(entries[1].texts[column::MoreInfo], NarrowCp1252(kNote)) << c.name;
        // Our side went to the server as a card of its own.
        ExpectInStep(server, path);
    }
}

TEST_F(CardSyncTest, RemovalsTravelAndRenumberingKeepsEachEntryWithItsCard) {
    AddPeople(3);
    FakeCardServer server;
    ASSERT_EQ(Sync(server).wentOut, 3);
    std::map<std::string, std::string> hrefOfName;
    // Maps each last name to its card's href, finding the entry at index entryId - 1 in Book().
    for (const auto& row : Rows(databasePath()))
        hrefOfName[Book(databasePath())[*row.entryId - 1].texts[column::LastName]] = row.href;

    // Removed here through the list page: entry 3 takes number 1 and keeps its card.
    RemoveOnListPage({u"1"});
    auto entries = Book(databasePath());
    ASSERT_EQ(entries.size(), 2u);
    ASSERT_EQ(entries[0].texts[column::LastName], "Last3");
    // Id 1 is now Last3, so this edit must reach Last3's card, not Last1's.
    Change(databasePath(), 1, column::Town, u"Moved");
    SyncReport report = Sync(server);
    EXPECT_EQ(report.removedThere, 1);
    EXPECT_EQ(report.wentOut, 1);
    EXPECT_FALSE(server.cards().contains(hrefOfName["Last1"]));
    EXPECT_EQ(StoredFieldsOfCard(server.cards().at(hrefOfName["Last3"]).vcard)[column::Town],
              "Moved");
    ExpectInStep(server, databasePath());

    // Removed there, unchanged here: the entry goes, and the last one takes its number.
    server.Erase(hrefOfName["Last3"]);
    report = Sync(server);
    EXPECT_EQ(report.removedHere, 1);
    entries = Book(databasePath());
    ASSERT_EQ(entries.size(), 1u);
    // After the first removal Last2 had id 2; as the last entry it takes the freed id 1.
    EXPECT_EQ(entries[0].id, 1);
    EXPECT_EQ(entries[0].texts[column::LastName], "Last2");
    ExpectInStep(server, databasePath());

    // Removed there, changed here: the change wins and goes out as a new card.
    Change(databasePath(), 1, column::Town, u"Kept");
    server.Erase(hrefOfName["Last2"]);
    report = Sync(server);
    EXPECT_EQ(report.removedHere, 0);
    EXPECT_EQ(report.wentOut, 1);
    ASSERT_EQ(Book(databasePath()).size(), 1u);
    ExpectInStep(server, databasePath());

    // Removed here, changed there: the change brings the entry back.
    const std::string href = server.cards().begin()->first;
    server.Store(href, CardText("y", "FN:Back Again\r\nN:Again;Back;;;\r\n"));
    RemoveOnListPage({u"1"});
    ASSERT_TRUE(Book(databasePath()).empty());
    report = Sync(server);
    // The server's change against our removal counts as a conflict. The card stays, and the entry
    // comes back with the server's fields.
    EXPECT_EQ(report.conflicts, 1);
    EXPECT_EQ(report.removedThere, 0);
    entries = Book(databasePath());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].texts[column::LastName], "Again");
    ExpectInStep(server, databasePath());
}

// Each case starts from a book synced with five cards, then makes changes of every kind on both
// sides. It fails one server call, checks the failed report, and syncs again without the fault.
TEST_F(CardSyncTest, AFailedOrCancelledSyncLeavesTheBookWholeAndTheNextOneCompletes) {
    struct Case {
        const char* name;
        std::string op;
        int call;
        ServerOutcome outcome;
    } cases[] = {
        {"offline at the start", "changes", 1, ServerOutcome::Unreachable},
        {"password refused", "changes", 1, ServerOutcome::Unauthorized},
        {"gone while fetching", "fetch", 2, ServerOutcome::Unreachable},
        {"error while sending", "put", 3, ServerOutcome::ServerError},
        {"error while removing", "remove", 1, ServerOutcome::ServerError},
        {"cancelled by the server transport", "put", 1, ServerOutcome::Cancelled},
    };
    for (const auto& c : cases) {
        const std::u16string path = NewBook(c.name);
        FakeCardServer server;
        // Five cards c0 to c4 that the first run brings into the new book as entries 1 to 5.
        for (int i = 0; i < 5; ++i) {
            server.Store(server.BookPath() + "c" + std::to_string(i) + ".vcf",
                         CardText("c" + std::to_string(i), "FN:Card " + std::to_string(i) +
                                                               "\r\nN:" + std::to_string(i) +
                                                               ";Card;;;\r\n"));
        }
        ASSERT_EQ(Sync(server, path).cameIn, 5) << c.name;
        SQLite3PowerClass store;
        // Ids 6 to 10 are new local entries with no card yet.
        for (int32_t id = 6; id <= 10; ++id) {
            ASSERT_TRUE(store.Insert(
                path, kAddressTable,
                ValuesClause(Named(u"New", PowerClass::IntToText(id)), id, ValuesForm::Import),
                u""));
        }
        Change(path, 3, column::Town, u"Changed");
        server.Store(server.BookPath() + "c5.vcf", CardText("c5", "FN:Five\r\nN:Five;;;;\r\n"));
        server.Store(server.BookPath() + "c6.vcf", CardText("c6", "FN:Six\r\nN:Six;;;;\r\n"));
        server.Store(server.BookPath() + "c7.vcf", CardText("c7", "FN:Seven\r\nN:Seven;;;;\r\n"));
        // Entry 2 (card c1) removed here, the last entry taking its number.
        ASSERT_EQ(store.RunInTransaction(path, {u"DELETE FROM Addresses WHERE ID = 2;",
                                                u"UPDATE Addresses SET ID = 2 WHERE ID = 10;"}),
                  TransactionResult::Committed);
        server.Erase(server.BookPath() + "c0.vcf");
        const auto before = Book(path);

        // Fails only the c.call-th call of operation c.op; every other call gets std::nullopt and
        // is left to the fake server.
        server.fault = [&](const std::string& op, int call) -> std::optional<ServerResult> {
            if (op != c.op || call != c.call)
                return std::nullopt;
            return ServerResult{c.outcome, 0, "the words of the failure", "", ""};
        };
        server.calls.clear();
        const SyncReport failed = Sync(server, path);
        // A transport cancel reports Cancelled; every other outcome reports ServerFailed, carrying
        // the server's detail text.
        EXPECT_EQ(failed.result, c.outcome == ServerOutcome::Cancelled
                                     ? SyncReport::Result::Cancelled
                                     : SyncReport::Result::ServerFailed)
            << c.name;
        EXPECT_EQ(failed.server.detail, "the words of the failure") << c.name;
        // A failure on the first changes call must leave the book with as many entries as before
        // the run.
        if (c.op == "changes") {
            EXPECT_EQ(Book(path).size(), before.size()) << c.name;
        }

        server.fault = nullptr;
        // The retry must finish, neither run may report a conflict, and the sides must end in
        // step.
        const SyncReport resumed = Sync(server, path);
        EXPECT_EQ(resumed.result, SyncReport::Result::Done) << c.name;
        EXPECT_EQ(resumed.conflicts + failed.conflicts, 0) << c.name;
        ExpectInStep(server, path);
        // Cards c2..c7 (c0 removed there, c1 here) and the five new entries.
        EXPECT_EQ(server.cards().size(), 11u) << c.name;
    }
}

// A progress callback that returns false cancels the run: neither side changes, and the next run
// completes.
TEST_F(CardSyncTest, StoppingBeforeTheFirstCardChangesNothingHere) {
    FakeCardServer server;
    server.Store(server.BookPath() + "a.vcf", CardText("a", "FN:A B\r\nN:B;A;;;\r\n"));
    AddPeople(2);
    const SyncReport stopped =
        Sync(server, databasePath(), [](uint64_t, uint64_t) { return false; });
    EXPECT_EQ(stopped.result, SyncReport::Result::Cancelled);
    EXPECT_EQ(Book(databasePath()).size(), 2u);
    EXPECT_EQ(server.cards().size(), 1u);
    EXPECT_EQ(Sync(server).result, SyncReport::Result::Done);
    ExpectInStep(server, databasePath());
}

// Kills the sync at every point it passes (each commit, each change on the server) in a child
// process; the next sync must then bring both sides in step without losing or doubling anything.
TEST_F(CardSyncTest, AKillAtAnyPointLosesNothingAndTheNextSyncResumes) {
    AddPeople(4);
    FakeCardServer server;
    // The server keeps its state in server.file, so changes made by the child reach the parent
    // through Load.
    server.file = (platform.home() / "server.state").string();
    ASSERT_EQ(Sync(server).wentOut, 4);
    // Changes on both sides, then the state every run starts from.
    Change(databasePath(), 2, column::Town, u"Changed here");
    RemoveOnListPage({u"3"});
    AddEntry(Named(u"New", u"Here"));
    AddEntry(Named(u"Newer", u"Here"));
    server.Store(server.BookPath() + "there.vcf",
                 CardText("t", "FN:New There\r\nN:There;New;;;\r\n"));
    // changedThere is the href of entry 1's card, which is rewritten on the server below.
    std::string changedThere;
    for (const auto& row : Rows(databasePath())) {
        if (row.entryId == 1)
            changedThere = row.href;
    }
    server.Store(changedThere, CardText("u", "FN:Changed There\r\nN:There;Changed;;;\r\n"));
    // Snapshots of both sides after all setup; each checkpoint restores them, so every run starts
    // from the same state.
    const auto start = dataFolderPath() / "start.sqlite";
    const auto startServer = platform.home() / "start.state";
    std::filesystem::copy_file(dataFolderPath() / "tessalynx_corvana_peoplefile.sqlite", start);
    std::filesystem::copy_file(server.file, startServer);

    size_t expectedCards = 0;
    int killed = 0;
    // Checkpoint n kills the child at the n-th checkpoint it passes; the loop ends when the child
    // outlives all of them.
    for (int checkpoint = 1; checkpoint < 100; ++checkpoint) {
        std::filesystem::copy_file(start, dataFolderPath() / "tessalynx_corvana_peoplefile.sqlite",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(startServer, server.file,
                                   std::filesystem::copy_options::overwrite_existing);
        // Load reads the restored file before the fork, so the child's server also starts from the
        // snapshot.
        server.Load();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FaultPlan plan;
            plan.killAtCheckpoint = checkpoint;
            ArmFaultHook(plan);
            // _exit ends the child without atexit handlers or static destructors, which belong to
            // the parent test process; the exit code is 0 only for Done.
            const SyncReport report = Sync(server);
            ::_exit(report.result == SyncReport::Result::Done ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Rereads what the child wrote before the resuming run.
        server.Load();
        const SyncReport resumed = Sync(server);
        EXPECT_EQ(resumed.result, SyncReport::Result::Done) << "checkpoint " << checkpoint;
        ExpectInStep(server, databasePath());
        // The first checkpoint sets the expected card count; every later one must reach the same
        // count.
        if (expectedCards == 0)
            expectedCards = server.cards().size();
        EXPECT_EQ(server.cards().size(), expectedCards) << "checkpoint " << checkpoint;
        // A child that was not killed ran past its checkpoint number to the end, so it must have
        // returned Done.
        if (!WIFSIGNALED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            break;
        }
        ++killed;
    }
    // More than five kills shows that the hook was reached at several points, not just once.
    EXPECT_GT(killed, 5);
    // 3 synced cards left (one removed here), 2 new here, 1 new there.
    EXPECT_EQ(expectedCards, 6u);
}

// A merge of synchronised entries, and its undo, with and without a sync in between: nothing is
// lost, and the server ends holding what the book holds.
TEST_F(CardSyncTest, AMergeAndItsUndoTravelWithoutLosingAnEntry) {
    // Runs once without and once with a sync between merge and undo, each round on a fresh copy of
    // the template.
    for (const bool syncBetween : {false, true}) {
        std::filesystem::remove(dataFolderPath() / "tessalynx_corvana_peoplefile.sqlite");
        std::filesystem::copy_file(programFolder() / "tessalynx_corvana_peoplefile.sqlite",
                                   dataFolderPath() / "tessalynx_corvana_peoplefile.sqlite");
        AddPeople(4);
        FakeCardServer server;
        ASSERT_EQ(Sync(server).wentOut, 4);
        const auto before = Entries();

        // Merges the first two entries, taking each field from its default winner.
        const std::vector<AddressRecord> group = {before[0], before[1]};
        const std::vector<AddressTexts> texts = {before[0].texts, before[1].texts};
        const MergeResult merge = MergeEntries(
            databasePath(), group, MergedTexts(texts, DefaultWinners(texts), FieldLabels{}));
        ASSERT_EQ(merge.outcome, MergeOutcome::Merged);
        if (syncBetween) {
            const SyncReport report = Sync(server);
            // The sync between them removes the card of one of the two merged entries, leaving 3.
            EXPECT_EQ(report.removedThere, 1);
            EXPECT_EQ(server.cards().size(), 3u);
            ExpectInStep(server, databasePath());
        }
        ASSERT_EQ(UndoMerge(databasePath(), merge.record), UndoOutcome::Restored) << syncBetween;
        // The undo restores the book exactly as it was, and the next sync brings back the fourth
        // card without changing any entry.
        EXPECT_EQ(Entries(), before) << syncBetween;
        Sync(server);
        EXPECT_EQ(Entries(), before) << syncBetween;
        EXPECT_EQ(server.cards().size(), 4u) << syncBetween;
        ExpectInStep(server, databasePath());
    }
}

}  // namespace
}  // namespace corvana
