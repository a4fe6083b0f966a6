#pragma once
// Entries as vCard text (RFC 6350 version 4.0, or RFC 2426 version 3.0 for older phones and
// programs): UTF-8, CR LF line ends, lines folded at 75 octets.

#include <string>
#include <string_view>

#include "store/AddressRecord.h"

namespace corvana {

enum class VcardVersion { V3, V4 };

// Appends one card for the fields: FN and N always, the other properties only for fields that
// are not empty. An entry without a name gets its company, else its e-mail address, as FN.
void AppendVcard(std::string& out, const AddressTexts& fields, VcardVersion version);

// "First Last" of the names that are there; else the company, else the e-mail address.
std::u16string VcardFormattedName(const AddressTexts& fields);

// A text value in UTF-8 with the vCard escapes: "\\" for a backslash, "\n" for a CR LF line
// break, "\," and "\;" ("\;" only when escapeSemicolons), and "\xHH" (two upper-case hex digits)
// for a control character that a content line cannot carry: U+0000..U+001F except TAB, a CR or LF
// that is not part of a CR LF pair, and U+007F.
std::string VcardEscaped(std::u16string_view text, bool escapeSemicolons = true);

// Appends one content line with its CR LF, folded so that no line is longer than 75 octets: each
// continuation line starts with one space. A fold never falls inside a UTF-8 character.
void AppendFoldedLine(std::string& out, std::string_view line);

}  // namespace corvana
