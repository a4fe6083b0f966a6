/*
 * Parses vCard text into properties. VcardLogicalLines strips a UTF-8 byte-order mark or converts
 * marked UTF-16 to UTF-8, splits physical lines, and joins folded lines and quoted-printable soft
 * breaks. ParseVcardProperty cuts each logical line into group, name, parameters and value, and
 * decodes a quoted-printable value. SplitVcardComponents splits a structured value at unescaped
 * semicolons. VcardText then unescapes a component and makes UTF-16 of it, reading the bytes as
 * Windows-1252 when the charset names it or the bytes are not valid UTF-8.
 */
#include "list/VcardContentLines.h"

#include <algorithm>

#include "platform/Text.h"

namespace corvana {
namespace {

// Case mapping covers ASCII letters only; every other byte, including UTF-8 and Windows-1252
// letters, passes unchanged regardless of locale.
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string UpperCased(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Upper);
    return out;
}

std::string LowerCased(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

// upperWord must already be upper case; only text is folded.
bool ContainsNoCase(std::string_view text, std::string_view upperWord) {
    return UpperCased(text).find(upperWord) != std::string::npos;
}

// Accepts digits and either case of A to F; anything else gives -1, which callers treat as no hex
// digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    const char upper = Upper(c);
    return upper >= 'A' && upper <= 'F' ? upper - 'A' + 10 : -1;
}

// The head of a line (before its first ":") says quoted-printable.
bool IsQuotedPrintableLine(std::string_view line) {
    // With no colon, npos makes substr take the whole line.
    const size_t colon = line.find(':');
    return ContainsNoCase(line.substr(0, colon), "QUOTED-PRINTABLE");
}

std::vector<std::string_view> PhysicalLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    // CR LF counts as one break, and a lone CR or LF as one each: "a\r\n\r\nb" gives "a", "", "b".
    // A final break adds no empty line.
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

std::string FromUtf16Bytes(std::string_view bytes, bool bigEndian) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    // An odd final byte is dropped; each pair becomes one UTF-16 unit in the byte order the mark
    // gave.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        text += static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return ToUtf8(text);
}

// Quoted-printable: "=XX" is a byte, anything else itself. Its line breaks become CR LF.
std::string QuotedPrintableDecoded(std::string_view value) {
    std::string bytes;
    bytes.reserve(value.size());
    // An "=" needs two hex digits after it to become one byte: "=4" at the end or "=ZZ" is copied
    // as it stands.
    for (size_t i = 0; i < value.size(); ++i) {
        const int high = i + 2 < value.size() ? HexValue(value[i + 1]) : -1;
        const int low = i + 2 < value.size() ? HexValue(value[i + 2]) : -1;
        if (value[i] == '=' && high >= 0 && low >= 0) {
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            bytes += value[i];
        }
    }
    std::string normalised;
    normalised.reserve(bytes.size());
    // In a second pass every CR, LF or CR LF in the decoded bytes becomes CR LF, so "a=0Ab" yields
    // "a\r\nb".
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            normalised += "\r\n";
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            normalised += bytes[i];
        }
    }
    return normalised;
}

