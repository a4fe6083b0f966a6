#pragma once
// Import of entries from a CSV file (the program's own, or one of a spreadsheet or another
// address book, see CsvReader.h and CsvImportPlan.h), a vCard file (VcardFile.h) or another
// database file of the same kind. Imported entries are always added with new numbers after the
// existing ones, all of them in one transaction: either every entry is added or none is.

#include <string>
#include <string_view>
#include <vector>

#include "list/CsvImportPlan.h"
#include "list/ExportKind.h"
#include "services/CTranslation.h"
#include "store/AddressRecord.h"
#include "ui/Progress.h"

namespace corvana {

// What importing the CSV file's bytes would store; texts (column names of values beyond the
// header) come from translation.
CsvImportPlan PlanCsvFile(std::string_view bytes, const CTranslation& translation);

// True when the plan holds no entry with any text.
bool HoldsNoEntries(const CsvImportPlan& plan);

// Adds the records as entries numbered after the existing ones, in one transaction. True when
// every record was added; false when the database could not be reached or a record was refused,
// and then nothing was added. After a true return, *replaced (when given) holds the characters
// that were stored as their nearest Windows-1252 text (SQLite3PowerClass::m_replacedCharacters).
[[nodiscard]] bool AppendEntries(std::u16string_view databasePath,
                                 const std::vector<AddressTexts>& records,
                                 std::u16string* replaced = nullptr);

enum class AppendOutcome { Committed, Failed, Cancelled };

// AppendEntries while progress shows the records as the units firstUnit.. of totalUnits; the
// user can stop there, and then nothing is added. After Committed, replaced holds what
// AppendEntries gives in *replaced.
AppendOutcome AppendEntriesWithProgress(std::u16string_view databasePath,
                                        const std::vector<AddressTexts>& records,
                                        ui::Progress& progress, uint64_t firstUnit,
                                        uint64_t totalUnits, std::u16string& replaced);

// Asks for the file and imports it, with the CSV preview (CCsvImportPreview), the question about
// adjusted lines of the program's own CSV, the messages about a file that cannot be imported and
// the closing message. True when entries were imported (the caller then shows the new state).
bool ImportAddresses(ImportSource source, std::u16string_view dataFolder,
                     const CTranslation& translation);

}  // namespace corvana
