#pragma once
// The window of a dialog. A page (a child template) is a panel inside its parent's client area;
// a top-level dialog is a wxDialog, or a wxFrame when it is an application window (minimise and
// maximise boxes, a menu bar), since only a frame holds a menu bar and can be maximised.
//
// Everything the user does to the window itself comes back through the Dialog entry points:
// the close box, resizing, menu commands and a right click on the background. Enter, Escape
// and F1 go to the innermost dialog around the focus, so the page that holds the focus answers
// them (its default button, its cancel, its help); a focused push button takes Enter
// itself, and a multi-line edit that wants Enter keeps it (WxEditPeer).
//
// A page lies at its template place (10, 23 dialog units) in its parent until the program
// moves it, and is raised when shown, so that it lies over the parent's tab control.

#include <wx/event.h>
#include <wx/weakref.h>

#include <optional>

#include "ui/Dialog.h"
#include "ui/wx/WxDialogUnits.h"

class wxEventLoopBase;
class wxTopLevelWindow;
class wxWindow;

namespace corvana::ui {

class WxDialogPanel;

class WxDialogPeer : public DialogPeer, public wxEvtHandler {
public:
    // parentClient: the parent's client area for a page, or the owner window (may be null) of a
    // top-level dialog.
    WxDialogPeer(Dialog& dialog, const WxDialogUnits& units, wxWindow* parentClient);
    ~WxDialogPeer() override;

    void Update(Dialog& dialog, DialogAspect aspect) override;
    // Where the dialog's controls live; null once the window is gone.
    wxWindow* client() const;
    wxTopLevelWindow* topLevel() const;

    // Shows a top-level dialog and runs events until EndModal; returns its result.
    int RunModal();
    void EndModal(int result);
    // Hides the windows and lets the toolkit destroy them once no event of theirs is running.
    void Close();

private:
    void CreateTopLevel(wxWindow* owner);
    void CreatePage(wxWindow* parentClient);
    bool IsFrame() const;
    wxRect PageRect() const;
    wxSize TemplateClientSize() const;
    void ApplyGeometry();
    void ApplyCaption();
    void ApplyVisible();
    void ApplyMenu();
    void ApplyMaximized();
    void ApplyMinimumSize();
    void ReportPlace();
    void ApplyBackColour();
    int RunFrameModal();

    void OnCharHook(wxKeyEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMove(wxMoveEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);

    Dialog& m_dialog;
    const WxDialogUnits& m_units;
    wxWeakRef<wxWindow> m_top;     // null for a page
    wxWeakRef<wxWindow> m_client;  // a WxDialogPanel
    wxSize m_reportedClientSize;
    bool m_reportsResize = false;
    wxEventLoopBase* m_frameLoop = nullptr;
    std::optional<int> m_result;
    std::optional<ColourRef> m_shownBackColour;
};

}  // namespace corvana::ui
