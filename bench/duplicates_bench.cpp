// Speed of finding duplicates in 100,000 realistic random addresses: reading every entry and
// grouping them by name, e-mail and phone (what the duplicates dialog does when it opens), and
// the grouping alone. duplicates_bench.sh runs it side by side with the sqlite3 command grouping
// normalised columns with GROUP BY.
//
//   duplicates_bench TEMPLATE.sqlite DATABASE.sqlite [benchmark flags]
// builds DATABASE from the template (once; kept when it already exists).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "bench/BenchDatabase.h"
#include "platform/Platform.h"
#include "services/DuplicateGroups.h"
#include "store/AddressRecord.h"
#include "store/SQLite3PowerClass.h"

namespace {

constexpr int kEntries = 100'000;
std::u16string g_database;

bool ReadAll(corvana::ui::TextRows& rows) {
    corvana::SQLite3PowerClass sql;
    return sql.SelectRows(g_database, corvana::kAddressTable, u"", u"", rows) &&
           rows.RowCount() == kEntries;
}

void BM_ReadAndFindDuplicates(benchmark::State& state) {
    size_t groups = 0;
    for (auto _ : state) {
        corvana::ui::TextRows rows;
        if (!ReadAll(rows)) {
            state.SkipWithError("SelectRows failed");
            break;
        }
        groups = corvana::FindDuplicateGroups(rows).size();
        benchmark::DoNotOptimize(groups);
    }
    state.counters["groups"] = static_cast<double>(groups);
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_ReadAndFindDuplicates)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FindDuplicatesOnly(benchmark::State& state) {
    corvana::ui::TextRows rows;
    if (!ReadAll(rows)) {
        state.SkipWithError("SelectRows failed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(corvana::FindDuplicateGroups(rows));
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_FindDuplicatesOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TEMPLATE.sqlite DATABASE.sqlite [benchmark flags]\n",
                     argv[0]);
        return 2;
    }
    const std::filesystem::path database = argv[2];
    if (!std::filesystem::exists(database) &&
        !corvana::bench::BuildBenchDatabase(argv[1], database, kEntries)) {
        std::fprintf(stderr, "could not build %s\n", argv[2]);
        return 1;
    }
    g_database = corvana::FromFsPath(database);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
