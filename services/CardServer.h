#pragma once
// One address book on a CardDAV server, as the two-way sync sees it: cards named by their href
// (the path of the card's resource, as the server lists it) and versioned by their ETag.
// The CardDAV client implements it over HTTP; the sync of the local book only talks to this.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corvana {

// One card as the server holds it.
struct RemoteCard {
    std::string href;   // path on the server, e.g. "/alice/contacts/3f2a.vcf"
    std::string etag;   // as the server sent it, quotes included
    std::string vcard;  // the card's text (UTF-8); empty where only href and ETag were listed
};

// What changed on the server since a sync token (or everything, for an empty or expired token).
struct RemoteChanges {
    std::vector<RemoteCard> changed;        // new or changed cards, with href and ETag (text empty)
    std::vector<std::string> removedHrefs;  // cards removed since the token
    std::string newToken;                   // sync-token or ctag to keep for the next sync
    bool complete = false;                  // true: `changed` lists every card the book holds
                                            // (a first sync, a server without sync-collection, or
                                            // an expired token); hrefs known locally but missing
                                            // from it were removed on the server
};

// How a request to the server ended. Every failure carries words a user can read.
enum class ServerOutcome {
    Ok,
    Conflict,      // the card changed on the server since our ETag (HTTP 412), or exists already
    NotFound,      // the card is gone (HTTP 404/410)
    Unauthorized,  // user name or password refused (HTTP 401/403)
    Unreachable,   // no connection, DNS failure, timeout, TLS failure
    ServerError,   // any other HTTP status or a reply that cannot be understood
    Cancelled      // the progress callback asked to stop
};

struct ServerResult {
    ServerOutcome outcome = ServerOutcome::Ok;
    int httpStatus = 0;  // 0 when no reply came
    std::string detail;  // plain words for the user (English, from the transport or the server)
    std::string etag;    // the card's new ETag after a Put, when the server returned one
    std::string href;    // the href a Put created (the server may name it differently)
};

class CardServer {
public:
    virtual ~CardServer() = default;

    // Cards new or changed since `token`, and cards removed since then. An empty `token`
    // asks for every card (href and ETag only).
    [[nodiscard]] virtual ServerResult Changes(const std::string& token,
                                               RemoteChanges& changes) = 0;

    // The texts of the given cards (an addressbook-multiget, in batches). Cards the server no
    // longer has are left out of `cards`.
    [[nodiscard]] virtual ServerResult Fetch(const std::vector<std::string>& hrefs,
                                             std::vector<RemoteCard>& cards) = 0;

    // Stores a card. With an empty `ifMatchEtag` the card must be new (If-None-Match: *);
    // otherwise it replaces the version with that ETag (If-Match) and fails with Conflict when
    // the server's version differs. `href` is a path inside the address book; for a new card
    // the caller makes it from the card's UID.
    [[nodiscard]] virtual ServerResult Put(const std::string& href, const std::string& vcard,
                                           const std::string& ifMatchEtag) = 0;

    // Removes a card, only if its ETag is still `ifMatchEtag` (Conflict otherwise). A card that
    // is already gone counts as removed (NotFound is reported, and the caller treats it as done).
    [[nodiscard]] virtual ServerResult Remove(const std::string& href,
                                              const std::string& ifMatchEtag) = 0;

    // The path of the address book itself, e.g. "/alice/contacts/"; new cards' hrefs start with it.
    [[nodiscard]] virtual std::string BookPath() const = 0;
};

}  // namespace corvana
