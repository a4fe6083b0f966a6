/*
 * Exercises CardDavClient end to end against a RadicaleServer fixture and against BadServer modes
 * that answer with errors, garbage, HTML, slow replies, no sync-collection support or paged
 * replies. Each client is built from an HttpClient and a book URL, and its requests use whatever
 * credentials and cancel check that HttpClient holds at the moment of the call. Tests drive Put,
 * Fetch, Remove, CurrentEtag and Changes, then check the ServerResult's outcome, HTTP status and
 * detail text. Changes is chained: each call's newToken is passed to the next. The server's stored
 * files are read beside the client to confirm what a write really did.
 */
#include "services/CardDavClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "TestServer.h"
#include "services/DavHref.h"

namespace corvana {
namespace {

using testing::BadServer;
using testing::RadicaleServer;

// Builds a minimal vCard 3.0 with CRLF line ends, where the name fills both FN and the family part
// of N; for example, Card("a", "A") yields "...UID:a\r\nFN:A\r\nN:A;;;;\r\n...".
std::string Card(const std::string& uid, const std::string& name) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + name + "\r\nN:" + name +
           ";;;;\r\nEND:VCARD\r\n";
}

// Matches on the exact href string rather than DavHref::Same, so callers also check the spelling
// the client hands back. It returns nullptr when nothing matches, and the pointer stays valid only
// while the vector is unchanged.
const RemoteCard* Find(const std::vector<RemoteCard>& cards, const std::string& href) {
    auto found = std::find_if(cards.begin(), cards.end(),
                              [&](const RemoteCard& card) { return card.href == href; });
    return found == cards.end() ? nullptr : &*found;
}

class CardDavClientTest : public ::testing::Test {
protected:
    // The credentials are set on the shared HttpClient rather than on the client, so a test that
    // changes them later also changes what the client sends.
    CardDavClientTest() { http.SetCredentials("user", "password"); }

    // Stores a new card and returns its ETag.
    std::string PutNew(const std::string& href, const std::string& vcard) {
        // An empty ETag asks to create the card, so a name that is already taken comes back as
        // Conflict rather than overwriting it.
        ServerResult result = client.Put(href, vcard, "");
        EXPECT_EQ(result.outcome, ServerOutcome::Ok) << result.detail;
        EXPECT_FALSE(result.etag.empty());
        return result.etag;
    }

