#include "store/DatabaseCrypto.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/AtomicFileWriter.h"
#include "platform/Platform.h"
#include "store/DatabaseCryptoChunks.h"
#include "store/DatabaseCryptoKey.h"
#include "store/DatabaseCryptoV2.h"
#include "store/SQLite3PowerClass.h"
#include "ui/Progress.h"

namespace corvana {
namespace {

using Result = DatabaseCryptoResult;

// Whole chunks, so that every piece but the file's last one ends on a chunk boundary.
constexpr size_t kPieceSize = 10240 * kCryptoChunkSize;
constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};
// The header bytes that a password must match; check value A (byte 35) is never compared.
constexpr size_t kCheckValueBByte = 34;
constexpr size_t kLengthByte = 36;

char Low8(int64_t value) {
    return static_cast<char>(value & 0xFF);
}

// Steps progress with the share of the file at path that reader has read.
void ShowReading(FileReader& reader, std::u16string_view path, ui::Progress* progress) {
    if (progress == nullptr)
        return;
    const uint64_t size = CurrentPlatform().FileSize(path).value_or(0);
    reader.WatchReading([progress, size](uint64_t done) {
        (void)progress->Step(done, std::max(size, done));  // this work cannot be stopped
    });
}

Result OpenResult(const FileReader& reader, std::u16string_view path) {
    if (reader.ok())
        return Result::Ok;
    return CurrentPlatform().PathExists(path) ? Result::Unreadable : Result::Missing;
}

enum class Version { None, First, Second };

// Reads the header text that opens either version. Unreadable when the read failed.
Result ReadHeaderText(FileReader& reader, Version& version) {
    std::string text(kEncryptedHeaderText.size(), '\0');
    text.resize(reader.Read(text.data(), text.size()));
    if (!reader.ok())
        return Result::Unreadable;
    version = text == kEncryptedHeaderText     ? Version::First
              : text == kEncryptedV2HeaderText ? Version::Second
                                               : Version::None;
    return version == Version::None ? Result::BadHeader : Result::Ok;
}

// The rest of a first-version header: check byte B and the length must match the password.
Result ReadFirstHeaderRest(FileReader& reader, std::u16string_view password) {
    std::string rest(kEncryptedHeaderSize - kEncryptedHeaderText.size(), '\0');
    rest.resize(reader.Read(rest.data(), rest.size()));
    if (!reader.ok())
        return Result::Unreadable;
    if (rest.size() < kEncryptedHeaderSize - kEncryptedHeaderText.size())
        return Result::BadHeader;
    const std::string expected = EncryptedFileHeader(password);
    const size_t offset = kEncryptedHeaderText.size();
    if (rest[kCheckValueBByte - offset] != expected[kCheckValueBByte] ||
        rest[kLengthByte - offset] != expected[kLengthByte]) {
        return Result::WrongPassword;
    }
    return Result::Ok;
}

// Opens the encrypted file and reads its header text.
Result OpenEncrypted(FileReader& reader, std::u16string_view path, Version& version) {
    const Result opened = OpenResult(reader, path);
    return opened == Result::Ok ? ReadHeaderText(reader, version) : opened;
}

// A wrong password that passes the check byte decrypts to noise: its first bytes give it away.
bool StartsLikeDatabase(std::string_view firstPiece) {
    return firstPiece.empty() || firstPiece.starts_with(kSqliteMagic);
}

// The file alone passes SQLite's quick check (a -wal or -journal file beside it is not read).
bool PassesQuickCheck(std::u16string_view path, std::u16string_view requiredTable = {}) {
    return SQLite3PowerClass().PassesQuickCheck(path, requiredTable);
}

Result DecryptFirstData(FileReader& reader, std::u16string_view password,
                        AtomicFileWriter& writer) {
    const DatabaseChunkCipher cipher(DeriveCipherKey(password));
    std::string piece(kPieceSize, '\0');
    bool first = true;
    while (size_t got = reader.Read(piece.data(), piece.size())) {
        cipher.DecryptChunks({piece.data(), got});
        if (first && !StartsLikeDatabase({piece.data(), got}))
            return Result::WrongPassword;
        first = false;
        if (!writer.Write({piece.data(), got}))
            return Result::WriteFailed;
    }
    return reader.ok() ? Result::Ok : Result::Unreadable;
}

// Decrypts the data after the header text into the writer. What a first-version file gives
// unchecked is judged by the quick check: noise means a wrong password that passed the check
// byte. A second-version file is authenticated, so a failing check means a damaged book.
Result DecryptAfterHeaderText(FileReader& reader, Version version, std::u16string_view password,
                              AtomicFileWriter& writer) {
    Result decrypted = Result::Ok;
    if (version == Version::First) {
        decrypted = ReadFirstHeaderRest(reader, password);
        if (decrypted == Result::Ok)
            decrypted = DecryptFirstData(reader, password, writer);
    } else {
        EncryptedV2Reader second;
        decrypted = second.OpenHeader(reader, password);
        if (decrypted == Result::Ok)
            decrypted = second.DecryptTo(reader, writer);
    }
    if (decrypted == Result::Ok && !PassesQuickCheck(writer.TemporaryPath()))
        return version == Version::First ? Result::WrongPassword : Result::Damaged;
    return decrypted;
}

// A write-ahead log or a hot journal beside the plain file holds part of the book, or undoes a
// transaction a killed run left half written; only a normal open applies it. Opening, reading
// and closing bring the file to its last commit (SQLite folds the log in when its last
// connection closes). False when a log stays beside it: the file alone is not the whole book.
bool SettleDatabase(std::u16string_view plainPath) {
    Platform& platform = CurrentPlatform();
    const std::u16string log = std::u16string(plainPath) + u"-wal";
    const std::u16string journal = std::u16string(plainPath) + u"-journal";
    if (!platform.PathExists(log) && !platform.PathExists(journal))
        return true;
    return SQLite3PowerClass().FoldInLog(plainPath);
}

// What SQLite keeps beside a database file: once the file is replaced or deleted, they belong
// to no book, yet hold its pages unencrypted, and SQLite would apply a hot journal or a log to
// whatever file next bears the name. False when one of them stays.
bool RemoveDatabaseCompanions(std::u16string_view plainPath) {
    bool removed = true;
    for (std::u16string_view suffix : {u"-journal", u"-wal", u"-shm"}) {
        const std::u16string companion = std::u16string(plainPath) + std::u16string(suffix);
        if (CurrentPlatform().IsRegularFile(companion) && !CurrentPlatform().DeleteFile(companion))
            removed = false;
    }
    return removed;
}

// The book a first-version file holds, decrypted in memory; nullopt unless the password opens
// it: the check byte matches and the data starts like a database, which a wrong password
// passing the check byte does not achieve.
std::optional<std::string> FirstVersionBook(std::u16string_view encryptedPath,
                                            std::u16string_view password) {
    FileReader reader(encryptedPath);
    Version version = Version::None;
    if (OpenEncrypted(reader, encryptedPath, version) != Result::Ok || version != Version::First ||
        ReadFirstHeaderRest(reader, password) != Result::Ok) {
        return std::nullopt;
    }
    std::string book;
    std::string piece(kPieceSize, '\0');
    while (size_t got = reader.Read(piece.data(), piece.size()))
        book.append(piece, 0, got);
    if (!reader.ok())
        return std::nullopt;
    DatabaseChunkCipher(DeriveCipherKey(password)).DecryptChunks(book);
    if (book.empty() || !StartsLikeDatabase(book))
        return std::nullopt;
    return book;
}

// The encrypted file that is about to be replaced becomes the backup, itself replaced
// atomically. True when there was none to keep. A first-version file that the password opens
// is kept in the second version, so that the weak form does not outlive the close that
// replaces it; one the password does not open is kept as it is.
bool KeepBackup(std::u16string_view encryptedPath, std::u16string_view password) {
    Platform& platform = CurrentPlatform();
    if (!platform.PathExists(encryptedPath))
        return true;
    const std::u16string backupPath = EncryptedBackupPath(encryptedPath);
    std::optional<std::string> firstVersion = FirstVersionBook(encryptedPath, password);
    if (!firstVersion)
        return platform.CopyFile(encryptedPath, backupPath);
    AtomicFileWriter backup(platform, backupPath);
    const bool kept = WriteEncryptedV2(ReadFrom(*firstVersion), backup, password) == Result::Ok &&
                      backup.Commit();
    std::fill(firstVersion->begin(), firstVersion->end(), '\0');
    return kept;
}

// Writes the encrypted file; the plain file is left alone.
Result WriteEncrypted(FileReader& plain, std::u16string_view encryptedPath,
                      std::u16string_view password) {
    AtomicFileWriter writer(CurrentPlatform(), encryptedPath);
    if (!writer.ok())
        return Result::WriteFailed;
    if (const Result written = WriteEncryptedV2(ReadFrom(plain), writer, password);
        written != Result::Ok) {
        return written;
    }
    if (!KeepBackup(encryptedPath, password))
        return Result::WriteFailed;
    return writer.Commit() ? Result::Ok : Result::WriteFailed;
}

}  // namespace

