#include "store/DatabaseCrypto.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "store/DatabaseCryptoChunks.h"
#include "store/DatabaseCryptoKey.h"
#include "support/TestHome.h"

namespace corvana {

// Failure messages name the result instead of showing its bytes (found beside the enum).
static void PrintTo(DatabaseCryptoResult result, std::ostream* out) {
    constexpr const char* kNames[] = {"Ok",        "EmptyPassword", "Missing",     "Unreadable",
                                      "BadHeader", "WrongPassword", "WriteFailed", "PlainFileKept",
                                      "Damaged",   "NotADatabase"};
    *out << kNames[static_cast<int>(result)];
}

namespace {

using testing::ReadBytes;
using testing::TestHome;
using testing::WriteBytes;
using Result = DatabaseCryptoResult;

// Key and IV worked out from the password alone, without KeyString: for any length the repeated
// text's character j is the password's character j modulo its length.
struct IndependentKey {
    std::array<unsigned char, 16> key{};
    std::array<unsigned char, 16> iv{};
};

IndependentKey KeyOf(std::u16string_view password) {
    IndependentKey derived;
    for (size_t i = 0; i < 16; ++i) {
        derived.key[i] = static_cast<unsigned char>(password[i % password.size()]);
        derived.iv[i] = static_cast<unsigned char>(password[(31 - i) % password.size()]);
    }
    return derived;
}

// AES-128-CFB of OpenSSL, restarted at the IV for every 100-byte chunk.
std::string OpenSslChunks(std::string_view input, std::u16string_view password, int encrypt) {
    const IndependentKey key = KeyOf(password);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            EVP_CIPHER_CTX_free);
    std::string output(input.size(), '\0');
    for (size_t start = 0; start < input.size(); start += 100) {
        const int size = static_cast<int>(std::min<size_t>(100, input.size() - start));
        int written = 0;
        EXPECT_EQ(EVP_CipherInit_ex(context.get(), EVP_aes_128_cfb128(), nullptr, key.key.data(),
                                    key.iv.data(), encrypt),
                  1);
        EXPECT_EQ(EVP_CipherUpdate(
                      context.get(), reinterpret_cast<unsigned char*>(output.data() + start),
                      &written, reinterpret_cast<const unsigned char*>(input.data() + start), size),
                  1);
        EXPECT_EQ(written, size);
    }
    return output;
}

// The header put together here from the check values, not by EncryptedFileHeader.
std::string HeaderOf(std::u16string_view password) {
    const PasswordCheck check = PasswordCheckValues(password);
    std::string header(kEncryptedHeaderText);
    header += static_cast<char>(check.b);
    header += static_cast<char>(check.a);
    header += static_cast<char>(password.size());
    header += '\0';
    return header;
}

std::string RandomBytes(size_t size, unsigned variant) {
    std::mt19937 generator(variant);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator());
    return bytes;
}

// Cycled from characters below and above U+00FF, so every password holds some of both.
std::u16string PasswordOfLength(size_t length) {
    constexpr std::u16string_view kAlphabet = u"\u20acK\u00e4se\u0416!\u4e2dpw7 Zq";
    std::u16string password;
    for (size_t i = 0; i < length; ++i)
        password += kAlphabet[(i * 5 + length) % kAlphabet.size()];
    return password;
}

const std::vector<size_t> kPasswordLengths = {1, 6, 31, 32, 33, 50};

