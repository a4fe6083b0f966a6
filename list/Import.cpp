#include "list/Import.h"

#include <algorithm>
#include <array>
#include <functional>

#include "list/CCsvImportPreview.h"
#include "list/Export.h"
#include "list/FileDialogPlace.h"
#include "list/VcardFile.h"
#include "platform/Platform.h"
#include "services/Messages.h"
#include "store/ReplacedCharacters.h"
#include "store/SQLite3PowerClass.h"
#include "ui/Progress.h"

namespace corvana {
namespace {

constexpr int32_t kChangedLinesTexts[] = {570, 580, 590};
constexpr int32_t kImportDoneText = 600;
constexpr int32_t kImportFailedText = 610;
constexpr int32_t kUnclosedQuoteText = 1047;
constexpr int32_t kNoEntriesText = 1048;
constexpr int32_t kColumnNumberText = 1049;
constexpr int32_t kImportProgressText = 1100;
constexpr int32_t kImportCancelledText = 1101;
// The entries of a CSV file the preview shows.
constexpr size_t kPreviewEntries = CCsvImportPreview::kShownEntries;

std::optional<std::u16string> AskForFile(std::u16string_view filter, std::u16string title) {
    PowerClass power;
    const auto path = ui::CurrentHost().OpenFile(
        {std::u16string(filter), FileDialogFolder(), u"", std::move(title)});
    if (!path || !power.FileExists(*path))
        return std::nullopt;
    NoteFileDialogChoice(*path);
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

// What the CSV file will store once the user agreed; nothing when the file cannot be imported
// (after its message) or the user stopped. The plan keeps the entries the preview shows and
// every entry as the bytes it stores; bytes is used up on the way and must not be read again.
std::optional<CsvImportPlan> ConfirmedCsvPlan(std::string_view bytes,
                                              const CTranslation& translation) {
    // The file's bytes are given back as the plan takes them in: the plan and the whole file are
    // never held at once.
    CsvImportPlan plan =
        PlanCsvBytes(bytes, translation.GetText(kColumnNumberText), kPreviewEntries, true,
                     [&](size_t consumed) { Platform::ReleaseUsedBytes(bytes.data(), consumed); });
    if (plan.unclosedQuoteLine != 0) {
        ShowNumberedMessage(translation, kUnclosedQuoteText, plan.unclosedQuoteLine);
        return std::nullopt;
    }
    if (plan.tooLarge) {
        ShowMessage(translation, kImportFailedText);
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
    return plan;
}

using Appended = AppendOutcome;

// Appends what produce hands over after the existing entries, while progress (which the user can
// cancel: then nothing is added) shows the work.
Appended AppendWithProgress(std::u16string_view databasePath, ui::Progress& progress,
                            const std::function<bool(SQLite3PowerClass::RecordAppender&)>& produce,
                            std::u16string& replaced) {
    SQLite3PowerClass store;
    // The new numbers follow the true count; a count that did not run (locked) would give
    // numbers the table already holds.
    if (!store.CountRows(databasePath, kAddressTable) || !store.m_statementRan)
        return Appended::Failed;
    const TransactionResult result =
        store.AppendRecords(databasePath, produce, NextEntryId(store.m_rowCount));
    if (progress.cancelled())
        return Appended::Cancelled;
    if (result != TransactionResult::Committed)
        return Appended::Failed;
    replaced = store.m_replacedCharacters;
    return Appended::Committed;
}

Appended AppendStoredRows(std::u16string_view databasePath, const ui::TextRows& rows,
                          const CTranslation& translation, std::u16string& replaced) {
    const auto total = static_cast<size_t>(rows.RowCount());
    ui::Progress progress(translation.GetText(kImportProgressText), true);
    return AppendWithProgress(
        databasePath, progress,
        [&](SQLite3PowerClass::RecordAppender& appender) {
            std::array<std::string_view, kTextFieldCount> cells;
            for (int row = 0; row < rows.RowCount(); ++row) {
                for (int c = 0; c < kTextFieldCount; ++c)
                    cells[c] = rows.Bytes(row, c);
                if (!appender.AddStored(cells) || !progress.Step(row + 1, total))
                    return false;
            }
            return progress.Step(total, total);
        },
        replaced);
}

// The entries of a database file of our kind, read without changing it, as the bytes it holds;
// nothing when it is not one.
std::optional<ui::TextRows> DatabaseRows(const std::u16string& path) {
    SQLite3PowerClass source;
    ui::TextRows rows;
    if (!source.SelectRows(path, kAddressTable, u"", u"", rows, DatabaseAccess::ReadOnly) ||
        !source.m_statementRan || source.m_columnNames.size() != kColumnCount) {
        return std::nullopt;
    }
    return rows;
}

}  // namespace

CsvImportPlan PlanCsvFile(std::string_view bytes, const CTranslation& translation) {
    return PlanCsvBytes(bytes, translation.GetText(kColumnNumberText));
}

bool HoldsNoEntries(const CsvImportPlan& plan) {
    return !plan.anyText;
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

AppendOutcome AppendEntriesWithProgress(std::u16string_view databasePath,
                                        const std::vector<AddressTexts>& records,
                                        ui::Progress& progress, uint64_t firstUnit,
                                        uint64_t totalUnits, std::u16string& replaced) {
    return AppendWithProgress(
        databasePath, progress,
        [&](SQLite3PowerClass::RecordAppender& appender) {
            for (size_t i = 0; i < records.size(); ++i) {
                if (!appender.Add(records[i]) || !progress.Step(firstUnit + i + 1, totalUnits))
                    return false;
            }
            return true;
        },
        replaced);
}

bool ImportAddresses(ImportSource source, std::u16string_view dataFolder,
                     const CTranslation& translation) {
    if (source == ImportSource::VcardFile) {
        const auto path = AskForFile(VcardOpenFilter(translation),
                                     translation.GetText(ImportDialogTitle(source)));
        return path && ImportVcardFile(*path, DatabaseFilePath(dataFolder), translation);
    }
    const bool csv = source == ImportSource::CsvFile;
    const auto path =
        AskForFile(csv ? u"CSV Databases (*.csv)|*.csv" : u"SQLite3 Databases (*.sqlite)|*.sqlite",
                   translation.GetText(ImportDialogTitle(source)));
    if (!path)
        return false;
    const std::u16string databasePath = DatabaseFilePath(dataFolder);
    std::u16string replaced;
    Appended appended = Appended::Failed;
    if (csv) {
        auto bytes = CurrentPlatform().ReadFile(*path);
        if (bytes) {
            const std::optional<CsvImportPlan> plan = ConfirmedCsvPlan(*bytes, translation);
            if (!plan)
                return false;  // not importable (already said) or the user stopped
            bytes.reset();     // the plan holds every entry; the file's bytes are not needed again
            appended = AppendStoredRows(databasePath, plan->storedRows, translation, replaced);
            if (appended == Appended::Committed)
                replaced = plan->replacedCharacters;
        }
    } else if (const auto rows = DatabaseRows(*path); rows && !rows->Empty()) {
        appended = AppendStoredRows(databasePath, *rows, translation, replaced);
    }
    if (appended == Appended::Cancelled) {
        ShowMessage(translation, kImportCancelledText);
        return false;
    }
    if (appended == Appended::Failed) {
        ShowMessage(translation, kImportFailedText);
        return false;
    }
    ShowMessage(translation, kImportDoneText);
    ReportReplacedCharacters(translation, replaced);
    return true;
}

}  // namespace corvana
