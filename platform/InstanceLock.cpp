/*
 * Opens or creates the lock file without following a symlink and tries an exclusive flock without
 * waiting; only a held lock keeps its descriptor, which the destructor closes.
 */
#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Text.h"

namespace corvana {

InstanceLock::InstanceLock(std::u16string_view lockFile) {
    m_fd = ::open(ToUtf8(lockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0)
        return;
    int result = 0;
    do {
        result = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        m_state = State::Held;
        return;
    }
    // Any error but EWOULDBLOCK counts as Unavailable.
    m_state = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
    ::close(m_fd);
    m_fd = -1;
}

InstanceLock::~InstanceLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

}  // namespace corvana
