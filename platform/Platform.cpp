/*
 * Serves the program's file, time and launching needs on a POSIX system from one PlatformSettings:
 * home and XDG folders, the running program's path, the locale variables and the opener to run.
 * Paths arrive as UTF-16 and reach the system calls as UTF-8. CurrentPlatform returns the Platform
 * installed by the innermost live ScopedPlatform, or else one built from the environment on first
 * use; each ScopedPlatform restores the one before it, so scopes must end in reverse order.
 */
#include "platform/Platform.h"

#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/AtomicFileWriter.h"
#include "platform/Text.h"

extern char** environ;

namespace corvana {
namespace {

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::filesystem::path RunningExecutable() {
    std::error_code error;
    // Linux's link to the running program; an empty path when it cannot be read.
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

// A function-local static, null until a ScopedPlatform sets it, whatever the order of static
// initialisation.
Platform*& InstalledPlatform() {
    static Platform* installed = nullptr;
    return installed;
}

}  // namespace

std::filesystem::path ToFsPath(std::u16string_view path) {
    return std::filesystem::path(ToUtf8(path));
}

std::u16string FromFsPath(const std::filesystem::path& path) {
    return FromUtf8(path.string());
}

PlatformSettings PlatformSettings::FromEnvironment() {
    std::string home = EnvironmentValue("HOME");
    // An unset or empty HOME gives "/" as the home, so the default XDG folders fall below it.
    PlatformSettings settings =
        ForHome(home.empty() ? std::filesystem::path("/") : std::filesystem::path(home));
    std::string dataHome = EnvironmentValue("XDG_DATA_HOME");
    std::string configHome = EnvironmentValue("XDG_CONFIG_HOME");
    // Relative XDG values are invalid and must be ignored.
    if (!dataHome.empty() && dataHome.front() == '/')
        settings.dataHome = dataHome;
    if (!configHome.empty() && configHome.front() == '/')
        settings.configHome = configHome;
    settings.programFile = RunningExecutable();
    settings.localeAll = EnvironmentValue("LC_ALL");
    settings.localeMessages = EnvironmentValue("LC_MESSAGES");
    settings.localeLang = EnvironmentValue("LANG");
    return settings;
}

PlatformSettings PlatformSettings::ForHome(const std::filesystem::path& home) {
    PlatformSettings settings;
    settings.home = home;
    settings.dataHome = home / ".local" / "share";
    settings.configHome = home / ".config";
    return settings;
}

Platform::Platform(PlatformSettings settings) : m_settings(std::move(settings)) {}

Platform::~Platform() = default;

std::u16string Platform::ProgramFilePath() const {
    return FromFsPath(m_settings.programFile);
}

bool Platform::PathExists(std::u16string_view path) const {
    struct stat status;
    // An empty path never exists; stat follows symlinks, so a link to an existing target counts.
    return !path.empty() && ::stat(ToUtf8(path).c_str(), &status) == 0;
}

bool Platform::IsFolder(std::u16string_view path) const {
    struct stat status;
    return ::stat(ToUtf8(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool Platform::IsRegularFile(std::u16string_view path) const {
    struct stat status;
    // lstat does not follow symlinks, so a link to a regular file gives false.
    return ::lstat(ToUtf8(path).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool Platform::CreateFolder(std::u16string_view path) const {
    return ::mkdir(ToUtf8(path).c_str(), 0755) == 0;
}

bool Platform::CopyFile(std::u16string_view source, std::u16string_view target) {
    FileReader reader(source);
    if (!reader.ok())
        return false;
    std::error_code error;
    auto folder = ToFsPath(target).parent_path();
    // Missing parent folders are created first; an error there is not checked here.
    if (!folder.empty())
        std::filesystem::create_directories(folder, error);
    AtomicFileWriter writer(*this, target);
    std::string buffer(1 << 16, '\0');
    // Copies in 64 KiB pieces; a failed write returns false before Commit, and the copy only
    // counts when the reader still reports ok at the end.
    while (true) {
        size_t got = reader.Read(buffer.data(), buffer.size());
        if (got == 0)
            break;
        if (!writer.Write(std::string_view(buffer.data(), got)))
            return false;
    }
    return reader.ok() && writer.Commit();
}

bool Platform::DeleteFile(std::u16string_view path) const {
    return ::unlink(ToUtf8(path).c_str()) == 0;
}

void Platform::ReleaseUsedBytes(const char* begin, size_t length) {
    const auto pageSize = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(begin);
    // Rounds the start up and the end down to page boundaries so only whole pages inside the range
    // are released: with 4096-byte pages, begin 5000 and length 10000 give 8192 to 12288, one
    // page; length 3000 gives none.
    const uintptr_t firstPage = (start + pageSize - 1) / pageSize * pageSize;
    const uintptr_t endPage = (start + length) / pageSize * pageSize;
    if (length == 0 || endPage <= firstPage)
        return;
    // Advice only: where the system declines, the pages simply stay.
    (void)::madvise(reinterpret_cast<void*>(firstPage), endPage - firstPage, MADV_DONTNEED);
}

std::optional<uint64_t> Platform::FileSize(std::u16string_view path) const {
    struct stat status;
    if (::stat(ToUtf8(path).c_str(), &status) != 0)
        return std::nullopt;
    return static_cast<uint64_t>(status.st_size);
}

std::optional<std::string> Platform::ReadFile(std::u16string_view path) const {
    FileReader reader(path);
    if (!reader.ok())
        return std::nullopt;
    std::string content;
    std::string buffer(1 << 16, '\0');
    // A Read of 0 ends the loop; reader.ok() afterwards decides whether the content is returned.
    while (size_t got = reader.Read(buffer.data(), buffer.size()))
        content.append(buffer, 0, got);
    if (!reader.ok())
        return std::nullopt;
    return content;
}

bool Platform::WriteFileAtomically(std::u16string_view path, std::string_view bytes) {
    AtomicFileWriter writer(*this, path);
    return writer.Write(bytes) && writer.Commit();
}

bool Platform::ConsumeWriteBudget(uint64_t bytes) {
    // No budget set means writes are unlimited.
    if (!m_writeBudget)
        return true;
    // Overdrawing empties the budget: with 100 left, asking 60 leaves 40, then asking 50 fails and
    // leaves 0, and every later non-zero request fails.
    if (bytes > *m_writeBudget) {
        m_writeBudget = 0;
        return false;
    }
    *m_writeBudget -= bytes;
    return true;
}

LocalTime Platform::Now() const {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::localtime_r(&now, &parts);
    // tm counts years from 1900 and months from 0, so January gives 1.
    return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                     parts.tm_min};
}

namespace {

// Exit statuses of the intermediate process that runs the opener.
constexpr int kOpened = 0;
constexpr int kNotOpened = 1;
constexpr int kOpenerPolls = 40;  // 40 x 50 ms
constexpr useconds_t kOpenerPollMicroseconds = 50000;

// Runs in the intermediate process: starts the opener and waits a while for its verdict. It
// allocates nothing (the program may have other threads that held the allocator at the fork).
[[noreturn]] void RunOpener(char* opener, char* argument) {
    char* arguments[] = {opener, argument, nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, opener, nullptr, nullptr, arguments, environ) != 0)
        ::_exit(kNotOpened);
    // Polls without blocking for about two seconds; 0 from waitpid means the opener still runs.
    for (int poll = 0; poll < kOpenerPolls; ++poll) {
        int status = 0;
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child) {
            // Only a normal exit with status 0 counts as opened.
            const bool opened = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            ::_exit(opened ? kOpened : kNotOpened);
        }
        if (ended < 0)
            ::_exit(kNotOpened);
        ::usleep(kOpenerPollMicroseconds);
    }
    // Still running: the opener waits for the application it started. Its parent ends here,
    // so nothing waits for it and it leaves no zombie behind.
    ::_exit(kOpened);
}

}  // namespace

bool Platform::ShellOpen(std::u16string_view target) {
    // Detached: the opener runs below a short-lived intermediate process, so that no zombie stays
    // behind and the program never waits for the opened application.
    std::string opener = m_settings.opener;
    std::string argument = ToUtf8(target);
    // Both strings above are built before the fork, since the child runs RunOpener without
    // allocating.
    const pid_t intermediate = ::fork();
    if (intermediate == 0)
        RunOpener(opener.data(), argument.data());
    if (intermediate < 0)
        return false;
    int status = 0;
    // Reaps the intermediate process, which ends within about two seconds, and reads its verdict
    // from the exit status.
    if (::waitpid(intermediate, &status, 0) != intermediate)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == kOpened;
}

Platform& CurrentPlatform() {
    if (Platform* installed = InstalledPlatform())
        return *installed;
    // Built from the environment at the first call that finds no ScopedPlatform live, and kept for
    // the rest of the run.
    static Platform fromEnvironment(PlatformSettings::FromEnvironment());
    return fromEnvironment;
}

ScopedPlatform::ScopedPlatform(Platform& platform) : m_previous(InstalledPlatform()) {
    InstalledPlatform() = &platform;
}

ScopedPlatform::~ScopedPlatform() {
    InstalledPlatform() = m_previous;
}

// The last argument 0 keeps a value already set in the environment.
void SetEnvironmentDefault(const char* name, const char* value) {
    ::setenv(name, value, 0);
}

}  // namespace corvana
