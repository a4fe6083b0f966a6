#pragma once
// A crash sweep: runs one operation of the program in a forked child once to count its kill
// points (bytes written through AtomicFileWriter, renames of its commits, SQLite's changing
// calls), then again for each chosen point in a child that dies with SIGKILL there. After every
// kill the parent inspects what the child left on disk, then puts every file back as it was.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace corvana::crash {

struct KillPoint {
    enum class Kind { AfterBytes, BeforeRename, AfterRename, AfterSqliteCall };
    Kind kind = Kind::AfterBytes;
    uint64_t n = 0;  // from 1

    std::string Name() const;
};

// What one complete run of an operation passed through.
struct KillPointCounts {
    uint64_t bytes = 0;
    int renames = 0;
    uint64_t sqliteCalls = 0;
};

// Every rename before and after; of bytes and of SQLite calls every one when there are at most
// spread of them, else spread evenly spaced ones from the first to the last.
std::vector<KillPoint> ChooseKillPoints(const KillPointCounts& counts, size_t spread);

// How a forked child ended.
struct ChildEnd {
    bool killed = false;  // by SIGKILL
    std::optional<int> exitCode;
    KillPointCounts counts;  // of a counting run that exited

    std::string Describe() const;
};

// Runs operation in a forked child: armed at point, or (without one) only counting. The child
// exits with 0 when operation returns true, 1 when it returns false, 2 when it throws.
ChildEnd RunInChild(const std::function<bool()>& operation, std::optional<KillPoint> point);

// The files and folders below root (except skip), to put back after every kill.
class FolderSnapshot {
public:
    FolderSnapshot(std::filesystem::path root, std::filesystem::path skip);
    void Restore() const;

private:
    std::filesystem::path m_root;
    std::filesystem::path m_skip;
    std::map<std::filesystem::path, std::optional<std::string>> m_entries;  // nullopt: folder
};

// The files below root that writers killed before their commit left behind.
std::vector<std::filesystem::path> LeftoverTemporaries(const std::filesystem::path& root);

// What a kill left, judged by one check.
struct Verdict {
    enum class Found { Before, After, Lost };
    Found found = Found::Lost;
    std::string detail;  // why, when lost
};

// Knows the state before and after the operation and judges the state a kill left.
class StateCheck {
public:
    virtual ~StateCheck() = default;
    virtual void CaptureBefore() = 0;
    virtual void CaptureAfter() = 0;
    virtual Verdict Inspect() = 0;
};

struct SweepPlan {
    std::string name;
    std::filesystem::path root;  // every file the operation may touch lies below it
    std::filesystem::path skip;  // except this folder, which it never changes
    std::function<bool()> operation;
    std::vector<StateCheck*> checks;
    size_t spread = 50;
};

struct SweepResult {
    size_t points = 0;
    size_t before = 0;
    size_t after = 0;
    size_t lost = 0;
    size_t leftoverTemporaries = 0;
    KillPointCounts counts;
    std::vector<std::string> failures;  // lost states and children that ended otherwise
};

// Runs the sweep and prints its summary line.
SweepResult Sweep(const SweepPlan& plan);

}  // namespace corvana::crash
