#pragma once
// The name assistive technology (a screen reader) gives a control: what it says for the control
// when the control gets the focus.

#include <string>

namespace corvana::ui {

class Control;

// A control given a name of its own (Control::SetAccessibleName) has that name. Otherwise a
// control with a text of its own (button, check box, label, group box) is named by that text
// without its mnemonic marks; a field without one (edit, combo box, list, tree, up-down control)
// by the text of the label (or check box) before it in its dialog's layout, else by its
// tooltip; a control
// that has neither by its dialog's caption.
std::u16string AccessibleName(const Control& control);

}  // namespace corvana::ui
