/*
 * Tests the encryption of the address database at two levels. The first version's parts are
 * checked against hand traces and OpenSSL: the check values A and B, the repeated key string, the
 * cipher key and IV, and the 100-byte chunk cipher. The file operations EncryptDatabase,
 * DecryptDatabase, VerifyDatabasePassword, EncryptedFileVersion and IsWholeAddressDatabase are run
 * on real SQLite files. First-version files are built here by HeaderOf and OpenSslChunks, so
 * reading them does not rest on the code under test. Each file test checks the result code and
 * then lists the data folder through Files(), showing which of the plain, encrypted and backup
 * files exist and that no temporary is left. Failed writes are forced through the platform's write
 * budget.
 */
#include "store/DatabaseCrypto.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DatabaseCryptoFixture.h"
#include "store/DatabaseCryptoChunks.h"
#include "store/DatabaseCryptoKey.h"

// The operations on files of both versions, and the first version (still read, never written)
// against OpenSSL's AES-128-CFB. The second version's format: DatabaseCryptoV2Test.cpp.

namespace corvana {
namespace {

using testing::CollidingPassword;
using testing::MakeDatabase;
using testing::RandomBytes;
using testing::ReadBytes;
using testing::WriteBytes;
using Result = DatabaseCryptoResult;

// Key and IV worked out from the password alone, without KeyString: for any length the repeated
// text's character j is the password's character j modulo its length.
struct IndependentKey {
    std::array<unsigned char, 16> key{};
    std::array<unsigned char, 16> iv{};
};

// The key is characters 0 to 15 of the endlessly repeated password, and the IV is characters 31
// down to 16, each cut to its low byte. For "abc", key[0..3] is 'a','b','c','a' and iv[0] is
// password[31 % 3] = 'b'. Callers pass only non-empty passwords, since the index is taken modulo
// the length.
IndependentKey KeyOf(std::u16string_view password) {
    IndependentKey derived;
    for (size_t i = 0; i < 16; ++i) {
        // The cast keeps the low 8 bits of the UTF-16 unit, so U+20AC gives 0xAC.
        derived.key[i] = static_cast<unsigned char>(password[i % password.size()]);
        // (31 - i) runs from 31 to 16 as i goes from 0 to 15, so the IV takes the second 16
        // characters in reverse order.
        derived.iv[i] = static_cast<unsigned char>(password[(31 - i) % password.size()]);
    }
    return derived;
}

// AES-128-CFB of OpenSSL, restarted at the IV for every 100-byte chunk.
std::string OpenSslChunks(std::string_view input, std::u16string_view password, int encrypt) {
    const IndependentKey key = KeyOf(password);
    // EVP_CIPHER_CTX_free is the deleter, so the context is freed on return even after failed
    // expectations.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            EVP_CIPHER_CTX_free);
    // CFB-128 is a stream mode with no padding, so the output has exactly the input's size. An
    // empty input returns an empty string without using the context.
    std::string output(input.size(), '\0');
    for (size_t start = 0; start < input.size(); start += 100) {
        // The last chunk may be short: for 101 bytes the loop makes one chunk of 100 and one of 1.
        const int size = static_cast<int>(std::min<size_t>(100, input.size() - start));
        int written = 0;
        // Initialising again with the same key and IV for every chunk makes each chunk encrypt as
        // if it were the start of the stream. encrypt is 1 to encrypt and 0 to decrypt.
        EXPECT_EQ(EVP_CipherInit_ex(context.get(), EVP_aes_128_cfb128(), nullptr, key.key.data(),
                                    key.iv.data(), encrypt),
                  1);
        EXPECT_EQ(EVP_CipherUpdate(
                      context.get(), reinterpret_cast<unsigned char*>(output.data() + start),
                      &written, reinterpret_cast<const unsigned char*>(input.data() + start), size),
                  1);
        // CFB writes every byte at once, so no EVP_CipherFinal_ex call is needed.
        EXPECT_EQ(written, size);
    }
    return output;
}

// The header put together here from the check values, not by EncryptedFileHeader.
std::string HeaderOf(std::u16string_view password) {
    // The header is the header text followed by four bytes: B, A, the password length and a zero.
    // The char casts cut each to its low byte, so a length of 300 is stored as 44.
    const PasswordCheck check = PasswordCheckValues(password);
    std::string header(kEncryptedHeaderText);
    header += static_cast<char>(check.b);
    header += static_cast<char>(check.a);
    header += static_cast<char>(password.size());
    header += '\0';
    return header;
}

// Cycled from characters below and above U+00FF, so every password holds some of both.
std::u16string PasswordOfLength(size_t length) {
    constexpr std::u16string_view kAlphabet = u"\u20acK\u00e4se\u0416!\u4e2dpw7 Zq";
    std::u16string password;
    for (size_t i = 0; i < length; ++i)
        password += kAlphabet[(i * 5 + length) % kAlphabet.size()];
    return password;
}

// 31, 32 and 33 sit on both sides of the 32 characters that KeyString and DeriveCipherKey work on.
// 1 is the shortest password and 50 lies well beyond.
const std::vector<size_t> kPasswordLengths = {1, 6, 31, 32, 33, 50};

// The expected A and B come from the traces beside each case, worked by hand rather than by the
// code under test. The empty password gives 0 for both.
TEST(PasswordCheckValues, HandComputedVectors) {
    struct Case {
        const char* name;
        std::u16string password;
        int64_t a, b;
    } cases[] = {
        {"empty", u"", 0, 0},
        // i=0 c=65: A = trunc(65/0.6) = 108. B = 65, m = 195%7 = 6: B = 66.
        {"A", u"A", 108, 66},
        // i=0 c=97: A = trunc(161.67) = 161 - 128 = 33. B = 97, m = 291%7 = 4: B = 119.
        // i=1 c=98: A = trunc(65.33 + 33 + 1) = 99. B = 217 - 128 = 89, m = 272%7 = 6: B = 90.
        {"ab", u"ab", 99, 90},
        // i=0 c=120: A = 200 - 128 = 72. B = 120, m = 360%7 = 3: B = 120 + 0.
        // i=1 c=121: A = trunc(80.67 + 73) = 153 - 128 = 25. B = 241 - 128 = 113,
        //            m = 344%7 = 1: B = 113 + 121 = 234 - 128 = 106.
        // i=2 c=122: A = trunc(32.97 + 27) = 59. B = 228 - 128 = 100, m = 310%7 = 2: B = 113.
        {"xyz", u"xyz", 59, 113},
        // i=0 as "ab": A = 33, B = 119.
        // i=1 c=100: A = trunc(66.67 + 34) = 100. B = 219 - 128 = 91, m = 278%7 = 5:
        //            B = trunc(1.4 + 91) = 92.
        // i=2 c=98: A = trunc(26.49 + 102) = 128 - 128 = 0. B = 190 - 128 = 62,
        //           m = 196%7 = 0: B = trunc(1.0 + 62) = 63.
        {"adb", u"adb", 0, 63},
        // i=0,1 as "ab": A = 99, B = 90.
        // i=2 c=99: A = trunc(26.76 + 101) = 127 (kept). B = 189 - 128 = 61, m = 193%7 = 4: B = 83.
        // i=3 c=100: A = 127 + 50 + 3 = 180 - 128 = 52. B = 183 - 128 = 55, m = 180%7 = 5:
        //            B = trunc(4.2 + 55) = 59.
        {"abcd", u"abcd", 52, 59},
    };
    for (const Case& c : cases) {
        const PasswordCheck check = PasswordCheckValues(c.password);
        EXPECT_EQ(check.a, c.a) << c.name;
        EXPECT_EQ(check.b, c.b) << c.name;
    }
}

// As the traces show, 128 is subtracted only once per step, so A and B leave the byte range for
// large characters or long passwords. For 'ü' (252), A is already 292. The header keeps only their
// low bytes.
TEST(PasswordCheckValues, SubtractOnlyOnceSoValuesExceed255) {
    // i=0 c=20013: A = 33355 - 128 = 33227. B = 20013 - 128 = 19885, m = 59655%7 = 1:
    // B = 19885 + 20013 - 128 = 39770.
    PasswordCheck check = PasswordCheckValues(u"\u4e2d");
    EXPECT_EQ(check.a, 33227);
    EXPECT_EQ(check.b, 39770);
    // i=0 c=252: A = 420 - 128 = 292. B = 252 - 128 = 124, m = 1: B = 376 - 128 = 248.
    // i=1 c=8364: A = 5576 + 292 + 1 - 128 = 5741. B = 8612 - 128 = 8484, m = 5:
    // B = trunc(1.4 + 8484) - 128 = 8357.
    check = PasswordCheckValues(u"\u00fc\u20ac");
    EXPECT_EQ(check.a, 5741);
    EXPECT_EQ(check.b, 8357);
    // The position i is added on every step, so A outgrows one subtraction per step.
    EXPECT_GT(PasswordCheckValues(std::u16string(300, u'x')).a, 255);

    // A header for the same password stores the low bytes of B and A (8357 & 0xFF = 165 and 5741 &
    // 0xFF = 109), then length 2 and a zero.
    const std::string header = EncryptedFileHeader(u"\u00fc\u20ac");
    ASSERT_EQ(header.size(), kEncryptedHeaderSize);
    EXPECT_EQ(header.substr(0, 34), kEncryptedHeaderText);
    EXPECT_EQ(header.substr(34),
              std::string({static_cast<char>(8357 & 0xFF), static_cast<char>(5741 & 0xFF), 2, 0}));
    // Byte 36 holds the length, cut to 300 & 0xFF = 44.
    EXPECT_EQ(EncryptedFileHeader(std::u16string(300, u'x'))[36], static_cast<char>(300 & 0xFF));
}

// A password shorter than 32 is repeated whole until the text is longer than 32. So 8 characters
// give 40 rather than 32, and 31 give 62. From 32 on, the password is used as it is.
TEST(KeyString, RepeatsAShortPasswordUntilLongerThan32) {
    struct Case {
        size_t length, expected;
    } cases[] = {{1, 33}, {6, 36}, {8, 40}, {16, 48}, {31, 62}, {32, 32}, {33, 33}, {50, 50}};
    for (const Case& c : cases) {
        const std::u16string password = PasswordOfLength(c.length);
        const std::u16string keyString = KeyString(password);
        ASSERT_EQ(keyString.size(), c.expected) << c.length;
        // Every slice of the password's length must equal the password. The size asserted above
        // makes the last slice a full one, so the text holds only whole copies.
        for (size_t start = 0; start < keyString.size(); start += password.size()) {
            EXPECT_EQ(keyString.substr(start, password.size()), password) << c.length;
        }
    }
    EXPECT_EQ(KeyString(u""), u"");
}

TEST(DeriveCipherKey, TakesTheLow8BitsOfTheFirst32KeyStringCharacters) {
    for (size_t length : kPasswordLengths) {
        const std::u16string password = PasswordOfLength(length);
        // For every length the key and IV must match KeyOf, which repeats the password by modulo
        // instead of through KeyString.
        const CipherKey derived = DeriveCipherKey(password);
        const IndependentKey expected = KeyOf(password);
        EXPECT_TRUE(std::equal(derived.key.begin(), derived.key.end(), expected.key.begin()))
            << length;
        EXPECT_TRUE(std::equal(derived.iv.begin(), derived.iv.end(), expected.iv.begin()))
            << length;
    }
    auto sameKey = [](std::u16string_view a, std::u16string_view b) {
        const CipherKey first = DeriveCipherKey(a);
        const CipherKey second = DeriveCipherKey(b);
        return first.key == second.key && first.iv == second.iv;
    };
    EXPECT_TRUE(sameKey(u"\u0141b\u20ac", u"Ab\u00ac"));  // U+0141 -> 0x41, U+20AC -> 0xAC
    // Character 35 lies beyond the first 32 that the key and IV are taken from, so changing it
    // must leave both as they were.
    std::u16string beyond32 = PasswordOfLength(40);
    beyond32[35] = u'#';
    EXPECT_TRUE(sameKey(PasswordOfLength(40), beyond32));
    // "Abc" and "Abd" differ in character 2, which lands in key[2].
    EXPECT_FALSE(sameKey(u"Abc", u"Abd"));
}

TEST(DatabaseChunkCipher, MatchesOpenSslChunkByChunkInBothDirections) {
    // 12345 bytes span more than one batch of chunks and end in a short chunk.
    const size_t sizes[] = {0, 1, 99, 100, 101, 108, 4321, 12345};
    // Each password length is tried on sizes around the 100-byte chunk edge (99, 100, 101), on the
    // empty input, and on longer inputs that end in a short chunk.
    for (size_t length : kPasswordLengths) {
        const std::u16string password = PasswordOfLength(length);
        const DatabaseChunkCipher cipher(DeriveCipherKey(password));
        for (size_t size : sizes) {
            const std::string label =
                "password of " + std::to_string(length) + ", " + std::to_string(size) + " bytes";
            const std::string plain = RandomBytes(size, static_cast<unsigned>(size + length));
            std::string ours = plain;
            cipher.EncryptChunks(ours);
            EXPECT_EQ(ours, OpenSslChunks(plain, password, 1)) << label;
            // Only a non-empty input can differ from its encryption.
            if (size > 0) {
                EXPECT_NE(ours, plain) << label;
            }

            // Decryption starts from OpenSSL's output, not from ours, so each direction is held
            // against OpenSSL on its own.
            std::string decrypted = OpenSslChunks(plain, password, 1);
            cipher.DecryptChunks(decrypted);
            EXPECT_EQ(decrypted, plain) << label;
        }
    }
}

// With files of the first version made by OpenSSL.
class DatabaseCryptoFiles : public testing::DatabaseCryptoFiles {
protected:
    // Puts together a first-version file without EncryptDatabase: the header from HeaderOf, then
    // the bytes encrypted in 100-byte chunks by OpenSSL.
    void WriteOpenSslEncrypted(std::string_view bytes, std::u16string_view password) {
        WriteBytes(encrypted, HeaderOf(password) + OpenSslChunks(bytes, password, 1));
    }
};

TEST_F(DatabaseCryptoFiles, AFirstVersionBookOpensAndTheNextCloseWritesTheSecond) {
    const std::string database = SmallDatabase();
    const std::u16string password = u"K\u00e4se\u0416!";
    WriteOpenSslEncrypted(database, password);
    // Kept so the first-version file can be put back for the last check.
    const std::string firstVersion = ReadBytes(encrypted);
    ASSERT_EQ(EncryptedFileVersion(Encrypted()), 1);
    ASSERT_EQ(DecryptDatabase(Encrypted(), Plain(), password), Result::Ok);
    ASSERT_EQ(ReadBytes(plain), database);

    ASSERT_EQ(EncryptDatabase(Plain(), Encrypted(), password), Result::Ok);
    EXPECT_EQ(EncryptedFileVersion(Encrypted()), 2);
    // The file written at close no longer starts with the first version's header text.
    EXPECT_FALSE(ReadBytes(encrypted).starts_with(kEncryptedHeaderText));
    // The plain file is gone, and the first-version file that was replaced survives as the backup,
    // which is itself in the second version, as checked below.
    EXPECT_EQ(Files(), EncryptedAndBackup());
    EXPECT_EQ(VerifyDatabasePassword(password, Encrypted()), Result::Ok);
    ASSERT_EQ(DecryptDatabase(Encrypted(), Plain(), password), Result::Ok);
    EXPECT_EQ(ReadBytes(plain), database);
    // The older book stays beside it, in the second version too.
    EXPECT_EQ(EncryptedFileVersion(U16(backup)), 2);
    // Removing the plain file makes sure the bytes read next come from decrypting the backup.
    std::filesystem::remove(plain);
    ASSERT_EQ(DecryptDatabase(U16(backup), Plain(), password), Result::Ok);
    EXPECT_EQ(ReadBytes(plain), database);

    // A first-version file that the closing password does not open is kept as it is.
    WriteBytes(encrypted, firstVersion);
    // The source here is the plain file made from the backup. The password differs from the one
    // the first-version file was made with.
    ASSERT_EQ(EncryptDatabase(Plain(), Encrypted(), u"another password"), Result::Ok);
    EXPECT_EQ(ReadBytes(backup), firstVersion);
}

// An empty database decrypts to an empty plain file, while short non-empty bytes that are no
// database are refused in a later test.
TEST_F(DatabaseCryptoFiles, DecryptsDatabasesThatOpenSslEncrypted) {
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty database file", ""},
        {"a table without rows, pages of 512", MakeDatabase(folder / "made.sqlite", 512, 0, 0)},
        {"small, pages of 1024", SmallDatabase()},
        {"pages of 4096", MakeDatabase(folder / "made.sqlite", 4096, 50, 300)},
        {"more than one piece", MakeDatabase(folder / "made.sqlite", 4096, 400, 3000)},
        {"write-ahead log mode", MakeDatabase(folder / "made.sqlite", 4096, 30, 200, true)},
    };
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        // There are six cases and six lengths, so each length serves one case.
        const std::u16string password = PasswordOfLength(kPasswordLengths[n % 6]);
        WriteOpenSslEncrypted(c.bytes, password);
        const std::string file = ReadBytes(encrypted);