    RadicaleServer server;
    HttpClient http;
    // Declared after server and http, because member order is construction order and the client
    // needs both of them when it is built.
    CardDavClient client{http, server.BookUrl()};
};

TEST_F(CardDavClientTest, PutsNewCardsAndFetchesThem) {
    // BookPath is the path part of BookUrl, and it keeps its trailing slash.
    EXPECT_EQ(client.BookPath(), "/user/contacts/");
    // ForNewCard percent-encodes the UID and appends ".vcf" under the book path, so "ann-1"
    // becomes "/user/contacts/ann-1.vcf".
    std::string href = DavHref::ForNewCard(client.BookPath(), "ann-1");
    ServerResult put = client.Put(href, Card("ann-1", "Ann Smith"), "");
    ASSERT_EQ(put.outcome, ServerOutcome::Ok) << put.detail;
    EXPECT_EQ(put.href, "/user/contacts/ann-1.vcf");
    // The ETag is kept exactly as the server sent it, quotes included.
    EXPECT_EQ(put.etag.front(), '"');
    // The server's own copy, read beside the client.
    EXPECT_NE(server.CardFile("ann-1.vcf").find("FN:Ann Smith"), std::string::npos);

    std::vector<RemoteCard> cards;
    // One href is stored and one is not; a missing card is no error, it is just absent from the
    // output vector.
    ServerResult fetch = client.Fetch({href, "/user/contacts/nobody.vcf"}, cards);
    ASSERT_EQ(fetch.outcome, ServerOutcome::Ok) << fetch.detail;
    ASSERT_EQ(cards.size(), 1u) << "a card the server lacks is left out";
    EXPECT_EQ(cards[0].href, href);
    EXPECT_EQ(cards[0].etag, put.etag);
    EXPECT_NE(cards[0].vcard.find("FN:Ann Smith"), std::string::npos);
}

TEST_F(CardDavClientTest, WritesAreConditionalOnTheEtag) {
    const std::string href = "/user/contacts/bob.vcf";
    std::string first = PutNew(href, Card("bob", "Bob"));

    // An empty ETag on an href that already exists is refused, and the detail text explains why.
    ServerResult again = client.Put(href, Card("bob", "Bob Two"), "");
    EXPECT_EQ(again.outcome, ServerOutcome::Conflict) << "a new card's name is taken";
    EXPECT_FALSE(again.detail.empty());

    // Passing the ETag from the first Put makes the write conditional on the card being unchanged;
    // a successful write returns a new ETag.
    ServerResult update = client.Put(href, Card("bob", "Bob Brown"), first);
    ASSERT_EQ(update.outcome, ServerOutcome::Ok) << update.detail;
    EXPECT_NE(update.etag, first);

    // The first ETag is now stale, so the server answers 412, which the client maps to Conflict.
    ServerResult stale = client.Put(href, Card("bob", "Bob Lost"), first);
    EXPECT_EQ(stale.outcome, ServerOutcome::Conflict);
    EXPECT_EQ(stale.httpStatus, 412);
    EXPECT_NE(server.CardFile("bob.vcf").find("FN:Bob Brown"), std::string::npos)
        << "a conflicting write changes nothing on the server";

    // Remove is conditional in the same way, and a stale ETag leaves the file in place.
    ServerResult staleRemove = client.Remove(href, first);
    EXPECT_EQ(staleRemove.outcome, ServerOutcome::Conflict);
    EXPECT_TRUE(server.HasCardFile("bob.vcf"));

    std::string current;
    // CurrentEtag reads only the ETag, without fetching the card itself.
    ASSERT_EQ(client.CurrentEtag(href, current).outcome, ServerOutcome::Ok);
    EXPECT_EQ(current, update.etag);

    ServerResult removed = client.Remove(href, update.etag);
    ASSERT_EQ(removed.outcome, ServerOutcome::Ok) << removed.detail;
    EXPECT_FALSE(server.HasCardFile("bob.vcf"));
    // Once the card is removed, both a repeat Remove and CurrentEtag report NotFound rather than
    // Conflict, so a caller can tell a card that is gone from one that was changed.
    EXPECT_EQ(client.Remove(href, update.etag).outcome, ServerOutcome::NotFound);
    EXPECT_EQ(client.CurrentEtag(href, current).outcome, ServerOutcome::NotFound);
}

TEST_F(CardDavClientTest, HrefsWithAnyCharactersRoundTrip) {
    // These UIDs hold non-ASCII letters, a space, '+', '@', '%', ';' and '&', and each must
    // survive encoding into the href and decoding by the server.
    const std::string uids[] = {"urn:uuid:9b1d-Ä ö", "a+b@c", "100%41", "semi;colon&amp"};
    int number = 0;
    for (const std::string& uid : uids) {
        std::string href = DavHref::ForNewCard(client.BookPath(), uid);
        // Radicale wants each card's UID once per book; the href carries the odd characters.
        ServerResult put = client.Put(href, Card("u" + std::to_string(++number), "X"), "");
        ASSERT_EQ(put.outcome, ServerOutcome::Ok) << uid << ": " << put.detail;
        // The server's file name must equal the raw UID plus ".vcf"; for example, "100%41" must
        // stay as it is and not be decoded to "100A", which shows the '%' itself was escaped.
        EXPECT_TRUE(server.HasCardFile(uid + ".vcf")) << "the server stores the UID as given";
    }
    RemoteChanges changes;
    // An empty token asks for the whole book, and every href must come back spelled exactly as
    // ForNewCard spells it.
    ASSERT_EQ(client.Changes("", changes).outcome, ServerOutcome::Ok);
    ASSERT_EQ(changes.changed.size(), 4u);
    std::vector<std::string> hrefs;
    for (const std::string& uid : uids) {
        std::string href = DavHref::ForNewCard(client.BookPath(), uid);
        EXPECT_TRUE(std::any_of(changes.changed.begin(), changes.changed.end(),
                                [&](const RemoteCard& card) { return card.href == href; }))
            << href;
        hrefs.push_back(href);
    }
    std::vector<RemoteCard> cards;
    ASSERT_EQ(client.Fetch(hrefs, cards).outcome, ServerOutcome::Ok);
    EXPECT_EQ(cards.size(), 4u);
}

TEST_F(CardDavClientTest, HrefsAreAlwaysOnTheBooksServer) {
    struct Case {
        const char* href;
        const char* file;
    };
    // These cases cover an absolute URL on another host, which is reduced to its path on the
    // book's server; a bare name, which is resolved under the book; and an encoded dot, which is
    // decoded. In each case put.href is the resulting canonical path.
    const Case cases[] = {
        {"https://elsewhere.example.org/user/contacts/x.vcf", "x.vcf"},
        {"y.vcf", "y.vcf"},
        {"/user/contacts/z%2evcf", "z.vcf"},
    };
    for (const Case& c : cases) {
        // The file name doubles as the UID, which keeps each case's UID distinct within the book.
        ServerResult put = client.Put(c.href, Card(c.file, "X"), "");
        ASSERT_EQ(put.outcome, ServerOutcome::Ok) << c.href << ": " << put.detail;
        EXPECT_EQ(put.href, std::string("/user/contacts/") + c.file);
        EXPECT_TRUE(server.HasCardFile(c.file)) << c.href;
    }
}

TEST_F(CardDavClientTest, FetchesInBatches) {
    std::vector<std::string> hrefs;
    for (int i = 0; i < 7; ++i) {
        hrefs.push_back("/user/contacts/c" + std::to_string(i) + ".vcf");
        PutNew(hrefs.back(), Card("c" + std::to_string(i), "Card " + std::to_string(i)));
    }
    // With a batch size of 3, the seven hrefs go out in batches of 3, 3 and 1, and all the replies
    // must be merged into one vector.
    client.SetFetchBatchSize(3);
    std::vector<RemoteCard> cards;
    ASSERT_EQ(client.Fetch(hrefs, cards).outcome, ServerOutcome::Ok);
    ASSERT_EQ(cards.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        const RemoteCard* card = Find(cards, hrefs[i]);
        ASSERT_NE(card, nullptr) << hrefs[i];
        EXPECT_NE(card->vcard.find("FN:Card " + std::to_string(i)), std::string::npos);
    }
}

// The same story of changes, through a sync-collection report and through the ETag listing.
class CardDavChanges : public CardDavClientTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CardDavChanges, ReportsNewChangedAndRemovedCardsSinceAToken) {
    const bool syncCollection = GetParam();
    // Passing false forces the ETag listing; UsedSyncCollection then reports which path the last
    // Changes call actually took.
    client.AllowSyncCollection(syncCollection);
    std::string etagA = PutNew("/user/contacts/a.vcf", Card("a", "A"));
    PutNew("/user/contacts/b.vcf", Card("b", "B"));

