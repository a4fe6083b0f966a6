#pragma once
// One entry laid out as lines of text, as printed and as copied to the clipboard: the name, the
// address lines, and the numbers with their column headings as labels; empty fields give no line.

#include <string>
#include <vector>

#include "services/CTranslation.h"
#include "store/AddressRecord.h"

namespace corvana {

std::vector<std::u16string> EntryLines(const AddressTexts& texts, const CTranslation& labels);

}  // namespace corvana
