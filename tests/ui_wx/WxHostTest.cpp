/*
 * Tests the host through real windows. A page placed over the tab control takes typing and clicks,
 * and a page rebuilt by its own button's handler keeps working. Modal dialogs end on Return or
 * Escape, message boxes carry the request and return the reply, a timer stops from its own tick,
 * and clipboard text is decoded from bytes. Message boxes are answered by a modal dialog hook, so
 * none of them appears on screen.
 */
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "WxTestSupport.h"

namespace corvana::ui::testing {
namespace {

using WxHostTest = WxTest;

TEST_F(WxHostTest, PageOverTheTabControlTakesRealTypingAndClicks) {
    TestDialog window{WindowLayout()};
    TestDialog page{FormLayout()};
    window.Create(nullptr);
    page.Create(&window);
    page.Show(true);
    ShowOnScreen(window);

    // The page lies where the template puts it, over the tab control's page area.
    const Rect placed = host.DialogToPixels(page, {10, 23, 399, 193});
    const wxRect pageRect = WxHost::WindowOf(page)->GetRect();
    EXPECT_EQ(pageRect, wxRect(placed.x, placed.y, placed.width, placed.height));
    EXPECT_TRUE(WindowOf(window.Item(kTabsId))->GetRect().Contains(pageRect));

    int changes = 0;
    int clicks = 0;
    page.On(kNameId, Event::TextChanged, Counter(changes));
    page.On(kButtonId, Event::Clicked, Counter(clicks));

    ClickOn(page.Item(kNameId));
    Type("Anna");
    EXPECT_TRUE(WaitFor([&] { return page.Item(kNameId).text() == u"Anna"; }));
    // Each typed character raises one TextChanged, so Anna gives four.
    EXPECT_EQ(changes, 4);

    ClickOn(page.Item(kButtonId));
    EXPECT_TRUE(WaitFor([&] { return clicks == 1; }));
}

TEST_F(WxHostTest, PageRebuiltFromItsOwnButtonKeepsWorking) {
    TestDialog window{WindowLayout()};
    TestDialog page{FormLayout()};
    window.Create(nullptr);
    int rebuilds = 0;
    page.On(kButtonId, Event::Clicked, [&](const Notification&) {
        // The handler destroys the window whose button it serves, as a page rebuilt by its
        // owner does.
        page.Create(&window);
        page.Show(true);
        // The suffix is one digit, u'0' plus the new count, so the first rebuild writes rebuilt 1
        // and the second rebuilt 2. This holds only while the count stays below ten.
        page.Item(kNameId).SetText(u"rebuilt " + std::u16string(1, u'0' + ++rebuilds));
    });
    page.Create(&window);
    page.Show(true);
    ShowOnScreen(window);

    ClickOn(page.Item(kButtonId));
    EXPECT_TRUE(WaitFor([&] { return rebuilds == 1; }));
    // Lets the destruction of the replaced window run before the second click, which must find the
    // new button.
    Settle();
    ClickOn(page.Item(kButtonId));
    EXPECT_TRUE(WaitFor([&] { return rebuilds == 2; }));
    EXPECT_EQ(static_cast<wxTextCtrl*>(WindowOf(page.Item(kNameId)))->GetValue(), "rebuilt 2");
}

struct KeyCase {
    int key;
    int result;
};

class WxModalTest : public WxTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(WxModalTest, ModalDialogRunsUntilAKeyEndsIt) {
    TestDialog dialog{ComboLayout()};
    bool keyPressed = false;
    dialog.whenInitialised = [&] {
        // Timer 1 sends the key after 300 ms, once the dialog is running its modal loop.
        dialog.SetTimer(1, 300);
        dialog.SetTimer(2, 5000);  // ends a test whose key never arrives
    };
    dialog.whenTimer = [&](int id) {
        // Each timer is stopped at its first tick, so each one acts only once.
        dialog.KillTimer(id);
        if (id == 2) {
            // Ending with -1 makes the result check fail, which marks a key that never arrived.
            dialog.EndDialog(-1);
            return;
        }
        wxUIActionSimulator input;
        input.MouseMove(WxHost::WindowOf(dialog)->ClientToScreen(wxPoint(5, 5)));
        input.Char(GetParam().key);
        keyPressed = true;
    };

    // Blocks in the modal loop until the key or timer 2 ends it.
    const int result = dialog.DoModal();

