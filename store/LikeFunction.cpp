#include "store/LikeFunction.h"

namespace corvana {
namespace {

constexpr char kAnyRun = '%';
constexpr char kAnyOne = '_';

// ASCII letters in lower case; every other byte as it is.
unsigned char Folded(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 'A' && value <= 'Z' ? static_cast<unsigned char>(value + ('a' - 'A')) : value;
}

// A pattern byte that stands for itself.
bool IsPlain(char byte, int escape) {
    return byte != kAnyRun && byte != kAnyOne && static_cast<unsigned char>(byte) != escape;
}

}  // namespace

bool LikeMatches(std::string_view pattern, std::string_view text, int escape) {
    // Greedy matching that returns to the last "%" on a mismatch: a later "%" only ever needs
    // the shortest run that lets the rest match, so no earlier choice needs revisiting and the
    // work stays within pattern length x text length.
    size_t p = 0;
    size_t t = 0;
    size_t afterRun = std::string_view::npos;  // pattern position after the last "%"
    size_t runEnd = 0;                         // where the text that "%" covers ends so far
    while (t < text.size()) {
        if (p < pattern.size()) {
            const char current = pattern[p];
            if (escape >= 0 && static_cast<unsigned char>(current) == escape) {
                if (p + 1 < pattern.size() && Folded(pattern[p + 1]) == Folded(text[t])) {
                    p += 2;
                    ++t;
                    continue;
                }
            } else if (current == kAnyRun) {
                afterRun = ++p;
                runEnd = t;
                continue;
            } else if (current == kAnyOne || Folded(current) == Folded(text[t])) {
                ++p;
                ++t;
                continue;
            }
        }
        if (afterRun == std::string_view::npos)
            return false;
        p = afterRun;
        t = ++runEnd;
        // When a plain byte follows the "%", the run can only end before a byte equal to it.
        if (p < pattern.size() && IsPlain(pattern[p], escape)) {
            const unsigned char wanted = Folded(pattern[p]);
            while (t < text.size() && Folded(text[t]) != wanted)
                ++t;
            runEnd = t;
        }
    }
    while (p < pattern.size() && pattern[p] == kAnyRun &&
           !(escape >= 0 && static_cast<unsigned char>(kAnyRun) == escape)) {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace corvana
