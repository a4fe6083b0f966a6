/*
 * Parses a WebDAV multistatus body with libxml2 into DavResource records, and escapes text for
 * request bodies. ParseMultistatus walks the root's response elements. ReadResponse takes each
 * one's href and status, ReadPropstat reads a propstat's properties only when its status is 2xx,
 * and ReadProperty fills the field that matches each known element. Elements are matched by
 * namespace URI, so any prefix a server chooses is accepted, and hrefs are stored in DavHref's
 * canonical form.
 */
#include "services/DavXml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>

#include "services/DavHref.h"

namespace corvana {

namespace {

constexpr const char* kDav = "DAV:";
constexpr const char* kCardDav = "urn:ietf:params:xml:ns:carddav";
constexpr const char* kCalendarServer = "http://calendarserver.org/ns/";

// Compares the namespace URI, not the prefix: "<D:href>" and "<a:href>" both match when each
// prefix is bound to "DAV:".
bool Is(const xmlNode* node, const char* space, const char* name) {
    return node != nullptr && node->type == XML_ELEMENT_NODE && node->ns != nullptr &&
           xmlStrcmp(node->ns->href, reinterpret_cast<const xmlChar*>(space)) == 0 &&
           xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

std::string TextOf(const xmlNode* node) {
    // Returns the text of all descendants joined together, as a copy that has to be released with
    // xmlFree.
    xmlChar* content = xmlNodeGetContent(node);
    if (content == nullptr) {
        return {};
    }
    std::string text(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return text;
}

std::string Trimmed(std::string text) {
    auto first = text.find_first_not_of(" \t\r\n");
    auto last = text.find_last_not_of(" \t\r\n");
    // Empty or all-blank text gives an empty string, because first is then npos.
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

template <typename Visit>
void ForEachChild(const xmlNode* parent, Visit visit) {
    // Only element children are visited, so the whitespace text between elements and any comments
    // are skipped.
    for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            visit(child);
        }
    }
}

// The href inside an element such as <current-user-principal><href>..</href></...>.
std::vector<std::string> HrefsIn(const xmlNode* node) {
    std::vector<std::string> hrefs;
    ForEachChild(node, [&](const xmlNode* child) {
        if (Is(child, kDav, "href")) {
            hrefs.push_back(DavHref::Canonical(Trimmed(TextOf(child))));
        }
    });
    return hrefs;
}

void ReadProperty(const xmlNode* property, DavResource& resource) {
    if (Is(property, kDav, "getetag")) {
        resource.etag = Trimmed(TextOf(property));
    } else if (Is(property, kCalendarServer, "getctag")) {
        resource.ctag = Trimmed(TextOf(property));
    } else if (Is(property, kDav, "sync-token")) {
        resource.syncToken = Trimmed(TextOf(property));
    } else if (Is(property, kDav, "displayname")) {
        resource.displayName = Trimmed(TextOf(property));
    } else if (Is(property, kCardDav, "address-data")) {
        // The card text is not trimmed, so the vCard reaches the caller byte for byte.
        resource.addressData = TextOf(property);
    } else if (Is(property, kDav, "resourcetype")) {
        ForEachChild(property, [&](const xmlNode* type) {
            // The flags are OR-ed together, so the order of the resourcetype children does not
            // matter and other types are ignored.
            resource.isCollection = resource.isCollection || Is(type, kDav, "collection");
            resource.isAddressBook = resource.isAddressBook || Is(type, kCardDav, "addressbook");
        });
    } else if (Is(property, kDav, "current-user-principal")) {
        auto hrefs = HrefsIn(property);
        if (!hrefs.empty()) {
            // Only the first href of current-user-principal is used, while a home set keeps all of
            // its hrefs.
            resource.principalHref = hrefs.front();
        }
    } else if (Is(property, kCardDav, "addressbook-home-set")) {
        resource.homeSetHrefs = HrefsIn(property);
    }
}

void ReadPropstat(const xmlNode* propstat, DavResource& resource) {
    // A propstat with no status element counts as 200; when there is more than one status, the
    // last one decides.
    int status = 200;
    ForEachChild(propstat, [&](const xmlNode* child) {
        if (Is(child, kDav, "status")) {
            status = DavXml::StatusCode(TextOf(child));
        }
    });
    // For example, a "HTTP/1.1 404 Not Found" propstat that lists a getctag the server lacks
    // leaves ctag empty.
    if (status < 200 || status > 299) {
        return;
    }
    ForEachChild(propstat, [&](const xmlNode* child) {
        if (Is(child, kDav, "prop")) {
            ForEachChild(child, [&](const xmlNode* property) { ReadProperty(property, resource); });
        }
    });
}

DavResource ReadResponse(const xmlNode* response) {
    DavResource resource;
    ForEachChild(response, [&](const xmlNode* child) {
        if (Is(child, kDav, "href") && resource.href.empty()) {
            resource.href = DavHref::Canonical(Trimmed(TextOf(child)));
        } else if (Is(child, kDav, "status")) {
            resource.status = DavXml::StatusCode(TextOf(child));
        } else if (Is(child, kDav, "propstat")) {
            ReadPropstat(child, resource);
        }
    });
    return resource;
}

}  // namespace

int DavXml::StatusCode(std::string_view statusLine) {
    // For "HTTP/1.1 404 Not Found" the first space is at index 8 and the three bytes after it give
    // 404; atoi yields 0 when they are not digits.
    auto space = statusLine.find(' ');
    if (space == std::string_view::npos) {
        return 0;
    }
    return std::atoi(std::string(statusLine.substr(space + 1, 3)).c_str());
}

bool DavXml::ParseMultistatus(std::string_view body, DavMultistatus& multistatus,
                              std::string& error) {
    // The result is cleared first, so after a failure the caller holds no resources left over from
    // an earlier reply.
    multistatus = DavMultistatus{};
    // No network access and no entity expansion: the reply is data, not a document to assemble.
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDoc* document =
        xmlReadMemory(body.data(), static_cast<int>(body.size()), "reply.xml", nullptr, options);
    if (document == nullptr) {
        // NOERROR and NOWARNING keep libxml2 from printing, so the message is taken from its last
        // error instead.
        const xmlError* last = xmlGetLastError();
        error = "The server's reply is not readable XML";
        if (last != nullptr && last->message != nullptr) {
            error += ": " + Trimmed(last->message);
        }
        error += ".";
        return false;
    }
    const xmlNode* root = xmlDocGetRootElement(document);
    if (!Is(root, kDav, "multistatus")) {
        xmlFreeDoc(document);
        error = "The server's reply is not a WebDAV multistatus.";
        return false;
    }
    ForEachChild(root, [&](const xmlNode* child) {
        if (Is(child, kDav, "response")) {
            multistatus.resources.push_back(ReadResponse(child));
        } else if (Is(child, kDav, "sync-token")) {
            // The report's own sync-token sits directly under the root, apart from any sync-token
            // property inside a propstat.
            multistatus.syncToken = Trimmed(TextOf(child));
        }
    });
    xmlFreeDoc(document);
    return true;
}

std::string DavXml::Escape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    // Each of the five special characters becomes its entity; every other byte, including those of
    // UTF-8 sequences, is copied unchanged.
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&apos;";
                break;
            default:
                escaped.push_back(c);
        }
    }
    return escaped;
}

}  // namespace corvana
