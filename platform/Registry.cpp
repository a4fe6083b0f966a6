// Registry-style values on Linux.
//
// Most values live in a per-user file, one value a line:
//   HIVE <TAB> key <TAB> name <TAB> sz|dword <TAB> data
// with bytes below 0x20, above 0x7e and the backslash written as \xNN. A few values are mapped
// onto what the desktop already has:
//   - the shell folder "AppData" is the XDG data folder;
//   - the program's "Run" value is an XDG autostart entry;
//   - the system's default language is the locale as a Windows language identifier;
//   - the operating system's product name is PRETTY_NAME of os-release.

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/LocaleLanguage.h"
#include "platform/Platform.h"
#include "platform/Text.h"

namespace corvana {
namespace {

// These are the keys that ReadRegistry answers from the desktop instead of the value file. Each is
// matched through CanonicalKey, so case and stray backslashes do not matter.
constexpr std::u16string_view kShellFoldersKey =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr std::u16string_view kRunKey = u"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr std::u16string_view kAutostartValue = u"Corvana Peoplefile";
constexpr std::u16string_view kLanguageKey = u"System\\CurrentControlSet\\Control\\Nls\\Language";
constexpr std::u16string_view kCurrentVersionKey =
    u"Software\\Microsoft\\Windows NT\\CurrentVersion";
// The autostart entry keeps the escaped 8-bit registry text under this field. ReadAutostart can
// then return the exact text that was written, even though Exec holds only the extracted path.
constexpr std::string_view kRegistryValueField = "X-Corvana-Peoplefile-Registry-Value=";

// Keys compare without regard to ASCII case and to doubled or outer backslashes.
std::string CanonicalKey(std::u16string_view key) {
    std::string canonical;
    for (char16_t c : key) {
        if (c == u'\\' && (canonical.empty() || canonical.back() == '\\'))
            continue;
        canonical += ToUtf8(std::u16string(1, c >= u'A' && c <= u'Z' ? c + 32 : c));
    }
    while (!canonical.empty() && canonical.back() == '\\')
        canonical.pop_back();
    return canonical;
}

// Only ASCII letters are lowered here, and backslashes are kept, unlike in CanonicalKey.
std::string CanonicalName(std::u16string_view name) {
    std::u16string lowered(name);
    for (auto& c : lowered) {
        if (c >= u'A' && c <= u'Z')
            c += 32;
    }
    return ToUtf8(lowered);
}

bool IsKey(std::u16string_view key, std::u16string_view wanted) {
    return CanonicalKey(key) == CanonicalKey(wanted);
}

bool IsName(std::u16string_view name, std::u16string_view wanted) {
    return CanonicalName(name) == CanonicalName(wanted);
}

std::string Escape(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        // The output holds only printable ASCII, never a tab or newline, so the tab-separated,
        // line-based file stays unambiguous. For example, a tab byte becomes "\x09" and a
        // backslash becomes "\x5c".
        if (byte < 0x20 || byte > 0x7e || byte == '\\') {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

std::string Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A \xNN needs all four characters present with two hex digits. Anything else, such as a
        // lone backslash in a hand-edited file, is copied unchanged.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

struct StoredValue {
    std::string hive, key, name, type, data;  // key and name stored as written (UTF-8)
};

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream stream(line);
    while (std::getline(stream, field, '\t'))
        fields.push_back(field);
    // getline does not yield the empty field after a trailing tab, so it is added back. For
    // example, "a\tb\t" gives three fields. An empty line gives none.
    if (!line.empty() && line.back() == '\t')
        fields.emplace_back();
    return fields;
}

std::vector<StoredValue> LoadValues(Platform& platform) {
    std::vector<StoredValue> values;
    auto content = platform.ReadFile(FromFsPath(platform.RegistryFilePath()));
    if (!content)
        return values;
    std::istringstream stream(*content);
    std::string line;
    while (std::getline(stream, line)) {
        auto fields = SplitTabs(line);
        // Lines without exactly five fields are skipped, and the next SaveValues rewrites the file
        // without them. A missing file reads as no values.
        if (fields.size() != 5)
            continue;
        values.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
    }
    return values;
}

void SaveValues(Platform& platform, const std::vector<StoredValue>& values) {
    std::string content;
    for (const auto& v : values) {
        content += v.hive + '\t' + v.key + '\t' + v.name + '\t' + v.type + '\t' + v.data + '\n';
    }
    auto path = platform.RegistryFilePath();
    std::error_code error;
    // The folder is created first because the config folder may not exist yet. Failures of both
    // steps are ignored, so a failed write leaves the old file as it was.
    std::filesystem::create_directories(path.parent_path(), error);
    (void)platform.WriteFileAtomically(FromFsPath(path), content);
}

const char* HiveName(RegistryHive hive) {
    return hive == RegistryHive::CurrentUser ? "HKCU" : "HKLM";
}

bool Matches(const StoredValue& value, RegistryHive hive, std::u16string_view key,
             std::u16string_view name) {
    // Stored key and name are decoded from UTF-8 and canonicalized. A line written as
    // "Software\\X" therefore matches a lookup of "software\\x\\".
    return value.hive == HiveName(hive) && CanonicalKey(FromUtf8(value.key)) == CanonicalKey(key) &&
           CanonicalName(FromUtf8(value.name)) == CanonicalName(name);
}

void StoreValue(Platform& platform, StoredValue value, RegistryHive hive, std::u16string_view key,
                std::u16string_view name) {
    auto values = LoadValues(platform);
    bool replaced = false;
    // Every matching line is overwritten, not just the first. The key and name keep the spelling
    // of the latest writer. Each call reads and rewrites the whole file.
    for (auto& existing : values) {
        if (Matches(existing, hive, key, name)) {
            existing = value;
            replaced = true;
        }
    }
    if (!replaced)
        values.push_back(std::move(value));
    SaveValues(platform, values);
}

std::optional<std::string> OsPrettyName(const std::filesystem::path& osRelease) {
    std::ifstream file(osRelease);
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("PRETTY_NAME=", 0) != 0)
            continue;
        // 12 is the length of "PRETTY_NAME=". The first such line wins, and one pair of matching
        // outer quotes is removed; nothing inside is unescaped. A missing file yields nullopt.
        std::string value = line.substr(12);
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        return value;
    }
    return std::nullopt;
}

// The program path inside the value's text, which is usually the path in double quotes.
std::string ExecutablePath(const std::string& utf8Text) {
    // For "\"/opt/c/app\" --min", this returns "/opt/c/app". Text without a closing quote is
    // returned whole, including its opening quote.
    if (utf8Text.size() >= 2 && utf8Text.front() == '"') {
        size_t closing = utf8Text.find('"', 1);
        if (closing != std::string::npos)
            return utf8Text.substr(1, closing - 1);
    }
    return utf8Text;
}

// Exec line of a desktop entry: one quoted argument, escaped for the entry's quoting rules and
// then for its string rules.
std::string ExecLine(const std::string& path) {
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    std::string escaped;
    // The second pass doubles every backslash for the desktop entry's string rules. The order
    // matters: the path a$b becomes "a\$b" and then "a\\$b" in the file.
    for (char c : quoted) {
        if (c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::optional<RegistryValue> ReadAutostart(Platform& platform) {
    auto content = platform.ReadFile(FromFsPath(platform.AutostartEntryPath()));
    if (!content)
        return std::nullopt;
    std::istringstream stream(*content);
    std::string line;
    while (std::getline(stream, line)) {
        // Only the stored field is read, never Exec. An entry without that field reads as no
        // value.
        if (line.rfind(kRegistryValueField, 0) == 0) {
            return RegistryValue{RegistryValue::Type::Text,
                                 WidenCp1252(Unescape(line.substr(kRegistryValueField.size()))), 0};
        }
    }
    return std::nullopt;
}

void WriteAutostart(Platform& platform, std::u16string_view text) {
    // The value keeps the 8-bit form of every registry text; the command line is the path
    // itself, so that a program folder of any name starts.
    std::string bytes = NarrowCp1252(text);
    // The entry is rebuilt from scratch on each write, replacing any existing file. Exec is built
    // from the UTF-8 form of the text, so characters that Windows-1252 cannot hold still reach the
    // command line intact.
    std::string entry = "[Desktop Entry]\nType=Application\nName=Corvana Peoplefile\n";
    entry += "Exec=" + ExecLine(ExecutablePath(ToUtf8(text))) + "\n";
    entry += "X-GNOME-Autostart-enabled=true\n";
    entry += std::string(kRegistryValueField) + Escape(bytes) + "\n";
    auto path = platform.AutostartEntryPath();
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    (void)platform.WriteFileAtomically(FromFsPath(path), entry);
}

bool IsAutostart(RegistryHive hive, std::u16string_view key, std::u16string_view name) {
    // Only the current user's hive maps to autostart; the same key under LocalMachine goes to the
    // value file.
    return hive == RegistryHive::CurrentUser && IsKey(key, kRunKey) &&
           IsName(name, kAutostartValue);
}

}  // namespace

std::filesystem::path Platform::RegistryFilePath() const {
    // Both the value file and the autostart entry live under configHome, so tests that redirect
    // configHome isolate both.
    return m_settings.configHome / "corvana-peoplefile" / "registry";
}

std::filesystem::path Platform::AutostartEntryPath() const {
    return m_settings.configHome / "autostart" / "corvana-peoplefile.desktop";
}

std::optional<RegistryValue> Platform::ReadRegistry(RegistryHive hive, std::u16string_view key,
                                                    std::u16string_view name) {
    // Mapped values are checked before the file. A value written under this name goes to the file
    // through WriteRegistryText but is never returned, because this branch answers first.
    if (hive == RegistryHive::CurrentUser && IsKey(key, kShellFoldersKey) &&
        IsName(name, u"AppData")) {
        return RegistryValue{RegistryValue::Type::Text, FromFsPath(m_settings.dataHome), 0};
    }
    if (IsAutostart(hive, key, name))
        return ReadAutostart(*this);
    if (hive == RegistryHive::LocalMachine && IsKey(key, kLanguageKey) &&
        IsName(name, u"Default")) {
        // The language comes from the messages locale chosen among LC_ALL, LC_MESSAGES and LANG. A
        // locale with no Windows identifier reads as no value.
        auto id = WindowsLanguageId(
            MessagesLocale(m_settings.localeAll, m_settings.localeMessages, m_settings.localeLang));
        if (!id)
            return std::nullopt;
        return RegistryValue{RegistryValue::Type::Text, AsciiToU16(*id), 0};
    }
    if (hive == RegistryHive::LocalMachine && IsKey(key, kCurrentVersionKey) &&
        IsName(name, u"ProductName")) {
        auto pretty = OsPrettyName(m_settings.osRelease);
        if (!pretty)
            return std::nullopt;
        return RegistryValue{RegistryValue::Type::Text, FromUtf8(*pretty), 0};
    }
    // The first matching line wins.
    for (const auto& value : LoadValues(*this)) {
        if (!Matches(value, hive, key, name))
            continue;
        // Any type other than "sz" is read as a number.
        if (value.type == "sz") {
            return RegistryValue{RegistryValue::Type::Text, WidenCp1252(Unescape(value.data)), 0};
        }
        // The leading "0" makes empty or non-numeric data read as 0 instead of making stoul throw.
        // For example, "abc" becomes "0abc", which parses as 0.
        return RegistryValue{RegistryValue::Type::Number, u"",
                             static_cast<uint32_t>(std::stoul("0" + value.data))};
    }
    return std::nullopt;
}

void Platform::WriteRegistryText(RegistryHive hive, std::u16string_view key,
                                 std::u16string_view name, std::u16string_view text) {
    if (IsAutostart(hive, key, name)) {
        WriteAutostart(*this, text);
        return;
    }
    // Narrowing replaces characters that Windows-1252 cannot hold with fallback text, so the text
    // read back can differ from the text written.
    StoredValue value{HiveName(hive), ToUtf8(key), ToUtf8(name), "sz", Escape(NarrowCp1252(text))};
    StoreValue(*this, std::move(value), hive, key, name);
}

void Platform::WriteRegistryNumber(RegistryHive hive, std::u16string_view key,
                                   std::u16string_view name, uint32_t number) {
    StoredValue value{HiveName(hive), ToUtf8(key), ToUtf8(name), "dword", std::to_string(number)};
    StoreValue(*this, std::move(value), hive, key, name);
}

void Platform::DeleteRegistryValue(RegistryHive hive, std::u16string_view key,
                                   std::u16string_view name) {
    if (IsAutostart(hive, key, name)) {
        (void)DeleteFile(FromFsPath(AutostartEntryPath()));
        return;
    }
    auto values = LoadValues(*this);
    auto kept = values;
    std::erase_if(kept, [&](const StoredValue& v) { return Matches(v, hive, key, name); });
    // The file is rewritten only when something was removed, so deleting an absent value never
    // creates the file.
    if (kept.size() != values.size())
        SaveValues(*this, kept);
}

}  // namespace corvana
