#include "store/LikeFunction.h"

#include <sqlite3.h>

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

std::string_view TextOf(sqlite3_value* value) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    if (text == nullptr)
        return {};
    return {text, static_cast<size_t>(sqlite3_value_bytes(value))};
}

void LikeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return;  // no result is NULL
    int escape = -1;
    if (argc == 3) {
        if (sqlite3_value_type(argv[2]) == SQLITE_NULL)
            return;
        const std::string_view escapeText = TextOf(argv[2]);
        if (escapeText.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = static_cast<unsigned char>(escapeText.front());
    }
    const std::string_view pattern = TextOf(argv[0]);
    const int limit =
        sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
    if (pattern.size() > static_cast<size_t>(limit)) {
        sqlite3_result_error(context, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    sqlite3_result_int(context, LikeMatches(pattern, TextOf(argv[1]), escape) ? 1 : 0);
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

bool RegisterLikeFunction(sqlite3* db) {
    constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (const int argumentCount : {2, 3}) {
        if (sqlite3_create_function(db, "like", argumentCount, kFlags, nullptr, &LikeFunction,
                                    nullptr, nullptr) != SQLITE_OK) {
            return false;
        }
    }
    return true;
}

}  // namespace corvana
