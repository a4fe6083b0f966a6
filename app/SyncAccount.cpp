/*
 * Connects the sync's windows to the desktop keyring and to the CardDAV services. The two password
 * functions turn keyring statuses into the program's own enums. FindAddressBooks runs a discovery
 * through a one-off HTTP client, and ConnectToBook returns a CardServer that owns its HTTP client
 * and CardDAV client together. The settings' UTF-16 server, user and book go to the services as
 * UTF-8, and found book URLs and names come back as UTF-16. The cancel callback is handed to the
 * HTTP client in both paths.
 */
#include "app/SyncAccount.h"

#include "platform/HttpClient.h"
#include "platform/Keyring.h"
#include "platform/Text.h"
#include "services/CardDavClient.h"
#include "services/CardDavDiscovery.h"

namespace corvana {
namespace {

// The client with the connection it talks through, which must outlive it.
class BookConnection : public CardServer {
public:
    // The user name, password and cancel check are set on the connection before the CardDAV client
    // is built on it, and the book URL is passed as UTF-8.
    BookConnection(const SyncSettings& settings, const std::string& password,
                   std::function<bool()> cancel)
        : m_client(Prepared(m_http, settings, password, std::move(cancel)), ToUtf8(settings.book)) {
    }

    // Each override passes its arguments to the CardDAV client unchanged and returns its result as
    // is.
    ServerResult Changes(const std::string& token, RemoteChanges& changes) override {
        return m_client.Changes(token, changes);
    }
    ServerResult Fetch(const std::vector<std::string>& hrefs,
                       std::vector<RemoteCard>& cards) override {
        return m_client.Fetch(hrefs, cards);
    }
    ServerResult Put(const std::string& href, const std::string& vcard,
                     const std::string& ifMatchEtag) override {
        return m_client.Put(href, vcard, ifMatchEtag);
    }
    ServerResult Remove(const std::string& href, const std::string& ifMatchEtag) override {
        return m_client.Remove(href, ifMatchEtag);
    }
    std::string BookPath() const override { return m_client.BookPath(); }

private:
    // Static because it runs in the member initialiser list; it returns the same connection it was
    // given, now prepared.
    static HttpClient& Prepared(HttpClient& http, const SyncSettings& settings,
                                const std::string& password, std::function<bool()> cancel) {
        http.SetCredentials(ToUtf8(settings.user), password);
        http.SetCancelCheck(std::move(cancel));
        return http;
    }

    // Must stay declared above m_client. Members are built in declaration order and destroyed in
    // reverse, so the connection exists before the client is given it and outlives the client.
    HttpClient m_http;
    CardDavClient m_client;
};

}  // namespace

// Only Ok counts as found and Unavailable means there is no keyring. Every other keyring status is
// reported as no password stored.
StoredPassword LookUpSyncPassword(const SyncSettings& settings, std::string& password) {
    const KeyringResult found =
        Keyring::Lookup(ToUtf8(settings.server), ToUtf8(settings.user), password);
    switch (found.status) {
        case KeyringStatus::Ok:
            return StoredPassword::Found;
        case KeyringStatus::Unavailable:
            return StoredPassword::NoKeyring;
        default:
            return StoredPassword::Missing;
    }
}

// Any status other than Ok or Unavailable is reported as Failed.
PasswordKept KeepSyncPassword(const SyncSettings& settings, const std::string& password) {
    const KeyringResult kept =
        Keyring::Store(ToUtf8(settings.server), ToUtf8(settings.user), password);
    switch (kept.status) {
        case KeyringStatus::Ok:
            return PasswordKept::InKeyring;
        case KeyringStatus::Unavailable:
            return PasswordKept::NoKeyring;
        default:
            return PasswordKept::Failed;
    }
}

// books is cleared and refilled whatever the result, so after a failed discovery it holds only
// what discovery put into found, converted to UTF-16. The discovery result is returned unchanged.
ServerResult FindAddressBooks(const SyncSettings& settings, const std::string& password,
                              std::function<bool()> cancel, std::vector<FoundBook>& books) {
    HttpClient http;
    http.SetCredentials(ToUtf8(settings.user), password);
    http.SetCancelCheck(std::move(cancel));
    std::vector<AddressBookInfo> found;
    const ServerResult result = CardDavDiscovery(http).Discover(ToUtf8(settings.server), found);
    books.clear();
    for (const auto& book : found)
        books.push_back({FromUtf8(book.url), FromUtf8(book.displayName)});
    return result;
}

// The caller owns the connection through the returned pointer, and its HTTP client asks cancel.
std::unique_ptr<CardServer> ConnectToBook(const SyncSettings& settings, const std::string& password,
                                          std::function<bool()> cancel) {
    return std::make_unique<BookConnection>(settings, password, std::move(cancel));
}

}  // namespace corvana
