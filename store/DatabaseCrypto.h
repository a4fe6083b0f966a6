#pragma once
// The encrypted form of the database file, kept on disk between runs when password protection is
// on. Layout: a 38-byte header, then the whole plain file encrypted in 100-byte chunks
// (DatabaseCryptoChunks.h); no padding and no trailer, so a plain file of N bytes gives N + 38.
//
//   bytes 0..33  "Tessalynx Corvana Peoplefile 200 x", one byte per character
//   byte 34      check value B of the password, low 8 bits
//   byte 35      check value A of the password, low 8 bits (written, never compared)
//   byte 36      length of the password in UTF-16 code units, low 8 bits
//   byte 37      0
//
// Every file the operations below write goes to a temporary file beside its target, which
// replaces the target only when completely written; whatever the result, a failed operation
// leaves both files as they were. Paths and passwords are UTF-16.

#include <cstddef>
#include <string>
#include <string_view>

namespace corvana {

inline constexpr std::string_view kEncryptedHeaderText = "Tessalynx Corvana Peoplefile 200 x";
inline constexpr size_t kEncryptedHeaderSize = 38;

// What an operation did, for the caller to turn into a message.
enum class DatabaseCryptoResult {
    Ok,
    // Refused before any file was touched: an empty password cannot key the cipher.
    EmptyPassword,
    // The file to read does not exist (at start-up, the encrypted file: text 420).
    Missing,
    // The file to read exists but cannot be read (a folder, no permission, an I/O error).
    Unreadable,
    // The encrypted file is not one of ours: shorter than the header, or its first 34 bytes differ
    // from the header text (text 450).
    BadHeader,
    // The password does not open the file (text 10): its check byte B or its length differs, or
    // (decryption only) it passed that check but the decrypted bytes are no sound SQLite database.
    // A damaged data part with the right password looks the same.
    WrongPassword,
    // The target could not be written completely; the previous target is unchanged.
    WriteFailed,
    // Encryption only: the encrypted file is complete and in place, but the plain file could not be
    // deleted and still lies unencrypted beside it.
    PlainFileKept,
    // The password was proven right, but the encrypted data does not decrypt whole: the file was
    // changed or cut after it was written. Nothing was written.
    Damaged,
    // Encryption only: the plain file is no whole address database (IsWholeAddressDatabase), so
    // it must not replace the encrypted file. Nothing was written.
    NotADatabase,
};

// Whether the file is a whole address database: a regular file (not a link, not a folder) that
// SQLite opens as a database, passes PRAGMA quick_check and holds the table Addresses. Reads
// only; never creates or changes a file.
[[nodiscard]] bool IsWholeAddressDatabase(std::u16string_view plainPath);

// The 38 header bytes for a password.
[[nodiscard]] std::string EncryptedFileHeader(std::u16string_view password);

// Reads only the header of the encrypted file. Ok when the header text matches and the password's
// check byte B and length agree with it; a wrong password with a colliding check byte passes here
// and is caught by DecryptDatabase. Results: Ok, EmptyPassword, Missing, Unreadable, BadHeader,
// WrongPassword.
[[nodiscard]] DatabaseCryptoResult VerifyDatabasePassword(std::u16string_view password,
                                                          std::u16string_view encryptedPath);

// Checks the header as VerifyDatabasePassword does, decrypts the data part and replaces plainPath
// with the result (plainPath is typically encryptedPath without ".enc"). The result must be an
// empty file or a SQLite database that passes a quick integrity check, else WrongPassword and
// nothing is written. The encrypted file stays in place. Results: Ok, EmptyPassword, Missing,
// Unreadable, BadHeader, WrongPassword, WriteFailed.
[[nodiscard]] DatabaseCryptoResult DecryptDatabase(std::u16string_view encryptedPath,
                                                   std::u16string_view plainPath,
                                                   std::u16string_view password);

// Replaces encryptedPath with the encrypted form of the plain file and then deletes the plain
// file. A missing or unreadable plain file leaves an existing encrypted file as it was. First it
// deletes the temporary files that runs killed while writing either file left beside them (a
// decrypted one holds the entries unencrypted). Results: Ok, EmptyPassword, Missing, Unreadable,
// WriteFailed, PlainFileKept.
[[nodiscard]] DatabaseCryptoResult EncryptDatabase(std::u16string_view plainPath,
                                                   std::u16string_view encryptedPath,
                                                   std::u16string_view password);

}  // namespace corvana
