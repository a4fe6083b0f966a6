// The protected start as the user meets it: wrong passwords with a leftover database beside the
// encrypted file, the password stored by older versions, and the instance lock.

#include <gtest/gtest.h>

#include "app/CCorvanaPeoplefileDlg.h"
#include "app/MainMenu.h"
#include "platform/InstanceLock.h"
#include "platform/Text.h"
#include "services/OptionsFlags.h"
#include "store/DatabaseCrypto.h"
#include "store/DatabaseCryptoKey.h"
#include "store/PasswordVerifier.h"
#include "support/CollidingPassword.h"
#include "support/WindowHome.h"

namespace corvana {
namespace {

class ProtectedStart : public testing::WindowHome {
protected:
    // A protected book of one entry, as an older version left it: "Options2" holds the
    // scrambled password.
    void ProtectAsOlderVersion(std::u16string_view password) {
        AddEntry(Named(u"Ada", u"Lovelace"));
        std::u16string options = Setting(u"Options");
        SetOption(options, kPasswordProtectionFlag, true);
        SetSetting(u"Options", options);
        SetSetting(u"Options2", PowerClass::Scramble(password, COptions::kPasswordKey));
        ASSERT_EQ(EncryptDatabase(databasePath(), encryptedPath(), password),
                  DatabaseCryptoResult::Ok);
    }
    std::u16string encryptedPath() const { return databasePath() + u".enc"; }
    void QueuePassword(std::u16string password) {
        host.QueueModal(
            [password](ui::Dialog& prompt) {
                prompt.Item(CPassword::kPasswordId).UserType(password);
                prompt.Item(ui::kIdOk).UserClick();
                return ui::kIdOk;
            },
            "password");
    }
};

TEST_F(ProtectedStart, WrongPasswordsBesideALeftoverChangeNothing) {
    ProtectAsOlderVersion(u"secret1");
    // A run that did not end normally left its working database beside the encrypted file.
    ASSERT_EQ(DecryptDatabase(encryptedPath(), databasePath(), u"secret1"),
              DatabaseCryptoResult::Ok);
    AddEntry(Named(u"Charles", u"Babbage"));
    const std::string encrypted = testing::ReadBytes(ToFsPath(encryptedPath()));
    const std::string leftover = testing::ReadBytes(ToFsPath(databasePath()));
    const std::u16string options2 = Setting(u"Options2");
    const std::u16string colliding = testing::CollidingPassword(u"secret1");
    ASSERT_FALSE(colliding.empty());
    for (const std::u16string& wrong : {std::u16string(u"Secret1"), colliding}) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            QueuePassword(wrong);
            host.QueueMessage(ui::Answer::Ok);
        }
        auto window = Start();
        EXPECT_EQ(window->modalResult(), ui::kIdCancel) << ToUtf8(wrong);
        EXPECT_EQ(testing::ReadBytes(ToFsPath(encryptedPath())), encrypted) << ToUtf8(wrong);
        EXPECT_EQ(testing::ReadBytes(ToFsPath(databasePath())), leftover) << ToUtf8(wrong);
        EXPECT_EQ(Setting(u"Options2"), options2) << ToUtf8(wrong);
        EXPECT_EQ(host.unusedAnswers(), 0u);
    }
    // The right password keeps the leftover (it holds the latest entry) and says so.
    QueuePassword(u"secret1");
    host.QueueMessage(ui::Answer::Ok);
    auto window = Start();
    EXPECT_FALSE(window->modalResult());
    EXPECT_EQ(Entries().size(), 2u);
    EXPECT_EQ(host.messages().back().text, window->m_translation.GetText(870));
}

TEST_F(ProtectedStart, TheOlderStoredPasswordIsReplacedByAVerifier) {
    ProtectAsOlderVersion(u"secret1");
    QueuePassword(u"secret1");
    auto window = Start();
    ASSERT_FALSE(window->modalResult());
    const std::u16string stored = Setting(u"Options2");
    EXPECT_TRUE(IsPasswordVerifier(stored));
    EXPECT_TRUE(MatchesPasswordVerifier(u"secret1", stored));
    EXPECT_EQ(stored.find(PowerClass::Scramble(u"secret1", COptions::kPasswordKey)),
              std::u16string::npos);
    // The close encrypts with the password typed at the start.
    window->Command(menu::kExit);
    EXPECT_EQ(DecryptDatabase(encryptedPath(), databasePath(), u"secret1"),
              DatabaseCryptoResult::Ok);
}

TEST_F(ProtectedStart, NeverEncryptedBookIsHeldAgainstTheVerifier) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    std::u16string options = Setting(u"Options");
    SetOption(options, kPasswordProtectionFlag, true);
    SetSetting(u"Options", options);
    SetSetting(u"Options2", MakePasswordVerifier(u"secret1"));
    QueuePassword(u"secret2");
    host.QueueMessage(ui::Answer::Ok);
    QueuePassword(u"secret1");
    host.QueueMessage(ui::Answer::Ok);
    auto window = Start();
    EXPECT_FALSE(window->modalResult());
    EXPECT_EQ(window->m_optionsPage.m_closePassword, u"secret1");
    EXPECT_EQ(host.unusedAnswers(), 0u);
}

TEST_F(ProtectedStart, TheCloseNeverWritesOverAnEncryptedBookThisRunDidNotOpen) {
    // A book protected but never encrypted yet; while it runs, another encrypted book is put
    // into its folder.
    AddEntry(Named(u"Ada", u"Lovelace"));
    std::u16string options = Setting(u"Options");
    SetOption(options, kPasswordProtectionFlag, true);
    SetSetting(u"Options", options);
    SetSetting(u"Options2", MakePasswordVerifier(u"secret1"));
    QueuePassword(u"secret1");
    host.QueueMessage(ui::Answer::Ok);
    auto window = Start();
    ASSERT_FALSE(window->modalResult());
    const auto other = platform.home() / "other.sqlite";
    testing::WriteBytes(other, testing::ReadBytes(ToFsPath(databasePath())));
    ASSERT_EQ(EncryptDatabase(FromFsPath(other), encryptedPath(), u"someone else"),
              DatabaseCryptoResult::Ok);
    const std::string encrypted = testing::ReadBytes(ToFsPath(encryptedPath()));
    host.QueueMessage(ui::Answer::Ok);
    window->Command(menu::kExit);
    EXPECT_EQ(testing::ReadBytes(ToFsPath(encryptedPath())), encrypted);
    EXPECT_EQ(Entries().size(), 1u);  // the plain book is kept, and the user was told
    EXPECT_NE(host.messages().back().text.find(encryptedPath()), std::u16string::npos);
}

TEST_F(ProtectedStart, ASecondProgramTellsAndEndsWithoutStarting) {
    auto first = Start();
    ASSERT_FALSE(first->modalResult());
    AddEntry(Named(u"Ada", u"Lovelace"));
    const std::string database = testing::ReadBytes(ToFsPath(databasePath()));
    host.QueueMessage(ui::Answer::Ok);
    auto second = Start();
    EXPECT_EQ(second->modalResult(), ui::kIdCancel);
    CTranslation texts;
    texts.LoadTranslation();
    EXPECT_EQ(host.messages().back().text, texts.GetText(974));
    EXPECT_EQ(testing::ReadBytes(ToFsPath(databasePath())), database);
    // Once the first has ended, the next start runs.
    first->Command(menu::kExit);
    first.reset();
    auto third = Start();
    EXPECT_FALSE(third->modalResult());
}

}  // namespace
}  // namespace corvana
