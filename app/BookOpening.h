#pragma once
// Opening an encrypted address book with the password the user types: up to three tries, and a
// wrong try changes nothing. The encrypted file is decrypted into a staging file beside the
// database first, so whatever lies at the database's place is touched only once the password is
// proven; an unusable file there is set aside (never deleted).

#include <optional>
#include <string>

#include "app/CPassword.h"
#include "services/CTranslation.h"
#include "services/PowerClass.h"
#include "store/DatabaseCrypto.h"

namespace corvana {

enum class BookOpening {
    Opened,
    Cancelled,      // the prompt was cancelled; nothing changed
    WrongPassword,  // three wrong tries; nothing changed
    Damaged,        // the password is right, but the encrypted data was changed or cut
    NotOurs,        // the encrypted file has no header of this program
    Unreadable,     // the encrypted file is missing or cannot be read
    WriteFailed,    // the database could not be written or its place not cleared
};

struct OpenedBook {
    std::u16string password;
    // Where an unusable file found at the database's place was moved.
    std::optional<std::u16string> setAside;
    // A usable database was found at its place and kept (it holds the latest changes of a run
    // that did not end normally); the encrypted file only proved the password.
    bool keptLeftover = false;
};

// The staging file a decryption writes first: the database path followed by ".opening".
[[nodiscard]] std::u16string StagingPath(const std::u16string& plainPath);

// Whether the file at plainPath can be the working database in place of the encrypted file: a
// whole address database (IsWholeAddressDatabase) that holds at least one entry. An empty one is
// a fresh template, not a user's book.
[[nodiscard]] bool IsUsableLeftover(const std::u16string& plainPath);

// The text with its first "%s" replaced by path.
// EncryptDatabase under a progress window (it cannot be stopped).
[[nodiscard]] DatabaseCryptoResult EncryptWithProgress(std::u16string_view plainPath,
                                                       std::u16string_view encryptedPath,
                                                       std::u16string_view password,
                                                       const CTranslation& translation);

[[nodiscard]] std::u16string WithPath(std::u16string text, const std::u16string& path);

// Makes "Options2" a verifier of password (MakePasswordVerifier) unless it holds one already: an
// older scrambled password is replaced the first time the right password is proven.
void StorePasswordVerifier(const PowerClass& settings, const std::u16string& password,
                           bool replaceVerifier = false);

// Asks for the password with prompt (at most three times; after a wrong try other than the last
// it says so with text 961) and decrypts encryptedPath into plainPath. With keepLeftover, a
// usable leftover at plainPath (IsUsableLeftover) is kept instead of being replaced. The caller
// reports every result but Opened.
[[nodiscard]] BookOpening OpenEncryptedBook(CPassword& prompt, ui::Dialog* parent,
                                            const CTranslation& translation,
                                            const std::u16string& encryptedPath,
                                            const std::u16string& plainPath, bool keepLeftover,
                                            OpenedBook& opened);

}  // namespace corvana
