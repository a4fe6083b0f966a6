#pragma once
// An SQLite VFS for crash tests: it wraps the default VFS, counts SQLite's changing calls
// (xWrite, xSync and xTruncate on any file, xDelete of a file) and can stop the process with
// SIGKILL right after the n-th of them. This gives kill points inside SQLite's own
// transactions, which do not pass through AtomicFileWriter.

#include <cstdint>
#include <optional>

namespace corvana::crash {

// Registers the VFS as the default one of this process and starts counting at 0. With
// killAfterCall (>= 1), the process dies with SIGKILL once that call has returned.
// REQUIRES: no connection is open; call it at most once a process (in a forked child).
void InstallKillingVfs(std::optional<uint64_t> killAfterCall);

// The changing calls counted since InstallKillingVfs.
uint64_t KillingVfsCalls();

}  // namespace corvana::crash
