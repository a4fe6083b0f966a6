// The dialog framework on the headless host: what pages rely on.

#include <gtest/gtest.h>

#include "support/FrameworkLayouts.h"
#include "ui/Dialog.h"
#include "ui/headless/HeadlessHost.h"

namespace corvana::ui {
namespace {

using namespace corvana::ui::testing;

// A form page that records what reached it.
class RecordingPage : public Dialog {
public:
    // Counts the notifications that reach the page.
    RecordingPage() : Dialog(FormLayout()) {
        On(kNumberId, Event::TextChanged, [this](auto&) { ++numberChanges; });
        On(kButtonId, Event::Clicked, [this](auto&) { ++clicks; });
    }
    int numberChanges = 0;
    int clicks = 0;
    int ticks = 0;

protected:
    // Ticks once, then kills timer 1, so later ticks do not reach it.
    void OnTimer(int) override {
        ++ticks;
        KillTimer(1);
    }
};

class Framework : public ::testing::Test {
protected:
    HeadlessHost host;
    ScopedHost installed{host};
};

// The first SetText changes the text and notifies. Setting or typing the same text again changes
// nothing, so the count stays 1. UserType replaces the whole text, as the "12" below shows.
TEST_F(Framework, EditsNotifyOnlyRealChanges) {
    RecordingPage page;
    page.Create(nullptr);
    page.Item(kNumberId).SetText(u"3");
    page.Item(kNumberId).SetText(u"3");
    page.Item(kNumberId).UserType(u"3");
    EXPECT_EQ(page.numberChanges, 1);
    page.Item(kHeadingId).SetText(u"heading");  // labels never notify
    page.Item(kButtonId).UserClick();
    EXPECT_EQ(page.clicks, 1);

    page.Item(kNumberId).LimitText(2);
    page.Item(kNumberId).UserType(u"12345");
    EXPECT_EQ(page.Item(kNumberId).text(), u"12");
    page.Item(kNumberId).SetText(u"12345");  // the limit is the user's, not the program's
    EXPECT_EQ(page.Item(kNumberId).text(), u"12345");
}

// The range is 1..5. An empty buddy gives no position, and SetPosition(9) writes the top value, 5.
// A step up at the top stays at 5, and a step down gives 4. Any text that is not a plain whole
// number in range gives no position, including "0", "6", "2a" and " 2". A disabled spin ignores
// user steps.
TEST_F(Framework, UpDownReadsAndWritesItsBuddy) {
    RecordingPage page;
    page.Create(nullptr);
    UpDown& spin = page.Spin(kSpinId);
    spin.SetRange(1, 5);
    EXPECT_FALSE(spin.Position());
    spin.SetPosition(9);
    EXPECT_EQ(page.Item(kNumberId).text(), u"5");
    spin.UserStep(+1);
    EXPECT_EQ(page.Item(kNumberId).text(), u"5");
    spin.UserStep(-1);
    EXPECT_EQ(spin.Position(), 4);
    for (std::u16string_view text : {u"", u"0", u"6", u"x", u"2a", u" 2"}) {
        page.Item(kNumberId).SetText(text);
        EXPECT_FALSE(spin.Position()) << std::string(text.begin(), text.end());
    }
    spin.Enable(false);
    page.Item(kNumberId).SetText(u"2");
    spin.UserStep(+1);
    EXPECT_EQ(spin.Position(), 2);
}

// Three rows are selected, with the mark on row 3. Deleting row 1 shifts the later rows down, so
// the selection is 2 and 3 and the mark moves to 2. Deleting the marked row clears the mark to -1,
// leaving old row 4, now row 2, selected. Deleting column 0 shifts the texts left. DeleteColumn
// returns false once no column is left.
TEST_F(Framework, ListSelectionAndMarkFollowRowChanges) {
    Dialog page{ListLayout()};
    page.Create(nullptr);
    ListView& list = page.List(kListId);
    for (int c = 0; c < 3; ++c)
        list.InsertColumn(c, u"h");
    for (int r = 0; r < 5; ++r)
        list.SetItemText(list.InsertItem(r, u"row"), 2, u"id");
    EXPECT_EQ(list.ItemText(4, 2), u"id");
    EXPECT_EQ(list.ColumnWidth(1), 0);
    list.UserSelect({1, 3, 4}, 3);
    EXPECT_EQ(list.SelectedCount(), 3);
    EXPECT_EQ(list.NextSelected(), 1);
    EXPECT_EQ(list.NextSelected(1), 3);
    list.DeleteItem(1);
    EXPECT_EQ(list.NextSelected(), 2);
    EXPECT_EQ(list.selectionMark(), 2);
    list.DeleteItem(2);
    EXPECT_EQ(list.selectionMark(), -1);
    EXPECT_EQ(list.NextSelected(), 2);
    EXPECT_TRUE(list.DeleteColumn(0));
    EXPECT_EQ(list.ItemText(0, 1), u"id");
    while (list.DeleteColumn(0)) {
    }
    EXPECT_EQ(list.ColumnCount(), 0);
}

// Answers are taken per kind of dialog. The message takes Yes, and OpenFile throws because only a
// save answer is waiting. SaveFile takes that save answer, and a second message has nothing left,
// so it throws. The transcript records each message with the answer given.
TEST_F(Framework, ModalQuestionsAreAnsweredFromTheQueueInOrder) {
    host.QueueMessage(Answer::Yes);
    host.QueueSave(u"/tmp/x.csv");
    EXPECT_EQ(host.MessageBox({u"Overwrite?", u"Caption", Buttons::YesNo, Icon::Question, false}),
              Answer::Yes);
    EXPECT_THROW(host.OpenFile({u"csv files (*.csv)|*.csv", u"", u"", u""}), UnansweredDialog);
    EXPECT_EQ(host.SaveFile({u"csv files (*.csv)|*.csv", u"", u"a.csv", u""}), u"/tmp/x.csv");
    EXPECT_THROW(host.MessageBox({u"again", u"C", Buttons::Ok, Icon::None, false}),
                 UnansweredDialog);
    EXPECT_EQ(host.transcript().front(),
              "message caption=\"Caption\" text=\"Overwrite?\" buttons=yesno icon=question -> yes");
}

// The script types and clicks OK, which ends the dialog with kIdOk. Afterwards the dialog is no
// longer created, and a second DoModal with nothing queued throws.
TEST_F(Framework, OwnDialogsRunModallyFromAQueuedUserAction) {
    Dialog prompt{PromptLayout()};
    host.QueueModal(
        [](Dialog& dialog) {
            dialog.Item(kPasswordId).UserType(u"secret");
            dialog.Item(kIdOk).UserClick();
            return kIdCancel;  // ignored: the dialog ended itself
        },
        "password");
    EXPECT_EQ(prompt.DoModal(), kIdOk);
    EXPECT_FALSE(prompt.created());
    EXPECT_THROW(prompt.DoModal(), UnansweredDialog);
}

// Two ticks count once, because the first kills timer 1. Timer 2 stops when its dialog is
// destroyed.
TEST_F(Framework, TimersTickUntilKilledAndDieWithTheirDialog) {
    RecordingPage page;
    page.Create(nullptr);
    page.SetTimer(1, 40);
    EXPECT_TRUE(host.TimerRunning(page, 1));
    host.TickTimers();
    host.TickTimers();
    EXPECT_EQ(page.ticks, 1);
    page.SetTimer(2, 40);
    page.DestroyWindow();
    EXPECT_FALSE(host.TimerRunning(page, 2));
}

// Shows the first non-blank line. " …" is added only if more non-blank text follows, whether lines
// end in CRLF, bare LF or bare CR; trailing or leading line ends alone add nothing.
TEST(CellDisplay, ANoteOfSeveralLinesShowsItsFirstLineAndAMark) {
    const struct Case {
        const char* name;
        std::u16string_view text;
        std::u16string_view shown;
    } cases[] = {
        {"one line", u"Call on Monday", u"Call on Monday"},
        {"empty", u"", u""},
        {"two lines", u"Call on Monday\r\nBring the files", u"Call on Monday \u2026"},
        {"bare line feed", u"a\nb", u"a \u2026"},
        {"bare carriage return", u"a\rb", u"a \u2026"},
        {"only a line end after", u"a\r\n", u"a"},
        {"blank first lines", u"\r\n\r\nsecond", u"second"},
        {"blank lines between", u"a\r\n\r\nb", u"a \u2026"},
        {"only line ends", u"\r\n\n", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellDisplayText(c.text), c.shown) << c.name;
}

// Page colours go to the controls that were given a background. The heading takes both page
// colours, and the number edit keeps its own text colour but takes the page's background. The push
// button's text colour stays unset. A rebuilt page's controls need SetColours again before
// SetPageColours reaches them.
TEST_F(Framework, PageColoursReachEveryControlThatHasABackground) {
    RecordingPage page;
    page.Create(nullptr);
    Control& button = page.Item(kHeadingId);
    Control& number = page.Item(kNumberId);
    Control& pushButton = page.Item(kButtonId);
    pushButton.SetColours(std::nullopt, kWhite, true);
    button.SetColours(std::nullopt, kWhite, true);
    number.SetColours(Rgb(1, 2, 3), kWhite, false);  // a text colour of its own
    page.SetPageColours(Rgb(20, 20, 20), Rgb(230, 230, 230));
    EXPECT_EQ(page.backColour(), Rgb(20, 20, 20));
    EXPECT_EQ(page.textColour(), Rgb(230, 230, 230));
    EXPECT_EQ(button.textColour(), Rgb(230, 230, 230));
    EXPECT_EQ(button.backColour(), Rgb(20, 20, 20));
    EXPECT_TRUE(button.transparentText());
    EXPECT_EQ(number.textColour(), Rgb(1, 2, 3));
    EXPECT_EQ(number.backColour(), Rgb(20, 20, 20));
    EXPECT_FALSE(pushButton.textColour().has_value());  // on its own face: the theme's colours
    // New colours replace the page's old ones; the control's own text colour stays.
    page.SetPageColours(kWhite, Rgb(0, 0, 0));
    EXPECT_EQ(button.textColour(), Rgb(0, 0, 0));
    EXPECT_EQ(number.textColour(), Rgb(1, 2, 3));
    // A rebuilt page follows the colours when they are given again.
    page.Create(nullptr);
    page.Item(kHeadingId).SetColours(std::nullopt, kWhite, true);
    page.SetPageColours(kWhite, Rgb(0, 0, 0));
    EXPECT_EQ(page.Item(kHeadingId).textColour(), Rgb(0, 0, 0));
}

TEST(Quoting, TranscriptTextsAreEscaped) {
    EXPECT_EQ(Quoted(u"a\"b\\c\n\r\t\u00FC"), "\"a\\\"b\\\\c\\n\\r\\t\\u00FC\"");
    EXPECT_EQ(QuotedBytes(std::string("x\xFC\r\n", 4)), "\"x\\xFC\\r\\n\"");
}

}  // namespace
}  // namespace corvana::ui
