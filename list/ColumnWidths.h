#pragma once
// The widths of a list page's fifteen text columns as the settings file keeps them
// ("ColumnWidth" for the list of all entries, "ColumnWidth2" for the filtered list): the numbers
// joined by ";", or "---" when the widths are not kept from run to run.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/AddressRecord.h"

namespace corvana {

inline constexpr std::array<int32_t, kTextFieldCount> kDefaultColumnWidths = {
    80, 80, 80, 80, 100, 80, 40, 100, 80, 80, 80, 80, 80, 80, 150};
inline constexpr std::u16string_view kColumnWidthsNotKept = u"---";

// The widths a stored value gives, always fifteen: the numbers in order; a value with fewer
// numbers keeps the default for the missing ones, and "---" or nothing gives the defaults.
[[nodiscard]] std::vector<int32_t> ParseColumnWidths(std::u16string_view stored);

// The stored form of the first fifteen widths.
// REQUIRES: widths.size() >= kTextFieldCount
[[nodiscard]] std::u16string ColumnWidthsText(const std::vector<int32_t>& widths);

}  // namespace corvana
