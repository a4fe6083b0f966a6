/*
 * Replaces a file by writing to a temporary sibling and renaming it over the target. The
 * constructor creates the temporary with mkostemp. Write streams bytes into it after checking the
 * platform's write budget, and the fault hook may cut the write short. Commit syncs and closes the
 * file, renames it over the target, then syncs the folder. Abandon, called on any failure and by
 * the destructor, closes and unlinks the temporary and marks the writer failed.
 * RemoveAbandonedTemporaries matches the name pattern mkostemp produces, and FileReader is a
 * looping read wrapper with a progress callback.
 */
#include "platform/AtomicFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/FaultHook.h"
#include "platform/Platform.h"
#include "platform/Text.h"

namespace corvana {
namespace {

// Syncing the folder makes the rename itself durable. A folder that cannot be opened is skipped
// without any report.
void SyncFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty())
        folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The name mkostemp gives the temporary file of a target named name.
bool IsTemporaryOf(const std::string& candidate, const std::string& name) {
    // Example: for target "book.db", a name such as "book.db.tmp-a1B2c3" matches: 7 + 5 + 6 = 18
    // characters, starting with the name and then ".tmp-".
    constexpr std::string_view kSuffix = ".tmp-";
    constexpr size_t kRandomPart = 6;
    return candidate.size() == name.size() + kSuffix.size() + kRandomPart &&
           candidate.starts_with(name) &&
           candidate.compare(name.size(), kSuffix.size(), kSuffix) == 0;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(Platform& platform, std::u16string_view target)
    : m_platform(platform), m_target(ToUtf8(target)) {
    m_platform.NoteWriteTarget(m_target);
    // mkostemp rewrites the XXXXXX in place, so the template must be a writable NUL-terminated
    // buffer. When creation fails, m_fd stays -1 and m_temporary empty, so ok() is false.
    std::vector<char> name(m_target.begin(), m_target.end());
    const std::string suffix = ".tmp-XXXXXX";
    name.insert(name.end(), suffix.begin(), suffix.end());
    name.push_back('\0');
    m_fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (m_fd >= 0)
        m_temporary = name.data();
}

AtomicFileWriter::~AtomicFileWriter() {
    if (!m_committed)
        Abandon();
}

// Each resource is reset after it is released, so a second call does nothing more than set
// m_failed.
void AtomicFileWriter::Abandon() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
    m_failed = true;
}

bool AtomicFileWriter::Write(std::string_view bytes) {
    if (!ok())
        return false;
    // When the budget refuses, the writer fails before any byte reaches the file.
    if (!m_platform.ConsumeWriteBudget(bytes.size())) {
        m_failed = true;
        return false;
    }
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        // WritableBytes may shorten the chunk so that a planned kill falls exactly at the end of a
        // write.
        ssize_t written = ::write(m_fd, data, fault_hook::WritableBytes(left));
        if (written < 0 && errno == EINTR)
            continue;
        // A zero-byte write counts as failure; without this the loop could spin forever.
        if (written <= 0) {
            m_failed = true;
            return false;
        }
        fault_hook::Written(static_cast<size_t>(written));
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

bool AtomicFileWriter::Commit() {
    if (!ok()) {
        Abandon();
        return false;
    }
    // The data is synced before the rename, so the renamed file is complete on disk. Close is
    // tried even after a failed sync, and m_fd is cleared so Abandon does not close it twice.
    bool synced = ::fsync(m_fd) == 0;
    bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    if (synced && closed)
        fault_hook::BeforeRename();
    // The rename runs only when both sync and close succeeded. On any failure Abandon unlinks the
    // temporary, and the target is untouched.
    if (!synced || !closed || std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        Abandon();
        return false;
    }
    fault_hook::AfterRename();
    // Once the rename succeeds, the temporary name belongs to the target, so it is cleared; this
    // also makes TemporaryPath empty.
    m_temporary.clear();
    m_committed = true;
    // The result of the folder sync is not checked; Commit reports success once the rename has
    // happened.
    SyncFolderOf(m_target);
    return true;
}

std::u16string AtomicFileWriter::TemporaryPath() const {
    return FromUtf8(m_temporary);
}

void RemoveAbandonedTemporaries(std::u16string_view target) {
    const std::filesystem::path path(ToUtf8(target));
    const std::string name = path.filename().string();
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code error;
    // The error_code overloads make an unreadable folder, or an error during iteration, end the
    // loop quietly.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (IsTemporaryOf(entry->path().filename().string(), name))
            ::unlink(entry->path().c_str());
    }
}

FileReader::FileReader(std::u16string_view path) {
    m_fd = ::open(ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC);
}

FileReader::~FileReader() {
    if (m_fd >= 0)
        ::close(m_fd);
}

// The loop keeps reading until size bytes arrive, the end of the file or an error, so a short
// count means end or failure. The watcher runs only when this call read something.
size_t FileReader::Read(char* buffer, size_t size) {
    if (!ok())
        return 0;
    size_t total = 0;
    while (total < size) {
        ssize_t got = ::read(m_fd, buffer + total, size - total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            m_failed = true;
            break;
        }
        if (got == 0)
            break;
        total += static_cast<size_t>(got);
    }
    m_bytesRead += total;
    if (m_watcher && total > 0)
        m_watcher(m_bytesRead);
    return total;
}

}  // namespace corvana
