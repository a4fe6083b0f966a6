/*
 * Builds and fills the display settings page. The constructor ties the four buttons to their
 * handlers. OnInitDialog colours the controls, fills the texts once while the translation holds
 * only its sentinel, then locates the settings, loads the translation and fills the texts again
 * with tooltips. The column tree holds which columns are shown. LoadDisplaySettings and
 * SaveDisplaySettings move its fifteen check marks to and from a string of '0' and '1', and
 * ApplyTexts rebuilds the items without losing the marks. The colour buttons change m_backColor or
 * m_textColor and repaint the preview, and the two start-up check boxes map to option flags.
 */
#include "services/CDisplay.h"

#include <algorithm>
#include <utility>

#include "services/OptionsFlags.h"
#include "ui/Host.h"

namespace corvana {
namespace {

constexpr std::u16string_view kDisplaySettingsKey = u"DisplaySettings";
// Written into the preview after a colour choice as it stands, untranslated.
constexpr std::u16string_view kPreviewText = u"Preview";
constexpr int32_t kFirstColumnText = 50;  // 50, 52, ... 78 in column order
// Translated preview text, used only by ApplyTexts.
constexpr int32_t kPreviewFirstText = 750;

// Control and the text id of its caption.
constexpr std::pair<int, int32_t> kCaptions[] = {
    {CDisplay::kColumnsGroupId, 735},   {CDisplay::kSelectAllId, 705},
    {CDisplay::kSelectNoneId, 710},     {CDisplay::kMoreSettingsGroupId, 715},
    {CDisplay::kStartMaximizedId, 665}, {CDisplay::kKeepColumnWidthsId, 720},
    {CDisplay::kColoursLabelId, 765},   {CDisplay::kBackgroundId, 755},
    {CDisplay::kTextColourId, 760},
};

// Applied by ApplyTooltips, which OnInitDialog calls only after the translation is loaded.
constexpr std::pair<int, int32_t> kTooltips[] = {
    {CDisplay::kSelectAllId, 770},  {CDisplay::kSelectNoneId, 775}, {CDisplay::kBackgroundId, 780},
    {CDisplay::kTextColourId, 785}, {CDisplay::kColumnTreeId, 790},
};

// Controls whose text is drawn without a background of its own.
constexpr int kTransparentIds[] = {CDisplay::kColumnsGroupId,    CDisplay::kMoreSettingsGroupId,
                                   CDisplay::kColumnTreeId,      CDisplay::kSelectAllId,
                                   CDisplay::kSelectNoneId,      CDisplay::kStartMaximizedId,
                                   CDisplay::kKeepColumnWidthsId};

}  // namespace

CDisplay::CDisplay() : ui::Page(Template()) {
    On(kSelectAllId, ui::Event::Clicked, [this](auto&) { OnSelectAll(); });
    On(kSelectNoneId, ui::Event::Clicked, [this](auto&) { OnSelectNone(); });
    On(kBackgroundId, ui::Event::Clicked, [this](auto&) { OnBackgroundColor(); });
    On(kTextColourId, ui::Event::Clicked, [this](auto&) { OnTextColor(); });
}

bool CDisplay::OnInitDialog() {
    // Colours come first: the controls exist from the template and need no text for them.
    ApplyColours();
    // The fifteen column items exist before anything is read: saving an empty tree would hide
    // every column, and a missing translation (the framework reports it) leaves them as "---".
    ApplyTexts();
    // Locates the page's own settings, which Load/SaveDisplaySettings read and write.
    // LoadTranslation locates the settings of its own PowerClass separately.
    m_settings.LocateConfigFile();
    m_translation.LoadTranslation();
    ApplyTooltips();
    // Second pass with the loaded table; the items built by the first pass keep their check marks.
    ApplyTexts();
    return true;
}

void CDisplay::ApplyColours() {
    SetBackColour(ui::kWhite);
    for (const auto& control : controls()) {
        // Every control gets a white background; only the listed ids also draw their text
        // transparently.
        const bool transparent = std::find(std::begin(kTransparentIds), std::end(kTransparentIds),
                                           control->id()) != std::end(kTransparentIds);
        control->SetColours(std::nullopt, ui::kWhite, transparent);
    }
    // Must follow the loop, which has just given the preview white like every other control; this
    // puts the user's list colours back on it.
    RefreshPreviewColours();
}

void CDisplay::RefreshPreviewColours() {
    Item(kPreviewId).SetColours(m_textColor.ToColourRef(), m_backColor.ToColourRef(), true);
}

void CDisplay::ApplyTooltips() {
    for (const auto& [id, text] : kTooltips)
        Item(id).SetTooltip(m_translation.GetText(text));
}

void CDisplay::ApplyTexts() {
    for (const auto& [id, text] : kCaptions)
        Item(id).SetText(m_translation.GetText(text));
    Item(kPreviewId).SetText(m_translation.GetText(kPreviewFirstText));
    ui::TreeView& tree = Tree(kColumnTreeId);
    // The marks are read before DeleteAllItems and set again on the new items. Item i is inserted
    // at position i, so mark i stays with column i.
    std::array<bool, kColumnCount> checks{};
    for (int i = 0; i < kColumnCount; ++i)
        checks[i] = tree.GetCheck(i);
    tree.DeleteAllItems();
    for (int i = 0; i < kColumnCount; ++i) {
        // Column i has text id 50 + 2*i, so the last column, i = 14, has 78.
        tree.InsertItem(m_translation.GetText(kFirstColumnText + 2 * i));
        tree.SetCheck(i, checks[i]);
    }
}

void CDisplay::LoadDisplaySettings() {
    const std::u16string value = m_settings.ReadSetting(kDisplaySettingsKey);
    for (int i = 0; i < kColumnCount; ++i) {
        // Only an explicit '0' hides a column. For the value "10", column 0 is shown, column 1 is
        // hidden and columns 2..14 are shown because the value is too short; an empty value shows
        // all fifteen.
        const bool hidden = static_cast<size_t>(i) < value.size() && value[i] == u'0';
        Tree(kColumnTreeId).SetCheck(i, !hidden);
    }
}

void CDisplay::SaveDisplaySettings() {
    std::u16string value;
    for (int i = 0; i < kColumnCount; ++i)
        value += Tree(kColumnTreeId).GetCheck(i) ? u'1' : u'0';
    m_settings.WriteSetting(kDisplaySettingsKey, value);
}

void CDisplay::SetAllChecks(bool checked) {
    for (int i = 0; i < kColumnCount; ++i)
        Tree(kColumnTreeId).SetCheck(i, checked);
}

void CDisplay::OnSelectAll() {
    SetAllChecks(true);
}

void CDisplay::OnSelectNone() {
    SetAllChecks(false);
}

void CDisplay::ChooseListColour(RgbColour& colour) {
    // An empty result means the choice was cancelled: colour keeps its value, but the preview
    // below is still reset and repainted.
    if (const auto chosen = ui::CurrentHost().ChooseColour(colour.ToColourRef())) {
        const std::u16string hex = PowerClass::ColorToHex(*chosen);
        // The chosen colour is turned into hex text, and its first, middle and last two digits
        // become the three components in that order.
        const std::u16string_view digits = hex;
        colour = {PowerClass::HexToInt(digits.substr(0, 2)),
                  PowerClass::HexToInt(digits.substr(2, 2)),
                  PowerClass::HexToInt(digits.substr(4, 2))};
    }
    Item(kPreviewId).SetText(kPreviewText);
    RefreshPreviewColours();
}

void CDisplay::OnBackgroundColor() {
    ChooseListColour(m_backColor);
}

void CDisplay::OnTextColor() {
    ChooseListColour(m_textColor);
}

void CDisplay::ShowStartFlags(std::u16string_view options) {
    // Each box shows whether its flag is on in the "Options" text passed in.
    Item(kStartMaximizedId).SetCheck(OptionIsOn(options, kStartMaximizedFlag));
    Item(kKeepColumnWidthsId).SetCheck(OptionIsOn(options, kKeepColumnWidthsFlag));
}

void CDisplay::StoreStartFlags(std::u16string& options) const {
    // Only these two flags are set from the boxes.
    SetOption(options, kStartMaximizedFlag, Item(kStartMaximizedId).checked());
    SetOption(options, kKeepColumnWidthsFlag, Item(kKeepColumnWidthsId).checked());
}

}  // namespace corvana
