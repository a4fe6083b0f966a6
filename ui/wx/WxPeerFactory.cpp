/*
 * Chooses the peer class for a control's kind and builds it with the dialog units and the parent
 * window, handing the caller sole ownership. Button and default button share one peer, and kinds
 * with a model class of their own get the control cast to that class.
 */
#include "ui/wx/WxPeerFactory.h"

#include "ui/Dialog.h"
#include "ui/wx/WxButtonPeer.h"
#include "ui/wx/WxCheckBoxPeer.h"
#include "ui/wx/WxComboPeer.h"
#include "ui/wx/WxEditPeer.h"
#include "ui/wx/WxListPeer.h"
#include "ui/wx/WxStaticPeers.h"
#include "ui/wx/WxTabPeer.h"
#include "ui/wx/WxTreePeer.h"
#include "ui/wx/WxUpDownPeer.h"

namespace corvana::ui {

std::unique_ptr<ControlPeer> MakeControlPeer(Control& control, const WxDialogUnits& units,
                                             wxWindow* parent) {
    switch (control.kind()) {
        case ControlKind::Button:
        case ControlKind::DefaultButton:
            return std::make_unique<WxButtonPeer>(control, units, parent);
        case ControlKind::CheckBox:
            return std::make_unique<WxCheckBoxPeer>(control, units, parent);
        case ControlKind::Label:
            return std::make_unique<WxLabelPeer>(control, units, parent);
        case ControlKind::GroupBox:
            return std::make_unique<WxGroupBoxPeer>(control, units, parent);
        case ControlKind::Edit:
            return std::make_unique<WxEditPeer>(control, units, parent);
        case ControlKind::ListView:
            // dynamic_cast to a reference throws std::bad_cast when the control is not really a
            // ListView; the tree, up-down, combo and tab cases below work the same way.
            return std::make_unique<WxListPeer>(dynamic_cast<ListView&>(control), units, parent);
        case ControlKind::TreeView:
            return std::make_unique<WxTreePeer>(dynamic_cast<TreeView&>(control), units, parent);
        case ControlKind::UpDown:
            return std::make_unique<WxUpDownPeer>(dynamic_cast<UpDown&>(control), units, parent);
        case ControlKind::ComboBox:
            return std::make_unique<WxComboPeer>(dynamic_cast<ComboBox&>(control), units, parent);
        case ControlKind::TabControl:
            return std::make_unique<WxTabPeer>(dynamic_cast<TabControl&>(control), units, parent);
        case ControlKind::Icon:
            return std::make_unique<WxIconPeer>(control, units, parent);
    }
    // Reached only by a kind value outside the listed cases; the caller then gets null.
    return nullptr;
}

}  // namespace corvana::ui
