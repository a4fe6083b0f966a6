#include "services/DuplicateGroups.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <tuple>
#include <unordered_map>

namespace corvana {
namespace {

constexpr int kIdColumn = 15;
constexpr int kFirstNameColumn = 0, kLastNameColumn = 1, kPhoneColumn = 9, kMobileColumn = 11,
              kEMailColumn = 12;
constexpr size_t kShortestPhone = 5;

// Each Windows-1252 byte as it counts in a name: lower case without accents; empty for a byte
// that separates words.
using FoldTable = std::array<std::string_view, 256>;

FoldTable MakeFoldTable() {
    FoldTable table{};
    static constexpr std::string_view kLower[26] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                                    "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                                    "s", "t", "u", "v", "w", "x", "y", "z"};
    static constexpr std::string_view kDigits[10] = {"0", "1", "2", "3", "4",
                                                     "5", "6", "7", "8", "9"};
    for (int i = 0; i < 26; ++i) {
        table['A' + i] = kLower[i];
        table['a' + i] = kLower[i];
    }
    for (int i = 0; i < 10; ++i)
        table['0' + i] = kDigits[i];
    // The letters of the upper half, upper case at 0xC0..0xDE and lower case 0x20 above.
    static constexpr std::string_view kUpperHalf[32] = {
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
        "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "ss"};
    for (int i = 0; i < 32; ++i) {
        table[0xC0 + i] = kUpperHalf[i];
        table[0xE0 + i] = kUpperHalf[i];
    }
    table[0xF7] = "";  // the division sign, as 0xD7 (the multiplication sign)
    table[0xFF] = "y";
    table[0x83] = "f";
    table[0x8A] = table[0x9A] = "s";
    table[0x8C] = table[0x9C] = "oe";
    table[0x8E] = table[0x9E] = "z";
    table[0x9F] = "y";
    return table;
}

const FoldTable& Fold() {
    static const FoldTable table = MakeFoldTable();
    return table;
}

void AppendWords(std::string_view text, std::vector<std::string>& words) {
    const FoldTable& fold = Fold();
    std::string word;
    for (unsigned char byte : text) {
        const std::string_view folded = fold[byte];
        if (!folded.empty()) {
            word += folded;
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
}

char LowerCp1252(unsigned char byte) {
    const bool upper =
        (byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7);
    if (upper)
        return static_cast<char>(byte + 0x20);
    if (byte == 0x8A || byte == 0x8C || byte == 0x8E)
        return static_cast<char>(byte + 0x10);
    if (byte == 0x9F)
        return static_cast<char>(0xFF);
    return static_cast<char>(byte);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\xA0';
}

// The length of the country calling code at the start of digits (E.164): "1" and "7" have one
// digit, the codes of this list two, every other one three.
size_t CountryCodeLength(std::string_view digits) {
    if (digits.empty())
        return 0;
    if (digits[0] == '1' || digits[0] == '7')
        return 1;
    if (digits.size() < 2)
        return digits.size();
    static constexpr std::string_view kTwoDigitCodes[] = {
        "20", "27", "30", "31", "32", "33", "34", "36", "39", "40", "41", "43", "44", "45", "46",
        "47", "48", "49", "51", "52", "53", "54", "55", "56", "57", "58", "60", "61", "62", "63",
        "64", "65", "66", "81", "82", "84", "86", "90", "91", "92", "93", "94", "95", "98"};
    const std::string_view firstTwo = digits.substr(0, 2);
    if (std::find(std::begin(kTwoDigitCodes), std::end(kTwoDigitCodes), firstTwo) !=
        std::end(kTwoDigitCodes)) {
        return 2;
    }
    return std::min<size_t>(3, digits.size());
}

// Union-find over row indices, with path halving and union by size.
class RowSets {
public:
    explicit RowSets(size_t count) : m_parent(count), m_size(count, 1) {
        std::iota(m_parent.begin(), m_parent.end(), 0);
    }
    uint32_t Find(uint32_t row) {
        while (m_parent[row] != row) {
            m_parent[row] = m_parent[m_parent[row]];
            row = m_parent[row];
        }
        return row;
    }
    void Join(uint32_t a, uint32_t b) {
        a = Find(a);
        b = Find(b);
        if (a == b)
            return;
        if (m_size[a] < m_size[b])
            std::swap(a, b);
        m_parent[b] = a;
        m_size[a] += m_size[b];
    }

private:
    std::vector<uint32_t> m_parent;
    std::vector<uint32_t> m_size;
};

struct Link {
    uint32_t a;
    uint32_t b;
    uint8_t reason;
};

// A pass over the rows tells step now and then how far it got (done counts the rows of earlier
// passes too, before of them); At is false once step asked to stop.
struct RowSteps {
    const GroupingStep& step;
    uint64_t before = 0;
    uint64_t total = 0;
    bool At(uint64_t row) const { return row % 4096 != 0 || step(before + row, total); }
};

// Links every row whose key (one of keysPerRow a row has, made by makeKey(row, which); empty
// keys match nothing) equals an earlier row's key to the first row that had it. Only a hash of
// each key is held for all rows (a million keys as strings in a hash map cost hundreds of MB);
// the keys of rows whose hashes meet are made again and compared, so a collision links nothing.
// False when steps asked to stop.
template <class MakeKey>
bool LinkEqualKeys(size_t rows, uint32_t keysPerRow, uint8_t reason, const MakeKey& makeKey,
                   std::vector<Link>& links, const RowSteps& steps) {
    struct Hashed {
        uint64_t hash;
        uint32_t row;
        uint32_t which;
        bool operator<(const Hashed& other) const {
            return std::tie(hash, row, which) < std::tie(other.hash, other.row, other.which);
        }
    };
    std::vector<Hashed> hashed;
    hashed.reserve(rows * keysPerRow);
    for (uint32_t row = 0; row < rows; ++row) {
        if (!steps.At(row))
            return false;
        for (uint32_t which = 0; which < keysPerRow; ++which) {
            const std::string key = makeKey(row, which);
            if (!key.empty())
                hashed.push_back({std::hash<std::string>{}(key), row, which});
        }
    }
    std::sort(hashed.begin(), hashed.end());
    std::vector<std::pair<std::string, uint32_t>> firstOfKey;  // within one run of equal hashes
    for (size_t begin = 0; begin < hashed.size();) {
        size_t end = begin + 1;
        while (end < hashed.size() && hashed[end].hash == hashed[begin].hash)
            ++end;
        if (end - begin > 1) {
            firstOfKey.clear();
            for (size_t i = begin; i < end; ++i) {
                std::string key = makeKey(hashed[i].row, hashed[i].which);
                const auto first =
                    std::find_if(firstOfKey.begin(), firstOfKey.end(),
                                 [&](const auto& known) { return known.first == key; });
                if (first == firstOfKey.end())
                    firstOfKey.emplace_back(std::move(key), hashed[i].row);
                else if (first->second != hashed[i].row)
                    links.push_back({first->second, hashed[i].row, reason});
            }
        }
        begin = end;
    }
    return true;
}

}  // namespace

std::string NameKey(std::string_view firstName, std::string_view lastName) {
    std::vector<std::string> words;
    AppendWords(firstName, words);
    AppendWords(lastName, words);
    if (words.size() < 2)
        return {};
    std::sort(words.begin(), words.end());
    std::string key;
    for (const auto& word : words) {
        if (!key.empty())
            key += ' ';
        key += word;
    }
    return key;
}

std::string EMailKey(std::string_view email) {
    while (!email.empty() && IsBlank(email.front()))
        email.remove_prefix(1);
    while (!email.empty() && IsBlank(email.back()))
        email.remove_suffix(1);
    std::string key(email.size(), '\0');
    std::transform(email.begin(), email.end(), key.begin(),
                   [](char c) { return LowerCp1252(static_cast<unsigned char>(c)); });
    return key;
}

std::string PhoneKey(std::string_view phone) {
    std::string digits;
    bool plus = false;
    for (char c : phone) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c == '+' && digits.empty())
            plus = true;
    }
    std::string_view national = digits;
    if (plus || national.starts_with("00")) {
        if (!plus)
            national.remove_prefix(2);
        national.remove_prefix(CountryCodeLength(national));
    }
    while (!national.empty() && national.front() == '0')
        national.remove_prefix(1);
    if (national.size() < kShortestPhone)
        return {};
    return std::string(national);
}

int32_t RowEntryId(const ui::TextRows& rows, int row) {
    int32_t id = 0;
    for (char c : rows.Bytes(row, kIdColumn)) {
        if (c >= '0' && c <= '9')
            id = id * 10 + (c - '0');
    }
    return id;
}

std::vector<DuplicateGroup> FindDuplicateGroups(const ui::TextRows& rows) {
    return *FindDuplicateGroups(rows, [](uint64_t, uint64_t) { return true; });
}

std::optional<std::vector<DuplicateGroup>> FindDuplicateGroups(const ui::TextRows& rows,
                                                               const GroupingStep& step) {
    const auto count = static_cast<size_t>(rows.RowCount());
    // Each of the three kinds of key is one pass over the rows.
    const uint64_t total = uint64_t{count} * 3;
    std::vector<Link> links;
    const bool linked =
        LinkEqualKeys(count, 1, kSameName,
                      [&](uint32_t row, uint32_t) {
                          const int r = static_cast<int>(row);
                          return NameKey(rows.Bytes(r, kFirstNameColumn),
                                         rows.Bytes(r, kLastNameColumn));
                      },
                      links, {step, 0, total}) &&
        LinkEqualKeys(count, 1, kSameEMail,
                      [&](uint32_t row, uint32_t) {
                          return EMailKey(rows.Bytes(static_cast<int>(row), kEMailColumn));
                      },
                      links, {step, count, total}) &&
        LinkEqualKeys(count, 2, kSamePhone,
                      [&](uint32_t row, uint32_t which) {
                          return PhoneKey(rows.Bytes(static_cast<int>(row),
                                                     which == 0 ? kPhoneColumn : kMobileColumn));
                      },
                      links, {step, uint64_t{count} * 2, total});
    if (!linked)
        return std::nullopt;
    RowSets sets(count);
    for (const Link& link : links)
        sets.Join(link.a, link.b);

    // One group for every set of two or more rows, in the order of the set's first link.
    std::unordered_map<uint32_t, size_t> groupOfRoot;
    std::vector<DuplicateGroup> groups;
    for (const Link& link : links) {
        const uint32_t root = sets.Find(link.a);
        const auto [at, inserted] = groupOfRoot.try_emplace(root, groups.size());
        if (inserted)
            groups.emplace_back();
        groups[at->second].reasons |= link.reason;
    }
    for (uint32_t row = 0; row < count; ++row) {
        const auto at = groupOfRoot.find(sets.Find(row));
        if (at != groupOfRoot.end())
            groups[at->second].rows.push_back(static_cast<int32_t>(row));
    }
    std::vector<int32_t> ids(count);
    for (uint32_t row = 0; row < count; ++row)
        ids[row] = RowEntryId(rows, static_cast<int>(row));
    for (auto& group : groups) {
        std::sort(group.rows.begin(), group.rows.end(),
                  [&](int32_t a, int32_t b) { return ids[a] < ids[b]; });
    }
    std::sort(groups.begin(), groups.end(), [&](const DuplicateGroup& a, const DuplicateGroup& b) {
        return ids[a.rows.front()] < ids[b.rows.front()];
    });
    return groups;
}

size_t CountDuplicatesOfExisting(const ui::TextRows& rows,
                                 const std::vector<DuplicateGroup>& groups, int32_t firstNewId) {
    size_t count = 0;
    for (const auto& group : groups) {
        // Rows are ordered by entry number: the first one tells whether the book held one before.
        if (RowEntryId(rows, group.rows.front()) >= firstNewId)
            continue;
        count += static_cast<size_t>(
            std::count_if(group.rows.begin(), group.rows.end(),
                          [&](int32_t row) { return RowEntryId(rows, row) >= firstNewId; }));
    }
    return count;
}

}  // namespace corvana
