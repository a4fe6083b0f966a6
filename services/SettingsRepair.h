#pragma once
// Keeping the per-user settings file usable: a new program version starts from the newest older
// version's settings, and a file that cannot be read is set aside (never deleted) and rebuilt
// from the template. Used by PowerClass::LocateConfigFile.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvana {

// The user's own settings, carried from an older or broken file into one made from the
// template. The template's other keys ("Product ID", "Version", "Dialects[...]", "Homepage")
// describe the program and always come from the template.
inline constexpr std::u16string_view kUserSettingKeys[] = {
    u"Path",        u"Options",         u"Options2",     u"Sorting1",         u"Sorting2",
    u"SearchTerm",  u"ColumnWidth",     u"ColumnWidth2", u"Background Color", u"Text Color",
    u"BackupCheck", u"DisplaySettings", u"Language",     u"SyncServer",       u"SyncUser",
    u"SyncBook",    u"SyncWhen"};

// Whether the settings lines hold every key of the template's lines (the template is key line,
// value line, key line, ...), each followed by a value line.
[[nodiscard]] bool HoldsEveryTemplateKey(const std::vector<std::u16string>& lines,
                                         const std::vector<std::u16string>& templateLines);

// The template's lines with the value of every user setting that old holds put in.
[[nodiscard]] std::vector<std::u16string> TemplateWithUserSettings(
    const std::vector<std::u16string>& templateLines, const std::vector<std::u16string>& old);

// True when version a comes before version b: dot-separated parts compared in order, as numbers
// where both are digits, else as text; "7" < "7.1" < "8" < "10".
[[nodiscard]] bool VersionBefore(std::u16string_view a, std::u16string_view b);

// Of the version folders below productFolder that hold a config.ini, the newest that comes
// before version; nothing when there is none.
[[nodiscard]] std::optional<std::u16string> NewestOlderVersion(std::u16string_view productFolder,
                                                               std::u16string_view version);

}  // namespace corvana
