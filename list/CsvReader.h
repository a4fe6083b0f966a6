#pragma once
// Reading CSV files as they come from this program, spreadsheets and other address books: the
// encoding and the field separator are detected, and fields follow RFC 4180 quoting (a field in
// "..." keeps separators, line breaks and doubled quotes). CR LF, LF and a lone CR all end a line
// outside quotes; inside quotes every character is kept as it is.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvana {

enum class CsvEncoding { Utf8WithBom, Utf8, Windows1252 };

struct CsvTable {
    CsvEncoding encoding = CsvEncoding::Windows1252;
    char16_t separator = u';';
    // One record a line (a quoted line break does not end a line); an empty line is a record of
    // one empty field. The line end after the last record adds no record.
    std::vector<std::vector<std::u16string>> records;
    // Set when a quoted field is never closed: the 1-based line where it opened. records then
    // holds nothing.
    size_t unclosedQuoteLine = 0;
};

// UTF-8 with a byte-order mark; UTF-8 when the bytes are well-formed UTF-8 and hold some
// character beyond ASCII; otherwise Windows-1252. A file whose first line is this program's own
// CSV header and that has no byte-order mark is Windows-1252 (the program writes it so, and any
// byte sequence is a valid Windows-1252 text).
CsvEncoding DetectCsvEncoding(std::string_view bytes);

// The one of ";", "," and tab that occurs most often outside quotes in the first line; ";" on a
// tie with it or when none occurs, "," before tab.
char16_t DetectCsvSeparator(std::u16string_view text);

// The records of text (already decoded), fields split at separator.
CsvTable ParseCsv(std::u16string_view text, char16_t separator);

// Hands each record of text to onRecord in order, without keeping them: the record's strings are
// reused for the next one, so onRecord copies or moves what it keeps. Returns 0, or the 1-based
// line where a quoted field opened that is never closed (the records before it were handed on).
size_t ForEachCsvRecord(std::u16string_view text, char16_t separator,
                        const std::function<void(std::vector<std::u16string>&)>& onRecord);

// The same over a file's bytes in their encoding (a byte-order mark skipped), each field decoded
// on its own, so the whole file is never held decoded.
size_t ForEachCsvRecord(std::string_view bytes, CsvEncoding encoding, char16_t separator,
                        const std::function<void(std::vector<std::u16string>&)>& onRecord);
// The records of a file's bytes as they stand (a byte-order mark skipped), for a caller that
// keeps bytes and decodes only what it must.
// onConsumed, when given, learns now and then how many bytes from the start are read for good:
// the reading never looks at them again.
size_t ForEachCsvByteRecord(std::string_view bytes, CsvEncoding encoding, char separator,
                            const std::function<void(std::vector<std::string>&)>& onRecord,
                            const std::function<void(size_t consumed)>& onConsumed = {});
// One field of such a record, decoded.
std::u16string DecodeCsvField(std::string_view field, CsvEncoding encoding);
// DetectCsvSeparator over a file's bytes in their encoding.
char16_t DetectCsvSeparator(std::string_view bytes, CsvEncoding encoding);

// Detects the encoding and separator of a file's bytes and parses it.
CsvTable ReadCsv(std::string_view bytes);

// The file's text without a byte-order mark, decoded as encoding says.
std::u16string DecodeCsv(std::string_view bytes, CsvEncoding encoding);

}  // namespace corvana
