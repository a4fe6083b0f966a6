#pragma once
// A crash on purpose, for the tests that check what a crash leaves on disk. Once armed, the hook
// counts the bytes AtomicFileWriter writes and the renames of its commits, and stops the process
// with SIGKILL at the planned point: no destructor runs, nothing is flushed, exactly as if the
// process had been killed there.
//
// Only a test arms it (typically in a forked child, just before the operation under test); the
// program never does. Unarmed, it does nothing: each hook call only tests one flag.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace corvana {

// Where the armed hook stops the process. Counts start at the arming; every field is optional,
// and a plan without any only counts (see FaultHookCounts).
struct FaultPlan {
    // Once this many bytes (>= 1) have been written through AtomicFileWriter, counted across
    // every writer of the process; the byte that reaches the count is the last one written.
    std::optional<uint64_t> killAfterBytes;
    // Just before the k-th rename of a commit (k >= 1): the temporary file is complete and
    // flushed, the target still the old one.
    std::optional<int> killBeforeRename;
    // Just after the k-th rename of a commit: the target is the new file, its folder not yet
    // flushed, and the writer's caller has not yet learnt of the success.
    std::optional<int> killAfterRename;
    // At the k-th checkpoint (k >= 1) that other long work passes (the address book's sync passes
    // one just before each commit of its table and after each change it makes on a server).
    std::optional<int> killAtCheckpoint;
};

struct FaultCounts {
    uint64_t bytes = 0;
    int renames = 0;
    int checkpoints = 0;
};

// Arms the hook with plan and sets both counts to 0.
void ArmFaultHook(const FaultPlan& plan);
// What the armed hook has counted since the arming; zeros when it is not armed.
FaultCounts FaultHookCounts();

// The calls AtomicFileWriter makes; RenameWithoutReplacing makes the two rename calls too, so its
// renames count like a commit's.
namespace fault_hook {
// How many of wanted bytes the next write may write: all of them, unless the planned byte
// count falls inside them.
size_t WritableBytes(size_t wanted);
// After a write of bytes; stops the process when the planned byte count is reached.
void Written(size_t bytes);
// Around the rename of a commit.
void BeforeRename();
void AfterRename();
// A point where a kill must lose nothing; stops the process at the planned checkpoint.
void Checkpoint();
}  // namespace fault_hook

}  // namespace corvana
