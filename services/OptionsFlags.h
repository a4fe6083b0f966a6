#pragma once
// The "Options" setting: flag characters addressed by position, then three digits of reminder
// days. A value shorter than the format reads its missing flags as "0" and its missing days as
// 0; writing pads it with "0" first, so a short value never shifts the positions that follow.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvana {

enum OptionsFlag : size_t {
    kPasswordProtectionFlag = 0,
    kReloadSortingFlag = 1,
    kReloadSearchFlag = 2,
    kStartMaximizedFlag = 3,
    kKeepColumnWidthsFlag = 4,
    kBackupReminderFlag = 5,
};

inline constexpr size_t kReminderDaysPosition = 6;
inline constexpr size_t kReminderDaysDigits = 3;
inline constexpr size_t kOptionsLength = kReminderDaysPosition + kReminderDaysDigits;
inline constexpr int32_t kMinReminderDays = 1;
inline constexpr int32_t kMaxReminderDays = 999;

// The character at position; "0" when the value is shorter.
[[nodiscard]] char16_t OptionChar(std::u16string_view options, size_t position);
// True when the flag is exactly "1".
[[nodiscard]] bool OptionIsOn(std::u16string_view options, size_t position);
// True unless the flag is "0" (password protection counts every other character as on).
[[nodiscard]] bool OptionIsNotOff(std::u16string_view options, size_t position);
// Sets the flag to "1" or "0", padding a shorter value with "0".
void SetOption(std::u16string& options, size_t position, bool on);

// The three day digits read leniently (DigitsToInt); 0 when the value has none.
[[nodiscard]] int32_t OptionReminderDays(std::u16string_view options);
[[nodiscard]] int32_t ClampReminderDays(int32_t days);
// Replaces the three day digits with days, clamped to 1..999 so that they stay three digits.
// Characters after them are kept.
void SetOptionReminderDays(std::u16string& options, int32_t days);

}  // namespace corvana
