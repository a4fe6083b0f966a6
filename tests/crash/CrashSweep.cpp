/*
 * Tests crash consistency by running one operation in forked children. A first, unarmed child runs
 * it to the end and sends back through a pipe how many bytes, renames and SQLite calls it made.
 * ChooseKillPoints turns those counts into kill points, and each point gets its own child, armed
 * through the fault hook and the killing VFS. After each child the parent asks every StateCheck to
 * judge the disk, tallies before, after or lost, counts leftover ".tmp-" files and restores the
 * folder from a snapshot taken at the start.
 */
#include "CrashSweep.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>

#include "KillingVfs.h"
#include "platform/FaultHook.h"

namespace corvana::crash {
namespace {

namespace fs = std::filesystem;

// A child that neither finishes nor dies in this time hangs; the alarm ends it.
constexpr unsigned kChildSeconds = 120;

// Picks up to count points from 1 to total, evenly spaced and including both ends. For total 1000
// and count 50, n = 1 + 999*i/49 gives 1, 21, 41, … 1000.
std::vector<uint64_t> Spread(uint64_t total, size_t count) {
    std::vector<uint64_t> points;
    // Also covers total 0, which yields no points.
    if (total <= count) {
        for (uint64_t n = 1; n <= total; ++n)
            points.push_back(n);
        return points;
    }
    for (size_t i = 0; i < count; ++i) {
        const uint64_t n = 1 + (total - 1) * i / (count - 1);
        if (points.empty() || points.back() != n)
            points.push_back(n);
    }
    return points;
}

// Turns one kill point into either the fault hook's plan or the VFS's call limit; without a point
// both get empty settings and the child only counts.
void Arm(std::optional<KillPoint> point) {
    FaultPlan plan;
    std::optional<uint64_t> sqliteKill;
    if (point) {
        switch (point->kind) {
            case KillPoint::Kind::AfterBytes:
                plan.killAfterBytes = point->n;
                break;
            case KillPoint::Kind::BeforeRename:
                // Rename numbers fit in int because the rename count itself is an int.
                plan.killBeforeRename = static_cast<int>(point->n);
                break;
            case KillPoint::Kind::AfterRename:
                plan.killAfterRename = static_cast<int>(point->n);
                break;
            case KillPoint::Kind::AfterSqliteCall:
                sqliteKill = point->n;
                break;
        }
    }
    ArmFaultHook(plan);
    InstallKillingVfs(sqliteKill);
}

// Runs in the forked child and never returns. It runs the operation, sends the counts up the pipe
// and leaves through _exit, which skips destructors and does not flush stdio buffers inherited
// from the parent. An armed child is meant to die inside operation() before it reaches the write.
[[noreturn]] void RunChild(const std::function<bool()>& operation, std::optional<KillPoint> point,
                           int countsPipe) {
    ::alarm(kChildSeconds);
    Arm(point);
    // Code 2 remains when operation throws; code 3 replaces any code when the counts cannot be
    // written whole.
    int code = 2;
    try {
        code = operation() ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "crash sweep child: %s\n", error.what());
    }
    const FaultCounts hook = FaultHookCounts();
    const KillPointCounts counts{hook.bytes, hook.renames, KillingVfsCalls()};
    if (::write(countsPipe, &counts, sizeof counts) != static_cast<ssize_t>(sizeof counts))
        code = 3;
    ::_exit(code);
}

// Reads the fixed-size counts, retrying on EINTR and on short reads. End of file before all bytes
// arrive, as when a child is killed first, yields zero counts.
KillPointCounts ReadCounts(int fd) {
    KillPointCounts counts;
    char* target = reinterpret_cast<char*>(&counts);
    size_t got = 0;
    while (got < sizeof counts) {
        const ssize_t n = ::read(fd, target + got, sizeof counts - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {};
        got += static_cast<size_t>(n);
    }
    return counts;
}

// Retries waitpid when a signal interrupts it, and returns the raw status for the W* macros.
int WaitFor(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Combines the checks' verdicts. Any Lost makes the result Lost, with the details joined by "; ".
// Otherwise the result is After if any check saw After, else Before. Before plus After gives
// After; After plus Lost gives Lost.
Verdict Judge(const std::vector<StateCheck*>& checks) {
    Verdict verdict{Verdict::Found::Before, ""};
    for (StateCheck* check : checks) {
        const Verdict one = check->Inspect();
        if (one.found == Verdict::Found::Lost) {
            verdict.found = Verdict::Found::Lost;
            verdict.detail += (verdict.detail.empty() ? "" : "; ") + one.detail;
        } else if (one.found == Verdict::Found::After && verdict.found == Verdict::Found::Before) {
            verdict.found = Verdict::Found::After;
        }
    }
    return verdict;
}

void Tally(SweepResult& result, const std::string& where, const Verdict& verdict) {
    switch (verdict.found) {
        case Verdict::Found::Before:
            ++result.before;
            break;
        case Verdict::Found::After:
            ++result.after;
            break;
        case Verdict::Found::Lost:
            ++result.lost;
            result.failures.push_back(where + ": " + verdict.detail);
            break;
    }
}

// Prints one fixed-width line per sweep and flushes it at once.
void PrintSummary(const std::string& name, const SweepResult& result) {
    std::printf(
        "crash sweep | %-32s | %4zu kill points (%llu bytes, %d renames, %llu SQLite calls) | "
        "before %zu | after %zu | lost %zu | leftover temporary files %zu\n",
        name.c_str(), result.points, static_cast<unsigned long long>(result.counts.bytes),
        result.counts.renames, static_cast<unsigned long long>(result.counts.sqliteCalls),
        result.before, result.after, result.lost, result.leftoverTemporaries);
    std::fflush(stdout);
}

}  // namespace

std::string KillPoint::Name() const {
    const std::string number = std::to_string(n);
    switch (kind) {
        case Kind::AfterBytes:
            return "after byte " + number;
        case Kind::BeforeRename:
            return "before rename " + number;
        case Kind::AfterRename:
            return "after rename " + number;
        case Kind::AfterSqliteCall:
            return "after SQLite call " + number;
    }
    // Reached only for a kind value outside the enum.
    return "?";
}

// Byte points come first, then a before/after pair for each rename, then SQLite calls. Counts of
// 1000 bytes, 2 renames and 30 calls with spread 50 give 50 + 4 + 30 = 84 points.
std::vector<KillPoint> ChooseKillPoints(const KillPointCounts& counts, size_t spread) {
    std::vector<KillPoint> points;
    for (uint64_t n : Spread(counts.bytes, spread))
        points.push_back({KillPoint::Kind::AfterBytes, n});
    for (int k = 1; k <= counts.renames; ++k) {
        points.push_back({KillPoint::Kind::BeforeRename, static_cast<uint64_t>(k)});
        points.push_back({KillPoint::Kind::AfterRename, static_cast<uint64_t>(k)});
    }
    for (uint64_t n : Spread(counts.sqliteCalls, spread))
        points.push_back({KillPoint::Kind::AfterSqliteCall, n});
    return points;
}

std::string ChildEnd::Describe() const {
    if (killed)
        return "killed";
    if (exitCode)
        return "exit code " + std::to_string(*exitCode);
    return "ended by another signal";
}

ChildEnd RunInChild(const std::function<bool()>& operation, std::optional<KillPoint> point) {
    int fds[2];
    // If no pipe can be made, the default ChildEnd is returned: not killed, no exit code.
    if (::pipe(fds) != 0)
        return {};
    std::fflush(nullptr);  // nothing buffered may be written twice
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        RunChild(operation, point, fds[1]);
    }
    ::close(fds[1]);
    ChildEnd end;
    if (child < 0) {
        ::close(fds[0]);
        return end;
    }
    // Blocks until the child writes its counts or its end of the pipe closes.
    end.counts = ReadCounts(fds[0]);
    ::close(fds[0]);
    const int status = WaitFor(child);
    // Only SIGKILL counts as killed; a child ended by the alarm's SIGALRM is described as ended by
    // another signal.
    end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status))
        end.exitCode = WEXITSTATUS(status);
    return end;
}

