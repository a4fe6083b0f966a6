/*
 * Implements PowerClass on top of the platform layer. Settings are alternating key and value lines
 * that ReadSetting and WriteSetting re-read on every call, with "Path" passed through
 * PathSettingText and FolderFromPathSetting so that any folder survives the file. Registry reads
 * choose hive and key from the source and m_registryKey and return marker texts on failure. Split
 * and Join use m_splitList and m_lineList as their output and input, and Unscramble undoes
 * Scramble by following the same key positions around the markers Scramble inserts.
 */
#include "services/PowerClass.h"

#include "platform/FileError.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "services/TextFile.h"

namespace corvana {
namespace {

constexpr std::u16string_view kShellFoldersKey =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// Written with each backslash doubled; the registry treats the doubled separators as one.
constexpr std::u16string_view kCurrentVersionKey =
    u"SOFTWARE\\\\Microsoft\\\\Windows NT\\\\CurrentVersion";

std::u16string Joined(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    path += kPathSeparator;
    path += name;
    return path;
}

// Positional value of text in base, where only the characters of digits count (as their index).
int32_t PositionalValue(std::u16string_view text, std::u16string_view digits) {
    // Reads from the last character and multiplies the weight by the base at every character, so a
    // character outside digits still takes a place: DigitsToInt("1a2") is 102. The unsigned
    // arithmetic wraps on an overlong text.
    uint32_t value = 0;
    uint32_t weight = 1;
    for (size_t i = text.size(); i-- > 0;) {
        size_t digit = digits.find(text[i]);
        if (digit != std::u16string_view::npos)
            value += static_cast<uint32_t>(digit) * weight;
        weight *= static_cast<uint32_t>(digits.size());
    }
    return static_cast<int32_t>(value);
}

// "Path" values that the settings file cannot hold as they are start with this marker, which no
// folder value starts with (folders are absolute, the markers are "...\\" and "---").
constexpr std::u16string_view kEncodedPathMarker = u"*UTF-8*";
constexpr std::u16string_view kPathKey = u"Path";

// A character without a Windows-1252 byte (Cp1252ByteOf below zero), or a line break, cannot be
// stored on one line of the file.
bool FitsSettingsFile(std::u16string_view value) {
    for (const char16_t character : value) {
        if (Cp1252ByteOf(character) < 0 || character == u'\r' || character == u'\n')
            return false;
    }
    return true;
}

int HexDigitValue(char16_t digit) {
    if (digit >= u'0' && digit <= u'9')
        return digit - u'0';
    if (digit >= u'A' && digit <= u'F')
        return digit - u'A' + 10;
    if (digit >= u'a' && digit <= u'f')
        return digit - u'a' + 10;
    return -1;
}

// Scrambled characters 0x80..0x9F are written as the Windows-1252 characters of those bytes, so
// that the settings file holds the same bytes as ever; these give the byte back.
char16_t ScrambledFromFile(char16_t character) {
    const int byte = Cp1252ByteOf(character);
    return byte >= 0x80 && byte <= 0x9F ? static_cast<char16_t>(byte) : character;
}

char16_t ScrambledForFile(char16_t character) {
    return character >= 0x80 && character <= 0x9F
               ? WidenCp1252(std::string(1, static_cast<char>(character))).front()
               : character;
}

// An empty key returns at once, since appending it would never lengthen the string.
std::u16string Repeated(std::u16string_view key, size_t atLeast) {
    std::u16string repeated;
    if (key.empty())
        return repeated;
    while (repeated.size() < atLeast)
        repeated += key;
    return repeated;
}

}  // namespace

std::u16string PowerClass::SettingsPath() const {
    // An empty m_configPath, before LocateConfigFile has set it, means the config.ini beside the
    // program.
    return m_configPath.empty() ? Joined(ProgramFolder(), u"config.ini") : m_configPath;
}

std::u16string PathSettingText(std::u16string_view folder) {
    // A folder that already starts with the marker is encoded too, so that FolderFromPathSetting
    // never strips a marker the folder really holds. Example: a folder containing "Ω" gets the
    // marker and then "%CE%A9" for that character's two UTF-8 bytes, and a "%" becomes "%25".
    if (FitsSettingsFile(folder) && !folder.starts_with(kEncodedPathMarker))
        return std::u16string(folder);
    std::u16string text(kEncodedPathMarker);
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    for (const char byte : ToUtf8(folder)) {
        const auto value = static_cast<unsigned char>(byte);
        if (value >= 0x20 && value <= 0x7E && value != '%') {
            text += static_cast<char16_t>(value);
        } else {
            text += u'%';
            text += kHex[value >> 4];
            text += kHex[value & 0xF];
        }
    }
    return text;
}

std::u16string FolderFromPathSetting(std::u16string_view text) {
    if (!text.starts_with(kEncodedPathMarker))
        return std::u16string(text);
    text.remove_prefix(kEncodedPathMarker.size());
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        // A "%" is decoded only when two characters follow it and both are hex digits; otherwise
        // the character is copied as one byte, with "?" for one outside ASCII.
        const int high = text[i] == u'%' && i + 2 < text.size() ? HexDigitValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexDigitValue(text[i + 2]) : -1;
        if (low >= 0) {
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            bytes += static_cast<char>(text[i] < 0x80 ? text[i] : u'?');
        }
    }
    return FromUtf8(bytes);
}

