#pragma once
// The order in which a reader of the chosen language expects names: letters before case and
// accents, so "amsel", "Ärger", "Becker", "Zander" rather than the byte order "Becker",
// "Zander", "amsel", "Ärger". Used for sorting the lists; searching does not use it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/TextRows.h"

namespace corvana {

class Collation {
public:
    // languageId: the translation section's code ("1033", "1031", ...); an unknown code sorts
    // by the language-neutral order.
    explicit Collation(std::u16string_view languageId);
    ~Collation();
    Collation(const Collation&) = delete;
    Collation& operator=(const Collation&) = delete;

    // The locale the order follows ("de", "fr", ...; "" for the neutral order).
    const std::string& locale() const { return m_locale; }

    // The key of an 8-bit (Windows-1252) text: two texts are in order when their keys are in
    // byte order; equal texts (for this order) have equal keys.
    std::string SortKey(std::string_view cell) const;
    // Appends the cell's key to keys.
    void AppendSortKey(std::string_view cell, std::string& keys) const;

    // The rows in the order of the column's texts; rows whose texts are equal keep their order
    // in ties (a permutation of the rows; empty: the rows' own order). The result is a
    // permutation of 0..rows.RowCount()-1.
    std::vector<uint32_t> SortedOrder(const ui::TextRows& rows, int column,
                                      std::vector<uint32_t> ties = {}) const;

private:
    struct Collator;
    std::unique_ptr<Collator> m_collator;
    std::string m_locale;
};

// The rows in the numeric order of the column (the entry numbers); texts that are no number come
// first, and equal numbers keep their order.
std::vector<uint32_t> NumericOrder(const ui::TextRows& rows, int column);

}  // namespace corvana
