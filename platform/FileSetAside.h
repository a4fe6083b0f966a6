#pragma once
// Moving a file out of the way without ever destroying anything: the renames here never replace
// an existing entry.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvana {

// Whether anything (a file, a folder, a symbolic link even to nothing) lies at path.
[[nodiscard]] bool EntryExists(std::u16string_view path);

// Renames from to to (same file system). False, and nothing changed, when to exists already or
// the rename fails. Works for files, folders and symbolic links (the link itself moves).
[[nodiscard]] bool RenameWithoutReplacing(std::u16string_view from, std::u16string_view to);

// Moves the entry at path to path + ".set-aside-" + stamp, or, when that name is taken, to the
// first free name with "-2", "-3", ... appended. The new path; nothing when path does not exist
// or could not be moved.
[[nodiscard]] std::optional<std::u16string> SetFileAside(std::u16string_view path,
                                                         std::u16string_view stamp);

// The local time as "YYYYMMDD-HHMM", for SetFileAside.
[[nodiscard]] std::u16string SetAsideStamp();

// The names of the entries of a folder ("." and ".." left out), in no particular order; empty
// when the folder cannot be read.
[[nodiscard]] std::vector<std::u16string> FolderEntryNames(std::u16string_view folder);

}  // namespace corvana
