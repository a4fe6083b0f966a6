/*
 * Tests LikeMatches(pattern, text, escape), where escape -1 means none. A table pins down bytewise
 * matching with ASCII-only case folding, % runs, single-byte _ and escapes. A randomized
 * comparison checks agreement with SQLite's own LIKE on ASCII, and a many-% pattern checks that
 * matching does not backtrack exponentially.
 */
#include "store/LikeFunction.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>

#include <string>

namespace corvana {
namespace {

// "\xFC" and "\xF6" are single bytes, so _ stands for exactly one byte whatever the encoding.
TEST(LikeMatches, ComparesBytesWithAsciiCaseIgnored) {
    struct Case {
        const char* name;
        std::string pattern, text;
        int escape;
        bool matches;
    } cases[] = {
        {"same text", "Smith", "Smith", -1, true},
        {"ASCII case ignored", "sMiTh", "SmItH", -1, true},
        {"whole text only", "Smith", "Smithson", -1, false},
        {"empty matches empty", "", "", -1, true},
        {"empty pattern, some text", "", "a", -1, false},
        {"% alone", "%", "", -1, true},
        {"% at the end", "smith%", "Smithson", -1, true},
        {"% in the middle", "a%c", "abbbc", -1, true},
        {"% needs the end to match", "a%c", "abcd", -1, false},
        {"%% is one run", "a%%c", "ac", -1, true},
        {"retries the run", "%aab", "aaaab", -1, true},
        {"_ is one byte", "M_ller", "M\xFCller", -1, true},
        {"_ is not zero bytes", "M_ller", "Mller", -1, false},
        {"accented letters exact", "M\xF6ller", "M\xFCller", -1, false},
        {"no case folding beyond ASCII", "\xE4", "\xC4", -1, false},
        {"bytes from 0x80 exact", "\x80%", "\x80 5", -1, true},
        {"0x80 is no other byte", "\x80", "\xAC", -1, false},
        {"escaped %", "50\\%", "50%", '\\', true},
        {"escaped % is no run", "50\\%", "50 percent", '\\', false},
        {"escaped _", "a\\_b", "a_b", '\\', true},
        {"escaped _ is no wildcard", "a\\_b", "axb", '\\', false},
        {"escaped escape", "a\\\\b", "a\\b", '\\', true},
        {"escape at the end matches nothing", "a\\", "a", '\\', false},
        {"escaped letter ignores case", "\\A", "a", '\\', true},
        {"% as the escape", "a%%", "a%", '%', true},
        {"% as the escape is no run", "a%%", "abc", '%', false},
        {"no escape: backslash is a byte", "a\\%", "a\\bc", -1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LikeMatches(c.pattern, c.text, c.escape), c.matches) << c.name;
}

// Column 0 is LIKE without an escape and column 1 is LIKE with a backslash escape, so both modes
// are checked per pair.
TEST(LikeMatches, AgreesWithSqliteOnAsciiText) {
    // On ASCII, where SQLite's own LIKE reads the bytes right, both must agree.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_stmt* like = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT ?2 LIKE ?1, ?2 LIKE ?1 ESCAPE '\\';", -1, &like, nullptr),
        SQLITE_OK);
    // A fixed seed makes any failing pair repeat on every run.
    std::mt19937 random(11);
    // Only wildcards, the escape and letters in both cases, so the random pairs mostly exercise
    // the special cases.
    const std::string alphabet = "aAbB%_\\";
    auto text = [&](size_t maxLength) {
        // Length is drawn from 0 to maxLength inclusive, so empty patterns and texts occur too.
        std::string result(random() % (maxLength + 1), ' ');
        for (char& c : result)
            c = alphabet[random() % alphabet.size()];
        return result;
    };
    for (int i = 0; i < 20000; ++i) {
        const std::string pattern = text(6);
        const std::string subject = text(8);
        // No destructor is passed, so SQLite uses the bytes in place; pattern and subject outlive
        // the step.
        sqlite3_bind_text(like, 1, pattern.data(), static_cast<int>(pattern.size()), nullptr);
        sqlite3_bind_text(like, 2, subject.data(), static_cast<int>(subject.size()), nullptr);
        ASSERT_EQ(sqlite3_step(like), SQLITE_ROW);
        EXPECT_EQ(LikeMatches(pattern, subject, -1), sqlite3_column_int(like, 0) == 1)
            << "'" << subject << "' LIKE '" << pattern << "'";
        EXPECT_EQ(LikeMatches(pattern, subject, '\\'), sqlite3_column_int(like, 1) == 1)
            << "'" << subject << "' LIKE '" << pattern << "' ESCAPE '\\'";
        // Reset lets the statement be bound and stepped again in the next round.
        sqlite3_reset(like);
    }
    sqlite3_finalize(like);
    sqlite3_close(db);
}

TEST(LikeMatches, ManyRunsStayWithinPatternTimesText) {
    // A pattern that would take exponential time with naive backtracking.
    const std::string pattern = "%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%a%b";
    // Sixteen a-runs must each be placed before the text's final b, which 5000 a's never supply;
    // the test name expects work within pattern length times text length.
    EXPECT_FALSE(LikeMatches(pattern, std::string(5000, 'a'), -1));
    EXPECT_TRUE(LikeMatches(pattern, std::string(5000, 'a') + "b", -1));
}

}  // namespace
}  // namespace corvana
