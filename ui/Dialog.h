#pragma once
// A dialog or page built from a template: its controls by id, its window state, and the routing
// of notifications to the handlers a page registers. The current Host (ui/Host.h) gives it a real
// window or none.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/ComboBox.h"
#include "ui/Control.h"
#include "ui/ListView.h"
#include "ui/TabControl.h"
#include "ui/Template.h"
#include "ui/TreeView.h"
#include "ui/UpDown.h"

namespace corvana::ui {

class Dialog;

enum class DialogAspect { Visible, Caption, Geometry, Menu, Maximized, MinimumSize, Colours };

// Keys a page may act on besides Enter, Escape and F1, reported only while the focus is not in
// an edit field (which keeps them for its text).
enum class Key {
    Delete,
    F2,
    CopyShortcut,  // Ctrl+C
};

class DialogPeer {
public:
    virtual ~DialogPeer() = default;
    virtual void Update(Dialog& dialog, DialogAspect aspect) = 0;
};

class Dialog {
public:
    // Copies the layout; its controls are built by Create.
    explicit Dialog(const DialogTemplate& layout);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    const DialogTemplate& templ() const { return m_template; }

    // Builds the controls from the template as a child (page) of parent, or as a top-level
    // window when parent is null, then runs OnInitDialog. A created dialog is destroyed first.
    void Create(Dialog* parent);
    void DestroyWindow();
    bool created() const { return m_created; }
    // Creates the dialog, runs it modally until EndDialog, destroys it and returns the result.
    int DoModal(Dialog* parent = nullptr);
    void EndDialog(int result);
    Dialog* parent() const { return m_parent; }

    // Controls, in template order.
    Control* FindControl(int id) const;
    Control& Item(int id) const;  // REQUIRES: the control exists
    ListView& List(int id) const { return As<ListView>(id); }
    TreeView& Tree(int id) const { return As<TreeView>(id); }
    UpDown& Spin(int id) const { return As<UpDown>(id); }
    ComboBox& Combo(int id) const { return As<ComboBox>(id); }
    TabControl& Tabs(int id) const { return As<TabControl>(id); }
    const std::vector<std::unique_ptr<Control>>& controls() const { return m_controls; }

    // Window state.
    bool visible() const { return m_visible; }
    void Show(bool visible);
    const std::u16string& caption() const { return m_caption; }
    void SetCaption(std::u16string_view caption);
    const std::optional<Rect>& pixelRect() const { return m_pixelRect; }
    void Move(Rect pixels);
    bool maximized() const { return m_maximized; }
    void Maximize();
    // The smallest outer size the user can give the window, in pixels (unset: none).
    const std::optional<Size>& minimumSize() const { return m_minimumSize; }
    void SetMinimumSize(Size pixels);
    const std::optional<MenuTemplate>& menu() const { return m_menu; }
    void SetMenu(std::optional<MenuTemplate> menu);
    // The page background colour (unset: the backend's default).
    std::optional<ColourRef> backColour() const { return m_backColour; }
    void SetBackColour(std::optional<ColourRef> colour) { m_backColour = colour; }
    // The colour of the texts drawn on the page (unset: the backend's default).
    std::optional<ColourRef> textColour() const { return m_textColour; }
    // The page's background and text colour: labels, check boxes and group boxes, and every
    // other control the page gave a background colour of its own, take both (a control with a
    // text colour of its own keeps that); push buttons keep the theme's.
    void SetPageColours(ColourRef back, ColourRef text);

    // The control that was last given the focus by the program (0: none).
    int focusedId() const { return m_focusedId; }
    void NoteFocus(int id) { m_focusedId = id; }

    // Timers by id; a running timer's ticks arrive through Timer().
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);
    const std::map<int, int>& timers() const { return m_timers; }

    // Entry points of the backends: what the user or the system does. Each runs through the
    // framework's event boundary (ui/EventBoundary.h): a file error that ends it is shown there.
    void Notify(const Notification& notification);
    void Command(int commandId);
    void Timer(int id);
    void RequestClose();
    void PressEnter();
    void PressEscape();
    void PressHelp();
    // True when the dialog acted on the key; otherwise the backend lets the focused control
    // have it.
    bool PressKey(Key key);
    void Resize(int width, int height);
    void UserContextMenu(int x, int y);
    // The user moved or resized the window: its outer rectangle in pixels while it is not
    // maximised, and whether it is maximised now. Changes no window.
    void UserPlace(std::optional<Rect> pixels, bool maximized);

    void AttachPeer(std::unique_ptr<DialogPeer> peer);
    DialogPeer* peer() const { return m_peer.get(); }
    std::optional<int> modalResult() const { return m_modalResult; }

protected:
    using Handler = std::function<void(const Notification&)>;
    // Registers the handler of one event of one control. Handlers stay for the dialog's life, so a
    // page registers them once, in its constructor.
    void On(int id, Event event, Handler handler);

    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(kIdOk); }
    virtual void OnCancel() { EndDialog(kIdCancel); }
    virtual void OnClose() { OnCancel(); }
    virtual void OnCommand(int /*commandId*/) {}
    virtual void OnTimer(int /*id*/) {}
    virtual void OnSize(int /*width*/, int /*height*/) {}
    virtual void OnHelp() {}
    virtual bool OnKey(Key /*key*/) { return false; }
    virtual void OnContextMenu(int /*x*/, int /*y*/) {}

private:
    template <class T>
    T& As(int id) const {
        return dynamic_cast<T&>(Item(id));
    }
    void BuildControls();
    void Dispatch(const Notification& notification);
    void Changed(DialogAspect aspect);

    DialogTemplate m_template;
    Dialog* m_parent = nullptr;
    bool m_created = false;
    std::vector<std::unique_ptr<Control>> m_controls;
    std::map<int, Control*> m_byId;
    std::multimap<std::pair<int, Event>, Handler> m_handlers;
    bool m_visible = false;
    std::u16string m_caption;
    std::optional<Rect> m_pixelRect;
    bool m_maximized = false;
    std::optional<Size> m_minimumSize;
    int m_focusedId = 0;
    std::optional<MenuTemplate> m_menu;
    std::optional<ColourRef> m_backColour;
    std::optional<ColourRef> m_textColour;
    std::map<int, int> m_timers;
    std::optional<int> m_modalResult;
    bool m_modal = false;
    std::unique_ptr<DialogPeer> m_peer;
};

}  // namespace corvana::ui