// Reads every file below root into memory by relative path and stores each folder as nullopt; skip
// and everything under it are left out.
FolderSnapshot::FolderSnapshot(fs::path root, fs::path skip)
    : m_root(std::move(root)), m_skip(std::move(skip)) {
    for (auto it = fs::recursive_directory_iterator(m_root); it != fs::end(it); ++it) {
        if (it->path() == m_skip) {
            // Keeps the iterator from descending into skip.
            it.disable_recursion_pending();
            continue;
        }
        const fs::path relative = fs::relative(it->path(), m_root);
        if (it->is_directory()) {
            m_entries[relative] = std::nullopt;
        } else {
            std::ifstream file(it->path(), std::ios::binary);
            m_entries[relative] = std::string(std::istreambuf_iterator<char>(file), {});
        }
    }
}

// Deletes every top-level entry except skip, then recreates the recorded folders and files. Files
// the child created disappear and changed ones get their old bytes back.
void FolderSnapshot::Restore() const {
    for (const auto& entry : fs::directory_iterator(m_root)) {
        if (entry.path() != m_skip)
            fs::remove_all(entry.path());
    }
    // A folder sorts before everything inside it.
    for (const auto& [relative, content] : m_entries) {
        const fs::path path = m_root / relative;
        if (!content) {
            fs::create_directories(path);
            continue;
        }
        // Truncates, so a longer file left by the child cannot keep a tail.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(content->data(), static_cast<std::streamsize>(content->size()));
    }
}

