#pragma once
// One address book on a CardDAV server (RFC 6352) over HTTP. Changes come from a sync-collection
// report (RFC 6578) where the server has one, otherwise from the book's ctag and a listing of every
// card's ETag; cards travel in addressbook-multiget batches; writes are conditional on ETags.
// Every href handed out is in DavHref's canonical form.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/HttpClient.h"
#include "services/CardServer.h"
#include "services/DavXml.h"

namespace corvana {

class CardDavClient : public CardServer {
public:
    // `bookUrl`: the book's absolute URL, as discovery found it. `http` carries the credentials
    // and the cancel check, and must outlive the client.
    CardDavClient(HttpClient& http, std::string bookUrl);

    [[nodiscard]] ServerResult Changes(const std::string& token, RemoteChanges& changes) override;
    [[nodiscard]] ServerResult Fetch(const std::vector<std::string>& hrefs,
                                     std::vector<RemoteCard>& cards) override;
    [[nodiscard]] ServerResult Put(const std::string& href, const std::string& vcard,
                                   const std::string& ifMatchEtag) override;
    [[nodiscard]] ServerResult Remove(const std::string& href,
                                      const std::string& ifMatchEtag) override;
    [[nodiscard]] std::string BookPath() const override;

    // The card's current ETag (a PROPFIND of the card alone), for a Put whose reply named none.
    [[nodiscard]] ServerResult CurrentEtag(const std::string& href, std::string& etag);

    // false: never ask for a sync-collection report; list ETags instead (servers that misreport
    // it, and tests of the listing path).
    void AllowSyncCollection(bool allowed) { m_syncCollectionAllowed = allowed; }
    // Whether the last Changes used a sync-collection report.
    [[nodiscard]] bool UsedSyncCollection() const { return m_usedSyncCollection; }
    // Cards per addressbook-multiget.
    void SetFetchBatchSize(size_t size) { m_fetchBatchSize = size == 0 ? 1 : size; }

private:
    [[nodiscard]] ServerResult SyncCollection(const std::string& token, RemoteChanges& changes,
                                              bool& tokenRefused);
    [[nodiscard]] ServerResult ListEtags(const std::string& token, RemoteChanges& changes);
    [[nodiscard]] ServerResult FetchBatch(const std::vector<std::string>& hrefs, size_t begin,
                                          size_t end, std::vector<RemoteCard>& cards);
    [[nodiscard]] std::string UrlOf(const std::string& href) const;
    [[nodiscard]] bool IsBook(const DavResource& resource) const;

    HttpClient& m_http;
    std::string m_bookUrl;
    std::string m_bookPath;
    bool m_syncCollectionAllowed = true;
    bool m_syncCollectionMissing = false;
    bool m_usedSyncCollection = false;
    size_t m_fetchBatchSize = 250;
};

}  // namespace corvana
