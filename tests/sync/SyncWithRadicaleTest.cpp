// The two-way sync against a real CardDAV server (Radicale on 127.0.0.1, started by each test),
// with the server's cards checked by an independent reader (vobject on Radicale's own files).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "TestServer.h"
#include "list/CardSync.h"
#include "list/SyncCard.h"
#include "platform/FaultHook.h"
#include "platform/HttpClient.h"
#include "platform/Text.h"
#include "services/CardDavClient.h"
#include "store/SyncTable.h"
#include "support/PageHome.h"

namespace corvana {
namespace {

// The fields of one card as server_cards.py prints them: one tab-separated line per card, in the
// order UID, name, org, email, tels, others. The tests compare name as "Last;First", tels as a
// comma-joined list such as "111,222", and search others for lower-case property names.
struct ServerCard {
    std::string uid, name, org, email, tels, others;
};

// Each test gets a fresh fixture, so it gets its own data folder, its own template database and
// its own server. The server member is declared last, so it is built after the base's home exists
// and destroyed before it.
class SyncWithRadicale : public testing::PageHome {
protected:
    // Runs one full two-way sync of the book file at path against url, with fixed credentials and
    // timeouts. The conflict note set here is the text the conflict test later looks for in the
    // kept copy's MoreInfo. The optional progress callback goes to CardSync unchanged; one test
    // uses it to act partway through a sync.
    SyncReport Sync(const std::u16string& path, const std::string& url,
                    std::function<bool(uint64_t, uint64_t)> progress = {}) {
        HttpClient http;
        http.SetCredentials("user", "password");
        http.SetTimeouts(5, 60);
        CardDavClient client(http, url);
        SyncOptions options;
        options.bookUrl = url;
        options.conflictNote = u"Kept from a sync conflict";
        options.progress = std::move(progress);
        return CardSync(client, path, options).Run();
    }
    // The usual case: the fixture's own server book.
    SyncReport Sync(const std::u16string& path) { return Sync(path, server.BookUrl()); }

