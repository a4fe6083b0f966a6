#pragma once
// A control: state addressed by its id. Setting state goes through to the backend's peer (a real
// widget, or nothing); what the user does comes back through the User... methods, which change the
// state and notify the owning dialog exactly as a program change of the same kind would.

#include <memory>
#include <optional>
#include <string>

#include "ui/Geometry.h"
#include "ui/Notification.h"
#include "ui/Template.h"

namespace corvana::ui {

class Control;
class Dialog;

// Which part of a control's state changed, so a peer updates only that.
enum class Aspect {
    Text,
    Enabled,
    Visible,
    Checked,
    Colours,
    Tooltip,
    Limit,
    Geometry,
    Columns,
    Rows,
    Selection,
    Items,
    Range,
    Tabs,
    CurrentTab,
    Focus,
    CueText,
};

class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual void Update(Control& control, Aspect aspect) = 0;
};

class Control {
public:
    Control(Dialog& owner, const ControlTemplate& tmpl);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    int id() const { return m_template.id; }
    ControlKind kind() const { return m_template.kind; }
    uint32_t style() const { return m_template.style; }
    bool HasStyle(uint32_t flag) const { return (m_template.style & flag) != 0; }
    const ControlTemplate& templ() const { return m_template; }
    Dialog& owner() const { return m_owner; }

    const std::u16string& text() const { return m_text; }
    // Sets the text; an edit notifies TextChanged when the text really changed.
    void SetText(std::u16string_view text);
    bool enabled() const { return m_enabled; }
    void Enable(bool enabled);
    bool visible() const { return m_visible; }
    void Show(bool visible);
    bool checked() const { return m_checked; }
    void SetCheck(bool checked);  // no notification, as a program change
    size_t textLimit() const { return m_textLimit; }
    void LimitText(size_t characters);  // limits typing only; 0: no limit
    const std::u16string& tooltip() const { return m_tooltip; }
    void SetTooltip(std::u16string_view text);

    // An edit's grey hint shown while it is empty and not focused (empty: none).
    const std::u16string& cueText() const { return m_cueText; }
    void SetCueText(std::u16string_view text);
    // The name a screen reader gives the control, when its label or tooltip would not do
    // (empty: the name AccessibleName finds). Takes effect when the dialog is next shown.
    const std::u16string& accessibleName() const { return m_accessibleName; }
    void SetAccessibleName(std::u16string_view name) { m_accessibleName = name; }

    // Colours the page gives the control (unset: the backend's defaults).
    std::optional<ColourRef> textColour() const { return m_textColour; }
    std::optional<ColourRef> backColour() const { return m_backColour; }
    bool transparentText() const { return m_transparentText; }
    void SetColours(std::optional<ColourRef> text, std::optional<ColourRef> back,
                    bool transparentText);

    // Position in pixels when moved by the program; unset: the template's rectangle.
    const std::optional<Rect>& pixelRect() const { return m_pixelRect; }
    void Move(Rect pixels);

    // Gives the control the keyboard focus (its dialog notes it).
    void SetFocus();

    // What the user does.
    void UserType(std::u16string_view text);  // replaces the text, within the limit
    void UserClick();                         // a button, or a check box that toggles

    void AttachPeer(std::unique_ptr<ControlPeer> peer);
    ControlPeer* peer() const { return m_peer.get(); }

protected:
    void Changed(Aspect aspect);
    void Notify(Event event, int index = -1, int x = 0, int y = 0);

private:
    Dialog& m_owner;
    ControlTemplate m_template;
    std::u16string m_text;
    bool m_enabled = true;
    bool m_visible = true;
    bool m_checked = false;
    size_t m_textLimit = 0;
    std::u16string m_tooltip;
    std::u16string m_cueText;
    std::u16string m_accessibleName;
    std::optional<ColourRef> m_textColour;
    std::optional<ColourRef> m_backColour;
    bool m_transparentText = false;
    std::optional<Rect> m_pixelRect;
    std::unique_ptr<ControlPeer> m_peer;
};

}  // namespace corvana::ui
