#pragma once
// Dialog and menu templates as data: every page and dialog is built from one. Positions and sizes
// are in dialog units; a backend converts them with its font's metrics. Each template lives beside
// the page that owns it, written with the builders below from that page's id constants.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/Geometry.h"

namespace corvana::ui {

enum class ControlKind {
    Button,
    DefaultButton,
    CheckBox,
    Label,
    GroupBox,
    Edit,
    ListView,
    TreeView,
    UpDown,
    ComboBox,
    TabControl,
    Icon,
};

// Style flags of a control template.
enum ControlStyle : uint32_t {
    kNoStyle = 0,
    kMultiLine = 1u << 0,     // edit: several lines; check box: text wraps
    kPassword = 1u << 1,      // edit: shows every character as "*"
    kCentred = 1u << 2,       // text centred
    kRightAligned = 1u << 3,  // label text at the right
    kVerticalScroll = 1u << 4,
    kAutoHorizontalScroll = 1u << 5,
    kTextAtTop = 1u << 6,   // check box: text aligned at the top
    kSortedList = 1u << 7,  // combo box: list kept sorted
    kBorder = 1u << 8,
    kWantReturn = 1u << 9,  // multi-line edit: Enter starts a new line
};

struct ControlTemplate {
    int id = 0;
    ControlKind kind = ControlKind::Label;
    uint32_t style = kNoStyle;
    std::u16string text;
    Rect rect;      // dialog units
    int buddy = 0;  // up-down control: the edit it writes its position into
};

struct DialogTemplate {
    int id = 0;
    std::u16string caption;
    int width = 0;  // dialog units
    int height = 0;
    bool child = false;        // a page inside another window, without frame or caption
    bool minMaxBoxes = false;  // minimise and maximise boxes
    int icon = 0;              // window icon resource, 0 for none
    std::vector<ControlTemplate> controls;
};

struct MenuItem {
    std::u16string text;  // empty with separator
    int command = 0;      // 0 for a submenu or separator
    bool separator = false;
    int bitmap = 0;                  // picture beside the entry, 0 for none
    std::vector<MenuItem> children;  // a cascading submenu
    std::u16string accelerator;      // the key that runs the command, e.g. "Ctrl+Q"; empty: none
};

struct MenuTemplate {
    int id = 0;
    std::vector<MenuItem> items;  // the bar's entries, or for a popup menu: one entry holding it
};

// Builders that keep a template written as code short.
// A page shown inside another window: no frame, caption or icon.
inline DialogTemplate PageTemplate(int id, int width, int height,
                                   std::vector<ControlTemplate> controls) {
    return DialogTemplate{id, u"", width, height, true, false, 0, std::move(controls)};
}
// A window of its own with a caption and the window icon `icon`.
inline DialogTemplate WindowTemplate(int id, std::u16string caption, int width, int height,
                                     int icon, std::vector<ControlTemplate> controls,
                                     bool minMaxBoxes = false) {
    return DialogTemplate{id,    std::move(caption), width, height,
                          false, minMaxBoxes,        icon,  std::move(controls)};
}
inline ControlTemplate ControlAt(int id, ControlKind kind, std::u16string text, Rect rect,
                                 uint32_t style = kNoStyle) {
    return ControlTemplate{id, kind, style, std::move(text), rect, 0};
}
inline MenuItem MenuCommand(std::u16string text, int command, std::u16string accelerator = {}) {
    return MenuItem{std::move(text), command, false, 0, {}, std::move(accelerator)};
}
inline MenuItem MenuSeparator() {
    return MenuItem{u"", 0, true, 0, {}, {}};
}
inline MenuItem Submenu(std::u16string text, std::vector<MenuItem> children) {
    return MenuItem{std::move(text), 0, false, 0, std::move(children), {}};
}

}  // namespace corvana::ui
