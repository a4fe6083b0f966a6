// File > Synchronise now and the options page's server group, against a card server in memory.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/MainMenu.h"
#include "app/SyncMessages.h"
#include "platform/Text.h"
#include "services/Messages.h"
#include "support/FakeCardServer.h"
#include "support/WindowHome.h"
#include "ui/ComboBox.h"

namespace corvana {
namespace {

using testing::FakeCardServer;

// The test's server, handed to the window as if connected.
class Forwarding : public CardServer {
public:
    // Holds only a reference, so the fixture's server must outlive every window that uses it; each
    // call is passed straight to it.
    explicit Forwarding(FakeCardServer& server) : m_server(server) {}
    ServerResult Changes(const std::string& token, RemoteChanges& changes) override {
        return m_server.Changes(token, changes);
    }
    ServerResult Fetch(const std::vector<std::string>& hrefs,
                       std::vector<RemoteCard>& cards) override {
        return m_server.Fetch(hrefs, cards);
    }
    ServerResult Put(const std::string& href, const std::string& vcard,
                     const std::string& etag) override {
        return m_server.Put(href, vcard, etag);
    }
    ServerResult Remove(const std::string& href, const std::string& etag) override {
        return m_server.Remove(href, etag);
    }
    std::string BookPath() const override { return m_server.BookPath(); }

private:
    // The fake stays owned by the fixture, so its cards can still be inspected after the window
    // has dropped its Forwarding.
    FakeCardServer& m_server;
};

class SyncCommand : public testing::WindowHome {
protected:
    // The first character of the SyncWhen value switches the sync at start and the second the sync
    // at close: "01" syncs only at shutdown and "10" only at creation, as
    // AtStartAndAtCloseRunOnlyWhenAskedFor shows; "00" runs neither.
    void Configure(std::u16string when = u"00") {
        SetSetting(u"SyncServer", u"127.0.0.1");
        SetSetting(u"SyncUser", u"alice");
        SetSetting(u"SyncBook", u"http://127.0.0.1/user/book/");
        SetSetting(u"SyncWhen", when);
    }
    // Replaces the window's connect and password lookup hooks; every connection records the
    // password it was given and returns a Forwarding to the fixture's server. This must happen
    // before anything that could sync.
    void Connect(CCorvanaPeoplefileDlg& window, StoredPassword stored = StoredPassword::Found) {
        window.m_connectToBook = [this](const SyncSettings&, const std::string& password,
                                        std::function<bool()>) {
            passwords.push_back(password);
            return std::make_unique<Forwarding>(server);
        };
        window.m_lookUpPassword = [stored](const SyncSettings&, std::string& password) {
            // Found hands back a fixed password; any other outcome leaves it empty and reports the
            // given status.
            password = stored == StoredPassword::Found ? "from keyring" : "";
            return stored;
        };
    }
    std::u16string Text(CCorvanaPeoplefileDlg& window, int32_t id) {
        return window.m_translation.GetText(id);
    }
    std::u16string LastMessage() { return host.messages().back().text; }
    // A substring test, because the sync summaries join several translated texts into one message.
    static bool Holds(const std::u16string& text, const std::u16string& part) {
        return text.find(part) != std::u16string::npos;
    }
    // Reads the raw settings file, so the check sees every byte written, not only the settings
    // that parse.
    std::string SettingsFileText() {
        PowerClass settings;
        std::ifstream in(ToUtf8(settings.LocateConfigFile()), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    FakeCardServer server;
    std::vector<std::string> passwords;
};

TEST_F(SyncCommand, WithoutAServerTheUserIsSentToTheOptionsPage) {
    auto window = Start();
    Connect(*window);
    host.QueueMessage(ui::Answer::Ok);
    window->Command(menu::kSynchronise);
    // Configure was never called, so there is no server and connect is never reached.
    EXPECT_EQ(LastMessage(), Text(*window, sync_text::kNotConfigured));
    EXPECT_TRUE(passwords.empty());
}

TEST_F(SyncCommand, SynchroniseNowExchangesEntriesAndSaysWhatTravelled) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    AddEntry(Named(u"Alan", u"Turing"));
    // The server starts with one card and the book with two entries, so one card comes in, two go
    // out, and the server ends with three.
    server.Store(server.BookPath() + "g.vcf",
                 "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:g\r\nFN:Grace Hopper\r\nN:Hopper;Grace;;;\r\n"
                 "END:VCARD\r\n");
    Configure();
    auto window = Start();
    Connect(*window);
    host.QueueMessage(ui::Answer::Ok);
    window->Command(menu::kSynchronise);
    EXPECT_EQ(passwords, std::vector<std::string>{"from keyring"});
    const std::u16string summary = LastMessage();
    EXPECT_TRUE(Holds(summary, Text(*window, sync_text::kComplete))) << ToUtf8(summary);
    EXPECT_TRUE(Holds(summary, TextWithNumber(window->m_translation, sync_text::kCameIn, 1)));
    EXPECT_TRUE(Holds(summary, TextWithNumber(window->m_translation, sync_text::kWentOut, 2)));
    EXPECT_EQ(server.cards().size(), 3u);
    // The list shows the entry that came in.
    EXPECT_EQ(window->m_allList.List(CViewTab::kListId).ItemCount(), 3);

    host.QueueMessage(ui::Answer::Ok);
    window->Command(menu::kSynchronise);
    // A second sync straight after finds nothing to exchange.
    EXPECT_TRUE(Holds(LastMessage(), Text(*window, sync_text::kNothingChanged)));
}

TEST_F(SyncCommand, WithoutAKeyringThePasswordIsAskedForEachTime) {
    Configure();
    auto window = Start();
    Connect(*window, StoredPassword::NoKeyring);
    host.QueueModal(
        [](ui::Dialog& prompt) {
            EXPECT_EQ(
                prompt.Item(CPassword::kPromptId).text(),
                static_cast<CPassword&>(prompt).m_translation.GetText(sync_text::kPasswordPrompt));
            prompt.Item(CPassword::kPasswordId).UserType(u"typed");
            prompt.Item(ui::kIdOk).UserClick();
            return ui::kIdOk;
        },
        "password");
    host.QueueMessage(ui::Answer::Ok);
    window->Command(menu::kSynchronise);
    // With no keyring, the typed password is the one used to connect.
    EXPECT_EQ(passwords, std::vector<std::string>{"typed"});
    // Cancelled: no sync at all.
    host.QueueModal([](ui::Dialog&) { return ui::kIdCancel; }, "password");
    window->Command(menu::kSynchronise);
    EXPECT_EQ(passwords.size(), 1u);
    EXPECT_EQ(window->m_passwordPrompt.m_promptText, CPassword::kDefaultPromptText);
    EXPECT_TRUE(window->m_passwordPrompt.m_password.empty());
}

TEST_F(SyncCommand, WhatTheOptionsPageShowsIsWhatASyncFromThereUses) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    auto window = Start();
    Connect(*window);
    window->Command(menu::kViewOptions);
    COptions& page = window->m_optionsPage;
    // Settings typed on the page but not yet saved by leaving it must be the ones the sync uses;
    // the check at 596 shows they were written as well.
    page.Item(COptions::kSyncServerId).UserType(u"127.0.0.1");
    page.Item(COptions::kSyncBookId).UserType(u"http://127.0.0.1/user/book/");
    host.QueueMessage(ui::Answer::Ok);
    window->Command(menu::kSynchronise);
    EXPECT_EQ(passwords.size(), 1u);
    EXPECT_EQ(server.cards().size(), 1u);
    EXPECT_EQ(SyncSettings::Read(window->m_settings).book, u"http://127.0.0.1/user/book/");
}

TEST_F(SyncCommand, FailuresAreToldInPlainWordsWithTheirDetails) {
    struct Case {
        const char* name;
        ServerOutcome outcome;
        int32_t text;
    } cases[] = {{"offline", ServerOutcome::Unreachable, sync_text::kUnreachable},
                 {"password refused", ServerOutcome::Unauthorized, sync_text::kUnauthorized},
                 {"server error", ServerOutcome::ServerError, sync_text::kServerError}};
    AddEntry(Named(u"Ada", u"Lovelace"));
    Configure();
    auto window = Start();
    Connect(*window);
    for (const auto& c : cases) {
        // Every request returns the fault, whatever its arguments, so no card ever reaches the
        // server; c is captured by reference and the hook is replaced on each pass.
        server.fault = [&](const std::string&, int) -> std::optional<ServerResult> {
            return ServerResult{c.outcome, 0, "words from below", "", ""};
        };
        host.QueueMessage(ui::Answer::Ok);
        window->Command(menu::kSynchronise);
        const std::u16string message = LastMessage();
        EXPECT_TRUE(Holds(message, Text(*window, c.text))) << c.name;
        EXPECT_TRUE(Holds(message, Text(*window, sync_text::kNothingLost))) << c.name;
        // The server's own detail text must reach the user alongside the translated explanation.
        EXPECT_TRUE(Holds(message, u"words from below")) << c.name;
        EXPECT_EQ(host.messages().back().icon, ui::Icon::Exclamation) << c.name;
    }
    EXPECT_TRUE(server.cards().empty());
}

TEST_F(SyncCommand, AtStartAndAtCloseRunOnlyWhenAskedFor) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    Configure(u"01");
    {
        // The window is built by hand instead of with Start, so the hooks are installed before
        // Create, which may sync.
        auto window = std::make_unique<CCorvanaPeoplefileDlg>();
        Connect(*window);
        window->Create(nullptr);
        EXPECT_TRUE(passwords.empty());
        host.QueueMessage(ui::Answer::Ok);
        // The sync at close sends the one entry, leaving one card on the server.
        window->ShutDown();
        EXPECT_EQ(server.cards().size(), 1u);
    }
    Configure(u"10");
    server.Store(server.BookPath() + "g.vcf",
                 "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:g\r\nFN:Grace Hopper\r\nN:Hopper;Grace;;;\r\n"
                 "END:VCARD\r\n");
    auto window = std::make_unique<CCorvanaPeoplefileDlg>();
    Connect(*window);
    host.QueueMessage(ui::Answer::Ok);
    window->Create(nullptr);
    // The second password comes from the sync at start; the first came from the earlier close.
    EXPECT_EQ(passwords.size(), 2u);
    // The pages are built after the sync: the entry that came in is listed.
    EXPECT_EQ(window->m_allList.List(CViewTab::kListId).ItemCount(), 2);
}

TEST_F(SyncCommand, TheOptionsPageKeepsThePasswordOutOfTheSettingsFile) {
    Configure();
    auto window = Start();
    COptions& page = window->m_optionsPage;
    std::vector<std::string> kept;
    // Both page hooks are replaced: keeping the password reports no keyring, and finding books
    // returns two books without any server.
    page.m_keepPassword = [&](const SyncSettings& settings, const std::string& password) {
        EXPECT_EQ(settings.server, u"dav.example.org");
        kept.push_back(password);
        return PasswordKept::NoKeyring;
    };
    page.m_findBooks = [](const SyncSettings& settings, const std::string& password,
                          std::function<bool()>, std::vector<FoundBook>& books) {
        EXPECT_EQ(settings.user, u"bob");
        EXPECT_EQ(password, "pa55word-xyz");
        books = {{u"https://dav.example.org/bob/a/", u"Family"},
                 {u"https://dav.example.org/bob/b/", u"Work"}};
        return ServerResult{};
    };
    window->Command(menu::kViewOptions);
    // The spaces around the server name must be trimmed before the hooks and the stored settings
    // see it.
    page.Item(COptions::kSyncServerId).UserType(u" dav.example.org ");
    page.Item(COptions::kSyncUserId).UserType(u"bob");
    page.Item(COptions::kSyncPasswordId).UserType(u"pa55word-xyz");
    page.Item(COptions::kSyncFindId).UserClick();
    ui::ComboBox& books = page.Combo(COptions::kSyncBookId);
    ASSERT_EQ(books.items(), (std::vector<std::u16string>{u"Family", u"Work"}));
    // Index 1 picks "Work", so its address is the book stored below.
    books.UserPick(1);
    page.Item(COptions::kSyncAtCloseId).UserClick();
    host.QueueMessage(ui::Answer::Ok);
    // Leaving the options page saves it, and with no keyring the user is told the password was not
    // kept.
    window->Command(menu::kViewAll);
    EXPECT_EQ(kept, std::vector<std::string>{"pa55word-xyz"});
    EXPECT_EQ(LastMessage(), Text(*window, sync_text::kNoKeyring));
    const SyncSettings stored = SyncSettings::Read(window->m_settings);
    EXPECT_EQ(stored.server, u"dav.example.org");
    EXPECT_EQ(stored.book, u"https://dav.example.org/bob/b/");
    EXPECT_FALSE(stored.atStart);
    EXPECT_TRUE(stored.atClose);
    // The typed password must appear nowhere in the settings file, and the field is cleared after
    // leaving the page.
    EXPECT_EQ(SettingsFileText().find("pa55word"), std::string::npos);
    EXPECT_TRUE(page.Item(COptions::kSyncPasswordId).text().empty());
}

}  // namespace
}  // namespace corvana
