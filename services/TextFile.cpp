/*
 * Turns 8-bit file contents into lines and back: ReadTextLines and WriteTextLines wrap
 * SplitTextLines and the CP1252 conversions around the platform's file calls, and report failures
 * as FileError.
 */
#include "services/TextFile.h"

#include "platform/FileError.h"
#include "platform/Platform.h"
#include "platform/Text.h"

namespace corvana {

std::vector<std::u16string> SplitTextLines(std::string_view bytes) {
    std::vector<std::u16string> lines;
    size_t start = 0;
    // A final LF ends the last line without starting an empty one, so "a\n" gives a single line.
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos)
            end = bytes.size();
        size_t length = end - start;
        // A CR is dropped only when an LF follows it, so "a\r\nb\r" gives "a" and "b\r": a CR that
        // ends the file stays in the last line.
        if (length > 0 && bytes[end - 1] == '\r' && end < bytes.size())
            --length;
        lines.push_back(WidenCp1252(bytes.substr(start, length)));
        start = next;
    }
    return lines;
}

std::vector<std::u16string> ReadTextLines(std::u16string_view path) {
    auto content = CurrentPlatform().ReadFile(path);
    if (!content || CurrentPlatform().IsFolder(path)) {
        throw FileError(FileError::Kind::NotFound, std::u16string(path));
    }
    return SplitTextLines(*content);
}

void WriteTextLines(std::u16string_view path, const std::vector<std::u16string>& lines) {
    std::string bytes;
    for (const auto& line : lines) {
        bytes += NarrowCp1252(line);
        bytes += "\r\n";
    }
    if (!CurrentPlatform().WriteFileAtomically(path, bytes)) {
        throw FileError(FileError::Kind::WriteFailed, std::u16string(path));
    }
}

}  // namespace corvana
