// Translation file: LoadTranslation and the language dialog's list on a translation file of any
// content. The table holds exactly the entries of the chosen section (or of the English one when
// that section is missing) and ends with the sentinel; the dialog lists every header with the
// name on its second line after it.

#include <algorithm>
#include <array>
#include <optional>

#include "fuzz/FuzzEnvironment.h"
#include "platform/Text.h"
#include "services/CLanguage.h"
#include "services/CTranslation.h"

namespace corvana::fuzz {
namespace {

using Lines = std::vector<std::u16string>;

// The selector modulo seven picks the value. For example, selector 8 gives index 1, "[1033]";
// selectors of 128 and above may still be replaced by a header line of the file.
constexpr std::array<std::u16string_view, 7> kLanguageValues = {
    u"[1031]", u"[1033]", u"[1036]", u"[1034]", u"[1043]", u"[1046]", u"[----]"};

// Entries start after the first line equal to section and stop at "[EOL]" or the end. Lines
// shorter than five characters are skipped, and the id comes from the first five characters. The
// text starts at index 6, so "12345 Hello" gives text "Hello" and a line of five or six characters
// gives empty text. A missing header yields nullopt, which is kept distinct from an empty section.
std::optional<std::vector<TranslationEntry>> ModelSection(const Lines& lines,
                                                          std::u16string_view section) {
    const auto header = std::find(lines.begin(), lines.end(), section);
    if (header == lines.end())
        return std::nullopt;
    std::vector<TranslationEntry> entries;
    for (auto line = header + 1; line != lines.end() && *line != u"[EOL]"; ++line) {
        if (line->size() < 5)
            continue;
        entries.push_back({PowerClass::DigitsToInt(line->substr(0, 5)),
                           line->size() > 6 ? line->substr(6) : std::u16string()});
    }
    return entries;
}

std::vector<TranslationEntry> ModelTable(const Lines& lines, std::u16string_view section) {
    auto entries = ModelSection(lines, section);
    // The fallback to "[1033]" applies only when the section is missing, not when it is empty. The
    // sentinel is appended in every case.
    if (!entries)
        entries = ModelSection(lines, u"[1033]");
    std::vector<TranslationEntry> table = entries.value_or(std::vector<TranslationEntry>{});
    table.push_back({kSentinelId, std::u16string(kMissingText)});
    return table;
}

std::u16string ModelText(const std::vector<TranslationEntry>& table, int32_t id) {
    for (const auto& entry : table) {
        // The first entry matching the id or carrying the sentinel id wins. An entry before the
        // sentinel whose id equals kSentinelId therefore also ends the search.
        if (entry.id == id || entry.id == kSentinelId)
            return entry.text;
    }
    return std::u16string(kMissingText);
}

bool IsHeader(const std::u16string& line) {
    // Only the length and the opening bracket are tested; the closing bracket is not.
    return line.size() == 6 && line.front() == u'[';
}

std::vector<LanguageName> ModelLanguages(const Lines& lines) {
    std::vector<LanguageName> languages;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!IsHeader(lines[i]))
            continue;
        // The name sits two lines after the header, from index 6 on. Jumping i to that line keeps
        // the lines between, even header-shaped ones, from counting as headers.
        const size_t nameLine = i + 2;
        const bool named = nameLine < lines.size() && lines[nameLine].size() > 6;
        languages.push_back({lines[i], named ? lines[nameLine].substr(6) : std::u16string()});
        i = nameLine;
    }
    return languages;
}

// The settings file as delivered with "Language" set to language.
void StoreLanguage(std::u16string_view language) {
    FuzzEnvironment& environment = FuzzEnvironment::Current();
    std::string bytes;
    bool valueLine = false;
    for (const auto& line : ModelLines(environment.settingsBytes())) {
        bytes += NarrowCp1252(valueLine ? std::u16string(language) : line) + "\r\n";
        // The flag marks the line after each "Language" line for replacement. Every line ends in
        // CRLF, and a "Language" line that comes last gets no value.
        valueLine = line == u"Language";
    }
    PutFileBytes(environment.settingsFile(), bytes);
}

