#pragma once
// The one-level tree with check boxes: a list of items with check boxes. Toggling an item's box
// calls TreeView::UserToggle; program changes of the checks raise no event.

#include "ui/TreeView.h"
#include "ui/wx/WxControlPeer.h"

class wxCheckListBox;

namespace corvana::ui {

class WxTreePeer : public WxControlPeer {
public:
    WxTreePeer(TreeView& control, const WxDialogUnits& units, wxWindow* parent);

private:
    void ApplyOwn(Aspect aspect) override;
    void ApplyAllOwn() override;
    void ApplyItems();
    void OnToggle(wxCommandEvent& event);
    wxCheckListBox* list() const;

    TreeView& m_tree;
};

}  // namespace corvana::ui
