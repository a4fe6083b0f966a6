#pragma once
// The user-interface texts of one window, looked up by number in the chosen language's section
// of the translation file beside the program. Each window embeds its own and loads it once in its
// initialisation.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/PowerClass.h"

namespace corvana {

struct TranslationEntry {
    int32_t id;
    std::u16string text;
};

inline constexpr int32_t kSentinelId = 99999;
inline constexpr std::u16string_view kMissingText = u"---";

class CTranslation {
public:
    CTranslation();

    // Chooses the section ("Language", or the system's language for "[----]"), reads it and
    // replaces the table. Throws FileError when the translation file is missing; the table then
    // stays as it was.
    void LoadTranslation();
    // The text of the first entry with that id; "---" when there is none.
    std::u16string GetText(int32_t id) const;

    // The translation file: the program folder, the "Product ID" setting and "trl.ini".
    std::u16string TranslationFilePath() const;
    // The section code LoadTranslation reads for a "Language" value.
    std::u16string ChooseSection(std::u16string_view language, std::u16string_view path);

    // The entries LoadTranslation read, in file order, ending with the sentinel.
    const std::vector<TranslationEntry>& table() const { return m_table; }

    PowerClass m_settings;

private:
    std::vector<TranslationEntry> m_table;
};

}  // namespace corvana
