/*
 * Turns CSV records into address entries and a summary of what an import would store. PlanBuilder
 * takes the records one at a time. The first record decides whether the file uses the program's
 * own column order or a named header. Each later record becomes an entry through OwnEntry or
 * NamedEntry; it is counted, kept in the plan's entries up to a limit and, on request, narrowed
 * into storedRows. PlanCsvImport feeds the builder an already parsed table, while PlanCsvBytes
 * feeds it records straight from the file's bytes and decodes a record only when it must.
 */
#include "list/CsvImportPlan.h"

#include "list/CsvColumns.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

namespace corvana {
namespace {

// Own layout: the fields 2..16 of a record, cut or padded.
void OwnEntry(const std::vector<std::u16string>& record, AddressTexts& entry) {
    // Only the first kColumnCount fields are read, so longer records are cut, and starting at 1
    // skips the first field. For a record of 5 fields, record[1..4] fill entry[0..3] and entry[4]
    // onwards are cleared.
    const size_t count = std::min(record.size(), static_cast<size_t>(kColumnCount));
    for (size_t i = 1; i < count; ++i)
        entry[i - 1] = record[i];
    // Starting at max(count, 1) keeps i - 1 from going below zero for a record with no field at
    // all, where count is 0; every text is then cleared.
    for (size_t i = std::max<size_t>(count, 1); i < kColumnCount; ++i)
        entry[i - 1].clear();
}

std::u16string ColumnName(const CsvImportPlan& plan, size_t index,
                          std::u16string_view unnamedColumn) {
    // A column's header name is used when it has one; a column past the header, or one with an
    // empty name, gets a name made from unnamedColumn.
    if (index < plan.columnNames.size() && !plan.columnNames[index].empty())
        return plan.columnNames[index];
    std::u16string name(unnamedColumn);
    const size_t placeholder = name.find(u"%d");
    // The 1-based column number as digits, built from the lowest digit up; index + 1 is never 0,
    // so there is at least one digit, and index 19 gives "20".
    const std::u16string number = [&] {
        std::u16string digits;
        for (size_t n = index + 1; n > 0; n /= 10)
            digits.insert(digits.begin(), static_cast<char16_t>(u'0' + n % 10));
        return digits;
    }();
    // Without a "%d" the number follows after a space, so "Column" at index 2 gives "Column 3";
    // otherwise the first "%d" is replaced, so "Column %d" also gives "Column 3".
    if (placeholder == std::u16string::npos)
        return name + u' ' + number;
    return name.replace(placeholder, 2, number);
}

bool AllEmpty(const std::vector<std::u16string>& record) {
    for (const auto& field : record) {
        if (!field.empty())
            return false;
    }
    return true;
}

void NamedEntry(const CsvImportPlan& plan, const std::vector<std::u16string>& record,
                std::u16string_view unnamedColumn, AddressTexts& entry) {
    // The entry is reused from record to record, so every text is cleared first.
    for (auto& text : entry)
        text.clear();
    std::u16string more;
    for (size_t i = 0; i < record.size(); ++i) {
        const std::u16string& value = record[i];
        if (value.empty())
            continue;
        // Values beyond the header's columns count as unknown.
        const int field = i < plan.columnFields.size() ? plan.columnFields[i] : kUnknownColumn;
        // A field takes only the first non-empty value mapped to it. A later value for the same
        // field, like any value of an unknown column, becomes a "name: value" line for MoreInfo,
        // and these lines are joined by CR LF.
        if (field != kUnknownColumn && entry[field].empty()) {
            entry[field] = value;
            continue;
        }
        if (!more.empty())
            more += u"\r\n";
        more += ColumnName(plan, i, unnamedColumn) + u": " + value;
    }
    std::u16string& notes = entry[column::MoreInfo];
    // The collected lines go after any MoreInfo text a column already filled, separated by CR LF.
    if (!more.empty())
        notes += (notes.empty() ? u"" : u"\r\n") + more;
}

bool HasText(const AddressTexts& entry) {
    return std::any_of(entry.begin(), entry.end(), [](const auto& text) { return !text.empty(); });
}

// Takes the records in order: the first decides the layout, each further one makes its entry,
// which is counted and kept in the plan (up to a limit) or handed on.
class PlanBuilder {
public:
    PlanBuilder(std::u16string_view unnamedColumn, size_t keepEntries, bool keepStored = false)
        : m_unnamedColumn(unnamedColumn), m_keepEntries(keepEntries), m_keepStored(keepStored) {
        // Each stored row has kTextFieldCount cells.
        if (keepStored)
            m_plan.storedRows = ui::TextRows(kTextFieldCount);
    }

