#include "services/Collation.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/Text.h"
#include "services/PowerClass.h"

namespace corvana {
namespace {

struct LanguageLocale {
    std::u16string_view languageId;
    const char* locale;
};

// The program's six languages and the conventions their readers sort names by.
constexpr LanguageLocale kLocales[] = {{u"1033", "en"}, {u"1031", "de"}, {u"1036", "fr"},
                                       {u"1034", "es"}, {u"1043", "nl"}, {u"1046", "pt_BR"}};

std::string LocaleOf(std::u16string_view languageId) {
    for (const auto& entry : kLocales) {
        if (entry.languageId == languageId)
            return entry.locale;
    }
    return {};
}

}  // namespace

struct Collation::Collator {
    UCollator* handle = nullptr;
    ~Collator() {
        if (handle != nullptr)
            ucol_close(handle);
    }
};

Collation::Collation(std::u16string_view languageId)
    : m_collator(std::make_unique<Collator>()), m_locale(LocaleOf(languageId)) {
    UErrorCode status = U_ZERO_ERROR;
    m_collator->handle = ucol_open(m_locale.c_str(), &status);
    if (U_FAILURE(status)) {
        // Without ICU's data the lists still sort, by the root (language-neutral) order or, when
        // even that is missing, by bytes (SortKey then returns the text itself).
        status = U_ZERO_ERROR;
        m_collator->handle = ucol_open("", &status);
        if (U_FAILURE(status))
            m_collator->handle = nullptr;
        m_locale.clear();
    }
}

Collation::~Collation() = default;

std::string Collation::SortKey(std::string_view cell) const {
    std::string key;
    AppendSortKey(cell, key);
    return key;
}

void Collation::AppendSortKey(std::string_view cell, std::string& keys) const {
    if (m_collator->handle == nullptr) {
        keys += cell;
        return;
    }
    const std::u16string text = WidenCp1252(cell);
    const auto* chars = reinterpret_cast<const UChar*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    const size_t start = keys.size();
    keys.resize(start + text.size() * 3 + 16);
    auto room = static_cast<int32_t>(keys.size() - start);
    int32_t needed = ucol_getSortKey(m_collator->handle, chars, length,
                                     reinterpret_cast<uint8_t*>(keys.data() + start), room);
    if (needed > room) {
        keys.resize(start + static_cast<size_t>(needed));
        needed = ucol_getSortKey(m_collator->handle, chars, length,
                                 reinterpret_cast<uint8_t*>(keys.data() + start), needed);
    }
    // The key ends in a NUL byte, which is no part of the order.
    keys.resize(start + (needed > 0 ? static_cast<size_t>(needed - 1) : 0));
}

std::vector<uint32_t> Collation::SortedOrder(const ui::TextRows& rows, int column,
                                             std::vector<uint32_t> ties) const {
    const auto count = static_cast<size_t>(rows.RowCount());
    // All keys in one buffer; key i is keys[ends[i-1] .. ends[i]).
    std::string keys;
    std::vector<size_t> ends;
    ends.reserve(count);
    for (size_t row = 0; row < count; ++row) {
        AppendSortKey(rows.Bytes(static_cast<int>(row), column), keys);
        ends.push_back(keys.size());
    }
    auto keyOf = [&](uint32_t row) {
        const size_t begin = row == 0 ? 0 : ends[row - 1];
        return std::string_view(keys).substr(begin, ends[row] - begin);
    };
    std::vector<uint32_t> order = std::move(ties);
    if (order.size() != count) {
        order.resize(count);
        std::iota(order.begin(), order.end(), 0U);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return keyOf(a) < keyOf(b); });
    return order;
}

std::vector<uint32_t> NumericOrder(const ui::TextRows& rows, int column) {
    const auto count = static_cast<size_t>(rows.RowCount());
    std::vector<int64_t> numbers(count);
    for (size_t row = 0; row < count; ++row) {
        const std::string_view text = rows.Bytes(static_cast<int>(row), column);
        const bool digits =
            !text.empty() && text.size() <= 18 &&
            std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        numbers[row] = digits ? std::stoll(std::string(text)) : -1;
    }
    std::vector<uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0U);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return numbers[a] < numbers[b]; });
    return order;
}

}  // namespace corvana
