/*
 * Tests the edit peer on a form page inside a window: text set by the program, the hint of an
 * empty field, and where Enter goes. SetUp builds the window and page for each test. It routes the
 * page's Enter to a counter instead of the plain dialog's OK handling, so a test can tell whether
 * Enter reached the page.
 */
#include <wx/textctrl.h>

#include "WxTestSupport.h"

namespace corvana::ui::testing {
namespace {

class WxEditPeerTest : public WxTest {
protected:
    void SetUp() override {
        window.Create(nullptr);
        page.Create(&window);
        page.Show(true);
        page.whenEnter = [this] { ++pageEnters; };
    }

    wxTextCtrl* Edit(int id) { return static_cast<wxTextCtrl*>(WindowOf(page.Item(id))); }

    TestDialog window{WindowLayout()};
    TestDialog page{FormLayout()};
    int pageEnters = 0;
};

TEST_F(WxEditPeerTest, ProgramTextShowsWithoutComingBackAsTyping) {
    int changes = 0;
    page.On(kNameId, Event::TextChanged, Counter(changes));

    page.Item(kNameId).SetText(u"Gr\u00fc\u00dfe");
    Settle();

    EXPECT_EQ(Edit(kNameId)->GetValue(), wxString::FromUTF8("Grüße"));
    // The one program change gives exactly one notification; the widget's own update does not add
    // a second.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(page.Item(kNameId).text(), u"Gr\u00fc\u00dfe");
}

TEST_F(WxEditPeerTest, TheHintShowsInTheEmptyFieldAndIsNoText) {
    page.Item(kNameId).SetCueText(u"Search all fields");
    Settle();
    EXPECT_EQ(Edit(kNameId)->GetHint(), "Search all fields");
    EXPECT_EQ(Edit(kNameId)->GetValue(), "");
    EXPECT_EQ(page.Item(kNameId).text(), u"");
}

TEST_F(WxEditPeerTest, EnterStartsALineInTheMultiLineEditAndGoesToThePageElsewhere) {
    page.Item(kNotesId).SetText(u"first\r\nsecond");
    // The widget holds plain line feeds, while the model's text keeps CR LF, as the wait below
    // shows after typing.
    EXPECT_EQ(Edit(kNotesId)->GetValue(), "first\nsecond");
    ShowOnScreen(window);

    ClickOn(page.Item(kNotesId));
    Edit(kNotesId)->SetInsertionPointEnd();
    PressKey(WXK_RETURN);
    Type("x");
    EXPECT_TRUE(WaitFor([&] { return page.Item(kNotesId).text() == u"first\r\nsecond\r\nx"; }))
        << Edit(kNotesId)->GetValue();
    EXPECT_EQ(pageEnters, 0);

    ClickOn(page.Item(kNameId));
    PressKey(WXK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return pageEnters == 1; }));
    // Enter in the single-line field inserts nothing there; it only reaches the page.
    EXPECT_EQ(page.Item(kNameId).text(), u"");
}

}  // namespace
}  // namespace corvana::ui::testing