    void Add(std::vector<std::u16string>& record) {
        if (!m_started) {
            // Only the first record is checked for a header. The program's own header is dropped,
            // and a recognised named header switches the layout and supplies column names and
            // fields instead of an entry. Any other first record stays an entry of the own layout.
            m_started = true;
            if (IsOwnCsvHeader(record))
                return;
            if (const auto header = HeaderFields(record)) {
                m_plan.layout = CsvLayout::Named;
                m_plan.columnNames = record;
                m_plan.columnFields = *header;
                return;
            }
        }
        if (m_plan.layout == CsvLayout::Own) {
            // Once any record has a field count other than kColumnCount, the flag stays set.
            m_plan.linesAdjusted = m_plan.linesAdjusted || record.size() != kColumnCount;
            OwnEntry(record, m_entry);
        } else if (!AllEmpty(record)) {
            NamedEntry(m_plan, record, m_unnamedColumn, m_entry);
        } else {
            return;
        }
        ++m_plan.entryCount;
        m_plan.anyText = m_plan.anyText || HasText(m_entry);
        // The entry is counted and checked for text even when entries is full, so entryCount and
        // anyText cover the whole file.
        if (m_plan.entries.size() < m_keepEntries)
            m_plan.entries.push_back(m_entry);
        if (m_keepStored)
            KeepStored();
    }
    // A record as the file's bytes. Entries of the program's own layout that only need keeping
    // as stored bytes skip decoding: a Windows-1252 field, or a UTF-8 field of plain ASCII, is
    // already what the store would make of it.
    void AddBytes(std::vector<std::string>& record, CsvEncoding encoding) {
        // The byte path applies only after the first record has settled the layout, only to the
        // own layout, only when stored rows are wanted and only once entries needs no more decoded
        // entries. Every other record goes through Add.
        if (m_started && m_plan.layout == CsvLayout::Own && m_keepStored &&
            m_plan.entries.size() >= m_keepEntries && StoredAsTheyAre(record, encoding)) {
            AddOwnBytes(record);
            return;
        }
        // m_decoded is reused so its strings keep their storage across records.
        m_decoded.resize(record.size());
        for (size_t i = 0; i < record.size(); ++i)
            m_decoded[i] = DecodeCsvField(record[i], encoding);
        Add(m_decoded);
    }
    CsvImportPlan& plan() { return m_plan; }

private:
    static bool StoredAsTheyAre(const std::vector<std::string>& record, CsvEncoding encoding) {
        // For UTF-8, only a record of pure ASCII bytes qualifies, because those bytes read the
        // same in Windows-1252. Any byte from 0x80 up needs decoding and narrowing.
        if (encoding == CsvEncoding::Windows1252)
            return true;
        return std::all_of(record.begin(), record.end(), [](const std::string& field) {
            return std::all_of(field.begin(), field.end(),
                               [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
        });
    }

    // OwnEntry and KeepStored over bytes: the fields 2..16, cut or padded, without NULs.
    void AddOwnBytes(std::vector<std::string>& record) {
        // Mirrors the own-layout part of Add with the same flag, count and text check. Fields
        // missing from the record stay empty cells, and fields past kColumnCount are dropped.
        m_plan.linesAdjusted = m_plan.linesAdjusted || record.size() != kColumnCount;
        ++m_plan.entryCount;
        std::array<std::string_view, kTextFieldCount> stored{};
        for (size_t i = 1; i < kColumnCount; ++i) {
            if (i < record.size() && !record[i].empty()) {
                m_plan.anyText = true;
                std::erase(record[i], '\0');
                stored[i - 1] = record[i];
            }
        }
        // A failed append marks the plan as too large, and reading goes on.
        if (!m_plan.storedRows.AppendRow(stored.data()))
            m_plan.tooLarge = true;
    }

    // The entry as the address book will store it, narrowed as the store narrows texts.
    void KeepStored() {
        // Each text is stripped of NULs and then narrowed; characters that Windows-1252 cannot
        // hold are collected in replacedCharacters.
        for (std::u16string& text : m_entry) {
            std::erase(text, u'\0');
            if (!m_plan.storedRows.AppendCell(NarrowCp1252(text, &m_plan.replacedCharacters)))
                m_plan.tooLarge = true;
        }
    }

    // A view: the caller's unnamedColumn text must outlive the builder.
    std::u16string_view m_unnamedColumn;
    size_t m_keepEntries;
    bool m_keepStored;
    bool m_started = false;
    CsvImportPlan m_plan;
    AddressTexts m_entry;
    std::vector<std::u16string> m_decoded;
};

}  // namespace

CsvImportPlan PlanCsvImport(CsvTable table, std::u16string_view unnamedColumn) {
    // No limit on kept entries and no stored rows.
    PlanBuilder builder(unnamedColumn, SIZE_MAX);
    for (auto& record : table.records)
        builder.Add(record);
    CsvImportPlan& plan = builder.plan();
    plan.encoding = table.encoding;
    plan.separator = table.separator;
    plan.unclosedQuoteLine = table.unclosedQuoteLine;
    // plan is a reference into the builder, so it is moved out rather than copied.
    return std::move(plan);
}

CsvImportPlan PlanCsvBytes(std::string_view bytes, std::u16string_view unnamedColumn,
                           size_t keepEntries, bool keepStored,
                           const std::function<void(size_t consumed)>& onConsumed) {
    const CsvEncoding encoding = DetectCsvEncoding(bytes);
    const char16_t separator = DetectCsvSeparator(bytes, encoding);
    PlanBuilder builder(unnamedColumn, keepEntries, keepStored);
    if (keepStored) {
        // Room for every entry at once: the entries' text is never longer than the file, and a
        // file has at most one entry a line. Room never written to costs no memory.
        const auto lines = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
        builder.plan().storedRows.Reserve(lines, bytes.size());
    }
    // The separator is one of ";", "," and tab, all ASCII, so the cast to char keeps it intact for
    // the byte reader.
    const size_t unclosed = ForEachCsvByteRecord(
        bytes, encoding, static_cast<char>(separator),
        [&](std::vector<std::string>& record) { builder.AddBytes(record, encoding); }, onConsumed);
    CsvImportPlan& plan = builder.plan();
    plan.encoding = encoding;
    plan.separator = separator;
    // A never-closed quote discards everything planned so far, in the same way ReadCsv discards
    // its records. Only the encoding, the separator and the quote's line remain.
    if (unclosed != 0) {
        plan = CsvImportPlan{};
        plan.encoding = encoding;
        plan.separator = separator;
        plan.unclosedQuoteLine = unclosed;
    }
    return std::move(plan);
}

}  // namespace corvana
