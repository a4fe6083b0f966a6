/*
 * Feeds DavXml::ParseMultistatus WebDAV replies that use differing namespace prefixes, and checks
 * the DavMultistatus it fills. That is one DavResource per response, holding the href, ETag,
 * response-level status, principal and home-set hrefs, collection and address-book flags, display
 * name, ctag and address data, plus the reply's sync token. Failures return false with error text
 * that separates unreadable XML from XML that is not a multistatus. Escape and StatusCode are
 * checked on their own.
 */
#include "services/DavXml.h"

#include <gtest/gtest.h>

namespace corvana {
namespace {

// Prefixes as different servers choose them: a default namespace, upper-case or odd prefixes.
constexpr const char* kSyncReply = R"(<?xml version="1.0" encoding="utf-8"?>
<multistatus xmlns="DAV:" xmlns:CR="urn:ietf:params:xml:ns:carddav">
  <response>
    <href>/user/contacts/a%20b.vcf</href>
    <propstat><prop><getetag>"e1"</getetag></prop><status>HTTP/1.1 200 OK</status></propstat>
    <propstat><prop><displayname/></prop><status>HTTP/1.1 404 Not Found</status></propstat>
  </response>
  <response>
    <href>http://127.0.0.1:5232/user/contacts/gone.vcf</href>
    <status>HTTP/1.1 404 Not Found</status>
  </response>
  <sync-token>http://radicale.org/ns/sync/abc</sync-token>
</multistatus>)";

TEST(DavXml, ReadsResponsesStatusesAndSyncToken) {
    DavMultistatus reply;
    std::string error;
    // ParseMultistatus returns false and fills the error text when it cannot read the reply.
    ASSERT_TRUE(DavXml::ParseMultistatus(kSyncReply, reply, error)) << error;
    ASSERT_EQ(reply.resources.size(), 2u);
    // The host is dropped from an absolute href, but escapes are kept as written, as with a%20b
    // and gone.vcf here.
    EXPECT_EQ(reply.resources[0].href, "/user/contacts/a%20b.vcf");
    EXPECT_EQ(reply.resources[0].etag, "\"e1\"");
    // A propstat status is not the resource's status: 0 means the response had no status of its
    // own, so the 404 for displayname does not mark the card missing.
    EXPECT_EQ(reply.resources[0].status, 0);
    EXPECT_EQ(reply.resources[1].href, "/user/contacts/gone.vcf");
    EXPECT_EQ(reply.resources[1].status, 404);
    EXPECT_EQ(reply.syncToken, "http://radicale.org/ns/sync/abc");
}

TEST(DavXml, ReadsDiscoveryAndCardProperties) {
    constexpr const char* reply = R"(<d:multistatus xmlns:d="DAV:"
        xmlns:card="urn:ietf:params:xml:ns:carddav" xmlns:cs="http://calendarserver.org/ns/">
      <d:response><d:href>/principals/ann/</d:href><d:propstat><d:prop>
        <d:current-user-principal><d:href>/principals/ann/</d:href></d:current-user-principal>
        <card:addressbook-home-set><d:href>/homes/ann/</d:href><d:href>/shared/</d:href>
        </card:addressbook-home-set>
      </d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
      <d:response><d:href>/homes/ann/book/</d:href><d:propstat><d:prop>
        <d:resourcetype><d:collection/><card:addressbook/></d:resourcetype>
        <d:displayname>Family &amp; Friends</d:displayname><cs:getctag>7</cs:getctag>
        <card:address-data><![CDATA[BEGIN:VCARD
FN:A & B
END:VCARD
]]></card:address-data>
      </d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
      <d:response><d:href>/homes/ann/cal/</d:href><d:propstat><d:prop>
        <d:resourcetype><d:collection/><cal:calendar xmlns:cal="urn:ietf:params:xml:ns:caldav"/>
        </d:resourcetype></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
    </d:multistatus>)";
    DavMultistatus parsed;
    std::string error;
    ASSERT_TRUE(DavXml::ParseMultistatus(reply, parsed, error)) << error;
    ASSERT_EQ(parsed.resources.size(), 3u);
    // The principal comes from current-user-principal, and the home set keeps every href in order.
    EXPECT_EQ(parsed.resources[0].principalHref, "/principals/ann/");
    EXPECT_EQ(parsed.resources[0].homeSetHrefs,
              (std::vector<std::string>{"/homes/ann/", "/shared/"}));
    const DavResource& book = parsed.resources[1];
    EXPECT_TRUE(book.isAddressBook);
    EXPECT_TRUE(book.isCollection);
    // Entities in text are decoded, while CDATA content is taken exactly as written, with its LF
    // line ends.
    EXPECT_EQ(book.displayName, "Family & Friends");
    EXPECT_EQ(book.ctag, "7");
    EXPECT_EQ(book.addressData, "BEGIN:VCARD\nFN:A & B\nEND:VCARD\n");
    // A calendar is a collection but not an address book.
    EXPECT_FALSE(parsed.resources[2].isAddressBook);
    EXPECT_TRUE(parsed.resources[2].isCollection);
}

TEST(DavXml, RefusesWhatIsNoMultistatus) {
    struct Case {
        const char* body;
        const char* words;
    };
    // An empty body and a truncated one are unreadable. Well-formed HTML, and a multistatus
    // element without the DAV: namespace, are readable but are not a multistatus. The last case,
    // marked by nullptr, declares an external entity, and only what lands in the sync token is
    // checked.
    const Case cases[] = {
        {"", "not readable XML"},
        {"<multistatus xmlns='DAV:'><response>", "not readable XML"},
        {"<html><body>Welcome</body></html>", "not a WebDAV multistatus"},
        {"<multistatus><response/></multistatus>", "not a WebDAV multistatus"},
        {"<!DOCTYPE m [<!ENTITY x SYSTEM 'file:///etc/passwd'>]>"
         "<m:multistatus xmlns:m='DAV:'><m:sync-token>&x;</m:sync-token></m:multistatus>",
         nullptr},
    };
    for (const Case& c : cases) {
        DavMultistatus parsed;
        std::string error;
        bool read = DavXml::ParseMultistatus(c.body, parsed, error);
        if (c.words == nullptr) {
            // An external entity is never fetched into the reply.
            EXPECT_EQ(parsed.syncToken.find("root:"), std::string::npos);
            continue;
        }
        EXPECT_FALSE(read) << c.body;
        EXPECT_NE(error.find(c.words), std::string::npos) << error;
    }
}

TEST(DavXml, EscapesTextAndReadsStatusLines) {
    // All five XML special characters are escaped.
    EXPECT_EQ(DavXml::Escape("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&apos;");
    EXPECT_EQ(DavXml::StatusCode("HTTP/1.1 404 Not Found"), 404);
    // A line with no status code yields 0.
    EXPECT_EQ(DavXml::StatusCode("garbage"), 0);
}

}  // namespace
}  // namespace corvana
