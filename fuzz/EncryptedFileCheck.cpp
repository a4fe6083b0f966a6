// Encrypted database file: VerifyDatabasePassword and DecryptDatabase of any file, whole and
// truncated. Neither crashes; the header decides Verify's answer; Decrypt agrees with Verify on
// a header it refuses; a plain file exists only after Ok, and then it encrypts back to the same
// bytes; the encrypted file is never changed and no temporary file is left.

#include "fuzz/FuzzEnvironment.h"
#include "platform/Text.h"
#include "store/DatabaseCrypto.h"

namespace corvana::fuzz {
namespace {

using Result = DatabaseCryptoResult;

constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};
constexpr size_t kCheckValueBByte = 34;
constexpr size_t kLengthByte = 36;

Result ModelVerify(std::string_view file, std::u16string_view password) {
    if (password.empty())
        return Result::EmptyPassword;
    if (file.size() < kEncryptedHeaderSize || !file.starts_with(kEncryptedHeaderText))
        return Result::BadHeader;
    const std::string expected = EncryptedFileHeader(password);
    if (file[kCheckValueBByte] != expected[kCheckValueBByte] ||
        file[kLengthByte] != expected[kLengthByte]) {
        return Result::WrongPassword;
    }
    return Result::Ok;
}

// The decrypted file encrypts back to the same data part and header (but for check value A and
// the last byte, which the reader never compares).
void CheckEncryptsBack(const std::filesystem::path& folder, std::string_view file,
                       std::u16string_view password) {
    const std::filesystem::path plain = folder / "db.sqlite";
    const std::filesystem::path again = folder / "again.enc";
    FUZZ_EXPECT(EncryptDatabase(FromFsPath(plain), FromFsPath(again), password) == Result::Ok,
                "the decrypted file does not encrypt");
    const std::string encrypted = FileBytes(again).value_or("");
    std::filesystem::remove(again);
    FUZZ_EXPECT(encrypted.size() == file.size(), "encrypted back to another size");
    FUZZ_EXPECT(encrypted.substr(0, kCheckValueBByte + 1) == file.substr(0, kCheckValueBByte + 1),
                "encrypted back to another header");
    FUZZ_EXPECT(encrypted[kLengthByte] == file[kLengthByte], "encrypted back to another length");
    FUZZ_EXPECT(encrypted.substr(kEncryptedHeaderSize) == file.substr(kEncryptedHeaderSize),
                "encrypted back to other bytes");
}

void CheckFile(std::string_view file, std::u16string_view password) {
    const std::filesystem::path folder = FuzzEnvironment::Current().WorkFolder("encrypted");
    const std::filesystem::path encrypted = folder / "db.sqlite.enc";
    const std::filesystem::path plain = folder / "db.sqlite";
    std::filesystem::remove(plain);
    PutFileBytes(encrypted, file);

    const Result expected = ModelVerify(file, password);
    const Result verified = VerifyDatabasePassword(password, FromFsPath(encrypted));
    FUZZ_EXPECT(verified == expected, "VerifyDatabasePassword judged the header wrongly");
    const Result decrypted = DecryptDatabase(FromFsPath(encrypted), FromFsPath(plain), password);
    if (expected != Result::Ok) {
        FUZZ_EXPECT(decrypted == expected, "DecryptDatabase judged the header wrongly");
    } else {
        FUZZ_EXPECT(decrypted == Result::Ok || decrypted == Result::WrongPassword,
                    "DecryptDatabase gave an unexpected result");
    }
    FUZZ_EXPECT(FileBytes(encrypted) == std::string(file), "the encrypted file was changed");
    const std::optional<std::string> plainBytes = FileBytes(plain);
    if (decrypted != Result::Ok) {
        FUZZ_EXPECT(!plainBytes, "a plain file was left after a failed decryption");
    } else {
        FUZZ_EXPECT(plainBytes && plainBytes->size() == file.size() - kEncryptedHeaderSize,
                    "the plain file has the wrong size");
        FUZZ_EXPECT(plainBytes->empty() || plainBytes->starts_with(kSqliteMagic),
                    "the plain file is no database");
        CheckEncryptsBack(folder, file, password);
    }
    std::filesystem::remove(plain);
    FUZZ_EXPECT(FolderNames(folder) == std::vector<std::string>{"db.sqlite.enc"},
                "a temporary file was left beside the database");
}

}  // namespace

// Input: a flags byte (bit 0: the password chunk is UTF-16; bits 1..7: where to cut the data
// part for a second, truncated run, 0 for none), the password chunk, then the encrypted file.
int CheckEncryptedFile(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const uint8_t flags = input.Byte();
    const std::string_view passwordBytes = input.Chunk();
    const std::u16string password =
        (flags & 1) ? Utf16Units(passwordBytes) : WidenLatin1(passwordBytes);
    const std::string_view file = input.Rest();
    CheckFile(file, password);
    const size_t cut = flags >> 1;
    if (cut != 0 && file.size() > kEncryptedHeaderSize) {
        const size_t dataPart = file.size() - kEncryptedHeaderSize;
        CheckFile(file.substr(0, kEncryptedHeaderSize + dataPart * (cut - 1) / 127), password);
    }
    return 0;
}

}  // namespace corvana::fuzz
