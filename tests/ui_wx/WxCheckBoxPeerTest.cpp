/*
 * Checks the check box peer against the toolkit widget. A value the program sets reaches the
 * widget without raising a click, a real click flips both the model and the widget and raises
 * exactly one Clicked, and a label the layout marks for wrapping is broken into lines that fit the
 * box.
 */
#include <wx/checkbox.h>

#include "WxTestSupport.h"

namespace corvana::ui::testing {
namespace {

using WxCheckBoxPeerTest = WxTest;

TEST_F(WxCheckBoxPeerTest, ClickTogglesAndProgramCheckIsSilent) {
    TestDialog window{WindowLayout()};
    TestDialog page{ChecksLayout()};
    window.Create(nullptr);
    page.Create(&window);
    page.Show(true);
    int clicks = 0;
    page.On(kCheckId, Event::Clicked, Counter(clicks));
    auto* box = static_cast<wxCheckBox*>(WindowOf(page.Item(kCheckId)));

    // This is set after the Clicked handler is registered, so the count must still be zero
    // afterwards.
    page.Item(kCheckId).SetCheck(true);
    ShowOnScreen(window);
    EXPECT_TRUE(box->GetValue());
    EXPECT_EQ(clicks, 0);

    ClickOn(page.Item(kCheckId));
    EXPECT_TRUE(WaitFor([&] { return clicks == 1; }));
    EXPECT_FALSE(page.Item(kCheckId).checked());
    EXPECT_FALSE(box->GetValue());
}

TEST_F(WxCheckBoxPeerTest, MultiLineTextWrapsToTheBoxWidth) {
    TestDialog window{WindowLayout()};
    TestDialog page{ChecksLayout()};
    window.Create(nullptr);
    page.Create(&window);

    auto* box = static_cast<wxCheckBox*>(WindowOf(page.Item(kWrappedCheckId)));
    EXPECT_TRUE(box->GetLabel().Contains("\n"));
    // Each line of the wrapped label, measured in the box's own font, must be narrower than the
    // box.
    for (const wxString& line : wxSplit(box->GetLabel(), '\n'))
        EXPECT_LT(box->GetTextExtent(line).GetWidth(), box->GetSize().GetWidth());
}

}  // namespace
}  // namespace corvana::ui::testing
