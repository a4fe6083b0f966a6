#include "ui/wx/WxDialogPeer.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textentry.h>
#include <wx/utils.h>

#include <algorithm>

#include "ui/wx/WxAccessible.h"
#include "ui/wx/WxArt.h"
#include "ui/wx/WxDialogPanel.h"
#include "ui/wx/WxMenus.h"
#include "ui/wx/WxText.h"

namespace corvana::ui {
namespace {

// Every page template of the program sits at this place in its parent, in dialog units.
constexpr int kPageX = 10;
constexpr int kPageY = 23;

constexpr long kFrameStyle =
    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER;

wxIconBundle WindowIcons(int iconId) {
    wxIconBundle icons;
    for (int side : {16, 32, 48}) {
        const wxIcon icon = IconForResource(iconId, wxSize(side, side));
        if (icon.IsOk())
            icons.AddIcon(icon);
    }
    return icons;
}

void DestroyLater(wxWindow* window) {
    if (!window)
        return;
    window->Hide();
    if (window->IsTopLevel()) {
        window->Destroy();
    } else if (wxTheApp) {
        wxTheApp->ScheduleForDestruction(window);
    } else {
        delete window;
    }
}

// The keys a page may act on; an edit field keeps them for its text.
std::optional<Key> PageKeyOf(const wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    if (modifiers == wxMOD_NONE && (key == WXK_DELETE || key == WXK_NUMPAD_DELETE))
        return Key::Delete;
    if (modifiers == wxMOD_NONE && key == WXK_F2)
        return Key::F2;
    if (modifiers == wxMOD_CONTROL && (key == 'C' || key == 'c'))
        return Key::CopyShortcut;
    return std::nullopt;
}

bool IsTextEntry(wxWindow* window) {
    return dynamic_cast<wxTextEntry*>(window) != nullptr;
}

// A window place that lies mostly off every screen (a screen since removed) goes to the middle
// of the main screen; a window larger than its screen is made to fit it.
wxRect OnScreen(wxRect place) {
    const int found = wxDisplay::GetFromPoint(place.GetTopLeft() + wxPoint(40, 20));
    const wxRect area = wxDisplay(found == wxNOT_FOUND ? 0 : found).GetClientArea();
    place.SetWidth(std::min(place.GetWidth(), area.GetWidth()));
    place.SetHeight(std::min(place.GetHeight(), area.GetHeight()));
    if (found == wxNOT_FOUND)
        place = place.CentreIn(area);
    return place;
}

}  // namespace

WxDialogPeer::WxDialogPeer(Dialog& dialog, const WxDialogUnits& units, wxWindow* parentClient)
    : m_dialog(dialog), m_units(units) {
    if (dialog.templ().child && parentClient) {
        CreatePage(parentClient);
    } else {
        CreateTopLevel(parentClient);
    }
    // Sizes the window took while it was made reach nobody: the dialog is not initialised yet.
    m_reportsResize = true;
}

WxDialogPeer::~WxDialogPeer() {
    Close();
}

bool WxDialogPeer::IsFrame() const {
    return m_dialog.templ().minMaxBoxes || m_dialog.menu().has_value();
}

void WxDialogPeer::CreateTopLevel(wxWindow* owner) {
    wxTopLevelWindow* top = nullptr;
    const wxString caption = ToWx(m_dialog.caption());
    if (IsFrame()) {
        top =
            new wxFrame(nullptr, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, kFrameStyle);
        top->Bind(wxEVT_MENU, &WxDialogPeer::OnMenu, this);
    } else {
        top = new wxDialog(owner, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
                           wxDEFAULT_DIALOG_STYLE);
    }
    if (m_dialog.templ().icon != 0)
        top->SetIcons(WindowIcons(m_dialog.templ().icon));
    top->Bind(wxEVT_CHAR_HOOK, &WxDialogPeer::OnCharHook, this);
    top->Bind(wxEVT_CLOSE_WINDOW, &WxDialogPeer::OnCloseWindow, this);
    top->Bind(wxEVT_SIZE, &WxDialogPeer::OnSize, this);
    top->Bind(wxEVT_MOVE, &WxDialogPeer::OnMove, this);
    m_top = top;

    auto* panel = new WxDialogPanel(top, m_dialog);
    panel->Bind(wxEVT_CONTEXT_MENU, &WxDialogPeer::OnContextMenu, this);
    m_client = panel;
    ApplyMenu();
    ApplyGeometry();
    top->CentreOnParent();
}

void WxDialogPeer::CreatePage(wxWindow* parentClient) {
    auto* panel = new WxDialogPanel(parentClient, m_dialog);
    panel->Hide();
    panel->Bind(wxEVT_CONTEXT_MENU, &WxDialogPeer::OnContextMenu, this);
    m_client = panel;
    ApplyGeometry();
}

wxWindow* WxDialogPeer::client() const {
    return m_client.get();
}

wxTopLevelWindow* WxDialogPeer::topLevel() const {
    return static_cast<wxTopLevelWindow*>(m_top.get());
}

wxRect WxDialogPeer::PageRect() const {
    const DialogTemplate& tmpl = m_dialog.templ();
    return ToWxRect(m_units.ToPixels(Rect{kPageX, kPageY, tmpl.width, tmpl.height}));
}

wxSize WxDialogPeer::TemplateClientSize() const {
    const Rect pixels =
        m_units.ToPixels(Rect{0, 0, m_dialog.templ().width, m_dialog.templ().height});
    return wxSize(pixels.width, pixels.height);
}

void WxDialogPeer::Update(Dialog&, DialogAspect aspect) {
    if (!client())
        return;
    ApplyBackColour();
    switch (aspect) {
        case DialogAspect::Visible:
            ApplyVisible();
            break;
        case DialogAspect::Caption:
            ApplyCaption();
            break;
        case DialogAspect::Geometry:
            ApplyGeometry();
            break;
        case DialogAspect::Menu:
            ApplyMenu();
            break;
        case DialogAspect::Maximized:
            ApplyMaximized();
            break;
        case DialogAspect::MinimumSize:
            ApplyMinimumSize();
            break;
        case DialogAspect::Colours:
            break;  // the background above
    }
}

void WxDialogPeer::ApplyGeometry() {
    const auto& moved = m_dialog.pixelRect();
    if (wxTopLevelWindow* top = topLevel()) {
        if (moved) {
            top->SetSize(OnScreen(ToWxRect(*moved)));
        } else {
            top->SetClientSize(TemplateClientSize());
        }
        // The size the window ends up with is reported once it shows (the window manager and
        // the menu bar have their say), so that the dialog lays itself out for it.
        m_reportedClientSize = wxDefaultSize;
        return;
    }
    client()->SetSize(moved ? ToWxRect(*moved) : PageRect());
}

void WxDialogPeer::ApplyMinimumSize() {
    wxTopLevelWindow* top = topLevel();
    const auto& minimum = m_dialog.minimumSize();
    if (!top || !minimum)
        return;
    top->SetMinClientSize(wxSize(minimum->width, minimum->height));
}

void WxDialogPeer::ApplyCaption() {
    if (wxTopLevelWindow* top = topLevel())
        top->SetTitle(ToWx(m_dialog.caption()));
}

void WxDialogPeer::ApplyVisible() {
    wxWindow* window = m_top ? m_top.get() : m_client.get();
    // By now the dialog's texts are in place.
    if (m_dialog.visible())
        NameControls(m_dialog);
    window->Show(m_dialog.visible());
    // A page lies over the tab control of its parent.
    if (m_dialog.visible() && !m_top)
        window->Raise();
}

void WxDialogPeer::ApplyMenu() {
    auto* frame = dynamic_cast<wxFrame*>(topLevel());
    if (!frame)
        return;
    const auto& menu = m_dialog.menu();
    frame->SetMenuBar(menu ? BuildMenuBar(*menu).release() : nullptr);
    // The bar takes its room from the window; before the window shows, the client area keeps
    // the template's size.
    if (!frame->IsShown() && !m_dialog.pixelRect())
        ApplyGeometry();
}

void WxDialogPeer::ApplyMaximized() {
    if (wxTopLevelWindow* top = topLevel())
        top->Maximize(m_dialog.maximized());
}

void WxDialogPeer::ApplyBackColour() {
    // The page sets its colour without telling; it shows from the next change of the window.
    const auto colour = m_dialog.backColour();
    if (colour == m_shownBackColour)
        return;
    m_shownBackColour = colour;
    client()->SetBackgroundColour(colour ? ToWxColour(*colour) : wxNullColour);
    client()->Refresh();
}

int WxDialogPeer::RunModal() {
    if (m_result)
        return *m_result;
    wxTopLevelWindow* top = topLevel();
    if (!top)
        return kIdCancel;
    ApplyBackColour();
    NameControls(m_dialog);
    if (auto* dialog = dynamic_cast<wxDialog*>(top))
        return dialog->ShowModal();
    return RunFrameModal();
}

int WxDialogPeer::RunFrameModal() {
    wxTopLevelWindow* frame = topLevel();
    wxWindowDisabler othersDisabled(frame);
    frame->Show();
    frame->Raise();
    wxGUIEventLoop loop;
    m_frameLoop = &loop;
    if (!m_result)
        loop.Run();
    m_frameLoop = nullptr;
    return m_result.value_or(kIdCancel);
}

void WxDialogPeer::EndModal(int result) {
    m_result = result;
    if (m_frameLoop && m_frameLoop->IsRunning())
        m_frameLoop->Exit(result);
    auto* dialog = dynamic_cast<wxDialog*>(topLevel());
    if (dialog && dialog->IsModal())
        dialog->EndModal(result);
}

void WxDialogPeer::Close() {
    auto* modalDialog = dynamic_cast<wxDialog*>(topLevel());
    if (m_frameLoop || (modalDialog && modalDialog->IsModal()))
        EndModal(m_result.value_or(kIdCancel));
    if (auto* panel = static_cast<WxDialogPanel*>(m_client.get()))
        panel->Disconnect();
    DestroyLater(m_top ? m_top.get() : m_client.get());
    m_top = nullptr;
    m_client = nullptr;
}

void WxDialogPeer::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool plain = !event.HasAnyModifiers();
    wxWindow* focus = wxWindow::FindFocus();
    Dialog* inner = WxDialogPanel::DialogAround(focus);
    if (!inner)
        inner = &m_dialog;
    if (plain && key == WXK_ESCAPE) {
        inner->PressEscape();
    } else if (plain && (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)) {
        // A focused push button takes Enter itself: Enter presses the button the user sees
        // focused, not the default one.
        if (dynamic_cast<wxButton*>(focus)) {
            event.Skip();
            return;
        }
        inner->PressEnter();
    } else if (plain && key == WXK_F1) {
        inner->PressHelp();
    } else if (const auto pageKey = PageKeyOf(event); pageKey && !IsTextEntry(focus)) {
        if (!inner->PressKey(*pageKey))
            event.Skip();
    } else {
        event.Skip();
    }
}