    RemoteChanges first;
    // An empty token yields complete set to true, meaning changed lists every card in the book.
    ASSERT_EQ(client.Changes("", first).outcome, ServerOutcome::Ok);
    EXPECT_EQ(client.UsedSyncCollection(), syncCollection);
    EXPECT_TRUE(first.complete);
    EXPECT_EQ(first.changed.size(), 2u);
    EXPECT_TRUE(first.removedHrefs.empty());
    ASSERT_FALSE(first.newToken.empty());
    ASSERT_NE(Find(first.changed, "/user/contacts/a.vcf"), nullptr);
    EXPECT_EQ(Find(first.changed, "/user/contacts/a.vcf")->etag, etagA);

    RemoteChanges none;
    // Reusing the token with nothing changed gives an empty delta with complete set to false, so a
    // caller keeps its cards; a token is still returned for the next call.
    ASSERT_EQ(client.Changes(first.newToken, none).outcome, ServerOutcome::Ok);
    EXPECT_TRUE(none.changed.empty());
    EXPECT_TRUE(none.removedHrefs.empty());
    EXPECT_FALSE(none.complete);
    EXPECT_FALSE(none.newToken.empty());

    // etagA is still current, so this conditional update succeeds.
    ServerResult changedA = client.Put("/user/contacts/a.vcf", Card("a", "A2"), etagA);
    ASSERT_EQ(changedA.outcome, ServerOutcome::Ok);
    PutNew("/user/contacts/c.vcf", Card("c", "C"));
    // This removal passes no ETag and still succeeds.
    ASSERT_EQ(client.Remove("/user/contacts/b.vcf", "").outcome, ServerOutcome::Ok);