std::u16string PowerClass::ReadSetting(std::u16string_view key) const {
    // Every line equal to key is taken as a key and its next line as the value, so the last
    // occurrence wins; a key on the last line gives an empty value.
    const auto lines = ReadTextLines(SettingsPath());
    std::u16string result;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != key)
            continue;
        ++i;  // the value line is consumed and never compared with the key
        result = i < lines.size() ? lines[i] : std::u16string();
    }
    return key == kPathKey ? FolderFromPathSetting(result) : result;
}

void PowerClass::WriteSetting(std::u16string_view key, std::u16string_view value) const {
    const std::u16string path = SettingsPath();
    auto lines = ReadTextLines(path);
    // A value is one line of the file: a line break in it would make the rest of the value a
    // line of its own and shift every key and value after it.
    std::u16string line = key == kPathKey ? PathSettingText(value) : std::u16string(value);
    for (char16_t& character : line) {
        if (character == u'\r' || character == u'\n')
            character = u' ';
    }
    // Every occurrence of key gets the new value below it. A key on the last line throws before
    // WriteTextLines, so nothing is written, even when an earlier occurrence was already changed
    // in memory.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != key)
            continue;
        if (i + 1 == lines.size())
            throw FileError(FileError::Kind::InvalidArgument, path);
        lines[i + 1] = line;
    }
    WriteTextLines(path, lines);
}

std::u16string PowerClass::ReadRegistryText(int source, std::u16string_view name) const {
    // ShellFolders reads the fixed shell-folders key; the other two sources use m_registryKey. An
    // unknown source or an empty key gives kRegistryKeyNotFound, a missing value gives an empty
    // text, and a value of another type gives kNoRegSz.
    RegistryHive hive = RegistryHive::CurrentUser;
    std::u16string_view key = m_registryKey;
    switch (source) {
        case ShellFolders:
            key = kShellFoldersKey;
            break;
        case CurrentUser:
            break;
        case LocalMachine:
            hive = RegistryHive::LocalMachine;
            break;
        default:
            return std::u16string(kRegistryKeyNotFound);
    }
    if (key.empty())
        return std::u16string(kRegistryKeyNotFound);
    auto value = CurrentPlatform().ReadRegistry(hive, key, name);
    if (!value)
        return {};
    if (value->type != RegistryValue::Type::Text)
        return std::u16string(kNoRegSz);
    // Cut at the first NUL, so a stored terminator and anything after it are dropped.
    return value->text.substr(0, value->text.find(u'\0'));
}

