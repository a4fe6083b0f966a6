/*
 * Checks a lock held through a file that allows one holder at a time, both within one process and
 * across processes. The lock reports whether it was taken, is held by another, or is unavailable.
 */
#include "platform/InstanceLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TestHome.h"

namespace corvana {
namespace {

class InstanceLockTest : public testing::TestHome {
protected:
    std::u16string lockFile() const { return U16(platform.home() / "instance.lock"); }
};

TEST_F(InstanceLockTest, OneHolderAtATimeAcrossOpensAndProcesses) {
    {
        InstanceLock first(lockFile());
        ASSERT_EQ(first.state(), InstanceLock::State::Held);
        // A second open in this process does not get it.
        InstanceLock second(lockFile());
        EXPECT_EQ(second.state(), InstanceLock::State::HeldElsewhere);
        // Nor does another process.
        const pid_t child = ::fork();
        if (child == 0) {
            InstanceLock other(lockFile());
            ::_exit(other.state() == InstanceLock::State::HeldElsewhere ? 0 : 1);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Closing the holder frees it.
    InstanceLock next(lockFile());
    EXPECT_EQ(next.state(), InstanceLock::State::Held);
}

TEST_F(InstanceLockTest, AFolderThatCannotHoldTheLockFileTakesNoLock) {
    // No lock file can be created under a missing folder, which gives Unavailable rather than
    // HeldElsewhere.
    InstanceLock lock(U16(platform.home() / "missing" / "instance.lock"));
    EXPECT_EQ(lock.state(), InstanceLock::State::Unavailable);
}

}  // namespace
}  // namespace corvana
