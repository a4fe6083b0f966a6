// Merging duplicate entries and taking merges back: the merged texts, the renumbering, the exact
// restore and the refusals; the duplicates dialog driven as a user would; the count offered after
// an import.

#include "list/DuplicateMerge.h"

#include <gtest/gtest.h>

#include <functional>

#include "list/CDuplicatesDlg.h"
#include "list/Duplicates.h"
#include "list/VcardFile.h"
#include "platform/Text.h"
#include "services/Messages.h"
#include "support/PageHome.h"

namespace corvana {
namespace {

// Labels are "L0", "L1" and so on by field index, so a merged note shows which field a losing
// value came from. In the cases below, L0 is the first name, L9 the phone and L14 the notes.
FieldLabels TestLabels() {
    FieldLabels labels;
    for (int field = 0; field < kTextFieldCount; ++field)
        labels[field] = u"L" + AsciiToU16(std::to_string(field));
    return labels;
}

AddressTexts Texts(std::initializer_list<std::pair<int, std::u16string>> fields) {
    AddressTexts texts;
    for (const auto& [field, text] : fields)
        texts[field] = text;
    return texts;
}

// DefaultWinners takes, field by field, the first non-empty value in entry order. MergedTexts
// fills the fields with the winners and adds each losing value that differs to the winning notes,
// under its label on a new line. It leaves out any value equal to its winner and any line already
// there.
TEST(DuplicateMergeTexts, LosingValuesGoIntoTheNotesAndNothingIsDropped) {
    const std::vector<AddressTexts> entries = {
        Texts({{column::FirstName, u"Bob"}, {column::Phone, u"030 1234"}}),
        Texts({{column::FirstName, u"Robert"},
               {column::Phone, u"+49 30 1234"},
               {column::EMail, u"bob@example.org"},
               {column::MoreInfo, u"met at the fair"}}),
        Texts({{column::FirstName, u"Bob"},
               {column::Town, u"Berlin"},
               {column::MoreInfo, u"L0: Bob"}}),
    };
    const AddressTexts winners = DefaultWinners(entries);
    EXPECT_EQ(winners[column::FirstName], u"Bob");  // the first non-empty one
    EXPECT_EQ(winners[column::Phone], u"030 1234");
    EXPECT_EQ(winners[column::EMail], u"bob@example.org");
    EXPECT_EQ(winners[column::Town], u"Berlin");  // the only one
    EXPECT_EQ(winners[column::MoreInfo], u"met at the fair");

    const AddressTexts merged = MergedTexts(entries, winners, TestLabels());
    EXPECT_EQ(merged[column::FirstName], u"Bob");
    EXPECT_EQ(merged[column::EMail], u"bob@example.org");
    // "Robert" once; the losing notes whole, under their label.
    EXPECT_EQ(merged[column::MoreInfo],
              u"met at the fair\r\nL0: Robert\r\nL9: +49 30 1234\r\nL14: L0: Bob");

    // A value the user picks wins; the default loses into the notes in its place.
    AddressTexts chosen = winners;
    chosen[column::FirstName] = u"Robert";
    chosen[column::MoreInfo] = u"L0: Bob";
    // Here the notes winner is the third entry's "L0: Bob", so the losing "Bob" would repeat that
    // line. The second entry's notes move into it under L14.
    const AddressTexts picked = MergedTexts(entries, chosen, TestLabels());
    EXPECT_EQ(picked[column::FirstName], u"Robert");
    // The notes already hold "L0: Bob": it is not added twice.
    EXPECT_EQ(picked[column::MoreInfo], u"L0: Bob\r\nL9: +49 30 1234\r\nL14: met at the fair");
}

class DuplicateMerge : public testing::PageHome {
protected:
    // Entries numbered 1..count named "P1 Person", "P2 Person", ...
    void AddPeople(int count) {
        for (int i = 1; i <= count; ++i)
            AddEntry(Named(u"P" + AsciiToU16(std::to_string(i)), u"Person"));
    }
    // Entry number n is read at index n - 1, which holds while the numbers run 1..N with no gap.
    // at() throws for a number past the end.
    std::vector<AddressRecord> Pick(const std::vector<int32_t>& ids) {
        const auto all = Entries();
        std::vector<AddressRecord> picked;
        for (int32_t id : ids)
            picked.push_back(all.at(static_cast<size_t>(id) - 1));
        return picked;
    }
    // Collects first names while checking that the numbers run 1..N in list order.
    static std::vector<std::u16string> FirstNames(const std::vector<AddressRecord>& records) {
        std::vector<std::u16string> names;
        for (const auto& record : records) {
            EXPECT_EQ(record.id, static_cast<int32_t>(names.size()) + 1);
            names.push_back(record.texts[column::FirstName]);
        }
        return names;
    }
    // Merges the entries with the given numbers, kept one first, using the default winners. It
    // expects Merged and returns the record that UndoMerge needs.
    MergeRecord Merge(const std::vector<int32_t>& ids) {
        const auto entries = Pick(ids);
        std::vector<AddressTexts> texts;
        for (const auto& entry : entries)
            texts.push_back(entry.texts);
        MergeResult result = MergeEntries(databasePath(), entries,
                                          MergedTexts(texts, DefaultWinners(texts), TestLabels()));
        EXPECT_EQ(result.outcome, MergeOutcome::Merged);
        return result.record;
    }

public:
    // The changes a test makes between a merge and its undo.
    using PageHome::AddEntry;
    // Writes straight through the store, changing one first name in place, to alter the book
    // between two steps without a merge.
    void Edit(int32_t id, std::u16string firstName) {
        auto texts = Entries().at(static_cast<size_t>(id) - 1).texts;
        texts[column::FirstName] = std::move(firstName);
        SQLite3PowerClass store;
        ASSERT_TRUE(
            store.Update(databasePath(), kAddressTable, SetClause(texts), IdEquals(id), u""));
    }
};

struct RenumberCase {
    const char* name;
    int people;
    std::vector<int32_t> group;  // the kept one first
    std::vector<std::u16string> after;
};

// The entries after the merge keep 1..N as removal leaves them: each removed entry's number goes
// to the entry that had the highest one.
const RenumberCase kRenumberCases[] = {
    {"two moves", 7, {2, 3, 5}, {u"P1", u"P2", u"P7", u"P4", u"P6"}},
    {"the highest removed moves nothing", 5, {2, 5}, {u"P1", u"P2", u"P3", u"P4"}},
    {"a removed entry that moved first", 5, {1, 3, 5}, {u"P1", u"P2", u"P4"}},
    {"the whole book", 3, {1, 2, 3}, {u"P1"}},
};

// Traced for "two moves": there are 7 people and 2 is kept. Removing 3 gives its number to P7, the
// highest, and removing 5 then gives 5 to P6, now the highest, leaving P1 P2 P7 P4 P6. Undo must
// then restore Entries() exactly: numbers, order and texts.
TEST_F(DuplicateMerge, RenumbersAsRemovalDoesAndUndoRestoresExactly) {
    for (const auto& c : kRenumberCases) {
        // Each case restarts from a fresh copy of the database file in the program folder, so no
        // earlier case's entries remain.
        std::filesystem::remove(dataFolderPath() / "tessalynx_corvana_peoplefile.sqlite");
        std::filesystem::copy_file(programFolder() / "tessalynx_corvana_peoplefile.sqlite",
                                   dataFolderPath() / "tessalynx_corvana_peoplefile.sqlite");
        AddPeople(c.people);
        const auto before = Entries();
        const MergeRecord record = Merge(c.group);
        const auto after = Entries();
        EXPECT_EQ(FirstNames(after), c.after) << c.name;
        // The kept entry holds the others' first names in its notes.
        const auto& kept = after.at(static_cast<size_t>(c.group.front()) - 1);
        // The kept entry's notes hold the removed first names under L0.
        EXPECT_NE(kept.texts[column::MoreInfo].find(u"L0: P"), std::u16string::npos) << c.name;
        EXPECT_EQ(UndoMerge(databasePath(), record), UndoOutcome::Restored) << c.name;
        EXPECT_EQ(Entries(), before) << c.name;
    }
}

// Each case merges 2, 3 and 5 of 7, then adds an entry, edits the kept entry 2, or edits entry 3
// (now holding P7, moved there). Any of these makes UndoMerge refuse and leave the book as
// changed.
TEST_F(DuplicateMerge, UndoIsRefusedWhenTheBookChangedWhereTheMergeLeftIt) {
    const std::pair<const char*, std::function<void(DuplicateMerge&)>> changes[] = {
        {"an entry added", [](DuplicateMerge& t) { t.AddEntry(Named(u"New", u"Entry")); }},
        {"the kept entry edited", [](DuplicateMerge& t) { t.Edit(2, u"Changed"); }},
        {"a moved entry edited", [](DuplicateMerge& t) { t.Edit(3, u"Changed"); }},
    };
    for (const auto& [name, change] : changes) {
        std::filesystem::remove(dataFolderPath() / "tessalynx_corvana_peoplefile.sqlite");
        std::filesystem::copy_file(programFolder() / "tessalynx_corvana_peoplefile.sqlite",
                                   dataFolderPath() / "tessalynx_corvana_peoplefile.sqlite");
        AddPeople(7);
        const MergeRecord record = Merge({2, 3, 5});
        change(*this);
        const auto changed = Entries();
        EXPECT_EQ(UndoMerge(databasePath(), record), UndoOutcome::Refused) << name;
        EXPECT_EQ(Entries(), changed) << name;
    }
}

// The record belongs to its book: a copy with the same entries is refused. The refusal leaves the
// record usable for the book it came from.
TEST_F(DuplicateMerge, UndoIsRefusedInAnotherBook) {
    AddPeople(4);
    const MergeRecord record = Merge({1, 2});
    // The same entries in another file (the user chose another data folder since).
    const auto other = platform.home() / "other.sqlite";
    std::filesystem::copy_file(dataFolderPath() / "tessalynx_corvana_peoplefile.sqlite", other);
    EXPECT_EQ(UndoMerge(U16(other), record), UndoOutcome::Refused);
    EXPECT_EQ(UndoMerge(databasePath(), record), UndoOutcome::Restored);
}

// Entry 4 holds P4 both before and after the merge, untouched by it, so undo goes ahead and the
// edit stays.
TEST_F(DuplicateMerge, UndoAfterAnEditElsewhereRestoresAndKeepsTheEdit) {
    AddPeople(7);
    const MergeRecord record = Merge({2, 3, 5});
    Edit(4, u"Edited");
    ASSERT_EQ(UndoMerge(databasePath(), record), UndoOutcome::Restored);
    EXPECT_EQ(FirstNames(Entries()),
              (std::vector<std::u16string>{u"P1", u"P2", u"P3", u"Edited", u"P5", u"P6", u"P7"}));
}

// The entries are picked before entry 3 is edited. MergeEntries compares them with the book,
// returns Changed and writes nothing.
TEST_F(DuplicateMerge, NothingIsMergedWhenTheEntriesChangedSinceTheyWereShown) {
    AddPeople(4);
    const auto shown = Pick({1, 3});
    Edit(3, u"Changed");
    const auto before = Entries();
    EXPECT_EQ(MergeEntries(databasePath(), shown, shown.front().texts).outcome,
              MergeOutcome::Changed);
    EXPECT_EQ(Entries(), before);
}

// Two groups are found: names swapped between first and last name, and names differing only in
// case; Carl is in neither. The Dora group is dismissed, then the Anna group takes its town from
// the second entry, and the merge empties the group list.
TEST_F(DuplicateMerge, TheDialogMergesTheChosenGroupWithTheValuesPicked) {
    AddEntry(Named(u"Anna", u"Schmidt", u"Berlin"));
    AddEntry(Named(u"Carl", u"Weiss"));
    AddEntry(Named(u"Schmidt", u"Anna", u"Potsdam"));
    AddEntry(Named(u"Dora", u"Klein"));
    AddEntry(Named(u"DORA", u"KLEIN"));
    CTranslation translation;
    translation.LoadTranslation();
    DuplicateSession session;
    std::vector<std::string> groupsShown;
    host.QueueModal(
        [&](ui::Dialog& dialog) {
            auto& dlg = dynamic_cast<CDuplicatesDlg&>(dialog);
            const ui::ListView& groups = dlg.List(CDuplicatesDlg::kGroupsId);
            for (int row = 0; row < groups.ItemCount(); ++row)
                groupsShown.push_back(ToUtf8(groups.ItemText(row, 0)));
            // The Dora group: dismissed for this run.
            dlg.List(CDuplicatesDlg::kGroupsId).UserSelect({1}, 1);
            dlg.Item(CDuplicatesDlg::kDismissId).UserClick();
            // The Anna group: the town of the second entry wins.
            dlg.List(CDuplicatesDlg::kGroupsId).UserSelect({0}, 0);
            dlg.List(CDuplicatesDlg::kFieldsId).UserSelect({column::Town}, column::Town);
            EXPECT_EQ(dlg.Combo(CDuplicatesDlg::kValueId).items(),
                      (std::vector<std::u16string>{u"Berlin", u"Potsdam"}));
            dlg.Combo(CDuplicatesDlg::kValueId).UserPick(1);
            dlg.Item(CDuplicatesDlg::kMergeId).UserClick();
            EXPECT_EQ(dlg.List(CDuplicatesDlg::kGroupsId).ItemCount(), 0);
            dlg.Item(ui::kIdCancel).UserClick();
            return ui::kIdCancel;
        },
        "duplicates");
    ASSERT_TRUE(ShowDuplicates(dataFolder(), translation, session));
    EXPECT_EQ(groupsShown,
              (std::vector<std::string>{"Anna Schmidt / Schmidt Anna", "Dora Klein / DORA KLEIN"}));
    const auto after = Entries();
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0].texts[column::Town], u"Potsdam");
    // The losing first name, last name and town are labelled with the translation's texts 50, 52
    // and 60.
    EXPECT_EQ(after[0].texts[column::MoreInfo], translation.GetText(50) + u": Schmidt\r\n" +
                                                    translation.GetText(52) + u": Anna\r\n" +
                                                    translation.GetText(60) + u": Berlin");
    ASSERT_EQ(session.merges.size(), 1u);
    EXPECT_EQ(session.dismissed.size(), 1u);

