#pragma once
// The language dialog (dialog 157): lists the languages of the translation file by their display
// names and hands the chosen section code back. It reads the program folder's settings file
// (the "Product ID" that names the translation file), never the per-user copy.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/PowerClass.h"
#include "ui/Dialog.h"

namespace corvana {

struct LanguageName {
    std::u16string code;  // the section header, e.g. "[1031]"
    std::u16string name;  // the display name
};

class CLanguage : public ui::Dialog {
public:
    // The dialog's layout (CLanguageTemplate.cpp) and its controls.
    static constexpr int kTemplateId = 157;
    static const ui::DialogTemplate& Template();
    static constexpr int kGroupId = 1013;
    static constexpr int kLanguageComboId = 1059;

    CLanguage();

    // Runs the dialog with current preselected and caption on its group box. Returns the chosen
    // section code when it differs from current (the caller then stores "Language" and rebuilds
    // its texts); nothing when the choice was cancelled, matched no name or was current.
    [[nodiscard]] static std::optional<std::u16string> ChooseLanguage(std::u16string_view current,
                                                                      std::u16string_view caption,
                                                                      ui::Dialog* parent = nullptr);

    std::u16string m_caption;
    std::u16string m_languageCode;  // in: the current "Language"; out: the chosen code
    std::u16string m_selectedName;
    std::vector<LanguageName> m_languageList;  // in file order
    PowerClass m_settings;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    // Throws FileError when the settings or the translation file cannot be read.
    void ReadLanguages();
};

}  // namespace corvana