void PowerClass::WriteRegistryText(std::u16string_view name, std::u16string_view text) const {
    // Without m_registryKey nothing is written, silently; DeleteRegistryValue behaves the same
    // way.
    if (m_registryKey.empty())
        return;
    // The name as an 8-bit registry call stores it.
    CurrentPlatform().WriteRegistryText(RegistryHive::CurrentUser, m_registryKey,
                                        WidenCp1252(NarrowCp1252(name)), text);
}

void PowerClass::DeleteRegistryValue(int root, std::u16string_view name) const {
    if (m_registryKey.empty())
        return;
    if (root == LocalMachineRoot) {
        CurrentPlatform().DeleteRegistryValue(RegistryHive::LocalMachine, m_registryKey, name);
    } else if (root == CurrentUserRoot) {
        CurrentPlatform().DeleteRegistryValue(RegistryHive::CurrentUser, m_registryKey, name);
    }
}

bool PowerClass::IsNewerThanXp() {
    // Overwrites m_registryKey, so later registry calls on this object use this key until a caller
    // sets it again. A product name with "XP" or "2000" gives false; any other, including an empty
    // one when the value is missing, gives true.
    m_registryKey = kCurrentVersionKey;
    const std::u16string product = ReadRegistryText(LocalMachine, u"ProductName");
    if (product.find(u"XP") != std::u16string::npos)
        return false;
    return product.find(u"2000") == std::u16string::npos;
}

std::u16string PowerClass::ProgramFolder() const {
    const std::u16string program = CurrentPlatform().ProgramFilePath();
    size_t last = program.rfind(kPathSeparator);
    return last == std::u16string::npos ? std::u16string() : program.substr(0, last);
}

bool PowerClass::FileExists(std::u16string_view path) const {
    return CurrentPlatform().PathExists(path);
}

bool PowerClass::CopyFileTo(std::u16string_view source, std::u16string_view target,
                            bool /*showProgress*/) const {
    Platform& platform = CurrentPlatform();
    if (!platform.PathExists(source) || platform.IsFolder(source))
        return false;
    std::u16string file(target);
    // A target that ends in the separator or is an existing folder gets the source's file name:
    // source "/a/b.txt" and folder "/dest" give "/dest/b.txt". A source without a separator is
    // taken whole, since npos + 1 is 0.
    if (!file.empty() && (file.back() == kPathSeparator || platform.IsFolder(file))) {
        if (file.back() != kPathSeparator)
            file += kPathSeparator;
        file += source.substr(source.rfind(kPathSeparator) + 1);
    }
    return platform.CopyFile(source, file);
}

bool PowerClass::FileContainsText(std::u16string_view path, std::u16string_view text) const {
    // Searches line by line, so a text that spans a line break is never found.
    for (const auto& line : ReadTextLines(path)) {
        if (line.find(text) != std::u16string::npos)
            return true;
    }
    return false;
}

int32_t PowerClass::DigitsToInt(std::u16string_view text) {
    return PositionalValue(text, u"0123456789");
}

int32_t PowerClass::HexToInt(std::u16string_view text) {
    // Only lower-case letters are digits here; an upper-case letter is skipped but still takes a
    // place, so "1A" gives 16.
    return PositionalValue(text, u"0123456789abcdef");
}

std::u16string PowerClass::IntToText(int64_t number) {
    return AsciiToU16(std::to_string(number));
}

std::u16string PowerClass::PadWithZeros(std::u16string_view text, size_t width) {
    std::u16string padded(text);
    if (padded.size() < width)
        padded.insert(0, width - padded.size(), u'0');
    return padded;
}

std::u16string PowerClass::ColorToHex(uint32_t colour) {
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    std::u16string hex;
    // The lowest byte comes first: 0x123456 gives "563412".
    for (int component = 0; component < 3; ++component) {
        uint32_t byte = (colour >> (8 * component)) & 0xFF;
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0xF];
    }
    return hex;
}

std::u16string PowerClass::Timestamp() const {
    const LocalTime now = CurrentPlatform().Now();
    return IntToText(now.year) + PadWithZeros(IntToText(now.month), 2) +
           PadWithZeros(IntToText(now.day), 2) + PadWithZeros(IntToText(now.hour), 2) +
           PadWithZeros(IntToText(now.minute), 2);
}

