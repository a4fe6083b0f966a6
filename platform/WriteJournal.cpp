#include "platform/WriteJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/AtomicFileWriter.h"
#include "platform/Platform.h"
#include "platform/Text.h"

namespace corvana {

void Platform::KeepWriteJournal(const std::filesystem::path& journal) {
    m_writeJournal = journal;
    m_journalledTargets.clear();
}

void Platform::NoteWriteTarget(const std::string& target) {
    if (m_writeJournal.empty() || !m_journalledTargets.insert(target).second)
        return;
    const int fd = ::open(m_writeJournal.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const std::string line = target + '\n';
    // The line is the whole point of the journal: it must be on disk before the temporary is.
    if (::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()))
        ::fdatasync(fd);
    ::close(fd);
}

void RemoveTemporariesOfJournal(const std::filesystem::path& journal) {
    std::ifstream lines(journal);
    if (!lines)
        return;
    for (std::string target; std::getline(lines, target);) {
        if (!target.empty())
            RemoveAbandonedTemporaries(FromUtf8(target));
    }
    lines.close();
    // A journal that cannot be emptied keeps its lines: the next start looks for the same
    // temporaries again and finds nothing left to remove.
    [[maybe_unused]] const int emptied = ::truncate(journal.c_str(), 0);
}

}  // namespace corvana
