#pragma once

namespace corvana {

// What an export writes: all or the filtered entries as a text listing, a CSV file of the
// program's own (8-bit, ";"), a vCard file, or a CSV file for spreadsheets and other programs
// (UTF-8, ","), or a copy of the database file.
enum class ExportKind {
    AllText = 0,
    FilteredText = 1,
    AllCsv = 2,
    FilteredCsv = 3,
    DatabaseCopy = 4,
    AllVcard = 5,
    FilteredVcard = 6,
    AllSpreadsheetCsv = 7,
    FilteredSpreadsheetCsv = 8
};

// Where an import reads entries from.
enum class ImportSource { CsvFile = 0, DatabaseFile = 1, VcardFile = 2 };

}  // namespace corvana
