/*
 * Sends one HTTP request and folds whatever came back into a ServerResult. A transport failure, a
 * non-2xx status, or a multistatus that is wrong or unreadable each becomes an outcome with a
 * sentence for the user. Send is the common path; SendForMultistatus adds the 207 check and the
 * parsing, and Propfind builds the request usually sent that way.
 */
#include "services/DavRequest.h"

namespace corvana {

namespace {

// Maps a transfer that never produced an answer; any transfer kind other than the three named
// counts as a server error.
ServerResult TransportFailure(const HttpOutcome& outcome) {
    ServerResult result;
    switch (outcome.transfer) {
        case HttpTransfer::Cancelled:
            result.outcome = ServerOutcome::Cancelled;
            result.detail = "Cancelled.";
            break;
        case HttpTransfer::Refused:
            result.outcome = ServerOutcome::Unreachable;
            // A refusal's detail is passed on exactly as the HTTP client wrote it, with no prefix.
            result.detail = outcome.detail;
            break;
        case HttpTransfer::Unreachable:
            result.outcome = ServerOutcome::Unreachable;
            result.detail = "The server cannot be reached: " + outcome.detail;
            break;
        default:
            result.outcome = ServerOutcome::ServerError;
            result.detail = "The exchange with the server failed: " + outcome.detail;
            break;
    }
    return result;
}

}  // namespace

ServerResult DavRequest::ResultForStatus(const HttpResponse& response) {
    ServerResult result;
    result.httpStatus = response.status;
    std::string status = " (" + response.StatusLine() + ")";
    switch (response.status) {
        // 401 and 403 share the Unauthorized outcome and differ only in their words; 404 and 410
        // share NotFound, and 412 reports a change on the server.
        case 401:
            result.outcome = ServerOutcome::Unauthorized;
            result.detail = "The server refused the user name or password" + status + ".";
            break;
        case 403:
            result.outcome = ServerOutcome::Unauthorized;
            result.detail = "The server does not allow this user to do that" + status + ".";
            break;
        case 404:
        case 410:
            result.outcome = ServerOutcome::NotFound;
            result.detail = "The server does not have " + response.url + status + ".";
            break;
        case 412:
            result.outcome = ServerOutcome::Conflict;
            result.detail = "The card was changed on the server in the meantime" + status + ".";
            break;
        default:
            result.outcome = ServerOutcome::ServerError;
            result.detail =
                "The server answered " + response.StatusLine() + " for " + response.url + ".";
            break;
    }
    return result;
}

ServerResult DavRequest::Send(HttpClient& http, const HttpRequest& request,
                              HttpResponse& response) {
    HttpOutcome outcome = http.Send(request, response);
    // Transport failures are checked first, so a status is read only from a request that was
    // answered.
    if (outcome.transfer != HttpTransfer::Answered) {
        return TransportFailure(outcome);
    }
    if (response.status < 200 || response.status > 299) {
        return ResultForStatus(response);
    }
    // Only the status is filled in; the outcome keeps its default, which the header calls Ok and
    // SendForMultistatus checks for.
    ServerResult result;
    result.httpStatus = response.status;
    return result;
}

ServerResult DavRequest::SendForMultistatus(HttpClient& http, const HttpRequest& request,
                                            HttpResponse& response, DavMultistatus& multistatus) {
    ServerResult result = Send(http, request, response);
    if (result.outcome != ServerOutcome::Ok) {
        return result;
    }
    std::string error;
    // Any other 2xx status, such as 200, counts as a server error, because only a 207 body is
    // parsed.
    if (response.status != 207) {
        result.outcome = ServerOutcome::ServerError;
        result.detail = "The server answered " + response.StatusLine() + " for " + response.url +
                        " where a WebDAV multistatus was expected.";
    } else if (!DavXml::ParseMultistatus(response.body, multistatus, error)) {
        result.outcome = ServerOutcome::ServerError;
        result.detail = error;
    }
    return result;
}

HttpRequest DavRequest::Propfind(const std::string& url, int depth, const std::string& properties) {
    HttpRequest request;
    request.method = "PROPFIND";
    request.url = url;
    // The depth is sent as a decimal number, for example 0 for the resource alone or 1 for the
    // resource and its members.
    request.headers = {{"Depth", std::to_string(depth)},
                       {"Content-Type", "application/xml; charset=utf-8"}};
    // properties is inserted as written, so it must be well-formed XML that uses only the d:, c:
    // and cs: prefixes declared on the propfind element.
    request.body =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:carddav\" "
        "xmlns:cs=\"http://calendarserver.org/ns/\"><d:prop>" +
        properties + "</d:prop></d:propfind>";
    return request;
}

}  // namespace corvana
