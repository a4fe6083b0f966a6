#pragma once
// One running program per user: an exclusive flock() on a lock file in the user's folder. The
// lock belongs to the open file description, so it ends when the holder closes it or its process
// dies (a killed run never leaves a stale lock behind), and a second open of the same file, in
// this process or another, does not get it while the first holds it.

#include <string>
#include <string_view>

namespace corvana {

class InstanceLock {
public:
    enum class State {
        Held,           // this object holds the lock
        HeldElsewhere,  // another open of the lock file holds it
        Unavailable,    // the lock file cannot be created or opened (no lock taken)
    };

    // Creates the lock file when missing (its folder must exist) and tries to take the lock
    // without waiting.
    explicit InstanceLock(std::u16string_view lockFile);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    [[nodiscard]] State state() const { return m_state; }

private:
    int m_fd = -1;
    State m_state = State::Unavailable;
};

}  // namespace corvana
