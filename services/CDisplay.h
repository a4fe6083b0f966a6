#pragma once
// The display settings page (dialog 158): which of the fifteen address columns the lists show,
// the list colours and two start-up preferences. The page only edits state; the main window
// loads it at start-up, stores it when the page is left or the program closes, and applies the
// colours to the lists.

#include <array>
#include <string>

#include "services/CTranslation.h"
#include "services/PowerClass.h"
#include "services/RgbColour.h"
#include "ui/Page.h"

namespace corvana {

class CDisplay : public ui::Page {
public:
    // The page's layout (CDisplayTemplate.cpp) and its controls.
    static constexpr int kTemplateId = 158;
    static const ui::DialogTemplate& Template();
    static constexpr int kColumnsGroupId = 1059;
    static constexpr int kColumnTreeId = 1062;
    static constexpr int kSelectAllId = 1064;
    static constexpr int kSelectNoneId = 1065;
    static constexpr int kMoreSettingsGroupId = 1060;
    static constexpr int kStartMaximizedId = 1039;
    static constexpr int kKeepColumnWidthsId = 1066;
    static constexpr int kColoursLabelId = 1070;
    static constexpr int kPreviewId = 1067;
    static constexpr int kBackgroundId = 1068;
    static constexpr int kTextColourId = 1069;
    static constexpr int kColumnCount = 15;

    CDisplay();

    // Sets the captions, the preview's first text and the fifteen column items from the page's
    // translation; the items keep their check marks. Creating the page already does this.
    void ApplyTexts();
    // Gives the preview the colours of m_textColor on m_backColor; call after changing them.
    void RefreshPreviewColours();

    // The check marks from "DisplaySettings": every position that is missing or not "0" is a
    // shown column. Throws FileError when the settings file cannot be read.
    void LoadDisplaySettings();
    // Writes the fifteen check marks to "DisplaySettings" ("1" shown, "0" hidden). Throws
    // FileError when the settings file cannot be written.
    void SaveDisplaySettings();
    void OnSelectAll();
    void OnSelectNone();
    // Colour choice for m_backColor and m_textColor. The preview reads "Preview" afterwards,
    // also when the choice was cancelled (the colour is then unchanged).
    void OnBackgroundColor();
    void OnTextColor();

    // The two check boxes as flags 3 (start maximised) and 4 (keep column widths) of "Options".
    void ShowStartFlags(std::u16string_view options);
    void StoreStartFlags(std::u16string& options) const;

    bool m_shown = false;
    RgbColour m_textColor;
    RgbColour m_backColor;
    PowerClass m_settings;
    CTranslation m_translation;

protected:
    bool OnInitDialog() override;

private:
    void ApplyColours();
    void ApplyTooltips();
    void SetAllChecks(bool checked);
    void ChooseListColour(RgbColour& colour);
};

}  // namespace corvana