    // Taken back through the command: the book is as it was.
    host.QueueMessage(ui::Answer::Ok);
    // The Ok answers the message that UndoLastMerge shows. The Schmidt Anna entry is back as the
    // third, with Potsdam as its own town, and the session no longer holds the merge.
    EXPECT_TRUE(UndoLastMerge(dataFolder(), translation, session));
    EXPECT_EQ(Entries().size(), 5u);
    EXPECT_EQ(Entries()[2].texts[column::Town], u"Potsdam");
    EXPECT_TRUE(session.merges.empty());
}

TEST_F(DuplicateMerge, LookingForGroupsShowsProgressAndStoppingItOpensNothing) {
    AddEntry(Named(u"Anna", u"Schmidt"));
    AddEntry(Named(u"Schmidt", u"Anna"));
    CTranslation translation;
    translation.LoadTranslation();
    DuplicateSession session;
    host.QueueModal([](ui::Dialog&) { return ui::kIdCancel; }, "duplicates");
    // Cancelling the progress of the search makes ShowDuplicates return false before the dialog:
    // its queued answer stays unused and no message is shown.
    host.CancelNextProgress();
    EXPECT_FALSE(ShowDuplicates(dataFolder(), translation, session));
    EXPECT_EQ(host.unusedAnswers(), 1u);  // the dialog was not shown
    EXPECT_TRUE(host.messages().empty());

    // The grouping itself stops where it is told to, and otherwise finds what it always does.
    ui::TextRows rows(kColumnCount);
    // Builds rows of the kColumnCount cells that FindDuplicateGroups reads: each entry's texts
    // narrowed to Windows-1252, then its number.
    for (const auto& entry : Entries()) {
        for (const auto& text : entry.texts)
            ASSERT_TRUE(rows.AppendCell(NarrowCp1252(text)));
        ASSERT_TRUE(rows.AppendCell(std::to_string(entry.id)));
    }
    // A callback returning false stops the search with no result. One returning true gets the same
    // groups as the call without a callback, with done never above total, and 6 as the last total
    // for these two rows.
    EXPECT_FALSE(FindDuplicateGroups(rows, [](uint64_t, uint64_t) { return false; }));
    uint64_t lastTotal = 0;
    const auto groups = FindDuplicateGroups(rows, [&](uint64_t done, uint64_t total) {
        EXPECT_LE(done, total);
        lastTotal = total;
        return true;
    });
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->size(), FindDuplicateGroups(rows).size());
    EXPECT_EQ(groups->size(), 1u);
    EXPECT_EQ(lastTotal, 6u);
}

