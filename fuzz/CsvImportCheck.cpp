// CSV import: the records, encoding and separator of any file, and the entries planned from them.
// Records written back with RFC 4180 quoting read back the same; an own-layout plan holds the
// fields 2..16 of every record (padded), an adjusted-lines flag exactly when a record has not
// sixteen fields; a named plan never loses a value (each is in its field or in the notes); the
// entries written by the program's own CSV export read back exactly.

#include <algorithm>

#include "fuzz/FuzzEnvironment.h"
#include "list/CsvColumns.h"
#include "list/CsvImportPlan.h"
#include "list/CsvReader.h"
#include "list/Export.h"
#include "platform/Text.h"

namespace corvana::fuzz {
namespace {

using Records = std::vector<std::vector<std::u16string>>;

// Joins each record's fields with the separator, each passed through CsvQuoted, and ends every
// record (the last too) with CRLF. For example, {"a","b"} with ';' gives CsvQuoted("a") ;
// CsvQuoted("b") CRLF, and an empty record gives a bare CRLF.
std::u16string Written(const Records& records, char16_t separator) {
    std::u16string text;
    for (const auto& record : records) {
        for (size_t i = 0; i < record.size(); ++i) {
            if (i > 0)
                text += separator;
            text += CsvQuoted(record[i], separator);
        }
        text += u"\r\n";
    }
    return text;
}

// Decoding with the chosen encoding and narrowing back must give the bytes again, which shows the
// decode lost nothing.
void CheckEncoding(std::string_view bytes, const CsvTable& table) {
    const std::u16string text = DecodeCsv(bytes, table.encoding);
    if (table.encoding == CsvEncoding::Windows1252)
        FUZZ_EXPECT(NarrowCp1252(text) == bytes, "a Windows-1252 byte did not read back");
    if (table.encoding == CsvEncoding::Utf8)
        FUZZ_EXPECT(ToUtf8(text) == bytes, "UTF-8 chosen for bytes that are not UTF-8");
    FUZZ_EXPECT(table.separator == u';' || table.separator == u',' || table.separator == u'\t',
                "an unknown separator");
}

// Own layout: a first record that IsOwnCsvHeader recognises is skipped. Entry e comes from record
// e+skipped, and field f from column f+1, since column 0 is dropped. A record "7","Ann","Lee"
// gives fields Ann, Lee and empties after them, and it sets the adjusted flag because it has too
// few columns.
void CheckOwnPlan(const CsvTable& table, const CsvImportPlan& plan) {
    const size_t skipped = IsOwnCsvHeader(table.records.front()) ? 1 : 0;
    FUZZ_EXPECT(plan.entries.size() == table.records.size() - skipped, "entries lost or added");
    bool adjusted = false;
    for (size_t e = 0; e < plan.entries.size(); ++e) {
        const auto& record = table.records[e + skipped];
        // Latches once any record's width differs from kColumnCount.
        adjusted = adjusted || record.size() != kColumnCount;
        for (size_t f = 0; f < kTextFieldCount; ++f) {
            const std::u16string expected = f + 1 < record.size() ? record[f + 1] : u"";
            FUZZ_EXPECT(plan.entries[e][f] == expected, "a field not taken from its place");
        }
    }
    FUZZ_EXPECT(adjusted == plan.linesAdjusted, "adjusted lines misreported");
}

// Named layout: the first record is the heading row, so r starts at 1. Records made only of empty
// fields yield no entry. Each value must appear inside some field, which allows a value folded
// into the notes. An empty value always passes, because find("") is 0.
void CheckNamedPlan(const CsvTable& table, const CsvImportPlan& plan) {
    size_t entry = 0;
    for (size_t r = 1; r < table.records.size(); ++r) {
        const auto& record = table.records[r];
        if (std::all_of(record.begin(), record.end(), [](const auto& f) { return f.empty(); }))
            continue;
        FUZZ_EXPECT(entry < plan.entries.size(), "an entry lost");
        const AddressTexts& texts = plan.entries[entry++];
        for (const auto& value : record) {
            const bool kept = std::any_of(texts.begin(), texts.end(), [&](const auto& field) {
                return field.find(value) != std::u16string::npos;
            });
            FUZZ_EXPECT(kept, "a value lost");
        }
    }
    // Equality at the end shows the plan has no entries beyond the records read.
    FUZZ_EXPECT(entry == plan.entries.size(), "an entry added");
}

// The entries written as the program's own CSV (as the export writes a row) read back exactly.
void CheckOwnRoundTrip(const CsvImportPlan& plan) {
    // The empty first row stands for the header line, so records[e+1] lines up with
    // back.entries[e].
    Records records = {{}};
    for (const auto& entry : plan.entries) {
        // Every row starts with "1" in the number column, which the own layout skips on reading.
        std::vector<std::u16string> record = {u"1"};
        for (const auto& field : entry)
            record.push_back(WidenCp1252(NarrowCp1252(field)));
        records.push_back(std::move(record));
    }
    // The header is followed by rows joined by ';' with every field quoted. Each row is narrowed
    // to Windows-1252 and ended with CRLF.
    std::string bytes = NarrowLow8(kCsvHeader) + "\r\n";
    for (size_t r = 1; r < records.size(); ++r) {
        std::u16string line;
        for (size_t i = 0; i < records[r].size(); ++i)
            line += (i > 0 ? u";" : u"") + CsvQuoted(records[r][i], u';');
        bytes += NarrowCp1252(line) + "\r\n";
    }
    // Read back through ReadCsv and PlanCsvImport, the same path an import takes.
    const CsvImportPlan back = PlanCsvImport(ReadCsv(bytes), u"Column %d");
    FUZZ_EXPECT(back.unclosedQuoteLine == 0 && back.layout == CsvLayout::Own,
                "the own export does not read back as own CSV");
    FUZZ_EXPECT(back.entries.size() == plan.entries.size() && !back.linesAdjusted,
                "the own export reads back with other entries");
    for (size_t e = 0; e < back.entries.size(); ++e) {
        for (size_t f = 0; f < kTextFieldCount; ++f)
            FUZZ_EXPECT(back.entries[e][f] == records[e + 1][f + 1], "a field changed");
    }
}

}  // namespace

// Input: the CSV file's content.
int CheckCsvImport(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const CsvTable table = ReadCsv(bytes);
    CheckEncoding(bytes, table);
    // With an unclosed quote, ReadCsv gives no records, and the plan made straight from the bytes
    // must report the same line with no entries. Nothing more is checked.
    if (table.unclosedQuoteLine != 0) {
        FUZZ_EXPECT(table.records.empty(), "records beside an unclosed quote");
        const CsvImportPlan streamed = PlanCsvBytes(bytes, u"Column %d");
        FUZZ_EXPECT(
            streamed.unclosedQuoteLine == table.unclosedQuoteLine && streamed.entries.empty(),
            "the plan of the bytes misses the unclosed quote");
        return 0;
    }
    // Records written back with the detected separator and parsed with that same separator must
    // come out identical.
    const CsvTable again = ParseCsv(Written(table.records, table.separator), table.separator);
    FUZZ_EXPECT(again.unclosedQuoteLine == 0 && again.records == table.records,
                "records written back read differently");

    const CsvImportPlan plan = PlanCsvImport(table, u"Column %d");
    // The plan made straight from the bytes must agree with the two-step ReadCsv plus
    // PlanCsvImport on entries, layout, adjusted flag and column fields.
    const CsvImportPlan streamed = PlanCsvBytes(bytes, u"Column %d");
    FUZZ_EXPECT(streamed.entries == plan.entries && streamed.layout == plan.layout &&
                    streamed.linesAdjusted == plan.linesAdjusted &&
                    streamed.columnFields == plan.columnFields,
                "the plan of the bytes differs from the plan of the records");
    // Returns early because CheckOwnPlan reads records.front().
    if (table.records.empty()) {
        FUZZ_EXPECT(plan.entries.empty(), "entries from no records");
        return 0;
    }
    if (plan.layout == CsvLayout::Own) {
        CheckOwnPlan(table, plan);
    } else {
        CheckNamedPlan(table, plan);
    }
    // Runs for both layouts, since it uses only the planned entries.
    CheckOwnRoundTrip(plan);
    return 0;
}

}  // namespace corvana::fuzz
