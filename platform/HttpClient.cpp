/*
 * Sends HTTP requests through one reusable curl easy handle. Send checks every URL with
 * RefusalFor, follows up to kMaxRedirects redirects itself, and sends credentials only to the host
 * and port of the first URL. Each hop goes through SendOnce, which builds the header list, has
 * Configure reset and set the handle, performs the transfer and maps the CURLcode to an
 * HttpTransfer. The callbacks CollectBody, CollectHeader and CheckCancel fill the response and
 * poll m_shouldCancel. Credentials, timeouts and the cancel check take effect on the next Send.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace corvana {

namespace {

// The first request runs with the counter at 0, so five redirects are followed; a sixth redirect
// answer ends in failure.
constexpr int kMaxRedirects = 5;
// A reply larger than this is no address book's; stop before it fills the memory.
constexpr size_t kMaxReplyBytes = size_t{512} << 20;

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Only space, tab, CR and LF are trimmed; text made only of these gives an empty string.
std::string Trim(std::string_view text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// call_once makes the global initialisation run once per process even across threads. Resolve
// calls it too, because it is static and may run before any client exists.
void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The parts of a URL, through curl's own parser so that we judge the URL as curl will use it.
struct UrlParts {
    bool valid = false;
    std::string scheme;
    std::string host;
    std::string port;
};

// Empty when curl cannot give the part, for example the port of a URL that names none.
std::string UrlPart(CURLU* handle, CURLUPart part) {
    char* value = nullptr;
    if (curl_url_get(handle, part, &value, 0) != CURLUE_OK || value == nullptr) {
        return {};
    }
    std::string text(value);
    curl_free(value);
    return text;
}

// A URL curl rejects gives valid false and empty parts.
UrlParts PartsOf(const std::string& url) {
    UrlParts parts;
    CURLU* handle = curl_url();
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        parts.valid = true;
        parts.scheme = Lower(UrlPart(handle, CURLUPART_SCHEME));
        parts.host = Lower(UrlPart(handle, CURLUPART_HOST));
        parts.port = UrlPart(handle, CURLUPART_PORT);
    }
    curl_url_cleanup(handle);
    return parts;
}

bool IsThisComputer(const std::string& host) {
    return host == "localhost" || host == "127.0.0.1" || host == "[::1]" || host == "::1";
}

bool IsRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Fallback words used by StatusLine when the server sent no reason phrase, as HTTP/2 status lines
// never carry one.
std::string ReasonFor(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 207:
            return "Multi-Status";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 412:
            return "Precondition Failed";
        case 415:
            return "Unsupported Media Type";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 507:
            return "Insufficient Storage";
        default:
            return {};
    }
}

// Returning less than size * count makes curl stop the transfer; the limit applies to the body
// alone.
size_t CollectBody(char* data, size_t size, size_t count, void* target) {
    auto& body = static_cast<HttpResponse*>(target)->body;
    if (body.size() + size * count > kMaxReplyBytes) {
        return 0;  // curl then stops with CURLE_WRITE_ERROR
    }
    body.append(data, size * count);
    return size * count;
}

// Each status line starts a new set of headers (a 100 Continue or a redirect comes first).
size_t CollectHeader(char* data, size_t size, size_t count, void* target) {
    auto& response = *static_cast<HttpResponse*>(target);
    std::string_view line(data, size * count);
    // Example: "HTTP/1.1 404 Not Found" gives status 404 and reason "Not Found", while "HTTP/2
    // 200" gives 200 and an empty reason. Clearing the headers leaves only those of the last
    // response.
    if (line.starts_with("HTTP/")) {
        response.headers.clear();
        auto afterVersion = line.find(' ');
        if (afterVersion != std::string_view::npos) {
            std::string rest = Trim(line.substr(afterVersion + 1));
            auto afterCode = rest.find(' ');
            response.status = std::atoi(rest.substr(0, afterCode).c_str());
            response.reason = afterCode == std::string::npos ? "" : Trim(rest.substr(afterCode));
        }
        return size * count;
    }
    auto colon = line.find(':');
    if (colon != std::string_view::npos) {
        // Example: "Content-Type: text/vcard" is stored under the key "content-type". Lines
        // without a colon, such as the blank line that ends the headers, are dropped.
        response.headers.emplace_back(Lower(Trim(line.substr(0, colon))),
                                      Trim(line.substr(colon + 1)));
    }
    return size * count;
}

// A nonzero return makes curl abort with CURLE_ABORTED_BY_CALLBACK, which TransferFor maps to
// Cancelled. An empty function never cancels.
int CheckCancel(void* client, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& shouldCancel = *static_cast<std::function<bool()>*>(client);
    return shouldCancel && shouldCancel() ? 1 : 0;
}

// Resolution, connection, timeout, TLS and truncated-transfer errors count as Unreachable; every
// other code counts as Failed.
HttpTransfer TransferFor(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return HttpTransfer::Answered;
        case CURLE_ABORTED_BY_CALLBACK:
            return HttpTransfer::Cancelled;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_PARTIAL_FILE:
            return HttpTransfer::Unreachable;
        default:
            return HttpTransfer::Failed;
    }
}

}  // namespace

// Returns the first match. An absent header and a header with an empty value both give an empty
// string.
std::string HttpResponse::Header(std::string_view name) const {
    std::string wanted = Lower(name);
    for (const auto& [key, value] : headers) {
        if (key == wanted) {
            return value;
        }
    }
    return {};
}

// Example: status 207 with no reason gives "207 Multi-Status", and an unlisted 299 with no reason
// gives just "299".
std::string HttpResponse::StatusLine() const {
    std::string words = reason.empty() ? ReasonFor(status) : reason;
    return words.empty() ? std::to_string(status) : std::to_string(status) + " " + words;
}

HttpClient::HttpClient() {
    InitialiseCurlOnce();
    m_curl = curl_easy_init();
}

HttpClient::~HttpClient() {
    curl_easy_cleanup(static_cast<CURL*>(m_curl));
}

void HttpClient::SetCredentials(std::string user, std::string password) {
    m_user = std::move(user);
    m_password = std::move(password);
}

void HttpClient::SetTimeouts(long connectSeconds, long totalSeconds) {
    m_connectSeconds = connectSeconds;
    m_totalSeconds = totalSeconds;
}

void HttpClient::SetCancelCheck(std::function<bool()> shouldCancel) {
    m_shouldCancel = std::move(shouldCancel);
}

// An empty result means the URL is allowed: https to any host, plain http only to this computer.
std::string HttpClient::RefusalFor(const std::string& url) {
    UrlParts parts = PartsOf(url);
    if (!parts.valid || parts.host.empty()) {
        return "The address \"" + url + "\" is not a valid web address.";
    }
    if (parts.scheme == "https") {
        return {};
    }
    if (parts.scheme != "http") {
        return "The address \"" + url + "\" does not start with https://.";
    }
    if (!IsThisComputer(parts.host)) {
        return "Plain http:// is only allowed to this computer (localhost); use https:// for " +
               parts.host + ".";
    }
    return {};
}

std::string HttpClient::Resolve(const std::string& base, const std::string& reference) {
    InitialiseCurlOnce();
    CURLU* handle = curl_url();
    std::string resolved;
    if (curl_url_set(handle, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
        curl_url_set(handle, CURLUPART_URL, reference.c_str(), 0) == CURLUE_OK) {
        resolved = UrlPart(handle, CURLUPART_URL);
    }
    curl_url_cleanup(handle);
    return resolved;
}

HttpOutcome HttpClient::Send(const HttpRequest& request, HttpResponse& response) {
    if (m_curl == nullptr) {
        return {HttpTransfer::Failed, "The network library could not be started."};
    }
    // Only the URL changes from hop to hop; the method, headers and body are sent unchanged, even
    // after a 303.
    HttpRequest current = request;
    UrlParts first = PartsOf(request.url);
    for (int redirects = 0;; ++redirects) {
        // The check repeats on every hop, so a redirect to plain http on another host is refused
        // too.
        if (std::string refusal = RefusalFor(current.url); !refusal.empty()) {
            return {HttpTransfer::Refused, refusal};
        }
        if (m_shouldCancel && m_shouldCancel()) {
            return {HttpTransfer::Cancelled, "Cancelled."};
        }
        // The password goes only to the server the user named, not to one a redirect points at.
        UrlParts here = PartsOf(current.url);
        bool sameServer = here.host == first.host && here.port == first.port;
        HttpOutcome outcome = SendOnce(current, response, sameServer);
        // When redirects are not followed, or there is no Location, the redirect answer itself is
        // returned.
        if (outcome.transfer != HttpTransfer::Answered || !request.followRedirects ||
            !IsRedirect(response.status) || response.Header("location").empty()) {
            return outcome;
        }
        if (redirects == kMaxRedirects) {
            return {HttpTransfer::Failed, "The server redirected too many times."};
        }
        // A relative Location is resolved against the current URL. If resolution fails, next is
        // empty, its scheme cannot match, and the redirect is refused below.
        std::string next = Resolve(current.url, response.Header("location"));
        // The scheme must stay the first URL's, so an https request never moves to http, and an
        // http request to this computer never moves to https.
        if (PartsOf(next).scheme != first.scheme) {
            return {HttpTransfer::Refused,
                    "The server redirected to a different kind of address: " + next};
        }
        current.url = next;
    }
}

HttpOutcome HttpClient::SendOnce(const HttpRequest& request, HttpResponse& response,
                                 bool withCredentials) {
    // Clearing the response keeps the previous hop's body and headers out of this answer.
    response = HttpResponse{};
    response.url = request.url;
    curl_slist* headerList = nullptr;
    for (const auto& [name, value] : request.headers) {
        headerList = curl_slist_append(headerList, (name + ": " + value).c_str());
    }
    // No "Expect: 100-continue" wait before sending a body.
    headerList = curl_slist_append(headerList, "Expect:");
    Configure(request, response, headerList, withCredentials);

    // The buffer lives on this stack frame, so it is detached right after the transfer ends,
    // before the frame goes away.
    char errorWords[CURL_ERROR_SIZE] = {};
    auto* curl = static_cast<CURL*>(m_curl);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorWords);
    CURLcode code = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    // The list is freed only after the transfer, because the handle refers to it while sending.
    curl_slist_free_all(headerList);

    HttpTransfer transfer = TransferFor(code);
    if (transfer == HttpTransfer::Answered) {
        long status = 0;
        // The status curl reports replaces the one CollectHeader parsed.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        return {};
    }
    if (transfer == HttpTransfer::Cancelled) {
        return {transfer, "Cancelled."};
    }
    // CollectBody's refusal shows up as CURLE_WRITE_ERROR; kMaxReplyBytes >> 20 gives 512 MB.
    if (code == CURLE_WRITE_ERROR) {
        return {transfer, "The server's reply is larger than " +
                              std::to_string(kMaxReplyBytes >> 20) + " MB."};
    }
    // curl's detailed message is used when it wrote one; otherwise the generic text for the code.
    std::string words = errorWords[0] != '\0' ? errorWords : curl_easy_strerror(code);
    return {transfer, words};
}

void HttpClient::Configure(const HttpRequest& request, HttpResponse& response, void* headerList,
                           bool withCredentials) {
    auto* curl = static_cast<CURL*>(m_curl);
    // A reset keeps the open connection, so the next request to the same server reuses it.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Restricts the handle to http and https, on top of the scheme checks in Send.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals, for example for name-resolution timeouts.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Send follows redirects itself so that each hop passes RefusalFor and the credential rule.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, m_connectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, m_totalSeconds);
    curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
    // An empty string offers every encoding curl supports, and curl decodes the body before
    // CollectBody sees it.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(headerList));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response);
    // Progress reporting must be on, or curl never calls CheckCancel.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckCancel);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &m_shouldCancel);
    // The reset above dropped any earlier credentials, so a hop to another server sends none.
    if (withCredentials && !m_user.empty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(curl, CURLOPT_USERNAME, m_user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, m_password.c_str());
    }
    // HEAD uses NOBODY so curl does not wait for a body; every other method except GET is sent as
    // a custom request.
    if (request.method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else if (request.method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    // A PUT with an empty body still sets a size of 0, so a zero-length body is sent. curl does
    // not copy the body, so the request must outlive the transfer, which it does within SendOnce.
    if (!request.body.empty() || request.method == "PUT") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    }
}

}  // namespace corvana
