// Speed of one keystroke in the quick search box, on 100,000 and 1,000,000 realistic entries
// held as the list page holds them. quick_search_bench.sh runs it side by side with the sqlite3
// command running the equivalent LIKE '%word%' query over all fifteen fields.
//
//   quick_search_bench TEMPLATE.sqlite FOLDER
// builds FOLDER/quick_100000.sqlite and FOLDER/quick_1000000.sqlite from the template (once; kept
// when they exist) and prints one line per keystroke and size:
//   ENTRIES TYPED|BEFORE MILLISECONDS MATCHES
// where BEFORE is the text whose result the keystroke narrows ("-" when it searches all rows);
// blanks in TYPED and BEFORE are written as "_".

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchDatabase.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "services/QuickSearch.h"
#include "store/AddressRecord.h"
#include "store/SQLite3PowerClass.h"

namespace {

struct Keystroke {
    const char* typed;
    const char* before;  // "" searches all rows
};

// Typing "koln 50" letter by letter, a pasted pair of words, and a word no entry has (every
// byte of every field is read).
constexpr Keystroke kKeystrokes[] = {{"k", ""},       {"ko", "k"},           {"kol", "ko"},
                                     {"koln", "kol"}, {"koln 50", "koln 5"}, {"anna koln", ""},
                                     {"zq", ""},      {"zqx", "zq"}};

std::string Underscored(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

double Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

void Measure(const corvana::ui::TextRows& rows, int entries, int runs) {
    for (const Keystroke& keystroke : kKeystrokes) {
        const corvana::QuickSearchQuery query(corvana::AsciiToU16(keystroke.typed));
        const bool narrows = keystroke.before[0] != '\0';
        std::vector<uint32_t> before;
        if (narrows) {
            before = corvana::MatchingRows(
                rows, corvana::QuickSearchQuery(corvana::AsciiToU16(keystroke.before)),
                corvana::kTextFieldCount);
        }
        std::vector<double> times;
        size_t matches = 0;
        for (int run = 0; run < runs; ++run) {
            const auto start = std::chrono::steady_clock::now();
            const std::vector<uint32_t> found = corvana::MatchingRows(
                rows, query, corvana::kTextFieldCount, narrows ? &before : nullptr);
            times.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
            matches = found.size();
        }
        std::sort(times.begin(), times.end());
        std::printf("%d %s|%s %.2f %zu\n", entries, Underscored(keystroke.typed).c_str(),
                    narrows ? Underscored(keystroke.before).c_str() : "-", times[times.size() / 2],
                    matches);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TEMPLATE.sqlite FOLDER\n", argv[0]);
        return 2;
    }
    for (const int entries : {100'000, 1'000'000}) {
        const std::filesystem::path database =
            std::filesystem::path(argv[2]) / ("quick_" + std::to_string(entries) + ".sqlite");
        if (!std::filesystem::exists(database) &&
            !corvana::bench::BuildBenchDatabase(argv[1], database, entries)) {
            std::fprintf(stderr, "could not build %s\n", database.c_str());
            return 1;
        }
        corvana::SQLite3PowerClass store;
        corvana::ui::TextRows rows;
        if (!store.SelectRows(corvana::FromFsPath(database), corvana::kAddressTable, u"", u"",
                              rows) ||
            rows.RowCount() != entries) {
            std::fprintf(stderr, "could not read %s\n", database.c_str());
            return 1;
        }
        Measure(rows, entries, entries > 100'000 ? 7 : 21);
    }
    return 0;
}