        EXPECT_EQ(VerifyDatabasePassword(password, Encrypted()), Result::Ok) << c.name;
        ASSERT_EQ(DecryptDatabase(Encrypted(), Plain(), password), Result::Ok) << c.name;
        EXPECT_EQ(ReadBytes(plain), c.bytes) << c.name;
        // Decrypting leaves the encrypted file unchanged.
        EXPECT_EQ(ReadBytes(encrypted), file) << c.name;
        EXPECT_EQ(Files(), Both()) << c.name;
        std::filesystem::remove(plain);
    }
}

TEST_F(DatabaseCryptoFiles, RoundTripDeletesThePlainFileAndRestoresItExactly) {
    const std::string database = MakeDatabase(folder / "made.sqlite", 1024, 37, 170);
    WriteBytes(plain, database);
    const std::u16string password = u"K\u00e4se\u0416!";

    ASSERT_EQ(EncryptDatabase(Plain(), Encrypted(), password), Result::Ok);
    // Encryption deletes the plain file. With no earlier encrypted file, there is nothing to keep
    // as a backup.
    EXPECT_EQ(Files(), OnlyEncrypted());
    EXPECT_EQ(EncryptedFileVersion(Encrypted()), 2);
    // "Name 1", the text of the first row, must not appear anywhere in the encrypted bytes.
    EXPECT_EQ(ReadBytes(encrypted).find("Name 1"), std::string::npos);

    ASSERT_EQ(DecryptDatabase(Encrypted(), Plain(), password), Result::Ok);
    EXPECT_EQ(ReadBytes(plain), database);

    // A plain file left from an earlier run is replaced.
    WriteBytes(plain, "left over");
    ASSERT_EQ(DecryptDatabase(Encrypted(), Plain(), password), Result::Ok);
    EXPECT_EQ(ReadBytes(plain), database);
}

