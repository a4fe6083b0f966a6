/*
 * Reads the settings to find the translation file, picks a section code and turns its lines into a
 * table of (id, text) entries. The table always ends with the sentinel entry, from the constructor
 * before any load and from LoadTranslation after each one. GetText scans in file order and stops
 * at the first matching id or at that sentinel. ChooseSection reads the system language from the
 * registry only when "Language" is "[----]".
 */
#include "services/CTranslation.h"

#include <array>
#include <optional>

#include "services/TextFile.h"

namespace corvana {
namespace {

// The "Language" value that means "follow the system's language".
constexpr std::u16string_view kSystemDefault = u"[----]";
constexpr std::u16string_view kFallbackSection = u"[1033]";
constexpr std::u16string_view kEndOfSection = u"[EOL]";
// The codes whose "Dialects" settings ChooseSection searches, in this order; a later match
// overrides an earlier one.
constexpr std::array<std::u16string_view, 6> kLanguageCodes = {u"[1031]", u"[1033]", u"[1036]",
                                                               u"[1034]", u"[1043]", u"[1046]"};

// The entries of a section: from the line after its header up to "[EOL]" or the end of the file.
// Nothing when the header is absent.
std::optional<std::vector<TranslationEntry>> ReadSection(const std::vector<std::u16string>& lines,
                                                         std::u16string_view section) {
    size_t line = 0;
    // The header has to match a whole line exactly; the first such line is used.
    while (line < lines.size() && lines[line] != section)
        ++line;
    if (line == lines.size())
        return std::nullopt;
    std::vector<TranslationEntry> entries;
    for (++line; line < lines.size() && lines[line] != kEndOfSection; ++line) {
        const std::u16string& text = lines[line];
        // Lines of four or fewer characters are skipped without ending the section.
        if (text.size() <= 4)
            continue;
        // The first five characters go to DigitsToInt as the id, and the text starts at the
        // seventh. So "00705 Select all" has the text "Select all", and a line of five or six
        // characters gives an empty text.
        entries.push_back({PowerClass::DigitsToInt(std::u16string_view(text).substr(0, 5)),
                           text.size() > 6 ? text.substr(6) : std::u16string()});
    }
    return entries;
}

}  // namespace

CTranslation::CTranslation() {
    // GetText called before LoadTranslation finds this sentinel and returns "---" for every id.
    m_table.push_back({kSentinelId, std::u16string(kMissingText)});
}

std::u16string CTranslation::TranslationFilePath() const {
    return m_settings.ProgramFolder() + kPathSeparator + m_settings.ReadSetting(u"Product ID") +
           u"trl.ini";
}

std::u16string CTranslation::ChooseSection(std::u16string_view language, std::u16string_view path) {
    if (language != kSystemDefault)
        return std::u16string(language);
    // Overwrites the registry key of m_settings; later registry reads through this object use it.
    m_settings.m_registryKey = u"SYSTEM\\CurrentControlSet\\Control\\Nls\\Language";
    const std::u16string systemId = m_settings.ReadRegistryText(LocalMachine, u"Default");
    // The registry value is parsed as hex and written back as decimal inside brackets, the same
    // form as the section headers.
    std::u16string candidate = u"[" + PowerClass::IntToText(PowerClass::HexToInt(systemId)) + u"]";
    for (std::u16string_view code : kLanguageCodes) {
        // Each code's "Dialects" list is searched for the current candidate, and a hit replaces
        // it. Codes after that are then searched for the replacement.
        const std::u16string dialects = m_settings.ReadSetting(u"Dialects" + std::u16string(code));
        if (dialects.find(candidate) != std::u16string::npos)
            candidate = code;
    }
    // A candidate the file does not contain falls back to "[1033]".
    return m_settings.FileContainsText(path, candidate) ? candidate
                                                        : std::u16string(kFallbackSection);
}

void CTranslation::LoadTranslation() {
    // Must come before any ReadSetting, which reads the located file.
    m_settings.LocateConfigFile();
    const std::u16string path = TranslationFilePath();
    const std::u16string section = ChooseSection(m_settings.ReadSetting(u"Language"), path);
    const auto lines = ReadTextLines(path);
    auto entries = ReadSection(lines, section);
    // The fallback is read only when the chosen section has no header; an empty but present
    // section is kept.
    if (!entries && section != kFallbackSection)
        entries = ReadSection(lines, kFallbackSection);
    // With neither section present, the table is only the sentinel, and every lookup gives "---".
    std::vector<TranslationEntry> table = entries ? std::move(*entries) : decltype(table){};
    table.push_back({kSentinelId, std::u16string(kMissingText)});
    // Assigned only once reading has succeeded, so a throw from ReadTextLines leaves the old table
    // in place.
    m_table = std::move(table);
}

std::u16string CTranslation::GetText(int32_t id) const {
    for (const auto& entry : m_table) {
        // Since the sentinel is last, the scan always ends by the time it reaches it. Ids the file
        // lacks get "---", and a file entry with id 99999 shadows the sentinel's text.
        if (entry.id == id || entry.id == kSentinelId)
            return entry.text;
    }
    return std::u16string(kMissingText);
}

}  // namespace corvana
