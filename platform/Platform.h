#pragma once
// What the operating system gives the program: folders, registry-style values, files, the clock,
// the system language and the desktop's opener. Only this layer talks to the operating system.
//
// The program reaches the platform through CurrentPlatform(). Tests and the scenario runner
// install their own for a scope with ScopedPlatform; nothing leaks past that scope.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace corvana {

struct LocalTime {
    int year = 2000;
    int month = 1;  // 1..12
    int day = 1;
    int hour = 0;  // 0..23
    int minute = 0;
};

enum class RegistryHive { CurrentUser, LocalMachine };

struct RegistryValue {
    enum class Type { Text, Number };
    Type type = Type::Text;
    std::u16string text;  // Type::Text
    uint32_t number = 0;  // Type::Number
};

// Where the platform finds the user's folders and the system's settings. FromEnvironment() reads
// them from the process; tests point every one of them at temporary folders.
struct PlatformSettings {
    std::filesystem::path home;
    std::filesystem::path dataHome;                     // $XDG_DATA_HOME, else home/.local/share
    std::filesystem::path configHome;                   // $XDG_CONFIG_HOME, else home/.config
    std::filesystem::path programFile;                  // the running executable
    std::string localeAll, localeMessages, localeLang;  // LC_ALL, LC_MESSAGES, LANG
    std::filesystem::path osRelease = "/etc/os-release";
    std::string opener = "xdg-open";  // the desktop's opener, looked up in PATH

    static PlatformSettings FromEnvironment();
    // A user with the given home; XDG folders below it, no locale, no program file.
    static PlatformSettings ForHome(const std::filesystem::path& home);
};

class Platform {
public:
    explicit Platform(PlatformSettings settings);
    virtual ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    const PlatformSettings& settings() const { return m_settings; }

    // Registry-style values. Most live in a small per-user file; a few keys are mapped onto the
    // desktop (see Registry.cpp). Keys compare without regard to ASCII case.
    [[nodiscard]] std::optional<RegistryValue> ReadRegistry(RegistryHive hive,
                                                            std::u16string_view key,
                                                            std::u16string_view name);
    // Stores text as 8-bit text (NarrowCp1252, read back with WidenCp1252).
    void WriteRegistryText(RegistryHive hive, std::u16string_view key, std::u16string_view name,
                           std::u16string_view text);
    void WriteRegistryNumber(RegistryHive hive, std::u16string_view key, std::u16string_view name,
                             uint32_t number);
    void DeleteRegistryValue(RegistryHive hive, std::u16string_view key, std::u16string_view name);

    // The running executable's full path.
    std::u16string ProgramFilePath() const;

    // Files. Paths are UTF-16 here and UTF-8 on the file system.
    [[nodiscard]] bool PathExists(std::u16string_view path) const;
    [[nodiscard]] bool IsFolder(std::u16string_view path) const;
    // A regular file itself: false for a folder, a symbolic link (wherever it points) or nothing.
    [[nodiscard]] bool IsRegularFile(std::u16string_view path) const;
    [[nodiscard]] bool CreateFolder(std::u16string_view path) const;
    // Copies one file; target is the full target path. Creates missing folders of the target.
    // Replaces the target atomically. False when nothing was copied.
    [[nodiscard]] bool CopyFile(std::u16string_view source, std::u16string_view target);
    [[nodiscard]] bool DeleteFile(std::u16string_view path) const;
    [[nodiscard]] std::optional<uint64_t> FileSize(std::u16string_view path) const;
    [[nodiscard]] std::optional<std::string> ReadFile(std::u16string_view path) const;
    // Hands the memory pages that lie wholly inside [begin, begin + length) back to the system,
    // for a large buffer (a file read whole) whose front part has been used up: the process no
    // longer holds it, and those bytes read as zeros from then on.
    static void ReleaseUsedBytes(const char* begin, size_t length);
    // Replaces the file with bytes through a temporary file beside it (flush, rename).
    [[nodiscard]] bool WriteFileAtomically(std::u16string_view path, std::string_view bytes);

    // Local time of day.
    virtual LocalTime Now() const;
    // Opens a document or address with the desktop's opener. False when there is no opener or
    // it reported failure within a few seconds; an opener still running then counts as success
    // (it waits for the application it started) and is left to run on its own.
    [[nodiscard]] virtual bool ShellOpen(std::u16string_view target);

    // Fault seam for file writers: after this many more bytes, every write fails. Unset: no
    // limit. Counted across all writers of this platform.
    void SetWriteBudget(std::optional<uint64_t> bytes) { m_writeBudget = bytes; }
    // Called by AtomicFileWriter before it writes; false when the budget is spent.
    [[nodiscard]] bool ConsumeWriteBudget(uint64_t bytes);

    // Write journal (WriteJournal.cpp): from now on every target an AtomicFileWriter writes is
    // appended to the journal file (one UTF-8 path a line), once per target, so that the next run
    // can remove the temporary files a killed run left beside them. An empty path stops it.
    void KeepWriteJournal(const std::filesystem::path& journal);
    // Called by AtomicFileWriter before it creates its temporary file.
    void NoteWriteTarget(const std::string& target);

    // The per-user file that holds the registry-style values that are not mapped elsewhere.
    std::filesystem::path RegistryFilePath() const;
    // The XDG autostart entry that stands for the program's "Run" value.
    std::filesystem::path AutostartEntryPath() const;

private:
    PlatformSettings m_settings;
    std::optional<uint64_t> m_writeBudget;
    std::filesystem::path m_writeJournal;
    std::set<std::string> m_journalledTargets;
};

// The platform the program runs on. Defaults to one made from the environment.
Platform& CurrentPlatform();

// Installs a platform for the life of this object and restores the previous one afterwards.
class ScopedPlatform {
public:
    explicit ScopedPlatform(Platform& platform);
    ~ScopedPlatform();
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;

private:
    Platform* m_previous;
};

std::filesystem::path ToFsPath(std::u16string_view path);
std::u16string FromFsPath(const std::filesystem::path& path);

// Sets an environment variable of this process for the libraries it starts, unless the user set
// it already (the user's value wins). Call before any thread starts.
void SetEnvironmentDefault(const char* name, const char* value);

}  // namespace corvana
