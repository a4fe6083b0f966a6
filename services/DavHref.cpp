/*
 * Turns the many ways WebDAV servers write an href into one canonical path and back into URLs.
 * Canonical splits a path on its raw slashes, then decodes and re-encodes each segment, so "%7e"
 * and "~", or "%3a" and "%3A", come out alike. Same, ForNewCard and Absolute all rest on it, and
 * PathStart decides whether a text is a whole URL or only a path.
 */
#include "services/DavHref.h"

#include <cctype>

namespace corvana {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool KeptAsIs(unsigned char c) {
    return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~' || c == '@';
}

// Where the path of an absolute URL starts (after "scheme://authority"), or npos for a path.
size_t PathStart(std::string_view href) {
    auto scheme = href.find("://");
    if (scheme == std::string_view::npos ||
        href.substr(0, scheme).find('/') != std::string_view::npos) {
        return std::string_view::npos;
    }
    auto path = href.find('/', scheme + 3);
    return path == std::string_view::npos ? href.size() : path;
}

}  // namespace

std::string DavHref::Decode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape needs two more bytes after the '%'; a trailing "%4" or a "%zz" is copied byte
        // by byte.
        int high = i + 2 < text.size() && text[i] == '%' ? HexValue(text[i + 1]) : -1;
        int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low >= 0) {
            decoded.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

std::string DavHref::EncodeSegment(std::string_view segment) {
    std::string encoded;
    encoded.reserve(segment.size());
    for (char c : segment) {
        auto byte = static_cast<unsigned char>(c);
        if (KeptAsIs(byte)) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[byte >> 4]);
            encoded.push_back(kHex[byte & 15]);
        }
    }
    return encoded;
}

std::string DavHref::Canonical(std::string_view href) {
    size_t start = PathStart(href);
    std::string_view path = start == std::string_view::npos ? href : href.substr(start);
    path = path.substr(0, path.find_first_of("?#"));
    if (path.empty()) {
        return "/";
    }
    std::string canonical;
    size_t begin = 0;
    // With "<=", a trailing slash yields a last empty segment, so "/books/" keeps its slash, and a
    // leading slash yields an empty first segment.
    while (begin <= path.size()) {
        size_t end = path.find('/', begin);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        // Because splitting comes before decoding, "%2F" stays inside one segment: it decodes to
        // '/' and EncodeSegment turns it back into "%2F".
        canonical += EncodeSegment(Decode(path.substr(begin, end - begin)));
        if (end == path.size()) {
            break;
        }
        canonical.push_back('/');
        begin = end + 1;
    }
    return canonical;
}

bool DavHref::Same(std::string_view left, std::string_view right) {
    return Canonical(left) == Canonical(right);
}

std::string DavHref::ForNewCard(std::string_view bookPath, std::string_view uid) {
    std::string href = Canonical(bookPath);
    // Canonical keeps a trailing slash only when bookPath had one, so the slash is added here:
    // "/books/main" and the UID "a b" give "/books/main/a%20b.vcf".
    if (href.empty() || href.back() != '/') {
        href.push_back('/');
    }
    return href + EncodeSegment(uid) + ".vcf";
}

std::string DavHref::Origin(std::string_view url) {
    size_t start = PathStart(url);
    return start == std::string_view::npos ? std::string() : std::string(url.substr(0, start));
}

std::string DavHref::Absolute(std::string_view baseUrl, std::string_view href) {
    // An absolute href keeps its own server; a path takes the server of baseUrl.
    std::string origin = PathStart(href) == std::string_view::npos ? Origin(baseUrl) : Origin(href);
    if (PathStart(href) == std::string_view::npos && !href.starts_with("/")) {
        // Relative to the base's folder.
        size_t baseStart = PathStart(baseUrl);
        std::string_view basePath =
            baseStart == std::string_view::npos ? baseUrl : baseUrl.substr(baseStart);
        basePath = basePath.substr(0, basePath.find_first_of("?#"));
        size_t lastSlash = basePath.rfind('/');
        std::string folder = lastSlash == std::string_view::npos
                                 ? "/"
                                 : std::string(basePath.substr(0, lastSlash + 1));
        return origin + Canonical(folder + std::string(href));
    }
    return origin + Canonical(href);
}

}  // namespace corvana
