#pragma once
// Which address field a column of a CSV file holds, recognised by the column's name in the
// header row: this program's own header, the list headings in each of its languages, and the
// names that common address books, mail programs and web address books write (English and
// German). Names are compared without case, spaces and punctuation ("E-Mail" = "email").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvana {

// The field (column::FirstName .. column::MoreInfo) a column name stands for, if any.
std::optional<int> FieldOfColumnName(std::u16string_view name);

// True when the record is exactly this program's own CSV header (kCsvHeader).
bool IsOwnCsvHeader(const std::vector<std::u16string>& record);

// The field of each column of a header row (-1 for a name that is not recognised), when the row
// is a header: at least two of its names are recognised, or its only name is. Nothing otherwise.
std::optional<std::vector<int>> HeaderFields(const std::vector<std::u16string>& record);

}  // namespace corvana