TEST_F(DuplicateMerge, AnImportTellsHowManyNewEntriesLookLikeExistingOnes) {
    AddEntry(Named(u"Anna", u"Schmidt"));
    AddEntry(Named(u"Carl", u"Weiss"));
    const auto file = platform.home() / "in.vcf";
    testing::WriteBytes(file,
                        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Anna;Schmidt;;;\r\nFN:x\r\nEND:VCARD\r\n"
                        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Weiß;Carl;;;\r\nFN:x\r\nEND:VCARD\r\n"
                        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:New;Nora;;;\r\nFN:x\r\nEND:VCARD\r\n"
                        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:New;Nora;;;\r\nFN:x\r\nEND:VCARD\r\n");
    CTranslation translation;
    translation.LoadTranslation();
    host.QueueMessage(ui::Answer::Ok);
    ASSERT_TRUE(ImportVcardFile(U16(file), databasePath(), translation));
    host.QueueMessage(ui::Answer::No);
    DuplicateSession session;
    // With No answered, the offer returns false. Its message, the translation's text 1153 with the
    // number 2, is checked next.
    EXPECT_FALSE(OfferDuplicatesAfterImport(dataFolder(), 3, translation, session));
    // "Schmidt Anna" and "Carl Weiß" match entries 1 and 2; the two Noras only each other.
    EXPECT_EQ(host.messages().back().text, TextWithNumber(translation, 1153, 2));

    // Stopping the look-up leaves the offer out; answering Yes opens the dialog on the groups
    // already found, without looking them up a second time.
    const size_t messages = host.messages().size();
    // With the look-up cancelled, no offer message is shown.
    host.CancelNextProgress();
    EXPECT_FALSE(OfferDuplicatesAfterImport(dataFolder(), 3, translation, session));
    EXPECT_EQ(host.messages().size(), messages);
    // Counts the transcript lines that hold the translation's text 1157, one for each look-up.
    const auto lookUps = [&] {
        return std::count_if(
            host.transcript().begin(), host.transcript().end(), [&](const std::string& line) {
                return line.find(ToUtf8(translation.GetText(1157))) != std::string::npos;
            });
    };
    const auto before = lookUps();
    int groupsShown = -1;
    host.QueueMessage(ui::Answer::Yes);
    host.QueueModal(
        [&](ui::Dialog& dialog) {
            groupsShown = dialog.List(CDuplicatesDlg::kGroupsId).ItemCount();
            return ui::kIdCancel;
        },
        "duplicates");
    EXPECT_FALSE(OfferDuplicatesAfterImport(dataFolder(), 3, translation, session));
    // The three groups are the two matches and the pair of Noras. The whole offer adds only one
    // look-up, so the dialog reused the groups found before the question.
    EXPECT_EQ(groupsShown, 3);
    EXPECT_EQ(lookUps() - before, 1);
}

}  // namespace
}  // namespace corvana
