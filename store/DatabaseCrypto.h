#pragma once
// The encrypted form of the database file, kept on disk between runs when password protection is
// on. Two versions exist; both open with the header text below or its second-version sibling,
// and docs/encrypted-file-format.md describes them byte by byte.
//
// Second version (DatabaseCryptoV2.h), the one EncryptDatabase writes: the header text
// "Tessalynx Corvana Peoplefile AEAD2", the Argon2id parameters, a random salt, a key check and
// a checksum (146 bytes), then the whole plain file in authenticated messages of
// XChaCha20-Poly1305. The password is proven by the key check; any changed, missing or added
// byte is detected. One password guess costs one Argon2id derivation (DatabaseCryptoCost.h).
//
// First version, still read so that a book written by an older run opens (and is written in the
// second version at the next close): a 38-byte header, then the whole plain file encrypted in
// 100-byte chunks (DatabaseCryptoChunks.h); no padding, no trailer, no integrity.
//
//   bytes 0..33  "Tessalynx Corvana Peoplefile 200 x", one byte per character
//   byte 34      check value B of the password, low 8 bits
//   byte 35      check value A of the password, low 8 bits (written, never compared)
//   byte 36      length of the password in UTF-16 code units, low 8 bits
//   byte 37      0
//
// Every file the operations below write goes to a temporary file beside its target, which
// replaces the target only when completely written; whatever the result, a failed operation
// leaves every file as it was. Paths and passwords are UTF-16; the second version's key
// derivation takes the password as UTF-8 (an unpaired surrogate as U+FFFD). Tests may lower
// the key derivation's cost with ScopedKeyDerivationCost (DatabaseCryptoCost.h).

#include <cstddef>
#include <string>
#include <string_view>

