// Driver for bench/crypto_bench.sh: the encrypted database file's operations as whole commands,
// so that the script times them the same way as the openssl commands it compares them with, and
// the two measurements that need a loop inside one process.
//
//   crypto_bench make-db PATH MIB              a SQLite database of about MIB mebibytes
//   crypto_bench make-book TEMPLATE PATH N     the benchmarks' address book of N entries
//   crypto_bench encrypt PLAIN ENCRYPTED PASSWORD
//   crypto_bench decrypt ENCRYPTED PLAIN PASSWORD
//   crypto_bench unlock ENCRYPTED PLAIN PASSWORD [RUNS]
//                                              DecryptDatabase timed in-process, median of RUNS
//   crypto_bench guesses ENCRYPTED-V1 ENCRYPTED-V2 SECONDS
//                                              wrong passwords tried per second on one core
//   crypto_bench memory MIB                    first-version chunks alone, in memory

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchDatabase.h"
#include "platform/Text.h"
#include "store/DatabaseCrypto.h"
#include "store/DatabaseCryptoChunks.h"
#include "store/DatabaseCryptoKey.h"

namespace {

using namespace corvana;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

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

int Report(DatabaseCryptoResult result) {
    if (result == DatabaseCryptoResult::Ok)
        return 0;
    std::fprintf(stderr, "failed with result %d\n", static_cast<int>(result));
    return 1;
}

void PrintTimes(const char* name, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%s: median %.0f ms, best %.0f ms, worst %.0f ms of %zu\n", name,
                times[times.size() / 2] * 1000, times.front() * 1000, times.back() * 1000,
                times.size());
}

// The book is decrypted, then its plain file removed again, RUNS times; and the password
// checked alone (the key derivation and the key check), RUNS times.
int MeasureUnlock(const char* encrypted, const char* plain, const char* password, int runs) {
    std::vector<double> unlock, check;
    for (int run = 0; run < runs; ++run) {
        auto start = Clock::now();
        DatabaseCryptoResult result =
            DecryptDatabase(FromUtf8(encrypted), FromUtf8(plain), FromUtf8(password));
        unlock.push_back(Seconds(Clock::now() - start));
        if (result != DatabaseCryptoResult::Ok)
            return Report(result);
        std::remove(plain);
        start = Clock::now();
        result = VerifyDatabasePassword(FromUtf8(password), FromUtf8(encrypted));
        check.push_back(Seconds(Clock::now() - start));
        if (result != DatabaseCryptoResult::Ok)
            return Report(result);
    }
    PrintTimes("unlock (DecryptDatabase)", unlock);
    PrintTimes("of which the password check (VerifyDatabasePassword)", check);
    return 0;
}

std::string ReadFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::u16string Guess(uint64_t n) {
    return u"guess-" + FromUtf8(std::to_string(n));
}

// An attacker's loop against the first version, from the file's bytes: the check byte and the
// length rule out most passwords; for the rest, the first 100-byte chunk decrypted must start
// like a SQLite file.
double FirstVersionGuessesPerSecond(const std::string& file, double seconds) {
    constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};
    uint64_t guesses = 0, survivors = 0;
    const auto start = Clock::now();
    while (Seconds(Clock::now() - start) < seconds) {
        for (int batch = 0; batch < 4096; ++batch, ++guesses) {
            const std::u16string guess = Guess(guesses);
            if (static_cast<char>(PasswordCheckValues(guess).b) != file[34] ||
                static_cast<char>(guess.size()) != file[36]) {
                continue;
            }
            std::string chunk = file.substr(38, 100);
            DatabaseChunkCipher(DeriveCipherKey(guess)).DecryptChunks(chunk);
            survivors += chunk.starts_with(kSqliteMagic);
        }
    }
    if (survivors > 0)
        std::printf("(%llu guesses passed the first version's checks)\n",
                    static_cast<unsigned long long>(survivors));
    return static_cast<double>(guesses) / Seconds(Clock::now() - start);
}

// Against the second version there is nothing cheaper than VerifyDatabasePassword: each guess
// is one Argon2id derivation and the key check.
// Also prints the processor time a guess took, which other processes on the machine do not
// lengthen the way they lengthen the wall-clock time.
double SecondVersionGuessesPerSecond(const char* path, double seconds) {
    uint64_t guesses = 0;
    const auto start = Clock::now();
    const std::clock_t processorStart = std::clock();
    while (Seconds(Clock::now() - start) < seconds || guesses < 3) {
        if (VerifyDatabasePassword(Guess(guesses++), FromUtf8(path)) !=
            DatabaseCryptoResult::WrongPassword) {
            std::fprintf(stderr, "a guess was not refused as a wrong password\n");
            return 0;
        }
    }
    const double processor = static_cast<double>(std::clock() - processorStart) / CLOCKS_PER_SEC;
    std::printf("version 2: %.3f s of processor time a guess\n",
                processor / static_cast<double>(guesses));
    return static_cast<double>(guesses) / Seconds(Clock::now() - start);
}

