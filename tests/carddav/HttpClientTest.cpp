/*
 * Tests HttpClient, the transport beneath the CardDAV classes. It covers which URLs it agrees to
 * contact, how it resolves references, basic auth, header lookup, redirects, connection reuse,
 * certificate checks, cancellation and timeouts. Send fills an HttpResponse and returns an
 * HttpOutcome whose transfer says whether the server answered, could not be reached, was refused
 * or was cancelled. Any HTTP status, 401 and 412 included, counts as Answered. The tests run
 * against RadicaleServer and against BadServer modes that count connections, redirect, stall or
 * present a self-signed certificate.
 */
#include "platform/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>

#include "TestServer.h"

namespace corvana {
namespace {

using testing::BadServer;
using testing::RadicaleServer;

TEST(HttpClientAddresses, PlainHttpOnlyToThisComputer) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://dav.example.org/", true},
        {"http://localhost:5232/", true},
        {"http://127.0.0.1:5232/user/", true},
        {"http://[::1]:5232/", true},
        {"http://dav.example.org/", false},
        {"http://192.168.1.20/", false},
        {"http://localhost.example.org/", false},
        {"ftp://localhost/", false},
        {"file:///etc/passwd", false},
        {"not an address", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HttpClient::RefusalFor(c.url).empty(), c.allowed) << c.url;
    }
}

TEST(HttpClientAddresses, RefusedRequestNeverLeaves) {
    HttpClient http;
    HttpRequest request;
    request.url = "http://dav.example.org/user/";
    HttpResponse response;
    // The refusal happens inside Send before any connection is made, so the response status stays
    // 0.
    HttpOutcome outcome = http.Send(request, response);
    EXPECT_EQ(outcome.transfer, HttpTransfer::Refused);
    EXPECT_NE(outcome.detail.find("https://"), std::string::npos) << outcome.detail;
    EXPECT_EQ(response.status, 0);
}

TEST(HttpClientAddresses, ResolvesReferencesAgainstBase) {
    struct Case {
        const char* base;
        const char* reference;
        const char* expected;
    };
    // A relative reference joins the base's directory, an absolute path replaces the path, and a
    // full URL replaces everything.
    const Case cases[] = {
        {"https://h.example/a/b/", "c.vcf", "https://h.example/a/b/c.vcf"},
        {"https://h.example/a/b/", "/x/", "https://h.example/x/"},
        {"https://h.example/a/b/", "https://o.example/y", "https://o.example/y"},
        {"http://127.0.0.1:99/.well-known/carddav", "/", "http://127.0.0.1:99/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HttpClient::Resolve(c.base, c.reference), c.expected) << c.reference;
    }
}

class HttpClientRadicale : public ::testing::Test {
protected:
    // This builds a Depth 0 PROPFIND that asks only for getetag on the one resource.
    HttpRequest Propfind(const std::string& url) {
        HttpRequest request;
        request.method = "PROPFIND";
        request.url = url;
        request.headers = {{"Depth", "0"}, {"Content-Type", "application/xml"}};
        request.body =
            "<?xml version=\"1.0\"?><propfind xmlns=\"DAV:\"><prop><getetag/></prop></propfind>";
        return request;
    }

    RadicaleServer server;
    HttpClient http;
};

TEST_F(HttpClientRadicale, SendsBasicAuthAndReadsStatusHeadersAndBody) {
    HttpResponse response;
    http.SetCredentials("user", "wrong");
    // A 401 is still an Answered transfer, and StatusLine gives the code followed by the reason.
    ASSERT_EQ(http.Send(Propfind(server.BookUrl()), response).transfer, HttpTransfer::Answered);
    EXPECT_EQ(response.status, 401);
    EXPECT_EQ(response.StatusLine(), "401 Unauthorized");

    http.SetCredentials("user", "password");
    HttpRequest put;
    put.method = "PUT";
    put.url = server.BookUrl() + "a.vcf";
    // If-None-Match: * asks the server to create the card only, so sending the same request again
    // gets 412.
    put.headers = {{"Content-Type", "text/vcard; charset=utf-8"}, {"If-None-Match", "*"}};
    put.body = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:a\r\nFN:A\r\nN:;A;;;\r\nEND:VCARD\r\n";
    ASSERT_EQ(http.Send(put, response).transfer, HttpTransfer::Answered);
    EXPECT_EQ(response.status, 201);
    EXPECT_FALSE(response.Header("ETag").empty());
    // Header lookup ignores case.
    EXPECT_EQ(response.Header("etag"), response.Header("ETAG"));

    ASSERT_EQ(http.Send(put, response).transfer, HttpTransfer::Answered);
    EXPECT_EQ(response.status, 412) << "If-None-Match: * must reach the server";

    ASSERT_EQ(http.Send(Propfind(server.BookUrl() + "a.vcf"), response).transfer,
              HttpTransfer::Answered);
    EXPECT_EQ(response.status, 207);
    EXPECT_NE(response.body.find("getetag"), std::string::npos);
}

TEST_F(HttpClientRadicale, FollowsRedirectsOnlyWhenAsked) {
    http.SetCredentials("user", "password");
    // The well-known path answers 301, which is not followed by default.
    HttpRequest request = Propfind(server.Url() + ".well-known/carddav");
    HttpResponse response;
    ASSERT_EQ(http.Send(request, response).transfer, HttpTransfer::Answered);
    EXPECT_EQ(response.status, 301);

    request.followRedirects = true;
    ASSERT_EQ(http.Send(request, response).transfer, HttpTransfer::Answered);
    EXPECT_EQ(response.status, 207);
    // After following the redirect, response.url holds the final URL rather than the requested
    // one.
    EXPECT_EQ(response.url, server.Url());
}

TEST_F(HttpClientRadicale, ServerGoneIsUnreachableWithWords) {
    server.Stop();
    HttpResponse response;
    HttpOutcome outcome = http.Send(Propfind(server.BookUrl()), response);
    EXPECT_EQ(outcome.transfer, HttpTransfer::Unreachable);
    EXPECT_FALSE(outcome.detail.empty());
}

TEST(HttpClientConnection, OneConnectionServesManyRequests) {
    // In echo mode the server reports how many connections it saw and whether auth was sent, so
    // three Sends over one connection read connections=1; with no credentials set, auth is no.
    BadServer server("echo");
    HttpClient http;
    HttpRequest request;
    request.url = server.Url() + "a";
    HttpResponse response;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(http.Send(request, response).transfer, HttpTransfer::Answered);
    }
    EXPECT_EQ(response.body, "connections=1 auth=no");
}

