// Encrypted database file, both versions: VerifyDatabasePassword and DecryptDatabase of any file,
// whole and truncated, with any password. Neither crashes; the header text decides which rules
// apply; Decrypt agrees with Verify wherever Verify refuses; the encrypted file is never changed;
// a plain file exists only after Ok, and then it is a database that encrypts and decrypts back to
// the same bytes; a second-version file that decrypts refuses itself cut, extended or with its
// last byte changed; no temporary file is left.
//
// Key derivations run at libsodium's smallest cost, and a file asking for more than a small
// ceiling is refused (BadHeader) before deriving, so that no input costs 192 MiB of Argon2id.

#include "fuzz/FuzzEnvironment.h"
#include "platform/Text.h"
#include "store/DatabaseCrypto.h"
#include "store/DatabaseCryptoCost.h"

namespace corvana::fuzz {
namespace {

using Result = DatabaseCryptoResult;

constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};
constexpr std::string_view kSecondHeaderText = "Tessalynx Corvana Peoplefile AEAD2";
constexpr size_t kSecondHeaderSize = 146;
constexpr size_t kCheckValueBByte = 34;
constexpr size_t kLengthByte = 36;
constexpr KeyDerivationCost kFuzzCeiling{2, 65536};

// The first version's rules, worked out from the header alone.
Result ModelFirstVersion(std::string_view file, std::u16string_view password) {
    if (file.size() < kEncryptedHeaderSize)
        return Result::BadHeader;
    const std::string expected = EncryptedFileHeader(password);
    if (file[kCheckValueBByte] != expected[kCheckValueBByte] ||
        file[kLengthByte] != expected[kLengthByte]) {
        return Result::WrongPassword;
    }
    return Result::Ok;
}

struct Paths {
    std::filesystem::path folder, encrypted, plain;
};

Paths WorkPaths() {
    Paths paths;
    paths.folder = FuzzEnvironment::Current().WorkFolder("encrypted");
    paths.encrypted = paths.folder / "db.sqlite.enc";
    paths.plain = paths.folder / "db.sqlite";
    return paths;
}

Result Decrypt(const Paths& paths, std::u16string_view password) {
    return DecryptDatabase(FromFsPath(paths.encrypted), FromFsPath(paths.plain), password);
}

// The decrypted book, encrypted again, decrypts to the same bytes (through a new salt and the
// second version); a decrypted file without the table Addresses is refused and kept.
void CheckEncryptsBack(const Paths& paths, const std::string& plainBytes,
                       std::u16string_view password) {
    const std::filesystem::path again = paths.folder / "again.enc";
    const Result encrypted = EncryptDatabase(FromFsPath(paths.plain), FromFsPath(again), password);
    if (encrypted == Result::NotADatabase) {
        FUZZ_EXPECT(FileBytes(paths.plain) == plainBytes, "a refused plain file was changed");
        FUZZ_EXPECT(!FileBytes(again), "a refused plain file was encrypted");
        return;
    }
    FUZZ_EXPECT(encrypted == Result::Ok, "the decrypted file does not encrypt");
    FUZZ_EXPECT(!FileBytes(paths.plain), "encrypting left the plain file");
    FUZZ_EXPECT(DecryptDatabase(FromFsPath(again), FromFsPath(paths.plain), password) == Result::Ok,
                "the file encrypted again does not decrypt");
    FUZZ_EXPECT(FileBytes(paths.plain) == plainBytes, "encrypted and decrypted to other bytes");
    std::filesystem::remove(again);
}

// A sound second-version file refuses every cut, extension and change of its last byte, and
// leaves the plain file decrypted before as it was.
void CheckChangesAreDamaged(const Paths& paths, std::string_view file,
                            const std::string& plainBytes, std::u16string_view password) {
    std::string changed(file);
    changed.back() = static_cast<char>(changed.back() ^ 0x01);
    for (const std::string& variant :
         {std::string(file.substr(0, file.size() - 1)), std::string(file) + '\0', changed}) {
        PutFileBytes(paths.encrypted, variant);
        FUZZ_EXPECT(Decrypt(paths, password) == Result::Damaged,
                    "a cut, extended or changed file was not found damaged");
        FUZZ_EXPECT(FileBytes(paths.plain) == plainBytes, "a damaged file changed the plain file");
    }
    PutFileBytes(paths.encrypted, file);
}

void CheckFile(std::string_view file, std::u16string_view password) {
    const Paths paths = WorkPaths();
    std::filesystem::remove(paths.plain);
    PutFileBytes(paths.encrypted, file);

    const bool first = file.starts_with(kEncryptedHeaderText);
    const bool second = file.starts_with(kSecondHeaderText);
    const Result verified = VerifyDatabasePassword(password, FromFsPath(paths.encrypted));
    if (password.empty()) {
        FUZZ_EXPECT(verified == Result::EmptyPassword, "an empty password was not refused");
    } else if (first) {
        FUZZ_EXPECT(verified == ModelFirstVersion(file, password),
                    "VerifyDatabasePassword judged the first version's header wrongly");
    } else if (second) {
        FUZZ_EXPECT(verified == Result::Ok || verified == Result::WrongPassword ||
                        verified == Result::Damaged || verified == Result::BadHeader,
                    "VerifyDatabasePassword gave an unexpected result");
        FUZZ_EXPECT(file.size() >= kSecondHeaderSize || verified == Result::Damaged,
                    "a cut header was not found damaged");
    } else {
        FUZZ_EXPECT(verified == Result::BadHeader, "a file that is not ours was not refused");
    }

    const Result decrypted = Decrypt(paths, password);
    if (verified != Result::Ok) {
        FUZZ_EXPECT(decrypted == verified, "DecryptDatabase judged the header otherwise");
    } else {
        FUZZ_EXPECT(decrypted == Result::Ok ||
                        decrypted == (first ? Result::WrongPassword : Result::Damaged),
                    "DecryptDatabase gave an unexpected result");
    }
    FUZZ_EXPECT(FileBytes(paths.encrypted) == std::string(file), "the encrypted file was changed");
    const std::optional<std::string> plainBytes = FileBytes(paths.plain);
    if (decrypted != Result::Ok) {
        FUZZ_EXPECT(!plainBytes, "a plain file was left after a failed decryption");
    } else {
        FUZZ_EXPECT(plainBytes && (plainBytes->empty() || plainBytes->starts_with(kSqliteMagic)),
                    "the plain file is no database");
        FUZZ_EXPECT(!first || plainBytes->size() == file.size() - kEncryptedHeaderSize,
                    "the plain file has the wrong size");
        if (second)
            CheckChangesAreDamaged(paths, file, *plainBytes, password);
        CheckEncryptsBack(paths, *plainBytes, password);
    }
    std::filesystem::remove(paths.plain);
    FUZZ_EXPECT(FolderNames(paths.folder) == std::vector<std::string>{"db.sqlite.enc"},
                "a temporary file was left beside the database");
}

}  // namespace

// Input: a flags byte (bit 0: the password chunk is UTF-16; bits 1..7: where to cut the file
// after its first 34 bytes for a second, truncated run, 0 for none), the password chunk, then
// the encrypted file.
int CheckEncryptedFile(const uint8_t* data, size_t size) {
    const ScopedKeyDerivationCost cheap(kCheapestKeyDerivationCost, kFuzzCeiling);
    FuzzInput input(data, size);
    const uint8_t flags = input.Byte();
    const std::string_view passwordBytes = input.Chunk();
    const std::u16string password =
        (flags & 1) ? Utf16Units(passwordBytes) : WidenLatin1(passwordBytes);
    const std::string_view file = input.Rest();
    CheckFile(file, password);
    const size_t cut = flags >> 1;
    const size_t textSize = kEncryptedHeaderText.size();
    if (cut != 0 && file.size() > textSize) {
        const size_t after = file.size() - textSize;
        CheckFile(file.substr(0, textSize + after * (cut - 1) / 127), password);
    }
    return 0;
}

}  // namespace corvana::fuzz
