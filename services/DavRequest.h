#pragma once
// One request to a WebDAV server, its transport failure or HTTP status turned into the outcome and
// the plain words a CardServer call reports.

#include <string>

#include "platform/HttpClient.h"
#include "services/CardServer.h"
#include "services/DavXml.h"

namespace corvana {

class DavRequest {
public:
    // Ok for any 2xx status; otherwise the outcome that status or failure means.
    [[nodiscard]] static ServerResult Send(HttpClient& http, const HttpRequest& request,
                                           HttpResponse& response);
    // A request whose answer must be a 207 multistatus; it is read into `multistatus`.
    [[nodiscard]] static ServerResult SendForMultistatus(HttpClient& http,
                                                         const HttpRequest& request,
                                                         HttpResponse& response,
                                                         DavMultistatus& multistatus);
    // A PROPFIND of `url` asking for `properties` (XML elements, prefixes d: c: cs:).
    [[nodiscard]] static HttpRequest Propfind(const std::string& url, int depth,
                                              const std::string& properties);
    // The words for an HTTP status that is not a success, naming the URL asked.
    [[nodiscard]] static ServerResult ResultForStatus(const HttpResponse& response);
};

}  // namespace corvana
