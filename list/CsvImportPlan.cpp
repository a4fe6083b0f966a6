#include "list/CsvImportPlan.h"

#include "list/CsvColumns.h"

namespace corvana {
namespace {

void PlanOwnLayout(const CsvTable& table, CsvImportPlan& plan) {
    auto record = table.records.begin();
    if (record != table.records.end() && IsOwnCsvHeader(*record))
        ++record;
    plan.entries.reserve(static_cast<size_t>(table.records.end() - record));
    for (; record != table.records.end(); ++record) {
        plan.linesAdjusted = plan.linesAdjusted || record->size() != kColumnCount;
        AddressTexts& entry = plan.entries.emplace_back();
        const size_t count = std::min(record->size(), static_cast<size_t>(kColumnCount));
        for (size_t i = 1; i < count; ++i)
            entry[i - 1] = (*record)[i];
    }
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

}  // namespace

CsvImportPlan PlanCsvImport(const CsvTable& table, std::u16string_view unnamedColumn) {
    CsvImportPlan plan;
    plan.encoding = table.encoding;
    plan.separator = table.separator;
    plan.unclosedQuoteLine = table.unclosedQuoteLine;
    if (table.records.empty())
        return plan;
    const auto header =
        IsOwnCsvHeader(table.records.front()) ? std::nullopt : HeaderFields(table.records.front());
    if (!header) {
        PlanOwnLayout(table, plan);
        return plan;
    }
    plan.layout = CsvLayout::Named;
    plan.columnNames = table.records.front();
    plan.columnFields = *header;
    plan.entries.reserve(table.records.size() - 1);
    for (size_t r = 1; r < table.records.size(); ++r) {
        if (!AllEmpty(table.records[r]))
            plan.entries.push_back(NamedEntry(plan, table.records[r], unnamedColumn));
    }
    return plan;
}

}  // namespace corvana
