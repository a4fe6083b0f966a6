/*
 * Shows a ComboBox as an editable drop-down and keeps it in step with the model both ways. Model
 * changes arrive through ApplyText and ApplyItems. Typing and picking reach the model as UserType
 * and UserPick, except while the peer itself is writing into the widget.
 */
#include "ui/wx/WxComboPeer.h"

#include <wx/combobox.h>

#include "ui/wx/WxText.h"

namespace corvana::ui {

WxComboPeer::WxComboPeer(ComboBox& control, const WxDialogUnits& units, wxWindow* parent)
    : WxControlPeer(control, units), m_combo(control) {
    auto* combo = new wxComboBox(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 0, nullptr, wxCB_DROPDOWN);
    combo->Bind(wxEVT_TEXT, &WxComboPeer::OnText, this);
    combo->Bind(wxEVT_COMBOBOX, &WxComboPeer::OnPick, this);
    Adopt(combo);
}

wxComboBox* WxComboPeer::combo() const {
    return static_cast<wxComboBox*>(window());
}

void WxComboPeer::ApplyText() {
    // Writing only when the text differs avoids needless rewrites; ChangeValue sets the field
    // without raising a text event.
    if (FromWx(combo()->GetValue()) != m_combo.text())
        combo()->ChangeValue(ToWx(m_combo.text()));
}

void WxComboPeer::ApplyGeometry(const wxRect& pixels) {
    // The template's height is the height of the dropped-down list; the field keeps the
    // toolkit's own height.
    combo()->SetSize(pixels.GetX(), pixels.GetY(), pixels.GetWidth(), -1);
}

void WxComboPeer::ApplyOwn(Aspect aspect) {
    if (aspect == Aspect::Items)
        ApplyItems();
}

void WxComboPeer::ApplyAllOwn() {
    ApplyItems();
}

void WxComboPeer::ApplyItems() {
    wxArrayString items;
    for (const std::u16string& item : m_combo.items())
        items.Add(ToWx(item));
    // Set replaces the list and may disturb the field's text, so the model's text is written back
    // afterwards.
    combo()->Set(items);
    ApplyText();
}

void WxComboPeer::OnText(wxCommandEvent& event) {
    // Skipping lets the toolkit's own handling of the event go on as well.
    event.Skip();
    if (applying())
        return;
    const std::u16string typed = FromWx(combo()->GetValue());
    // Typing that leaves the text equal to the model's is not delivered again.
    if (typed != m_combo.text())
        Deliver([&] { m_combo.UserType(typed); });
}

void WxComboPeer::OnPick(wxCommandEvent& event) {
    event.Skip();
    if (applying())
        return;
    // The index is the picked item's position in the list, which follows the model's item order.
    const int index = event.GetSelection();
    Deliver([&] { m_combo.UserPick(index); });
}

}  // namespace corvana::ui
