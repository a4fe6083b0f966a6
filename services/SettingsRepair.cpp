/*
 * Helpers for settings kept as lines in which each key line is followed by its value line, and for
 * ordering version folder names. HoldsEveryTemplateKey and TemplateWithUserSettings find keys
 * through ValueLineOf. NewestOlderVersion picks, among the product folder's entries that hold a
 * config.ini, the highest name that VersionBefore ranks below the given version.
 */
#include "services/SettingsRepair.h"

#include <algorithm>

#include "platform/FileSetAside.h"
#include "platform/Platform.h"
#include "services/PowerClass.h"

namespace corvana {
namespace {

// The index of the value line of the last occurrence of key; nothing when absent.
std::optional<size_t> ValueLineOf(const std::vector<std::u16string>& lines,
                                  std::u16string_view key) {
    std::optional<size_t> found;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        // Incrementing i here skips the value line, so a value equal to a key is never taken for
        // one. A key on the last line, with no value line after it, is not found, and a later
        // occurrence overwrites an earlier one.
        if (lines[i] == key)
            found = ++i;
    }
    return found;
}

std::vector<std::u16string_view> Parts(std::u16string_view version) {
    std::vector<std::u16string_view> parts;
    // Splits at every dot: "2.10" gives "2" and "10", and "3." gives "3" and an empty part.
    for (size_t dot; (dot = version.find(u'.')) != std::u16string_view::npos;) {
        parts.push_back(version.substr(0, dot));
        version.remove_prefix(dot + 1);
    }
    parts.push_back(version);
    return parts;
}

bool AllDigits(std::u16string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// -1, 0, 1 as a comes before, equals or comes after b.
int ComparePart(std::u16string_view a, std::u16string_view b) {
    // Parts made only of digits compare by value: leading zeros are dropped down to one digit and
    // the shorter number comes first, so "9" precedes "10" and "007" equals "7". Other parts
    // compare code unit by code unit.
    if (AllDigits(a) && AllDigits(b)) {
        while (a.size() > 1 && a.front() == u'0')
            a.remove_prefix(1);
        while (b.size() > 1 && b.front() == u'0')
            b.remove_prefix(1);
        if (a.size() != b.size())
            return a.size() < b.size() ? -1 : 1;
    }
    return a < b ? -1 : (a == b ? 0 : 1);
}

}  // namespace

bool HoldsEveryTemplateKey(const std::vector<std::u16string>& lines,
                           const std::vector<std::u16string>& templateLines) {
    // Template keys sit at even indices, each followed by its value, so i steps by two.
    for (size_t i = 0; i < templateLines.size(); i += 2) {
        if (!ValueLineOf(lines, templateLines[i]))
            return false;
    }
    return true;
}

std::vector<std::u16string> TemplateWithUserSettings(
    const std::vector<std::u16string>& templateLines, const std::vector<std::u16string>& old) {
    std::vector<std::u16string> result = templateLines;
    // Only keys in kUserSettingKeys carry over, and only when both files hold them; the old value
    // replaces the value of the key's last occurrence in the template.
    for (std::u16string_view key : kUserSettingKeys) {
        const auto from = ValueLineOf(old, key);
        const auto to = ValueLineOf(result, key);
        if (from && to)
            result[*to] = old[*from];
    }
    return result;
}

bool VersionBefore(std::u16string_view a, std::u16string_view b) {
    const auto left = Parts(a);
    const auto right = Parts(b);
    for (size_t i = 0; i < std::min(left.size(), right.size()); ++i) {
        if (const int order = ComparePart(left[i], right[i]); order != 0)
            return order < 0;
    }
    // When the parts are equal up to the shorter list, fewer parts come first, so "2.1" precedes
    // "2.1.0".
    return left.size() < right.size();
}

std::optional<std::u16string> NewestOlderVersion(std::u16string_view productFolder,
                                                 std::u16string_view version) {
    std::optional<std::u16string> newest;
    for (const std::u16string& name : FolderEntryNames(productFolder)) {
        const std::u16string settings =
            std::u16string(productFolder) + kPathSeparator + name + kPathSeparator + u"config.ini";
        // A name is kept only when it ranks below the given version and its folder holds a regular
        // config.ini file.
        if (!VersionBefore(name, version) || !CurrentPlatform().IsRegularFile(settings))
            continue;
        if (!newest || VersionBefore(*newest, name))
            newest = name;
    }
    return newest;
}

}  // namespace corvana
