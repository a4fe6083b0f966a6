#pragma once
// Find as you type over the rows a list holds: a row matches when every typed word occurs, as a
// part of a text, in one of its searched cells, without regard to case or accents ("muller",
// "MÜLLER" and "Müller" are the same word; "strasse" finds "Straße", "aeble" finds "Æble").
//
// The rows' Windows-1252 bytes are compared where they lie, through a table that folds each
// byte to its plain lowercase letter (a few to two letters: "ß" to "ss", "æ" to "ae", "œ" to
// "oe"); no text is widened or copied per cell.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/TextRows.h"

namespace corvana {

class QuickSearchQuery {
public:
    QuickSearchQuery() = default;
    // typed: the box's text; words are parted by blanks.
    explicit QuickSearchQuery(std::u16string_view typed);

    // No words: every row matches.
    bool Empty() const { return m_words.empty(); }
    // The folded words, longest first (the one most rows lack is tried first).
    const std::vector<std::string>& words() const { return m_words; }

    // True when every row this query matches is matched by wider too (each word of wider is
    // part of a word of this one), so that this query's rows can be found among wider's.
    bool Narrows(const QuickSearchQuery& wider) const;

    // True when every word occurs in one of the row's cells 0..columns-1.
    bool Matches(const ui::TextRows& rows, int row, int columns) const;

private:
    std::vector<std::string> m_words;
};

// The folded form of 8-bit (Windows-1252) bytes: what the search compares.
std::string FoldForSearch(std::string_view bytes);

// The indices of the rows (in the rows' order) that the query matches, searching cells
// 0..columns-1. within: the rows to look at (ascending indices), or null for all. Stops early
// and returns an empty result once cancel becomes true.
std::vector<uint32_t> MatchingRows(const ui::TextRows& rows, const QuickSearchQuery& query,
                                   int columns, const std::vector<uint32_t>* within = nullptr,
                                   const std::atomic<bool>* cancel = nullptr);

}  // namespace corvana
