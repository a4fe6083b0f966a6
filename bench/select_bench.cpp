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

// 1.5 million LIKE comparisons (every text field of every entry) with SQLite's own LIKE
// (range 0) and with the program's byte-wise one (range 1), on a raw connection, with a pattern
// that needs the "%" search and one that is compared whole.
void BM_LikeOnEveryField(benchmark::State& state, const char* pattern) {
    sqlite3* db = nullptr;
    const std::string file = corvana::ToUtf8(g_database);
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        (state.range(0) == 1 && !corvana::RegisterLikeFunction(db))) {
        state.SkipWithError("open failed");
        sqlite3_close(db);
        return;
    }
    std::string where;
    for (int c = 0; c < corvana::kTextFieldCount; ++c) {
        where += c == 0 ? " WHERE " : " OR ";
        where += corvana::ToUtf8(corvana::kColumnNames[c]) + " LIKE '" + pattern + "'";
    }
    const std::string query = "SELECT COUNT(*) FROM Addresses" + where + ";";
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr);
        if (statement == nullptr || sqlite3_step(statement) != SQLITE_ROW) {
            state.SkipWithError("query failed");
            sqlite3_finalize(statement);
            break;
        }
        benchmark::DoNotOptimize(sqlite3_column_int(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kEntries * corvana::kTextFieldCount);
}
BENCHMARK_CAPTURE(BM_LikeOnEveryField, contains, "%xq%")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LikeOnEveryField, whole, "k\xF6ln")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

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
