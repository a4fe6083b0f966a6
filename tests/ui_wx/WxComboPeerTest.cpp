/*
 * Fills a combo box through its model and checks that the widget shows the same list and text,
 * then that real typing replaces the text and reaches the model.
 */
#include <wx/combobox.h>

#include "WxTestSupport.h"

namespace corvana::ui::testing {
namespace {

using WxComboPeerTest = WxTest;

TEST_F(WxComboPeerTest, ListKeepsTheModelOrderAndTypingChangesTheText) {
    TestDialog dialog{ComboLayout()};
    dialog.Create(nullptr);
    ComboBox& languages = dialog.Combo(kComboId);
    for (const char16_t* name : {u"Nederlands", u"Deutsch", u"English"})
        languages.AddString(name);
    languages.SetText(u"Deutsch");
    ShowOnScreen(dialog);
    auto* combo = static_cast<wxComboBox*>(WindowOf(languages));

    // The three names come back sorted, with Deutsch first and Nederlands last, not in the order
    // they were added.
    ASSERT_EQ(combo->GetCount(), 3u);
    EXPECT_EQ(combo->GetString(0), "Deutsch");
    EXPECT_EQ(combo->GetString(2), "Nederlands");
    EXPECT_EQ(combo->GetValue(), "Deutsch");

    ClickOn(languages);
    // Selecting all first makes the typed word replace Deutsch instead of joining it.
    combo->SelectAll();
    Type("Dansk");
    EXPECT_TRUE(WaitFor([&] { return languages.text() == u"Dansk"; }));
}

}  // namespace
}  // namespace corvana::ui::testing
