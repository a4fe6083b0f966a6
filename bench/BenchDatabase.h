#pragma once
// The benchmarks' address database: `entries` random addresses with IDs 1..entries.

#include <filesystem>

namespace corvana::bench {

// Copies the template to file and fills it. False when the file could not be written.
bool BuildBenchDatabase(const std::filesystem::path& templateFile,
                        const std::filesystem::path& file, int entries);

}  // namespace corvana::bench
