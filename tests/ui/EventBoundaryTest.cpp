// The framework's one place for file errors: every entry point a backend calls shows the error
// of the action it started, and no error leaves it.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/FileError.h"
#include "ui/Dialog.h"
#include "support/FrameworkLayouts.h"
#include "ui/headless/HeadlessHost.h"

namespace corvana::ui {
namespace {

// Short names for the form layout's number edit and button.
constexpr int kNumberEdit = testing::kNumberId;
constexpr int kButton = testing::kButtonId;

// Throws a NotFound FileError for an ASCII path, widening each byte to a char16_t.
[[noreturn]] void Fail(const char* path) {
    throw FileError(FileError::Kind::NotFound, std::u16string(path, path + std::strlen(path)));
}

// A form page whose every entry point fails on a file.
class FailingPage : public Dialog {
public:
    // Typing in the number edit fails. A click sets the edit's text, which raises TextChanged and
    // so fails inside the click handler. The click handler's counter goes up only if the handler
    // ran past that nested failure.
    FailingPage() : Dialog(testing::FormLayout()) {
        On(kNumberEdit, Event::TextChanged, [](auto&) { Fail("/nested.ini"); });
        On(kButton, Event::Clicked, [this](auto&) {
            Item(kNumberEdit).SetText(u"7");
            ++afterNestedFailure;
        });
    }
    int afterNestedFailure = 0;

protected:
    // Each override fails with its own path, so a test can tell which entry point's message was
    // shown.
    void OnCommand(int) override { Fail("/command.ini"); }
    void OnTimer(int) override { Fail("/timer.ini"); }
    void OnClose() override { Fail("/close.ini"); }
    void OnOK() override { Fail("/enter.ini"); }
    void OnSize(int, int) override { Fail("/size.ini"); }
    void OnContextMenu(int, int) override { Fail("/menu.ini"); }
};

class Boundary : public ::testing::Test {
protected:
    HeadlessHost host;
    ScopedHost installed{host};
};

// For each case one OK answer is queued. Delivery must throw nothing, and the last message must be
// the FileError text for that path. The queued answer must have been used, so a message box was
// shown for each action.
TEST_F(Boundary, EveryEntryPointShowsTheFileMessageAndThrowsNothing) {
    const struct {
        const char* name;
        std::function<void(FailingPage&)> deliver;
        std::u16string shown;
    } cases[] = {
        {"menu command", [](FailingPage& page) { page.Command(40001); }, u"/command.ini"},
        {"timer tick", [](FailingPage& page) { page.Timer(1); }, u"/timer.ini"},
        {"close request", [](FailingPage& page) { page.RequestClose(); }, u"/close.ini"},
        {"enter key", [](FailingPage& page) { page.PressEnter(); }, u"/enter.ini"},
        {"resize", [](FailingPage& page) { page.Resize(100, 100); }, u"/size.ini"},
        {"context menu", [](FailingPage& page) { page.UserContextMenu(1, 1); }, u"/menu.ini"},
        {"typed text", [](FailingPage& page) { page.Item(kNumberEdit).UserType(u"3"); },
         u"/nested.ini"},
    };
    FailingPage page;
    page.Create(nullptr);
    for (const auto& c : cases) {
        host.QueueMessage(Answer::Ok);
        EXPECT_NO_THROW(c.deliver(page)) << c.name;
        ASSERT_FALSE(host.messages().empty()) << c.name;
        EXPECT_EQ(host.messages().back().text,
                  FileError(FileError::Kind::NotFound, c.shown).Message())
            << c.name;
        EXPECT_EQ(host.unusedAnswers(), 0) << c.name;
    }
}

// Click, then SetText, then TextChanged throws: the whole click ends there, so the counter stays 0
// and exactly one message is shown.
TEST_F(Boundary, AFailureInsideAHandlerEndsTheWholeActionWithOneMessage) {
    FailingPage page;
    page.Create(nullptr);
    host.QueueMessage(Answer::Ok);
    page.Item(kButton).UserClick();
    EXPECT_EQ(page.afterNestedFailure, 0);
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text,
              FileError(FileError::Kind::NotFound, u"/nested.ini").Message());
}

// The inner page runs modally. The queued script presses Enter, where OnOK fails, and returns
// Cancel. The failure ends only that Enter action inside the modal dialog, so DoModal returns and
// the outer click handler goes on.
TEST_F(Boundary, AModalDialogEndsOnlyItsOwnAction) {
    class OpeningPage : public Dialog {
    public:
        OpeningPage() : Dialog(testing::FormLayout()) {
            On(kButton, Event::Clicked, [this](auto&) {
                FailingPage inner;
                result = inner.DoModal(this);
                ++afterModal;
            });
        }
        int result = 0;
        int afterModal = 0;
    };
    OpeningPage page;
    page.Create(nullptr);
    host.QueueModal(
        [](Dialog& dialog) {
            dialog.PressEnter();
            return kIdCancel;
        },
        "failing");
    host.QueueMessage(Answer::Ok);
    page.Item(kButton).UserClick();
    EXPECT_EQ(page.afterModal, 1);
    EXPECT_EQ(page.result, kIdCancel);
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text,
              FileError(FileError::Kind::NotFound, u"/enter.ini").Message());
}

}  // namespace
}  // namespace corvana::ui
