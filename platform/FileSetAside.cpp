#include "platform/FileSetAside.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/FaultHook.h"
#include "platform/Platform.h"
#include "platform/Text.h"

namespace corvana {
namespace {

constexpr int kMostSetAsideNames = 1000;

bool Exists(const std::string& path) {
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
}

// For file systems without RENAME_NOREPLACE: a hard link cannot replace anything either. A
// folder cannot be linked; the single running instance makes the check before its rename safe.
bool RenameByLink(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0)
        return ::unlink(from.c_str()) == 0 || (::unlink(to.c_str()), false);
    if (errno == EEXIST || Exists(to))
        return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

bool EntryExists(std::u16string_view path) {
    return Exists(ToUtf8(path));
}

bool RenameWithoutReplacing(std::u16string_view from, std::u16string_view to) {
    const std::string source = ToUtf8(from);
    const std::string target = ToUtf8(to);
    // A crash test may stop the process on either side of the rename, as with a commit's.
    fault_hook::BeforeRename();
    bool renamed =
        ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0;
    if (!renamed && (errno == EINVAL || errno == ENOSYS))
        renamed = RenameByLink(source, target);
    if (renamed)
        fault_hook::AfterRename();
    return renamed;
}

std::optional<std::u16string> SetFileAside(std::u16string_view path, std::u16string_view stamp) {
    if (!Exists(ToUtf8(path)))
        return std::nullopt;
    const std::u16string base = std::u16string(path) + u".set-aside-" + std::u16string(stamp);
    for (int n = 1; n <= kMostSetAsideNames; ++n) {
        const std::u16string candidate = n == 1 ? base : base + u"-" + FromUtf8(std::to_string(n));
        if (RenameWithoutReplacing(path, candidate))
            return candidate;
        if (!Exists(ToUtf8(candidate)))
            return std::nullopt;  // the name was free, so the rename itself failed
    }
    return std::nullopt;
}

std::u16string SetAsideStamp() {
    const LocalTime now = CurrentPlatform().Now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d", now.year, now.month, now.day,
                  now.hour, now.minute);
    return FromUtf8(stamp);
}

std::vector<std::u16string> FolderEntryNames(std::u16string_view folder) {
    std::vector<std::u16string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(ToUtf8(folder), error), end;
         !error && entry != end; entry.increment(error)) {
        names.push_back(FromUtf8(entry->path().filename().string()));
    }
    return names;
}

}  // namespace corvana