TEST(HttpClientConnection, PasswordNeverFollowsARedirectToAnotherServer) {
    BadServer server("echo");
    HttpClient http;
    http.SetCredentials("user", "password");
    HttpRequest request;
    request.method = "PROPFIND";
    request.url = server.Url() + "seen";
    HttpResponse response;
    ASSERT_EQ(http.Send(request, response).transfer, HttpTransfer::Answered);
    // Before the redirect, the credentials do reach the server.
    EXPECT_NE(response.body.find("auth=yes"), std::string::npos) << response.body;

    request.url = server.Url() + "hop";  // redirects from 127.0.0.1 to localhost
    request.followRedirects = true;
    ASSERT_EQ(http.Send(request, response).transfer, HttpTransfer::Answered);
    EXPECT_EQ(response.status, 200);
    EXPECT_NE(response.url.find("://localhost:"), std::string::npos) << response.url;
    // After the redirect to another host name the credentials are no longer sent, even though both
    // names point at this computer.
    EXPECT_NE(response.body.find("auth=no"), std::string::npos) << response.body;
}

TEST(HttpClientConnection, CertificatesAreAlwaysChecked) {
    BadServer server("tls");
    // rfind with position 0 tests only the prefix, confirming this mode really serves https.
    ASSERT_EQ(server.Url().rfind("https://", 0), 0u) << server.Url();
    HttpClient http;
    HttpRequest request;
    request.url = server.Url() + "a";
    HttpResponse response;
    HttpOutcome outcome = http.Send(request, response);
    // The self-signed certificate fails the check, so the transfer is Unreachable with
    // "certificate" in the detail and no status.
    EXPECT_EQ(outcome.transfer, HttpTransfer::Unreachable) << "a self-signed certificate";
    EXPECT_NE(outcome.detail.find("certificate"), std::string::npos) << outcome.detail;
    EXPECT_EQ(response.status, 0);
}

TEST(HttpClientCancel, CancelStopsATransferUnderWay) {
    BadServer server("slow");
    HttpClient http;
    auto started = std::chrono::steady_clock::now();
    // The cancel check turns true after 500 ms, and Send must notice it while the transfer is
    // still under way.
    http.SetCancelCheck([&] {
        return std::chrono::steady_clock::now() - started > std::chrono::milliseconds(500);
    });
    HttpRequest request;
    request.method = "PROPFIND";
    request.url = server.Url();
    HttpResponse response;
    HttpOutcome outcome = http.Send(request, response);
    EXPECT_EQ(outcome.transfer, HttpTransfer::Cancelled);
    // The reply would take a minute; the cancel must not wait for it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

TEST(HttpClientCancel, TimeoutEndsAStalledTransfer) {
    BadServer server("slow");
    HttpClient http;
    // With the shortened timeouts, the stalled reply ends as Unreachable with "timed out" instead
    // of hanging.
    http.SetTimeouts(5, 1);
    HttpRequest request;
    request.url = server.Url();
    HttpResponse response;
    HttpOutcome outcome = http.Send(request, response);
    EXPECT_EQ(outcome.transfer, HttpTransfer::Unreachable);
    EXPECT_NE(outcome.detail.find("timed out"), std::string::npos) << outcome.detail;
}

}  // namespace
}  // namespace corvana