    // Another replica that starts with no entries of its own: a fresh copy of the delivered
    // template under the data folder. Because it overwrites, a name that is used again starts from
    // the template again.
    std::u16string NewBook(const std::string& name) {
        const auto path = dataFolderPath() / (name + ".sqlite");
        std::filesystem::copy_file(programFolder() / "tessalynx_corvana_peoplefile.sqlite", path,
                                   std::filesystem::copy_options::overwrite_existing);
        return U16(path);
    }
    void AddPeople(const std::u16string& path, int count) {
        std::vector<AddressTexts> records;
        for (int i = 1; i <= count; ++i) {
            AddressTexts texts = Named(u"First" + PowerClass::IntToText(i),
                                       u"Last" + PowerClass::IntToText(i), u"K\u00F6ln");
            texts[column::EMail] = u"p" + PowerClass::IntToText(i) + u"@example.org";
            texts[column::Phone] = u"+49 221 " + PowerClass::IntToText(i);
            records.push_back(texts);
        }
        SQLite3PowerClass store;
        ASSERT_EQ(store.AppendRecords(path, records, 1), TransactionResult::Committed);
    }
    // A failed load is recorded as a test failure, but the test goes on with whatever was loaded.
    static std::vector<StoredEntry> Book(const std::u16string& path) {
        std::vector<StoredEntry> entries;
        EXPECT_TRUE(SyncTable(path).LoadEntries(entries));
        return entries;
    }
    // A multiset of the entry texts, so two replicas compare equal whatever their IDs and order,
    // while duplicates still count.
    static std::multiset<StoredTexts> Texts(const std::u16string& path) {
        std::multiset<StoredTexts> texts;
        for (const auto& entry : Book(path))
            texts.insert(entry.texts);
        return texts;
    }
    // Sets one column of the entry with the given ID through an SQL assignment. The column name is
    // taken from kColumnNames by the field index, and the text is written between single quotes.
    static void Change(const std::u16string& path, int32_t id, int field, std::u16string text) {
        SQLite3PowerClass store;
        ASSERT_TRUE(store.Update(path, kAddressTable,
                                 std::u16string(kColumnNames[field]) + u"='" + text + u"'",
                                 IdEquals(id), u""));
    }
    // Deletes the row whose ID equals the row count. That is the last entry only while the IDs run
    // 1..n without gaps, as AddPeople leaves them; with six people it removes Last6.
    static void RemoveLast(const std::u16string& path) {
        SQLite3PowerClass store;
        ASSERT_TRUE(store.CountRows(path, kAddressTable));
        ASSERT_EQ(store.RunInTransaction(path, {u"DELETE FROM Addresses WHERE " +
                                                IdEqualsQuoted(store.m_rowCount) + u";"}),
                  TransactionResult::Committed);
    }
    // The server's cards as vobject reads them from Radicale's files, by UID.
    std::map<std::string, ServerCard> ServerCards() {
        // Reads the user's contacts collection straight from Radicale's storage folder with the
        // system python3. This keeps the check independent of the sync client's own card parsing.
        const std::string command = "/usr/bin/python3 " CORVANA_SYNC_TEST_SCRIPTS
                                    "/server_cards.py " +
                                    server.Folder() + "/collections/collection-root/user/contacts";
        FILE* output = popen(command.c_str(), "r");
        std::map<std::string, ServerCard> cards;
        char line[4096];
        // If popen failed, no lines are read and the pclose check below fails.
        while (output && fgets(line, sizeof line, output)) {
            // Splits at tabs. Fewer than six fields are padded with empty strings by resize, and
            // any extra fields are cut off.
            std::vector<std::string> parts(1);
            for (const char* c = line; *c && *c != '\n'; ++c) {
                if (*c == '\t')
                    parts.emplace_back();
                else
                    parts.back() += *c;
            }
            parts.resize(6);
            // Each UID must come once. A repeat is reported, and the later line then replaces the
            // earlier one.
            EXPECT_FALSE(cards.contains(parts[0])) << "two cards with UID " << parts[0];
            cards[parts[0]] = {parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
        }
        // The script must exit with status 0. When popen failed, -1 is compared instead, so the
        // check fails and prints the command.
        EXPECT_EQ(output ? pclose(output) : -1, 0) << command;
        return cards;
    }
    // Yields the cards whose name field equals name exactly, in the UID order of the map.
    std::vector<ServerCard> CardsNamed(const std::string& name) {
        std::vector<ServerCard> named;
        for (const auto& [uid, card] : ServerCards()) {
            if (card.name == name)
                named.push_back(card);
        }
        return named;
    }
    // Every entry has its own card on the server with its name, and no card is left over.
    void ExpectServerHolds(const std::u16string& path) {
        // Builds the name each entry should carry on the server, "Last;First", converting the
        // stored bytes to UTF-8. Multisets make two entries of the same name need two cards.
        std::multiset<std::string> here, there;
        for (const auto& entry : Book(path)) {
            here.insert(ToUtf8(WidenCp1252(entry.texts[column::LastName])) + ";" +
                        ToUtf8(WidenCp1252(entry.texts[column::FirstName])));
        }
        for (const auto& [uid, card] : ServerCards())
            there.insert(card.name);
        EXPECT_EQ(here, there);
    }

    testing::RadicaleServer server;
};

// Uploads a thousand entries, checks one card's fields, downloads all of them into a second
// replica, then checks that a repeat sync moves nothing.
TEST_F(SyncWithRadicale, AThousandEntriesGoUpAndASecondReplicaGetsThemAll) {
    AddPeople(databasePath(), 1000);
    const SyncReport up = Sync(databasePath());
    ASSERT_EQ(up.result, SyncReport::Result::Done) << up.server.detail;
    EXPECT_EQ(up.wentOut, 1000);
    ASSERT_EQ(ServerCards().size(), 1000u);
    const auto named = CardsNamed("Last17;First17");
    ASSERT_EQ(named.size(), 1u);
    const ServerCard& card = named.front();
    EXPECT_EQ(card.email, "p17@example.org");
    EXPECT_EQ(card.tels, "+49 221 17");
    EXPECT_FALSE(card.uid.empty());
    ExpectServerHolds(databasePath());

    const std::u16string second = NewBook("second");
    const SyncReport down = Sync(second);
    ASSERT_EQ(down.result, SyncReport::Result::Done) << down.server.detail;
    EXPECT_EQ(down.cameIn, 1000);
    EXPECT_EQ(Texts(second), Texts(databasePath()));

    // With nothing changed on either side, every count must be zero.
    const SyncReport again = Sync(databasePath());
    EXPECT_EQ(again.cameIn + again.wentOut + again.removedHere + again.removedThere, 0);
}

// Two replicas exchange edits, a removal and a concurrent edit of the same entry, and must end
// with the same texts and the server holding each of them once.
TEST_F(SyncWithRadicale, ChangesRemovalsAndAConflictTravelBetweenTwoReplicas) {
    const std::u16string a = databasePath();
    const std::u16string b = NewBook("b");
    AddPeople(a, 6);
    // Both replicas start from the same six synced entries.
    ASSERT_EQ(Sync(a).wentOut, 6);
    ASSERT_EQ(Sync(b).cameIn, 6);

    // A changes Last1 and removes its last entry; B changes Last2; both change Last3 (a
    // conflict, which B meets as the second to sync).
    auto idOf = [](const std::u16string& path, const std::string& last) {
        // Yields 0 when no entry has that last name.
        for (const auto& entry : Book(path)) {
            if (entry.texts[column::LastName] == last)
                return entry.id;
        }
        return 0;
    };
    Change(a, idOf(a, "Last1"), column::Town, u"Bonn");
    Change(b, idOf(b, "Last2"), column::Mobile, u"0170 2");
    Change(a, idOf(a, "Last3"), column::Company, u"Firm A");
    Change(b, idOf(b, "Last3"), column::Company, u"Firm B");
    RemoveLast(a);
    const SyncReport fromA = Sync(a);
    ASSERT_EQ(fromA.result, SyncReport::Result::Done) << fromA.server.detail;
    // A sends the two entries it changed, Last1 and Last3, and the removal of Last6 counts as
    // removed there.
    EXPECT_EQ(fromA.wentOut, 2);
    EXPECT_EQ(fromA.removedThere, 1);
    // B meets Last3 changed on both sides, which counts as one conflict, and removes its own
    // Last6.
    const SyncReport fromB = Sync(b);
    ASSERT_EQ(fromB.result, SyncReport::Result::Done) << fromB.server.detail;
    EXPECT_EQ(fromB.conflicts, 1);
    EXPECT_EQ(fromB.removedHere, 1);
    // A third sync brings B's changes and the conflict copy back to A.
    ASSERT_EQ(Sync(a).result, SyncReport::Result::Done);

    EXPECT_EQ(Texts(a), Texts(b));
    ExpectServerHolds(a);
    // Both firm values survive on the server, as two cards with the name of Last3.
    std::set<std::string> firms;
    for (const auto& card : CardsNamed("Last3;First3"))
        firms.insert(card.org);
    EXPECT_EQ(firms, (std::set<std::string>{"Firm A", "Firm B"}));
    std::vector<StoredEntry> kept;
    // In B, the entry with Firm B is the copy kept from the conflict; it must be unique and carry
    // the conflict note.
    for (const auto& entry : Book(b)) {
        if (entry.texts[column::Company] == "Firm B")
            kept.push_back(entry);
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(kept[0].texts[column::MoreInfo].find("Kept from a sync conflict"), std::string::npos);
    EXPECT_EQ(Book(a).size(), 6u);  // 6 - 1 removed + 1 kept copy
}

// A card written by another client, with a birthday, a photo and two phones, must keep these
// through a local edit and upload, although the entry has no columns for them.
TEST_F(SyncWithRadicale, ACardFromAnotherClientKeepsWhatTheEntryCannotHold) {
    const std::string card =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:other-client\r\nFN:Ada Lovelace\r\n"
        "N:Lovelace;Ada;;;\r\nBDAY:1815-12-10\r\nPHOTO;ENCODING=b;TYPE=JPEG:QUJDRA==\r\n"
        "TEL;TYPE=HOME:111\r\nTEL;TYPE=WORK:222\r\nEND:VCARD\r\n";
    {
        // Put directly with CardDavClient before any sync, so the first sync brings in exactly
        // this card.
        HttpClient http;
        http.SetCredentials("user", "password");
        CardDavClient client(http, server.BookUrl());
        ASSERT_EQ(client.Put(client.BookPath() + "other-client.vcf", card, "").outcome,
                  ServerOutcome::Ok);
    }
    ASSERT_EQ(Sync(databasePath()).cameIn, 1);
    // The imported card became entry 1.
    Change(databasePath(), 1, column::Town, u"London");
    ASSERT_EQ(Sync(databasePath()).wentOut, 1);
    const ServerCard stored = ServerCards().at("other-client");
    EXPECT_EQ(stored.uid, "other-client");
    // Both phone numbers are kept, and BDAY and PHOTO still appear among the other properties.
    EXPECT_EQ(stored.tels, "111,222");
    EXPECT_NE(stored.others.find("bday"), std::string::npos) << stored.others;
    EXPECT_NE(stored.others.find("photo"), std::string::npos) << stored.others;
    // The raw file on disk must show the new town as well.
    EXPECT_NE(server.CardFile("other-client.vcf").find("London"), std::string::npos);
}

// The server is stopped at the 120th progress call while 300 entries are syncing. A server
// answering "error" is then tried as well. Either way the sync must fail with a detail, and the
// local texts must stay unchanged.
TEST_F(SyncWithRadicale, AServerThatGoesAwayOrFailsChangesNothingHere) {
    AddPeople(databasePath(), 300);
    const auto before = Texts(databasePath());
    int steps = 0;
    const SyncReport gone = Sync(databasePath(), server.BookUrl(), [&](uint64_t, uint64_t) {
        if (++steps == 120)
            server.Stop();
        return true;
    });
    EXPECT_EQ(gone.result, SyncReport::Result::ServerFailed);
    EXPECT_EQ(gone.server.outcome, ServerOutcome::Unreachable) << gone.server.detail;
    EXPECT_FALSE(gone.server.detail.empty());
    EXPECT_EQ(Texts(databasePath()), before);

    testing::BadServer failing("error");
    const SyncReport refused = Sync(databasePath(), failing.Url() + "user/contacts/");
    EXPECT_EQ(refused.result, SyncReport::Result::ServerFailed);
    EXPECT_EQ(refused.server.outcome, ServerOutcome::ServerError);
    EXPECT_EQ(Texts(databasePath()), before);
}

// Each round forks a child that arms the fault hook to kill itself at the given checkpoint and
// then syncs. The parent then edits entry 1, so every round leaves a new local change. A final
// clean sync must finish without conflicts or doubles, and a fresh replica must get exactly the
// 120 entries.
TEST_F(SyncWithRadicale, ASyncKilledHalfwayIsCompletedByTheNextWithoutDoubles) {
    AddPeople(databasePath(), 120);
    for (int checkpoint : {1, 30, 20}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FaultPlan plan;
            plan.killAtCheckpoint = checkpoint;
            ArmFaultHook(plan);
            ::_exit(Sync(databasePath()).result == SyncReport::Result::Done ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child must have ended by a signal, that is by the planned kill, and not by a normal
        // exit.
        EXPECT_TRUE(WIFSIGNALED(status)) << checkpoint;
        Change(databasePath(), 1, column::Town, u"Round " + PowerClass::IntToText(checkpoint));
    }
    const SyncReport resumed = Sync(databasePath());
    ASSERT_EQ(resumed.result, SyncReport::Result::Done) << resumed.server.detail;
    EXPECT_EQ(resumed.conflicts, 0);
    ExpectServerHolds(databasePath());
    const std::u16string second = NewBook("second");
    ASSERT_EQ(Sync(second).cameIn, 120);
    EXPECT_EQ(Texts(second), Texts(databasePath()));
}

}  // namespace
}  // namespace corvana
