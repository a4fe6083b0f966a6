#pragma once
// Reading a WebDAV multistatus reply (RFC 4918) as the CardDAV client needs it, and escaping text
// for the requests it writes. Only the properties the client asks for are read; a property counts
// only when its propstat says 2xx.

#include <string>
#include <string_view>
#include <vector>

namespace corvana {

// One <response> of a multistatus.
struct DavResource {
    std::string href;  // canonical path (see DavHref)
    int status = 0;    // the response's own status (a removal in a sync report: 404); 0 if none
    std::string etag;
    std::string ctag;       // http://calendarserver.org/ns/ getctag
    std::string syncToken;  // DAV: sync-token as a property
    std::string displayName;
    std::string addressData;  // the card, from an addressbook-multiget
    bool isCollection = false;
    bool isAddressBook = false;
    std::string principalHref;              // DAV: current-user-principal
    std::vector<std::string> homeSetHrefs;  // CardDAV addressbook-home-set
};

struct DavMultistatus {
    std::vector<DavResource> resources;
    std::string syncToken;  // the report's own sync-token (sync-collection)
};

class DavXml {
public:
    // False with `error` in words when `body` is no multistatus document.
    [[nodiscard]] static bool ParseMultistatus(std::string_view body, DavMultistatus& multistatus,
                                               std::string& error);
    // Text for an XML element's content (&, <, > and quotes escaped).
    [[nodiscard]] static std::string Escape(std::string_view text);
    // The status code of "HTTP/1.1 404 Not Found" (0 when unreadable).
    [[nodiscard]] static int StatusCode(std::string_view statusLine);
};

}  // namespace corvana
