/*
 * Tests the tree view peer, which is shown here as a check list box. A check set by the program
 * shows without a notification, and a real click on the first row's check box toggles only that
 * item, in both the model and the widget.
 */
#include <wx/checklst.h>

#include "WxTestSupport.h"

namespace corvana::ui::testing {
namespace {

using WxTreePeerTest = WxTest;

TEST_F(WxTreePeerTest, ClickOnACheckBoxTogglesThatItemOnly) {
    TestDialog window{WindowLayout()};
    TestDialog page{TreeLayout()};
    window.Create(nullptr);
    page.Create(&window);
    page.Show(true);
    TreeView& tree = page.Tree(kTreeId);
    for (const char16_t* text : {u"First Name", u"Last Name", u"Company"})
        tree.InsertItem(text);
    tree.SetCheck(1, true);
    int toggled = -1;
    int toggles = 0;
    page.On(kTreeId, Event::CheckToggled, [&](const Notification& n) {
        toggled = n.index;
        ++toggles;
    });
    ShowOnScreen(window);
    auto* list = static_cast<wxCheckListBox*>(WindowOf(tree));
    EXPECT_TRUE(list->IsChecked(1));
    EXPECT_EQ(toggles, 0);

    // The first row's check box, at the left of the row.
    const int rowHeight = list->GetItemHeight();
    // Half a row height plus 2 pixels from the list's corner, in both directions, lands inside the
    // first row's check box.
    ClickAt(list, wxPoint(rowHeight / 2 + 2, rowHeight / 2 + 2));

    EXPECT_TRUE(WaitFor([&] { return toggles == 1; }));
    EXPECT_EQ(toggled, 0);
    EXPECT_TRUE(tree.GetCheck(0));
    // Item 1, checked by the program, stays checked, and item 2 stays unchecked.
    EXPECT_TRUE(tree.GetCheck(1));
    EXPECT_FALSE(tree.GetCheck(2));
    EXPECT_TRUE(list->IsChecked(0));
}

}  // namespace
}  // namespace corvana::ui::testing