    EXPECT_TRUE(keyPressed);
    EXPECT_EQ(result, GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Keys, WxModalTest,
                         ::testing::Values(KeyCase{WXK_RETURN, kIdOk},
                                           KeyCase{WXK_ESCAPE, kIdCancel}));

// Answers the next message box and remembers what it was asked.
class AnsweringHook : public wxModalDialogHook {
public:
    // Registers at construction and unregisters in the destructor, so the hook answers only while
    // this object lives.
    explicit AnsweringHook(int reply) : m_reply(reply) { Register(); }
    ~AnsweringHook() override { Unregister(); }

    // Any dialog that is not a message dialog gets wxID_NONE and is shown as usual. A message
    // dialog is never shown, and its ShowModal returns m_reply. The message, caption and style are
    // kept for the test to check.
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        if (!box)
            return wxID_NONE;
        text = box->GetMessage();
        caption = box->GetCaption();
        style = box->GetMessageDialogStyle();
        return m_reply;
    }
    void Exit(wxDialog*) override {}

    wxString text;
    wxString caption;
    long style = 0;

private:
    int m_reply;
};

// buttons, icon and defaultNo form the request. style is the toolkit style expected for that
// request, reply is the button id the hook answers with, and answer is what the host must return.
struct MessageCase {
    Buttons buttons;
    Icon icon;
    bool defaultNo;
    long style;
    int reply;
    Answer answer;
};

class WxMessageBoxTest : public WxTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(WxMessageBoxTest, ShowsTheRequestAndReturnsTheAnswer) {
    const MessageCase& message = GetParam();
    AnsweringHook hook(message.reply);

    const Answer answer = host.MessageBox(
        {u"Eintrag l\u00f6schen?", u"Corvana", message.buttons, message.icon, message.defaultNo});

    EXPECT_EQ(answer, message.answer);
    EXPECT_EQ(hook.text, wxString::FromUTF8("Eintrag löschen?"));
    EXPECT_EQ(hook.caption, "Corvana");
    // Only the button, default and icon bits are compared, so any other style bits the host sets
    // do not matter.
    EXPECT_EQ(hook.style & (wxOK | wxCANCEL | wxYES_NO | wxNO_DEFAULT | wxICON_MASK),
              message.style);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, WxMessageBoxTest,
    ::testing::Values(
        MessageCase{Buttons::YesNo, Icon::Question, false, wxYES_NO | wxICON_QUESTION, wxID_YES,
                    Answer::Yes},
        MessageCase{Buttons::YesNo, Icon::Question, false, wxYES_NO | wxICON_QUESTION, wxID_NO,
                    Answer::No},
        // A destructive question: No is the default button.
        MessageCase{Buttons::YesNo, Icon::Exclamation, true,
                    wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION, wxID_NO, Answer::No},
        MessageCase{Buttons::OkCancel, Icon::Exclamation, false,
                    wxOK | wxCANCEL | wxICON_EXCLAMATION, wxID_CANCEL, Answer::Cancel},
        // A plain notice shows the notice icon: the box never leaves an empty icon place.
        MessageCase{Buttons::Ok, Icon::None, false, wxOK | wxICON_INFORMATION, wxID_OK,
                    Answer::Ok}));

TEST_F(WxHostTest, TimerTicksUntilItsOwnTickStopsIt) {
    TestDialog dialog{IconLayout()};
    int ticks = 0;
    dialog.whenTimer = [&](int id) {
        // The third tick stops the timer that raised it, using the id that was passed in.
        if (++ticks == 3)
            dialog.KillTimer(id);
    };
    dialog.Create(nullptr);
    dialog.SetTimer(5, 10);

    EXPECT_TRUE(WaitFor([&] { return ticks == 3; }));
    // At a 10 ms interval, 150 ms would bring many more ticks if the stop had not taken effect.
    Settle(150);
    EXPECT_EQ(ticks, 3);
}

TEST_F(WxHostTest, ClipboardGetsTheBytesDecodedAsWindows1252) {
    ASSERT_TRUE(host.SetClipboardText("Caf\xE9 \x80 5\r\n"));

    wxTextDataObject pasted;
    ASSERT_TRUE(wxTheClipboard->Open());
    const bool read = wxTheClipboard->GetData(pasted);
    wxTheClipboard->Close();
    ASSERT_TRUE(read);
    // The expected text shows byte 0xE9 read as é and 0x80 as the euro sign, with CR LF kept as it
    // is.
    EXPECT_EQ(pasted.GetText(), wxString::FromUTF8("Café € 5\r\n"));
}

}  // namespace
}  // namespace corvana::ui::testing
