/*
 * Runs a dialog built from a copied template. Create makes one control per template entry, indexes
 * them by id, attaches the dialog to the current Host and runs OnInitDialog. DestroyWindow stops
 * the timers, detaches the dialog and drops the peer and the controls, but keeps the registered
 * handlers for a later Create. Setters store window state and report a DialogAspect to the peer.
 * Every backend entry point calls its virtual On... handler through DeliverEvent, so a FileError
 * is handled at the event boundary. Dispatch sends each notification to the handlers registered
 * with On, and falls back to OnOK or OnCancel for unhandled OK and Cancel clicks.
 */
#include "ui/Dialog.h"

#include <stdexcept>

#include "ui/EventBoundary.h"
#include "ui/Host.h"

namespace corvana::ui {
namespace {

// The kinds listed get their own classes, which the As<T> accessors reach by dynamic_cast; any
// other kind (edits, buttons, labels) is a plain Control.
std::unique_ptr<Control> MakeControl(Dialog& owner, const ControlTemplate& tmpl) {
    switch (tmpl.kind) {
        case ControlKind::ListView:
            return std::make_unique<ListView>(owner, tmpl);
        case ControlKind::TreeView:
            return std::make_unique<TreeView>(owner, tmpl);
        case ControlKind::UpDown:
            return std::make_unique<UpDown>(owner, tmpl);
        case ControlKind::ComboBox:
            return std::make_unique<ComboBox>(owner, tmpl);
        case ControlKind::TabControl:
            return std::make_unique<TabControl>(owner, tmpl);
        default:
            return std::make_unique<Control>(owner, tmpl);
    }
}

}  // namespace

Dialog::Dialog(const DialogTemplate& layout) : m_template(layout), m_caption(layout.caption) {}

Dialog::~Dialog() {
    if (m_created)
        DestroyWindow();
}

void Dialog::BuildControls() {
    m_controls.clear();
    m_byId.clear();
    for (const auto& tmpl : m_template.controls) {
        m_controls.push_back(MakeControl(*this, tmpl));
        // With a duplicate id, the later entry wins in m_byId, while both controls stay in
        // m_controls.
        m_byId[tmpl.id] = m_controls.back().get();
    }
}

// Resets caption, visibility, maximised state and modal result. It keeps the moved rectangle,
// minimum size, menu, background colour, focused id and handlers.
void Dialog::Create(Dialog* parent) {
    if (m_created)
        DestroyWindow();
    m_parent = parent;
    m_caption = m_template.caption;
    m_visible = false;
    m_maximized = false;
    m_modalResult.reset();
    m_textColour.reset();  // the new controls follow no page colour yet
    BuildControls();
    m_created = true;
    CurrentHost().Attach(*this);
    // Controls are built and the host attached before OnInitDialog runs, so OnInitDialog can reach
    // every control by id.
    DeliverEvent([this] { OnInitDialog(); });
}

void Dialog::DestroyWindow() {
    if (!m_created)
        return;
    // Stops timers one by one, since a dialog may have several running.
    for (const auto& [id, milliseconds] : m_timers)
        CurrentHost().StopTimer(*this, id);
    m_timers.clear();
    CurrentHost().Detach(*this);
    m_peer.reset();
    m_controls.clear();
    m_byId.clear();
    m_created = false;
    m_visible = false;
}

int Dialog::DoModal(Dialog* parent) {
    // For the modal run, the delivery depth starts again at zero; the enclosing depth comes back
    // when DoModal returns.
    const OutermostEventLevel ownLevel;
    Create(parent);
    m_modal = true;
    // When OnInitDialog already called EndDialog, that result is returned without entering the
    // host's modal loop.
    int result = m_modalResult ? *m_modalResult : CurrentHost().RunModal(*this);
    m_modal = false;
    DestroyWindow();
    return result;
}

void Dialog::EndDialog(int result) {
    // The first result wins; later calls do nothing until Create resets m_modalResult.
    if (m_modalResult)
        return;
    m_modalResult = result;
    // Before DoModal sets m_modal (for example during OnInitDialog), only the result is stored.
    if (m_modal)
        CurrentHost().EndModal(*this, result);
}

Control* Dialog::FindControl(int id) const {
    auto found = m_byId.find(id);
    return found == m_byId.end() ? nullptr : found->second;
}

Control& Dialog::Item(int id) const {
    Control* control = FindControl(id);
    if (!control)
        throw std::out_of_range("no control with id " + std::to_string(id));
    return *control;
}

void Dialog::Changed(DialogAspect aspect) {
    if (m_peer)
        m_peer->Update(*this, aspect);
}

void Dialog::Show(bool visible) {
    if (m_visible == visible)
        return;
    m_visible = visible;
    Changed(DialogAspect::Visible);
}

void Dialog::SetCaption(std::u16string_view caption) {
    m_caption = caption;
    Changed(DialogAspect::Caption);
}

void Dialog::Move(Rect pixels) {
    m_pixelRect = pixels;
    Changed(DialogAspect::Geometry);
}

void Dialog::Maximize() {
    m_maximized = true;
    Changed(DialogAspect::Maximized);
}

void Dialog::SetMinimumSize(Size pixels) {
    m_minimumSize = pixels;
    Changed(DialogAspect::MinimumSize);
}

void Dialog::SetMenu(std::optional<MenuTemplate> menu) {
    m_menu = std::move(menu);
    Changed(DialogAspect::Menu);
}

void Dialog::SetPageColours(ColourRef back, ColourRef text) {
    // Remembering the old text colour lets controls that took the page's previous text colour
    // follow the new one.
    if (m_backColour == back && m_textColour == text)
        return;
    const std::optional<ColourRef> previousText = m_textColour;
    m_backColour = back;
    m_textColour = text;
    for (const auto& control : m_controls) {
        const ControlKind kind = control->kind();
        // Labels, check boxes and group boxes draw their texts on the page itself.
        const bool onPage = kind == ControlKind::Label || kind == ControlKind::CheckBox ||
                            kind == ControlKind::GroupBox;
        // A push button's text lies on the button's own face: it keeps the theme's colours.
        const bool pushButton = kind == ControlKind::Button || kind == ControlKind::DefaultButton;
        // Controls off the page without a background colour of their own are left as they are.
        if (pushButton || (!onPage && !control->backColour()))
            continue;
        const std::optional<ColourRef> own = control->textColour();
        // A label set to black by an earlier call turns white when the page text becomes white; a
        // label the program set to red stays red.
        const bool followsPage = !own || own == previousText;
        // A control with its own background keeps its transparency flag; a control drawn on the
        // page gets a transparent text background.
        const bool transparent = control->backColour() ? control->transparentText() : true;
        // Every control reached here takes the page background colour, including one that had its
        // own.
        control->SetColours(followsPage ? text : *own, back, transparent);
    }
    Changed(DialogAspect::Colours);
}

void Dialog::SetTimer(int id, int milliseconds) {
    // Setting an existing id replaces its interval and starts the host timer again.
    m_timers[id] = milliseconds;
    CurrentHost().StartTimer(*this, id, milliseconds);
}

void Dialog::KillTimer(int id) {
    // Only timers that are running are stopped at the host; an unknown id is ignored.
    if (m_timers.erase(id) > 0)
        CurrentHost().StopTimer(*this, id);
}

void Dialog::On(int id, Event event, Handler handler) {
    // A multimap keeps every handler for the same control and event, and calls them in the order
    // they were registered.
    m_handlers.emplace(std::make_pair(id, event), std::move(handler));
}

void Dialog::Notify(const Notification& notification) {
    DeliverEvent([&] { Dispatch(notification); });
}

void Dialog::Dispatch(const Notification& notification) {
    auto [first, last] = m_handlers.equal_range({notification.id, notification.event});
    // The OnOK and OnCancel defaults run only when no handler is registered for that click; other
    // events without handlers are dropped.
    if (first == last && notification.event == Event::Clicked) {
        if (notification.id == kIdOk)
            OnOK();
        if (notification.id == kIdCancel)
            OnCancel();
        return;
    }
    // Copy: a handler may register or clear handlers (a page rebuilt by its owner).
    std::vector<Handler> handlers;
    for (auto it = first; it != last; ++it)
        handlers.push_back(it->second);
    for (auto& handler : handlers)
        handler(notification);
}

void Dialog::Command(int commandId) {
    DeliverEvent([&] { OnCommand(commandId); });
}

void Dialog::Timer(int id) {
    DeliverEvent([&] { OnTimer(id); });
}

void Dialog::RequestClose() {
    DeliverEvent([&] { OnClose(); });
}

void Dialog::PressEnter() {
    DeliverEvent([&] { OnOK(); });
}

void Dialog::PressEscape() {
    DeliverEvent([&] { OnCancel(); });
}

void Dialog::PressHelp() {
    DeliverEvent([&] { OnHelp(); });
}

bool Dialog::PressKey(Key key) {
    bool used = false;
    // used stays false when OnKey ends with a FileError that is shown at the outermost level.
    DeliverEvent([&] { used = OnKey(key); });
    return used;
}

void Dialog::Resize(int width, int height) {
    DeliverEvent([&] { OnSize(width, height); });
}

void Dialog::UserContextMenu(int x, int y) {
    DeliverEvent([&] { OnContextMenu(x, y); });
}

void Dialog::UserPlace(std::optional<Rect> pixels, bool maximized) {
    // A null rectangle keeps the last one. No peer is told, since the window has already changed.
    if (pixels)
        m_pixelRect = pixels;
    m_maximized = maximized;
}

void Dialog::AttachPeer(std::unique_ptr<DialogPeer> peer) {
    m_peer = std::move(peer);
}

}  // namespace corvana::ui
