#pragma once
// Merging a group of duplicate entries into one, and taking a merge back.
//
// The merged entry keeps the lowest number of the group; the others are removed and the numbers
// closed up exactly as the list page's removal does (EntryRemoval.h), all in one transaction.
// Nothing the user typed is dropped: every value of the group that differs from the value its
// field keeps goes into the notes as a "label: value" line.
//
// A merge is recorded (MergeRecord) with what it changed and what it left, so that it can be
// taken back while the program runs. Taking it back restores the removed entries under their
// numbers, moves the entries that took their numbers back and gives the kept entry its old texts
// again; it is refused when the entries the merge left have changed since (an edit, a removal, an
// addition), because the restore could then overwrite or misplace someone's entry.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "list/EntryRemoval.h"
#include "store/AddressRecord.h"

namespace corvana {

using FieldLabels = std::array<std::u16string, kTextFieldCount>;

// The different non-empty values of one field among the entries, in the entries' order.
std::vector<std::u16string> FieldValues(const std::vector<AddressTexts>& entries, int field);

// The value each field keeps unless the user chooses another: the first non-empty one in the
// entries' order, so the kept entry keeps what it has and only its empty fields are filled. (The
// longest value would look richer, but for a name typed in swapped fields it would give
// "Schmidt Schmidt".)
AddressTexts DefaultWinners(const std::vector<AddressTexts>& entries);

// The merged entry: the winners, with each other non-empty value of the group that differs from
// its field's winner appended to the notes as a "label: value" line (each line once, and not when
// the notes already hold it). Notes that lose are appended whole, under the notes' label.
AddressTexts MergedTexts(const std::vector<AddressTexts>& entries, const AddressTexts& winners,
                         const FieldLabels& labels);

struct MergeRecord {
    std::u16string databasePath;  // the book the merge changed
    int32_t rowCountBefore = 0;
    int32_t rowCountAfter = 0;
    AddressRecord keptBefore;              // the kept entry as it was
    std::vector<AddressRecord> removed;    // in removal order, each with the number it had then
    std::vector<RemovalStep> steps;        // the removals, in order
    std::vector<AddressRecord> leftAfter;  // the kept and the moved entries once the merge was done
};

enum class MergeOutcome {
    Merged,
    Changed,      // the entries are no longer as the caller showed them: nothing was done
    Unreachable,  // the database could not be opened
    Failed,       // a statement failed: everything was rolled back
};

struct MergeResult {
    MergeOutcome outcome = MergeOutcome::Failed;
    MergeRecord record;  // valid when Merged
};

// Merges entries (two or more, as read from the book and shown to the user, the one to keep
// first: the lowest number) into the first one with the texts merged.
[[nodiscard]] MergeResult MergeEntries(std::u16string_view databasePath,
                                       const std::vector<AddressRecord>& entries,
                                       const AddressTexts& merged);

enum class UndoOutcome {
    Restored,
    Refused,      // the book changed since the merge: nothing was done
    Unreachable,  // the database could not be opened
    Failed,       // a statement failed: everything was rolled back
};

// Takes the merge back when it was made in this book (another data folder may have been chosen
// since) and the book still holds what the merge left.
[[nodiscard]] UndoOutcome UndoMerge(std::u16string_view databasePath, const MergeRecord& record);

}  // namespace corvana