// A real database file of about rows * noteSize bytes; the file on disk is removed again.
std::string MakeDatabase(const std::filesystem::path& path, int pageSize, int rows, int noteSize,
                         bool wal = false) {
    const std::string sql =
        "PRAGMA page_size=" + std::to_string(pageSize) + ";" +
        (wal ? "PRAGMA journal_mode=WAL;" : "") +
        "CREATE TABLE Addresses(FirstName TEXT, MoreInfo TEXT, ID INTEGER);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(rows) +
        ") INSERT INTO Addresses SELECT 'Name ' || i, substr(hex(randomblob(" +
        std::to_string(noteSize) + ")), 1, " + std::to_string(noteSize) + "), i FROM n WHERE " +
        std::to_string(rows) + " > 0;";
    sqlite3* database = nullptr;
    EXPECT_EQ(sqlite3_open(path.string().c_str(), &database), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(database);
    sqlite3_close(database);
    std::string bytes = ReadBytes(path);
    std::filesystem::remove(path);
    return bytes;
}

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

    const std::string header = EncryptedFileHeader(u"\u00fc\u20ac");
    ASSERT_EQ(header.size(), kEncryptedHeaderSize);
    EXPECT_EQ(header.substr(0, 34), kEncryptedHeaderText);
    EXPECT_EQ(header.substr(34),
              std::string({static_cast<char>(8357 & 0xFF), static_cast<char>(5741 & 0xFF), 2, 0}));
    EXPECT_EQ(EncryptedFileHeader(std::u16string(300, u'x'))[36], static_cast<char>(300 & 0xFF));
}

TEST(KeyString, RepeatsAShortPasswordUntilLongerThan32) {
    struct Case {
        size_t length, expected;
    } cases[] = {{1, 33}, {6, 36}, {8, 40}, {16, 48}, {31, 62}, {32, 32}, {33, 33}, {50, 50}};
    for (const Case& c : cases) {
        const std::u16string password = PasswordOfLength(c.length);
        const std::u16string keyString = KeyString(password);
        ASSERT_EQ(keyString.size(), c.expected) << c.length;
        for (size_t start = 0; start < keyString.size(); start += password.size()) {
            EXPECT_EQ(keyString.substr(start, password.size()), password) << c.length;
        }
    }
    EXPECT_EQ(KeyString(u""), u"");
}

TEST(DeriveCipherKey, TakesTheLow8BitsOfTheFirst32KeyStringCharacters) {
    for (size_t length : kPasswordLengths) {
        const std::u16string password = PasswordOfLength(length);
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
    std::u16string beyond32 = PasswordOfLength(40);
    beyond32[35] = u'#';
    EXPECT_TRUE(sameKey(PasswordOfLength(40), beyond32));
    EXPECT_FALSE(sameKey(u"Abc", u"Abd"));
}

TEST(DatabaseChunkCipher, MatchesOpenSslChunkByChunkInBothDirections) {
    // 12345 bytes span more than one batch of chunks and end in a short chunk.
    const size_t sizes[] = {0, 1, 99, 100, 101, 108, 4321, 12345};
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
            if (size > 0) {
                EXPECT_NE(ours, plain) << label;
            }

            std::string decrypted = OpenSslChunks(plain, password, 1);
            cipher.DecryptChunks(decrypted);
            EXPECT_EQ(decrypted, plain) << label;
        }
    }
}

class DatabaseCryptoFiles : public TestHome {
protected:
    // Characters that a file URI would otherwise read as escapes, query or fragment.
    std::filesystem::path folder = platform.home() / "data 100% #1?";
    std::filesystem::path plain = folder / "tessalynx_corvana_peoplefile.sqlite";
    std::filesystem::path encrypted = folder / "tessalynx_corvana_peoplefile.sqlite.enc";

    void SetUp() override { std::filesystem::create_directories(folder); }

    std::u16string Plain() const { return U16(plain); }
    std::u16string Encrypted() const { return U16(encrypted); }

    // Every name in the data folder: shows leftover temporary files.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> OnlyEncrypted() const { return {encrypted.filename().string()}; }
    std::vector<std::string> Both() const {
        return {plain.filename().string(), encrypted.filename().string()};
    }

    // An encrypted file made by OpenSSL from the given plain bytes.
    void WriteOpenSslEncrypted(std::string_view bytes, std::u16string_view password) {
        WriteBytes(encrypted, HeaderOf(password) + OpenSslChunks(bytes, password, 1));
    }

    std::string SmallDatabase() { return MakeDatabase(folder / "made.sqlite", 1024, 20, 100); }
};

