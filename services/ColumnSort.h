#pragma once
// The order of a list's rows by one column, as a heading click and a fill sort them: a text
// column as the chosen language orders names (Collation), the number column by value; rows that
// are equal there follow their numbers, then their current order. Downwards is the upward order
// reversed.
//
// Built for a million rows: the cells are visited in the order they are stored (not the order
// shown, which after a sort is scattered over memory), each key is made once, the sort compares
// the keys' first bytes held beside the row before it touches the keys themselves, and the keys
// are made on two threads.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/TextRows.h"

namespace corvana {

struct ColumnSort {
    int column = 0;
    bool numeric = false;  // the column holds numbers (the entry numbers)
    bool descending = false;
    // The language whose order texts follow ("1031", ...; see Collation).
    std::u16string languageId;
    // The column whose numbers order rows with equal texts; -1: none.
    int tieColumn = -1;
};

// A permutation of 0..rows.RowCount()-1: order[i] is the index of the row that comes i-th.
// Nothing when cancel was set before the order was complete.
std::optional<std::vector<uint32_t>> SortedRows(const ui::TextRows& rows, const ColumnSort& sort,
                                                const std::atomic<bool>* cancel = nullptr);

// The value of a cell of digits (at most 18); -1 for any other text, which so comes first.
int64_t CellNumber(std::string_view cell);

}  // namespace corvana
