// Driver for bench/crypto_bench.sh: the encrypted database file's operations as whole commands,
// so that the script times them the same way as the openssl command it compares them with.
//
//   crypto_bench make-db PATH MIB          a SQLite database of about MIB mebibytes
//   crypto_bench key PASSWORD              the key and IV in hex, for openssl enc -K / -iv
//   crypto_bench encrypt PLAIN ENCRYPTED PASSWORD
//   crypto_bench decrypt ENCRYPTED PLAIN PASSWORD
//   crypto_bench memory MIB                chunk encryption and decryption alone, in memory

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Text.h"
#include "store/DatabaseCrypto.h"
#include "store/DatabaseCryptoChunks.h"
#include "store/DatabaseCryptoKey.h"

namespace {

using namespace corvana;

int MakeDatabase(const char* path, long mebibytes) {
    // A row of 1000 hex digits takes about 1315 bytes of the file.
    const std::string sql =
        "PRAGMA page_size=4096; PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
        "CREATE TABLE Addresses(FirstName TEXT, MoreInfo TEXT, ID INTEGER);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(mebibytes * 809) +
        ") INSERT INTO Addresses SELECT 'Name ' || i, hex(randomblob(500)), i FROM n;";
    sqlite3* database = nullptr;
    int rc = sqlite3_open(path, &database);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(database);
    return rc == SQLITE_OK ? 0 : 1;
}

void PrintHex(const CipherBlock& block) {
    for (uint8_t byte : block)
        std::printf("%02x", byte);
}

int PrintKey(const char* password) {
    const CipherKey key = DeriveCipherKey(FromUtf8(password));
    PrintHex(key.key);
    std::printf(" ");
    PrintHex(key.iv);
    std::printf("\n");
    return 0;
}

int Report(DatabaseCryptoResult result) {
    if (result == DatabaseCryptoResult::Ok)
        return 0;
    std::fprintf(stderr, "failed with result %d\n", static_cast<int>(result));
    return 1;
}

double MiBPerSecond(size_t bytes, std::chrono::steady_clock::duration elapsed) {
    return static_cast<double>(bytes) / (1 << 20) / std::chrono::duration<double>(elapsed).count();
}

// Best of five passes over the buffer, one key schedule.
int MeasureInMemory(long mebibytes) {
    std::vector<char> data(static_cast<size_t>(mebibytes) << 20, '\x5a');
    const DatabaseChunkCipher cipher(DeriveCipherKey(u"K\u00e4se-\u0416!pw7"));
    double encrypt = 0, decrypt = 0;
    for (int pass = 0; pass < 5; ++pass) {
        auto start = std::chrono::steady_clock::now();
        cipher.EncryptChunks(data);
        auto middle = std::chrono::steady_clock::now();
        cipher.DecryptChunks(data);
        auto end = std::chrono::steady_clock::now();
        encrypt = std::max(encrypt, MiBPerSecond(data.size(), middle - start));
        decrypt = std::max(decrypt, MiBPerSecond(data.size(), end - middle));
    }
    std::printf("in memory: encrypt %.0f MiB/s, decrypt %.0f MiB/s\n", encrypt, decrypt);
    return data[0] == '\x5a' ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: crypto_bench make-db PATH MIB | key PASSWORD | encrypt PLAIN ENC "
                 "PASSWORD | decrypt ENC PLAIN PASSWORD | memory MIB\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "make-db" && argc == 4)
        return MakeDatabase(argv[2], std::atol(argv[3]));
    if (command == "key" && argc == 3)
        return PrintKey(argv[2]);
    if (command == "encrypt" && argc == 5) {
        return Report(EncryptDatabase(FromUtf8(argv[2]), FromUtf8(argv[3]), FromUtf8(argv[4])));
    }
    if (command == "decrypt" && argc == 5) {
        return Report(DecryptDatabase(FromUtf8(argv[2]), FromUtf8(argv[3]), FromUtf8(argv[4])));
    }
    if (command == "memory" && argc == 3)
        return MeasureInMemory(std::atol(argv[2]));
    return Usage();
}
