#pragma once
// Export of the entries a list page shows (text listing, semicolon CSV) or of the database file.

#include <string>
#include <string_view>
#include <vector>

#include "list/CViewTab.h"
#include "list/ExportKind.h"
#include "services/CTranslation.h"

namespace corvana {

// The first line of a CSV file, as the export writes it and the import recognises it.
inline constexpr std::u16string_view kCsvHeader =
    u"0;FirstName;LastName;Company;Address1;Address2;Town;ZIP;StateProvince;Country;Phone;Fax;"
    u"Mobile;eMail;Web;MoreInfo";

// The bytes of the text listing or CSV file of the rows of source, in its order. Every line ends
// in CR LF. Text listing and the program's own CSV: every character is its Windows-1252 byte, "?"
// where that code page lacks it; in the listing a CR already in a text stays, so a note's CR LF
// becomes CR CR LF. Own CSV: a field holding ";", a quote or a line break is written in quotes
// (RFC 4180: inner quotes doubled, line breaks as stored); other fields are written as they are.
// Spreadsheet CSV: UTF-8 with a byte-order mark, "," between fields, the list's column headings
// as the header row, fields quoted as above when they hold ",", a quote or a line break.
// The vCard kinds give vCard 4.0 (see VcardWriter.h).
std::string ExportFileBytes(ExportKind kind, const CViewTab& source);

// One CSV field as written between separators: in quotes, inner quotes doubled, when it holds
// the separator, a quote, CR or LF; otherwise unchanged.
std::u16string CsvQuoted(std::u16string_view field, char16_t separator);
bool NeedsCsvQuotes(std::u16string_view field, char16_t separator);

// True for the kinds that write the rows of the list of all entries.
bool ExportsAllEntries(ExportKind kind);

// Asks for the file, asks before overwriting, writes it (replacing the file only when complete)
// and reports success. A file that cannot be written shows the framework's file message; a
// database copy whose source is missing too. REQUIRES: for text and CSV, the caller has just
// refilled source from the database.
void ExportAddresses(ExportKind kind, const CViewTab& source, std::u16string_view dataFolder,
                     const CTranslation& translation);

}  // namespace corvana
