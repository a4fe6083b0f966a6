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

    TestDialog window{102};
    TestDialog page{139};
    int pageEnters = 0;
};

TEST_F(WxEditPeerTest, ProgramTextShowsWithoutComingBackAsTyping) {
    int changes = 0;
    page.On(1004, Event::TextChanged, Counter(changes));

    page.Item(1004).SetText(u"Gr\u00fc\u00dfe");
    Settle();

    EXPECT_EQ(Edit(1004)->GetValue(), wxString::FromUTF8("Grüße"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(page.Item(1004).text(), u"Gr\u00fc\u00dfe");
}

TEST_F(WxEditPeerTest, EnterStartsALineInTheMultiLineEditAndGoesToThePageElsewhere) {
    page.Item(1019).SetText(u"first\r\nsecond");
    EXPECT_EQ(Edit(1019)->GetValue(), "first\nsecond");
    ShowOnScreen(window);

    ClickOn(page.Item(1019));
    Edit(1019)->SetInsertionPointEnd();
    PressKey(WXK_RETURN);
    Type("x");
    EXPECT_TRUE(WaitFor([&] { return page.Item(1019).text() == u"first\r\nsecond\r\nx"; }))
        << Edit(1019)->GetValue();
    EXPECT_EQ(pageEnters, 0);

    ClickOn(page.Item(1004));
    PressKey(WXK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return pageEnters == 1; }));
    EXPECT_EQ(page.Item(1004).text(), u"");
}

}  // namespace
}  // namespace corvana::ui::testing