bool IsWholeAddressDatabase(std::u16string_view plainPath) {
    // An empty file opens as an empty database; it holds no book.
    return CurrentPlatform().IsRegularFile(plainPath) &&
           CurrentPlatform().FileSize(plainPath).value_or(0) > 0 &&
           PassesQuickCheck(plainPath, u"Addresses");
}

std::u16string EncryptedBackupPath(std::u16string_view encryptedPath) {
    return std::u16string(encryptedPath) + u".bak";
}

int EncryptedFileVersion(std::u16string_view encryptedPath) {
    FileReader reader(encryptedPath);
    Version version = Version::None;
    if (OpenEncrypted(reader, encryptedPath, version) != Result::Ok)
        return 0;
    return version == Version::First ? 1 : 2;
}

std::string EncryptedFileHeader(std::u16string_view password) {
    const PasswordCheck check = PasswordCheckValues(password);
    std::string header(kEncryptedHeaderText);
    header += Low8(check.b);
    header += Low8(check.a);
    header += Low8(static_cast<int64_t>(password.size()));
    header += '\0';
    return header;
}

DatabaseCryptoResult VerifyDatabasePassword(std::u16string_view password,
                                            std::u16string_view encryptedPath) {
    if (password.empty())
        return Result::EmptyPassword;
    FileReader reader(encryptedPath);
    Version version = Version::None;
    if (const Result opened = OpenEncrypted(reader, encryptedPath, version); opened != Result::Ok) {
        return opened;
    }
    if (version == Version::First)
        return ReadFirstHeaderRest(reader, password);
    EncryptedV2Reader second;
    return second.OpenHeader(reader, password);
}

