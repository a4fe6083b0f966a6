#pragma once
// Finds the address books a user has on a CardDAV server, from what the user typed: a server
// name ("dav.example.org"), a server URL, or the full URL of a principal, a home or a book.
// Steps (RFC 6764 and RFC 6352): /.well-known/carddav, the current-user-principal, its
// addressbook-home-set, and a listing of each home for collections that are address books.

#include <string>
#include <vector>

#include "platform/HttpClient.h"
#include "services/CardServer.h"

namespace corvana {

struct AddressBookInfo {
    std::string url;          // absolute URL, for CardDavClient
    std::string path;         // canonical path, e.g. "/alice/contacts/"
    std::string displayName;  // the server's display name, else the last part of the path
};

class CardDavDiscovery {
public:
    // `http` carries the credentials and the cancel check.
    explicit CardDavDiscovery(HttpClient& http) : m_http(http) {}

    // Ok with at least one book, or the outcome and words of what failed (NotFound when the
    // server answers but lists no address book for this user).
    [[nodiscard]] ServerResult Discover(const std::string& address,
                                        std::vector<AddressBookInfo>& books);

    // "https://" put before an address without a scheme; surrounding spaces dropped.
    [[nodiscard]] static std::string UrlFromAddress(const std::string& address);

private:
    // PROPFIND Depth 0 for the principal and home set at `url`; `context` becomes the URL that
    // answered. Follows redirects.
    [[nodiscard]] ServerResult AskPrincipal(const std::string& url, std::string& context,
                                            std::string& principal, std::vector<std::string>& homes,
                                            bool& isBook, std::string& bookName);
    [[nodiscard]] ServerResult ListHome(const std::string& homeUrl,
                                        std::vector<AddressBookInfo>& books);

    HttpClient& m_http;
};

}  // namespace corvana
