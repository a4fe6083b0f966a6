/*
 * Crash injection for tests. A single global ArmedHook holds the plan and the counts, and
 * ArmFaultHook replaces both together. Each hook function returns at once while the hook is
 * unarmed; otherwise it updates a count, compares it with the plan and raises SIGKILL when they
 * meet.
 */
#include "platform/FaultHook.h"

#include <csignal>
#include <cstdlib>

namespace corvana {
namespace {

struct ArmedHook {
    bool armed = false;
    FaultPlan plan;
    FaultCounts counts;
};

ArmedHook g_hook;

[[noreturn]] void Kill() {
    std::raise(SIGKILL);
    std::_Exit(EXIT_FAILURE);  // not reached: SIGKILL cannot be caught or ignored
}

}  // namespace

void ArmFaultHook(const FaultPlan& plan) {
    g_hook = ArmedHook{true, plan, {}};
}

FaultCounts FaultHookCounts() {
    return g_hook.counts;
}

namespace fault_hook {

size_t WritableBytes(size_t wanted) {
    if (!g_hook.armed || !g_hook.plan.killAfterBytes)
        return wanted;
    // Example: with a plan of 100 bytes and 90 already written, a wanted 50 is cut to 10.
    const uint64_t left = *g_hook.plan.killAfterBytes - g_hook.counts.bytes;
    return left < wanted ? static_cast<size_t>(left) : wanted;
}

void Written(size_t bytes) {
    if (!g_hook.armed)
        return;
    g_hook.counts.bytes += bytes;
    if (g_hook.plan.killAfterBytes && g_hook.counts.bytes >= *g_hook.plan.killAfterBytes)
        Kill();
}

void BeforeRename() {
    if (!g_hook.armed)
        return;
    ++g_hook.counts.renames;
    // The count rises before the comparison, so a plan of 1 stops at the first rename. AfterRename
    // compares the same count without raising it.
    if (g_hook.plan.killBeforeRename == g_hook.counts.renames)
        Kill();
}

void AfterRename() {
    if (g_hook.armed && g_hook.plan.killAfterRename == g_hook.counts.renames)
        Kill();
}

void Checkpoint() {
    if (!g_hook.armed)
        return;
    ++g_hook.counts.checkpoints;
    if (g_hook.plan.killAtCheckpoint == g_hook.counts.checkpoints)
        Kill();
}

}  // namespace fault_hook
}  // namespace corvana
