/*
 * Checks that FindDuplicateGroups joins entries that share a folded name, an e-mail address or a
 * phone number's national digits into groups, each marked with the reasons that joined it. It also
 * checks that CountDuplicatesOfExisting counts imported entries grouped with earlier ones. Fixture
 * entries become rows of sixteen Windows-1252 cells, with a running entry number in the last cell.
 * The groups found are turned back into those numbers, so each case can state them as written.
 * PhoneKey is tested on its own for the digits it compares.
 */
#include "services/DuplicateGroups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Text.h"

namespace corvana::testing {
namespace {

// One entry of a fixture: the fields the keys read, the others empty.
struct Entry {
    // Phone, mobile and e-mail default to empty, so a case names only the fields it needs, in this
    // order.
    std::u16string first, last, phone = u"", mobile = u"", email = u"";
};

// Cells are appended in column order, sixteen per entry, so each entry fills exactly one row. Cell
// 15 gets the entry number counting from 1, which GroupIds reads back through RowEntryId.
ui::TextRows RowsOf(const std::vector<Entry>& entries) {
    ui::TextRows rows(16);
    int id = 0;
    for (const auto& entry : entries) {
        std::u16string cells[16];
        cells[0] = entry.first;
        cells[1] = entry.last;
        cells[9] = entry.phone;
        cells[11] = entry.mobile;
        cells[12] = entry.email;
        cells[15] = AsciiToU16(std::to_string(++id));
        for (const auto& cell : cells)
            EXPECT_TRUE(rows.AppendCell(NarrowCp1252(cell)));
    }
    return rows;
}

// The groups as entry numbers.
std::vector<std::vector<int32_t>> GroupIds(const ui::TextRows& rows,
                                           const std::vector<DuplicateGroup>& groups) {
    std::vector<std::vector<int32_t>> ids;
    for (const auto& group : groups) {
        ids.emplace_back();
        for (int32_t row : group.rows)
            ids.back().push_back(RowEntryId(rows, row));
    }
    return ids;
}

struct GroupingCase {
    const char* name;
    std::vector<Entry> entries;  // numbered 1, 2, ...
    std::vector<std::vector<int32_t>> groups;
    // A bit set from kSameName, kSamePhone and kSameEMail, compared group by group in the order
    // FindDuplicateGroups returns the groups.
    std::vector<uint8_t> reasons;  // of each group
};

// In "transitive groups", entry 1 meets 5 by the swapped name, 1 meets 2 by the phone, and 2 meets
// 3 by the e-mail, so one group of four carries all three reasons while entry 4 stays out. The
// phone cases show that country code, leading zero and punctuation drop away before the digits
// compare, and that the phone field matches the mobile field.
const GroupingCase kGroupingCases[] = {
    {"case and accents", {{u"Jürgen", u"Müller"}, {u"JURGEN", u"muller"}}, {{1, 2}}, {kSameName}},
    {"accents of the upper half and ligatures",
     {{u"Œdipe", u"Ñúñez"}, {u"oedipe", u"NUNEZ"}, {u"Straße", u"X"}, {u"strasse", u"x"}},
     {{1, 2}, {3, 4}},
     {kSameName, kSameName}},
    {"first and last name swapped",
     {{u"Anna", u"Schmidt"}, {u"Schmidt", u"Anna"}},
     {{1, 2}},
     {kSameName}},
    {"whole name in one field",
     {{u"", u"Anna Schmidt"}, {u"Schmidt,", u"Anna"}},
     {{1, 2}},
     {kSameName}},
    {"one word alone is no name", {{u"", u"Müller"}, {u"Müller", u""}, {u"", u"Muller"}}, {}, {}},
    {"different names stay apart", {{u"Anna", u"Schmidt"}, {u"Anne", u"Schmidt"}}, {}, {}},
    {"empty fields never match", {{u"", u""}, {u"", u""}, {u"", u"", u"", u"", u"  "}}, {}, {}},
    {"e-mail without regard to case and blanks",
     {{u"A", u"", u"", u"", u"Anna@Example.ORG "}, {u"B", u"", u"", u"", u" anna@example.org"}},
     {{1, 2}},
     {kSameEMail}},
    {"phone with and without country code",
     {{u"A", u"", u"+49 30 1234"},
      {u"B", u"", u"0049 (0)30-12.34"},
      {u"C", u"", u"030/1234"},
      {u"D", u"", u"(030) 12 34"}},
     {{1, 2, 3, 4}},
     {kSamePhone}},
    {"country codes of one, two and three digits",
     {{u"A", u"", u"+1 212 555 0100"},
      {u"B", u"", u"212-555-0100"},
      {u"C", u"", u"+353 1 234 5678"},
      {u"D", u"", u"01 234 5678"},
      {u"E", u"", u"+7 495 123 4567"},
      {u"F", u"", u"8495 123 4567"}},
     {{1, 2}, {3, 4}},
     {kSamePhone, kSamePhone}},
    {"phone matches mobile",
     {{u"A", u"", u"0171 555 1234"}, {u"B", u"", u"", u"+49 171 5551234"}},
     {{1, 2}},
     {kSamePhone}},
    {"short numbers and blanks do not match",
     {{u"A", u"", u"12"}, {u"B", u"", u"12"}, {u"C", u"", u"-"}, {u"D", u"", u"-"}},
     {},
     {}},
    {"transitive groups",
     {{u"Anna", u"Schmidt", u"030 1234"},
      {u"X", u"", u"+49 30 1234", u"", u"a@b.de"},
      {u"Y", u"", u"", u"", u"A@B.DE"},
      {u"Z", u"Other"},
      {u"Schmidt", u"Anna"}},
     {{1, 2, 3, 5}},
     {kSameName | kSamePhone | kSameEMail}},
    {"groups ordered by their lowest number",
     {{u"P", u"Q"}, {u"R", u"S"}, {u"S", u"R"}, {u"Q", u"P"}},
     {{1, 4}, {2, 3}},
     {kSameName, kSameName}},
};

TEST(DuplicateGroupsTest, GroupsEntriesThatShareAKey) {
    for (const auto& c : kGroupingCases) {
        const ui::TextRows rows = RowsOf(c.entries);
        const auto groups = FindDuplicateGroups(rows);
        EXPECT_EQ(GroupIds(rows, groups), c.groups) << c.name;
        std::vector<uint8_t> reasons;
        for (const auto& group : groups)
            reasons.push_back(group.reasons);
        EXPECT_EQ(reasons, c.reasons) << c.name;
    }
}

// The key keeps the national digits: a plus or double-zero country code, a "(0)" and a leading
// zero are all removed, so each number gives one key with or without its code. The bare "1234" and
// text without digits give an empty key.
TEST(DuplicateGroupsTest, PhoneKeysAreTheNationalDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {"+49 30 1234", "301234"},
        {"0049 30 1234", "301234"},
        {"030 1234", "301234"},
        {"+49 (0)30 1234", "301234"},
        {"(030) 12-34.", "301234"},
        {"+39 06 1234 5678", "612345678"},
        {"06 1234 5678", "612345678"},
        {"1234", ""},
        {"", ""},
        {"n/a", ""},
    };
    for (const auto& [phone, key] : cases)
        EXPECT_EQ(PhoneKey(phone), key) << phone;
}

TEST(DuplicateGroupsTest, CountsImportedEntriesThatDuplicateEarlierOnes) {
    // Entries 1..3 were there before; 4..7 came with the import.
    const ui::TextRows rows = RowsOf({{u"Anna", u"Schmidt"},
                                      {u"Bob", u"Stone", u"030 1234"},
                                      {u"Carl", u"Weiss"},
                                      {u"Schmidt", u"Anna"},
                                      {u"Robert", u"Stone", u"+49 30 1234"},
                                      {u"Dora", u"New"},
                                      {u"DORA", u"NEW"}});
    // The third argument is the lowest entry number counted as imported, so 8, past the last
    // entry, counts none. Entry 5 meets entry 2 through the phone alone, since the first names
    // differ.
    const auto groups = FindDuplicateGroups(rows);
    // Entries 4 and 5 duplicate existing ones; 6 and 7 only each other.
    EXPECT_EQ(CountDuplicatesOfExisting(rows, groups, 4), 2u);
    EXPECT_EQ(CountDuplicatesOfExisting(rows, groups, 8), 0u);
}

}  // namespace
}  // namespace corvana::testing