void WxDialogPeer::OnCloseWindow(wxCloseEvent& event) {
    if (!event.CanVeto()) {
        event.Skip();
        return;
    }
    event.Veto();
    m_dialog.RequestClose();
}

void WxDialogPeer::OnSize(wxSizeEvent& event) {
    event.Skip();
    wxTopLevelWindow* top = topLevel();
    if (!top || !m_reportsResize)
        return;
    ReportPlace();
    const wxSize size = top->GetClientSize();
    if (size == m_reportedClientSize)
        return;
    m_reportedClientSize = size;
    m_dialog.Resize(size.GetWidth(), size.GetHeight());
}

void WxDialogPeer::OnMove(wxMoveEvent& event) {
    event.Skip();
    ReportPlace();
}

void WxDialogPeer::ReportPlace() {
    wxTopLevelWindow* top = topLevel();
    if (!top || !m_reportsResize || !top->IsShown() || top->IsIconized())
        return;
    // While maximised the window keeps the place it had before, to go back to it.
    const bool maximized = top->IsMaximized();
    m_dialog.UserPlace(maximized ? std::nullopt : std::optional<Rect>(FromWxRect(top->GetRect())),
                       maximized);
}

void WxDialogPeer::OnMenu(wxCommandEvent& event) {
    const int command = CommandOfMenuId(event.GetId());
    if (command == 0) {
        event.Skip();
        return;
    }
    m_dialog.Command(command);
}

void WxDialogPeer::OnContextMenu(wxContextMenuEvent& event) {
    // Edit fields keep the toolkit's own menu (cut, copy, paste).
    if (dynamic_cast<wxTextEntry*>(event.GetEventObject())) {
        event.Skip();
        return;
    }
    const wxPoint at =
        event.GetPosition() == wxDefaultPosition ? wxGetMousePosition() : event.GetPosition();
    m_dialog.UserContextMenu(at.x, at.y);
}

}  // namespace corvana::ui