// Parts of the head cut at ";" outside double quotes.
std::vector<std::string_view> HeadParts(std::string_view head) {
    std::vector<std::string_view> parts;
    bool quoted = false;
    size_t start = 0;
    // The loop runs up to head.size() inclusive so the last part is emitted. A ";" inside double
    // quotes stays in its part: TEL;TYPE="a;b" gives TEL and TYPE="a;b".
    for (size_t i = 0; i <= head.size(); ++i) {
        if (i < head.size() && head[i] == '"')
            quoted = !quoted;
        if (i == head.size() || (head[i] == ';' && !quoted)) {
            parts.push_back(head.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// Removes every double quote, not only the surrounding ones.
std::string Unquoted(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c != '"')
            out += c;
    }
    return out;
}

// The name a bare version 2.1 parameter implies.
std::string BareParameterName(std::string_view upperValue) {
    // Listed encodings become ENCODING and every other bare value becomes TYPE, so "TEL;CELL"
    // reads as TYPE=CELL.
    if (upperValue == "QUOTED-PRINTABLE" || upperValue == "BASE64" || upperValue == "8BIT" ||
        upperValue == "7BIT" || upperValue == "B") {
        return "ENCODING";
    }
    return "TYPE";
}

// Checks lead-byte forms and continuation bytes; a lead of 0xC0, 0xC1 or above 0xF4 is refused, as
// is a sequence cut off by the end.
bool IsValidUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        if (length == 0 || lead == 0xC0 || lead == 0xC1 || lead > 0xF4 || i + length > bytes.size())
            return false;
        for (int k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += static_cast<size_t>(length);
    }
    return true;
}

bool IsCp1252Charset(std::string_view upperCharset) {
    return upperCharset == "ISO-8859-1" || upperCharset == "WINDOWS-1252" ||
           upperCharset == "CP1252" || upperCharset == "US-ASCII" || upperCharset == "LATIN1" ||
           upperCharset == "ISO8859-1";
}

// The byte an escape "\c" stands for, or -1 when the backslash stays as it is. advance is set to
// the number of characters after the backslash the escape takes.
int EscapedByte(std::string_view value, size_t backslash, bool version21, size_t& advance) {
    // The caller ensures a character follows the backslash. \\, \;, \, and \: count in every
    // version. Only outside version 2.1 does \n or \N give a line break, and \x with two hex
    // digits give a byte below 0x20 or 0x7F, taking three characters.
    advance = 1;
    const char next = value[backslash + 1];
    if (next == '\\' || next == ';' || next == ',' || next == ':')
        return static_cast<unsigned char>(next);
    if (version21)
        return -1;
    if (next == 'n' || next == 'N')
        return '\n';
    if (next == 'x' && backslash + 3 < value.size()) {
        const int high = HexValue(value[backslash + 2]);
        const int low = HexValue(value[backslash + 3]);
        const int code = high * 16 + low;
        if (high >= 0 && low >= 0 && (code < 0x20 || code == 0x7F)) {
            advance = 3;
            return code;
        }
    }
    return -1;
}

std::string Unescaped(std::string_view value, bool version21) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        // A backslash as the last character is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        size_t advance = 0;
        const int byte = EscapedByte(value, i, version21, advance);
        // An unknown escape keeps the backslash, and the next character is copied on the next
        // turn, so "\q" stays "\q".
        if (byte < 0) {
            out += '\\';
            continue;
        }
        // Only the \n form becomes CR LF; a \x0A escape gives a lone LF.
        if (byte == '\n' && (value[i + 1] == 'n' || value[i + 1] == 'N'))
            out += "\r\n";
        else
            out += static_cast<char>(byte);
        i += advance;
    }
    return out;
}

}  // namespace

// Returns the first match, or empty when absent. Names are stored upper case, so parameterName
// must be upper case too.
std::string VcardProperty::Parameter(std::string_view parameterName) const {
    for (const auto& [key, value] : parameters) {
        if (key == parameterName)
            return value;
    }
    return {};
}

// Splits every TYPE parameter at commas, lower-cases the pieces and drops duplicates in first-seen
// order: TYPE=WORK,voice and TYPE=work give {"work","voice"}. Empty pieces are skipped.
std::vector<std::string> VcardProperty::Types() const {
    std::vector<std::string> types;
    for (const auto& [key, value] : parameters) {
        if (key != "TYPE")
            continue;
        size_t start = 0;
        while (start <= value.size()) {
            const size_t end = std::min(value.find(',', start), value.size());
            std::string type = LowerCased(value.substr(start, end - start));
            if (!type.empty() && std::find(types.begin(), types.end(), type) == types.end())
                types.push_back(std::move(type));
            start = end + 1;
        }
    }
    return types;
}

bool VcardProperty::HasType(std::string_view lowerType) const {
    const auto types = Types();
    return std::find(types.begin(), types.end(), lowerType) != types.end();
}

// A PREF parameter of any value counts, as does pref among the TYPE values.
bool VcardProperty::Preferred() const {
    for (const auto& parameter : parameters) {
        if (parameter.first == "PREF")
            return true;
    }
    return HasType("pref");
}

