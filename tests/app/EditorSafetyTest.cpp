// The editor inside the main window: where leaving the page writes the form, and what a list
// page's removal or an import does to the entry the editor holds.

#include <gtest/gtest.h>

#include "app/CCorvanaPeoplefileDlg.h"
#include "platform/Text.h"
#include "support/WindowHome.h"

namespace corvana {
namespace {

using Window = CCorvanaPeoplefileDlg;
using Editor = CSearchAddEditTab;

// Three entries with last names One, Two and Three are stored before the window is created, so the
// window starts with them; Column reads the stored table in the order Entries returns it.
class EditorInWindow : public testing::WindowHome {
protected:
    void SetUp() override {
        WindowHome::SetUp();
        // The entries must exist before window.Create, because the window reads the stored entries
        // when it is created.
        for (const auto* last : {u"One", u"Two", u"Three"})
            AddEntry(Named(u"", last));
        window.Create(nullptr);
    }
    // UserSelect acts as the user switching tabs, which is the moment the edit page writes its
    // form when it is left.
    void ShowTab(int index) { window.Tabs().UserSelect(index); }
    ui::Control& Field(int column) { return window.m_editPage.Item(Editor::kFieldIds[column]); }
    ui::Control& Number() { return window.m_editPage.Item(Editor::kEntryNumberId); }
    std::vector<std::u16string> Column(int column) {
        std::vector<std::u16string> cells;
        for (const auto& record : Entries())
            cells.push_back(record.texts[column]);
        return cells;
    }

    Window window;
};

TEST_F(EditorInWindow, LeavingWithANumberThatNamesNoEntrySavesTheEntryOnScreen) {
    // The test treats each of these numbers as naming no entry among the three: zero, one past the
    // last, a very large number, a non-number, empty, negative, and a valid number with a trailing
    // space.
    for (std::u16string_view number : {u"0", u"4", u"12345678", u"x", u"", u"-2", u"2 "}) {
        ShowTab(Window::kEditPage);
        // Typing "2" first loads entry Two, so the town typed next belongs to the entry on screen
        // before the number is spoiled.
        Number().UserType(u"2");
        Field(column::Town).UserType(u"typed " + std::u16string(number));
        Number().UserType(number);
        ShowTab(Window::kAllPage);
        // For number "x" the expected Town column is {"", "typed x", ""}; each pass overwrites the
        // same town, so the first and third entries stay empty.
        EXPECT_EQ(Column(column::Town),
                  (std::vector<std::u16string>{u"", u"typed " + std::u16string(number), u""}))
            << ToUtf8(number);
        // Shown again, the number field names the entry on screen.
        ShowTab(Window::kEditPage);
        EXPECT_EQ(Number().text(), u"2") << ToUtf8(number);
        EXPECT_EQ(Field(column::LastName).text(), u"Two") << ToUtf8(number);
    }
}

TEST_F(EditorInWindow, RemovingTheEntryOnScreenNeverBringsItBack) {
    ShowTab(Window::kEditPage);
    Number().UserType(u"2");
    ShowTab(Window::kAllPage);
    ui::ListView& rows = window.m_allList.List(CViewTab::kListId);
    rows.UserClickHeading(column::ID);
    // After sorting by ID, row 1 is the second entry, Two, the one the editor holds; the
    // assertions below confirm that Two is the one removed.
    rows.UserSelect({1}, 1);
    // The removal asks for confirmation, so a Yes is queued before the click that asks.
    host.QueueMessage(ui::Answer::Yes);
    window.m_allList.Item(CViewTab::kRemoveId).UserClick();
    // The poll timer's handler is called directly, so whatever it does runs before the editor is
    // shown again.
    window.OnPollTimer();
    ShowTab(Window::kEditPage);
    // After the removal the editor holds Three while the number field still reads 2, so the edit
    // below must land on Three.
    EXPECT_EQ(Field(column::LastName).text(), u"Three");
    EXPECT_EQ(Number().text(), u"2");
    Field(column::Town).UserType(u"edited");
    ShowTab(Window::kAllPage);
    // Only two entries remain, so saving the edited form wrote to Three and did not recreate Two.
    EXPECT_EQ(Column(column::LastName), (std::vector<std::u16string>{u"One", u"Three"}));
    EXPECT_EQ(Column(column::Town), (std::vector<std::u16string>{u"", u"edited"}));
}

}  // namespace
}  // namespace corvana
