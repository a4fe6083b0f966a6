// The main window as a desktop program: keys that never end it, the commands of its keyboard
// shortcuts, where the focus goes, the window's place between runs, the colours of its pages,
// and what the user is told when the desktop cannot open the help.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "app/CCorvanaPeoplefileDlg.h"
#include "app/MainMenu.h"
#include "app/WindowPlace.h"
#include "platform/Text.h"
#include "support/WindowHome.h"
#include "ui/AccessibleName.h"

namespace corvana {
namespace {

using Window = CCorvanaPeoplefileDlg;
using Editor = CSearchAddEditTab;

class DesktopWindow : public testing::WindowHome {
protected:
    // One entry is stored, so the lists have a row to show and to search.
    void SetUp() override {
        WindowHome::SetUp();
        AddEntry(Named(u"Ada", u"Lovelace"));
    }
};

// Each way of closing gets a fresh window. Enter and Escape, sent both to the window and to each
// page, must leave modalResult empty. Only the close action itself sets it.
TEST_F(DesktopWindow, EnterAndEscapeNeverEndTheProgramTheCloseBoxAndExitDo) {
    const struct Case {
        const char* name;
        void (*close)(Window&);
    } closes[] = {
        {"close box", [](Window& window) { window.RequestClose(); }},
        {"File > Exit", [](Window& window) { window.Command(menu::kExit); }},
    };
    for (const Case& c : closes) {
        auto window = Start();
        // Every page is selected in turn, so the key handling of each page is checked and not only
        // the first one.
        for (int page = 0; page < Window::kPageCount; ++page) {
            window->Tabs().UserSelect(page);
            window->PressEnter();
            window->PressEscape();
            window->PageAt(page).PressEnter();
            window->PageAt(page).PressEscape();
            EXPECT_FALSE(window->modalResult().has_value()) << c.name << " page " << page;
        }
        c.close(*window);
        EXPECT_TRUE(window->modalResult().has_value()) << c.name;
    }
}

TEST_F(DesktopWindow, NewEntryAndSearchCommandsPutTheFocusInTheFirstField) {
    auto window = Start();
    const int firstField = Editor::kFieldIds[0];
    window->Command(menu::kNewEntry);
    EXPECT_EQ(window->Tabs().current(), Window::kEditPage);
    EXPECT_TRUE(window->m_editPage.m_adding);
    EXPECT_EQ(window->m_editPage.focusedId(), firstField);
    // Typed at once, the first word lands in First Name and is stored with the new entry.
    window->m_editPage.Item(firstField).UserType(u"Grace");
    // Leaving the editor for the search page is what makes the text typed into the new entry show
    // up in Entries().
    window->Command(menu::kViewSearch);
    EXPECT_EQ(window->m_searchPage.focusedId(), firstField);
    EXPECT_EQ(Entries().back().texts[column::FirstName], u"Grace");
    // Enter in a search field runs the search: the filtered list shows what it found.
    window->m_searchPage.Item(Editor::kFieldIds[column::LastName]).UserType(u"Lovelace");
    window->m_searchPage.PressEnter();
    // The page switch and the filtered list are checked only after the host's timers have run.
    host.TickTimers();
    EXPECT_EQ(window->Tabs().current(), Window::kFilteredPage);
    EXPECT_EQ(window->m_filteredList.List(CViewTab::kListId).ItemCount(), 1);
    // Add Entry on a list page opens the editor with the focus in First Name as well.
    window->Tabs().UserSelect(Window::kAllPage);
    // The editor's focus is first moved away from the first field. This way the check below proves
    // that Add Entry sets the focus, rather than finding the old focus still there.
    window->m_editPage.NoteFocus(0);
    window->m_allList.Item(CViewTab::kAddId).UserClick();
    host.TickTimers();
    EXPECT_EQ(window->Tabs().current(), Window::kEditPage);
    EXPECT_EQ(window->m_editPage.focusedId(), firstField);
}

TEST_F(DesktopWindow, QuickSearchCommandPutsTheFocusInTheBoxOfTheListShown) {
    auto window = Start();
    window->Tabs().UserSelect(Window::kFilteredPage);
    window->Command(menu::kQuickSearch);
    EXPECT_EQ(window->Tabs().current(), Window::kFilteredPage);
    EXPECT_EQ(window->m_filteredList.focusedId(), CViewTab::kSearchBoxId);
    // From a page that is no list: the list of all entries.
    window->Tabs().UserSelect(Window::kOptionsPage);
    window->Command(menu::kQuickSearch);
    EXPECT_EQ(window->Tabs().current(), Window::kAllPage);
    EXPECT_TRUE(window->m_allList.m_shown);
    EXPECT_EQ(window->m_allList.focusedId(), CViewTab::kSearchBoxId);
}

TEST_F(DesktopWindow, OnlyTheListShownHoldsRowsAndALeftListComesBackAsItWas) {
    // With Ada and Alan stored, the typed "a" matches both entries. Clicking the First Name
    // heading twice sorts that column downwards, so Alan comes before Ada.
    AddEntry(Named(u"Alan", u"Turing"));
    auto window = Start();
    const ui::ListView& all = window->m_allList.List(CViewTab::kListId);
    const ui::ListView& filtered = window->m_filteredList.List(CViewTab::kListId);
    window->m_allList.List(CViewTab::kListId).UserClickHeading(column::FirstName);
    window->m_allList.List(CViewTab::kListId).UserClickHeading(column::FirstName);
    window->m_allList.Item(CViewTab::kSearchBoxId).UserType(u"a");
    EXPECT_EQ(all.ItemCount(), 2);

    // Showing one list page empties the rows of the list page that was left.
    window->Tabs().UserSelect(Window::kFilteredPage);
    EXPECT_EQ(filtered.ItemCount(), 2);
    EXPECT_EQ(all.ItemCount(), 0);
    window->Tabs().UserSelect(Window::kOptionsPage);
    EXPECT_EQ(filtered.ItemCount(), 0);

    // Back on the page: the rows, the order (first names downwards) and the search's text.
    window->Tabs().UserSelect(Window::kAllPage);
    EXPECT_EQ(window->m_allList.Item(CViewTab::kSearchBoxId).text(), u"a");
    ASSERT_EQ(all.ItemCount(), 2);
    EXPECT_EQ(all.ItemText(0, column::FirstName), u"Alan");
    EXPECT_EQ(all.sortColumn(), column::FirstName);
    EXPECT_TRUE(all.sortDescending());
}

TEST_F(DesktopWindow, MenusShowTheirShortcuts) {
    auto window = Start();
    std::map<int, std::u16string> accelerators;
    // The lambda recurses into child menus and records the accelerator of every item whose command
    // is not 0.
    std::function<void(const std::vector<ui::MenuItem>&)> collect =
        [&](const std::vector<ui::MenuItem>& items) {
            for (const auto& item : items) {
                if (item.command != 0)
                    accelerators[item.command] = item.accelerator;
                collect(item.children);
            }
        };
    ASSERT_TRUE(window->menu().has_value());
    collect(window->menu()->items);
    EXPECT_EQ(accelerators[menu::kNewEntry], u"Ctrl+N");
    EXPECT_EQ(accelerators[menu::kQuickSearch], u"Ctrl+F");
    // The map's operator[] yields an empty string for a command it never saw. So this check also
    // passes if View Search is missing from the menus.
    EXPECT_EQ(accelerators[menu::kViewSearch], u"");
    EXPECT_EQ(accelerators[menu::kPrintAll], u"Ctrl+P");
    EXPECT_EQ(accelerators[menu::kExit], u"Ctrl+Q");
    EXPECT_EQ(accelerators[menu::kShowHelp], u"F1");
}

TEST_F(DesktopWindow, TheWindowHasAMinimumSizeAndComesBackWhereItWas) {
    auto window = Start();
    ASSERT_TRUE(window->minimumSize().has_value());
    const ui::Size minimum = *window->minimumSize();
    EXPECT_GT(minimum.width, 0);
    EXPECT_FALSE(window->pixelRect().has_value());  // nothing stored yet: the toolkit places it
    // The rectangle is 200 by 100 larger than the minimum size, so reading it back at the next
    // start accepts it.
    const ui::Rect moved{40, 30, minimum.width + 200, minimum.height + 100};
    window->UserPlace(moved, false);
    // The place is stored when the window closes, and the next Start reads it back.
    window->RequestClose();
    window.reset();
    auto again = Start();
    ASSERT_TRUE(again->pixelRect().has_value());
    EXPECT_EQ(*again->pixelRect(), moved);
    again->RequestClose();
}

TEST(WindowPlaceText, ReadsBackOnlyWholePlacesAtLeastTheMinimumSize) {
    const ui::Size minimum{600, 400};
    // A place is written as "x,y,w,h" with plain integers, and a negative position is kept.
    EXPECT_EQ(WindowPlaceText({-5, 20, 800, 600}), u"-5,20,800,600");
    const struct Case {
        const char* text;
        std::optional<ui::Rect> place;
    } cases[] = {
        {"-5,20,800,600", ui::Rect{-5, 20, 800, 600}},
        {"0,0,600,400", ui::Rect{0, 0, 600, 400}},
        {"0,0,599,400", std::nullopt},
        {"0,0,800", std::nullopt},
        {"0,0,800,600,1", std::nullopt},
        {"0,0,800,6x0", std::nullopt},
        {"0,,800,600", std::nullopt},
        {"", std::nullopt},
        {"Registry key was not found :-( ", std::nullopt},
    };
    // A place is accepted only as exactly four integers whose size is at least the minimum: 600 by
    // 400 passes, a width of 599 fails. A missing, extra, empty or non-digit field fails, and so
    // does empty or unrelated text.
    for (const Case& c : cases)
        EXPECT_EQ(ParseWindowPlace(FromUtf8(c.text), minimum), c.place) << c.text;
}

TEST_F(DesktopWindow, PagesShowTheirTextsInTheDisplayColours) {
    // The colours are stored as "r,g,b" text before Start, so the window reads them while it is
    // built.
    SetSetting(u"Background Color", u"30,30,30");
    SetSetting(u"Text Color", u"240,240,200");
    auto window = Start();
    for (int page = 0; page < Window::kPageCount; ++page) {
        const ui::Dialog& shown = window->PageAt(page);
        EXPECT_EQ(shown.backColour(), ui::Rgb(30, 30, 30)) << page;
        EXPECT_EQ(shown.textColour(), ui::Rgb(240, 240, 200)) << page;
    }
    const ui::Control& label = window->m_editPage.Item(Editor::kFieldLabelIds[0]);
    EXPECT_EQ(label.textColour(), ui::Rgb(240, 240, 200));
    const ui::Control& field = window->m_editPage.Item(Editor::kFieldIds[0]);
    EXPECT_EQ(field.textColour(), ui::Rgb(240, 240, 200));
    EXPECT_EQ(field.backColour(), ui::Rgb(30, 30, 30));
    window->RequestClose();
}

TEST_F(DesktopWindow, EveryControlOfEveryPageHasANameForAScreenReader) {
    auto window = Start();
    for (int page = 0; page < Window::kPageCount; ++page) {
        window->Tabs().UserSelect(page);
        for (const auto& control : window->PageAt(page).controls()) {
            // A label without text shows nothing and is passed over.
            if (control->kind() == ui::ControlKind::Label && control->text().empty())
                continue;
            EXPECT_FALSE(ui::AccessibleName(*control).empty())
                << "page " << page << " control " << control->id();
        }
    }
    // Fields are named by their labels, buttons by their texts without the mnemonic mark.
    const auto& editor = window->m_editPage;
    EXPECT_EQ(ui::AccessibleName(editor.Item(Editor::kFieldIds[column::Town])),
              editor.Item(Editor::kFieldLabelIds[column::Town]).text());
    EXPECT_EQ(ui::AccessibleName(window->m_allList.Item(CViewTab::kAddId)), u"Add Entry");
    // The spin control has no text of its own and takes the name of the entry number beside it.
    EXPECT_EQ(ui::AccessibleName(editor.Item(Editor::kSpinId)),
              ui::AccessibleName(editor.Item(Editor::kEntryNumberId)));
    window->RequestClose();
}

TEST_F(DesktopWindow, HelpThatTheDesktopCannotOpenIsReportedWithTheFileItLooksFor) {
    auto window = Start();
    host.SetShellOpenFails(true);
    // The queued Ok answers the message box that the failed open shows.
    host.QueueMessage(ui::Answer::Ok);
    window->Command(menu::kShowHelp);
    ASSERT_FALSE(host.messages().empty());
    const std::u16string& told = host.messages().back().text;
    const std::u16string helpFile = U16(programFolder()) + u"/help/index.html";
    // The message must name the full path of the help file below the program folder, and no "%s"
    // may be left unfilled.
    EXPECT_NE(told.find(helpFile), std::u16string::npos) << ToUtf8(told);
    EXPECT_EQ(told.find(u"%s"), std::u16string::npos);
    host.SetShellOpenFails(false);
    const size_t shown = host.messages().size();
    // This time the shell opens the help, and the Help key adds no message.
    window->PressHelp();
    EXPECT_EQ(host.messages().size(), shown);  // opened: nothing to tell
    window->RequestClose();
}

}  // namespace
}  // namespace corvana
