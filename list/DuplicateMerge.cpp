/*
 * Merges duplicate address book entries into one and can undo such a merge. MergedTexts builds the
 * kept entry's texts from the chosen winners and puts every other differing value into MoreInfo.
 * MergeEntries checks that the book still holds the entries as shown, then rewrites the kept entry
 * and removes the others in one transaction, recording what it did in a MergeRecord. UndoMerge
 * takes that record, checks that the book is still as the merge left it, and reverses the removals
 * in another transaction. ReadEntries and CountEntries read the current state that both steps
 * compare against.
 */
#include "list/DuplicateMerge.h"

#include <algorithm>
#include <optional>

#include "services/PowerClass.h"
#include "store/SQLite3PowerClass.h"

namespace corvana {
namespace {

constexpr std::u16string_view kLineBreak = u"\r\n";

// The entries with these numbers, ordered by number; nothing when the database could not be read.
std::optional<std::vector<AddressRecord>> ReadEntries(std::u16string_view path,
                                                      std::vector<int32_t> ids) {
    // ids is a copy, so sorting it leaves the caller's order alone; ids 7, 3 give the condition
    // "ID IN (3,7)".
    std::sort(ids.begin(), ids.end());
    std::u16string where = u"ID IN (";
    for (size_t i = 0; i < ids.size(); ++i)
        where += (i == 0 ? u"" : u",") + PowerClass::IntToText(ids[i]);
    where += u")";
    SQLite3PowerClass store;
    // A failed select, or one whose statement did not run, counts as unreadable rather than as
    // zero entries.
    if (!store.Select(path, kAddressTable, where, u"") || !store.m_statementRan)
        return std::nullopt;
    std::vector<AddressRecord> records;
    for (int32_t row = 0; row < store.m_rowCount; ++row) {
        // Rows that FromRow cannot turn into a record are left out, so the result can be shorter
        // than ids.
        if (auto record = AddressRecord::FromRow(store.m_values, store.m_columnCount, row))
            records.push_back(std::move(*record));
    }
    // Sorted by number so the result compares element by element with a list sorted the same way.
    std::sort(records.begin(), records.end(),
              [](const AddressRecord& a, const AddressRecord& b) { return a.id < b.id; });
    return records;
}

// The true row count; nothing when it could not be read.
std::optional<int32_t> CountEntries(std::u16string_view path) {
    SQLite3PowerClass store;
    if (!store.CountRows(path, kAddressTable) || !store.m_statementRan)
        return std::nullopt;
    return store.m_rowCount;
}

std::u16string UpdateTexts(const AddressTexts& texts, int32_t id) {
    return u"UPDATE Addresses SET " + SetClause(texts) + u" WHERE " + IdEqualsQuoted(id) + u";";
}

// The numbers of the entries a merge leaves changed or moved: the kept one and every one that
// took a removed entry's number and still has it.
std::vector<int32_t> LeftIds(int32_t keptId, const std::vector<RemovalStep>& steps,
                             int32_t rowCountAfter) {
    // The kept entry always comes first.
    std::vector<int32_t> ids{keptId};
    for (const auto& step : steps) {
        // A toId above rowCountAfter is left out, and so is one already listed, so each number is
        // read once.
        if (step.moved && step.moved->toId <= rowCountAfter &&
            std::find(ids.begin(), ids.end(), step.moved->toId) == ids.end()) {
            ids.push_back(step.moved->toId);
        }
    }
    return ids;
}

bool HoldsLine(std::u16string_view notes, std::u16string_view line) {
    size_t start = 0;
    // Lines are split at LF and a trailing CR is dropped, so notes with CR LF or with LF both
    // match. Running up to and including notes.size() also checks a last line without a line end:
    // "A: 1\r\nB: 2" holds "B: 2".
    while (start <= notes.size()) {
        size_t end = notes.find(u'\n', start);
        if (end == std::u16string_view::npos)
            end = notes.size();
        std::u16string_view candidate = notes.substr(start, end - start);
        if (!candidate.empty() && candidate.back() == u'\r')
            candidate.remove_suffix(1);
        if (candidate == line)
            return true;
        // After the last line, start becomes notes.size() + 1 and the loop stops.
        start = end + 1;
    }
    return false;
}

}  // namespace

std::vector<std::u16string> FieldValues(const std::vector<AddressTexts>& entries, int field) {
    std::vector<std::u16string> values;
    for (const auto& entry : entries) {
        const std::u16string& value = entry[field];
        // Collects distinct non-empty values in first-seen order: values "x", "", "y", "x" give
        // "x", "y".
        if (!value.empty() && std::find(values.begin(), values.end(), value) == values.end())
            values.push_back(value);
    }
    return values;
}

AddressTexts DefaultWinners(const std::vector<AddressTexts>& entries) {
    AddressTexts winners;
    // Each field's winner is the first non-empty value among the entries in their given order; a
    // field that is empty in every entry stays empty.
    for (int field = 0; field < kTextFieldCount; ++field) {
        const std::vector<std::u16string> values = FieldValues(entries, field);
        if (!values.empty())
            winners[field] = values.front();
    }
    return winners;
}

AddressTexts MergedTexts(const std::vector<AddressTexts>& entries, const AddressTexts& winners,
                         const FieldLabels& labels) {
    // notes refers into merged, so lines are added after the winner's MoreInfo text.
    AddressTexts merged = winners;
    std::u16string& notes = merged[column::MoreInfo];
    for (int field = 0; field < kTextFieldCount; ++field) {
        // Every distinct value other than the winner becomes a line of labels[field] + ": " +
        // value, and this includes other MoreInfo values. A line already in notes, whether from
        // the winner or added earlier, is not added again.
        for (const auto& value : FieldValues(entries, field)) {
            if (value == winners[field])
                continue;
            const std::u16string line = labels[field] + u": " + value;
            if (HoldsLine(notes, line))
                continue;
            if (!notes.empty())
                notes += kLineBreak;
            notes += line;
        }
    }
    return merged;
}

MergeResult MergeEntries(std::u16string_view databasePath,
                         const std::vector<AddressRecord>& entries, const AddressTexts& merged) {
    MergeResult result;
    // Fewer than two entries leave nothing to merge, and the default result is returned untouched.
    if (entries.size() < 2)
        return result;
    // ids keeps the given order: the first entry is the one kept and the rest are removed.
    std::vector<int32_t> ids;
    for (const auto& entry : entries)
        ids.push_back(entry.id);
    const std::optional<int32_t> rowCount = CountEntries(databasePath);
    // The entries are read only when the count succeeded, and either failure gives Unreachable.
    const auto current = rowCount ? ReadEntries(databasePath, ids) : std::nullopt;
    if (!current) {
        result.outcome = MergeOutcome::Unreachable;
        return result;
    }
    std::vector<AddressRecord> shown = entries;
    std::sort(shown.begin(), shown.end(),
              [](const AddressRecord& a, const AddressRecord& b) { return a.id < b.id; });
    // The book must still hold the entries under the numbers shown, as they were shown.
    if (*current != shown || shown.front().id != entries.front().id) {
        // Also taken when the first entry, the one to keep, is not the lowest-numbered of them.
        result.outcome = MergeOutcome::Changed;
        return result;
    }
    MergeRecord& record = result.record;
    record.databasePath = std::u16string(databasePath);
    // The state before the merge, which an undo restores.
    record.rowCountBefore = *rowCount;
    record.keptBefore = entries.front();
    // Only the entries after the first are removed, planned from the current row count.
    const RemovalPlan plan =
        PlanRemoval(std::vector<int32_t>(ids.begin() + 1, ids.end()), *rowCount);
    // The kept entry's update comes first, and all statements run in one transaction, so either
    // the whole merge takes effect or none of it.
    std::vector<std::u16string> statements{UpdateTexts(merged, record.keptBefore.id)};
    statements.insert(statements.end(), plan.statements.begin(), plan.statements.end());
    SQLite3PowerClass store;
    switch (store.RunInTransaction(databasePath, statements)) {
        case TransactionResult::Unreachable:
            result.outcome = MergeOutcome::Unreachable;
            return result;
        case TransactionResult::RolledBack:
            result.outcome = MergeOutcome::Failed;
            return result;
        case TransactionResult::Committed:
            break;
    }
    // The removal's details enter the record only after a commit.
    record.rowCountAfter = plan.rowCountAfter;
    record.steps = plan.steps;
    for (const auto& step : plan.steps) {
        // step.index counts within the removal list, which starts at entries[1], hence the + 1.
        // With entries numbered 4, 9, 7, a step of index 1 refers to entries[2], number 7.
        AddressRecord removed = entries[step.index + 1];
        removed.id = step.removedId;
        record.removed.push_back(std::move(removed));
    }
    // What the merge left, read back as the book holds it: an undo compares with this.
    const auto left =
        ReadEntries(databasePath, LeftIds(record.keptBefore.id, plan.steps, plan.rowCountAfter));
    if (!left) {
        // Merged, but not readable at once: the merge stands and cannot be taken back.
        result.outcome = MergeOutcome::Merged;
        record.leftAfter.clear();
        // A rowCountAfter of -1 makes UndoMerge refuse this record.
        record.rowCountAfter = -1;
        return result;
    }
    record.leftAfter = *left;
    result.outcome = MergeOutcome::Merged;
    return result;
}

UndoOutcome UndoMerge(std::u16string_view databasePath, const MergeRecord& record) {
    // A record without a read-back state, or one made for another database, is refused without
    // touching the book.
    if (record.rowCountAfter < 0 || record.databasePath != databasePath)
        return UndoOutcome::Refused;
    const std::optional<int32_t> rowCount = CountEntries(databasePath);
    if (!rowCount)
        return UndoOutcome::Unreachable;
    // Any change in the number of entries since the merge refuses the undo.
    if (*rowCount != record.rowCountAfter)
        return UndoOutcome::Refused;
    const auto left = ReadEntries(
        databasePath, LeftIds(record.keptBefore.id, record.steps, record.rowCountAfter));
    if (!left)
        return UndoOutcome::Unreachable;
    // The kept and moved entries must read exactly as recorded after the merge; otherwise
    // something changed them, and the undo is refused.
    if (*left != record.leftAfter)
        return UndoOutcome::Refused;
    // The removals backwards: each moved entry goes back to the number it had, and the removed
    // entry comes back under its own.
    std::vector<std::u16string> statements;
    // Steps are undone from last to first, so each one finds the numbers as they stood right after
    // it ran.
    for (size_t i = record.steps.size(); i-- > 0;) {
        const RemovalStep& step = record.steps[i];
        // The move back comes before the insert, which frees the number the moved entry took.
        if (step.moved) {
            statements.push_back(u"UPDATE Addresses SET " + IdEqualsQuoted(step.moved->fromId) +
                                 u" WHERE " + IdEqualsQuoted(step.moved->toId) + u";");
        }
        const AddressRecord& removed = record.removed[i];
        statements.push_back(u"INSERT INTO Addresses " +
                             ValuesClause(removed.texts, removed.id, ValuesForm::Import) + u";");
    }
    // Last, the kept entry gets back its texts from before the merge.
    statements.push_back(UpdateTexts(record.keptBefore.texts, record.keptBefore.id));
    SQLite3PowerClass store;
    // All undo statements commit together or not at all, and Restored is returned only after a
    // commit.
    switch (store.RunInTransaction(databasePath, statements)) {
        case TransactionResult::Unreachable:
            return UndoOutcome::Unreachable;
        case TransactionResult::RolledBack:
            return UndoOutcome::Failed;
        case TransactionResult::Committed:
            break;
    }
    return UndoOutcome::Restored;
}

}  // namespace corvana