int32_t PowerClass::DayNumber(std::u16string_view yearText, std::u16string_view monthText,
                              std::u16string_view dayText) {
    const int64_t year = DigitsToInt(yearText);
    const int64_t month = DigitsToInt(monthText);
    const int64_t day = DigitsToInt(dayText);
    const bool leap = year % 4 == 0;
    // Whole years from 2000 to year - 1, every fourth one a leap year (no century rule). Worked
    // out in closed form so that an absurd year costs no time.
    int64_t days = 0;
    // Example: for 1 March 2001, the year 2000 counts 365 + (500 - 499) = 366 days, January and
    // February of a non-leap year add 59, and the day adds 1, giving 426. 1 January 2000 gives 1.
    if (year > 2000)
        days = (year - 2000) * 365 + ((year - 1) / 4 - 1999 / 4);
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month above 12 counts only twelve months; a month of 0 or 1 adds none.
    for (int64_t m = 1; m < month && m <= 12; ++m) {
        days += (m == 2 && leap) ? 29 : kMonthDays[m - 1];
    }
    // The sum is truncated to 32 bits, so an absurd year wraps rather than saturating.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(days + day)));
}

int32_t PowerClass::CountSemicolons(std::u16string_view text) {
    int32_t count = 0;
    for (char16_t c : text)
        count += c == u';';
    return count;
}

void PowerClass::Split(std::u16string_view text, std::u16string_view separator) {
    m_splitList.clear();
    // An empty text gives an empty list rather than one empty item. Example with ";": "a;;b" gives
    // "a", "", "b".
    if (text.empty())
        return;
    if (separator.empty()) {
        m_splitList.emplace_back(text);
        return;
    }
    size_t found;
    while ((found = text.find(separator)) != std::u16string_view::npos) {
        m_splitList.emplace_back(text.substr(0, found));
        // One character past the piece: the separator's first character.
        text.remove_prefix(found + 1);
    }
    m_splitList.emplace_back(text);
}

std::u16string PowerClass::Join(std::u16string_view separator) {
    std::u16string joined;
    // The separator is appended after every item and the last character is then dropped: {"a",
    // "b"} with ";" gives "a;b", and an empty list gives an empty text.
    for (const auto& item : m_lineList) {
        joined += item;
        joined += separator;
    }
    m_lineList.clear();
    if (!joined.empty())
        joined.pop_back();
    return joined;
}

std::u16string PowerClass::Scramble(std::u16string_view text, std::u16string_view key) {
    std::u16string result(text);
    if (key.empty())
        return result;
    // Character i is shifted by key character i; only characters 32 to 126 are shifted.
    std::u16string k = Repeated(key, result.size());
    size_t i = 0;
    while (i < result.size()) {
        char16_t c = result[i];
        if (c >= 32 && c <= 126) {
            result[i] = ScrambledForFile(static_cast<char16_t>(c + k[i]));
            ++i;
            continue;
        }
        // Any other character is kept unshifted behind the marker "x$%"; the key is lengthened to
        // cover the grown text, and i jumps past the marker and the character.
        result.insert(i, u"x$%");
        k += key;
        while (k.size() < result.size())
            k += key;
        i += 4;
    }
    return result;
}

std::u16string PowerClass::Unscramble(std::u16string_view text, std::u16string_view key) {
    std::u16string result(text);
    if (key.empty())
        return result;
    const std::u16string k = Repeated(key, result.size());
    size_t shift = 0;
    for (size_t i = 0; i < result.size(); ++i) {
        // A marker with a character after it gives back that character. shift counts the marker
        // characters removed so far, so k[i + shift] is the key character Scramble used at that
        // place in the grown text.
        if (result.size() - i >= 4 && result.compare(i, 3, u"x$%") == 0) {
            result[i] = result[i + 3];
            result.erase(i + 1, 3);
            shift += 3;
        } else {
            result[i] = static_cast<char16_t>(ScrambledFromFile(result[i]) - k[i + shift]);
        }
    }
    return result;
}

}  // namespace corvana
