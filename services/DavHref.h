#pragma once
// Hrefs as WebDAV servers write them: a path, or a whole URL, percent-encoded in whatever way the
// server likes ("%40" or "@", "%3a" or "%3A"). The client hands every href to its callers in one
// canonical form (the path only, decoded and encoded again the same way), so two hrefs name the
// same card exactly when their canonical forms are equal.

#include <string>
#include <string_view>

namespace corvana {

class DavHref {
public:
    // The path of `href` (a path or an absolute URL; query and fragment dropped) in canonical form:
    // every byte except letters, digits, "-._~@" and "/" percent-encoded with capital hex digits.
    // An encoded slash ("%2F") stays encoded, since it belongs to one segment.
    [[nodiscard]] static std::string Canonical(std::string_view href);
    // Percent-decoding (an invalid escape is kept as written).
    [[nodiscard]] static std::string Decode(std::string_view text);
    // Percent-encoding of one path segment (everything but letters, digits and "-._~@").
    [[nodiscard]] static std::string EncodeSegment(std::string_view segment);
    [[nodiscard]] static bool Same(std::string_view left, std::string_view right);
    // The href for a new card in the book at `bookPath`: the UID as one encoded segment + ".vcf".
    [[nodiscard]] static std::string ForNewCard(std::string_view bookPath, std::string_view uid);
    // "https://host:port" of an absolute URL (empty when it is none).
    [[nodiscard]] static std::string Origin(std::string_view url);
    // `href` (path or URL) as an absolute URL on the server of `baseUrl`.
    [[nodiscard]] static std::string Absolute(std::string_view baseUrl, std::string_view href);
};

}  // namespace corvana