    RemoteChanges later;
    ASSERT_EQ(client.Changes(none.newToken, later).outcome, ServerOutcome::Ok);
    ASSERT_NE(Find(later.changed, "/user/contacts/a.vcf"), nullptr);
    EXPECT_EQ(Find(later.changed, "/user/contacts/a.vcf")->etag, changedA.etag);
    ASSERT_NE(Find(later.changed, "/user/contacts/c.vcf"), nullptr);
    EXPECT_EQ(Find(later.changed, "/user/contacts/b.vcf"), nullptr);
    // Another client sees the same book: a with its new ETag, c, and no b.
    EXPECT_EQ(server.ListedByPython(),
              "/user/contacts/a.vcf " + changedA.etag + " a\n" + "/user/contacts/c.vcf " +
                  Find(later.changed, "/user/contacts/c.vcf")->etag + " c\n");
    // The token moves on after changes, so the next call starts from this state.
    EXPECT_NE(later.newToken, none.newToken);
    // With sync-collection the reply is a delta: b appears in removedHrefs and complete stays
    // false.
    if (syncCollection) {
        EXPECT_FALSE(later.complete);
        EXPECT_EQ(later.changed.size(), 2u);
        EXPECT_EQ(later.removedHrefs, std::vector<std::string>{"/user/contacts/b.vcf"});
    } else {
        // The listing names every card; b is missing from it, so it was removed.
        EXPECT_TRUE(later.complete);
        EXPECT_EQ(later.changed.size(), 2u);
    }
}

// Whether the token is a sync token the server never issued or an arbitrary string, the client
// falls back to a full listing with complete set, rather than failing.
TEST_P(CardDavChanges, UnknownTokenGivesTheWholeBook) {
    client.AllowSyncCollection(GetParam());
    PutNew("/user/contacts/a.vcf", Card("a", "A"));
    for (const char* token : {"http://radicale.org/ns/sync/"
                              "0000",
                              "stale-ctag-or-garbage"}) {
        RemoteChanges changes;
        ServerResult result = client.Changes(token, changes);
        ASSERT_EQ(result.outcome, ServerOutcome::Ok) << result.detail;
        EXPECT_TRUE(changes.complete) << token;
        EXPECT_EQ(changes.changed.size(), 1u) << token;
        EXPECT_FALSE(changes.newToken.empty());
    }
}

// Each CardDavChanges test runs twice, once per path, and the test name carries "SyncCollection"
// or "Listing".
INSTANTIATE_TEST_SUITE_P(Paths, CardDavChanges, ::testing::Values(true, false),
                         [](const auto& info) {
                             return info.param ? "SyncCollection" : "Listing";
                         });

