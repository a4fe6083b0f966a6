#include "list/Import.h"

#include "list/Export.h"
#include "list/FileDialogPlace.h"
#include "platform/Platform.h"
#include "services/Messages.h"
#include "services/TextFile.h"
#include "store/ReplacedCharacters.h"
#include "store/SQLite3PowerClass.h"

namespace corvana {
namespace {

constexpr int32_t kChangedLinesTexts[] = {570, 580, 590};
constexpr int32_t kImportDoneText = 600;
constexpr int32_t kImportFailedText = 610;
constexpr int kSemicolonsPerLine = kColumnCount - 1;

std::optional<std::u16string> AskForFile(std::u16string_view filter, std::u16string title) {
    PowerClass power;
    const auto path = ui::CurrentHost().OpenFile(
        {std::u16string(filter), FileDialogFolder(), u"", std::move(title)});
    if (!path || !power.FileExists(*path))
        return std::nullopt;
    NoteFileDialogChoice(*path);
    return path;
}

std::optional<std::vector<AddressTexts>> CsvRecords(const std::u16string& path,
                                                    const CTranslation& translation) {
    const auto bytes = CurrentPlatform().ReadFile(path);
    if (!bytes)
        return std::vector<AddressTexts>{};
    std::vector<std::u16string> lines = CsvEntryLines(*bytes);
    if (NormaliseCsvLines(lines)) {
        const std::u16string question = translation.GetText(kChangedLinesTexts[0]) + u"\n\n" +
                                        translation.GetText(kChangedLinesTexts[1]) + u"\n\n" +
                                        translation.GetText(kChangedLinesTexts[2]);
        if (ShowMessageText(translation, question, ui::Buttons::YesNo, ui::Icon::Exclamation) !=
            ui::Answer::Yes) {
            return std::nullopt;
        }
    }
    std::vector<AddressTexts> records;
    records.reserve(lines.size());
    for (const auto& line : lines)
        records.push_back(CsvFields(line));
    return records;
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

std::vector<std::u16string> CsvEntryLines(std::string_view bytes) {
    std::vector<std::u16string> lines = SplitTextLines(bytes);
    if (!lines.empty() && lines.front() == kCsvHeader)
        lines.erase(lines.begin());
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

bool NormaliseCsvLines(std::vector<std::u16string>& lines) {
    bool changed = false;
    for (auto& line : lines) {
        const int32_t semicolons = PowerClass::CountSemicolons(line);
        if (semicolons == kSemicolonsPerLine)
            continue;
        changed = true;
        if (semicolons < kSemicolonsPerLine) {
            line.append(kSemicolonsPerLine - semicolons, u';');
            continue;
        }
        size_t position = 0;
        for (int found = 0; found <= kSemicolonsPerLine; ++found) {
            position = line.find(u';', found == 0 ? 0 : position + 1);
        }
        line.resize(position);
    }
    return changed;
}

AddressTexts CsvFields(std::u16string_view line) {
    AddressTexts fields;
    size_t start = line.find(u';');
    start = start == std::u16string_view::npos ? line.size() : start + 1;
    for (int i = 0; i < kTextFieldCount; ++i) {
        const size_t end = std::min(line.find(u';', start), line.size());
        fields[i] = line.substr(std::min(start, line.size()), end - std::min(start, line.size()));
        start = end + 1;
    }
    return fields;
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
        AskForFile(csv ? u"CSV Databases (*.csv)|*.csv" : u"SQLite3 Databases (*.sqlite)|*.sqlite",
                   translation.GetText(ImportDialogTitle(source)));
    if (!path)
        return false;
    std::optional<std::vector<AddressTexts>> records;
    if (csv) {
        records = CsvRecords(*path, translation);
        if (!records)
            return false;  // the user declined the changed lines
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
