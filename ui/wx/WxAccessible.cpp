#include "ui/wx/WxAccessible.h"

#include <dlfcn.h>
#include <wx/window.h>

#include "ui/AccessibleName.h"
#include "ui/Dialog.h"
#include "ui/wx/WxControlPeer.h"
#include "ui/wx/WxText.h"

namespace corvana::ui {
namespace {

// The accessibility calls of the toolkit underneath, looked up where the program runs: a
// toolkit without them leaves the names to the window names alone.
struct AccessibilityCalls {
    using GetAccessible = void* (*)(void* widget);
    using SetName = void (*)(void* accessible, const char* name);
    GetAccessible getAccessible = nullptr;
    SetName setName = nullptr;
};

template <class Function>
Function Lookup(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_DEFAULT, name));
}

const AccessibilityCalls& Calls() {
    static const AccessibilityCalls calls{
        Lookup<AccessibilityCalls::GetAccessible>("gtk_widget_get_accessible"),
        Lookup<AccessibilityCalls::SetName>("atk_object_set_name")};
    return calls;
}

void* AccessibleOf(wxWindow* window) {
    const AccessibilityCalls& calls = Calls();
    void* widget = window ? static_cast<void*>(window->GetHandle()) : nullptr;
    return calls.getAccessible && widget ? calls.getAccessible(widget) : nullptr;
}

}  // namespace

void SetAccessibleName(wxWindow* window, const wxString& name) {
    if (!window || name.empty())
        return;
    window->SetName(name);
    void* accessible = AccessibleOf(window);
    if (accessible && Calls().setName)
        Calls().setName(accessible, name.utf8_str());
}

void NameControls(const Dialog& dialog) {
    for (const auto& control : dialog.controls()) {
        if (control->kind() == ControlKind::TabControl)
            continue;  // the toolkit's notebook names each tab by its text
        if (auto* peer = dynamic_cast<WxControlPeer*>(control->peer()))
            SetAccessibleName(peer->window(), ToWx(AccessibleName(*control)));
    }
}

}  // namespace corvana::ui