TEST_F(CardDavClientTest, WrongPasswordIsUnauthorized) {
    // The credentials change after the client is built; every kind of request then gets a 401,
    // which maps to Unauthorized with a detail that mentions the password.
    http.SetCredentials("user", "not the password");
    RemoteChanges changes;
    std::vector<RemoteCard> cards;
    ServerResult results[] = {client.Changes("", changes),
                              client.Fetch({"/user/contacts/a.vcf"}, cards),
                              client.Put("/user/contacts/a.vcf", Card("a", "A"), ""),
                              client.Remove("/user/contacts/a.vcf", "\"x\"")};
    for (const ServerResult& result : results) {
        EXPECT_EQ(result.outcome, ServerOutcome::Unauthorized) << result.detail;
        EXPECT_EQ(result.httpStatus, 401);
        EXPECT_NE(result.detail.find("password"), std::string::npos) << result.detail;
    }
    // The refused Put stored nothing.
    EXPECT_FALSE(server.HasCardFile("a.vcf"));
}

TEST_F(CardDavClientTest, AnotherUsersBookIsRefused) {
    // The credentials belong to "user" but the book belongs to "other", and the server's refusal
    // surfaces as Unauthorized.
    CardDavClient others(http, server.Url() + "other/contacts/");
    RemoteChanges changes;
    ServerResult result = others.Changes("", changes);
    EXPECT_EQ(result.outcome, ServerOutcome::Unauthorized) << result.detail;
}

TEST_F(CardDavClientTest, ServerGoneIsUnreachable) {
    PutNew("/user/contacts/a.vcf", Card("a", "A"));
    // Once the server is stopped no HTTP reply exists at all, so httpStatus is 0 and both reads
    // and writes report Unreachable.
    server.Stop();
    RemoteChanges changes;
    ServerResult result = client.Changes("", changes);
    EXPECT_EQ(result.outcome, ServerOutcome::Unreachable);
    EXPECT_EQ(result.httpStatus, 0);
    EXPECT_NE(result.detail.find("cannot be reached"), std::string::npos) << result.detail;
    EXPECT_EQ(client.Put("/user/contacts/b.vcf", Card("b", "B"), "").outcome,
              ServerOutcome::Unreachable);
}

TEST_F(CardDavClientTest, CancelStopsBeforeAnythingIsStored) {
    // The cancel check is already true when Put begins, so the result is Cancelled and no file
    // appears.
    http.SetCancelCheck([] { return true; });
    ServerResult result = client.Put("/user/contacts/a.vcf", Card("a", "A"), "");
    EXPECT_EQ(result.outcome, ServerOutcome::Cancelled);
    EXPECT_FALSE(server.HasCardFile("a.vcf"));
}

// Each BadServer mode gets a fresh server and client. A 500 status, an unparsable body and a 200
// HTML page all become ServerError, and the detail names the status or the parse failure.
TEST(CardDavClientBadServer, FailuresBecomeServerErrorsWithWords) {
    struct Case {
        const char* mode;
        const char* words;
    };
    const Case cases[] = {
        {"error", "500 Internal Server Error"},
        {"garbage", "not readable XML"},
        {"html", "200 OK"},
    };
    for (const Case& c : cases) {
        BadServer server(c.mode);
        HttpClient http;
        CardDavClient client(http, server.Url() + "user/contacts/");
        RemoteChanges changes;
        std::vector<RemoteCard> cards;
        ServerResult results[] = {client.Changes("", changes),
                                  client.Fetch({"/user/contacts/a.vcf"}, cards)};
        for (const ServerResult& result : results) {
            EXPECT_EQ(result.outcome, ServerOutcome::ServerError) << c.mode;
            EXPECT_NE(result.detail.find(c.words), std::string::npos)
                << c.mode << ": " << result.detail;
        }
        // After a failed Fetch the output vector stays empty.
        EXPECT_TRUE(cards.empty());
    }
}

TEST(CardDavClientBadServer, CancelEndsASlowReply) {
    BadServer server("slow");
    HttpClient http;
    auto started = std::chrono::steady_clock::now();
    // The cancel check turns true after 300 ms, well before the slow reply would finish.
    http.SetCancelCheck([&] {
        return std::chrono::steady_clock::now() - started > std::chrono::milliseconds(300);
    });
    CardDavClient client(http, server.Url() + "user/contacts/");
    RemoteChanges changes;
    ServerResult result = client.Changes("", changes);
    EXPECT_EQ(result.outcome, ServerOutcome::Cancelled) << result.detail;
    EXPECT_TRUE(changes.changed.empty());
}

