#include "services/QuickSearch.h"

#include <algorithm>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Text.h"

namespace corvana {
namespace {

// A byte folds to one byte, or (kExpands) to the two letters of its expansion.
constexpr uint8_t kExpands = 0;

struct FoldTable {
    std::array<uint8_t, 256> single{};
    std::array<std::array<char, 2>, 256> pair{};

    constexpr FoldTable() {
        for (int b = 0; b < 256; ++b)
            single[b] = static_cast<uint8_t>(b);
        for (int b = 'A'; b <= 'Z'; ++b)
            single[b] = static_cast<uint8_t>(b - 'A' + 'a');
        // Windows-1252 letters with accents, upper and lower case, to their plain letter.
        Map("\xC0\xC1\xC2\xC3\xC4\xC5\xE0\xE1\xE2\xE3\xE4\xE5\xAA", 'a');
        Map("\xC7\xE7", 'c');
        Map("\xD0\xF0", 'd');
        Map("\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB", 'e');
        Map("\x83", 'f');
        Map("\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF", 'i');
        Map("\xD1\xF1", 'n');
        Map("\xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8\xBA", 'o');
        Map("\x8A\x9A", 's');
        Map("\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC", 'u');
        Map("\xDD\xFD\xFF\x9F", 'y');
        Map("\x8E\x9E", 'z');
        Map("\xDE", '\xFE');  // thorn: upper to lower case
        Map("\xA0", ' ');     // no-break space
        Expand("\xDF", "ss");
        Expand("\xC6\xE6", "ae");
        Expand("\x8C\x9C", "oe");
    }
    constexpr void Map(const char* bytes, char to) {
        for (; *bytes != 0; ++bytes)
            single[static_cast<uint8_t>(*bytes)] = static_cast<uint8_t>(to);
    }
    constexpr void Expand(const char* bytes, const char* to) {
        for (; *bytes != 0; ++bytes) {
            single[static_cast<uint8_t>(*bytes)] = kExpands;
            pair[static_cast<uint8_t>(*bytes)] = {to[0], to[1]};
        }
    }
};

constexpr FoldTable kFold;

void AppendFolded(std::string& out, uint8_t byte) {
    const uint8_t folded = kFold.single[byte];
    if (folded == kExpands && byte != 0) {
        out += kFold.pair[byte][0];
        out += kFold.pair[byte][1];
    } else {
        out += static_cast<char>(folded);
    }
}

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u00A0';
}

// One word looked for in the folded text of a row's cells.
class WordScan {
public:
    explicit WordScan(const std::string& word) : m_word(word) {
        const auto first = static_cast<char>(word.front());
        for (int b = 1; b < 256; ++b) {
            const uint8_t folded = kFold.single[b];
            if (folded == kExpands) {
                m_start[b] =
                    (kFold.pair[b][0] == first ? 1 : 0) | (kFold.pair[b][1] == first ? 2 : 0);
            } else {
                m_start[b] = static_cast<char>(folded) == first ? 1 : 0;
            }
        }
        m_sixteenAtOnce = true;
        for (size_t i = 0; i < 2; ++i) {
            const char letter = i < word.size() ? word[i] : word.front();
            m_sixteenAtOnce = m_sixteenAtOnce && static_cast<uint8_t>(letter) < 0x80;
            const bool lower = letter >= 'a' && letter <= 'z';
            m_cases[i] = {letter, lower ? static_cast<char>(letter - 'a' + 'A') : letter};
        }
    }

    // True when the word occurs in one of the cells [begin, ends[0]), [ends[0], ends[1]), ...
    // up to ends[columns - 1].
    bool InRow(const uint8_t* data, uint32_t begin, const uint32_t* ends, int columns) const {
        const uint32_t end = ends[columns - 1];
        int cell = 0;
        uint32_t at = begin;
#if defined(__SSE2__)
        if (m_sixteenAtOnce && end - begin > kVectorBytes) {
            // Sixteen places at once: a place is worth a look when its byte is the word's first
            // letter and the next byte can go on with it, or when its byte lies above 0x7F
            // (it may fold to an accented letter, or to two letters that hold the word's start).
            const __m128i first[2] = {_mm_set1_epi8(m_cases[0][0]), _mm_set1_epi8(m_cases[0][1])};
            const __m128i second[2] = {_mm_set1_epi8(m_cases[1][0]), _mm_set1_epi8(m_cases[1][1])};
            for (; at + kVectorBytes < end; at += kVectorBytes) {
                const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
                const __m128i next =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 1));
                __m128i letter =
                    _mm_or_si128(_mm_cmpeq_epi8(here, first[0]), _mm_cmpeq_epi8(here, first[1]));
                if (m_word.size() > 1) {
                    const __m128i goesOn =
                        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(next, second[0]),
                                                  _mm_cmpeq_epi8(next, second[1])),
                                     next);
                    letter = _mm_and_si128(letter, goesOn);
                }
                auto places = static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(letter, here)));
                for (; places != 0; places &= places - 1) {
                    if (LooksAt(data, at + static_cast<uint32_t>(__builtin_ctz(places)), ends,
                                cell)) {
                        return true;
                    }
                }
            }
        }