TEST_F(DatabaseCryptoFiles, EncryptedFileIsHeaderAndChunksThatOpenSslDecrypts) {
    const size_t sizes[] = {0, 1, 99, 100, 101, 108, 4321, 1100007};  // the last spans two pieces
    for (size_t n = 0; n < std::size(sizes); ++n) {
        const std::u16string password = PasswordOfLength(kPasswordLengths[n % 6]);
        const std::string label = std::to_string(sizes[n]) + " bytes";
        const std::string bytes = RandomBytes(sizes[n], static_cast<unsigned>(n));
        WriteBytes(plain, bytes);

        ASSERT_EQ(EncryptDatabase(Plain(), Encrypted(), password), Result::Ok) << label;
        EXPECT_EQ(Files(), OnlyEncrypted()) << label;
        const std::string file = ReadBytes(encrypted);
        ASSERT_EQ(file.size(), sizes[n] + 38) << label;
        EXPECT_EQ(file.substr(0, 38), HeaderOf(password)) << label;
        EXPECT_EQ(OpenSslChunks(std::string_view(file).substr(38), password, 0), bytes) << label;
        EXPECT_EQ(VerifyDatabasePassword(password, Encrypted()), Result::Ok) << label;
    }
}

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
        const std::u16string password = PasswordOfLength(kPasswordLengths[n % 6]);
        WriteOpenSslEncrypted(c.bytes, password);
        const std::string file = ReadBytes(encrypted);

        EXPECT_EQ(VerifyDatabasePassword(password, Encrypted()), Result::Ok) << c.name;
        ASSERT_EQ(DecryptDatabase(Encrypted(), Plain(), password), Result::Ok) << c.name;
        EXPECT_EQ(ReadBytes(plain), c.bytes) << c.name;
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
    EXPECT_EQ(Files(), OnlyEncrypted());
    EXPECT_EQ(std::filesystem::file_size(encrypted), database.size() + 38);

    ASSERT_EQ(DecryptDatabase(Encrypted(), Plain(), password), Result::Ok);
    EXPECT_EQ(ReadBytes(plain), database);

    // A plain file left from an earlier run is replaced.
    WriteBytes(plain, "left over");
    ASSERT_EQ(DecryptDatabase(Encrypted(), Plain(), password), Result::Ok);
    EXPECT_EQ(ReadBytes(plain), database);
}

TEST_F(DatabaseCryptoFiles, RejectsAFileWithoutTheHeaderText) {
    const std::u16string password = u"secret";
    const std::string valid = HeaderOf(password) + OpenSslChunks(SmallDatabase(), password, 1);
    struct Case {
        std::string name;
        std::string file;
    };
    std::vector<Case> cases = {
        {"empty", ""},
        {"10 bytes", valid.substr(0, 10)},
        {"33 bytes", valid.substr(0, 33)},
        {"header text without the check bytes", valid.substr(0, 37)},
    };
    for (size_t position = 0; position < 34; ++position) {
        std::string changed = valid;
        changed[position] ^= 0x20;
        cases.push_back({"byte " + std::to_string(position) + " changed", changed});
    }
    for (const Case& c : cases) {
        WriteBytes(encrypted, c.file);
        EXPECT_EQ(VerifyDatabasePassword(password, Encrypted()), Result::BadHeader) << c.name;
        EXPECT_EQ(DecryptDatabase(Encrypted(), Plain(), password), Result::BadHeader) << c.name;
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
        file[c.position] ^= 0x01;
        WriteBytes(encrypted, file);
        EXPECT_EQ(VerifyDatabasePassword(password, Encrypted()), c.expected) << c.name;
        EXPECT_EQ(DecryptDatabase(Encrypted(), Plain(), password), c.expected) << c.name;
        EXPECT_EQ(std::filesystem::exists(plain), c.expected == Result::Ok) << c.name;
        std::filesystem::remove(plain);
    }
    // The same length but another B.
    WriteBytes(encrypted, valid);
    EXPECT_EQ(VerifyDatabasePassword(u"Secret", Encrypted()), Result::WrongPassword);
    EXPECT_EQ(VerifyDatabasePassword(u"secret!", Encrypted()), Result::WrongPassword);
}

