#include "WxTestSupport.h"
#include "ui/wx/WxTabStrip.h"

namespace corvana::ui::testing {
namespace {

using WxTabPeerTest = WxTest;

TEST_F(WxTabPeerTest, ClickOnATabSelectsItAndProgramChoiceIsSilent) {
    TestDialog window{WindowLayout()};
    window.Create(nullptr);
    TabControl& tabs = window.Tabs(kTabsId);
    tabs.SetImages({134, 135, 133, 131, 132, 132}, 0);
    const char16_t* texts[] = {u"All", u"Filtered", u"Search", u"Edit", u"Display", u"Options"};
    for (int i = 0; i < 6; ++i)
        tabs.InsertItem(i, texts[i], i);
    int changes = 0;
    int chosen = -1;
    window.On(kTabsId, Event::TabChanged, [&](const Notification& n) {
        ++changes;
        chosen = n.index;
    });
    ShowOnScreen(window);
    auto* strip = dynamic_cast<WxTabStrip*>(WindowOf(tabs));
    ASSERT_TRUE(strip);

    ClickAt(strip, strip->TabRect(2).GetPosition() + wxPoint(10, 8));
    EXPECT_TRUE(WaitFor([&] { return changes == 1; }));
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(tabs.current(), 2);
    EXPECT_EQ(strip->current(), 2);

    ClickAt(strip, strip->TabRect(2).GetPosition() + wxPoint(10, 8));
    tabs.SetCurrent(4);
    Settle();
    EXPECT_EQ(strip->current(), 4);
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace corvana::ui::testing
