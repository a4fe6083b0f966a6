/*
 * Tests the tab strip peer with six tabs in a window. A real click selects a tab and raises one
 * TabChanged, while clicking the current tab again or choosing a tab from the program raises none.
 * It then reads the strip's children through the accessibility toolkit and expects each tab as a
 * page tab with its text. The toolkit's functions are resolved by name at run time with dlsym.
 */
#include <dlfcn.h>

#include <string>
#include <vector>

#include "WxTestSupport.h"
#include "ui/wx/WxTabStrip.h"

namespace corvana::ui::testing {
namespace {

// role holds the toolkit's role number, and name holds the text that is read out.
struct AccessibleTab {
    int role = 0;
    std::string name;
};

// What assistive technology reads of a window's children, through the accessibility toolkit
// under GTK.
std::vector<AccessibleTab> AccessibleChildren(wxWindow* window) {
    using GetAccessible = void* (*)(void*);
    using ChildCount = int (*)(void*);
    using Child = void* (*)(void*, int);
    using Name = const char* (*)(void*);
    using Role = int (*)(void*);
    using Unref = void (*)(void*);
    auto find = [](const char* name) { return ::dlsym(RTLD_DEFAULT, name); };
    auto accessibleOf = reinterpret_cast<GetAccessible>(find("gtk_widget_get_accessible"));
    auto childCount = reinterpret_cast<ChildCount>(find("atk_object_get_n_accessible_children"));
    auto child = reinterpret_cast<Child>(find("atk_object_ref_accessible_child"));
    auto name = reinterpret_cast<Name>(find("atk_object_get_name"));
    auto role = reinterpret_cast<Role>(find("atk_object_get_role"));
    auto unref = reinterpret_cast<Unref>(find("g_object_unref"));
    std::vector<AccessibleTab> children;
    // If any of the functions cannot be found, nothing is read and the list stays empty, which
    // fails the size check in the test.
    if (!accessibleOf || !childCount || !child || !name || !role || !unref)
        return children;
    void* accessible = accessibleOf(window->GetHandle());
    // A window without an accessible object yields no children.
    for (int i = 0; accessible && i < childCount(accessible); ++i) {
        // Each child comes back holding a reference, which is released once its role and name are
        // copied; a missing name becomes an empty string.
        void* item = child(accessible, i);
        const char* text = name(item);
        children.push_back({role(item), text ? text : ""});
        unref(item);
    }
    return children;
}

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

    // A point 10 and 8 pixels in from the tab's corner lands inside tab 2.
    ClickAt(strip, strip->TabRect(2).GetPosition() + wxPoint(10, 8));
    EXPECT_TRUE(WaitFor([&] { return changes == 1; }));
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(tabs.current(), 2);
    EXPECT_EQ(strip->current(), 2);

    // Clicking the tab that is already current, then choosing tab 4 from the program, must both
    // pass without a notification: changes stays 1 while the strip follows to 4.
    ClickAt(strip, strip->TabRect(2).GetPosition() + wxPoint(10, 8));
    tabs.SetCurrent(4);
    Settle();
    EXPECT_EQ(strip->current(), 4);
    EXPECT_EQ(changes, 1);

    // Each tab is read out as a page tab with its own name.
    using RoleForName = int (*)(const char*);
    auto roleForName = reinterpret_cast<RoleForName>(::dlsym(RTLD_DEFAULT, "atk_role_for_name"));
    ASSERT_TRUE(roleForName);
    // The role number for page tab is asked of the toolkit rather than written down.
    const int pageTab = roleForName("page tab");
    const std::vector<AccessibleTab> read = AccessibleChildren(strip);
    ASSERT_EQ(read.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(read[i].role, pageTab) << i;
        const std::u16string text = texts[i];
        EXPECT_EQ(read[i].name, std::string(text.begin(), text.end()));  // plain ASCII here
    }
}

}  // namespace
}  // namespace corvana::ui::testing
