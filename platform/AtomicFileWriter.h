#pragma once
// Writes a file so that a crash leaves either the old or the new file, never a torn one: the bytes
// go to a temporary file beside the target, which Commit() flushes to disk and renames over the
// target. A writer destroyed without a successful Commit() removes its temporary file and leaves
// the target as it was.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace corvana {

class Platform;

class AtomicFileWriter {
public:
    // REQUIRES: the target's folder exists (else ok() is false).
    AtomicFileWriter(Platform& platform, std::u16string_view target);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once anything has failed; later calls then do nothing.
    [[nodiscard]] bool ok() const { return m_fd >= 0 && !m_failed; }
    [[nodiscard]] bool Write(std::string_view bytes);
    // Flushes, renames over the target and flushes the folder. False when any step failed; the
    // target is then unchanged.
    [[nodiscard]] bool Commit();
    // The temporary file that holds the bytes written so far, for checking them before Commit();
    // empty when it could not be created or after Commit().
    std::u16string TemporaryPath() const;

private:
    void Abandon();

    Platform& m_platform;
    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
    bool m_failed = false;
    bool m_committed = false;
};

// Deletes the temporary files that writers of target left behind because their process died
// before the commit (target's name followed by ".tmp-" and six characters). A writer of target
// that is still running loses its temporary file and fails its commit.
void RemoveAbandonedTemporaries(std::u16string_view target);

// Reads a file in pieces (for files too large to hold twice in memory).
class FileReader {
public:
    explicit FileReader(std::u16string_view path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    [[nodiscard]] bool ok() const { return m_fd >= 0 && !m_failed; }
    // Reads up to size bytes; returns the count read, 0 at the end or on failure (see ok()).
    size_t Read(char* buffer, size_t size);
    // Called after each read with the bytes read so far (for a progress display).
    void WatchReading(std::function<void(uint64_t bytesRead)> watcher) {
        m_watcher = std::move(watcher);
    }

private:
    int m_fd = -1;
    bool m_failed = false;
    uint64_t m_bytesRead = 0;
    std::function<void(uint64_t)> m_watcher;
};

}  // namespace corvana
