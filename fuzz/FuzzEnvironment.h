#pragma once
// What every fuzz check shares: the checks themselves (one per target, each taking the raw
// input), the way a check reports a broken property, a reader that takes an input apart, and the
// environment the checks run in (a temporary home with the delivered program files, a data folder
// with a copy of the template database and the headless host).
//
// The libFuzzer targets call a check once per input; the regression runner calls it for every
// stored input. A check returns 0 and reports a broken property through FuzzFailure, which
// aborts (libFuzzer then keeps the input) unless a handler was installed (the runner throws).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "platform/TestPlatform.h"
#include "ui/headless/HeadlessHost.h"

namespace corvana {
class CSearchAddEditTab;
}

namespace corvana::fuzz {

// The checks, one per target.
int CheckSettings(const uint8_t* data, size_t size);
int CheckTranslation(const uint8_t* data, size_t size);
int CheckSearchFilter(const uint8_t* data, size_t size);
int CheckCsvImport(const uint8_t* data, size_t size);
int CheckEncryptedFile(const uint8_t* data, size_t size);
int CheckScramble(const uint8_t* data, size_t size);
int CheckConversions(const uint8_t* data, size_t size);
int CheckDatabaseImport(const uint8_t* data, size_t size);
int CheckVcardImport(const uint8_t* data, size_t size);

// A broken property. The default handler prints it and aborts.
[[noreturn]] void FuzzFailure(std::string_view what, const char* file, int line);
using FailureHandler = std::function<void(const std::string& message)>;
// Installs handler for the life of this object; it must not return (it throws).
class ScopedFailureHandler {
public:
    explicit ScopedFailureHandler(FailureHandler handler);
    ~ScopedFailureHandler();
    ScopedFailureHandler(const ScopedFailureHandler&) = delete;
    ScopedFailureHandler& operator=(const ScopedFailureHandler&) = delete;

private:
    FailureHandler m_previous;
};

#define FUZZ_EXPECT(condition, what)                                  \
    do {                                                              \
        if (!(condition))                                             \
            ::corvana::fuzz::FuzzFailure((what), __FILE__, __LINE__); \
    } while (false)

// Takes an input apart from the front. Past its end every read gives zero or nothing.
class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size)
        : m_bytes(reinterpret_cast<const char*>(data), size) {}

    uint8_t Byte();
    // A length byte, then that many bytes.
    std::string_view Chunk();
    std::string_view Rest();
    bool empty() const { return m_bytes.empty(); }

private:
    std::string_view m_bytes;
};

// Two bytes (low byte first) per UTF-16 code unit; an odd last byte is dropped.
std::u16string Utf16Units(std::string_view bytes);

// The lines of 8-bit file content, worked out here independently of the program's reader: LF
// ends a line, a CR right before that LF is not part of it, and a last line without LF ends at
// the end of the file (a CR there stays).
std::vector<std::u16string> ModelLines(std::string_view bytes);

// A file's bytes; nothing when it cannot be read.
std::optional<std::string> FileBytes(const std::filesystem::path& path);
void PutFileBytes(const std::filesystem::path& path, std::string_view bytes);
// The names in a folder, sorted.
std::vector<std::string> FolderNames(const std::filesystem::path& folder);

// A temporary home with the delivered files and the headless host, installed as the current
// platform and host for the life of the object. The checks use Current(), which makes a
// process-wide one when none is installed (the libFuzzer targets); the regression runner
// installs its own for each test.
class FuzzEnvironment {
public:
    FuzzEnvironment();
    ~FuzzEnvironment();
    FuzzEnvironment(const FuzzEnvironment&) = delete;
    FuzzEnvironment& operator=(const FuzzEnvironment&) = delete;

    static FuzzEnvironment& Current();

    TestPlatform& platform() { return m_platform; }
    ui::HeadlessHost& host() { return m_host; }
    std::filesystem::path programFolder() const { return m_platform.programFolder(); }
    // The per-user settings file the program uses.
    std::filesystem::path settingsFile() const { return m_settingsFile; }
    // The settings file as delivered (and as it is after the environment chose English).
    const std::string& settingsBytes() const { return m_settingsBytes; }
    // The template database as delivered.
    std::filesystem::path templateDatabase() const;
    // The data folder (ending with the separator) that holds a copy of the template database.
    std::u16string dataFolder() const;
    // An empty folder of its own for one check, made on first use and kept.
    std::filesystem::path WorkFolder(const std::string& name);
    // The search page, created on the data folder on first use and kept.
    CSearchAddEditTab& SearchPage();

private:
    TestPlatform m_platform;
    ScopedPlatform m_installedPlatform{m_platform};
    ui::HeadlessHost m_host;
    ui::ScopedHost m_installedHost{m_host};
    std::filesystem::path m_settingsFile;
    std::string m_settingsBytes;
    std::unique_ptr<CSearchAddEditTab> m_searchPage;
    FuzzEnvironment* m_previous = nullptr;
};

}  // namespace corvana::fuzz