namespace corvana {

namespace ui {
class Progress;
}

inline constexpr std::string_view kEncryptedHeaderText = "Tessalynx Corvana Peoplefile 200 x";
inline constexpr size_t kEncryptedHeaderSize = 38;

// What an operation did, for the caller to turn into a message.
enum class DatabaseCryptoResult {
    Ok,
    // Refused before any file was touched: an empty password cannot key the cipher.
    EmptyPassword,
    // The file to read does not exist (at start-up, the encrypted file: text 420).
    Missing,
    // The file to read exists but cannot be read (a folder, no permission, an I/O error), or
    // the memory for a second-version file's key derivation could not be had.
    Unreadable,
    // The encrypted file is not one of ours (text 450): shorter than a header, or its first 34
    // bytes are neither header text. Also a second-version header that is whole but of a later
    // version or with a cost above CurrentKeyDerivationCeiling(): this program cannot read it.
    BadHeader,
    // The password is not proven (text 10). Second version: the key check in the header fails.
    // First version: its check byte B or its length differs, or (decryption only) it passed
    // that check but the decrypted bytes are no sound SQLite database; in this version a damaged
    // data part with the right password looks the same.
    WrongPassword,
    // The target could not be written completely (encryption: also the backup, or no memory for
    // the key derivation); the previous target is unchanged. Decryption also: the new plain file
    // is in place, but a journal, log or shared-memory file of the one it replaced could not be
    // deleted, so SQLite would apply it to the new file: the book must not be opened.
    WriteFailed,
    // Encryption only: the encrypted file is complete and in place, but the plain file, or its
    // journal, log or shared-memory file, could not be deleted and still lies unencrypted beside
    // it.
    PlainFileKept,
    // Second version only: the file was changed, cut or extended after it was written. Either
    // its header is cut or fails its checksum (found before any key derivation), or the
    // password was proven right and the data does not decrypt whole: a message fails to
    // authenticate, the final one is missing, bytes follow it, or the authentic bytes are no
    // sound database. Nothing was written.
    Damaged,
    // Encryption only: the plain file is no whole address database (IsWholeAddressDatabase), so
    // it must not replace the encrypted file. Nothing was written.
    NotADatabase,
};

// Whether the file is a whole address database: a regular file (not a link, not a folder) that
// SQLite opens as a database, passes PRAGMA quick_check and holds the table Addresses. Reads
// only; never creates or changes a file.
[[nodiscard]] bool IsWholeAddressDatabase(std::u16string_view plainPath);

// The 38 header bytes of a first-version file for a password.
[[nodiscard]] std::string EncryptedFileHeader(std::u16string_view password);

// The backup of an encrypted file: its name followed by ".bak".
[[nodiscard]] std::u16string EncryptedBackupPath(std::u16string_view encryptedPath);

// The version of the encrypted file judged by its header text alone: 1 or 2, or 0 when it is
// missing, unreadable or neither. Reads 34 bytes; derives no key.
[[nodiscard]] int EncryptedFileVersion(std::u16string_view encryptedPath);

// Reads only the header of the encrypted file; never writes. Second version: Ok when the key
// derived from the password (one Argon2id derivation, a few tenths of a second) matches the key
// check, so the password is proven; a damaged data part is found only by DecryptDatabase.
// First version: Ok when the header text matches and the password's check byte B and length
// agree with it; a wrong password with a colliding check byte passes here and is caught by
// DecryptDatabase. Results: Ok, EmptyPassword, Missing, Unreadable, BadHeader, WrongPassword,
// Damaged (second version: a cut header or a failing checksum).
[[nodiscard]] DatabaseCryptoResult VerifyDatabasePassword(std::u16string_view password,
                                                          std::u16string_view encryptedPath);

// Checks the header as VerifyDatabasePassword does, decrypts the data part and replaces plainPath
// with the result (plainPath is typically encryptedPath without ".enc"). Derives the key once,
// so a caller that only wants the book opened need not call VerifyDatabasePassword first: a
// wrong password writes nothing here either. Second version: every byte is authenticated, and a
// file that was changed, cut or extended gives Damaged. The result must be an empty file or a
// SQLite database that passes a quick integrity check (else WrongPassword for the first version,
// Damaged for the second) and nothing is written otherwise. Once the new plain file is in place,
// the journal, log and shared-memory files of the one it replaced are deleted (SQLite would
// apply them to the new file; WriteFailed when one stays). The encrypted file stays in place.
// Results: Ok, EmptyPassword, Missing, Unreadable, BadHeader, WrongPassword, Damaged,
// WriteFailed.
// With a progress, the reading of the encrypted file steps it (it cannot be stopped).
[[nodiscard]] DatabaseCryptoResult DecryptDatabase(std::u16string_view encryptedPath,
                                                   std::u16string_view plainPath,
                                                   std::u16string_view password,
                                                   ui::Progress* progress = nullptr);

// Replaces encryptedPath with the second-version encrypted form of the plain file (fresh salt and
// nonce, the cost of CurrentKeyDerivationCost()) and then deletes the plain file. Refuses with
// NotADatabase, writing nothing, when the plain file is no whole address database
// (IsWholeAddressDatabase). A write-ahead log or journal that a killed run left beside the plain
// file is first applied by opening it as SQLite does; a log that cannot be folded in (another
// connection holds it open) also gives NotADatabase. With the plain file, its journal, log and
// shared-memory files are deleted. The encrypted file it replaces is first copied, atomically,
// to EncryptedBackupPath(encryptedPath), replacing the previous backup; a first-version file
// that the password opens is kept re-encrypted in the second version instead, its book
// unchanged, so that the weak form does not outlive the close that replaces it. So a kill at
// any point leaves the old encrypted file or the new one, and a backup that is whole. A
// missing or unreadable plain file leaves an existing encrypted file as it was. First it deletes
// the temporary files that runs killed while writing any of these files left beside them (a
// decrypted one holds the entries unencrypted). Results: Ok, EmptyPassword, Missing, Unreadable,
// NotADatabase, WriteFailed (also when the backup could not be written), PlainFileKept.
// With a progress, the reading of the plain file steps it (it cannot be stopped).
[[nodiscard]] DatabaseCryptoResult EncryptDatabase(std::u16string_view plainPath,
                                                   std::u16string_view encryptedPath,
                                                   std::u16string_view password,
                                                   ui::Progress* progress = nullptr);

}  // namespace corvana