std::vector<std::string> VcardLogicalLines(std::string_view bytes) {
    std::string converted;
    // Only a leading byte-order mark decides the encoding, with FE FF meaning big-endian.
    // converted must outlive bytes, which then views it.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        converted = FromUtf16Bytes(bytes.substr(2), bytes[0] == '\xFE');
        bytes = converted;
    }
    const std::vector<std::string_view> physical = PhysicalLines(bytes);
    std::vector<std::string> logical;
    for (size_t i = 0; i < physical.size(); ++i) {
        std::string line(physical[i]);
        const bool quotedPrintable = IsQuotedPrintableLine(line);
        // A quoted-printable line ending in "=" takes the next physical line whole, without the
        // "=". Otherwise a next line starting with a space or tab continues this one, without that
        // first character. Quoted-printable is judged on the first physical line only.
        while (i + 1 < physical.size()) {
            const std::string_view next = physical[i + 1];
            if (quotedPrintable && !line.empty() && line.back() == '=') {
                line.pop_back();
                line += next;
            } else if (!next.empty() && (next[0] == ' ' || next[0] == '\t')) {
                line += next.substr(1);
            } else {
                break;
            }
            ++i;
        }
        // Blank logical lines are dropped.
        if (!line.empty())
            logical.push_back(std::move(line));
    }
    return logical;
}

bool ParseVcardProperty(std::string_view line, VcardProperty& property) {
    size_t colon = std::string_view::npos;
    bool quoted = false;
    // The first colon outside double quotes ends the head, so a quoted parameter value may hold
    // ":".
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon == std::string_view::npos)
        return false;
    // HeadParts always gives at least one part, so front() always exists.
    const std::vector<std::string_view> parts = HeadParts(line.substr(0, colon));
    const std::string groupAndName = UpperCased(parts.front());
    // Group and name are upper-cased together, and the last dot separates them: "item1.tel" gives
    // group "ITEM1" and name "TEL".
    const size_t dot = groupAndName.rfind('.');
    property.group = dot == std::string::npos ? std::string() : groupAndName.substr(0, dot);
    property.name = dot == std::string::npos ? groupAndName : groupAndName.substr(dot + 1);
    property.parameters.clear();
    for (size_t p = 1; p < parts.size(); ++p) {
        const size_t equals = parts[p].find('=');
        if (equals == std::string_view::npos) {
            const std::string bare = UpperCased(parts[p]);
            property.parameters.emplace_back(BareParameterName(bare), std::string(parts[p]));
        } else {
            property.parameters.emplace_back(UpperCased(parts[p].substr(0, equals)),
                                             Unquoted(parts[p].substr(equals + 1)));
        }
    }
    const std::string_view value = line.substr(colon + 1);
    // Only the transfer encoding is undone here; backslash escapes and the charset are handled
    // later by VcardText.
    const std::string encoding = UpperCased(property.Parameter("ENCODING"));
    property.value =
        encoding == "QUOTED-PRINTABLE" ? QuotedPrintableDecoded(value) : std::string(value);
    return true;
}

std::vector<std::string> SplitVcardComponents(std::string_view value) {
    std::vector<std::string> components(1);
    for (size_t i = 0; i < value.size(); ++i) {
        // A backslash stays joined to the character after it, so "a\;b;c" gives "a\;b" and "c". An
        // empty value gives one empty component.
        if (value[i] == '\\' && i + 1 < value.size()) {
            components.back() += value.substr(i, 2);
            ++i;
        } else if (value[i] == ';') {
            components.emplace_back();
        } else {
            components.back() += value[i];
        }
    }
    return components;
}

std::u16string VcardText(std::string_view escapedValue, const VcardProperty& property,
                         bool version21) {
    const std::string bytes = Unescaped(escapedValue, version21);
    const std::string charset = UpperCased(property.Parameter("CHARSET"));
    // Bytes are read as Windows-1252 when CHARSET is one of the names IsCp1252Charset lists, and
    // also when they are not valid UTF-8, so an 8-bit card without a charset still reads.
    if (IsCp1252Charset(charset) || !IsValidUtf8(bytes))
        return WidenCp1252(bytes);
    return FromUtf8(bytes);
}

}  // namespace corvana
