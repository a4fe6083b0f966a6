/*
 * Reads and writes the positional Options value: every read goes through OptionChar, which treats
 * a position past the end as "0", and every write first pads with PadOptions so that the index it
 * touches exists.
 */
#include "services/OptionsFlags.h"

#include <algorithm>

#include "services/PowerClass.h"

namespace corvana {
namespace {

void PadOptions(std::u16string& options, size_t length) {
    if (options.size() < length)
        options.append(length - options.size(), u'0');
}

}  // namespace

char16_t OptionChar(std::u16string_view options, size_t position) {
    return position < options.size() ? options[position] : u'0';
}

bool OptionIsOn(std::u16string_view options, size_t position) {
    return OptionChar(options, position) == u'1';
}

bool OptionIsNotOff(std::u16string_view options, size_t position) {
    return OptionChar(options, position) != u'0';
}

void SetOption(std::u16string& options, size_t position, bool on) {
    // Pads to position + 1 so that the index is valid: "10" with position 4 becomes "10000", then
    // "10001".
    PadOptions(options, position + 1);
    options[position] = on ? u'1' : u'0';
}

int32_t OptionReminderDays(std::u16string_view options) {
    if (options.size() <= kReminderDaysPosition)
        return 0;
    return PowerClass::DigitsToInt(options.substr(kReminderDaysPosition, kReminderDaysDigits));
}

int32_t ClampReminderDays(int32_t days) {
    return std::clamp(days, kMinReminderDays, kMaxReminderDays);
}

void SetOptionReminderDays(std::u16string& options, int32_t days) {
    // Padding to nine characters makes the replace cover exactly positions 6 to 8; days 7 is
    // written as "007", and days 0 is clamped and written as "001".
    PadOptions(options, kOptionsLength);
    options.replace(kReminderDaysPosition, kReminderDaysDigits,
                    PowerClass::PadWithZeros(PowerClass::IntToText(ClampReminderDays(days)),
                                             kReminderDaysDigits));
}

}  // namespace corvana
