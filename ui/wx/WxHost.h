#pragma once
// The host with real windows (wxWidgets). Dialogs get windows and their controls widgets;
// modal dialogs run a nested event loop until EndModal; timers are toolkit timers; the modal
// services are the toolkit's common dialogs.
//
// REQUIRES: a wxApp that has been initialised (wxEntryStart or wxIMPLEMENT_APP) before the first
// dialog is created, and every dialog destroyed before the toolkit is cleaned up.

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ui/Host.h"
#include "ui/wx/WxDialogUnits.h"
#include "ui/wx/WxModalServices.h"
#include "ui/wx/WxPrinting.h"
#include "ui/wx/WxProgress.h"

class wxEvtHandler;
class wxWindow;

namespace corvana::ui {

class WxDialogPeer;

class WxHost : public Host {
public:
    WxHost();
    ~WxHost() override;

    void Attach(Dialog& dialog) override;
    void Detach(Dialog& dialog) override;
    int RunModal(Dialog& dialog) override;
    void EndModal(Dialog& dialog, int result) override;
    void StartTimer(Dialog& dialog, int id, int milliseconds) override;
    void StopTimer(Dialog& dialog, int id) override;
    void TrackPopupMenu(const MenuTemplate& menu, Dialog& owner, int x, int y) override;
    Rect DialogToPixels(const Dialog& dialog, Rect units) const override;

    Answer MessageBox(const MessageRequest& request) override;
    std::optional<std::u16string> OpenFile(const FileRequest& request) override;
    std::optional<std::u16string> SaveFile(const FileRequest& request) override;
    std::optional<SaveChoice> SaveFileOfType(const FileRequest& request) override;
    std::optional<std::u16string> ChooseFolder(std::u16string_view title) override;
    std::optional<ColourRef> ChooseColour(ColourRef current) override;
    std::optional<PrintChoice> PrintDialog() override;
    std::unique_ptr<PrintDevice> CreatePrintDevice(const PrintChoice& choice) override;
    bool SetClipboardText(std::string_view bytes) override;
    bool ShellOpen(std::u16string_view target) override;
    void BeginProgress(std::u16string_view title, bool cancellable) override {
        m_progress.Begin(title, cancellable);
    }
    bool UpdateProgress(uint64_t done, uint64_t total) override {
        return m_progress.Update(done, total);
    }
    void EndProgress() override { m_progress.End(); }

    // The window of a created dialog (its client area); null when it has none.
    static wxWindow* WindowOf(const Dialog& dialog);

private:
    class DialogTimer;
    using TimerKey = std::pair<const Dialog*, int>;

    static WxDialogPeer* PeerOf(const Dialog& dialog);
    const WxDialogUnits& units() const;
    wxWindow* ParentWindowFor(const Dialog& dialog) const;
    void RetireTimer(std::map<TimerKey, std::unique_ptr<DialogTimer>>::iterator timer);

    mutable std::unique_ptr<WxDialogUnits> m_units;
    std::map<TimerKey, std::unique_ptr<DialogTimer>> m_timers;
    // Stopped timers wait here until the event loop turns: a timer may be stopped from its own
    // tick, while the toolkit still uses it.
    std::vector<std::unique_ptr<DialogTimer>> m_retiredTimers;
    std::unique_ptr<wxEvtHandler> m_later;
    WxModalServices m_services;
    WxPrinting m_printing;
    WxProgress m_progress;
};

}  // namespace corvana::ui
