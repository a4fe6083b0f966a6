/*
 * Maps between the translation file's section codes and their display names. ChooseLanguage runs a
 * fresh dialog holding the current code. OnInitDialog reads each section of the file into
 * m_languageList and the combo box and shows the current code's name. OnOK maps the name left in
 * the combo box back to a code, and only a changed code comes out of ChooseLanguage.
 */
#include "services/CLanguage.h"

#include "services/TextFile.h"

namespace corvana {
namespace {

// Shown when the current "Language" has no section in the file.
constexpr std::u16string_view kSystemDefaultName = u"System default language";
constexpr size_t kHeaderLength = 6;  // "[1031]"
constexpr size_t kNamePrefixLength = 6;

// A header has exactly six characters starting with '['. The five-character "[EOL]" marker
// therefore never counts as one.
bool IsHeader(const std::u16string& line) {
    return line.size() == kHeaderLength && line.front() == u'[';
}

}  // namespace

CLanguage::CLanguage() : ui::Dialog(Template()) {}

std::optional<std::u16string> CLanguage::ChooseLanguage(std::u16string_view current,
                                                        std::u16string_view caption,
                                                        ui::Dialog* parent) {
    CLanguage dialog;
    dialog.m_languageCode = current;
    dialog.m_caption = caption;
    (void)dialog.DoModal(parent);
    // The DoModal result is ignored. Only OnOK changes m_languageCode, so a cancelled dialog
    // compares equal here and yields nothing.
    if (dialog.m_languageCode == current)
        return std::nullopt;
    return dialog.m_languageCode;
}

bool CLanguage::OnInitDialog() {
    Item(kGroupId).SetText(m_caption);
    m_languageList.clear();
    ReadLanguages();
    // Shown when no listed code matches the current one. When several entries share a code, the
    // last one's name wins.
    m_selectedName = kSystemDefaultName;
    for (const auto& language : m_languageList) {
        if (language.code == m_languageCode)
            m_selectedName = language.name;
    }
    Combo(kLanguageComboId).SetText(m_selectedName);
    return true;
}

void CLanguage::ReadLanguages() {
    const std::u16string path = m_settings.ProgramFolder() + kPathSeparator +
                                m_settings.ReadSetting(u"Product ID") + u"trl.ini";
    const auto lines = ReadTextLines(path);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!IsHeader(lines[i]))
            continue;
        // The name stands on the second line after the header; reading goes on after it.
        const size_t nameLine = i + 2;
        std::u16string name;
        // The name is what follows the first six characters of the line two below the header. A
        // name line that is too short, or lies past the end of the file, gives an empty name, and
        // the section is still listed.
        if (nameLine < lines.size() && lines[nameLine].size() > kNamePrefixLength)
            name = lines[nameLine].substr(kNamePrefixLength);
        Combo(kLanguageComboId).AddString(name);
        m_languageList.push_back({lines[i], std::move(name)});
        // Resumes after the name line (the loop adds one), so neither the line in between nor the
        // name line can be taken as a header.
        i = nameLine;
    }
}

void CLanguage::OnOK() {
    m_selectedName = Combo(kLanguageComboId).text();
    // When two languages share a name, the last one's code wins. Text matching no name leaves the
    // code as it was, so ChooseLanguage returns nothing.
    for (const auto& language : m_languageList) {
        if (language.name == m_selectedName)
            m_languageCode = language.code;
    }
    EndDialog(ui::kIdOk);
}

}  // namespace corvana
