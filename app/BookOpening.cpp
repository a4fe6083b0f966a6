/*
 * Decrypts an encrypted address book after prompting for its password, then puts the result at the
 * database path. OpenEncryptedBook loops up to kTries times. Each try clears the prompt and
 * decrypts into the staging path. A failure other than a wrong password stops the loop at once. On
 * success the password is recorded, and the staging file either goes to PlaceDecrypted or is
 * dropped in favour of a usable leftover. Failure maps each DatabaseCryptoResult to a BookOpening,
 * and the staging file is removed before every decryption and after every outcome.
 */
#include "app/BookOpening.h"

#include "platform/FileSetAside.h"
#include "platform/Platform.h"
#include "services/Messages.h"
#include "store/DatabaseCrypto.h"
#include "store/PasswordVerifier.h"
#include "store/SQLite3PowerClass.h"
#include "ui/Progress.h"

namespace corvana {
namespace {

constexpr int kTries = 3;
constexpr int32_t kTryAgainText = 961;
constexpr int32_t kOpeningProtectedText = 1107;
constexpr int32_t kEncryptingText = 1108;

// Only a regular file is deleted, and a failed delete is ignored.
void RemoveStaging(const std::u16string& staging) {
    if (CurrentPlatform().IsRegularFile(staging))
        (void)CurrentPlatform().DeleteFile(staging);
}

// An empty password counts as a wrong try, so the loop asks again; any result not listed becomes
// Unreadable.
BookOpening Failure(DatabaseCryptoResult result) {
    switch (result) {
        case DatabaseCryptoResult::WrongPassword:
        case DatabaseCryptoResult::EmptyPassword:
            return BookOpening::WrongPassword;
        case DatabaseCryptoResult::Damaged:
            return BookOpening::Damaged;
        case DatabaseCryptoResult::BadHeader:
            return BookOpening::NotOurs;
        case DatabaseCryptoResult::WriteFailed:
            return BookOpening::WriteFailed;
        default:
            return BookOpening::Unreadable;
    }
}

// Puts the proven decryption at the database's place, moving whatever lies there aside.
BookOpening PlaceDecrypted(const std::u16string& staging, const std::u16string& plainPath,
                           OpenedBook& opened) {
    // If setting aside fails, the place is left as it was and the caller removes the staging file.
    if (EntryExists(plainPath)) {
        opened.setAside = SetFileAside(plainPath, SetAsideStamp());
        if (!opened.setAside)
            return BookOpening::WriteFailed;
    }
    return RenameWithoutReplacing(staging, plainPath) ? BookOpening::Opened
                                                      : BookOpening::WriteFailed;
}

}  // namespace

std::u16string WithPath(std::u16string text, const std::u16string& path) {
    // Only the first "%s" is replaced; text without one comes back unchanged.
    const size_t at = text.find(u"%s");
    if (at != std::u16string::npos)
        text.replace(at, 2, path);
    return text;
}

std::u16string StagingPath(const std::u16string& plainPath) {
    // For example, "book.db" gives "book.db.opening".
    return plainPath + u".opening";
}

bool IsUsableLeftover(const std::u16string& plainPath) {
    if (!IsWholeAddressDatabase(plainPath))
        return false;
    SQLite3PowerClass database;
    // A failed count or zero rows both give false.
    return database.CountRows(plainPath, kAddressTable) && database.m_rowCount > 0;
}

DatabaseCryptoResult EncryptWithProgress(std::u16string_view plainPath,
                                         std::u16string_view encryptedPath,
                                         std::u16string_view password,
                                         const CTranslation& translation) {
    ui::Progress progress(translation.GetText(kEncryptingText), false);
    return EncryptDatabase(plainPath, encryptedPath, password, &progress);
}

void StorePasswordVerifier(const PowerClass& settings, const std::u16string& password,
                           bool replaceVerifier) {
    if (!replaceVerifier && IsPasswordVerifier(settings.ReadSetting(u"Options2")))
        return;
    const std::u16string verifier = MakePasswordVerifier(password);
    if (!verifier.empty())
        settings.WriteSetting(u"Options2", verifier);
}

BookOpening OpenEncryptedBook(CPassword& prompt, ui::Dialog* parent,
                              const CTranslation& translation, const std::u16string& encryptedPath,
                              const std::u16string& plainPath, bool keepLeftover,
                              OpenedBook& opened) {
    const std::u16string staging = StagingPath(plainPath);
    for (int attempt = 1; attempt <= kTries; ++attempt) {
        // Cleared so a wrong password from the last try is not shown again.
        prompt.m_password.clear();
        if (prompt.DoModal(parent) != ui::kIdOk)
            return BookOpening::Cancelled;
        // A staging file left from an earlier try or run would otherwise meet the new decryption.
        RemoveStaging(staging);
        // The decryption itself proves the password (a right check byte alone does not).
        const DatabaseCryptoResult result = [&] {
            ui::Progress progress(translation.GetText(kOpeningProtectedText), false);
            return DecryptDatabase(encryptedPath, staging, prompt.m_password, &progress);
        }();
        if (result == DatabaseCryptoResult::Ok) {
            opened.password = prompt.m_password;
            // The password is recorded even when the leftover is kept and the decryption
            // discarded.
            if (keepLeftover && IsUsableLeftover(plainPath)) {
                RemoveStaging(staging);
                opened.keptLeftover = true;
                return BookOpening::Opened;
            }
            const BookOpening placed = PlaceDecrypted(staging, plainPath, opened);
            // After a successful rename nothing lies at the staging path, so this only clears a
            // decryption that could not be placed.
            RemoveStaging(staging);
            return placed;
        }
        RemoveStaging(staging);
        const BookOpening failure = Failure(result);
        // Only a wrong password earns another try.
        if (failure != BookOpening::WrongPassword)
            return failure;
        // The last wrong try shows no message; the loop ends and reports WrongPassword.
        if (attempt < kTries)
            ShowMessage(translation, kTryAgainText, ui::Buttons::Ok, ui::Icon::Exclamation);
    }
    return BookOpening::WrongPassword;
}

}  // namespace corvana
