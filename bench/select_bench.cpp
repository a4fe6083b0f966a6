// Speed of the executor's Select of every entry, sorted by last name, on a database of 100,000
// realistic random addresses (the list page's fill). select_bench.sh runs it side by side with
// the sqlite3 command printing the same query.
//
//   select_bench TEMPLATE.sqlite DATABASE.sqlite [benchmark flags]
// builds DATABASE from the template (once; kept when it already exists) and times Select on it.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "bench/BenchDatabase.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "store/AddressRecord.h"
#include "store/SQLite3PowerClass.h"

namespace {

constexpr int kEntries = 100'000;
std::u16string g_database;

void BM_SelectAllOrderedByLastName(benchmark::State& state) {
    for (auto _ : state) {
        corvana::SQLite3PowerClass sql;  // a fresh executor per fill, as the list page does
        if (!sql.Select(g_database, corvana::kAddressTable, u"", u"LastName") ||
            sql.m_rowCount != kEntries) {
            state.SkipWithError("Select failed");
            break;
        }
        benchmark::DoNotOptimize(sql.m_values.data());
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_SelectAllOrderedByLastName)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SelectFiltered(benchmark::State& state) {
    for (auto _ : state) {
        corvana::SQLite3PowerClass sql;
        if (!sql.Select(g_database, corvana::kAddressTable, u"Town LIKE 'K\u00F6ln'",
                        u"LastName")) {
            state.SkipWithError("Select failed");
            break;
        }
        benchmark::DoNotOptimize(sql.m_values.data());
    }
}
BENCHMARK(BM_SelectFiltered)->Unit(benchmark::kMillisecond);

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
