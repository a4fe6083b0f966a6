/*
 * Wraps SQLite's default VFS in one registered as the new default, so each file SQLite opens gets
 * a KillingFile whose methods forward to the default VFS's file. Only xWrite, xTruncate, xSync and
 * the VFS's xDelete pass through Counted, which bumps a process-wide counter and raises SIGKILL
 * once it reaches the chosen call. InstallKillingVfs must run before any connection opens, since
 * only files opened afterwards get the wrapper.
 */
#include "KillingVfs.h"

#include <sqlite3.h>

#include <csignal>
#include <cstdlib>

namespace corvana::crash {
namespace {

// Open gets one block of g_vfs.szOsFile bytes per file: this struct first, so the sqlite3_file*
// SQLite hands back can be cast to it, then the default VFS's own file object, which real points
// into.
struct KillingFile {
    sqlite3_file base;
    sqlite3_file* real;  // the default VFS's file, right behind this struct
};

// Null until InstallKillingVfs first runs, which is how later calls know to skip registering.
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;
uint64_t g_calls = 0;
std::optional<uint64_t> g_killAfter;

// After a changing call has returned to us, before SQLite sees its result.
int Counted(int rc) {
    ++g_calls;
    // The call that makes g_calls reach the kill point has already finished; e.g. with killAfter
    // 3, two writes and then a sync: the sync returns, the process dies and SQLite never sees its
    // result. Failed calls count as well, since rc is not looked at.
    if (g_killAfter && g_calls >= *g_killAfter) {
        std::raise(SIGKILL);
        // Reached only if raise returns; the process still ends without running exit handlers.
        std::_Exit(EXIT_FAILURE);
    }
    return rc;
}

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<KillingFile*>(file)->real;
}

// Reads, sizes, locks, shared-memory and mmap calls forward unchanged and uncounted, so they are
// never kill points.
int Close(sqlite3_file* file) {
    return Real(file)->pMethods->xClose(Real(file));
}
int Read(sqlite3_file* file, void* buffer, int size, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), buffer, size, offset);
}
int Write(sqlite3_file* file, const void* buffer, int size, sqlite3_int64 offset) {
    return Counted(Real(file)->pMethods->xWrite(Real(file), buffer, size, offset));
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Counted(Real(file)->pMethods->xTruncate(Real(file), size));
}
int Sync(sqlite3_file* file, int flags) {
    return Counted(Real(file)->pMethods->xSync(Real(file), flags));
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
}
int Lock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xLock(Real(file), level);
}
int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}
int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) {
    Real(file)->pMethods->xShmBarrier(Real(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int size, void** out) {
    return Real(file)->pMethods->xFetch(Real(file), offset, size, out);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return Real(file)->pMethods->xUnfetch(Real(file), offset, page);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapper = reinterpret_cast<KillingFile*>(file);
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    const int rc = g_real->xOpen(g_real, name, wrapper->real, flags, outFlags);
    // The default VFS's files have every method of version 3; a failed open has none.
    wrapper->base.pMethods = wrapper->real->pMethods != nullptr ? &g_methods : nullptr;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncFolder) {
    return Counted(g_real->xDelete(g_real, name, syncFolder));
}

sqlite3_io_methods ForwardingMethods() {
    sqlite3_io_methods methods{};
    methods.iVersion = 3;
    methods.xClose = Close;
    methods.xRead = Read;
    methods.xWrite = Write;
    methods.xTruncate = Truncate;
    methods.xSync = Sync;
    methods.xFileSize = FileSize;
    methods.xLock = Lock;
    methods.xUnlock = Unlock;
    methods.xCheckReservedLock = CheckReservedLock;
    methods.xFileControl = FileControl;
    methods.xSectorSize = SectorSize;
    methods.xDeviceCharacteristics = DeviceCharacteristics;
    methods.xShmMap = ShmMap;
    methods.xShmLock = ShmLock;
    methods.xShmBarrier = ShmBarrier;
    methods.xShmUnmap = ShmUnmap;
    methods.xFetch = Fetch;
    methods.xUnfetch = Unfetch;
    return methods;
}

}  // namespace

void InstallKillingVfs(std::optional<uint64_t> killAfterCall) {
    g_calls = 0;
    g_killAfter = killAfterCall;
    // Later calls only reset the count and kill point; registering again would make
    // sqlite3_vfs_find return this VFS, whose xOpen would then forward to itself.
    if (g_real != nullptr)
        return;
    g_real = sqlite3_vfs_find(nullptr);
    g_methods = ForwardingMethods();
    // Everything else (names, access, randomness, time) is the default VFS's own.
    g_vfs = *g_real;
    g_vfs.pNext = nullptr;
    g_vfs.zName = "corvana-crash";
    g_vfs.szOsFile = static_cast<int>(sizeof(KillingFile)) + g_real->szOsFile;
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    // The 1 makes it the default, so connections that name no VFS use it.
    sqlite3_vfs_register(&g_vfs, 1);
}

uint64_t KillingVfsCalls() {
    return g_calls;
}

}  // namespace corvana::crash
