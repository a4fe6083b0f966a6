/*
 * Pins down DavHref's rules. Canonical gives the path-only, percent-encoded form that hrefs are
 * compared in; Same compares decoded paths; ForNewCard builds a card href from a book path and a
 * UID; Absolute and Origin rebuild URLs on the book's server. ForNewCard's output must decode back
 * to the UID exactly.
 */
#include "services/DavHref.h"

#include <gtest/gtest.h>

namespace corvana {
namespace {

TEST(DavHref, CanonicalFormOfWhatServersWrite) {
    struct Case {
        const char* href;
        const char* canonical;
    };
    // These cases show that decoding an escape of an unreserved character gives the plain
    // character (%2e gives '.'), that '+' and ':' are encoded, that hex digits are upper-cased,
    // that raw UTF-8 is encoded, that %2F stays encoded, that scheme, host, query and fragment are
    // dropped, and that the '%' of an invalid escape becomes %25.
    const Case cases[] = {
        {"/user/contacts/a.vcf", "/user/contacts/a.vcf"},
        {"/user/contacts/a%2evcf", "/user/contacts/a.vcf"},
        {"/u%40x/contacts/", "/u@x/contacts/"},
        {"/user/contacts/J%c3%bcrgen%20M.vcf", "/user/contacts/J%C3%BCrgen%20M.vcf"},
        {"/user/contacts/Jürgen M.vcf", "/user/contacts/J%C3%BCrgen%20M.vcf"},
        {"/user/contacts/a+b:c.vcf", "/user/contacts/a%2Bb%3Ac.vcf"},
        {"/user/contacts/a%2Fb.vcf", "/user/contacts/a%2Fb.vcf"},
        {"https://dav.example.org:8443/user/contacts/x.vcf?q=1#f", "/user/contacts/x.vcf"},
        {"https://dav.example.org", "/"},
        {"/bad%zzescape", "/bad%25zzescape"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DavHref::Canonical(c.href), c.canonical) << c.href;
        // Applying Canonical twice must change nothing, so canonical hrefs can safely be
        // canonicalised again.
        EXPECT_EQ(DavHref::Canonical(DavHref::Canonical(c.href)), c.canonical)
            << "canonical form is stable: " << c.href;
    }
}

TEST(DavHref, SameComparesDecoded) {
    EXPECT_TRUE(DavHref::Same("/a/b%20c.vcf", "https://h.example/a/b c.vcf"));
    EXPECT_TRUE(DavHref::Same("/a/%7euser/", "/a/~user/"));
    // Comparison is case-sensitive.
    EXPECT_FALSE(DavHref::Same("/a/b.vcf", "/a/B.vcf"));
    EXPECT_FALSE(DavHref::Same("/a/b%2Fc.vcf", "/a/b/c.vcf")) << "an encoded slash is no separator";
}

TEST(DavHref, NewCardHrefKeepsTheWholeUid) {
    EXPECT_EQ(DavHref::ForNewCard("/user/contacts/", "3f2a-11"), "/user/contacts/3f2a-11.vcf");
    // A book path without a trailing slash gains one, and ':', '/', ' ' and '%' are all encoded so
    // the UID stays a single path segment.
    EXPECT_EQ(DavHref::ForNewCard("/user/contacts", "urn:uuid:1/2 %"),
              "/user/contacts/urn%3Auuid%3A1%2F2%20%25.vcf");
    std::string href = DavHref::ForNewCard("/user/contacts/", "100%41");
    // substr(15) skips the 15 characters of "/user/contacts/"; decoding the rest gives back the
    // UID exactly, which shows '%' was written as %25.
    EXPECT_EQ(DavHref::Decode(href.substr(15)), "100%41.vcf") << href;
}

TEST(DavHref, AbsoluteUrlOnTheBaseServer) {
    const std::string base = "https://dav.example.org:8443/user/contacts/";
    // A path keeps the base's scheme, host and port, with the space encoded; a bare name resolves
    // under the base path; a URL on another host is kept whole.
    EXPECT_EQ(DavHref::Absolute(base, "/user/contacts/a b.vcf"),
              "https://dav.example.org:8443/user/contacts/a%20b.vcf");
    EXPECT_EQ(DavHref::Absolute(base, "a.vcf"), "https://dav.example.org:8443/user/contacts/a.vcf");
    EXPECT_EQ(DavHref::Absolute(base, "https://other.example.org/x/"),
              "https://other.example.org/x/");
    EXPECT_EQ(DavHref::Absolute("https://dav.example.org", "a.vcf"),
              "https://dav.example.org/a.vcf");
    EXPECT_EQ(DavHref::Origin(base), "https://dav.example.org:8443");
    // A string without a scheme and host has an empty origin.
    EXPECT_EQ(DavHref::Origin("/just/a/path"), "");
}

}  // namespace
}  // namespace corvana
