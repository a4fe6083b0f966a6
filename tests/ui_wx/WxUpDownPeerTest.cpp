/*
 * Tests the up-down peer: clicks on its arrows step the number shown in the buddy edit within the
 * set range, and each step raises one TextChanged on the buddy.
 */
#include <wx/textctrl.h>

#include "WxTestSupport.h"

namespace corvana::ui::testing {
namespace {

using WxUpDownPeerTest = WxTest;

TEST_F(WxUpDownPeerTest, ArrowsStepTheNumberInTheBuddy) {
    TestDialog window{WindowLayout()};
    TestDialog page{FormLayout()};
    window.Create(nullptr);
    page.Create(&window);
    page.Show(true);
    UpDown& spin = page.Spin(kSpinId);
    spin.SetRange(1, 10);
    spin.SetPosition(3);
    int changes = 0;
    // This is registered after SetPosition, so only the two clicks are counted.
    page.On(kNumberId, Event::TextChanged, Counter(changes));
    ShowOnScreen(window);
    wxWindow* arrows = WindowOf(spin);
    const wxSize size = arrows->GetClientSize();

    // A click in the upper quarter of the arrows steps up from 3 to 4; the lower quarter steps
    // back down to 3.
    ClickAt(arrows, wxPoint(size.GetWidth() / 2, size.GetHeight() / 4));
    EXPECT_TRUE(WaitFor([&] { return page.Item(kNumberId).text() == u"4"; }));
    ClickAt(arrows, wxPoint(size.GetWidth() / 2, size.GetHeight() * 3 / 4));
    EXPECT_TRUE(WaitFor([&] { return page.Item(kNumberId).text() == u"3"; }));

    EXPECT_EQ(changes, 2);
    EXPECT_EQ(static_cast<wxTextCtrl*>(WindowOf(page.Item(kNumberId)))->GetValue(), "3");
}

}  // namespace
}  // namespace corvana::ui::testing
