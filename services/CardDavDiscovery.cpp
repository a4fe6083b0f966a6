/*
 * Turns what a user typed into the list of address books on a CardDAV server. Discover drives the
 * steps. It asks the given URL, the well-known entry or the root for a principal and home set
 * through AskPrincipal. If no home set came, it asks the principal itself. Then ListHome lists
 * each home and appends address-book collections not yet collected. AskPrincipal's out-parameters
 * carry state from call to call: a call overwrites principal and homes only with non-empty values,
 * and sets isBook without ever clearing it. Any step that is not Ok ends Discover with that
 * result.
 */
#include "services/CardDavDiscovery.h"

#include <algorithm>

#include "services/DavHref.h"
#include "services/DavRequest.h"

namespace corvana {

namespace {

constexpr const char* kPrincipalProperties =
    "<d:resourcetype/><d:displayname/><d:current-user-principal/><c:addressbook-home-set/>";

std::string LastSegmentName(const std::string& path) {
    std::string trimmed = path;
    // Trailing slashes go first, so "/alice/contacts/" yields "contacts". A path with no slash
    // makes rfind return npos, and npos + 1 wraps to 0, so the whole decoded text is the name.
    while (!trimmed.empty() && trimmed.back() == '/') {
        trimmed.pop_back();
    }
    return DavHref::Decode(trimmed.substr(trimmed.rfind('/') + 1));
}

// "/a/b" and "https://host/a/b/" name the same collection.
bool SameFolder(const std::string& left, const std::string& right) {
    std::string a = DavHref::Canonical(left);
    std::string b = DavHref::Canonical(right);
    return (a.ends_with("/") ? a : a + "/") == (b.ends_with("/") ? b : b + "/");
}

AddressBookInfo BookFrom(const std::string& origin, const std::string& path, std::string name) {
    // The folder keeps one trailing slash, so the url and the path both name the collection. An
    // empty display name falls back to the decoded last segment.
    std::string folder = path.ends_with("/") ? path : path + "/";
    return {origin + folder, folder, name.empty() ? LastSegmentName(folder) : std::move(name)};
}

}  // namespace

std::string CardDavDiscovery::UrlFromAddress(const std::string& address) {
    auto first = address.find_first_not_of(" \t\r\n");
    auto last = address.find_last_not_of(" \t\r\n");
    std::string url = first == std::string::npos ? "" : address.substr(first, last - first + 1);
    if (url.find("://") == std::string::npos) {
        url = "https://" + url;
    }
    return url;
}

ServerResult CardDavDiscovery::AskPrincipal(const std::string& url, std::string& context,
                                            std::string& principal, std::vector<std::string>& homes,
                                            bool& isBook, std::string& bookName) {
    HttpRequest request = DavRequest::Propfind(url, 0, kPrincipalProperties);
    request.followRedirects = true;
    HttpResponse response;
    DavMultistatus multistatus;
    ServerResult result = DavRequest::SendForMultistatus(m_http, request, response, multistatus);
    if (result.outcome != ServerOutcome::Ok) {
        return result;
    }
    // Redirects may move the request, so later relative hrefs are resolved against the URL that
    // finally answered.
    context = response.url;
    for (const DavResource& resource : multistatus.resources) {
        // Empty properties keep the earlier value, so a later resource without them does not erase
        // what an earlier resource or an earlier call found.
        principal = resource.principalHref.empty() ? principal : resource.principalHref;
        homes = resource.homeSetHrefs.empty() ? homes : resource.homeSetHrefs;
        // Only the answering collection itself counts as a book. An address book listed elsewhere
        // in the reply does not.
        if (resource.isAddressBook && SameFolder(resource.href, context)) {
            isBook = true;
            bookName = resource.displayName;
        }
    }
    return result;
}

ServerResult CardDavDiscovery::ListHome(const std::string& homeUrl,
                                        std::vector<AddressBookInfo>& books) {
    HttpResponse response;
    DavMultistatus multistatus;
    ServerResult result = DavRequest::SendForMultistatus(
        m_http, DavRequest::Propfind(homeUrl, 1, "<d:resourcetype/><d:displayname/>"), response,
        multistatus);
    if (result.outcome != ServerOutcome::Ok) {
        return result;
    }
    std::string origin = DavHref::Origin(response.url);
    for (const DavResource& resource : multistatus.resources) {
        // Several homes may list the same book. A path already collected is skipped, so each book
        // appears once.
        bool known = std::any_of(books.begin(), books.end(), [&](const AddressBookInfo& book) {
            return DavHref::Same(book.path, resource.href);
        });
        if (resource.isAddressBook && !known) {
            books.push_back(BookFrom(origin, resource.href, resource.displayName));
        }
    }
    return result;
}

ServerResult CardDavDiscovery::Discover(const std::string& address,
                                        std::vector<AddressBookInfo>& books) {
    books.clear();
    std::string url = UrlFromAddress(address);
    std::string origin = DavHref::Origin(url);
    std::string context;
    std::string principal;
    std::vector<std::string> homes;
    bool isBook = false;
    std::string bookName;
    ServerResult result;
    // A bare server address has the canonical path "/" and goes straight to the well-known lookup.
    bool pathGiven = DavHref::Canonical(url) != "/";
    if (pathGiven) {
        result = AskPrincipal(url, context, principal, homes, isBook, bookName);
        // A URL that is itself a book yields that book alone, without a search for others.
        if (result.outcome == ServerOutcome::Ok && isBook) {
            books.push_back(
                BookFrom(DavHref::Origin(context), DavHref::Canonical(context), bookName));
            return result;
        }
    }
    // Other failures of a given path, such as refused credentials or no connection, are returned
    // below rather than hidden by the fallbacks.
    if (!pathGiven || result.outcome == ServerOutcome::NotFound) {
        result = AskPrincipal(origin + "/.well-known/carddav", context, principal, homes, isBook,
                              bookName);
        if (result.outcome == ServerOutcome::NotFound ||
            result.outcome == ServerOutcome::ServerError) {
            // No well-known entry: the server's root may still name the principal.
            result = AskPrincipal(origin + "/", context, principal, homes, isBook, bookName);
        }
    }
    if (result.outcome != ServerOutcome::Ok) {
        return result;
    }
    origin = DavHref::Origin(context);
    // The answer named a principal but no home set, so the principal's own properties are asked
    // for.
    if (homes.empty() && !principal.empty()) {
        result = AskPrincipal(DavHref::Absolute(context, principal), context, principal, homes,
                              isBook, bookName);
        if (result.outcome != ServerOutcome::Ok) {
            return result;
        }
    }
    if (homes.empty()) {
        // With no home set at all, the principal, or else the answering collection, is listed as
        // if it were the home.
        homes.push_back(principal.empty() ? DavHref::Canonical(context) : principal);
    }
    for (const std::string& home : homes) {
        result = ListHome(DavHref::Absolute(context, home), books);
        if (result.outcome != ServerOutcome::Ok) {
            return result;
        }
    }
    if (books.empty()) {
        // Every home answered Ok, yet none held an address book.
        result.outcome = ServerOutcome::NotFound;
        result.detail = "The server lists no address book for this user.";
    }
    return result;
}

}  // namespace corvana
