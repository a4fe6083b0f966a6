/*
 * Holds a control's state and forwards each change to the attached peer as an Aspect. Without a
 * peer, the state is stored and nothing else happens. SetText, Enable, Show and SetCheck skip
 * values that do not change; the other setters report every call. The User methods go through the
 * same state. Notify packs the control's id into a Notification for the owning dialog.
 */
#include "ui/Control.h"

#include "ui/Dialog.h"

namespace corvana::ui {

Control::Control(Dialog& owner, const ControlTemplate& tmpl)
    : m_owner(owner), m_template(tmpl), m_text(tmpl.text) {}

Control::~Control() = default;

void Control::Changed(Aspect aspect) {
    if (m_peer)
        m_peer->Update(*this, aspect);
}

// The id comes from the template; index, x and y default to -1, 0 and 0 for events that carry
// none.
void Control::Notify(Event event, int index, int x, int y) {
    m_owner.Notify(Notification{event, id(), index, x, y});
}

void Control::SetText(std::u16string_view text) {
    if (m_text == text)
        return;
    m_text = text;
    Changed(Aspect::Text);
    // Only edits report TextChanged, and only after the unchanged-text check above.
    if (kind() == ControlKind::Edit)
        Notify(Event::TextChanged);
}

void Control::Enable(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Changed(Aspect::Enabled);
}

void Control::Show(bool visible) {
    if (m_visible == visible)
        return;
    m_visible = visible;
    Changed(Aspect::Visible);
}

void Control::SetCheck(bool checked) {
    if (m_checked == checked)
        return;
    m_checked = checked;
    Changed(Aspect::Checked);
}

void Control::LimitText(size_t characters) {
    m_textLimit = characters;
    Changed(Aspect::Limit);
}

void Control::SetTooltip(std::u16string_view text) {
    m_tooltip = text;
    Changed(Aspect::Tooltip);
}

void Control::SetCueText(std::u16string_view text) {
    m_cueText = text;
    Changed(Aspect::CueText);
}

void Control::SetColours(std::optional<ColourRef> text, std::optional<ColourRef> back,
                         bool transparentText) {
    m_textColour = text;
    m_backColour = back;
    m_transparentText = transparentText;
    Changed(Aspect::Colours);
}

void Control::Move(Rect pixels) {
    m_pixelRect = pixels;
    Changed(Aspect::Geometry);
}

void Control::UserType(std::u16string_view text) {
    // The limit counts UTF-16 units: with a limit of 5, typing "Hamburg" stores "Hambu".
    if (m_textLimit > 0 && text.size() > m_textLimit)
        text = text.substr(0, m_textLimit);
    SetText(text);
}

void Control::AttachPeer(std::unique_ptr<ControlPeer> peer) {
    m_peer = std::move(peer);
}

void Control::UserClick() {
    if (kind() == ControlKind::CheckBox) {
        // Toggles directly rather than through SetCheck. Clicked follows for every kind, check box
        // or not.
        m_checked = !m_checked;
        Changed(Aspect::Checked);
    }
    Notify(Event::Clicked);
}

void Control::SetFocus() {
    // The owner records the id before the peer is told about the focus.
    m_owner.NoteFocus(id());
    Changed(Aspect::Focus);
}

}  // namespace corvana::ui
