#include "services/Collation.h"

#include <unicode/ucol.h>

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
    std::u16string scratch;
    AppendSortKey(cell, keys, scratch);
}

void Collation::AppendSortKey(std::string_view cell, std::string& keys,
                              std::u16string& scratch) const {
    if (m_collator->handle == nullptr) {
        keys += cell;
        return;
    }
    WidenCp1252Into(cell, scratch);
    const std::u16string& text = scratch;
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

}  // namespace corvana
