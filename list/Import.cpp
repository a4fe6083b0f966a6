#include "list/Import.h"

#include <algorithm>

#include "list/CCsvImportPreview.h"
#include "platform/Platform.h"
#include "services/Messages.h"
#include "store/ReplacedCharacters.h"
#include "store/SQLite3PowerClass.h"

namespace corvana {
namespace {

constexpr int32_t kChangedLinesTexts[] = {570, 580, 590};
constexpr int32_t kImportDoneText = 600;
constexpr int32_t kImportFailedText = 610;
constexpr int32_t kUnclosedQuoteText = 1047;
constexpr int32_t kNoEntriesText = 1048;
constexpr int32_t kColumnNumberText = 1049;

std::optional<std::u16string> AskForFile(std::u16string_view filter) {
    PowerClass power;
    const auto path =
        ui::CurrentHost().OpenFile({std::u16string(filter), power.ProgramFolder(), u""});
    if (!path || !power.FileExists(*path))
        return std::nullopt;
    return path;
}

// Shows the message of a text with one "%d", filled with number.
void ShowNumberedMessage(const CTranslation& translation, int32_t textId, size_t number) {
    std::u16string text = translation.GetText(textId);
    const size_t placeholder = text.find(u"%d");
    if (placeholder != std::u16string::npos)
        text.replace(placeholder, 2, PowerClass::IntToText(static_cast<int32_t>(number)));
    ShowMessageText(translation, text);
}

// The entries of the CSV file once the user agreed; nothing when the file cannot be imported
// (after its message) or the user stopped.
std::optional<std::vector<AddressTexts>> CsvRecords(const std::u16string& path,
                                                    const CTranslation& translation) {
    const auto bytes = CurrentPlatform().ReadFile(path);
    if (!bytes)
        return std::vector<AddressTexts>{};
    CsvImportPlan plan = PlanCsvFile(*bytes, translation);
    if (plan.unclosedQuoteLine != 0) {
        ShowNumberedMessage(translation, kUnclosedQuoteText, plan.unclosedQuoteLine);
        return std::nullopt;
    }
    if (HoldsNoEntries(plan)) {
        ShowMessage(translation, kNoEntriesText);
        return std::nullopt;
    }
    if (!CCsvImportPreview::Confirm(plan, translation))
        return std::nullopt;
    if (plan.linesAdjusted) {
        const std::u16string question = translation.GetText(kChangedLinesTexts[0]) + u"\n\n" +
                                        translation.GetText(kChangedLinesTexts[1]) + u"\n\n" +
                                        translation.GetText(kChangedLinesTexts[2]);
        if (ShowMessageText(translation, question, ui::Buttons::YesNo, ui::Icon::Exclamation) !=
            ui::Answer::Yes) {
            return std::nullopt;
        }
    }
    return std::move(plan.entries);
}

// The rows of a database file of our kind, read without changing it; nothing when it is not one.
std::optional<std::vector<AddressTexts>> DatabaseRecords(const std::u16string& path) {
    SQLite3PowerClass source;
    if (!source.Select(path, kAddressTable, u"", u"", DatabaseAccess::ReadOnly) ||
        source.m_columnNames.size() != kColumnCount || source.m_values.size() % kColumnCount != 0) {
        return std::nullopt;
    }
    std::vector<AddressTexts> records;
    records.reserve(source.m_rowCount);
    for (int32_t row = 0; row < source.m_rowCount; ++row) {
        records.push_back(
            AddressRecord::FromRow(source.m_values, source.m_columnCount, row)->texts);
    }
    return records;
}

}  // namespace

CsvImportPlan PlanCsvFile(std::string_view bytes, const CTranslation& translation) {
    return PlanCsvBytes(bytes, translation.GetText(kColumnNumberText));
}

bool HoldsNoEntries(const CsvImportPlan& plan) {
    return std::all_of(plan.entries.begin(), plan.entries.end(), [](const AddressTexts& entry) {
        return std::all_of(entry.begin(), entry.end(),
                           [](const std::u16string& text) { return text.empty(); });
    });
}

bool AppendEntries(std::u16string_view databasePath, const std::vector<AddressTexts>& records,
                   std::u16string* replaced) {
    SQLite3PowerClass store;
    // The new numbers follow the true count; a count that did not run (locked) would give
    // numbers the table already holds.
    if (!store.CountRows(databasePath, kAddressTable) || !store.m_statementRan)
        return false;
    const bool added = store.AppendRecords(databasePath, records, NextEntryId(store.m_rowCount)) ==
                       TransactionResult::Committed;
    if (added && replaced != nullptr)
        *replaced = store.m_replacedCharacters;
    return added;
}

bool ImportAddresses(ImportSource source, std::u16string_view dataFolder,
                     const CTranslation& translation) {
    const bool csv = source == ImportSource::CsvFile;
    const auto path =
        AskForFile(csv ? u"CSV Databases (*.csv)|*.csv" : u"SQLite3 Databases (*.sqlite)|*.sqlite");
    if (!path)
        return false;
    std::optional<std::vector<AddressTexts>> records;
    if (csv) {
        records = CsvRecords(*path, translation);
        if (!records)
            return false;  // not importable (already said) or the user stopped
    } else {
        records = DatabaseRecords(*path);
    }
    std::u16string replaced;
    if (!records || records->empty() ||
        !AppendEntries(DatabaseFilePath(dataFolder), *records, &replaced)) {
        ShowMessage(translation, kImportFailedText);
        return false;
    }
    ShowMessage(translation, kImportDoneText);
    ReportReplacedCharacters(translation, replaced);
    return true;
}

}  // namespace corvana