TEST_F(DatabaseCryptoFiles, RejectsAFileWithoutEitherHeaderText) {
    const std::u16string password = u"secret";
    const std::string database = SmallDatabase();
    // A valid first-version file and a second-version file of the same database. The cases below
    // cut and change both.
    const std::string first = HeaderOf(password) + OpenSslChunks(database, password, 1);
    const std::string second = EncryptedWithOurs(database, password);
    std::filesystem::remove(plain);
    struct Case {
        std::string name;
        std::string file;
        int version = 0;  // as told by the header text alone
    };
    // "33 bytes" is one short of the 34-byte header text. 37 bytes hold the whole text but not all
    // four bytes after it, so that file's version is 1 yet it is still a bad header.
    std::vector<Case> cases = {
        {"empty", ""},
        {"10 bytes", first.substr(0, 10)},
        {"33 bytes", first.substr(0, 33)},
        {"33 bytes of the second version", second.substr(0, 33)},
        {"header text without the check bytes", first.substr(0, 37), 1},
        {"a plain database", database},
    };
    // Each of the 34 header-text bytes is changed in both versions by flipping bit 0x20. Every
    // such file must read as version 0 and as a bad header.
    for (size_t position = 0; position < 34; ++position) {
        for (const std::string* file : {&first, &second}) {
            std::string changed = *file;
            changed[position] ^= 0x20;
            cases.push_back({"byte " + std::to_string(position) + " changed in version " +
                                 (file == &first ? "1" : "2"),
                             changed});
        }
    }
    for (const Case& c : cases) {
        WriteBytes(encrypted, c.file);
        EXPECT_EQ(EncryptedFileVersion(Encrypted()), c.version) << c.name;
        EXPECT_EQ(VerifyDatabasePassword(password, Encrypted()), Result::BadHeader) << c.name;
        EXPECT_EQ(DecryptDatabase(Encrypted(), Plain(), password), Result::BadHeader) << c.name;
        // A rejected file leaves no plain file and no temporary beside the encrypted one.
        EXPECT_EQ(Files(), OnlyEncrypted()) << c.name;
    }
}

