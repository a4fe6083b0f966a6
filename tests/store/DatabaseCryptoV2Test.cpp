// The second version of the encrypted file: what it detects, and that an independent
// implementation (encrypted_file_reference.py, PyNaCl over libsodium, written from
// docs/encrypted-file-format.md) reads what we write and we read what it writes.

#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DatabaseCryptoFixture.h"
#include "platform/Text.h"
#include "store/DatabaseCryptoV2.h"

namespace corvana {
namespace {

using testing::CollidingPassword;
using testing::MakeDatabase;
using testing::ReadBytes;
using testing::WriteBytes;
using Result = DatabaseCryptoResult;

// Offsets asserted below put the header text at the start, the 16-byte checksum over the first 130
// bytes at 130..145 and the data right after the 146 bytes.
constexpr size_t kHeader = 146;
constexpr size_t kTag = 17;  // what each message adds
constexpr size_t kChunk = 65536;

size_t EncryptedSize(size_t plainSize) {
    // One tag per message, and there are plainSize / kChunk + 1 messages, so a size that is a
    // whole multiple of the chunk still gets an empty final message. For example, 1024 bytes give
    // 146 + 1024 + 17 = 1187, and 131072 bytes give 146 + 131072 + 3 × 17.
    return kHeader + plainSize + (plainSize / kChunk + 1) * kTag;
}

// Turns the password into its UTF-8 bytes as two lowercase hex digits each, so any character
// reaches the reference script's command line without shell quoting; "x" becomes "78".
std::string Hex(std::u16string_view password) {
    std::string hex;
    for (unsigned char byte : ToUtf8(password)) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", byte);
        hex += digits;
    }
    return hex;
}

struct ReferenceRun {
    // Stays -1 when popen fails or the child does not exit normally, so no such run matches any
    // expected status.
    int status = -1;  // 0 Ok, 3 wrong password, 4 damaged, 5 not such a file
    std::string output;
};

// Runs the reference script through the shell, collects everything it prints and returns its exit
// status; callers pass paths already wrapped by Quoted.
ReferenceRun Reference(const std::string& arguments) {
    const std::string command =
        "/usr/bin/python3 '" CORVANA_ENCRYPTED_FILE_REFERENCE "' " + arguments;
    ReferenceRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[256];
    // fread returns 0 at end of output, which ends the loop.
    while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        run.output.append(buffer, got);
    const int status = ::pclose(pipe);
    // pclose gives a wait status, not the exit code; WEXITSTATUS extracts the code only for a
    // normal exit.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// The header's checksum made right again after a deliberate change.
std::string WithChecksum(std::string file) {
    // Writes a 16-byte unkeyed BLAKE2b hash of bytes 0..129 into bytes 130..145. A changed header
    // field then passes the checksum, and only the reader's later checks can refuse it.
    crypto_generichash(reinterpret_cast<unsigned char*>(file.data()) + 130, 16,
                       reinterpret_cast<const unsigned char*>(file.data()), 130, nullptr, 0);
    return file;
}

// Least significant byte first: value 16384 with size 8 writes 00 40 00 00 00 00 00 00.
void PutLittleEndian(std::string& file, size_t at, uint64_t value, size_t size) {
    for (size_t i = 0; i < size; ++i)
        file[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The fixture supplies the encrypted and plain paths. Each refusal test first puts a working copy
// at the plain path, then checks after every case that neither path was touched.
class EncryptedFileV2 : public testing::DatabaseCryptoFiles {
protected:
    // A plain file left from an earlier run: no refused file may touch it.
    void PutWorkingCopy() { WriteBytes(plain, "working copy"); }

    // Verify and decrypt the file as it now lies; neither may write anything.
    void ExpectRefused(std::u16string_view password, Result verify, Result decrypt,
                       const std::string& name) {
        // Taken before the calls so the encrypted file can be compared byte for byte afterwards.
        const std::string file = ReadBytes(encrypted);
        EXPECT_EQ(VerifyDatabasePassword(password, Encrypted()), verify) << name;
        EXPECT_EQ(DecryptDatabase(Encrypted(), Plain(), password), decrypt) << name;
        EXPECT_EQ(ReadBytes(plain), "working copy") << name;
        EXPECT_EQ(ReadBytes(encrypted), file) << name;
        // The set of files reported by Files() must still be Both().
        EXPECT_EQ(Files(), Both()) << name;
    }
};

// Each case is checked both ways: the reference decrypts ours, and ours decrypts the reference's
// output, under the right password and one with "!" appended.
TEST_F(EncryptedFileV2, TheReferenceReadsWhatWeWriteAndWeReadWhatItWrites) {
    struct Case {
        const char* name;
        std::string database;
        std::u16string password;
    } cases[] = {
        {"smallest book", TinyDatabase(), u"x"},
        {"small book, umlauts", SmallDatabase(), u"K\u00e4se-\u0416!pw7"},
        {"several messages, a character beyond U+FFFF",
         MakeDatabase(folder / "made.sqlite", 4096, 400, 1000), u"clef \U0001D11E 42"},
        {"whole messages only: the final one is empty",
         MakeDatabase(folder / "made.sqlite", 65536, 40, 1000), std::u16string(50, u'\u4e2d')},
    };
    for (const Case& c : cases) {
        // Writes the encrypted path and returns its bytes; the reference calls below read that
        // path.
        const std::string ours = EncryptedWithOurs(c.database, c.password);
        ASSERT_EQ(ours.size(), EncryptedSize(c.database.size())) << c.name;
        EXPECT_TRUE(ours.starts_with(kEncryptedV2HeaderText)) << c.name;
        // The cheap test cost as the reference reads it: format 2, one pass, 8192 for memory,
        // chunks of 65536.
        EXPECT_EQ(Reference("header " + Quoted(encrypted)).output, "2 1 8192 65536\n") << c.name;
        const std::filesystem::path theirs = folder / "theirs.sqlite";
        EXPECT_EQ(
            Reference("decrypt " + Quoted(encrypted) + " " + Quoted(theirs) + " " + Hex(c.password))
                .status,
            0)
            << c.name;
        EXPECT_EQ(ReadBytes(theirs), c.database) << c.name;
        // Exit status 3 is the reference's wrong-password result.
        EXPECT_EQ(Reference("decrypt " + Quoted(encrypted) + " " + Quoted(theirs) + " " +
                            Hex(c.password + u"!"))
                      .status,
                  3)
            << c.name;
        std::filesystem::remove(theirs);

        // Theirs with other chunk sizes; the header tells ours which.
        for (const char* chunk : {"65536", "1000", "7"}) {
            const std::string label = std::string(c.name) + ", chunks of " + chunk;
            WriteBytes(theirs, c.database);
            ASSERT_EQ(Reference("encrypt " + Quoted(theirs) + " " + Quoted(encrypted) + " " +
                                Hex(c.password) + " 1 8192 " + chunk)
                          .status,
                      0)
                << label;
            std::filesystem::remove(theirs);
            EXPECT_EQ(VerifyDatabasePassword(c.password, Encrypted()), Result::Ok) << label;
            ASSERT_EQ(DecryptDatabase(Encrypted(), Plain(), c.password), Result::Ok) << label;
            EXPECT_EQ(ReadBytes(plain), c.database) << label;
            EXPECT_EQ(DecryptDatabase(Encrypted(), Plain(), c.password + u"!"),
                      Result::WrongPassword)
                << label;
        }
        // Removed so the next case starts without a plain file.
        std::filesystem::remove(plain);
    }
}

TEST_F(EncryptedFileV2, TheRealCostIsWrittenReadAndAgreedWithTheReference) {
    // Replaces the cheap test cost with the real one for this test only, since the header must
    // then carry 2 passes and 201326592 for memory.
    const ScopedKeyDerivationCost real(kKeyDerivationCost);
    const std::string database = SmallDatabase();
    const std::u16string password = u"K\u00e4se-\u0416!pw7";
    EncryptedWithOurs(database, password);
    EXPECT_EQ(Reference("header " + Quoted(encrypted)).output, "2 2 201326592 65536\n");
    const std::filesystem::path theirs = folder / "theirs.sqlite";
    ASSERT_EQ(Reference("decrypt " + Quoted(encrypted) + " " + Quoted(theirs) + " " + Hex(password))
                  .status,
              0);
    EXPECT_EQ(ReadBytes(theirs), database);
    // Without cost arguments the reference uses its own default cost, which ours must still read.
    ASSERT_EQ(Reference("encrypt " + Quoted(theirs) + " " + Quoted(encrypted) + " " + Hex(password))
                  .status,
              0);
    std::filesystem::remove(theirs);
    // Differs from the right password only in its last character.
    EXPECT_EQ(DecryptDatabase(Encrypted(), Plain(), u"K\u00e4se-\u0416!pw8"),
              Result::WrongPassword);
    ASSERT_EQ(DecryptDatabase(Encrypted(), Plain(), password), Result::Ok);
    EXPECT_EQ(ReadBytes(plain), database);
}

TEST_F(EncryptedFileV2, EveryChangedByteIsRefusedAndNothingIsWritten) {
    const std::u16string password = u"secret";
    const std::string valid = EncryptedWithOurs(TinyDatabase(), password);
    // The tiny database is 1024 bytes, so this is one message: the header, 1024 bytes and one tag.
    ASSERT_EQ(valid.size(), kHeader + 1024 + kTag);
    PutWorkingCopy();
    for (size_t position = 0; position < valid.size(); ++position) {
        // The lowest bit of one byte, the highest of the next.
        const unsigned char mask = position % 2 == 0 ? 0x01 : 0x80;
        std::string changed = valid;
        changed[position] = static_cast<char>(changed[position] ^ mask);
        WriteBytes(encrypted, changed);
        const std::string name = "byte " + std::to_string(position);
        // The header text, the rest of the header (checksum), the data (authentication).
        if (position < kEncryptedV2HeaderText.size())
            ExpectRefused(password, Result::BadHeader, Result::BadHeader, name);
        else if (position < kHeader)
            ExpectRefused(password, Result::Damaged, Result::Damaged, name);
        else
            ExpectRefused(password, Result::Ok, Result::Damaged, name);
    }
}

// Header and messages are cut apart at message boundaries and reassembled. Each result has an
// intact header, so verify passes, but the messages must be tied to their file and position for
// decryption to refuse them.
TEST_F(EncryptedFileV2, MessagesMovedDroppedOrRepeatedAreDamaged) {
    const std::u16string password = u"secret";
    const std::string database = MakeDatabase(folder / "made.sqlite", 4096, 200, 1000);
    const std::string valid = EncryptedWithOurs(database, password);
    // A full message on disk: 65536 bytes of data plus its tag.
    const size_t sealed = kChunk + kTag;
    // Three sealed messages are needed so that there are two full ones plus a rest that holds the
    // final message.
    ASSERT_GE(valid.size(), kHeader + 3 * sealed);
    const std::string header = valid.substr(0, kHeader);
    const std::string first = valid.substr(kHeader, sealed);
    const std::string second = valid.substr(kHeader + sealed, sealed);
    const std::string rest = valid.substr(kHeader + 2 * sealed);
    // Same password and book, but a fresh salt and nonce, so its messages and key check differ
    // from valid's.
    const std::string other = EncryptedWithOurs(database, password);  // same book, new salt
    std::string lastByteFlipped = valid;
    lastByteFlipped.back() ^= 0x01;
    PutWorkingCopy();
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"first two messages swapped", header + second + first + rest},
        {"second message dropped", header + first + rest},
        {"first message repeated", header + first + first + second + rest},
        {"a message of another file",
         header + first + other.substr(kHeader + sealed, sealed) + rest},
        {"another file's header", other.substr(0, kHeader) + valid.substr(kHeader)},
        {"a byte of the final message", lastByteFlipped},
    };
    for (const Case& c : cases) {
        WriteBytes(encrypted, c.file);
        ExpectRefused(password, Result::Ok, Result::Damaged, c.name);
    }
}

// A cut below the full header is Damaged even to verify; from 146 bytes on, verify passes and only
// decryption finds the missing or partial messages.
TEST_F(EncryptedFileV2, CutOrExtendedFilesAreDamaged) {
    const std::u16string password = u"secret";
    const std::string database = MakeDatabase(folder / "made.sqlite", 4096, 150, 1000);
    const std::string valid = EncryptedWithOurs(database, password);
    const size_t sealed = kChunk + kTag;
    ASSERT_GT(valid.size(), kHeader + 2 * sealed);
    PutWorkingCopy();
    for (size_t size :
         {size_t{34}, size_t{35}, size_t{100}, kHeader - 1, kHeader, kHeader + 1, kHeader + kTag,
          kHeader + sealed - 1, kHeader + sealed, kHeader + sealed + 1, kHeader + 2 * sealed,
          valid.size() - kTag, valid.size() - 1}) {
        WriteBytes(encrypted, valid.substr(0, size));
        ExpectRefused(password, size < kHeader ? Result::Damaged : Result::Ok, Result::Damaged,
                      "cut to " + std::to_string(size));
    }
    // Everything after the first two full messages, that is the final message.
    const std::string finalMessage = valid.substr(kHeader + 2 * sealed);
    for (const std::string& extra :
         {std::string(1, '\0'), std::string(kTag, 'x'), finalMessage, valid}) {
        WriteBytes(encrypted, valid + extra);
        ExpectRefused(password, Result::Ok, Result::Damaged,
                      "extended by " + std::to_string(extra.size()));
    }
}

// Every near miss, including ones the first version's key or check could not tell apart, must give
// WrongPassword from both calls and leave both files as they were.
TEST_F(EncryptedFileV2, EveryWrongPasswordIsRefusedWithTheFilesUnchanged) {
    const std::u16string password = u"Geheim-42x";
    EncryptedWithOurs(SmallDatabase(), password);
    // The first version's key takes the low 8 bits of each character; here they count whole.
    std::u16string sameLow8 = password;
    sameLow8[0] = u'\u0147';  // U+0147 and "G" (0x47) share their low 8 bits
    const struct {
        const char* name;
        std::u16string password;
    } cases[] = {
        {"one character changed", u"Geheim-43x"},
        {"case changed", u"geheim-42x"},
        {"one character less", u"Geheim-42"},
        {"one character more", u"Geheim-42xx"},
        {"a space after it", u"Geheim-42x "},
        {"the first version's check byte and length agree", CollidingPassword(password)},
        {"the first version's key agrees", sameLow8},
        {"repeated", password + password},
        {"a lone surrogate", u"Geheim-42\xD800"},
    };
    PutWorkingCopy();
    for (const auto& c : cases) {
        ASSERT_NE(c.password, password) << c.name;
        ExpectRefused(c.password, Result::WrongPassword, Result::WrongPassword, c.name);
    }
    // An empty password is refused as its own result before any key is derived.
    EXPECT_EQ(VerifyDatabasePassword(u"", Encrypted()), Result::EmptyPassword);
    // The right password still decrypts after all the refusals, so the file was never altered.
    EXPECT_EQ(DecryptDatabase(Encrypted(), Plain(), password), Result::Ok);
}

// Each case changes one header field and then rewrites a matching checksum. Fields the key check
// covers then give WrongPassword, and values this reader does not accept give BadHeader.
TEST_F(EncryptedFileV2, AHeaderRewrittenWithItsChecksumStillProvesNothing) {
    const std::u16string password = u"secret";
    const std::string valid = EncryptedWithOurs(TinyDatabase(), password);
    const std::string written = EncryptedWithOurs(TinyDatabase(), password);
    // Header offsets as used here: version at 34 (2 bytes), key derivation at 36, reserved at 37,
    // passes at 38 (8), memory at 46 (8), chunk size at 54 (4); bytes 60, 80 and 100 lie in the
    // salt, the stream nonce and the key check.
    auto changed = [&](size_t at, uint64_t value, size_t size) {
        std::string file = valid;
        PutLittleEndian(file, at, value, size);
        return WithChecksum(file);
    };
    auto flipped = [&](size_t at) {
        std::string file = valid;
        file[at] ^= 0x01;
        return WithChecksum(file);
    };
    struct Case {
        const char* name;
        std::string file;
        Result expected;
    } cases[] = {
        // Covered by the key check: the password is not proven.
        {"passes raised", changed(38, 2, 8), Result::WrongPassword},
        {"memory raised", changed(46, 16384, 8), Result::WrongPassword},
        {"chunk size changed", changed(54, 1000, 4), Result::WrongPassword},
        {"salt changed", flipped(60), Result::WrongPassword},
        {"stream nonce changed", flipped(80), Result::WrongPassword},
        {"key check changed", flipped(100), Result::WrongPassword},
        {"another file's key check",
         WithChecksum(valid.substr(0, 98) + written.substr(98, 32) + valid.substr(130)),
         Result::WrongPassword},
        // What this reader does not take.
        {"version 3", changed(34, 3, 2), Result::BadHeader},
        {"another key derivation", changed(36, 1, 1), Result::BadHeader},
        {"reserved byte set", changed(37, 1, 1), Result::BadHeader},
        {"no passes", changed(38, 0, 8), Result::BadHeader},
        {"too little memory", changed(46, 4096, 8), Result::BadHeader},
        {"memory above the ceiling", changed(46, (uint64_t{4} << 30) + 1024, 8), Result::BadHeader},
        {"passes above the ceiling", changed(38, 65, 8), Result::BadHeader},
        {"chunks of 0 bytes", changed(54, 0, 4), Result::BadHeader},
    };
    PutWorkingCopy();
    for (const Case& c : cases) {
        WriteBytes(encrypted, c.file);
        ExpectRefused(password, c.expected, c.expected, c.name);
    }
}

// Memory of 1 << 20 exceeds a ceiling capped at the cheapest cost, so the file must be refused
// from its header alone. Once the cap's scope ends, the same file verifies.
TEST_F(EncryptedFileV2, ACostAboveTheReadersCeilingIsRefusedBeforeDeriving) {
    const std::u16string password = u"secret";
    {
        const ScopedKeyDerivationCost dearer({1, 1 << 20});
        EncryptedWithOurs(TinyDatabase(), password);
    }
    PutWorkingCopy();
    {
        const ScopedKeyDerivationCost capped(kCheapestKeyDerivationCost,
                                             kCheapestKeyDerivationCost);
        ExpectRefused(password, Result::BadHeader, Result::BadHeader, "above the ceiling");
    }
    EXPECT_EQ(VerifyDatabasePassword(password, Encrypted()), Result::Ok);
}

}  // namespace
}  // namespace corvana
