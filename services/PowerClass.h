#pragma once
// The utility object that almost every window embeds: the per-user settings file, registry-style
// values, paths and files, the small conversions the pages share, ";" lists and the scrambling of
// the stored password. Each owner has its own instance; there is no settings cache, so every read
// sees what the last write left in the file.
//
// Settings operations throw FileError when the settings file cannot be read or written; the
// window operation that asked ends there and shows the error's message.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvana {

// Where ReadRegistryText looks.
enum RegistrySource : int {
    ShellFolders = 0,  // the current user's shell folders (only "AppData" is known)
    CurrentUser = 1,   // the current user's values below m_registryKey
    LocalMachine = 2,  // the system's values below m_registryKey
};

// Roots of DeleteRegistryValue.
enum RegistryRoot : int { LocalMachineRoot = 0, CurrentUserRoot = 1 };

inline constexpr std::u16string_view kRegistryKeyNotFound = u"Registry key was not found :-( ";
inline constexpr std::u16string_view kNoRegSz = u"No REG_SZ ";

class PowerClass {
public:
    std::u16string m_registryKey;  // subkey of the registry calls; set by callers
    std::u16string m_configPath;   // settings file in use; empty: the program folder's file
    std::vector<std::u16string> m_splitList;  // refilled by Split
    std::vector<std::u16string> m_lineList;   // appended to by callers, emptied by Join

    // What the last LocateConfigFile did about a per-user settings file that could not be read
    // (empty, junk, a key of the template missing), for the main window to tell the user.
    enum class SettingsRepair {
        None,
        Rebuilt,   // the file was moved to m_setAsideSettings and made anew from the template
        Unusable,  // the file (m_setAsideSettings) could not be moved; the template is in use
    };
    SettingsRepair m_settingsRepair = SettingsRepair::None;
    std::u16string m_setAsideSettings;

    // Settings file.
    // Prepares the per-user settings file, stores its path in m_configPath and returns it. On
    // first use of a version the file is the program folder's template with the user's settings
    // of the newest older version put in (or the bare template). A per-user file that cannot be
    // read is set aside under a ".set-aside-<time>" name and rebuilt from the template with what
    // it still holds of the user's settings (m_settingsRepair says so).
    std::u16string LocateConfigFile();
    // The value line after the last line that equals key; empty when the key is absent. The
    // file holds Windows-1252 (WidenCp1252); "Path" is read through FolderFromPathSetting.
    std::u16string ReadSetting(std::u16string_view key) const;
    // Replaces the value line of every occurrence of key and rewrites the file atomically. An
    // absent key changes nothing; a key on the last line abandons the write (FileError) and
    // leaves the file as it was. The value is narrowed with NarrowCp1252 (a character without a
    // Windows-1252 byte is stored as its nearest text, silently), except "Path", which is
    // written as PathSettingText and so reads back as written. The value stays on its line:
    // a CR or LF in it is written as a blank.
    void WriteSetting(std::u16string_view key, std::u16string_view value) const;

    // Registry.
    std::u16string ReadRegistryText(int source, std::u16string_view name) const;
    void WriteRegistryText(std::u16string_view name, std::u16string_view text) const;
    void DeleteRegistryValue(int root, std::u16string_view name) const;
    bool IsNewerThanXp();

    // Files and paths.
    std::u16string ProgramFolder() const;  // without a trailing separator
    bool FileExists(std::u16string_view path) const;
    // Copies one file; target is a folder (with or without a final separator) or a file path.
    // False when nothing was copied: the source is no file, or the copy failed (the target is
    // then as it was).
    [[nodiscard]] bool CopyFileTo(std::u16string_view source, std::u16string_view target,
                                  bool showProgress) const;
    bool FileContainsText(std::u16string_view path, std::u16string_view text) const;

    // Conversions.
    static int32_t DigitsToInt(std::u16string_view text);
    static int32_t HexToInt(std::u16string_view text);
    static std::u16string IntToText(int64_t number);
    static std::u16string PadWithZeros(std::u16string_view text, size_t width);
    static std::u16string ColorToHex(uint32_t colour);
    std::u16string Timestamp() const;
    static int32_t DayNumber(std::u16string_view year, std::u16string_view month,
                             std::u16string_view day);
    static int32_t CountSemicolons(std::u16string_view text);

    // Lists.
    void Split(std::u16string_view text, std::u16string_view separator);
    std::u16string Join(std::u16string_view separator);

    // Output (PowerClassOutput.cpp).
    // Asks for a printer and prints m_lineList on A4 pages in a fixed-pitch font. True when the
    // document was printed to its end; false when the user cancelled, the paper was neither A4
    // nor Letter, or the printing system reported an error. A step, when given, is called for
    // each line laid out (line, count of lines); once it returns false nothing is printed, the
    // result is false and m_printStopped true.
    using PrintStep = std::function<bool(size_t line, size_t lineCount)>;
    [[nodiscard]] bool PrintLines(const PrintStep& step = {});
    bool m_printStopped = false;
    // Puts the text on the clipboard as 8-bit text: each character as its Windows-1252 byte, "?"
    // for one that code page lacks. False when the clipboard could not be opened.
    bool CopyToClipboard(std::u16string_view text);

    // Key-based shift of printable characters; Unscramble(Scramble(t, k), k) == t. A shifted
    // character 0x80..0x9F is given as the Windows-1252 character of that byte (and read back
    // from it), so that the scrambled text is stored in the settings file byte for byte.
    static std::u16string Scramble(std::u16string_view text, std::u16string_view key);
    static std::u16string Unscramble(std::u16string_view text, std::u16string_view key);

private:
    std::u16string SettingsPath() const;
    // LocateConfigFile's steps (SettingsLocation.cpp).
    void CreateFromOlderVersion(const std::u16string& productFolder, const std::u16string& version,
                                const std::u16string& templatePath);
    void RepairUnreadable(const std::u16string& templatePath);
};

// The "Path" setting as the settings file holds it. A folder whose characters all have a
// Windows-1252 byte (and no line break) is stored as it is; any other is stored as a marker
// ("*UTF-8*", which no folder value starts with) followed by its UTF-8 bytes, each byte outside
// printable ASCII and each "%" written as "%XX" (upper-case hex). FolderFromPathSetting gives back
// exactly the folder for every text PathSettingText makes, and any other text unchanged.
std::u16string PathSettingText(std::u16string_view folder);
std::u16string FolderFromPathSetting(std::u16string_view text);

// The path separator of this platform, and paths joined with it.
inline constexpr char16_t kPathSeparator = u'/';

}  // namespace corvana