TEST_F(DatabaseCryptoFiles, ComparesCheckValueBAndTheLengthButNotA) {
    const std::u16string password = u"secret";
    const std::string database = SmallDatabase();
    const std::string valid = HeaderOf(password) + OpenSslChunks(database, password, 1);
    struct Case {
        const char* name;
        size_t position;
        Result expected;
    } cases[] = {
        {"B changed", 34, Result::WrongPassword},
        {"A changed", 35, Result::Ok},
        {"length changed", 36, Result::WrongPassword},
        {"byte 37 changed", 37, Result::Ok},
    };
    for (const Case& c : cases) {
        std::string file = valid;
        // Flipping the lowest bit changes one header byte: 34 is B, 35 is A, 36 is the length and
        // 37 is the zero byte. Only B and the length are compared, so the other two cases still
        // decrypt.
        file[c.position] ^= 0x01;
        WriteBytes(encrypted, file);
        EXPECT_EQ(VerifyDatabasePassword(password, Encrypted()), c.expected) << c.name;
        EXPECT_EQ(DecryptDatabase(Encrypted(), Plain(), password), c.expected) << c.name;
        // A plain file appears only when the password is accepted.
        EXPECT_EQ(std::filesystem::exists(plain), c.expected == Result::Ok) << c.name;
        std::filesystem::remove(plain);
    }
    // The same length but another B.
    WriteBytes(encrypted, valid);
    // "Secret" keeps the length and changes B, while "secret!" changes the length.
    EXPECT_EQ(VerifyDatabasePassword(u"Secret", Encrypted()), Result::WrongPassword);
    EXPECT_EQ(VerifyDatabasePassword(u"secret!", Encrypted()), Result::WrongPassword);
}

