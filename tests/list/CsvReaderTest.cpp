/*
 * Tests the CSV reader. ParseCsv splits UTF-16 text into records of fields by a given separator;
 * on an unclosed quote it gives that quote's line and no records. DetectCsvSeparator chooses the
 * separator from the first line, and DetectCsvEncoding chooses how to decode the bytes. ReadCsv
 * joins these steps and returns a CsvTable with the records, encoding and separator found.
 */
#include "list/CsvReader.h"

#include <gtest/gtest.h>

#include "list/Export.h"
#include "platform/Text.h"

namespace corvana {
namespace {

using Records = std::vector<std::vector<std::u16string>>;

// A quote opens a quoted section only at the start of a field, and text after a closing quote
// joins the field. CR LF, LF and a lone CR each end a line, and a final line end adds no record.
// Empty text gives no records, while an empty line gives one empty field.
TEST(CsvReader, ParsesQuotingLineEndsAndEmptyFields) {
    struct Case {
        const char* name;
        std::u16string text;
        char16_t separator;
        Records expected;
    } cases[] = {
        {"plain fields", u"a;b;c", u';', {{u"a", u"b", u"c"}}},
        {"CR LF, LF and lone CR end lines",
         u"a\r\nb\nc\rd",
         u';',
         {{u"a"}, {u"b"}, {u"c"}, {u"d"}}},
        {"the last line end adds no record", u"a;b\r\n", u';', {{u"a", u"b"}}},
        {"a separator in quotes", u"\"a;b\";c", u';', {{u"a;b", u"c"}}},
        {"doubled quotes", u"\"say \"\"hi\"\"\";x", u';', {{u"say \"hi\"", u"x"}}},
        {"line breaks in quotes are kept as they are",
         u"1;\"one\r\ntwo\nthree\rfour\"\r\n2;x",
         u';',
         {{u"1", u"one\r\ntwo\nthree\rfour"}, {u"2", u"x"}}},
        {"an empty quoted field", u"\"\";\"\"", u';', {{u"", u""}}},
        {"a quote inside an unquoted field is text", u"O\"Neil;b", u';', {{u"O\"Neil", u"b"}}},
        {"text after a closing quote joins the field", u"\"ab\"cd;e", u';', {{u"abcd", u"e"}}},
        {"empty lines are records of one empty field",
         u"a\r\n\r\n\nb",
         u';',
         {{u"a"}, {u""}, {u""}, {u"b"}}},
        {"trailing separators give empty fields",
         u"a;;\r\nb;",
         u';',
         {{u"a", u"", u""}, {u"b", u""}}},
        {"the other separators are text", u"a,b\tc;d", u';', {{u"a,b\tc", u"d"}}},
        {"comma separator", u"\"Smith, J\",b", u',', {{u"Smith, J", u"b"}}},
        {"tab separator", u"a\tb\t", u'\t', {{u"a", u"b", u""}}},
        {"an empty text has no records", u"", u';', {}},
        {"a quoted field at the very end", u"a;\"b\"", u';', {{u"a", u"b"}}},
    };
    for (const auto& c : cases) {
        const CsvTable table = ParseCsv(c.text, c.separator);
        EXPECT_EQ(table.unclosedQuoteLine, 0u) << c.name;
        EXPECT_EQ(table.records, c.expected) << c.name;
    }
}

TEST(CsvReader, AnUnclosedQuoteGivesItsLineAndNoRecords) {
    struct Case {
        const char* name;
        std::u16string text;
        size_t line;
    } cases[] = {
        {"in the first line", u"\"abc;def", 1},
        {"after quoted line breaks of an earlier field", u"a\r\n\"x\r\ny\";b\r\nc;\"open\r\nmore",
         4},
        {"after lone CR lines", u"a\rb\r\"c", 3},
        {"a doubled quote does not close", u"\"abc\"\"", 1},
    };
    for (const auto& c : cases) {
        const CsvTable table = ParseCsv(c.text, u';');
        EXPECT_EQ(table.unclosedQuoteLine, c.line) << c.name;
        EXPECT_TRUE(table.records.empty()) << c.name;
    }
}

// Separators in the first line are counted outside quotes, and the most frequent wins: in
// "a;b,c,d", two commas beat one semicolon. A tie goes to the semicolon, then to the comma, and a
// line with none gets the semicolon.
TEST(CsvReader, DetectsTheSeparatorInTheFirstLine) {
    struct Case {
        const char* name;
        std::u16string text;
        char16_t expected;
    } cases[] = {
        {"semicolons", u"a;b;c\r\nx,y,z,w,v", u';'},
        {"commas", u"First Name,Last Name,E-mail\r\n", u','},
        {"tabs", u"a\tb\tc", u'\t'},
        {"separators in quotes do not count", u"\"a,b,c,d\";x;y", u';'},
        {"more commas than semicolons", u"a;b,c,d", u','},
        {"a tie goes to the semicolon", u"a;b,c", u';'},
        {"a tie between comma and tab goes to the comma", u"a\tb,c", u','},
        {"none at all", u"abc", u';'},
        {"the program's own header", std::u16string(kCsvHeader), u';'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetectCsvSeparator(c.text), c.expected) << c.name;
}

// A byte-order mark means UTF-8 whatever follows. Without one, UTF-8 needs at least one multi-byte
// sequence and no cut, overlong or surrogate form; otherwise the bytes are read as Windows-1252.
// The same happens after the own header, even when the bytes look like UTF-8.
TEST(CsvReader, DetectsTheEncoding) {
    struct Case {
        const char* name;
        std::string bytes;
        CsvEncoding expected;
    } cases[] = {
        {"byte-order mark", "\xEF\xBB\xBFName\r\nJ\xC3\xBCrgen", CsvEncoding::Utf8WithBom},
        {"byte-order mark with invalid bytes after it", "\xEF\xBB\xBF\xFC",
         CsvEncoding::Utf8WithBom},
        {"well-formed UTF-8", "a;J\xC3\xBCrgen;\xE2\x82\xAC", CsvEncoding::Utf8},
        {"four-byte UTF-8", "\xF0\x9F\x98\x80", CsvEncoding::Utf8},
        {"ASCII only", "a;b;c", CsvEncoding::Windows1252},
        {"a Windows-1252 letter", "J\xFCrgen;M\xFCller", CsvEncoding::Windows1252},
        {"a cut UTF-8 sequence", "J\xC3", CsvEncoding::Windows1252},
        {"an overlong form", "\xC0\xAF", CsvEncoding::Windows1252},
        {"a UTF-8 surrogate", "\xED\xA0\x80", CsvEncoding::Windows1252},
        {"the own header keeps Windows-1252 for bytes that look like UTF-8",
         NarrowLow8(kCsvHeader) + "\r\n1;\xC3\xBC", CsvEncoding::Windows1252},
        {"the own header with a byte-order mark", "\xEF\xBB\xBF" + NarrowLow8(kCsvHeader),
         CsvEncoding::Utf8WithBom},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetectCsvEncoding(c.bytes), c.expected) << c.name;
}

TEST(CsvReader, ReadsAFileWithItsEncodingAndSeparator) {
    const CsvTable spreadsheet =
        ReadCsv("\xEF\xBB\xBF\"First Name\",Notes\r\nJ\xC3\xBCrgen,\"a, b\r\nc\"\r\n");
    EXPECT_EQ(spreadsheet.encoding, CsvEncoding::Utf8WithBom);
    EXPECT_EQ(spreadsheet.separator, u',');
    EXPECT_EQ(spreadsheet.records,
              (Records{{u"First Name", u"Notes"}, {u"J\u00FCrgen", u"a, b\r\nc"}}));

    // Every byte of a Windows-1252 file reads back as the character of that byte.
    std::string bytes = "a;";
    // Bytes 0x80 to 0xFF after "a;" form one field. Narrowing that field back must give the same
    // 128 bytes, so every byte maps to a character that narrows back to it.
    for (int b = 0x80; b <= 0xFF; ++b)
        bytes += static_cast<char>(b);
    const CsvTable legacy = ReadCsv(bytes);
    ASSERT_EQ(legacy.records.size(), 1u);
    EXPECT_EQ(legacy.encoding, CsvEncoding::Windows1252);
    EXPECT_EQ(NarrowCp1252(legacy.records[0][1]), bytes.substr(2));
}

}  // namespace
}  // namespace corvana