void CheckTable(const Lines& lines, std::u16string_view language, uint8_t probe) {
    CTranslation chooser;
    chooser.m_settings.LocateConfigFile();
    // The section comes from the product's own choice; the model then builds its expected table
    // from the file's lines.
    const std::u16string section = chooser.ChooseSection(language, chooser.TranslationFilePath());
    const std::vector<TranslationEntry> expected = ModelTable(lines, section);

    CTranslation translation;
    translation.LoadTranslation();
    // The size check comes first because FUZZ_EXPECT does not return on failure, so the loop never
    // indexes past the loaded table.
    FUZZ_EXPECT(translation.table().size() == expected.size(), "wrong number of entries");
    for (size_t i = 0; i < expected.size(); ++i) {
        FUZZ_EXPECT(translation.table()[i].id == expected[i].id, "wrong entry number");
        FUZZ_EXPECT(translation.table()[i].text == expected[i].text, "wrong entry text");
        FUZZ_EXPECT(translation.GetText(expected[i].id) == ModelText(expected, expected[i].id),
                    "GetText found another entry");
    }
    // The probe is the dialog byte, so ids 0 to 255 are looked up too.
    FUZZ_EXPECT(translation.GetText(probe) == ModelText(expected, probe), "GetText of a probe");
}

void CheckLanguageDialog(const Lines& lines, std::u16string_view current, uint8_t pick) {
    const std::vector<LanguageName> expected = ModelLanguages(lines);
    std::vector<LanguageName> listed;
    std::vector<std::u16string> items;
    std::u16string field;
    std::u16string picked;
    const bool choose = (pick & 1) != 0;
    // The answer is queued before ChooseLanguage opens the dialog. The callback fills the captured
    // locals by reference and cancels when not choosing or when the list is empty.
    FuzzEnvironment::Current().host().QueueModal(
        [&](ui::Dialog& dialog) {
            auto& language = dynamic_cast<CLanguage&>(dialog);
            ui::ComboBox& combo = language.Combo(CLanguage::kLanguageComboId);
            listed = language.m_languageList;
            items = combo.items();
            field = combo.text();
            if (!choose || items.empty())
                return ui::kIdCancel;
            // For example, pick 7 with three items gives 3 % 3, item 0.
            const int index = (pick >> 1) % static_cast<int>(items.size());
            combo.UserPick(index);
            picked = items[index];
            language.Item(ui::kIdOk).UserClick();
            return ui::kIdOk;
        },
        "language");
    const std::optional<std::u16string> chosen = CLanguage::ChooseLanguage(current, u"caption");

    FUZZ_EXPECT(listed.size() == expected.size(), "wrong number of languages");
    // The field keeps this text when no header code equals current; when several match, the last
    // one's name wins.
    std::u16string expectedField = u"System default language";
    std::vector<std::u16string> names;
    for (size_t i = 0; i < expected.size(); ++i) {
        FUZZ_EXPECT(listed[i].code == expected[i].code, "wrong language code");
        FUZZ_EXPECT(listed[i].name == expected[i].name, "wrong language name");
        names.push_back(expected[i].name);
        if (expected[i].code == current)
            expectedField = expected[i].name;
    }
    FUZZ_EXPECT(field == expectedField, "the dialog preselected another name");
    std::sort(names.begin(), names.end());
    std::sort(items.begin(), items.end());
    // Both sides are sorted, so only the set of names is checked, not their order.
    FUZZ_EXPECT(items == names, "the list shows other names");

    std::optional<std::u16string> expectedChoice;
    // A choice is expected only when the picked name maps to a code other than current. The last
    // language with that name supplies the code, and an unchanged code counts like a cancel.
    if (choose && !expected.empty()) {
        std::u16string code(current);
        for (const auto& language : expected) {
            if (language.name == picked)
                code = language.code;
        }
        if (code != current)
            expectedChoice = code;
    }
    FUZZ_EXPECT(chosen == expectedChoice, "the dialog handed back another choice");
}

}  // namespace

// Input: a selector byte (which "Language" value: a known code, the system default, or a header
// line of the file), a byte for the dialog (bit 0: pick and confirm, else cancel; the rest picks
// the item), then the translation file's content.
int CheckTranslation(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const uint8_t selector = input.Byte();
    const uint8_t pick = input.Byte();
    const std::string content(input.Rest());
    const Lines lines = ModelLines(content);

    FuzzEnvironment& environment = FuzzEnvironment::Current();
    PutFileBytes(environment.programFolder() / "corvana_peoplefiletrl.ini", content);
    std::u16string language(kLanguageValues[selector % kLanguageValues.size()]);
    // High selectors take the last header line of the file, if there is one.
    if (selector >= 128) {
        for (const auto& line : lines) {
            if (IsHeader(line))
                language = line;
        }
    }
    // The language is stored first, because both the table and the dialog read it.
    StoreLanguage(language);
    CheckTable(lines, language, pick);
    CheckLanguageDialog(lines, language, pick);
    // Zero unused answers shows the queued dialog answer was consumed.
    FUZZ_EXPECT(environment.host().unusedAnswers() == 0, "the dialog did not run");
    return 0;
}

}  // namespace corvana::fuzz
