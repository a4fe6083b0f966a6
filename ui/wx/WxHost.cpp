/*
 * Connects dialogs to wxWidgets windows. Attach builds a WxDialogPeer and the control peers with
 * dialog units measured lazily, and Detach retires the dialog's timers and closes its peer. Modal
 * runs and popup menus go through the peer, which is found by a dynamic_cast on the dialog's peer.
 * Timers are kept per dialog and id. The remaining services forward to members or the platform.
 */
#include "ui/wx/WxHost.h"

#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "platform/Platform.h"
#include "ui/Dialog.h"
#include "ui/wx/WxDialogPeer.h"
#include "ui/wx/WxMenus.h"
#include "ui/wx/WxPeerFactory.h"

namespace corvana::ui {

// Calls Dialog::Timer with its id on each tick. It keeps a reference to the dialog, and Detach
// retires every timer of a dialog before that dialog's peer closes.
class WxHost::DialogTimer : public wxTimer {
public:
    DialogTimer(Dialog& dialog, int id) : m_dialog(dialog), m_id(id) {}
    void Notify() override { m_dialog.Timer(m_id); }

private:
    Dialog& m_dialog;
    int m_id;
};

WxHost::WxHost() : m_later(std::make_unique<wxEvtHandler>()) {}

WxHost::~WxHost() = default;

WxDialogPeer* WxHost::PeerOf(const Dialog& dialog) {
    return dynamic_cast<WxDialogPeer*>(dialog.peer());
}

wxWindow* WxHost::WindowOf(const Dialog& dialog) {
    WxDialogPeer* peer = PeerOf(dialog);
    return peer ? peer->client() : nullptr;
}

const WxDialogUnits& WxHost::units() const {
    // Measured once, on first use, from the default GUI font; later calls return the same units.
    if (!m_units) {
        m_units = std::make_unique<WxDialogUnits>(
            WxDialogUnits::Of(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)));
    }
    return *m_units;
}

// A page is placed in its parent's client area, or gets null if the parent has no peer. A
// top-level dialog is owned by the top-level window around its parent's client, or failing that by
// ActiveTopLevel.
wxWindow* WxHost::ParentWindowFor(const Dialog& dialog) const {
    WxDialogPeer* parentPeer = dialog.parent() ? PeerOf(*dialog.parent()) : nullptr;
    if (dialog.templ().child)
        return parentPeer ? parentPeer->client() : nullptr;
    if (parentPeer && parentPeer->client())
        return wxGetTopLevelParent(parentPeer->client());
    return ActiveTopLevel();
}

void WxHost::Attach(Dialog& dialog) {
    // The control widgets are made as children of the new peer's client, so the peer is created
    // first and handed to the dialog last.
    auto peer = std::make_unique<WxDialogPeer>(dialog, units(), ParentWindowFor(dialog));
    wxWindow* client = peer->client();
    for (const auto& control : dialog.controls())
        control->AttachPeer(MakeControlPeer(*control, units(), client));
    dialog.AttachPeer(std::move(peer));
}

void WxHost::Detach(Dialog& dialog) {
    // The next position is taken before RetireTimer erases the entry, because erasing invalidates
    // that iterator.
    for (auto timer = m_timers.begin(); timer != m_timers.end();) {
        auto next = std::next(timer);
        if (timer->first.first == &dialog)
            RetireTimer(timer);
        timer = next;
    }
    if (WxDialogPeer* peer = PeerOf(dialog))
        peer->Close();
}

int WxHost::RunModal(Dialog& dialog) {
    WxDialogPeer* peer = PeerOf(dialog);
    return peer ? peer->RunModal() : kIdCancel;
}

void WxHost::EndModal(Dialog& dialog, int result) {
    if (WxDialogPeer* peer = PeerOf(dialog))
        peer->EndModal(result);
}

void WxHost::StartTimer(Dialog& dialog, int id, int milliseconds) {
    // A timer belongs to a window; a dialog without one has none.
    if (!PeerOf(dialog))
        return;
    // operator[] makes an empty entry for a new key. A second StartTimer with the same dialog and
    // id restarts the existing timer with the new interval.
    auto& timer = m_timers[{&dialog, id}];
    if (!timer)
        timer = std::make_unique<DialogTimer>(dialog, id);
    timer->Start(milliseconds);
}

void WxHost::StopTimer(Dialog& dialog, int id) {
    const auto timer = m_timers.find({&dialog, id});
    if (timer != m_timers.end())
        RetireTimer(timer);
}

void WxHost::RetireTimer(std::map<TimerKey, std::unique_ptr<DialogTimer>>::iterator timer) {
    timer->second->Stop();
    m_retiredTimers.push_back(std::move(timer->second));
    m_timers.erase(timer);
    // Only the first retirement since the last clear queues a clear. Stopping two timers in one
    // tick queues one call, and that call frees both.
    if (m_retiredTimers.size() == 1)
        m_later->CallAfter([this] { m_retiredTimers.clear(); });
}

void WxHost::TrackPopupMenu(const MenuTemplate& menu, Dialog& owner, int x, int y) {
    wxWindow* window = WindowOf(owner);
    if (!window)
        return;
    std::unique_ptr<wxMenu> popup = BuildPopupMenu(menu);
    const int chosen =
        window->GetPopupMenuSelectionFromUser(*popup, window->ScreenToClient({x, y}));
    // A dismissed menu gives wxID_NONE, which becomes command 0; a zero command never reaches the
    // dialog.
    const int command = chosen == wxID_NONE ? 0 : CommandOfMenuId(chosen);
    if (command != 0)
        owner.Command(command);
}

Rect WxHost::DialogToPixels(const Dialog&, Rect dialogUnits) const {
    return units().ToPixels(dialogUnits);
}

Answer WxHost::MessageBox(const MessageRequest& request) {
    return m_services.MessageBox(request);
}

std::optional<std::u16string> WxHost::OpenFile(const FileRequest& request) {
    return m_services.OpenFile(request);
}

std::optional<std::u16string> WxHost::SaveFile(const FileRequest& request) {
    return m_services.SaveFile(request);
}

std::optional<SaveChoice> WxHost::SaveFileOfType(const FileRequest& request) {
    return m_services.SaveFileOfType(request);
}

std::optional<std::u16string> WxHost::ChooseFolder(std::u16string_view title) {
    return m_services.ChooseFolder(title);
}

std::optional<ColourRef> WxHost::ChooseColour(ColourRef current) {
    return m_services.ChooseColour(current);
}

std::optional<PrintChoice> WxHost::PrintDialog() {
    return m_printing.PrintDialog();
}

std::unique_ptr<PrintDevice> WxHost::CreatePrintDevice(const PrintChoice& choice) {
    return m_printing.CreatePrintDevice(choice);
}

bool WxHost::SetClipboardText(std::string_view bytes) {
    return m_services.SetClipboardText(bytes);
}

bool WxHost::ShellOpen(std::u16string_view target) {
    return CurrentPlatform().ShellOpen(target);
}

}  // namespace corvana::ui
