/*
 * Checks that CardDavDiscovery turns a user-typed address into the address books visible to the
 * shared HttpClient's credentials, each with a path, an absolute URL and a display name. Tests
 * start from the bare origin, the root, a user folder or one book's URL, and check that each user
 * sees only their own books. Failures for a wrong password, a stopped server, refused plain http
 * and an HTML site each map to a distinct outcome with detail text.
 */
#include "services/CardDavDiscovery.h"

#include <gtest/gtest.h>

#include "TestServer.h"

namespace corvana {
namespace {

using testing::BadServer;
using testing::RadicaleServer;

TEST(CardDavDiscoveryAddress, SchemeAddedWhereMissing) {
    EXPECT_EQ(CardDavDiscovery::UrlFromAddress(" dav.example.org "), "https://dav.example.org");
    EXPECT_EQ(CardDavDiscovery::UrlFromAddress("http://localhost:5232/"), "http://localhost:5232/");
}

class CardDavDiscoveryTest : public ::testing::Test {
protected:
    CardDavDiscoveryTest() { http.SetCredentials("user", "password"); }

    RadicaleServer server;
    HttpClient http;
    CardDavDiscovery discovery{http};
};

TEST_F(CardDavDiscoveryTest, FindsTheUsersBooksFromAnyStartingPoint) {
    // This is the origin without its trailing slash.
    std::string origin = server.Url().substr(0, server.Url().size() - 1);
    // Every starting point must reach the same two books. They are sorted by path first, because
    // the order in which they arrive is not checked.
    for (const std::string& address : {origin, server.Url(), server.Url() + "user/"}) {
        std::vector<AddressBookInfo> books;
        ServerResult result = discovery.Discover(address, books);
        ASSERT_EQ(result.outcome, ServerOutcome::Ok) << address << ": " << result.detail;
        ASSERT_EQ(books.size(), 2u) << address;
        std::sort(books.begin(), books.end(),
                  [](const auto& a, const auto& b) { return a.path < b.path; });
        EXPECT_EQ(books[0].path, "/user/contacts/");
        EXPECT_EQ(books[0].url, server.Url() + "user/contacts/");
        EXPECT_EQ(books[0].displayName, "Contacts");
        EXPECT_EQ(books[1].path, "/user/work/");
        EXPECT_EQ(books[1].displayName, "Work");
    }
}

TEST_F(CardDavDiscoveryTest, TheUrlOfABookIsThatBook) {
    std::vector<AddressBookInfo> books;
    // A book URL without a trailing slash yields just that book, and its path gains the slash.
    ServerResult result = discovery.Discover(server.Url() + "user/work", books);
    ASSERT_EQ(result.outcome, ServerOutcome::Ok) << result.detail;
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0].path, "/user/work/");
    EXPECT_EQ(books[0].displayName, "Work");
}

TEST_F(CardDavDiscoveryTest, EachUserSeesOnlyTheirOwnBooks) {
    // Switching the credentials to another user changes which books Discover finds.
    http.SetCredentials("other", "secret");
    std::vector<AddressBookInfo> books;
    ASSERT_EQ(discovery.Discover(server.Url(), books).outcome, ServerOutcome::Ok);
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0].path, "/other/contacts/");
}

TEST_F(CardDavDiscoveryTest, FailuresSayWhat) {
    std::vector<AddressBookInfo> books;
    http.SetCredentials("user", "wrong");
    EXPECT_EQ(discovery.Discover(server.Url(), books).outcome, ServerOutcome::Unauthorized);
    // A failed Discover leaves the books vector empty.
    EXPECT_TRUE(books.empty());
    server.Stop();
    ServerResult gone = discovery.Discover(server.Url(), books);
    EXPECT_EQ(gone.outcome, ServerOutcome::Unreachable);
    EXPECT_FALSE(gone.detail.empty());
    // Plain http to another host is refused before any request is made.
    EXPECT_EQ(discovery.Discover("http://dav.example.org", books).outcome,
              ServerOutcome::Unreachable);
}

TEST(CardDavDiscoveryBadServer, AWebSiteIsNoCardDavServer) {
    BadServer server("html");
    HttpClient http;
    CardDavDiscovery discovery(http);
    std::vector<AddressBookInfo> books;
    ServerResult result = discovery.Discover(server.Url(), books);
    EXPECT_EQ(result.outcome, ServerOutcome::ServerError);
    // A site that answers without a multistatus is a ServerError whose detail says so.
    EXPECT_NE(result.detail.find("multistatus"), std::string::npos) << result.detail;
}

}  // namespace
}  // namespace corvana
