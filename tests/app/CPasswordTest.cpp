/*
 * Tests the password prompt by running it modally through the test host. Each test queues a
 * handler under the name "password" that plays the user on the shown dialog. It then calls DoModal
 * and checks the returned button id and the prompt's m_password. Show wraps this pattern and
 * records the edit's text at opening, so a test can see what a later showing starts with.
 */
#include "app/CPassword.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/ServicesPageHome.h"

namespace corvana {
namespace {

class PasswordPrompt : public testing::ServicesPageHome {
protected:
    // Shows the prompt; act plays the user. Remembers the edit's text when it opened.
    int Show(std::function<void(ui::Dialog&)> act) {
        // The handler captures the fixture by reference, so it must run inside the DoModal call
        // below. Its kIdCancel return does not override a button that act clicks: the tests still
        // expect kIdOk when act clicks OK.
        host.QueueModal(
            [&](ui::Dialog& dialog) {
                // This is read before act types anything, so shownText holds the text the edit
                // opened with and not the text typed during the test.
                shownText = dialog.Item(CPassword::kPasswordId).text();
                act(dialog);
                return ui::kIdCancel;
            },
            "password");
        return prompt.DoModal();
    }
    static std::function<void(ui::Dialog&)> TypeAnd(std::u16string text, int button) {
        // text and button are captured by copy because the lambda is called after TypeAnd has
        // returned.
        return [text, button](ui::Dialog& dialog) {
            dialog.Item(CPassword::kPasswordId).UserType(text);
            dialog.Item(button).UserClick();
        };
    }

    CPassword prompt;
    std::u16string shownText;
};

TEST_F(PasswordPrompt, ShowsTranslatedTextsAndAPasswordEdit) {
    host.QueueModal(
        [](ui::Dialog& dialog) {
            auto& shown = dynamic_cast<CPassword&>(dialog);
            // The prompt and Cancel texts come from m_translation by id, while OK and the caption
            // are fixed strings.
            EXPECT_EQ(shown.Item(CPassword::kPromptId).text(), shown.m_translation.GetText(475));
            EXPECT_EQ(shown.Item(ui::kIdCancel).text(), shown.m_translation.GetText(480));
            EXPECT_NE(shown.Item(ui::kIdCancel).text(), u"---");
            EXPECT_EQ(shown.Item(ui::kIdOk).text(), u"OK");
            EXPECT_EQ(shown.caption(), u"Tessalynx Corvana Peoplefile");
            EXPECT_TRUE(shown.Item(CPassword::kPasswordId).HasStyle(ui::kPassword));
            EXPECT_EQ(shown.Item(CPassword::kPasswordId).textLimit(), 0u);
            return ui::kIdCancel;
        },
        "password");
    EXPECT_EQ(prompt.DoModal(), ui::kIdCancel);
}

TEST_F(PasswordPrompt, OkReturnsTheTypedTextUnchecked) {
    // The inputs cover empty text, surrounding spaces, 60 characters and non-ASCII letters. Each
    // must come back exactly as typed, with no trimming or length check.
    const std::u16string typed[] = {u"secret", u"", u"  spaces  ", std::u16string(60, u'p'),
                                    u"\u00e4\u00f6\u00fc\u20ac"};
    for (const auto& text : typed) {
        EXPECT_EQ(Show(TypeAnd(text, ui::kIdOk)), ui::kIdOk);
        EXPECT_EQ(prompt.m_password, text);
    }
    // Enter presses the default button.
    EXPECT_EQ(Show([](ui::Dialog& dialog) {
                  dialog.Item(CPassword::kPasswordId).UserType(u"by enter");
                  dialog.PressEnter();
              }),
              ui::kIdOk);
    EXPECT_EQ(prompt.m_password, u"by enter");
}

TEST_F(PasswordPrompt, CancelEscapeAndCloseKeepThePassword) {
    // A known password is stored first, so each case below can show that it stays unchanged.
    EXPECT_EQ(Show(TypeAnd(u"first", ui::kIdOk)), ui::kIdOk);
    const struct {
        const char* name;
        std::function<void(ui::Dialog&)> act;
    } cases[] = {
        {"cancel", TypeAnd(u"other", ui::kIdCancel)},
        {"escape", [](ui::Dialog& dialog) { dialog.PressEscape(); }},
        {"close", [](ui::Dialog& dialog) { dialog.RequestClose(); }},
    };
    for (const auto& c : cases) {
        // In the cancel case "other" is typed before Cancel, and it is still dropped.
        EXPECT_EQ(Show(c.act), ui::kIdCancel) << c.name;
        EXPECT_EQ(prompt.m_password, u"first") << c.name;
    }
}

TEST_F(PasswordPrompt, ASecondShowingStartsWithTheTextTypedBefore) {
    EXPECT_EQ(Show(TypeAnd(u"typed before", ui::kIdOk)), ui::kIdOk);
    // The first showing opens with an empty edit.
    EXPECT_EQ(shownText, u"");
    // Clicking OK without typing keeps the text accepted in the earlier showing.
    EXPECT_EQ(Show([](ui::Dialog& dialog) { dialog.Item(ui::kIdOk).UserClick(); }), ui::kIdOk);
    EXPECT_EQ(shownText, u"typed before");
    EXPECT_EQ(prompt.m_password, u"typed before");
}

}  // namespace
}  // namespace corvana