TEST_F(DatabaseCryptoFiles, AWrongPasswordThatPassesTheCheckByteWritesNothing) {
    const std::u16string password = u"secret1";
    // CollidingPassword returns another password that the header check accepts, as the Ok below
    // confirms. Only the decrypted bytes can show it is wrong.
    const std::u16string wrong = CollidingPassword(password);
    WriteOpenSslEncrypted(SmallDatabase(), password);
    const std::string file = ReadBytes(encrypted);
    ASSERT_EQ(VerifyDatabasePassword(wrong, Encrypted()), Result::Ok);

    // The decrypted bytes turn the wrong key into WrongPassword, and no plain file remains.
    EXPECT_EQ(DecryptDatabase(Encrypted(), Plain(), wrong), Result::WrongPassword);
    EXPECT_EQ(Files(), OnlyEncrypted());
    EXPECT_EQ(ReadBytes(encrypted), file);

    WriteBytes(plain, "working copy");
    // A failed decryption does not overwrite an existing working copy.
    EXPECT_EQ(DecryptDatabase(Encrypted(), Plain(), wrong), Result::WrongPassword);
    EXPECT_EQ(ReadBytes(plain), "working copy");
    EXPECT_EQ(Files(), Both());
    EXPECT_EQ(ReadBytes(encrypted), file);
}

TEST_F(DatabaseCryptoFiles, DecryptedBytesMustFormASoundDatabase) {
    const std::string database = MakeDatabase(folder / "made.sqlite", 1024, 40, 100);
    std::string damagedPage = database;
    // 200 bytes of 0x7f are written 10 bytes into the second 1024-byte page.
    std::fill_n(damagedPage.begin() + 1024 + 10, 200, '\x7f');
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"too short for the format text", "SQLite"},
        {"no format text", "Not a database, just text"},
        {"format text then noise", std::string("SQLite format 3\0", 16) + RandomBytes(4080, 7)},
        {"a damaged page", damagedPage},
    };
    const std::u16string password = u"secret";
    for (const Case& c : cases) {
        WriteOpenSslEncrypted(c.bytes, password);
        // Bytes that do not form a sound database are reported as WrongPassword even under the
        // right password, and no plain file is left.
        EXPECT_EQ(DecryptDatabase(Encrypted(), Plain(), password), Result::WrongPassword) << c.name;
        EXPECT_EQ(Files(), OnlyEncrypted()) << c.name;
    }
}

TEST_F(DatabaseCryptoFiles, AFailedWriteAtEncryptionKeepsEveryFileAsItWas) {
    const std::u16string password = u"secret";
    // older is the second-version file of a first book. The next close writes previous and keeps
    // older as the backup, so a failed close has both to preserve.
    const std::string older = EncryptedWithOurs(SmallDatabase(), password);
    WriteBytes(plain, SmallDatabase());
    ASSERT_EQ(EncryptDatabase(Plain(), Encrypted(), password), Result::Ok);
    const std::string previous = ReadBytes(encrypted);
    ASSERT_EQ(ReadBytes(backup), older);
    const std::string database = MakeDatabase(folder / "made.sqlite", 4096, 400, 3000);
    // This is the expected size of the new encrypted file. For a database of 131072 bytes: 131072
    // / 65536 = 2, plus 1 gives 3, times 17 gives 51, so 146 + 131072 + 51 = 131269.
    const uint64_t encryptedSize = 146 + database.size() + (database.size() / 65536 + 1) * 17;

    // The budget runs out in the header, in the data, and while the backup is copied.
    for (uint64_t budget : {uint64_t{0}, uint64_t{37}, uint64_t{146 + 150}, database.size(),
                            encryptedSize, encryptedSize + previous.size() - 1}) {
        WriteBytes(plain, database);
        // From here the platform lets writes through only up to this budget, making
        // EncryptDatabase fail part way.
        platform.SetWriteBudget(budget);
        EXPECT_EQ(EncryptDatabase(Plain(), Encrypted(), password), Result::WriteFailed) << budget;
        // Lifted before the checks and the next round.
        platform.SetWriteBudget(std::nullopt);
        EXPECT_EQ(ReadBytes(encrypted), previous) << budget;
        EXPECT_EQ(ReadBytes(backup), older) << budget;
        EXPECT_EQ(ReadBytes(plain), database) << budget;
        // The plain, encrypted and backup files are as before, and no temporary of the failed run
        // is left.
        EXPECT_EQ(Files(), (std::vector<std::string>{plain.filename().string(),
                                                     encrypted.filename().string(),
                                                     backup.filename().string()}))
            << budget;
    }
    // A budget of exactly the new file plus the copy of the previous one is enough, so the last
    // failing case above was one short of success.
    platform.SetWriteBudget(encryptedSize + previous.size());
    EXPECT_EQ(EncryptDatabase(Plain(), Encrypted(), password), Result::Ok);
    EXPECT_EQ(ReadBytes(backup), previous);
}

