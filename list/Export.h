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
// in CR LF; a CR already in a text stays, so a note's CR LF becomes CR CR LF. Every character is
// its Windows-1252 byte, "?" where that code page lacks it. The vCard kinds give vCard 4.0.
std::string ExportFileBytes(ExportKind kind, const CViewTab& source);

// Asks for the file, asks before overwriting, writes it (replacing the file only when complete)
// and reports success. A file that cannot be written shows the framework's file message; a
// database copy whose source is missing too. REQUIRES: for text and CSV, the caller has just
// refilled source from the database.
void ExportAddresses(ExportKind kind, const CViewTab& source, std::u16string_view dataFolder,
                     const CTranslation& translation);

}  // namespace corvana