int MeasureGuesses(const char* first, const char* second, double seconds) {
    const std::string firstFile = ReadFile(first);
    if (firstFile.size() < 138 || !firstFile.starts_with(kEncryptedHeaderText)) {
        std::fprintf(stderr, "%s is no first-version file\n", first);
        return 1;
    }
    const double firstRate = FirstVersionGuessesPerSecond(firstFile, seconds);
    const double secondRate = SecondVersionGuessesPerSecond(second, seconds);
    if (secondRate == 0)
        return 1;
    std::printf(
        "guesses per second on one core: version 1 %.0f, version 2 %.2f "
        "(%.3f s a guess); version 1 / version 2 = %.0f\n",
        firstRate, secondRate, 1 / secondRate, firstRate / secondRate);
    return 0;
}

double MiBPerSecond(size_t bytes, Clock::duration elapsed) {
    return static_cast<double>(bytes) / (1 << 20) / Seconds(elapsed);
}

// Best of five passes over the buffer, one key schedule.
int MeasureInMemory(long mebibytes) {
    std::vector<char> data(static_cast<size_t>(mebibytes) << 20, '\x5a');
    const DatabaseChunkCipher cipher(DeriveCipherKey(u"K\u00e4se-\u0416!pw7"));
    double encrypt = 0, decrypt = 0;
    for (int pass = 0; pass < 5; ++pass) {
        auto start = Clock::now();
        cipher.EncryptChunks(data);
        auto middle = Clock::now();
        cipher.DecryptChunks(data);
        auto end = Clock::now();
        encrypt = std::max(encrypt, MiBPerSecond(data.size(), middle - start));
        decrypt = std::max(decrypt, MiBPerSecond(data.size(), end - middle));
    }
    std::printf("version 1 in memory: encrypt %.0f MiB/s, decrypt %.0f MiB/s\n", encrypt, decrypt);
    return data[0] == '\x5a' ? 0 : 1;
}

// A first-version file of a plain file, written the way the program once wrote it.
int WriteFirstVersion(const char* plain, const char* encrypted, const char* password) {
    const std::u16string secret = FromUtf8(password);
    std::string bytes = ReadFile(plain);
    DatabaseChunkCipher(DeriveCipherKey(secret)).EncryptChunks(bytes);
    std::ofstream out(encrypted, std::ios::binary | std::ios::trunc);
    out << EncryptedFileHeader(secret) << bytes;
    return out ? 0 : 1;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: crypto_bench make-db PATH MIB | make-book TEMPLATE PATH N | encrypt "
                 "PLAIN ENC PASSWORD | encrypt-v1 PLAIN ENC PASSWORD | decrypt ENC PLAIN "
                 "PASSWORD | unlock ENC PLAIN PASSWORD [RUNS] | guesses ENC-V1 ENC-V2 SECONDS | "
                 "memory MIB\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "make-db" && argc == 4)
        return MakeDatabase(argv[2], std::atol(argv[3]));
    if (command == "make-book" && argc == 5)
        return bench::BuildBenchDatabase(argv[2], argv[3], std::atoi(argv[4])) ? 0 : 1;
    if (command == "encrypt" && argc == 5) {
        return Report(EncryptDatabase(FromUtf8(argv[2]), FromUtf8(argv[3]), FromUtf8(argv[4])));
    }
    if (command == "encrypt-v1" && argc == 5)
        return WriteFirstVersion(argv[2], argv[3], argv[4]);
    if (command == "decrypt" && argc == 5) {
        return Report(DecryptDatabase(FromUtf8(argv[2]), FromUtf8(argv[3]), FromUtf8(argv[4])));
    }
    if (command == "unlock" && (argc == 5 || argc == 6))
        return MeasureUnlock(argv[2], argv[3], argv[4], argc == 6 ? std::atoi(argv[5]) : 5);
    if (command == "guesses" && argc == 5)
        return MeasureGuesses(argv[2], argv[3], std::atof(argv[4]));
    if (command == "memory" && argc == 3)
        return MeasureInMemory(std::atol(argv[2]));
    return Usage();
}