TEST_F(DatabaseCryptoFiles, AFailedWriteAtDecryptionLeavesNoPlainFile) {
    const std::u16string password = u"secret";
    const std::string database = MakeDatabase(folder / "made.sqlite", 4096, 400, 3000);
    for (int version : {1, 2}) {
        if (version == 1)
            WriteOpenSslEncrypted(database, password);
        else
            EncryptedWithOurs(database, password);
        const std::string file = ReadBytes(encrypted);
        // Every budget stops short of the whole plain file: at its start, within it, or one byte
        // short of its end.
        for (uint64_t budget : {uint64_t{0}, uint64_t{100}, database.size() - 1}) {
            const std::string label =
                "version " + std::to_string(version) + ", budget " + std::to_string(budget);
            platform.SetWriteBudget(budget);
            EXPECT_EQ(DecryptDatabase(Encrypted(), Plain(), password), Result::WriteFailed)
                << label;
            platform.SetWriteBudget(std::nullopt);
            // No partial plain file or temporary remains, and the encrypted file is untouched.
            EXPECT_EQ(Files(), OnlyEncrypted()) << label;
            EXPECT_EQ(ReadBytes(encrypted), file) << label;
        }
        // A target inside a folder that does not exist cannot be written at all.
        EXPECT_EQ(DecryptDatabase(Encrypted(), U16(folder / "no" / "plain.sqlite"), password),
                  Result::WriteFailed);
    }
}

TEST_F(DatabaseCryptoFiles, AMissingOrUnreadableSourceIsReportedAndChangesNothing) {
    const std::u16string password = u"secret";
    const std::string previous = EncryptedWithOurs(SmallDatabase(), password);

    // The encryption inside EncryptedWithOurs deleted the plain file, so the source is missing.
    EXPECT_EQ(EncryptDatabase(Plain(), Encrypted(), password), Result::Missing);
    // A folder at the plain path exists but cannot be read as a file.
    std::filesystem::create_directory(plain);
    EXPECT_EQ(EncryptDatabase(Plain(), Encrypted(), password), Result::Unreadable);
    EXPECT_EQ(ReadBytes(encrypted), previous);
    // The folder named like the plain file is listed too, so both names show.
    EXPECT_EQ(Files(), Both());

    const std::u16string nowhere = U16(folder / "missing.enc");
    EXPECT_EQ(VerifyDatabasePassword(password, nowhere), Result::Missing);
    EXPECT_EQ(DecryptDatabase(nowhere, U16(folder / "missing"), password), Result::Missing);
    // A missing file has version 0, like one without either header text.
    EXPECT_EQ(EncryptedFileVersion(nowhere), 0);
    // The data folder itself stands for an encrypted file that exists but cannot be read.
    EXPECT_EQ(VerifyDatabasePassword(password, U16(folder)), Result::Unreadable);
    EXPECT_EQ(DecryptDatabase(U16(folder), U16(folder / "missing"), password), Result::Unreadable);
    EXPECT_EQ(Files(), Both());
}

TEST_F(DatabaseCryptoFiles, APlainFileThatIsNoWholeBookNeverReplacesTheEncryptedOne) {
    const std::u16string password = u"secret";
    const std::string book = SmallDatabase();
    const std::string previous = EncryptedWithOurs(book, password);
    std::string otherTable;
    {
        sqlite3* db = nullptr;
        // A sound SQLite file that holds only a table People, not Addresses.
        ASSERT_EQ(sqlite3_open((folder / "other.sqlite").c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE People (Name TEXT);", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        otherTable = ReadBytes(folder / "other.sqlite");
        std::filesystem::remove(folder / "other.sqlite");
    }
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"junk", std::string(4096, 'x')},
        {"cut in half", book.substr(0, book.size() / 2)},
        {"a database without the table", otherTable},
        {"SQLite header then noise", book.substr(0, 100) + RandomBytes(4000, 3)},
    };
    for (const Case& c : cases) {
        WriteBytes(plain, c.bytes);
        // Each unsound source is refused before anything is written: the plain file stays and the
        // encrypted file is unchanged.
        EXPECT_EQ(EncryptDatabase(Plain(), Encrypted(), password), Result::NotADatabase) << c.name;
        EXPECT_EQ(ReadBytes(plain), c.bytes) << c.name;
        EXPECT_EQ(ReadBytes(encrypted), previous) << c.name;
        EXPECT_EQ(Files(), Both()) << c.name;
    }
    std::filesystem::remove(plain);
    WriteBytes(folder / "elsewhere.sqlite", book);
    // A symbolic link to a whole book is refused too, and the link itself stays in place.
    std::filesystem::create_symlink(folder / "elsewhere.sqlite", plain);
    EXPECT_EQ(EncryptDatabase(Plain(), Encrypted(), password), Result::NotADatabase);
    EXPECT_EQ(ReadBytes(encrypted), previous);
    EXPECT_TRUE(std::filesystem::is_symlink(plain));
}

