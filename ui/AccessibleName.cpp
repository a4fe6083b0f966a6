#include "ui/AccessibleName.h"

#include "ui/Control.h"
#include "ui/Dialog.h"

namespace corvana::ui {
namespace {

// "&Add Entry" -> "Add Entry"; "&&" stands for one "&".
std::u16string WithoutMnemonics(std::u16string_view text) {
    std::u16string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        plain += text[i];
    }
    return plain;
}

bool IsField(ControlKind kind) {
    switch (kind) {
        case ControlKind::Edit:
        case ControlKind::ComboBox:
        case ControlKind::ListView:
        case ControlKind::TreeView:
        case ControlKind::UpDown:
            return true;
        default:
            return false;
    }
}

// The text of the label (or check box, whose text then describes the field after it) that comes
// before control in its dialog's layout; empty when none does, or another field comes between.
std::u16string LabelBefore(const Control& control) {
    const auto& controls = control.owner().controls();
    const Control* label = nullptr;
    for (const auto& other : controls) {
        if (other.get() == &control)
            break;
        if (other->kind() == ControlKind::Label || other->kind() == ControlKind::CheckBox)
            label = other.get();
        else if (IsField(other->kind()))
            label = nullptr;
    }
    return label ? WithoutMnemonics(label->text()) : std::u16string();
}

}  // namespace

std::u16string AccessibleName(const Control& control) {
    if (!control.accessibleName().empty())
        return control.accessibleName();
    // An up-down control goes with the edit it writes its number into.
    if (control.kind() == ControlKind::UpDown && control.templ().buddy != 0) {
        if (const Control* buddy = control.owner().FindControl(control.templ().buddy))
            return AccessibleName(*buddy);
    }
    std::u16string name =
        IsField(control.kind()) ? LabelBefore(control) : WithoutMnemonics(control.text());
    if (name.empty())
        name = control.tooltip();
    if (name.empty())
        name = control.owner().caption();
    return name;
}

}  // namespace corvana::ui
