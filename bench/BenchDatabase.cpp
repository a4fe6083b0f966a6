// A database of realistic random addresses for the benchmarks, in the program's 8-bit text
// (Windows-1252), built from the template database with a fixed random sequence.

#include "bench/BenchDatabase.h"

#include <sqlite3.h>

#include <array>
#include <random>
#include <string>

namespace corvana::bench {
namespace {

// Draws an index uniformly from 0 to N-1 inclusive, so every word is equally likely. N comes from
// the array type, so adding a word needs no other change.
template <size_t N>
const char* Pick(std::mt19937& random, const std::array<const char*, N>& words) {
    return words[std::uniform_int_distribution<size_t>(0, N - 1)(random)];
}

// Consumes one number from the generator per digit, so a call with count 5 advances the sequence
// by five.
std::string Digits(std::mt19937& random, int count) {
    std::string digits;
    for (int i = 0; i < count; ++i)
        digits += static_cast<char>('0' + random() % 10);
    return digits;
}

// Lowercase ASCII of a name for e-mail and web addresses (bytes above 0x7F are dropped).
std::string Ascii(std::string text) {
    // Only bytes above 0x7F and spaces are dropped, and punctuation stays. So "de Vries" becomes
    // "devries" and "O'Brien" becomes "o'brien".
    std::string out;
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x80 && c != ' ')
            out += static_cast<char>(std::tolower(c));
    }
    return out;
}

// The file holds 8-bit text (Windows-1252), as the program writes it.
}  // namespace

// Copies templateFile to file, opens the copy, and inserts rows with ids 1..entries inside one
// transaction. Returns false when the copy cannot be opened; otherwise the result is whether the
// COMMIT succeeded.
bool BuildBenchDatabase(const std::filesystem::path& templateFile,
                        const std::filesystem::path& file, int entries) {
    static constexpr std::array kFirst = {
        "Anna",     "Lukas", "J\xFCrgen", "Marie",   "Sophie",  "Jean",   "Fran\xE7oise",
        "Pedro",    "Ana",   "Jo\xE3o",   "Emma",    "Noah",    "Olivia", "Liam",
        "Chlo\xE9", "Lars",  "Ingrid",    "Ren\xE9", "Beatriz", "Daan"};
    // A literal is split after a hex escape, as in "Garc\xED" "a", because the escape would
    // otherwise take the following hex digit "a" into its value. The streets below are split
    // before "e" for the same reason.
    static constexpr std::array kLast = {"M\xFCller",
                                         "Schmidt",
                                         "Schneider",
                                         "Fischer",
                                         "Weber",
                                         "Meyer",
                                         "Wagner",
                                         "Becker",
                                         "Dubois",
                                         "Lef\xE8vre",
                                         "Martin",
                                         "Garc\xED"
                                         "a",
                                         "L\xF3pez",
                                         "Silva",
                                         "Santos",
                                         "de Vries",
                                         "Jansen",
                                         "Smith",
                                         "Johnson",
                                         "O'Brien",
                                         "Brown",
                                         "Taylor",
                                         "Wilson",
                                         "Andersson",
                                         "Nielsen",
                                         "Rossi",
                                         "Ferrari",
                                         "Novak"};
    // Three of the nine companies are empty, so about a third of the entries get no company and,
    // through the web field, no web address.
    static constexpr std::array kCompany = {"",
                                            "",
                                            "",
                                            "Acme GmbH",
                                            "Tessalynx AG",
                                            "Boulangerie Paul",
                                            "Globex Ltd.",
                                            "Initech B.V.",
                                            "Soylent S.A."};
    static constexpr std::array kStreet = {
        "Hauptstra\xDF"
        "e",
        "Bahnhofstra\xDF"
        "e",
        "Rue de la Paix",
        "Calle Mayor",
        "Kerkstraat",
        "High Street",
        "Rua Augusta",
        "Gartenweg",
        "Avenue Victor Hugo"};
    static constexpr std::array kTown = {"Berlin",    "M\xFCnchen", "K\xF6ln", "Hamburg",   "Paris",
                                         "Lyon",      "Madrid",     "Sevilla", "Lisboa",    "Porto",
                                         "Amsterdam", "Utrecht",    "London",  "Z\xFCrich", "Wien"};
    static constexpr std::array kCountry = {"Germany",     "France",      "Spain",
                                            "Portugal",    "Netherlands", "United Kingdom",
                                            "Switzerland", "Austria"};
    // Three of the seven notes are empty, and one note spans two lines separated by CR LF.
    static constexpr std::array kNote = {
        "",          "", "", "Birthday in May", "Met at the fair\r\nCall back", "Prefers e-mail",
        "Key holder"};

    // With default options, copy_file throws std::filesystem::filesystem_error if file already
    // exists or templateFile cannot be copied; it does not return false.
    std::filesystem::copy_file(templateFile, file);
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE, the open needs file to exist, which the copy just ensured.
    // sqlite3_close is still called on failure because SQLite may return a handle even when
    // opening fails.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    // One transaction around all the inserts, so the rows are committed together instead of once
    // per row.
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Addresses VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);", -1,
                       &insert, nullptr);
    // std::mt19937's output sequence is fixed for a given seed, so every run makes the same
    // sequence of raw draws.
    std::mt19937 random(20261212);
    for (int id = 1; id <= entries; ++id) {
        // The three names are drawn before the array because the e-mail and web fields reuse them.
        const std::string first = Pick(random, kFirst);
        const std::string last = Pick(random, kLast);
        const std::string company = Pick(random, kCompany);
        std::array<std::string, 15> texts = {
            first,
            last,
            company,
            std::string(Pick(random, kStreet)) + " " + std::to_string(1 + random() % 200),
            random() % 5 == 0 ? "Apt. " + std::to_string(1 + random() % 40) : "",
            Pick(random, kTown),
            Digits(random, 5),
            random() % 3 == 0 ? "Bayern" : "",
            Pick(random, kCountry),
            "+49 " + Digits(random, 3) + " " + Digits(random, 7),
            random() % 4 == 0 ? "+49 " + Digits(random, 3) + " " + Digits(random, 6) : "",
            "+49 1" + Digits(random, 2) + " " + Digits(random, 8),
            Ascii(first) + "." + Ascii(last) + "@example.org",
            company.empty() ? "" : "https://www." + Ascii(company) + "example.com",
            Pick(random, kNote)};
        // Placeholders 1..15 take the fields in array order. SQLITE_TRANSIENT makes SQLite copy
        // each text, which matters because texts is destroyed at the end of the iteration.
        for (int c = 0; c < 15; ++c) {
            sqlite3_bind_text(insert, c + 1, texts[c].data(), static_cast<int>(texts[c].size()),
                              SQLITE_TRANSIENT);
        }
        // The id fills the sixteenth and last column.
        sqlite3_bind_int(insert, 16, id);
        sqlite3_step(insert);
        // The reset lets the same prepared statement run again, and the next iteration's binds
        // overwrite every value.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    const bool ok = sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

}  // namespace corvana::bench