DatabaseCryptoResult DecryptDatabase(std::u16string_view encryptedPath,
                                     std::u16string_view plainPath, std::u16string_view password,
                                     ui::Progress* progress) {
    if (password.empty())
        return Result::EmptyPassword;
    FileReader reader(encryptedPath);
    ShowReading(reader, encryptedPath, progress);
    Version version = Version::None;
    if (const Result opened = OpenEncrypted(reader, encryptedPath, version); opened != Result::Ok) {
        return opened;
    }
    AtomicFileWriter writer(CurrentPlatform(), plainPath);
    if (!writer.ok())
        return Result::WriteFailed;
    if (const Result decrypted = DecryptAfterHeaderText(reader, version, password, writer);
        decrypted != Result::Ok) {
        return decrypted;
    }
    if (!writer.Commit() || !RemoveDatabaseCompanions(plainPath))
        return Result::WriteFailed;
    return Result::Ok;
}

DatabaseCryptoResult EncryptDatabase(std::u16string_view plainPath,
                                     std::u16string_view encryptedPath,
                                     std::u16string_view password, ui::Progress* progress) {
    if (password.empty())
        return Result::EmptyPassword;
    // A run killed while it decrypted left the entries unencrypted beside the encrypted file.
    RemoveAbandonedTemporaries(plainPath);
    RemoveAbandonedTemporaries(encryptedPath);
    RemoveAbandonedTemporaries(EncryptedBackupPath(encryptedPath));
    {
        FileReader plain(plainPath);
        if (const Result opened = OpenResult(plain, plainPath); opened != Result::Ok)
            return opened;
        ShowReading(plain, plainPath, progress);
        // A folder opens for reading, but no read succeeds.
        if (CurrentPlatform().IsFolder(plainPath))
            return Result::Unreadable;
        if (!SettleDatabase(plainPath) || !IsWholeAddressDatabase(plainPath))
            return Result::NotADatabase;
        if (const Result written = WriteEncrypted(plain, encryptedPath, password);
            written != Result::Ok) {
            return written;
        }
    }
    if (!CurrentPlatform().DeleteFile(plainPath) || !RemoveDatabaseCompanions(plainPath))
        return Result::PlainFileKept;
    return Result::Ok;
}

}  // namespace corvana
