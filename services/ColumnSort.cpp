#include "services/ColumnSort.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <string_view>
#include <thread>

#include "services/Collation.h"

namespace corvana {
namespace {

// Below this many rows a second thread costs more than it saves.
constexpr size_t kRowsForTwoThreads = 20'000;
// How many rows pass between two looks at the cancel flag.
constexpr size_t kRowsBetweenChecks = 4096;

// The keys of the rows each thread made, each in its own buffer (joining them would hold them
// twice for a moment).
constexpr int kKeyBuffers = 2;

struct SortItem {
    uint64_t prefix = 0;  // the key's first eight bytes, big-endian, zero bytes after its end
    int64_t number = 0;   // the number of the tie column, or of the column itself when numeric
    uint64_t keyOffset : 56 = 0;
    uint64_t buffer : 8 = 0;  // which of the key buffers holds the key
    uint32_t keyLength = 0;
    uint32_t row = 0;
};
static_assert(sizeof(SortItem) == 32, "a million rows sort in 32 MB of items");

uint64_t KeyPrefix(std::string_view key) {
    uint64_t prefix = 0;
    for (size_t i = 0; i < 8; ++i) {
        prefix <<= 8;
        if (i < key.size())
            prefix |= static_cast<unsigned char>(key[i]);
    }
    return prefix;
}

bool Cancelled(const std::atomic<bool>* cancel) {
    return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

// Completes items[begin, end) (their rows set) with their numbers and keys, the keys into keys,
// which is key buffer number buffer. False when cancelled.
bool MakeItems(const ui::TextRows& rows, const ColumnSort& sort, size_t begin, size_t end,
               std::vector<SortItem>& items, int buffer, std::string& keys,
               const std::atomic<bool>* cancel) {
    std::optional<Collation> collation;
    if (!sort.numeric)
        collation.emplace(sort.languageId);
    std::u16string scratch;
    for (size_t i = begin; i < end; ++i) {
        if ((i - begin) % kRowsBetweenChecks == 0 && Cancelled(cancel))
            return false;
        SortItem& item = items[i];
        const auto row = static_cast<int>(item.row);
        if (sort.numeric) {
            item.number = CellNumber(rows.Bytes(row, sort.column));
            continue;
        }
        if (sort.tieColumn >= 0)
            item.number = CellNumber(rows.Bytes(row, sort.tieColumn));
        const size_t keyBegin = keys.size();
        collation->AppendSortKey(rows.Bytes(row, sort.column), keys, scratch);
        item.keyOffset = keyBegin;
        item.buffer = static_cast<uint64_t>(buffer);
        item.keyLength = static_cast<uint32_t>(keys.size() - keyBegin);
        item.prefix = KeyPrefix(std::string_view(keys).substr(keyBegin));
    }
    return true;
}

struct ItemOrder {
    std::array<const char*, kKeyBuffers> keys;
    std::string_view Key(const SortItem& item) const {
        return {keys[item.buffer] + item.keyOffset, item.keyLength};
    }
    bool operator()(const SortItem& a, const SortItem& b) const {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        // Zero bytes after a key's end make equal prefixes of unequal keys: the keys decide.
        const std::string_view keyA = Key(a);
        const std::string_view keyB = Key(b);
        if (const int compared = keyA.compare(keyB); compared != 0)
            return compared < 0;
        if (a.number != b.number)
            return a.number < b.number;
        return a.row < b.row;
    }
};

// An item for each row, in the order their cells are stored, so that reading them walks memory
// forwards.
std::vector<SortItem> ItemsInStoredOrder(const ui::TextRows& rows) {
    constexpr uint32_t kNoRow = std::numeric_limits<uint32_t>::max();
    std::vector<uint32_t> rowOfSlot(rows.SlotCount(), kNoRow);
    for (int row = 0; row < rows.RowCount(); ++row)
        rowOfSlot[rows.SlotOf(row)] = static_cast<uint32_t>(row);
    std::vector<SortItem> items;
    items.reserve(static_cast<size_t>(rows.RowCount()));
    for (uint32_t row : rowOfSlot) {
        if (row != kNoRow)
            items.push_back(SortItem{.row = row});
    }
    return items;
}

// Runs first on this thread and second on another one (when two), and waits for both.
void RunSide(bool two, const std::function<void()>& first, const std::function<void()>& second) {
    if (!two) {
        first();
        second();
        return;
    }
    std::thread other(second);
    first();
    other.join();
}

}  // namespace

int64_t CellNumber(std::string_view cell) {
    if (cell.empty() || cell.size() > 18)
        return -1;
    int64_t value = 0;
    for (char c : cell) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<std::vector<uint32_t>> SortedRows(const ui::TextRows& rows, const ColumnSort& sort,
                                                const std::atomic<bool>* cancel) {
    std::vector<SortItem> items = ItemsInStoredOrder(rows);
    const size_t count = items.size();
    const bool two = count >= kRowsForTwoThreads;
    const size_t half = two ? count / 2 : count;
    std::array<std::string, kKeyBuffers> keys;
    bool firstDone = false;
    bool secondDone = false;
    RunSide(
        two, [&] { firstDone = MakeItems(rows, sort, 0, half, items, 0, keys[0], cancel); },
        [&] { secondDone = MakeItems(rows, sort, half, count, items, 1, keys[1], cancel); });
    if (!firstDone || !secondDone)
        return std::nullopt;

    const ItemOrder order{{keys[0].data(), keys[1].data()}};
    const auto middle = items.begin() + static_cast<std::ptrdiff_t>(half);
    RunSide(
        two, [&] { std::sort(items.begin(), middle, order); },
        [&] { std::sort(middle, items.end(), order); });
    if (Cancelled(cancel))
        return std::nullopt;
    // The two sorted halves merge straight into the rows' order, with no buffer of items.
    std::vector<uint32_t> sorted;
    sorted.reserve(count);
    auto first = items.begin();
    auto second = middle;
    while (first != middle && second != items.end())
        sorted.push_back(order(*second, *first) ? (second++)->row : (first++)->row);
    for (; first != middle; ++first)
        sorted.push_back(first->row);
    for (; second != items.end(); ++second)
        sorted.push_back(second->row);
    if (sort.descending)
        std::reverse(sorted.begin(), sorted.end());
    return sorted;
}

}  // namespace corvana
