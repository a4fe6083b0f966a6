#pragma once
// Names and roles for assistive technology. The toolkit names buttons and check boxes by their
// labels itself; fields and lists get the names of ui/AccessibleName.h here,
// both as the window's name and as the accessible object's name the screen reader speaks.

class wxString;
class wxWindow;

namespace corvana::ui {

class Dialog;

void SetAccessibleName(wxWindow* window, const wxString& name);
// Names every control of dialog that has a window.
void NameControls(const Dialog& dialog);

}  // namespace corvana::ui
