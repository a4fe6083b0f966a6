// Settings file: ReadSetting and WriteSetting on a file of any content and any key and value. A
// write either refuses (a key on the last line) and leaves the file as it was, or rewrites it
// with exactly the value lines of the key replaced; reading the rewritten file gives what was
// written, and any other key reads as the rewritten lines say.

#include <algorithm>
#include <optional>

#include "fuzz/FuzzEnvironment.h"
#include "platform/FileError.h"
#include "platform/Text.h"
#include "services/PowerClass.h"
#include "services/TextFile.h"

namespace corvana::fuzz {
namespace {

using Lines = std::vector<std::u16string>;

// The value line after the last key line; a value line is never read as a key.
std::u16string ModelRead(const Lines& lines, std::u16string_view key) {
    std::u16string value;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == key) {
            ++i;
            value = i < lines.size() ? lines[i] : std::u16string();
        }
    }
    return key == u"Path" ? FolderFromPathSetting(value) : value;
}

constexpr std::u16string_view kPathKey = u"Path";

// A value on one line: each line break becomes a blank. "Path" is stored in its own form, which
// never holds one.
std::u16string OneLine(std::u16string_view key, std::u16string_view value) {
    if (key == kPathKey)
        return PathSettingText(value);
    std::u16string line(value);
    for (char16_t& character : line) {
        if (character == u'\r' || character == u'\n')
            character = u' ';
    }
    return line;
}

// A value as the file keeps it: one line of Windows-1252 text. "Path" gives back every folder
// (a lone surrogate, which no folder name holds, as U+FFFD).
std::u16string StoredValue(std::u16string_view key, std::u16string_view value) {
    if (key == kPathKey)
        return FromUtf8(ToUtf8(value));
    return WidenCp1252(NarrowCp1252(OneLine(key, value)));
}

// The lines after writing value under key, before they are narrowed to the file's 8 bits;
// nothing when the write must be refused (a key line without a line after it). A written value
// line is compared with the key in turn, as it stands before the narrowing.
std::optional<Lines> ModelWrite(Lines lines, std::u16string_view key, std::u16string_view value) {
    const std::u16string line = OneLine(key, value);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != key)
            continue;
        if (i + 1 == lines.size())
            return std::nullopt;
        lines[i + 1] = line;
    }
    return lines;
}

Lines Narrowed(Lines lines) {
    for (auto& line : lines)
        line = WidenCp1252(NarrowCp1252(line));
    return lines;
}

std::string Serialised(const Lines& lines) {
    std::string bytes;
    for (const auto& line : lines)
        bytes += NarrowCp1252(line) + "\r\n";
    return bytes;
}

bool HasKeyLine(const Lines& lines, std::u16string_view key) {
    for (const auto& line : lines) {
        if (line == key)
            return true;
    }
    return false;
}

}  // namespace

// Input: a selector byte, a key chunk, a value chunk, then the file's content. Selector bit 0:
// the key is one of the file's lines (picked by the higher bits) instead of the key chunk; bit
// 1: the value chunk is UTF-16 instead of 8-bit text.
int CheckSettings(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const uint8_t selector = input.Byte();
    const std::string_view keyBytes = input.Chunk();
    const std::string_view valueBytes = input.Chunk();
    const std::string content(input.Rest());

    const Lines lines = ModelLines(content);
    FUZZ_EXPECT(SplitTextLines(content) == lines, "lines split differently");
    const std::u16string key = (selector & 1) && !lines.empty()
                                   ? lines[(selector >> 1) % lines.size()]
                                   : WidenLatin1(keyBytes);
    const std::u16string value = (selector & 2) ? Utf16Units(valueBytes) : WidenLatin1(valueBytes);

    const std::filesystem::path folder = FuzzEnvironment::Current().WorkFolder("settings");
    const std::filesystem::path file = folder / "config.ini";
    PutFileBytes(file, content);
    PowerClass settings;
    settings.m_configPath = FromFsPath(file);
    FUZZ_EXPECT(settings.ReadSetting(key) == ModelRead(lines, key), "read a wrong value");

    const std::optional<Lines> expected = ModelWrite(lines, key, value);
    bool refused = false;
    try {
        settings.WriteSetting(key, value);
    } catch (const FileError& error) {
        refused = true;
        FUZZ_EXPECT(error.kind() == FileError::Kind::InvalidArgument, "write failed");
    }
    const std::string after = FileBytes(file).value_or("");
    FUZZ_EXPECT(FolderNames(folder) == std::vector<std::string>{"config.ini"},
                "a temporary file was left beside the settings file");
    if (!expected) {
        FUZZ_EXPECT(refused, "a key on the last line was written");
        FUZZ_EXPECT(after == content, "a refused write changed the file");
        return 0;
    }
    FUZZ_EXPECT(!refused, "a sound write was refused");
    FUZZ_EXPECT(after == Serialised(*expected), "the file was not rewritten as expected");
    const Lines written = Narrowed(*expected);
    FUZZ_EXPECT(ModelLines(after) == written, "the rewritten file reads back differently");
    if (HasKeyLine(written, key)) {
        FUZZ_EXPECT(settings.ReadSetting(key) == StoredValue(key, value),
                    "the written value does not read back");
    }
    if (!written.empty()) {
        const std::u16string& other = written[(selector >> 2) % written.size()];
        FUZZ_EXPECT(settings.ReadSetting(other) == ModelRead(written, other),
                    "another key reads wrongly after the write");
    }
    return 0;
}

}  // namespace corvana::fuzz
