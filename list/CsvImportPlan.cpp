#include "list/CsvImportPlan.h"

#include "list/CsvColumns.h"

namespace corvana {
namespace {

// Own layout: the fields 2..16 of a record, cut or padded.
void AddOwnEntry(const std::vector<std::u16string>& record, CsvImportPlan& plan) {
    plan.linesAdjusted = plan.linesAdjusted || record.size() != kColumnCount;
    AddressTexts& entry = plan.entries.emplace_back();
    const size_t count = std::min(record.size(), static_cast<size_t>(kColumnCount));
    for (size_t i = 1; i < count; ++i)
        entry[i - 1] = record[i];
}

std::u16string ColumnName(const CsvImportPlan& plan, size_t index,
                          std::u16string_view unnamedColumn) {
    if (index < plan.columnNames.size() && !plan.columnNames[index].empty())
        return plan.columnNames[index];
    std::u16string name(unnamedColumn);
    const size_t placeholder = name.find(u"%d");
    const std::u16string number = [&] {
        std::u16string digits;
        for (size_t n = index + 1; n > 0; n /= 10)
            digits.insert(digits.begin(), static_cast<char16_t>(u'0' + n % 10));
        return digits;
    }();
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

AddressTexts NamedEntry(const CsvImportPlan& plan, const std::vector<std::u16string>& record,
                        std::u16string_view unnamedColumn) {
    AddressTexts entry;
    std::u16string more;
    for (size_t i = 0; i < record.size(); ++i) {
        const std::u16string& value = record[i];
        if (value.empty())
            continue;
        const int field = i < plan.columnFields.size() ? plan.columnFields[i] : kUnknownColumn;
        if (field != kUnknownColumn && entry[field].empty()) {
            entry[field] = value;
            continue;
        }
        if (!more.empty())
            more += u"\r\n";
        more += ColumnName(plan, i, unnamedColumn) + u": " + value;
    }
    std::u16string& notes = entry[column::MoreInfo];
    if (!more.empty())
        notes += (notes.empty() ? u"" : u"\r\n") + more;
    return entry;
}

// Takes the records in order: the first decides the layout, each further one adds its entry.
class PlanBuilder {
public:
    explicit PlanBuilder(std::u16string_view unnamedColumn) : m_unnamedColumn(unnamedColumn) {}

    void Add(std::vector<std::u16string>& record) {
        if (!m_started) {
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
            AddOwnEntry(record, m_plan);
        } else if (!AllEmpty(record)) {
            m_plan.entries.push_back(NamedEntry(m_plan, record, m_unnamedColumn));
        }
    }
    CsvImportPlan& plan() { return m_plan; }

private:
    std::u16string_view m_unnamedColumn;
    bool m_started = false;
    CsvImportPlan m_plan;
};

}  // namespace

CsvImportPlan PlanCsvImport(CsvTable table, std::u16string_view unnamedColumn) {
    PlanBuilder builder(unnamedColumn);
    for (auto& record : table.records)
        builder.Add(record);
    CsvImportPlan& plan = builder.plan();
    plan.encoding = table.encoding;
    plan.separator = table.separator;
    plan.unclosedQuoteLine = table.unclosedQuoteLine;
    return std::move(plan);
}

CsvImportPlan PlanCsvBytes(std::string_view bytes, std::u16string_view unnamedColumn) {
    const CsvEncoding encoding = DetectCsvEncoding(bytes);
    const std::u16string text = DecodeCsv(bytes, encoding);
    const char16_t separator = DetectCsvSeparator(text);
    PlanBuilder builder(unnamedColumn);
    const size_t unclosed = ForEachCsvRecord(
        text, separator, [&](std::vector<std::u16string>& record) { builder.Add(record); });
    CsvImportPlan& plan = builder.plan();
    plan.encoding = encoding;
    plan.separator = separator;
    if (unclosed != 0) {
        plan = CsvImportPlan{};
        plan.encoding = encoding;
        plan.separator = separator;
        plan.unclosedQuoteLine = unclosed;
    }
    return std::move(plan);
}

}  // namespace corvana
