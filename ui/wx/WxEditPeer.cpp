#include "ui/wx/WxEditPeer.h"

#include <wx/textctrl.h>

#include "ui/wx/WxText.h"

namespace corvana::ui {
namespace {

constexpr int kMultiLineMargin = 4;

long EditStyle(const Control& control) {
    long style = 0;
    if (control.HasStyle(kMultiLine))
        style |= wxTE_MULTILINE;
    if (control.HasStyle(kPassword))
        style |= wxTE_PASSWORD;
    if (control.HasStyle(kCentred))
        style |= wxTE_CENTRE;
    if (control.HasStyle(kRightAligned))
        style |= wxTE_RIGHT;
    if (!control.HasStyle(kBorder))
        style |= wxBORDER_NONE;
    return style;
}

std::u16string WithLineEnds(std::u16string_view text, std::u16string_view newEnd) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            out += newEnd;
            ++i;
        } else if (text[i] == u'\n') {
            out += newEnd;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

WxEditPeer::WxEditPeer(Control& control, const WxDialogUnits& units, wxWindow* parent)
    : WxControlPeer(control, units), m_multiLine(control.HasStyle(kMultiLine)) {
    auto* edit = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                EditStyle(control));
    edit->Bind(wxEVT_TEXT, &WxEditPeer::OnText, this);
    // A little room between the frame and the text, as the single-line fields have.
    if (m_multiLine)
        edit->SetMargins(kMultiLineMargin, kMultiLineMargin);
    if (m_multiLine && control.HasStyle(kWantReturn))
        edit->Bind(wxEVT_CHAR_HOOK, &WxEditPeer::OnCharHook, this);
    Adopt(edit);
}

wxTextCtrl* WxEditPeer::edit() const {
    return static_cast<wxTextCtrl*>(window());
}

std::u16string WxEditPeer::ShownText() const {
    const std::u16string shown = FromWx(edit()->GetValue());
    return m_multiLine ? WithLineEnds(shown, u"\r\n") : shown;
}

void WxEditPeer::ApplyText() {
    const std::u16string& text = control().text();
    if (ShownText() == text)
        return;
    edit()->ChangeValue(ToWx(m_multiLine ? WithLineEnds(text, u"\n") : text));
}

void WxEditPeer::ApplyOwn(Aspect aspect) {
    // A multi-line edit is held to the limit by the model: OnText shows the cut text again.
    if (aspect == Aspect::Limit && !m_multiLine)
        edit()->SetMaxLength(static_cast<unsigned long>(control().textLimit()));
    if (aspect == Aspect::CueText && !m_multiLine)
        edit()->SetHint(ToWx(control().cueText()));
}

void WxEditPeer::ApplyAllOwn() {
    ApplyOwn(Aspect::Limit);
    if (!control().cueText().empty())
        ApplyOwn(Aspect::CueText);
}

void WxEditPeer::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.HasAnyModifiers()) {
        // The key goes on to the edit, where it starts a new line, instead of up to the
        // dialog, which would press its default button.
        event.StopPropagation();
    }
    event.Skip();
}

void WxEditPeer::OnText(wxCommandEvent& event) {
    event.Skip();
    if (applying())
        return;
    const std::u16string typed = ShownText();
    if (typed == control().text())
        return;
    if (!Deliver([&] { control().UserType(typed); }))
        return;
    // A text cut to the limit shows as the model keeps it.
    if (window() && ShownText() != control().text()) {
        ApplyingScope scope(*this);
        ApplyText();
    }
}

}  // namespace corvana::ui
