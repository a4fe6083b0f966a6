/*
 * Tests the list view peer with sixteen columns of fixed width on a page inside a window. It
 * covers sort marks in headings, shortened notes in cells, a virtual list of a hundred thousand
 * rows, selection set by the program, and real clicks. SetUp adds the columns through the model.
 * ModelSelection reads the selection back from the model, and ClickRow clicks a row through the
 * input simulator, so the widget and the model can be compared.
 */
#include <wx/listctrl.h>

#include <string>
#include <vector>

#include "WxTestSupport.h"

namespace corvana::ui::testing {
namespace {

constexpr int kColumns = 16;
constexpr int kColumnWidth = 80;

// Builds count rows of kColumns cells, filled row by row, each named by its place: row 2, column 5
// holds r2c5.
TextRows Rows(int count) {
    TextRows rows(kColumns);
    for (int row = 0; row < count; ++row) {
        for (int column = 0; column < kColumns; ++column)
            EXPECT_TRUE(rows.AppendCell("r" + std::to_string(row) + "c" + std::to_string(column)));
    }
    return rows;
}

class WxListPeerTest : public WxTest {
protected:
    void SetUp() override {
        window.Create(nullptr);
        page.Create(&window);
        page.Show(true);
        for (int column = 0; column < kColumns; ++column) {
            list().InsertColumn(column, u"Heading");
            list().SetColumnWidth(column, kColumnWidth);
        }
    }

    ListView& list() { return page.List(kListId); }
    wxListCtrl* widget() { return static_cast<wxListCtrl*>(WindowOf(list())); }

    std::vector<int> ModelSelection() {
        std::vector<int> rows;
        // NextSelected with no argument starts the search, with a row it continues after that row,
        // and a negative result ends the loop.
        for (int row = list().NextSelected(); row >= 0; row = list().NextSelected(row))
            rows.push_back(row);
        return rows;
    }

    void ClickRow(int row, int button = wxMOUSE_BTN_LEFT) {
        wxRect rect;
        ASSERT_TRUE(widget()->GetItemRect(row, rect));
        // x is 80 + 40 = 120, the middle of the second column; y is the middle of the row.
        ClickAt(widget(),
                wxPoint(kColumnWidth + kColumnWidth / 2, rect.GetY() + rect.GetHeight() / 2),
                button);
    }

    TestDialog window{WindowLayout()};
    TestDialog page{ListLayout()};
};

TEST_F(WxListPeerTest, TheSortedHeadingShowsItsDirectionAndANoteShowsItsFirstLine) {
    list().SetSortIndicator(2, false);
    const auto heading = [&](int column) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        widget()->GetColumn(column, item);
        return item.GetText();
    };
    // A false second argument marks the heading with an up triangle and true marks it with a down
    // triangle. Marking one heading removes the mark from the previous one.
    EXPECT_EQ(heading(2), wxString::FromUTF8("\u25B2 Heading"));
    EXPECT_EQ(heading(3), "Heading");
    list().SetSortIndicator(3, true);
    EXPECT_EQ(heading(2), "Heading");
    EXPECT_EQ(heading(3), wxString::FromUTF8("\u25BC Heading"));

    auto rows = Rows(1);
    rows.SetCell(0, 14, u"first line\r\nsecond line");
    list().SetRows(std::move(rows));
    // The cell shows only the first line, followed by a space and an ellipsis.
    EXPECT_EQ(widget()->GetItemText(0, 14), wxString::FromUTF8("first line \u2026"));
    EXPECT_EQ(list().ItemText(0, 14), u"first line\r\nsecond line");  // the entry keeps it all
}

TEST_F(WxListPeerTest, HundredThousandRowsAreReadFromTheModel) {
    list().SetRows(Rows(100000));

    // The widget is virtual and asks the model for text on demand, so row 99999 can be read even
    // before the window is on screen.
    EXPECT_TRUE(widget()->HasFlag(wxLC_VIRTUAL));
    EXPECT_EQ(widget()->GetItemCount(), 100000);
    EXPECT_EQ(widget()->GetItemText(99999, 3), "r99999c3");
    ShowOnScreen(window);
    EXPECT_EQ(widget()->GetItemText(0, 0), "r0c0");
}

TEST_F(WxListPeerTest, ProgramSelectionShowsWithoutComingBack) {
    list().SetRows(Rows(20));
    list().SetSelected(5, true);
    list().SetSelected(7, true);
    list().SetSelectionMark(5);
    ShowOnScreen(window);

    EXPECT_TRUE(widget()->GetItemState(5, wxLIST_STATE_SELECTED));
    EXPECT_TRUE(widget()->GetItemState(7, wxLIST_STATE_SELECTED));
    EXPECT_EQ(widget()->GetSelectedItemCount(), 2);
    // The model still holds exactly rows 5 and 7 and the mark 5 after the widget has shown them.
    EXPECT_EQ(ModelSelection(), (std::vector<int>{5, 7}));
    EXPECT_EQ(list().selectionMark(), 5);

    // Removing one row's selection leaves the other row selected in both the widget and the model.
    list().SetSelected(5, false);
    Settle();
    EXPECT_FALSE(widget()->GetItemState(5, wxLIST_STATE_SELECTED));
    EXPECT_EQ(widget()->GetSelectedItemCount(), 1);
    EXPECT_EQ(ModelSelection(), std::vector<int>{7});
}

TEST_F(WxListPeerTest, ClicksSelectRowsAndReachThePage) {
    list().SetRows(Rows(20));
    int doubleClicked = -1;
    int headingClicked = -1;
    page.On(kListId, Event::DoubleClick, [&](const Notification& n) { doubleClicked = n.index; });
    page.On(kListId, Event::ColumnClick, [&](const Notification& n) { headingClicked = n.index; });
    ShowOnScreen(window);

    ClickRow(2);
    EXPECT_TRUE(WaitFor([&] { return ModelSelection() == std::vector<int>{2}; }));
    EXPECT_EQ(list().selectionMark(), 2);

    // A range chosen with Shift raises no event per row in a virtual list.
    wxUIActionSimulator().KeyDown(WXK_SHIFT);
    ClickRow(4);
    wxUIActionSimulator().KeyUp(WXK_SHIFT);
    // The whole range from 2 to 4 reaches the model, and the mark moves to the row that was
    // clicked.
    EXPECT_TRUE(WaitFor([&] { return ModelSelection() == std::vector<int>{2, 3, 4}; }));
    EXPECT_EQ(list().selectionMark(), 4);

    wxRect rect;
    ASSERT_TRUE(widget()->GetItemRect(6, rect));
    // x = 40 is the middle of the first column. The double click on row 6 reports index 6 and
    // leaves that row as the only one selected.
    MoveTo(widget(), wxPoint(kColumnWidth / 2, rect.GetY() + rect.GetHeight() / 2));
    wxUIActionSimulator().MouseDblClick();
    EXPECT_TRUE(WaitFor([&] { return doubleClicked == 6; }));
    EXPECT_EQ(ModelSelection(), std::vector<int>{6});

    ASSERT_TRUE(widget()->GetItemRect(0, rect));
    // Halfway between the control's top and the first row is where the headings lie, so at x = 120
    // this clicks the heading of column 1.
    ClickAt(widget(), wxPoint(kColumnWidth + kColumnWidth / 2, rect.GetY() / 2));
    EXPECT_TRUE(WaitFor([&] { return headingClicked == 1; }));
}

}  // namespace
}  // namespace corvana::ui::testing
