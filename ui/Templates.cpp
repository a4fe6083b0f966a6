// Every dialog and menu of the program as data.

#include <map>
#include <stdexcept>

#include "ui/Template.h"

namespace corvana::ui {
namespace {

using K = ControlKind;

// Works like ControlAt, with no buddy and the style last, so most controls can leave it out.
ControlTemplate C(int id, K kind, std::u16string text, Rect rect, uint32_t style = kNoStyle) {
    return ControlTemplate{id, kind, style, std::move(text), rect, 0};
}

// Each DialogTemplate here is filled in field order: id, caption, width, height, child,
// minMaxBoxes, icon, controls; this one is a framed window with window icon 128 and no minimise or
// maximise boxes.
DialogTemplate About() {
    return {100,
            u"About Tessalynx Corvana Peoplefile",
            235,
            55,
            false,
            false,
            128,
            {C(1100, K::Icon, u"", {11, 14, 21, 20}),
             C(1101, K::Label, u"Tessalynx Corvana Peoplefile Version 7.00", {42, 14, 186, 8}),
             C(1102, K::Label, u"Copyright (C) Tessalynx", {42, 26, 186, 8}),
             C(kIdOk, K::DefaultButton, u"OK", {178, 36, 50, 14})}};
}

// The only template here with minMaxBoxes set; its one control, a tab control, nearly fills the
// 422 by 270 units, leaving 7 units at the left, top and bottom and 9 at the right.
DialogTemplate MainWindow() {
    return {102,   u"Tessalynx Corvana Peoplefile 7",
            422,   270,
            false, true,
            128,   {C(1000, K::TabControl, u"", {7, 7, 406, 256})}};
}

// A child page, so it has no frame, caption or icon; it holds a bordered list view beside a column
// of buttons.
DialogTemplate ListPage() {
    return {138,
            u"",
            399,
            237,
            true,
            false,
            0,
            {C(1001, K::ListView, u"", {7, 7, 317, 223}, kBorder),
             C(1005, K::Button, u"&Add Entry", {327, 7, 70, 15}),
             C(1003, K::Button, u"&Edit Entry", {327, 27, 70, 15}),
             C(1004, K::Button, u"&Remove Entry", {327, 47, 70, 15}),
             C(1061, K::Label, u"", {331, 78, 58, 64}),
             C(1007, K::Button, u"&Copy Entry", {327, 195, 70, 15}),
             C(1006, K::Button, u"&Print Addresses", {327, 215, 70, 15})}};
}

DialogTemplate SearchAddEditPage() {
    // Built step by step rather than as one literal, because its two label-and-edit columns come
    // from loops.
    DialogTemplate page{139, u"", 399, 193, true, false, 0, {}};
    auto& c = page.controls;
    const char16_t* leftLabels[] = {u"First Name:", u"Last Name:",        u"Company:",
                                    u"Address 1:",  u"Address 2:",        u"Town:",
                                    u"ZIP:",        u"State / Province:", u"Country:"};
    const char16_t* rightLabels[] = {u"Phone:", u"Fax:", u"Mobile:", u"E-Mail:", u"Website:"};
    c.push_back(C(1013, K::Label, u"", {7, 7, 385, 11}));
    // Nine rows: label ids 1038 to 1046 and edit ids 1004 to 1012 pair up by k, each row 14 units
    // lower and each edit starting 3 units above its label; the seventh edit (k == 6) is 40 wide
    // instead of 90.
    for (int k = 0; k < 9; ++k) {
        c.push_back(C(1038 + k, K::Label, leftLabels[k], {7, 25 + 14 * k, 59, 8}));
        c.push_back(C(1004 + k, K::Edit, u"", {76, 22 + 14 * k, k == 6 ? 40 : 90, 13},
                      kAutoHorizontalScroll | kBorder));
    }
    // Five rows on the right keep the same spacing, with label ids 1047 to 1051 and edit ids 1014
    // to 1018, so no id clashes with the left column or with the top label 1013.
    for (int k = 0; k < 5; ++k) {
        c.push_back(C(1047 + k, K::Label, rightLabels[k], {183, 25 + 14 * k, 59, 8}));
        c.push_back(
            C(1014 + k, K::Edit, u"", {252, 22 + 14 * k, 90, 13}, kAutoHorizontalScroll | kBorder));
    }
    c.push_back(C(1052, K::Label, u"More Info:", {183, 95, 160, 8}));
    // Takes several lines with a vertical scroll bar, and Enter starts a new line in it.
    c.push_back(C(1019, K::Edit, u"", {182, 106, 210, 40},
                  kMultiLine | kVerticalScroll | kWantReturn | kBorder));
    c.push_back(C(1025, K::Label, u"Currently showing entry:", {115, 172, 117, 10}, kRightAligned));
    c.push_back(C(1021, K::Edit, u"", {239, 170, 39, 12}, kBorder));
    ControlTemplate spin = C(1020, K::UpDown, u"", {278, 170, 11, 12});
    // The up-down control writes its position into edit 1021, the box placed just before it.
    spin.buddy = 1021;
    c.push_back(spin);
    c.push_back(C(1022, K::Button, u"&Add New", {302, 166, 90, 20}));
    c.push_back(C(1024, K::Button, u"&Search for Addresses", {7, 166, 108, 20}));
    return page;
}

DialogTemplate OptionsPage() {
    // Check boxes with this style wrap their text and align it at the top, which suits the long
    // captions below.
    const uint32_t wrap = kMultiLine | kTextAtTop;
    return {140,
            u"",
            399,
            193,
            true,
            false,
            0,
            {C(1037, K::GroupBox, u"Data Base Location", {7, 7, 385, 70}),
             C(1036, K::Label, u"Path to the data base file.", {21, 21, 315, 10}),
             C(1029, K::Edit, u"", {21, 38, 274, 13}, kAutoHorizontalScroll | kBorder),
             C(1030, K::Button, u"&Browse", {303, 37, 80, 15}),
             C(1060, K::CheckBox, u"Use &program folder as data base path", {21, 57, 274, 11}),
             C(1032, K::GroupBox, u"Security", {7, 85, 188, 101}),
             C(1040, K::CheckBox, u"Remind to create a backup of address data after ... days:",
               {21, 98, 142, 25}, wrap),
             C(1041, K::Edit, u"", {162, 100, 24, 12}, kCentred | kBorder),
             C(1026, K::CheckBox, u"Protect access to this program with a personal password",
               {21, 122, 167, 20}, wrap),
             C(1033, K::Label, u"Enter Password:", {31, 156, 74, 9}),
             C(1028, K::Edit, u"", {118, 154, 70, 12}, kPassword | kAutoHorizontalScroll | kBorder),
             C(1034, K::Label, u"Repeat Password:", {31, 169, 74, 9}),
             C(1027, K::Edit, u"", {118, 168, 70, 12}, kPassword | kAutoHorizontalScroll | kBorder),
             C(1042, K::Label, u"", {31, 143, 157, 9}),
             C(1035, K::GroupBox, u"Behaviour at program startup", {204, 85, 188, 101}),
             C(1031, K::CheckBox, u"Re-load last sorting order", {209, 104, 167, 11}, wrap),
             C(1038, K::CheckBox, u"Re-load last search settings", {209, 130, 167, 10}, wrap),
             C(1039, K::CheckBox, u"Start program with Windows automatically", {209, 156, 167, 17},
               wrap)}};
}

DialogTemplate PasswordPrompt() {
    // A framed window with OK as the default button and Cancel; the edit shows each typed
    // character as "*".
    return {
        142,
        u"Tessalynx Corvana Peoplefile",
        186,
        75,
        false,
        false,
        128,
        {C(kIdOk, K::DefaultButton, u"OK", {129, 54, 50, 14}),
         C(kIdCancel, K::Button, u"Cancel", {72, 54, 50, 14}),
         C(1035, K::Edit, u"", {7, 32, 172, 13}, kPassword | kAutoHorizontalScroll | kBorder),
         C(1013, K::Label, u"Please enter your personal password to get access to this program:",
           {7, 7, 172, 17}, kMultiLine)}};
}

// A framed window whose only input is a sorted combo box with a vertical scroll bar, inside a
// group box.
DialogTemplate LanguageDialog() {
    return {157,
            u"Language Selection",
            226,
            81,
            false,
            false,
            128,
            {C(kIdOk, K::DefaultButton, u"OK", {169, 60, 50, 14}),
             C(1013, K::GroupBox, u"Please select your language", {7, 7, 212, 45}),
             C(1059, K::ComboBox, u"", {17, 24, 192, 100}, kSortedList | kVerticalScroll)}};
}

DialogTemplate DisplayPage() {
    // Control ids repeat across templates: 1059 and 1060 are group boxes here but a combo box and
    // a check box in LanguageDialog and OptionsPage, and 1039 is a check box on OptionsPage too.
    return {158,
            u"",
            399,
            193,
            true,
            false,
            0,
            {C(1059, K::GroupBox, u"Columns to be shown", {7, 7, 190, 179}),
             C(1062, K::TreeView, u"", {14, 20, 176, 140}, kBorder),
             C(1064, K::Button, u"Select &all", {14, 164, 84, 15}),
             C(1065, K::Button, u"Select &none", {106, 164, 84, 15}),
             C(1060, K::GroupBox, u"More Display Settings", {204, 7, 188, 179}),
             C(1039, K::CheckBox, u"Start with maximized window", {214, 22, 170, 12}),
             C(1066, K::CheckBox, u"Keep column width for next start", {214, 38, 170, 12}),
             C(1070, K::Label, u"List colors:", {214, 62, 170, 9}),
             C(1067, K::Edit, u"", {214, 74, 170, 16}, kCentred | kBorder),
             C(1068, K::Button, u"Background", {214, 98, 82, 15}),
             C(1069, K::Button, u"&Font", {302, 98, 82, 15})}};
}

// Menu builders local to this file, like the ones in Template.h, but leaving the accelerator
// empty, so none of these entries shows a key, and setting bitmap 0, so none shows a picture.
MenuItem Item(std::u16string text, int command) {
    return MenuItem{std::move(text), command, false, 0, {}};
}
MenuItem Separator() {
    return MenuItem{u"", 0, true, 0, {}};
}
MenuItem Submenu(std::u16string text, std::vector<MenuItem> children) {
    return MenuItem{std::move(text), 0, false, 0, std::move(children)};
}

// Each command is the number given with its Item; submenus and separators carry command 0.
MenuTemplate MenuBar() {
    return {137,
            {Submenu(u"&File",
                     {Submenu(u"&Import Addresses From ...",
                              {Item(u"*.csv", 32798), Item(u"*.sqlite", 32799)}),
                      Submenu(u"Export &All Addresses To ...",
                              {Item(u"  *.txt", 32789), Item(u"  *.csv", 32793),
                               Item(u"  *.sqlite", 32796)}),
                      Submenu(u"Export &Filtered Addresses To ...",
                              {Item(u"  *.txt", 32791), Item(u"  *.csv", 32794)}),
                      Separator(), Item(u"&Print All Addresses", 32787),
                      Item(u"P&rint Filtered Addresses", 32788), Separator(),
                      Item(u"  &Language Selection", 32784), Separator(), Item(u"  &Exit", 32772)}),
             Submenu(u"&View", {Item(u"  View &all", 32773), Item(u"  View &filtered", 32774),
                                Item(u"  &Search", 32775), Item(u"  Add/&Edit data", 32776),
                                Item(u"  &Display Settings", 32800), Item(u"  &Options", 32777)}),
             Submenu(u"&Help",
                     {Item(u"  Show &help file", 32781), Separator(),
                      Item(u"  Go to Tessalynx &website", 32782), Item(u"  &About", 32783)})}};
}

// A popup menu: its one entry holds the popup's items, and Host::TrackPopupMenu sends the chosen
// command to the owner.
MenuTemplate ListContextMenu() {
    return {165,
            {Submenu(u"List", {Item(u"&Add Entry", 32801), Item(u"&Edit Entry", 32802),
                               Item(u"&Remove Entry", 32803), Separator(),
                               Item(u"&Copy Entry", 32804), Item(u"&Print Entries", 32806)})}};
}

}  // namespace

const DialogTemplate& FindDialogTemplate(int id) {
    // The lambda runs once, on the first call; later calls only look up, and the returned
    // references stay valid for the rest of the program.
    static const std::map<int, DialogTemplate> templates = [] {
        std::map<int, DialogTemplate> all;
        // Each template is copied into the map, and emplace keeps the first of two equal ids.
        for (auto t : {About(), MainWindow(), ListPage(), SearchAddEditPage(), OptionsPage(),
                       PasswordPrompt(), LanguageDialog(), DisplayPage()}) {
            all.emplace(t.id, t);
        }
        return all;
    }();
    auto found = templates.find(id);
    // An id with no template throws std::out_of_range rather than returning anything.
    if (found == templates.end())
        throw std::out_of_range("no dialog template");
    return found->second;
}

const MenuTemplate& FindMenuTemplate(int id) {
    // Two function-local statics are built on the first call; the id is compared with each of
    // them, and any other id throws std::out_of_range.
    static const MenuTemplate bar = MenuBar();
    static const MenuTemplate context = ListContextMenu();
    if (id == bar.id)
        return bar;
    if (id == context.id)
        return context;
    throw std::out_of_range("no menu template");
}

}  // namespace corvana::ui
