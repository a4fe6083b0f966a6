#pragma once
// Makes SQLite refuse every write to a database file while reading goes on, as it does for a
// read-only file, also for root (whom file permissions do not stop): byte 18 of the file header
// then names a write format newer than SQLite writes.

#include <filesystem>
#include <fstream>

namespace corvana::testing {

inline void SetDatabaseWritable(const std::filesystem::path& file, bool writable) {
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    bytes.seekp(18);
    bytes.put(writable ? 1 : 3);
}

}  // namespace corvana::testing
