#pragma once
// vCard files of the list pages' entries, and the import of vCard files into the address book.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "list/VcardReader.h"
#include "list/VcardWriter.h"
#include "services/CTranslation.h"
#include "ui/ListView.h"

namespace corvana {

// The save dialog's filter: vCard 4.0 first, vCard 3.0 second.
std::u16string VcardSaveFilter(const CTranslation& translation);
inline constexpr int32_t kVcardDefaultNameText = 1013;
// The version of the save dialog's chosen filter pair.
VcardVersion VcardVersionOfFilter(int filterIndex);

// One card for each row, in the rows' order.
std::string VcardFileBytes(const ui::ListView& rows, VcardVersion version);
// The same appended to bytes, calling step before every row; false when step stopped it.
bool AppendVcardFile(std::string& bytes, const ui::ListView& rows, VcardVersion version,
                     const std::function<bool(int row)>& step);

// The open dialog's filter.
std::u16string VcardOpenFilter(const CTranslation& translation);

VcardLabels TranslatedVcardLabels(const CTranslation& translation);

// Imports the cards of the file at path as new entries, in one transaction, and tells the user
// how many came in, how many had details put into the notes, whether a card was cut off and which
// characters were stored in another form. A file without cards, or a database that cannot take
// the entries, imports nothing and says so. True when entries were imported.
bool ImportVcardFile(const std::u16string& path, std::u16string_view databasePath,
                     const CTranslation& translation);

}  // namespace corvana
