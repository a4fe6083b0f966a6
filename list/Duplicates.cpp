/*
 * Runs the duplicate commands over the book. The rows are read from the database and grouped by
 * FindDuplicateGroups under a progress window the user can stop, and the groups the session has
 * dismissed are dropped by fingerprint before the dialog gets them. The duplicates command and the
 * offer after an import share that read; the offer first counts the imported duplicates and asks
 * before the dialog opens. Undo treats the session's merges as a stack: only the last record is
 * tried, and it is popped only when the restore succeeded, so a refused undo can be tried again
 * later.
 */
#include "list/Duplicates.h"

#include <algorithm>

#include "list/CDuplicatesDlg.h"
#include "services/Messages.h"
#include "store/SQLite3PowerClass.h"

namespace corvana {
namespace {

constexpr int32_t kOpenFailedText = 40;
constexpr int32_t kNothingToUndoText = 1149;
constexpr int32_t kUndoRefusedText = 1150;
constexpr int32_t kUndoneText = 1151;
constexpr int32_t kUndoFailedText = 1152;
constexpr int32_t kImportedDuplicatesText = 1153;
constexpr int32_t kOneImportedDuplicateText = 1156;
constexpr int32_t kLookingText = 1157;

// Both checks must hold: a true return from SelectRows whose statement did not run does not count
// as a read.
bool ReadRows(std::u16string_view databasePath, ui::TextRows& rows) {
    SQLite3PowerClass store;
    return store.SelectRows(databasePath, kAddressTable, u"", u"", rows) && store.m_statementRan;
}

// ReadBookGroups under a progress window the user can stop.
BookRead ReadBookGroupsShowingProgress(std::u16string_view databasePath,
                                       const CTranslation& translation,
                                       const DuplicateSession& session, BookGroups& book) {
    // The window lives only while the groups are found, so it is closed before the caller shows a
    // dialog or a message.
    ui::Progress progress(translation.GetText(kLookingText), true);
    return ReadBookGroups(databasePath, session, book, progress);
}

// The dialog over the groups just read. True when entries were merged.
bool ShowBookGroups(std::u16string_view databasePath, const CTranslation& translation,
                    DuplicateSession& session, BookGroups book, ui::Dialog* parent) {
    // The book is moved into the dialog, so it shows the rows and groups just read without reading
    // again; only whether a merge happened is reported, not how the dialog was closed.
    CDuplicatesDlg dialog(std::u16string(databasePath), translation, session, std::move(book));
    (void)dialog.DoModal(parent);
    return dialog.merged();
}

}  // namespace

std::string GroupFingerprint(const ui::TextRows& rows, const DuplicateGroup& group) {
    std::vector<std::string> entries;
    for (int32_t row : group.rows) {
        // Each field is followed by a NUL, so field boundaries count: the fields "ab","c" and
        // "a","bc" give different entries.
        std::string entry;
        for (int field = 0; field < kTextFieldCount; ++field) {
            entry += rows.Bytes(row, field);
            entry += '\0';
        }
        entries.push_back(std::move(entry));
    }
    // Sorting makes the fingerprint independent of the numbers and of the order the finder lists
    // the rows in, so the same texts still match after a merge renumbered them.
    std::sort(entries.begin(), entries.end());
    std::string fingerprint;
    for (const auto& entry : entries)
        fingerprint += entry + '\x01';
    return fingerprint;
}

BookRead ReadBookGroups(std::u16string_view databasePath, const DuplicateSession& session,
                        BookGroups& book, ui::Progress& progress) {
    // Cleared first, so a failed or stopped read never leaves rows or groups of an earlier read
    // behind.
    book = {};
    if (!ReadRows(databasePath, book.rows))
        return BookRead::Unreachable;
    auto groups = FindDuplicateGroups(
        book.rows, [&](uint64_t done, uint64_t total) { return progress.Step(done, total); });
    if (!groups) {
        // The rows already read are dropped too, so a Stopped book is always empty.
        book = {};
        return BookRead::Stopped;
    }
    book.groups = std::move(*groups);
    // A dismissed group is hidden only while its entries' texts are exactly the same, whatever
    // numbers they now have.
    std::erase_if(book.groups, [&](const DuplicateGroup& group) {
        return session.dismissed.contains(GroupFingerprint(book.rows, group));
    });
    return BookRead::Read;
}

bool ShowDuplicates(std::u16string_view dataFolder, const CTranslation& translation,
                    DuplicateSession& session, ui::Dialog* parent) {
    const std::u16string databasePath = DatabaseFilePath(dataFolder);
    BookGroups book;
    switch (ReadBookGroupsShowingProgress(databasePath, translation, session, book)) {
        case BookRead::Read:
            return ShowBookGroups(databasePath, translation, session, std::move(book), parent);
        case BookRead::Unreachable:
            ShowMessage(translation, kOpenFailedText);
            return false;
        case BookRead::Stopped:
            return false;
    }
    // Reached only for a BookRead value that the switch does not list.
    return false;
}

bool UndoLastMerge(std::u16string_view dataFolder, const CTranslation& translation,
                   DuplicateSession& session) {
    if (session.merges.empty()) {
        ShowMessage(translation, kNothingToUndoText);
        return false;
    }
    // Only the newest record is tried, following the stack order of session.merges.
    switch (UndoMerge(DatabaseFilePath(dataFolder), session.merges.back())) {
        case UndoOutcome::Restored:
            // Popped only after a successful restore, so the next undo takes the merge made before
            // this one.
            session.merges.pop_back();
            ShowMessage(translation, kUndoneText);
            return true;
        case UndoOutcome::Refused:
            // Kept: once the book holds again what the merge left, it can still be taken back.
            ShowMessage(translation, kUndoRefusedText, ui::Buttons::Ok, ui::Icon::Exclamation);
            return false;
        case UndoOutcome::Unreachable:
            ShowMessage(translation, kOpenFailedText);
            return false;
        case UndoOutcome::Failed:
            ShowMessage(translation, kUndoFailedText, ui::Buttons::Ok, ui::Icon::Exclamation);
            return false;
    }
    return false;
}

bool OfferDuplicatesAfterImport(std::u16string_view dataFolder, int32_t firstNewId,
                                const CTranslation& translation, DuplicateSession& session,
                                ui::Dialog* parent) {
    // The groups are read once, under a progress window, for the count and for the dialog. A
    // book that cannot be read, or a stop, just leaves the offer out: the import is done.
    const std::u16string databasePath = DatabaseFilePath(dataFolder);
    BookGroups book;
    // Unreachable and Stopped both end the offer without any message.
    if (ReadBookGroupsShowingProgress(databasePath, translation, session, book) != BookRead::Read)
        return false;
    const size_t count = CountDuplicatesOfExisting(book.rows, book.groups, firstNewId);
    // With no duplicate among the imported entries the user is not asked at all.
    if (count == 0)
        return false;
    // A count of one gets its own sentence; for more the number is put into the text, e.g. a count
    // of 3 appears as 3 in the plural sentence.
    const std::u16string question =
        count == 1
            ? translation.GetText(kOneImportedDuplicateText)
            : TextWithNumber(translation, kImportedDuplicatesText, static_cast<int64_t>(count));
    // Any answer but Yes ends without opening the dialog.
    if (ShowMessageText(translation, question, ui::Buttons::YesNo, ui::Icon::Question) !=
        ui::Answer::Yes) {
        return false;
    }
    return ShowBookGroups(databasePath, translation, session, std::move(book), parent);
}

}  // namespace corvana
