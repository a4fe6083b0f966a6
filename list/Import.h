#pragma once
// Import of entries from a semicolon CSV file, a vCard file or another database file of the same
// kind.
// Imported entries are always added with new numbers after the existing ones, all of them in one
// transaction: either every entry is added or none is.

#include <string>
#include <string_view>
#include <vector>

#include "list/ExportKind.h"
#include "services/CTranslation.h"
#include "store/AddressRecord.h"

namespace corvana {

// The lines of a CSV file that hold entries: a first line equal to the CSV header is skipped,
// and a file without entry lines yields one empty line.
std::vector<std::u16string> CsvEntryLines(std::string_view bytes);

// Brings every line to exactly fifteen ";" (sixteen fields): short lines get ";" appended, long
// lines are cut before their sixteenth ";". True when any line changed.
bool NormaliseCsvLines(std::vector<std::u16string>& lines);

// The fifteen fields of a normalised line (its first field, the old number, is dropped).
AddressTexts CsvFields(std::u16string_view line);

// Adds the records as entries numbered after the existing ones, in one transaction. True when
// every record was added; false when the database could not be reached or a record was refused,
// and then nothing was added. After a true return, *replaced (when given) holds the characters
// that were stored as their nearest Windows-1252 text (SQLite3PowerClass::m_replacedCharacters).
[[nodiscard]] bool AppendEntries(std::u16string_view databasePath,
                                 const std::vector<AddressTexts>& records,
                                 std::u16string* replaced = nullptr);

// Asks for the file and imports it, with the question about changed CSV lines and the closing
// message. True when entries were imported (the caller then shows the new state).
bool ImportAddresses(ImportSource source, std::u16string_view dataFolder,
                     const CTranslation& translation);

}  // namespace corvana