// The rows of the table Addresses, or -1 when the file does not open as such a database.
int CountEntries(const std::filesystem::path& path) {
    sqlite3* database = nullptr;
    int count = -1;
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        // A missing table makes the prepare fail and leaves count at -1.
        if (sqlite3_prepare_v2(database, "SELECT count(*) FROM Addresses;", -1, &statement,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            count = sqlite3_column_int(statement, 0);
        }
        // sqlite3_finalize on a null statement is a harmless no-op, so it runs whether or not the
        // prepare worked.
        sqlite3_finalize(statement);
    }
    // sqlite3_open_v2 can hand back a connection even when it fails, and sqlite3_close accepts
    // null, so the close is unconditional.
    sqlite3_close(database);
    return count;
}

TEST_F(DatabaseCryptoFiles, ALogLeftBesideThePlainFileIsFoldedInBeforeEncrypting) {
    // A writer in write-ahead-log mode whose 50 entries are still only in its log, copied as a
    // killed run leaves the files.
    const std::filesystem::path source = platform.home() / "writer" / "source.sqlite";
    std::filesystem::create_directories(source.parent_path());
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(source.c_str(), &writer), SQLITE_OK);
    // wal_autocheckpoint=0 keeps the 50 rows in the log. The writer stays open until the end, so
    // SQLite does not fold the log in and delete it on close.
    ASSERT_EQ(sqlite3_exec(writer,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                           "CREATE TABLE Addresses(FirstName TEXT, ID INTEGER);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 50) INSERT INTO Addresses SELECT 'Name ' || i, i FROM n;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // SQLite looks for a database's log under its path with -wal appended.
    const std::filesystem::path log = plain.string() + "-wal";
    auto leaveFiles = [&] {
        WriteBytes(plain, ReadBytes(source));
        WriteBytes(log, ReadBytes(source.string() + "-wal"));
    };
    leaveFiles();
    // The copied log must hold the entries, or the test would pass without any folding.
    ASSERT_GT(std::filesystem::file_size(log), 0u);

    ASSERT_EQ(EncryptDatabase(Plain(), Encrypted(), u"secret"), Result::Ok);
    EXPECT_EQ(Files(), OnlyEncrypted());  // no log with entries in it stays unencrypted
    ASSERT_EQ(DecryptDatabase(Encrypted(), Plain(), u"secret"), Result::Ok);
    // All 50 rows after the round trip show that the log's entries reached the encrypted book.
    EXPECT_EQ(CountEntries(plain), 50);

    // While another connection holds the log, it cannot be folded in.
    leaveFiles();
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(plain.c_str(), &reader), SQLITE_OK);
    // The query makes the reader open the copied database and its log.
    ASSERT_EQ(sqlite3_exec(reader, "SELECT count(*) FROM Addresses;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    const std::string previous = ReadBytes(encrypted);
    EXPECT_EQ(EncryptDatabase(Plain(), Encrypted(), u"secret"), Result::NotADatabase);
    EXPECT_EQ(ReadBytes(encrypted), previous);
    // The refused close leaves the plain file and its log still holding all 50 rows.
    EXPECT_EQ(CountEntries(plain), 50);
    sqlite3_close(reader);
    sqlite3_close(writer);
}

TEST_F(DatabaseCryptoFiles, FilesSqliteLeftBesideAReplacedPlainFileGoWithIt) {
    const std::string book = SmallDatabase();
    const std::u16string password = u"secret";
    EncryptedWithOurs(book, password);
    // Left by a killed session of an older plain file; a hot journal would be rolled back into
    // the decrypted book at its first open.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        WriteBytes(plain.string() + suffix, "pages of the old book " + RandomBytes(600, 1));
    WriteBytes(plain, "old book");
    // Decrypting over the old plain file also removed its journal, log and shared-memory file,
    // since only the two main files are listed.
    ASSERT_EQ(DecryptDatabase(Encrypted(), Plain(), password), Result::Ok);
    EXPECT_EQ(Files(), Both());
    EXPECT_EQ(ReadBytes(plain), book);

    // The same kinds of files left beside the plain file at close are removed with it, leaving
    // only the encrypted file and its backup.
    for (const char* suffix : {"-journal", "-shm"})
        WriteBytes(plain.string() + suffix, "pages of the book " + RandomBytes(600, 2));
    ASSERT_EQ(EncryptDatabase(Plain(), Encrypted(), password), Result::Ok);
    EXPECT_EQ(Files(), EncryptedAndBackup());
}

TEST_F(DatabaseCryptoFiles, EachCloseKeepsTheEncryptedFileItReplacesAsTheBackup) {
    const std::u16string password = u"secret";
    std::vector<std::string> books, files;
    for (int close = 0; close < 3; ++close) {
        // Each close encrypts a book with one more row than the last.
        books.push_back(MakeDatabase(folder / "made.sqlite", 1024, 10 + close, 100));
        WriteBytes(plain, books.back());
        ASSERT_EQ(EncryptDatabase(Plain(), Encrypted(), password), Result::Ok) << close;
        files.push_back(ReadBytes(encrypted));
        if (close == 0) {
            EXPECT_EQ(Files(), OnlyEncrypted());
        } else {
            EXPECT_EQ(Files(), EncryptedAndBackup()) << close;
            // The backup holds the file from the close before.
            EXPECT_EQ(ReadBytes(backup), files[close - 1]) << close;
        }
    }
    EXPECT_NE(files[1], files[2]);
    // The backup decrypts to the book of the second close, the one that the third close replaced.
    ASSERT_EQ(DecryptDatabase(U16(backup), Plain(), password), Result::Ok);
    EXPECT_EQ(ReadBytes(plain), books[1]);

    // Whatever lay there is kept too, even a file that is not ours.
    WriteBytes(encrypted, "not an encrypted book");
    ASSERT_EQ(EncryptDatabase(Plain(), Encrypted(), password), Result::Ok);
    EXPECT_EQ(ReadBytes(backup), "not an encrypted book");
}

TEST_F(DatabaseCryptoFiles, TemporariesOfKilledRunsAreRemovedAtTheNextClose) {
    const std::u16string password = u"secret";
    const std::string book = SmallDatabase();
    for (const std::filesystem::path& target : {plain, encrypted, backup})
        WriteBytes(target.string() + ".tmp-Ab12Cd", book);
    // A temporary named after no file of the book.
    WriteBytes(folder / "unrelated.tmp-Ab12Cd", "kept");
    WriteBytes(plain, book);
    ASSERT_EQ(EncryptDatabase(Plain(), Encrypted(), password), Result::Ok);
    // The temporaries of the plain, encrypted and backup files are removed, and the unrelated one
    // stays.
    EXPECT_EQ(Files(),
              (std::vector<std::string>{encrypted.filename().string(), "unrelated.tmp-Ab12Cd"}));
}

TEST_F(DatabaseCryptoFiles, APlainFileThatCannotBeDeletedIsReported) {
    const std::filesystem::path locked = folder / "locked";
    const std::filesystem::path lockedPlain = locked / "book.sqlite";
    const std::string book = SmallDatabase();
    WriteBytes(lockedPlain, book);
    // Root may delete from a folder without write permission, but not from an immutable one.
    const bool root = ::geteuid() == 0;
    const std::string lock = root ? "chattr +i '" + locked.string() + "' 2>/dev/null"
                                  : "chmod a-w '" + locked.string() + "'";
    const std::string unlock =
        root ? "chattr -i '" + locked.string() + "'" : "chmod u+w '" + locked.string() + "'";
    // Where the folder cannot be locked, the test is skipped rather than failed.
    if (std::system(lock.c_str()) != 0)
        GTEST_SKIP() << "this file system cannot lock a folder";

    const Result result = EncryptDatabase(U16(lockedPlain), Encrypted(), u"secret");
    // Checked while the folder is still locked.
    const bool stillThere = std::filesystem::exists(lockedPlain);
    // Unlocked before any assertion, so the folder is writable again whatever the checks below
    // report.
    EXPECT_EQ(std::system(unlock.c_str()), 0);
    EXPECT_EQ(result, Result::PlainFileKept);
    EXPECT_TRUE(stillThere);
    // The encrypted file was written even though the plain file stayed.
    ASSERT_EQ(DecryptDatabase(Encrypted(), Plain(), u"secret"), Result::Ok);
    EXPECT_EQ(ReadBytes(plain), book);
}

TEST_F(DatabaseCryptoFiles, AnEmptyPasswordIsRefusedBeforeAnyFileIsTouched) {
    const std::string database = SmallDatabase();
    WriteBytes(plain, database);
    EXPECT_EQ(EncryptDatabase(Plain(), Encrypted(), u""), Result::EmptyPassword);
    EXPECT_EQ(ReadBytes(plain), database);
    // Only the plain file is listed, so no encrypted file was made.
    EXPECT_EQ(Files(), std::vector<std::string>{plain.filename().string()});

    // Moves the plain bytes aside under another name, freeing the plain path for the decryptions
    // below.
    std::filesystem::rename(plain, plain.string() + ".copy");
    for (int version : {1, 2}) {
        if (version == 1)
            WriteOpenSslEncrypted(database, u"x");
        else
            WriteBytes(encrypted, EncryptedWithOurs(database, u"x"));
        std::filesystem::remove(plain);
        EXPECT_EQ(VerifyDatabasePassword(u"", Encrypted()), Result::EmptyPassword) << version;
        EXPECT_EQ(DecryptDatabase(Encrypted(), Plain(), u""), Result::EmptyPassword) << version;
        // No plain file is made for an empty password, in either version.
        EXPECT_FALSE(std::filesystem::exists(plain)) << version;
    }
}

TEST_F(DatabaseCryptoFiles, WholeAddressDatabaseIsARegularSoundFileWithTheTable) {
    const std::string book = SmallDatabase();
    const auto at = [&](const char* name) { return folder / name; };
    WriteBytes(at("book.sqlite"), book);
    WriteBytes(at("empty.sqlite"), "");
    WriteBytes(at("junk.sqlite"), std::string(4096, 'x'));
    WriteBytes(at("cut.sqlite"), book.substr(0, book.size() / 2));
    // A link to the whole book, which the check still refuses.
    std::filesystem::create_symlink(at("book.sqlite"), at("link.sqlite"));
    std::filesystem::create_directory(at("folder.sqlite"));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(at("other.sqlite").c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE People (Name TEXT);", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    const struct {
        const char* name;
        bool whole;
    } cases[] = {{"book.sqlite", true},   {"empty.sqlite", false},  {"junk.sqlite", false},
                 {"cut.sqlite", false},   {"link.sqlite", false},   {"folder.sqlite", false},
                 {"other.sqlite", false}, {"missing.sqlite", false}};
    for (const auto& c : cases) {
        // Only the regular, sound file with the Addresses table passes. A link, a folder, an
        // empty, cut or junk file, a database without the table and a missing path all fail.
        EXPECT_EQ(IsWholeAddressDatabase(U16(at(c.name))), c.whole) << c.name;
    }
    // The check leaves the file it reads as it was.
    EXPECT_EQ(ReadBytes(at("book.sqlite")), book);  // only read
}

}  // namespace
}  // namespace corvana
