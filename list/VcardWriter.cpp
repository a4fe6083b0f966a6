/*
 * Turns one entry's fields into vCard text. AppendVcard writes BEGIN, VERSION, FN and N every
 * time, then one property for each field that is not empty, then END. Each property passes through
 * AppendProperty, which joins the name and the value into one content line and hands it to
 * AppendFoldedLine. Text values are escaped by VcardEscaped before folding, so the 75-octet count
 * covers the escaped octets.
 */
#include "list/VcardWriter.h"

#include "platform/Text.h"

namespace corvana {
namespace {

// The length of one physical line in octets, not counting its CR LF; a continuation line's leading
// space counts toward it.
constexpr size_t kMaxLineOctets = 75;

// UTF-8 continuation bytes have the bit form 10xxxxxx, so a fold placed before one would split a
// character.
bool IsUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Only the low byte is written; IsControl admits nothing above 0x7F, so two digits always suffice:
// 0x1B gives "\x1B".
void AppendHexEscape(std::string& out, char16_t control) {
    constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[(control >> 4) & 0xF];
    out += kHex[control & 0xF];
}

// TAB stays plain text, while CR and LF count as controls here; VcardEscaped turns only a CR LF
// pair into "\n", so a lone CR or LF becomes "\x0D" or "\x0A".
bool IsControl(char16_t c) {
    return (c < 0x20 && c != u'\t') || c == 0x7F;
}

}  // namespace

// Example: first "Ann" with no last name gives "Ann". With no names, no company and no e-mail
// address, the result is empty and FN is written with an empty value.
std::u16string VcardFormattedName(const AddressTexts& fields) {
    const std::u16string& first = fields[column::FirstName];
    const std::u16string& last = fields[column::LastName];
    if (!first.empty() && !last.empty())
        return first + u" " + last;
    if (!first.empty() || !last.empty())
        return first + last;
    if (!fields[column::Company].empty())
        return fields[column::Company];
    return fields[column::EMail];
}

namespace {

// The whole line is built before folding, so the name and parameters count toward the 75 octets of
// the first physical line.
void AppendProperty(std::string& out, std::string_view nameAndParameters, std::string_view value) {
    std::string line;
    line.reserve(nameAndParameters.size() + 1 + value.size());
    line += nameAndParameters;
    line += ':';
    line += value;
    AppendFoldedLine(out, line);
}

// An empty text writes no property at all, not an empty one.
void AppendTextProperty(std::string& out, std::string_view nameAndParameters,
                        std::u16string_view text) {
    if (!text.empty())
        AppendProperty(out, nameAndParameters, VcardEscaped(text));
}

// Each of the six parts is preceded by ';', so the first component, the post office box, stays
// empty. Example: only Town "Bern" gives ";;;Bern;;;", which puts Bern in the locality slot.
void AppendAddress(std::string& out, const AddressTexts& fields) {
    constexpr int kParts[] = {column::Address2,      column::Address1, column::Town,
                              column::StateProvince, column::ZIP,      column::Country};
    // An entry with no address part at all gets no ADR line.
    bool any = false;
    for (int part : kParts)
        any = any || !fields[part].empty();
    if (!any)
        return;
    // post office box; extended address; street; locality; region; postal code; country
    std::string value;
    for (int part : kParts) {
        value += ';';
        value += VcardEscaped(fields[part]);
    }
    AppendProperty(out, "ADR", value);
}

}  // namespace

// Unescaped characters are collected into runs and converted to UTF-8 one run at a time.
// Surrogates are never escaped, so both halves of a pair always land in the same run.
std::string VcardEscaped(std::u16string_view text, bool escapeSemicolons) {
    std::string out;
    out.reserve(text.size() + 8);
    size_t plainStart = 0;
    auto flushPlain = [&](size_t end) {
        if (end > plainStart)
            out += ToUtf8(text.substr(plainStart, end - plainStart));
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Commas are always escaped; semicolons are escaped only when escapeSemicolons is set,
        // which the URL property turns off.
        const bool separator = c == u',' || (c == u';' && escapeSemicolons);
        if (c != u'\\' && !IsControl(c) && !separator)
            continue;
        flushPlain(i);
        // A CR LF pair becomes the single escape "\n", and the LF is skipped. A CR as the last
        // character has no partner, so it falls to the hex escape.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            out += "\\n";
            ++i;
        } else if (IsControl(c)) {
            AppendHexEscape(out, c);
        } else {
            out += '\\';
            // The narrowing is exact because c is one of '\\', ',' or ';' here.
            out += static_cast<char>(c);
        }
        // After a CR LF pair, i already points at the LF, so the next plain run starts after both
        // characters.
        plainStart = i + 1;
    }
    flushPlain(text.size());
    return out;
}

// The first physical line holds 75 octets and each later one 74 plus its leading space. Example: a
// 200-octet ASCII line becomes physical lines of 75, 1+74 and 1+51 octets.
void AppendFoldedLine(std::string& out, std::string_view line) {
    size_t room = kMaxLineOctets;
    while (line.size() > room) {
        size_t cut = room;
        // line[cut] is in range because line.size() > room >= cut. Stepping back moves the fold to
        // the lead byte, so the character goes whole to the next line.
        while (cut > 0 && IsUtf8Continuation(line[cut]))
            --cut;
        out += line.substr(0, cut);
        out += "\r\n ";
        line.remove_prefix(cut);
        room = kMaxLineOctets - 1;
    }
    out += line;
    out += "\r\n";
}

void AppendVcard(std::string& out, const AddressTexts& fields, VcardVersion version) {
    // Version 4.0 marks the telephone numbers as VALUE=text so they can stay free text, and it
    // omits the INTERNET type that 3.0 puts on EMAIL.
    const bool v4 = version == VcardVersion::V4;
    out += "BEGIN:VCARD\r\n";
    out += v4 ? "VERSION:4.0\r\n" : "VERSION:3.0\r\n";
    AppendProperty(out, "FN", VcardEscaped(VcardFormattedName(fields)));
    // family; given; additional; prefixes; suffixes
    AppendProperty(out, "N",
                   VcardEscaped(fields[column::LastName]) + ";" +
                       VcardEscaped(fields[column::FirstName]) + ";;;");
    AppendTextProperty(out, "ORG", fields[column::Company]);
    AppendAddress(out, fields);
    AppendTextProperty(out, v4 ? "TEL;VALUE=text;TYPE=voice" : "TEL;TYPE=VOICE",
                       fields[column::Phone]);
    AppendTextProperty(out, v4 ? "TEL;VALUE=text;TYPE=fax" : "TEL;TYPE=FAX", fields[column::Fax]);
    AppendTextProperty(out, v4 ? "TEL;VALUE=text;TYPE=cell" : "TEL;TYPE=CELL",
                       fields[column::Mobile]);
    AppendTextProperty(out, v4 ? "EMAIL" : "EMAIL;TYPE=INTERNET", fields[column::EMail]);
    // A URI: its semicolons are part of it. Its commas are escaped all the same, as readers
    // split every property's value at a bare comma.
    if (!fields[column::Website].empty())
        AppendProperty(out, "URL", VcardEscaped(fields[column::Website], false));
    AppendTextProperty(out, "NOTE", fields[column::MoreInfo]);
    out += "END:VCARD\r\n";
}

}  // namespace corvana
