// Sorting the list by a column, inside one process, on realistic entries held as the list page
// holds them: the collation keys alone, and the whole sort a heading click runs, on rows as read
// and on rows whose cells a sort has scattered. startup_bench.sh runs it beside its clicks.
//   sort_bench TEMPLATE.sqlite DATABASE.sqlite [ENTRIES]
// builds DATABASE with ENTRIES (default 1,000,000) from the template when it does not exist.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/BenchDatabase.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "services/Collation.h"
#include "services/ColumnSort.h"
#include "store/AddressRecord.h"
#include "store/SQLite3PowerClass.h"

namespace {

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TEMPLATE.sqlite DATABASE.sqlite [ENTRIES]\n", argv[0]);
        return 2;
    }
    const int entries = argc > 3 ? std::stoi(argv[3]) : 1'000'000;
    const std::filesystem::path database = argv[2];
    if (!std::filesystem::exists(database) &&
        !corvana::bench::BuildBenchDatabase(argv[1], database, entries)) {
        std::fprintf(stderr, "could not build %s\n", argv[2]);
        return 1;
    }
    corvana::SQLite3PowerClass store;
    corvana::ui::TextRows rows;
    if (!store.SelectRows(corvana::FromFsPath(database), corvana::kAddressTable, u"", u"", rows))
        return 1;
    const corvana::Collation collation(u"1031");
    auto start = std::chrono::steady_clock::now();
    std::string keys;
    std::u16string scratch;
    for (int row = 0; row < rows.RowCount(); ++row)
        collation.AppendSortKey(rows.Bytes(row, 1), keys, scratch);
    std::printf("keys alone, one thread      %8.1f ms (%zu bytes)\n", MillisecondsSince(start),
                keys.size());
    // As read (cells in the order shown), then again after a sort has scattered them.
    for (const char* state : {"rows as read", "rows sorted before"}) {
        for (const auto& [name, sort] :
             {std::pair{"by first name", corvana::ColumnSort{1, false, false, u"1031", 0}},
              std::pair{"by number, downwards", corvana::ColumnSort{0, true, true, u"", -1}}}) {
            start = std::chrono::steady_clock::now();
            const auto order = corvana::SortedRows(rows, sort);
            std::printf("%-18s %-20s %8.1f ms\n", state, name, MillisecondsSince(start));
            (void)order;
        }
        rows.Reorder(*corvana::SortedRows(rows, {2, false, false, u"1031", 0}));
    }
    return 0;
}