TEST_F(DatabaseCryptoFiles, AWrongPasswordThatPassesTheCheckByteWritesNothing) {
    const std::u16string password = u"secret1";
    const int64_t b = PasswordCheckValues(password).b & 0xFF;
    std::u16string wrong;
    for (char16_t first = u'a'; wrong.empty(); ++first) {
        for (char16_t second = u'a'; second <= u'z' && wrong.empty(); ++second) {
            const std::u16string candidate = std::u16string(u"guess") + first + second;
            if ((PasswordCheckValues(candidate).b & 0xFF) == b)
                wrong = candidate;
        }
    }
    WriteBytes(plain, SmallDatabase());
    ASSERT_EQ(EncryptDatabase(Plain(), Encrypted(), password), Result::Ok);
    const std::string file = ReadBytes(encrypted);
    ASSERT_EQ(VerifyDatabasePassword(wrong, Encrypted()), Result::Ok);

    EXPECT_EQ(DecryptDatabase(Encrypted(), Plain(), wrong), Result::WrongPassword);
    EXPECT_EQ(Files(), OnlyEncrypted());
    EXPECT_EQ(ReadBytes(encrypted), file);

    WriteBytes(plain, "working copy");
    EXPECT_EQ(DecryptDatabase(Encrypted(), Plain(), wrong), Result::WrongPassword);
    EXPECT_EQ(ReadBytes(plain), "working copy");
    EXPECT_EQ(Files(), Both());
    EXPECT_EQ(ReadBytes(encrypted), file);
}

TEST_F(DatabaseCryptoFiles, DecryptedBytesMustFormASoundDatabase) {
    const std::string database = MakeDatabase(folder / "made.sqlite", 1024, 40, 100);
    std::string damagedPage = database;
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
        EXPECT_EQ(DecryptDatabase(Encrypted(), Plain(), password), Result::WrongPassword) << c.name;
        EXPECT_EQ(Files(), OnlyEncrypted()) << c.name;
    }
}

TEST_F(DatabaseCryptoFiles, AFailedWriteAtEncryptionKeepsTheOldEncryptedAndThePlainFile) {
    const std::u16string password = u"secret";
    WriteBytes(plain, "previous database");
    ASSERT_EQ(EncryptDatabase(Plain(), Encrypted(), password), Result::Ok);
    const std::string previous = ReadBytes(encrypted);
    const std::string database = MakeDatabase(folder / "made.sqlite", 4096, 400, 3000);

    for (uint64_t budget : {uint64_t{0}, uint64_t{37}, uint64_t{38 + 150}, database.size()}) {
        WriteBytes(plain, database);
        platform.SetWriteBudget(budget);
        EXPECT_EQ(EncryptDatabase(Plain(), Encrypted(), password), Result::WriteFailed) << budget;
        platform.SetWriteBudget(std::nullopt);
        EXPECT_EQ(ReadBytes(encrypted), previous) << budget;
        EXPECT_EQ(ReadBytes(plain), database) << budget;
        EXPECT_EQ(Files(), Both()) << budget;
    }
}

TEST_F(DatabaseCryptoFiles, AFailedWriteAtDecryptionLeavesNoPlainFile) {
    const std::u16string password = u"secret";
    const std::string database = MakeDatabase(folder / "made.sqlite", 4096, 400, 3000);
    WriteOpenSslEncrypted(database, password);
    const std::string file = ReadBytes(encrypted);

    for (uint64_t budget : {uint64_t{0}, uint64_t{100}, database.size() - 1}) {
        platform.SetWriteBudget(budget);
        EXPECT_EQ(DecryptDatabase(Encrypted(), Plain(), password), Result::WriteFailed) << budget;
        platform.SetWriteBudget(std::nullopt);
        EXPECT_EQ(Files(), OnlyEncrypted()) << budget;
        EXPECT_EQ(ReadBytes(encrypted), file) << budget;
    }
    EXPECT_EQ(DecryptDatabase(Encrypted(), U16(folder / "no" / "plain.sqlite"), password),
              Result::WriteFailed);
}

