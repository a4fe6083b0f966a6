#pragma once
// The program's 8-bit text files (settings, translation, CSV): one byte per character, read with
// WidenCp1252 and written with NarrowCp1252 (platform/Text.h), so every byte reads back as the
// byte it was. On reading, CR LF or LF ends a line and is not part of it; on writing, every line
// ends in CR LF.

#include <string>
#include <string_view>
#include <vector>

namespace corvana {

// The lines of a file. Throws FileError (not found) when the file cannot be read.
std::vector<std::u16string> ReadTextLines(std::u16string_view path);

// The lines of 8-bit text already in memory.
std::vector<std::u16string> SplitTextLines(std::string_view bytes);

// Replaces the file atomically with the lines, each followed by CR LF. Throws FileError (write
// failed) when the file cannot be written; the old file is then unchanged.
void WriteTextLines(std::u16string_view path, const std::vector<std::u16string>& lines);

}  // namespace corvana
