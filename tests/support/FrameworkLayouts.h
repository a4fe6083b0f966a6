#pragma once
// Layouts for the dialog framework's own tests (headless and wx): one of each kind of window the
// program builds, with every kind of control, so that ui/ is tested without the pages above it.

#include "ui/Template.h"

namespace corvana::ui::testing {

inline constexpr int kTabsId = 1000;
inline constexpr int kListId = 1001;
inline constexpr int kNameId = 1004;  // a single-line edit
inline constexpr int kHeadingId = 1013;
inline constexpr int kNotesId = 1019;  // a multi-line edit that takes Enter
inline constexpr int kSpinId = 1020;
inline constexpr int kNumberId = 1021;  // the spin's buddy
inline constexpr int kButtonId = 1022;
inline constexpr int kPasswordId = 1035;
inline constexpr int kWrappedCheckId = 1040;
inline constexpr int kComboId = 1059;
inline constexpr int kCheckId = 1060;
inline constexpr int kTreeId = 1062;
inline constexpr int kIconId = 1100;

// A main window: a tab control whose page area takes the pages below.
inline DialogTemplate WindowLayout() {
    return WindowTemplate(1, u"Test window", 422, 270, 128,
                          {ControlAt(kTabsId, ControlKind::TabControl, u"", {7, 7, 406, 256})},
                          true);
}

// A page with a heading, edits, a spin with its buddy and a button.
inline DialogTemplate FormLayout() {
    constexpr uint32_t kField = kAutoHorizontalScroll | kBorder;
    ControlTemplate spin = ControlAt(kSpinId, ControlKind::UpDown, u"", {278, 170, 11, 12});
    spin.buddy = kNumberId;
    return PageTemplate(
        2, 399, 193,
        {ControlAt(kHeadingId, ControlKind::Label, u"", {7, 7, 385, 11}),
         ControlAt(kNameId, ControlKind::Edit, u"", {76, 22, 90, 13}, kField),
         ControlAt(kNotesId, ControlKind::Edit, u"", {182, 106, 210, 40},
                   kMultiLine | kVerticalScroll | kWantReturn | kBorder),
         ControlAt(kNumberId, ControlKind::Edit, u"", {239, 170, 39, 12}, kBorder), spin,
         ControlAt(kButtonId, ControlKind::Button, u"&Add", {302, 166, 90, 20})});
}

inline DialogTemplate ListLayout() {
    return PageTemplate(
        3, 399, 237, {ControlAt(kListId, ControlKind::ListView, u"", {7, 7, 317, 223}, kBorder)});
}

inline DialogTemplate TreeLayout() {
    return PageTemplate(
        4, 399, 193, {ControlAt(kTreeId, ControlKind::TreeView, u"", {14, 20, 176, 140}, kBorder)});
}

// A plain check box and one whose long text wraps.
inline DialogTemplate ChecksLayout() {
    return PageTemplate(
        5, 399, 193,
        {ControlAt(kCheckId, ControlKind::CheckBox, u"Use &program folder", {21, 57, 274, 11}),
         ControlAt(kWrappedCheckId, ControlKind::CheckBox,
                   u"Remind to create a backup of address data after ... days:", {21, 98, 142, 25},
                   kMultiLine | kTextAtTop)});
}

// A modal prompt with OK, Cancel and a password edit.
inline DialogTemplate PromptLayout() {
    return WindowTemplate(
        6, u"Prompt", 186, 75, 128,
        {ControlAt(kIdOk, ControlKind::DefaultButton, u"OK", {129, 54, 50, 14}),
         ControlAt(kIdCancel, ControlKind::Button, u"Cancel", {72, 54, 50, 14}),
         ControlAt(kPasswordId, ControlKind::Edit, u"", {7, 32, 172, 13},
                   kPassword | kAutoHorizontalScroll | kBorder),
         ControlAt(kHeadingId, ControlKind::Label, u"Please enter:", {7, 7, 172, 17}, kMultiLine)});
}

// A modal dialog with a sorted combo box.
inline DialogTemplate ComboLayout() {
    return WindowTemplate(
        7, u"Choice", 226, 81, 128,
        {ControlAt(kIdOk, ControlKind::DefaultButton, u"OK", {169, 60, 50, 14}),
         ControlAt(kHeadingId, ControlKind::GroupBox, u"Please select", {7, 7, 212, 45}),
         ControlAt(kComboId, ControlKind::ComboBox, u"", {17, 24, 192, 100},
                   kSortedList | kVerticalScroll)});
}

// A modal box with an icon, a text and OK.
inline DialogTemplate IconLayout() {
    return WindowTemplate(
        8, u"About", 235, 55, 128,
        {ControlAt(kIconId, ControlKind::Icon, u"", {11, 14, 21, 20}),
         ControlAt(kHeadingId, ControlKind::Label, u"Version 7.00", {42, 14, 186, 8}),
         ControlAt(kIdOk, ControlKind::DefaultButton, u"OK", {178, 36, 50, 14})});
}

}  // namespace corvana::ui::testing
