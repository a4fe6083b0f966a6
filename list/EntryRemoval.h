#pragma once
// The statements that remove entries and keep the numbers 1..N: after each removal the entry with
// the highest number takes the removed one's number. The list page's removal and the merging of
// duplicates both remove entries this way.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/AddressRecord.h"

namespace corvana {

struct RemovalStep {
    size_t index;  // which of the ids given this step removes
    int32_t
        removedId;  // the number it has when it is removed (an earlier move may have changed it)
    std::optional<Renumbering> moved;  // the entry that then took removedId
};

struct RemovalPlan {
    std::vector<std::u16string> statements;  // to run in one transaction, in order
    std::vector<RemovalStep> steps;          // one for each id that names an entry
    int32_t rowCountAfter = 0;
};

// Removes the entries ids (each named once) from a table of rowCount entries numbered 1..rowCount,
// one after the other. An id outside 1..rowCount removes nothing and moves nothing.
RemovalPlan PlanRemoval(std::vector<int32_t> ids, int32_t rowCount);

}  // namespace corvana
