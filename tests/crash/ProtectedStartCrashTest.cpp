// Crash consistency of the protected start when something unusable lies at the database's place:
// killed at any point while it decrypts, sets the file aside and puts the book in its place, it
// never loses the encrypted book nor the file it set aside, and the next start gets in.

#include <gtest/gtest.h>

#include "CrashSweep.h"
#include "app/CCorvanaPeoplefileDlg.h"
#include "app/MainMenu.h"
#include "platform/Text.h"
#include "store/DatabaseCrypto.h"
#include "store/DatabaseCryptoCost.h"
#include "store/PasswordVerifier.h"
#include "store/SQLite3PowerClass.h"
#include "support/PageHome.h"

namespace corvana {
namespace {

namespace fs = std::filesystem;

constexpr std::u16string_view kPassword = u"secret1";
constexpr std::string_view kJunk = "junk at the database's place";
constexpr size_t kEntries = 5;

// The password, and an OK for the message about what lies at the database's place (the junk set
// aside, or a book left by a run that did not end) when anything lies there.
void QueueStartAnswers(ui::HeadlessHost& host, bool somethingInPlace) {
    host.QueueModal(
        [](ui::Dialog& prompt) {
            prompt.Item(CPassword::kPasswordId).UserType(kPassword);
            prompt.Item(ui::kIdOk).UserClick();
            return ui::kIdOk;
        },
        "password");
    if (somethingInPlace)
        host.QueueMessage(ui::Answer::Ok);
}

// The junk is at the database's place (before) or under a set-aside name (after); the encrypted
// file never changes. Then the next session gets in, lists every entry and closes to the
// encrypted file alone.
class OpeningCheck : public crash::StateCheck {
public:
    OpeningCheck(ui::HeadlessHost& host, fs::path folder)
        : m_host(host), m_folder(std::move(folder)) {}

    void CaptureBefore() override { m_encrypted = testing::ReadBytes(Encrypted()); }
    void CaptureAfter() override {}
    crash::Verdict Inspect() override {
        if (testing::ReadBytes(Encrypted()) != m_encrypted)
            return {crash::Verdict::Found::Lost, "the encrypted file changed"};
        const bool junkInPlace =
            fs::is_regular_file(Plain()) && testing::ReadBytes(Plain()) == kJunk;
        if (!junkInPlace && !SetAsideJunk())
            return {crash::Verdict::Found::Lost, "the junk is gone"};
        if (std::string problem = NextSession(); !problem.empty())
            return {crash::Verdict::Found::Lost, problem};
        return {junkInPlace ? crash::Verdict::Found::Before : crash::Verdict::Found::After, {}};
    }

private:
    fs::path Plain() const { return m_folder / "tessalynx_corvana_peoplefile.sqlite"; }
    fs::path Encrypted() const { return m_folder / "tessalynx_corvana_peoplefile.sqlite.enc"; }
    bool SetAsideJunk() const {
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            if (entry.path().filename().string().find(".set-aside-") != std::string::npos &&
                testing::ReadBytes(entry.path()) == kJunk) {
                return true;
            }
        }
        return false;
    }
    std::string NextSession() {
        QueueStartAnswers(m_host, fs::exists(fs::symlink_status(Plain())));
        auto window = std::make_unique<CCorvanaPeoplefileDlg>();
        window->Create(nullptr);
        if (window->modalResult())
            return "the next start did not get in";
        SQLite3PowerClass store;
        const size_t entries = store.CountRows(FromFsPath(Plain()), kAddressTable)
                                   ? static_cast<size_t>(store.m_rowCount)
                                   : 0;
        window->Command(menu::kExit);
        window.reset();
        if (m_host.unusedAnswers() != 0)
            return "the next start asked other questions";
        if (entries != kEntries)
            return "the next start lists " + std::to_string(entries) + " entries";
        if (fs::exists(Plain()) || !crash::LeftoverTemporaries(m_folder).empty() ||
            fs::exists(Plain().string() + ".opening")) {
            return "a decrypted file stayed after the next close";
        }
        return {};
    }

    ui::HeadlessHost& m_host;
    fs::path m_folder;
    std::string m_encrypted;
};

class ProtectedStartCrash : public testing::PageHome {};

TEST_F(ProtectedStartCrash, SettingJunkAsideNeverLosesTheBook) {
    const ScopedKeyDerivationCost cheap(kCheapestKeyDerivationCost);
    for (size_t n = 1; n <= kEntries; ++n)
        AddEntry(Named(u"First" + PowerClass::IntToText(static_cast<int64_t>(n)), u"Last"));
    SetSetting(u"Path", dataFolder());
    SetSetting(u"Options", u"111010030");  // protected, no backup reminder
    SetSetting(u"Options2", MakePasswordVerifier(kPassword));
    ASSERT_EQ(EncryptDatabase(databasePath(), databasePath() + u".enc", kPassword),
              DatabaseCryptoResult::Ok);
    testing::WriteBytes(dataFolderPath() / "tessalynx_corvana_peoplefile.sqlite", kJunk);

    OpeningCheck check(host, dataFolderPath());
    const auto result = crash::Sweep({"protected start over junk",
                                      platform.home(),
                                      programFolder(),
                                      [this] {
                                          QueueStartAnswers(host, true);
                                          CCorvanaPeoplefileDlg window;
                                          window.Create(nullptr);
                                          return !window.modalResult().has_value();
                                      },
                                      {&check}});
    EXPECT_EQ(result.lost, 0u);
    EXPECT_GT(result.before, 0u);
    EXPECT_GT(result.after, 0u);
    for (const auto& failure : result.failures)
        ADD_FAILURE() << failure;
}

}  // namespace
}  // namespace corvana
