/*
 * A CardDAV client for one address book. The constructor settles the book's path, always ending in
 * '/', and its URL from origin plus that path. UrlOf keeps every request on that origin. Changes
 * prefers the sync-collection REPORT and falls back to a ctag check plus a depth-1 PROPFIND
 * listing. Once the report is refused, m_syncCollectionMissing keeps the client on the listing for
 * the rest of the object's life. Fetch gets cards through addressbook-multiget in batches, Put and
 * Remove write under ETag preconditions, and CurrentEtag reads one card's ETag.
 */
#include "services/CardDavClient.h"

#include <algorithm>
#include <unordered_map>

#include "services/DavHref.h"
#include "services/DavRequest.h"

namespace corvana {

namespace {

// Upper bound on follow-up rounds, so a server that keeps answering truncated cannot hold
// SyncCollection forever.
constexpr int kMaxSyncRounds = 1000;
constexpr const char* kXmlHeader = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// The sync report is sent with depth 0 and the multiget with depth 1.
HttpRequest Report(const std::string& url, int depth, std::string body) {
    HttpRequest request;
    request.method = "REPORT";
    request.url = url;
    request.headers = {{"Depth", std::to_string(depth)},
                       {"Content-Type", "application/xml; charset=utf-8"}};
    request.body = std::move(body);
    return request;
}

std::string SyncCollectionBody(const std::string& token) {
    // An empty token sends an empty sync-token element, which asks for the whole book. A real
    // token is escaped so characters such as '&' stay valid XML.
    std::string tokenElement = token.empty()
                                   ? "<d:sync-token/>"
                                   : "<d:sync-token>" + DavXml::Escape(token) + "</d:sync-token>";
    return std::string(kXmlHeader) + "<d:sync-collection xmlns:d=\"DAV:\">" + tokenElement +
           "<d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop></d:sync-collection>";
}

// A server that refuses a token it no longer knows says so with a valid-sync-token precondition
// (RFC 6578); some answer 403, others 409, 412 or 400.
bool RefusesToken(const HttpResponse& response) {
    // The precondition named in the body is enough at any status. A 403 therefore counts only
    // through the body, while 409, 412 and 400 count on their own.
    if (response.body.find("valid-sync-token") != std::string::npos) {
        return true;
    }
    return response.status == 409 || response.status == 412 || response.status == 400;
}

}  // namespace

CardDavClient::CardDavClient(HttpClient& http, std::string bookUrl)
    : m_http(http), m_bookUrl(std::move(bookUrl)) {
    // With the trailing '/' added, IsBook and UrlOf compare and join against one spelling of the
    // path.
    m_bookPath = DavHref::Canonical(m_bookUrl);
    if (m_bookPath.empty() || m_bookPath.back() != '/') {
        m_bookPath.push_back('/');
    }
    m_bookUrl = DavHref::Origin(m_bookUrl) + m_bookPath;
}

std::string CardDavClient::BookPath() const {
    return m_bookPath;
}

std::string CardDavClient::UrlOf(const std::string& href) const {
    if (href.starts_with("/") || href.find("://") != std::string::npos) {
        // Always on the book's own server: an href naming another server is taken as a path
        // here, so no request (and no password) goes anywhere else.
        return DavHref::Origin(m_bookUrl) + DavHref::Canonical(href);
    }
    // Relative hrefs are resolved against the book URL.
    return DavHref::Absolute(m_bookUrl, href);
}

bool CardDavClient::IsBook(const DavResource& resource) const {
    // Accepts both spellings of the book: an href without the trailing '/' matches once one is
    // added.
    return DavHref::Same(resource.href, m_bookPath) || resource.href + "/" == m_bookPath;
}

ServerResult CardDavClient::Changes(const std::string& token, RemoteChanges& changes) {
    changes = RemoteChanges{};
    m_usedSyncCollection = false;
    if (m_syncCollectionAllowed && !m_syncCollectionMissing) {
        bool tokenRefused = false;
        ServerResult result = SyncCollection(token, changes, tokenRefused);
        // Retried from scratch only when a non-empty token was refused; a refused empty token is
        // not retried.
        if (tokenRefused && !token.empty()) {
            // The token expired, or it was a ctag from the listing: start again from nothing.
            result = SyncCollection("", changes, tokenRefused);
        }
        // 401 and any status below 400 count as not refused. Such failures are returned as they
        // are, without switching to the listing. For example, a 405 on the retried report marks
        // the report missing and lists instead.
        bool refused = result.httpStatus >= 400 && result.httpStatus != 401;
        if (result.outcome == ServerOutcome::Ok || !refused) {
            m_usedSyncCollection = result.outcome == ServerOutcome::Ok;
            return result;
        }
        // Any other refusal of the report itself: the server does not offer it. A book that is
        // gone or a server that fails says so again to the listing below.
        m_syncCollectionMissing = true;
        // Clears whatever a failed report left behind, so the listing starts from empty changes.
        changes = RemoteChanges{};
    }
    return ListEtags(token, changes);
}

ServerResult CardDavClient::SyncCollection(const std::string& token, RemoteChanges& changes,
                                           bool& tokenRefused) {
    changes = RemoteChanges{};
    tokenRefused = false;
    std::string asked = token;
    // Each round asks from the newest token, and changes gather across rounds.
    for (int round = 0; round < kMaxSyncRounds; ++round) {
        HttpResponse response;
        DavMultistatus multistatus;
        ServerResult result = DavRequest::SendForMultistatus(
            m_http, Report(m_bookUrl, 0, SyncCollectionBody(asked)), response, multistatus);
        if (result.outcome != ServerOutcome::Ok) {
            // Set only for an HTTP error that RefusesToken recognises; transport failures never
            // set it.
            tokenRefused = result.httpStatus >= 400 && RefusesToken(response);
            return result;
        }
        bool truncated = false;
        // The book's own entry only signals truncation. Entries with 404 or 410 are removals,
        // other non-collections are changes, and sub-collections are ignored.
        for (DavResource& resource : multistatus.resources) {
            if (IsBook(resource)) {
                // 507 on the book itself: more changes follow, from the new token (RFC 6578 3.6).
                truncated = truncated || resource.status == 507;
            } else if (resource.status == 404 || resource.status == 410) {
                changes.removedHrefs.push_back(std::move(resource.href));
            } else if (!resource.isCollection) {
                // A change listed without its ETag still counts: the caller fetches the card,
                // which brings the ETag along.
                changes.changed.push_back({std::move(resource.href), std::move(resource.etag), {}});
            }
        }
        // newToken is the last round's token. complete marks a listing of the whole book, which
        // only a start from an empty token gives; otherwise the changes are a delta.
        changes.newToken = multistatus.syncToken;
        changes.complete = token.empty();
        // Stops when nothing more follows, or when the server gives no new token. Asking again
        // with the same token would only repeat this round.
        if (!truncated || multistatus.syncToken.empty() || multistatus.syncToken == asked) {
            return result;
        }
        asked = multistatus.syncToken;
    }
    // Reached only after kMaxSyncRounds truncated rounds, each with a fresh token.
    ServerResult endless;
    endless.outcome = ServerOutcome::ServerError;
    endless.detail = "The server kept sending more changes without end.";
    return endless;
}

ServerResult CardDavClient::ListEtags(const std::string& token, RemoteChanges& changes) {
    changes = RemoteChanges{};
    HttpResponse response;
    DavMultistatus book;
    ServerResult result = DavRequest::SendForMultistatus(
        m_http, DavRequest::Propfind(m_bookUrl, 0, "<cs:getctag/>"), response, book);
    if (result.outcome != ServerOutcome::Ok) {
        return result;
    }
    std::string ctag;
    for (const DavResource& resource : book.resources) {
        // The last non-empty ctag in the answer wins, and it stays empty when the server sends
        // none.
        ctag = resource.ctag.empty() ? ctag : resource.ctag;
    }
    // A matching ctag means nothing changed: no changes, complete false, and the same token back.
    // An empty token or ctag never matches, so the listing below runs.
    if (!token.empty() && token == ctag) {
        changes.newToken = ctag;
        return result;
    }
    DavMultistatus listing;
    result = DavRequest::SendForMultistatus(
        m_http, DavRequest::Propfind(m_bookUrl, 1, "<d:getetag/><d:resourcetype/>"), response,
        listing);
    if (result.outcome != ServerOutcome::Ok) {
        return result;
    }
    for (DavResource& resource : listing.resources) {
        // Unlike the sync report, entries without an ETag are left out here.
        if (!IsBook(resource) && !resource.isCollection && !resource.etag.empty()) {
            changes.changed.push_back({std::move(resource.href), std::move(resource.etag), {}});
        }
    }
    changes.newToken = ctag;
    // The listing names every card, so complete is set; removedHrefs stays empty.
    changes.complete = true;
    return result;
}

ServerResult CardDavClient::Fetch(const std::vector<std::string>& hrefs,
                                  std::vector<RemoteCard>& cards) {
    cards.clear();
    ServerResult result;
    // Batches of m_fetchBatchSize: with 250 hrefs and a size of 100 they run 0-100, 100-200 and
    // 200-250. With no hrefs no request is sent and a default result is returned.
    for (size_t begin = 0; begin < hrefs.size(); begin += m_fetchBatchSize) {
        size_t end = std::min(hrefs.size(), begin + m_fetchBatchSize);
        result = FetchBatch(hrefs, begin, end, cards);
        // Stops at the first failing batch; cards keeps what the earlier batches brought.
        if (result.outcome != ServerOutcome::Ok) {
            return result;
        }
    }
    return result;
}

ServerResult CardDavClient::FetchBatch(const std::vector<std::string>& hrefs, size_t begin,
                                       size_t end, std::vector<RemoteCard>& cards) {
    // The caller's own spelling of each href, found by the canonical one the server sends back.
    std::unordered_map<std::string, const std::string*> asked;
    std::string body = std::string(kXmlHeader) +
                       "<c:addressbook-multiget xmlns:d=\"DAV:\" "
                       "xmlns:c=\"urn:ietf:params:xml:ns:carddav\">"
                       "<d:prop><d:getetag/><c:address-data/></d:prop>";
    for (size_t i = begin; i < end; ++i) {
        std::string canonical = DavHref::Canonical(UrlOf(hrefs[i]));
        body += "<d:href>" + DavXml::Escape(canonical) + "</d:href>";
        // When two hrefs canonicalise to the same string, emplace keeps the first, and that
        // spelling is handed back.
        asked.emplace(std::move(canonical), &hrefs[i]);
    }
    body += "</c:addressbook-multiget>";
    HttpResponse response;
    DavMultistatus multistatus;
    ServerResult result =
        DavRequest::SendForMultistatus(m_http, Report(m_bookUrl, 1, body), response, multistatus);
    if (result.outcome != ServerOutcome::Ok) {
        return result;
    }
    for (DavResource& resource : multistatus.resources) {
        auto found = asked.find(resource.href);
        // Skips answers for hrefs not asked for, empty address data and statuses other than 0 or
        // 200. A card the server leaves out is simply absent from cards, and the result stays Ok.
        if (found == asked.end() || resource.addressData.empty() ||
            (resource.status != 0 && resource.status != 200)) {
            continue;
        }
        cards.push_back(
            {*found->second, std::move(resource.etag), std::move(resource.addressData)});
    }
    return result;
}

ServerResult CardDavClient::Put(const std::string& href, const std::string& vcard,
                                const std::string& ifMatchEtag) {
    HttpRequest request;
    request.method = "PUT";
    request.url = UrlOf(href);
    request.headers = {{"Content-Type", "text/vcard; charset=utf-8"}};
    // Without an ETag, If-None-Match: * makes the PUT create only. With one, If-Match replaces
    // only that version.
    if (ifMatchEtag.empty()) {
        request.headers.emplace_back("If-None-Match", "*");
    } else {
        request.headers.emplace_back("If-Match", ifMatchEtag);
    }
    request.body = vcard;
    HttpResponse response;
    ServerResult result = DavRequest::Send(m_http, request, response);
    if (result.outcome == ServerOutcome::Conflict && ifMatchEtag.empty()) {
        result.detail =
            "A card with this name is on the server already (" + response.StatusLine() + ").";
    }
    if (result.outcome != ServerOutcome::Ok) {
        return result;
    }
    std::string location = response.Header("location");
    // The stored href is the server's Location when one is given, otherwise the URL written to.
    // The ETag stays empty if the server sends none.
    result.href = DavHref::Canonical(location.empty() ? request.url : location);
    result.etag = response.Header("etag");
    return result;
}

ServerResult CardDavClient::Remove(const std::string& href, const std::string& ifMatchEtag) {
    HttpRequest request;
    request.method = "DELETE";
    request.url = UrlOf(href);
    // Without an ETag the DELETE is unconditional.
    if (!ifMatchEtag.empty()) {
        request.headers.emplace_back("If-Match", ifMatchEtag);
    }
    HttpResponse response;
    return DavRequest::Send(m_http, request, response);
}

ServerResult CardDavClient::CurrentEtag(const std::string& href, std::string& etag) {
    etag.clear();
    HttpResponse response;
    DavMultistatus multistatus;
    ServerResult result = DavRequest::SendForMultistatus(
        m_http, DavRequest::Propfind(UrlOf(href), 0, "<d:getetag/>"), response, multistatus);
    if (result.outcome != ServerOutcome::Ok) {
        return result;
    }
    for (const DavResource& resource : multistatus.resources) {
        // A 404 inside a successful multistatus still turns the result into NotFound.
        if (resource.status == 404) {
            result.outcome = ServerOutcome::NotFound;
            result.detail = "The server does not have " + UrlOf(href) + ".";
        }
        // The last non-empty ETag wins, and it stays empty when none comes back.
        etag = resource.etag.empty() ? etag : resource.etag;
    }
    return result;
}

}  // namespace corvana
