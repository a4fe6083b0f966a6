#pragma once
// What the tests of the encrypted database file share: real database files, a data folder whose
// name a file URI would misread, and a listing of the folder that shows leftover files.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "store/DatabaseCrypto.h"
#include "store/DatabaseCryptoCost.h"
#include "store/DatabaseCryptoKey.h"
#include "support/CollidingPassword.h"
#include "support/TestHome.h"

namespace corvana {

// Failure messages name the result instead of showing its bytes (found beside the enum).
inline void PrintTo(DatabaseCryptoResult result, std::ostream* out) {
    constexpr const char* kNames[] = {"Ok",        "EmptyPassword", "Missing",     "Unreadable",
                                      "BadHeader", "WrongPassword", "WriteFailed", "PlainFileKept",
                                      "Damaged",   "NotADatabase"};
    *out << kNames[static_cast<int>(result)];
}

namespace testing {

inline std::string RandomBytes(size_t size, unsigned variant) {
    std::mt19937 generator(variant);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator());
    return bytes;
}

// A real address database file of about rows * noteSize bytes; the file on disk is removed
// again. With pages of 65536 bytes its size is a whole number of the format's 64 KiB chunks.
inline std::string MakeDatabase(const std::filesystem::path& path, int pageSize, int rows,
                                int noteSize, bool wal = false) {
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

// Key derivations at libsodium's smallest cost, so that a test may run hundreds of them; the
// tests of the real cost make their own fixture without it.
class DatabaseCryptoFiles : public TestHome {
protected:
    ScopedKeyDerivationCost cheap{kCheapestKeyDerivationCost};
    // Characters that a file URI would otherwise read as escapes, query or fragment.
    std::filesystem::path folder = platform.home() / "data 100% #1?";
    std::filesystem::path plain = folder / "tessalynx_corvana_peoplefile.sqlite";
    std::filesystem::path encrypted = folder / "tessalynx_corvana_peoplefile.sqlite.enc";
    std::filesystem::path backup = folder / "tessalynx_corvana_peoplefile.sqlite.enc.bak";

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
    std::vector<std::string> EncryptedAndBackup() const {
        return {encrypted.filename().string(), backup.filename().string()};
    }

    std::string SmallDatabase() { return MakeDatabase(folder / "made.sqlite", 1024, 20, 100); }
    // The smallest database that holds the table: two pages of 512 bytes.
    std::string TinyDatabase() { return MakeDatabase(folder / "made.sqlite", 512, 0, 0); }

    // An encrypted file of the current version, made by EncryptDatabase from bytes.
    std::string EncryptedWithOurs(std::string_view bytes, std::u16string_view password) {
        WriteBytes(plain, bytes);
        EXPECT_EQ(EncryptDatabase(Plain(), Encrypted(), password), DatabaseCryptoResult::Ok);
        std::filesystem::remove(backup);
        return ReadBytes(encrypted);
    }
};

}  // namespace testing
}  // namespace corvana
