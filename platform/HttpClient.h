#pragma once
// One HTTP connection to a server, for WebDAV-style requests: a method, a URL, a few headers and a
// body go out; a status, the reply's headers and its body come back. Certificates are always
// checked; plain http is refused except to this computer (localhost, 127.0.0.1, ::1). The same
// handle serves every request, so the connection is kept alive between them.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvana {

struct HttpRequest {
    std::string method = "GET";  // GET, HEAD, PUT, DELETE, PROPFIND, REPORT
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // e.g. {"Depth", "1"}
    std::string body;
    // Follow redirects to the same scheme (http stays http, https stays https), for discovery.
    bool followRedirects = false;
};

struct HttpResponse {
    int status = 0;
    std::string reason;  // the status line's words, e.g. "Precondition Failed"
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
    std::string body;
    std::string url;  // the URL that answered (after any redirect followed)

    // The first header of that name (any case), or empty.
    [[nodiscard]] std::string Header(std::string_view name) const;
    // "404 Not Found": the status and its words, for messages.
    [[nodiscard]] std::string StatusLine() const;
};

// How a request ended on the transport side; any HTTP status counts as Answered.
enum class HttpTransfer {
    Answered,
    Refused,      // not attempted: bad URL, or plain http to another computer
    Unreachable,  // no connection, name not found, timeout, TLS or certificate failure
    Cancelled,    // the cancel check asked to stop
    Failed        // any other transport failure (broken reply, too many redirects)
};

struct HttpOutcome {
    HttpTransfer transfer = HttpTransfer::Answered;
    std::string detail;  // plain English words when the transfer did not end in an answer
};

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Basic authentication for every request; an empty user sends none.
    void SetCredentials(std::string user, std::string password);
    // Seconds to wait for a connection, and for a whole request at most.
    void SetTimeouts(long connectSeconds, long totalSeconds);
    // Called often during transfers; returning true stops the request (Cancelled).
    void SetCancelCheck(std::function<bool()> shouldCancel);

    [[nodiscard]] HttpOutcome Send(const HttpRequest& request, HttpResponse& response);

    // Why a URL may not be used (empty when it may): not http(s), no host, or plain http to
    // another computer.
    [[nodiscard]] static std::string RefusalFor(const std::string& url);
    // `reference` (absolute URL, absolute path or relative path) resolved against `base`.
    [[nodiscard]] static std::string Resolve(const std::string& base, const std::string& reference);

private:
    [[nodiscard]] HttpOutcome SendOnce(const HttpRequest& request, HttpResponse& response,
                                       bool withCredentials);
    void Configure(const HttpRequest& request, HttpResponse& response, void* headerList,
                   bool withCredentials);

    void* m_curl = nullptr;
    std::string m_user;
    std::string m_password;
    long m_connectSeconds = 15;
    long m_totalSeconds = 300;
    std::function<bool()> m_shouldCancel;
};

}  // namespace corvana
