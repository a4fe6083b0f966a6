// make_bench_database TEMPLATE.sqlite DATABASE.sqlite ENTRIES
// Builds the benchmarks' database of random addresses.

#include <cstdio>
#include <cstdlib>

#include "bench/BenchDatabase.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s TEMPLATE.sqlite DATABASE.sqlite ENTRIES\n", argv[0]);
        return 2;
    }
    return corvana::bench::BuildBenchDatabase(argv[1], argv[2], std::atoi(argv[3])) ? 0 : 1;
}
