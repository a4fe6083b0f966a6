#pragma once
// The tab control: a WxTabStrip whose tabs show the model's texts and images. A click on a tab
// calls TabControl::UserSelect; the pages are the owner's business.

#include "ui/TabControl.h"
#include "ui/wx/WxControlPeer.h"

namespace corvana::ui {

class WxTabStrip;

class WxTabPeer : public WxControlPeer {
public:
    WxTabPeer(TabControl& control, const WxDialogUnits& units, wxWindow* parent);
    ~WxTabPeer() override;

private:
    void ApplyColours() override {}
    void ApplyOwn(Aspect aspect) override;
    void ApplyAllOwn() override;
    void ApplyTabs();
    WxTabStrip* strip() const;

    TabControl& m_tabs;
};

}  // namespace corvana::ui