TEST(CardDavClientOtherServers, WithoutSyncCollectionTheClientListsEtagsByItself) {
    // Without sync-collection, Changes lists the ETags itself and uses the collection's ctag
    // ("ctag-1") as the new token.
    BadServer server("nosync");
    HttpClient http;
    CardDavClient client(http, server.Url() + "user/contacts/");
    RemoteChanges changes;
    ServerResult result = client.Changes("", changes);
    ASSERT_EQ(result.outcome, ServerOutcome::Ok) << result.detail;
    EXPECT_FALSE(client.UsedSyncCollection());
    EXPECT_TRUE(changes.complete);
    EXPECT_EQ(changes.newToken, "ctag-1");
    ASSERT_EQ(changes.changed.size(), 2u);
    // Whole URLs with lower-case escapes come back as canonical paths.
    EXPECT_EQ(changes.changed[0].href, "/user/contacts/a%3A1.vcf");
    EXPECT_EQ(changes.changed[0].etag, "\"ea\"");

    RemoteChanges none;
    // Passing back the unchanged ctag yields no changes, with complete set to false.
    ASSERT_EQ(client.Changes("ctag-1", none).outcome, ServerOutcome::Ok);
    EXPECT_TRUE(none.changed.empty());
    EXPECT_FALSE(none.complete) << "an unchanged ctag means nothing changed";

    std::vector<RemoteCard> cards;
    // The href has an unescaped ':'; the card is matched to it regardless, and it is returned
    // under the caller's spelling rather than the canonical one.
    ASSERT_EQ(client.Fetch({"/user/contacts/a:1.vcf"}, cards).outcome, ServerOutcome::Ok);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].href, "/user/contacts/a:1.vcf") << "the caller's own spelling";
    EXPECT_EQ(cards[0].vcard, "BEGIN:VCARD\r\nUID:a:1\r\nEND:VCARD\r\n");

    // The server names the card itself and sends no ETag: the caller asks for it later.
    ServerResult put = client.Put("/user/contacts/new.vcf", "BEGIN:VCARD\r\nEND:VCARD\r\n", "");
    ASSERT_EQ(put.outcome, ServerOutcome::Ok) << put.detail;
    // put.href is where the server actually stored the card, not the href that was requested.
    EXPECT_EQ(put.href, "/user/contacts/renamed.vcf");
    EXPECT_TRUE(put.etag.empty());
}

TEST(CardDavClientOtherServers, ChangesHandedOutInPagesAreCollected) {
    // The reply comes in pages; the client keeps asking until the last page, collects the cards
    // from every page, and keeps the final page's token.
    BadServer server("paged");
    HttpClient http;
    CardDavClient client(http, server.Url() + "user/contacts/");
    RemoteChanges changes;
    ServerResult result = client.Changes("", changes);
    ASSERT_EQ(result.outcome, ServerOutcome::Ok) << result.detail;
    EXPECT_TRUE(client.UsedSyncCollection());
    EXPECT_TRUE(changes.complete);
    EXPECT_EQ(changes.newToken, "page-end");
    ASSERT_EQ(changes.changed.size(), 2u);
    EXPECT_EQ(changes.changed[0].href, "/user/contacts/a%3A1.vcf");
    EXPECT_EQ(changes.changed[1].href, "/user/contacts/b.vcf");
}

TEST(CardDavClientAddress, PlainHttpToAnotherComputerIsRefused) {
    HttpClient http;
    CardDavClient client(http, "http://dav.example.org/user/contacts/");
    RemoteChanges changes;
    ServerResult result = client.Changes("", changes);
    EXPECT_EQ(result.outcome, ServerOutcome::Unreachable);
    EXPECT_NE(result.detail.find("https://"), std::string::npos) << result.detail;
}

}  // namespace
}  // namespace corvana
