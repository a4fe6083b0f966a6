#pragma once
// The content lines of vCard text (versions 2.1, 3.0 and 4.0): line ends, folding,
// quoted-printable, parameters, escapes and character sets. No meaning of any property here.

#include <string>
#include <string_view>
#include <vector>

namespace corvana {

// One property as written: "item1.TEL;TYPE=work,voice;PREF=1:+49 30 1234".
struct VcardProperty {
    std::string group;  // "item1", or empty; upper-case
    std::string name;   // "TEL"; upper-case
    // Parameter names upper-case; values as written, without quotes. A bare 2.1 parameter
    // ("WORK", "QUOTED-PRINTABLE") is given the name it implies (TYPE, ENCODING, CHARSET).
    std::vector<std::pair<std::string, std::string>> parameters;
    std::string value;  // the raw value, quoted-printable already decoded

    // The value of the first parameter called name ("" when absent).
    std::string Parameter(std::string_view name) const;
    // The TYPE values in lower case ("work", "voice", "pref"), each once.
    std::vector<std::string> Types() const;
    bool HasType(std::string_view lowerType) const;
    // TYPE=pref, or any PREF parameter.
    bool Preferred() const;
};

// The logical lines of the text: CR LF, LF and CR all end a line; a line that starts with a space
// or tab continues the one before (without that character); a quoted-printable line that ends in
// "=" continues on the next line. Empty lines are left out. A UTF-8 byte order mark is skipped
// and UTF-16 text (with its byte order mark) is read as such.
std::vector<std::string> VcardLogicalLines(std::string_view bytes);

// The property of a logical line; false when the line has no ":" (no property).
[[nodiscard]] bool ParseVcardProperty(std::string_view line, VcardProperty& property);

// The components of a structured value (N, ADR, ORG), cut at each ";" without a backslash
// before it. The components keep their escapes.
std::vector<std::string> SplitVcardComponents(std::string_view value);

// A value as text: escapes resolved (version 2.1: "\\", "\;", "\,", "\:"; later versions also
// "\n" and "\N" as CR LF and "\xHH" for a control character), then decoded with the property's
// CHARSET: Windows-1252 for ISO-8859-1, Windows-1252 and US-ASCII; otherwise UTF-8, or
// Windows-1252 when the bytes are no valid UTF-8.
std::u16string VcardText(std::string_view escapedValue, const VcardProperty& property,
                         bool version21);

}  // namespace corvana
