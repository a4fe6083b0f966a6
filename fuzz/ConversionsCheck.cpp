// The small conversions of PowerClass on any text: DigitsToInt and HexToInt (positional value
// modulo 2^32, other characters count as 0 but keep their place), DayNumber (days since the
// start of 2000, fast for any year), Split and Join (Split's pieces joined by the separator's
// first character give the text back; for a one-character separator Join undoes Split).

#include "fuzz/FuzzEnvironment.h"
#include "services/PowerClass.h"

namespace corvana::fuzz {
namespace {

uint32_t ModelPositional(std::u16string_view text, std::u16string_view digits) {
    uint32_t value = 0;
    for (const char16_t character : text) {
        const size_t digit = digits.find(character);
        value = value * static_cast<uint32_t>(digits.size()) +
                static_cast<uint32_t>(digit == std::u16string_view::npos ? 0 : digit);
    }
    return value;
}

bool IsLeap(int64_t year) {
    return year % 4 == 0;
}

// Year by year: only for years a loop can count quickly.
int32_t ModelDayNumber(int64_t year, int64_t month, int64_t day) {
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int64_t days = 0;
    for (int64_t y = 2000; y < year; ++y)
        days += IsLeap(y) ? 366 : 365;
    for (int64_t m = 1; m < month && m <= 12; ++m)
        days += (m == 2 && IsLeap(year)) ? 29 : kMonthDays[m - 1];
    return static_cast<int32_t>(static_cast<uint32_t>(days + day));
}

void CheckNumbers(std::u16string_view text) {
    FUZZ_EXPECT(static_cast<uint32_t>(PowerClass::DigitsToInt(text)) ==
                    ModelPositional(text, u"0123456789"),
                "DigitsToInt");
    FUZZ_EXPECT(static_cast<uint32_t>(PowerClass::HexToInt(text)) ==
                    ModelPositional(text, u"0123456789abcdef"),
                "HexToInt");
}

void CheckDayNumber(std::u16string_view year, std::u16string_view month, std::u16string_view day) {
    // An absurd year must not take long: libFuzzer's -timeout catches a slow one.
    const int32_t number = PowerClass::DayNumber(year, month, day);
    const int64_t y = PowerClass::DigitsToInt(year);
    if (y <= 100000) {
        FUZZ_EXPECT(number == ModelDayNumber(y, PowerClass::DigitsToInt(month),
                                             PowerClass::DigitsToInt(day)),
                    "DayNumber");
    }
}

void CheckSplitJoin(std::u16string_view text, std::u16string_view separator) {
    PowerClass power;
    power.Split(text, separator);
    const std::vector<std::u16string> pieces = power.m_splitList;
    if (text.empty()) {
        FUZZ_EXPECT(pieces.empty(), "Split of nothing gave pieces");
        return;
    }
    if (separator.empty()) {
        FUZZ_EXPECT(pieces == std::vector<std::u16string>{std::u16string(text)},
                    "Split without a separator");
        return;
    }
    std::u16string rebuilt;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            rebuilt += separator.front();
        rebuilt += pieces[i];
        if (i + 1 < pieces.size()) {
            FUZZ_EXPECT(pieces[i].find(separator) == std::u16string::npos,
                        "a piece holds the separator");
        }
    }
    FUZZ_EXPECT(rebuilt == text, "Split's pieces do not make up the text");
    if (separator.size() == 1) {
        power.m_lineList = pieces;
        FUZZ_EXPECT(power.Join(separator) == text, "Join did not undo Split");
        FUZZ_EXPECT(power.m_lineList.empty(), "Join kept its lines");
    }
}

}  // namespace

// Input: chunks for a number text, a year, a month, a day and a separator (all UTF-16), then
// the text to split.
int CheckConversions(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const std::u16string number = Utf16Units(input.Chunk());
    const std::u16string year = Utf16Units(input.Chunk());
    const std::u16string month = Utf16Units(input.Chunk());
    const std::u16string day = Utf16Units(input.Chunk());
    const std::u16string separator = Utf16Units(input.Chunk());
    const std::u16string text = Utf16Units(input.Rest());
    CheckNumbers(number);
    CheckNumbers(text);
    CheckDayNumber(year, month, day);
    CheckSplitJoin(text, separator);
    if (!separator.empty())
        CheckSplitJoin(text, separator.substr(0, 1));
    return 0;
}

}  // namespace corvana::fuzz