TEST_F(DatabaseCryptoFiles, AMissingOrUnreadableSourceIsReportedAndChangesNothing) {
    const std::u16string password = u"secret";
    WriteBytes(plain, "previous database");
    ASSERT_EQ(EncryptDatabase(Plain(), Encrypted(), password), Result::Ok);
    const std::string previous = ReadBytes(encrypted);

    EXPECT_EQ(EncryptDatabase(Plain(), Encrypted(), password), Result::Missing);
    std::filesystem::create_directory(plain);
    EXPECT_EQ(EncryptDatabase(Plain(), Encrypted(), password), Result::Unreadable);
    EXPECT_EQ(ReadBytes(encrypted), previous);
    EXPECT_EQ(Files(), Both());

    const std::u16string nowhere = U16(folder / "missing.enc");
    EXPECT_EQ(VerifyDatabasePassword(password, nowhere), Result::Missing);
    EXPECT_EQ(DecryptDatabase(nowhere, U16(folder / "missing"), password), Result::Missing);
    EXPECT_EQ(VerifyDatabasePassword(password, U16(folder)), Result::Unreadable);
    EXPECT_EQ(DecryptDatabase(U16(folder), U16(folder / "missing"), password), Result::Unreadable);
    EXPECT_EQ(Files(), Both());
}

TEST_F(DatabaseCryptoFiles, APlainFileThatCannotBeDeletedIsReported) {
    // Readable, but no one may delete it.
    const std::filesystem::path undeletable = "/proc/version";
    const std::string bytes = ReadBytes(undeletable);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(EncryptDatabase(U16(undeletable), Encrypted(), u"secret"), Result::PlainFileKept);
    const std::string file = ReadBytes(encrypted);
    ASSERT_EQ(file.size(), bytes.size() + 38);
    EXPECT_EQ(OpenSslChunks(std::string_view(file).substr(38), u"secret", 0), bytes);
}

TEST_F(DatabaseCryptoFiles, AnEmptyPasswordIsRefusedBeforeAnyFileIsTouched) {
    const std::string database = SmallDatabase();
    WriteBytes(plain, database);
    EXPECT_EQ(EncryptDatabase(Plain(), Encrypted(), u""), Result::EmptyPassword);
    EXPECT_EQ(ReadBytes(plain), database);
    EXPECT_EQ(Files(), std::vector<std::string>{plain.filename().string()});

    std::filesystem::rename(plain, plain.string() + ".copy");
    WriteOpenSslEncrypted(database, u"x");
    EXPECT_EQ(VerifyDatabasePassword(u"", Encrypted()), Result::EmptyPassword);
    EXPECT_EQ(DecryptDatabase(Encrypted(), Plain(), u""), Result::EmptyPassword);
    EXPECT_FALSE(std::filesystem::exists(plain));
}

}  // namespace
}  // namespace corvana

namespace corvana {
namespace {

TEST_F(DatabaseCryptoFiles, WholeAddressDatabaseIsARegularSoundFileWithTheTable) {
    const std::string book = SmallDatabase();
    const auto at = [&](const char* name) { return folder / name; };
    WriteBytes(at("book.sqlite"), book);
    WriteBytes(at("empty.sqlite"), "");
    WriteBytes(at("junk.sqlite"), std::string(4096, 'x'));
    WriteBytes(at("cut.sqlite"), book.substr(0, book.size() / 2));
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
        EXPECT_EQ(IsWholeAddressDatabase(U16(at(c.name))), c.whole) << c.name;
    }
    EXPECT_EQ(ReadBytes(at("book.sqlite")), book);  // only read
}

}  // namespace
}  // namespace corvana
