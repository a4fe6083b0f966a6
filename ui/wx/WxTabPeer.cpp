/*
 * Connects a TabControl model to a WxTabStrip. The strip's click reports reach the model through
 * Deliver and UserSelect. Model changes come back through ApplyOwn, either as a full rebuild of
 * the tabs or as a move of the current tab.
 */
#include "ui/wx/WxTabPeer.h"

#include "ui/wx/WxArt.h"
#include "ui/wx/WxTabStrip.h"
#include "ui/wx/WxText.h"

namespace corvana::ui {
namespace {

constexpr int kTabImageSize = 16;

}  // namespace

WxTabPeer::WxTabPeer(TabControl& control, const WxDialogUnits& units, wxWindow* parent)
    : WxControlPeer(control, units), m_tabs(control) {
    // The strip only reports a click; the tab shown moves when the model's CurrentTab change comes
    // back through ApplyOwn.
    Adopt(
        new WxTabStrip(parent, [this](int index) { Deliver([&] { m_tabs.UserSelect(index); }); }));
}

WxTabPeer::~WxTabPeer() {
    // The strip's queued click reports check its callback before calling it, so clearing it here
    // keeps them from reaching this destroyed peer.
    if (WxTabStrip* shown = strip())
        shown->Disconnect();
}

WxTabStrip* WxTabPeer::strip() const {
    return static_cast<WxTabStrip*>(window());
}

void WxTabPeer::ApplyOwn(Aspect aspect) {
    if (aspect == Aspect::Tabs)
        ApplyTabs();
    if (aspect == Aspect::CurrentTab)
        strip()->SetCurrent(m_tabs.current());
}

void WxTabPeer::ApplyAllOwn() {
    ApplyTabs();
}

void WxTabPeer::ApplyTabs() {
    const std::vector<int>& icons = m_tabs.images();
    std::vector<WxTabStrip::Tab> shown;
    for (int i = 0; i < m_tabs.ItemCount(); ++i) {
        const TabControl::Tab& tab = m_tabs.tab(i);
        // The tab's image is an index into the model's image list; one outside it, such as -1,
        // leaves the tab without a picture.
        const bool hasImage = tab.image >= 0 && tab.image < static_cast<int>(icons.size());
        shown.push_back(
            {ToWx(tab.text),
             hasImage ? ArtForResource(icons[tab.image], wxSize(kTabImageSize, kTabImageSize))
                      : wxBitmap()});
    }
    strip()->SetTabs(std::move(shown));
    // SetTabs keeps the strip's old selection only while it is in range, so the model's current
    // tab is set again afterwards.
    strip()->SetCurrent(m_tabs.current());
}

}  // namespace corvana::ui