#endif
        for (; at < end; ++at) {
            if (LooksAt(data, at, ends, cell))
                return true;
        }
        return false;
    }

private:
    static constexpr uint32_t kVectorBytes = 16;

    // True when the word begins at byte at (or in its expansion). cell: the cell at or before
    // it, moved on as the places looked at move on.
    bool LooksAt(const uint8_t* data, uint32_t at, const uint32_t* ends, int& cell) const {
        const uint8_t starts = m_start[data[at]];
        if (starts == 0)
            return false;
        while (ends[cell] <= at)
            ++cell;
        return ((starts & 1) != 0 && MatchAt(data, at, 0, ends[cell])) ||
               ((starts & 2) != 0 && MatchAt(data, at, 1, ends[cell]));
    }

    // The word from byte at (from letter `part` of its expansion) on, within the cell ending at
    // limit.
    bool MatchAt(const uint8_t* data, uint32_t at, int part, uint32_t limit) const {
        size_t next = 0;
        const size_t length = m_word.size();
        while (next < length) {
            if (at >= limit)
                return false;
            const uint8_t byte = data[at++];
            const uint8_t folded = kFold.single[byte];
            if (folded != kExpands || byte == 0) {
                if (static_cast<char>(folded) != m_word[next++])
                    return false;
                continue;
            }
            for (; part < 2 && next < length; ++part) {
                if (kFold.pair[byte][part] != m_word[next++])
                    return false;
            }
            part = 0;
        }
        return true;
    }

    const std::string& m_word;
    // The word's first two letters as the bytes below 0x80 that fold to them (the letter in
    // lower and upper case), when both are such letters.
    bool m_sixteenAtOnce = false;
    std::array<std::array<char, 2>, 2> m_cases{};
    std::array<uint8_t, 256> m_start{};  // bit 0: the byte's folding starts the word; bit 1: its
                                         // second letter does
};

bool AllWordsInRow(const std::vector<WordScan>& scans, const ui::TextRows& rows, int row,
                   int columns) {
    const auto* data = reinterpret_cast<const uint8_t*>(rows.Data());
    const uint32_t begin = rows.RowBegin(row);
    const uint32_t* ends = rows.CellEnds(row);
    return std::all_of(scans.begin(), scans.end(), [&](const WordScan& scan) {
        return scan.InRow(data, begin, ends, columns);
    });
}

}  // namespace

std::string FoldForSearch(std::string_view bytes) {
    std::string folded;
    folded.reserve(bytes.size());
    for (char byte : bytes)
        AppendFolded(folded, static_cast<uint8_t>(byte));
    return folded;
}

QuickSearchQuery::QuickSearchQuery(std::u16string_view typed) {
    size_t at = 0;
    while (at < typed.size()) {
        while (at < typed.size() && IsBlank(typed[at]))
            ++at;
        size_t end = at;
        while (end < typed.size() && !IsBlank(typed[end]))
            ++end;
        if (end > at) {
            std::string word = FoldForSearch(NarrowCp1252(typed.substr(at, end - at)));
            if (!word.empty() && std::find(m_words.begin(), m_words.end(), word) == m_words.end())
                m_words.push_back(std::move(word));
        }
        at = end;
    }
    std::stable_sort(
        m_words.begin(), m_words.end(),
        [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

bool QuickSearchQuery::Narrows(const QuickSearchQuery& wider) const {
    return std::all_of(wider.m_words.begin(), wider.m_words.end(), [&](const std::string& old) {
        return std::any_of(m_words.begin(), m_words.end(), [&](const std::string& word) {
            return word.find(old) != std::string::npos;
        });
    });
}

bool QuickSearchQuery::Matches(const ui::TextRows& rows, int row, int columns) const {
    if (row < 0 || row >= rows.RowCount())
        return false;
    columns = std::min(columns, rows.ColumnCount());
    if (m_words.empty())
        return true;
    if (columns <= 0)
        return false;
    std::vector<WordScan> scans(m_words.begin(), m_words.end());
    return AllWordsInRow(scans, rows, row, columns);
}

std::vector<uint32_t> MatchingRows(const ui::TextRows& rows, const QuickSearchQuery& query,
                                   int columns, const std::vector<uint32_t>* within,
                                   const std::atomic<bool>* cancel) {
    columns = std::min(columns, rows.ColumnCount());
    const auto count = static_cast<uint32_t>(rows.RowCount());
    std::vector<uint32_t> found;
    if (query.Empty()) {
        if (within) {
            found = *within;
        } else {
            found.resize(count);
            for (uint32_t row = 0; row < count; ++row)
                found[row] = row;
        }
        return found;
    }
    if (columns <= 0)
        return found;
    const std::vector<WordScan> scans(query.words().begin(), query.words().end());
    const size_t candidates = within ? within->size() : count;
    constexpr size_t kCancelCheck = 4096;
    for (size_t i = 0; i < candidates; ++i) {
        if (i % kCancelCheck == 0 && cancel && cancel->load(std::memory_order_relaxed))
            return {};
        const uint32_t row = within ? (*within)[i] : static_cast<uint32_t>(i);
        if (row < count && AllWordsInRow(scans, rows, static_cast<int>(row), columns))
            found.push_back(row);
    }
    return found;
}

}  // namespace corvana
