#pragma once
// What a CSV import will store: the file's records turned into entries, either by this program's
// fixed field order or by the names in the file's header row.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "list/CsvReader.h"
#include "store/AddressRecord.h"
#include "ui/TextRows.h"

namespace corvana {

enum class CsvLayout {
    // This program's own order: the old entry number, then FirstName .. MoreInfo. Used for a file
    // with the program's header or with no recognised header.
    Own,
    // Columns placed by the names of the header row.
    Named,
};

inline constexpr int kUnknownColumn = -1;

struct CsvImportPlan {
    CsvEncoding encoding = CsvEncoding::Windows1252;
    char16_t separator = u';';
    CsvLayout layout = CsvLayout::Own;
    // Named: the header's names and the field of each column (kUnknownColumn when its name is
    // not recognised: its values go into MoreInfo as "name: value" lines).
    std::vector<std::u16string> columnNames;
    std::vector<int> columnFields;
    std::vector<AddressTexts> entries;
    // Own: some records had not sixteen fields and were padded or cut (the user is asked).
    bool linesAdjusted = false;
    // The file's records hold a quoted field that is never closed (its 1-based line; 0: none).
    size_t unclosedQuoteLine = 0;
    // How many entries the file holds (entries may keep only the first of them), and whether
    // any of them has a text.
    size_t entryCount = 0;
    bool anyText = false;
    // With keepStored: every entry as the bytes the address book will store (fifteen cells a
    // row, Windows-1252), the characters that had to be replaced on the way, and whether the
    // entries were too large to hold (past 4 GiB of text).
    ui::TextRows storedRows;
    std::u16string replacedCharacters;
    bool tooLarge = false;
};

// The entries of a parsed file. Own layout: a first record equal to
// the program's header is skipped; every other record (an empty line too) is padded with empty
// fields or cut to sixteen fields and its first field dropped. Named layout: empty records are
// skipped; a field filled by several columns takes the first non-empty value, the other values go
// into MoreInfo like those of unknown columns; values beyond the header's columns go into MoreInfo
// named by unnamedColumn, whose "%d" becomes the column's 1-based number.
CsvImportPlan PlanCsvImport(CsvTable table, std::u16string_view unnamedColumn);

// The same for a file's bytes (ReadCsv then PlanCsvImport), without keeping every record in
// between; entries keeps the first keepEntries entries (entryCount counts all), and with
// keepStored every entry is kept compactly in storedRows, as the import stores it. onConsumed,
// when given, learns now and then how many bytes from the start are used up for good (the
// caller may let them go; the planning never reads them again).
CsvImportPlan PlanCsvBytes(std::string_view bytes, std::u16string_view unnamedColumn,
                           size_t keepEntries = SIZE_MAX, bool keepStored = false,
                           const std::function<void(size_t consumed)>& onConsumed = {});

}  // namespace corvana