// Counts regular files whose name contains ".tmp-" anywhere below root, skip included.
std::vector<fs::path> LeftoverTemporaries(const fs::path& root) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() &&
            entry.path().filename().string().find(".tmp-") != std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

SweepResult Sweep(const SweepPlan& plan) {
    SweepResult result;
    // Taken before anything runs, so every restore returns to this starting state.
    const FolderSnapshot snapshot(plan.root, plan.skip);
    for (StateCheck* check : plan.checks)
        check->CaptureBefore();
    // The untouched state must be judged Before, or later verdicts would mean nothing.
    if (const Verdict untouched = Judge(plan.checks); untouched.found != Verdict::Found::Before)
        result.failures.push_back("the state before is not judged as before: " + untouched.detail);
    snapshot.Restore();

    const ChildEnd complete = RunInChild(plan.operation, std::nullopt);
    // Comparing the optional with 0 is also true when there is no exit code, so a counting run
    // that was killed or signalled ends the sweep too.
    if (complete.exitCode != 0) {
        result.failures.push_back("the complete run failed: " + complete.Describe());
        PrintSummary(plan.name, result);
        return result;
    }
    // The unarmed run's counts decide which kill points exist.
    result.counts = complete.counts;
    for (StateCheck* check : plan.checks)
        check->CaptureAfter();
    if (const Verdict done = Judge(plan.checks); done.found != Verdict::Found::After)
        result.failures.push_back("the state after is not judged as after: " + done.detail);
    snapshot.Restore();

    for (const KillPoint& point : ChooseKillPoints(result.counts, plan.spread)) {
        ++result.points;
        const ChildEnd end = RunInChild(plan.operation, point);
        // An armed child that was not killed never reached its kill point.
        if (!end.killed)
            result.failures.push_back(point.Name() +
                                      ": the child was not killed: " + end.Describe());
        // Added up over all points, not reset for each one.
        result.leftoverTemporaries += LeftoverTemporaries(plan.root).size();
        Tally(result, point.Name(), Judge(plan.checks));
        snapshot.Restore();
    }
    PrintSummary(plan.name, result);
    return result;
}

}  // namespace corvana::crash
