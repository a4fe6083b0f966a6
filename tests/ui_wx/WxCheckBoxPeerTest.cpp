#include <wx/checkbox.h>

#include "WxTestSupport.h"

namespace corvana::ui::testing {
namespace {

using WxCheckBoxPeerTest = WxTest;

TEST_F(WxCheckBoxPeerTest, ClickTogglesAndProgramCheckIsSilent) {
    TestDialog window(102);
    TestDialog page(140);
    window.Create(nullptr);
    page.Create(&window);
    page.Show(true);
    int clicks = 0;
    page.On(1060, Event::Clicked, Counter(clicks));
    auto* box = static_cast<wxCheckBox*>(WindowOf(page.Item(1060)));

    page.Item(1060).SetCheck(true);
    ShowOnScreen(window);
    EXPECT_TRUE(box->GetValue());
    EXPECT_EQ(clicks, 0);

    ClickOn(page.Item(1060));
    EXPECT_TRUE(WaitFor([&] { return clicks == 1; }));
    EXPECT_FALSE(page.Item(1060).checked());
    EXPECT_FALSE(box->GetValue());
}

TEST_F(WxCheckBoxPeerTest, MultiLineTextWrapsToTheBoxWidth) {
    TestDialog window(102);
    TestDialog page(140);
    window.Create(nullptr);
    page.Create(&window);

    auto* box = static_cast<wxCheckBox*>(WindowOf(page.Item(1040)));
    EXPECT_TRUE(box->GetLabel().Contains("\n"));
    for (const wxString& line : wxSplit(box->GetLabel(), '\n'))
        EXPECT_LT(box->GetTextExtent(line).GetWidth(), box->GetSize().GetWidth());
}

}  // namespace
}  // namespace corvana::ui::testing
