/*
 * Exercises the address list page by driving it the way a user would: it writes settings, fills a
 * test data folder with entries, then clicks headings, selects rows, types into the search box and
 * presses keys, and checks the rows, the widths, the count text, the messages and the database.
 * The ListPage fixture owns one page and keeps a fixed order: the data folder is set before
 * Create, the filter state before SetUp, and SetUp runs before the list is filled. QuickSearchPage
 * adds six entries with accented names and towns for the search and background sort and search
 * tests. Answers to dialogs are queued on the host before the action that asks.
 */
#include "list/CViewTab.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/Text.h"
#include "support/PageHome.h"
#include "support/ReadOnlyDatabase.h"
#include "ui/AccessibleName.h"

namespace corvana {
namespace {

// Fixture for one CViewTab page; AddEntry, Entries, host and the data folder come from PageHome.
class ListPage : public testing::PageHome {
protected:
    // The filter must be set before SetUp because SetUp reads different keys for each kind of
    // page: "ColumnWidth2"/"Sorting2" for a filtered page, "ColumnWidth"/"Sorting1" otherwise. The
    // closing Refill is what puts rows into the list.
    void Open(bool filtered = false, std::u16string filter = u"") {
        page.m_dataFolder = dataFolder();
        page.Create(nullptr);
        page.m_isFiltered = filtered;
        page.m_filter = std::move(filter);
        page.SetUp(filtered ? u"ColumnWidth2" : u"ColumnWidth",
                   filtered ? u"Sorting2" : u"Sorting1");
        Refill();
    }
    // Refills with the filter and sort column the page currently holds, as the page does after its
    // own changes.
    void Refill() { page.FillList(page.ActiveFilter(), page.m_orderBy); }
    // Writes one key to the located config file. Tests call this before SetUp or a refill, so the
    // page reads the new value.
    void Setting(std::u16string_view key, std::u16string_view value) {
        PowerClass settings;
        settings.LocateConfigFile();
        settings.WriteSetting(key, value);
    }
    ui::ListView& list() { return page.List(CViewTab::kListId); }
    // Reads the column top to bottom, so the result shows the current sort order.
    std::vector<std::u16string> Column(int column) {
        std::vector<std::u16string> cells;
        for (int row = 0; row < list().ItemCount(); ++row)
            cells.push_back(list().ItemText(row, column));
        return cells;
    }
    // Selects the rows that show these IDs; the last one gets the mark.
    void SelectIds(std::vector<std::u16string> ids) {
        // Each ID is looked up in the ID column as currently shown. An ID that is not shown maps
        // to ItemCount(), one past the last row.
        std::vector<int> rows;
        for (const auto& id : ids) {
            auto cells = Column(column::ID);
            rows.push_back(
                static_cast<int>(std::find(cells.begin(), cells.end(), id) - cells.begin()));
        }
        // With no IDs the mark is -1 (none). Otherwise the last ID's row carries the mark, so
        // SelectIds({"5", "3"}) marks the row showing 3.
        list().UserSelect(rows, rows.empty() ? -1 : rows.back());
    }
    // Ten entries F1/L1 to F10/L10. In an empty database they get IDs 1..10, so the last name
    // tells which ID an entry first had.
    void AddTen() {
        for (int i = 1; i <= 10; ++i)
            AddEntry(Named(u"F" + PowerClass::IntToText(i), u"L" + PowerClass::IntToText(i)));
    }

    CViewTab page;
};

// Each case sets width, option and sort settings and checks what SetUp derives from them. The
// second option character decides whether the stored sort column is used: "000000030" keeps the
// default LastName even though Town is stored, while "010000030" loads Town. Widths are split at
// ';'. Sixteen values yield the first fifteen, "11;x2" yields 11 and 2 followed by the defaults,
// and "---" yields all defaults. A stored column that is not a column name falls back to LastName,
// and "town" is taken as "Town".
TEST_F(ListPage, SetUpReadsWidthsAndSortOrderFromTheSettings) {
    // expectedWidths has one value per entry field (15). The list itself has a 16th column for the
    // ID.
    struct Case {
        const char* name;
        std::u16string widths, options, sorting;
        std::vector<int32_t> expectedWidths;
        std::u16string expectedOrder;
    } cases[] = {
        {"defaults",
         u"---",
         u"000000030",
         u"Town",
         {80, 80, 80, 80, 100, 80, 40, 100, 80, 80, 80, 80, 80, 80, 150},
         u"LastName"},
        {"kept",
         u"1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16",
         u"010000030",
         u"Town",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         u"Town"},
        {"short",
         u"11;x2",
         u"0x",
         u"",
         {11, 2, 80, 80, 100, 80, 40, 100, 80, 80, 80, 80, 80, 80, 150},
         u"LastName"},
        {"not a column",
         u"---",
         u"010000030",
         u"NoSuchColumn",
         {80, 80, 80, 80, 100, 80, 40, 100, 80, 80, 80, 80, 80, 80, 150},
         u"LastName"},
        {"statement text",
         u"---",
         u"010000030",
         u"Town; DROP TABLE Addresses",
         {80, 80, 80, 80, 100, 80, 40, 100, 80, 80, 80, 80, 80, 80, 150},
         u"LastName"},
        {"other spelling",
         u"---",
         u"010000030",
         u"town",
         {80, 80, 80, 80, 100, 80, 40, 100, 80, 80, 80, 80, 80, 80, 150},
         u"Town"},
        {"short options",
         u"---",
         u"0",
         u"Town",
         {80, 80, 80, 80, 100, 80, 40, 100, 80, 80, 80, 80, 80, 80, 150},
         u"LastName"},
    };
    // The page is created once and SetUp runs again for every case, so the column count check also
    // shows that repeated SetUp calls do not add columns.
    page.m_dataFolder = dataFolder();
    page.Create(nullptr);
    for (const auto& c : cases) {
        Setting(u"ColumnWidth", c.widths);
        Setting(u"Options", c.options);
        Setting(u"Sorting1", c.sorting);
        page.SetUp(u"ColumnWidth", u"Sorting1");
        EXPECT_EQ(page.m_columnWidths, c.expectedWidths) << c.name;
        EXPECT_EQ(page.m_orderBy, c.expectedOrder) << c.name;
        EXPECT_EQ(list().ColumnCount(), 16) << c.name;
        EXPECT_EQ(list().column(15).heading, u"ID") << c.name;
        // The ID heading is a literal, while the field headings come from the translation, here
        // text 52 for column 1.
        EXPECT_EQ(list().column(1).heading, page.m_translation.GetText(52)) << c.name;
    }
}

// Entries 1 Hopper, 2 Lovelace and 3 Bright sort by last name to Bright, Hopper, Lovelace, which
// shows IDs 3, 1, 2.
TEST_F(ListPage, FillListShowsRowsWidthsAndTheCount) {
    AddEntry(Named(u"Grace", u"Hopper"));
    AddEntry(Named(u"Ada", u"Lovelace"));
    AddEntry(Named(u"Alan", u"Bright"));
    // One character per field column: '0' hides that column. Here only column 0 is hidden, so its
    // width is 0. The ID column is hidden too, and the count reads text 560 followed by the row
    // count.
    Setting(u"DisplaySettings", u"011111111111111");
    Open();
    EXPECT_EQ(Column(column::LastName),
              (std::vector<std::u16string>{u"Bright", u"Hopper", u"Lovelace"}));
    EXPECT_EQ(Column(column::ID), (std::vector<std::u16string>{u"3", u"1", u"2"}));
    EXPECT_EQ(list().ColumnWidth(0), 0);
    EXPECT_EQ(list().ColumnWidth(14), 150);
    EXPECT_EQ(list().ColumnWidth(15), 0);
    EXPECT_EQ(page.Item(CViewTab::kCountId).text(), page.m_translation.GetText(560) + u" 3");

    // A column narrowed to nothing by the user comes back at 80 once shown.
    list().UserResizeColumn(2, 0);
    // Stores the width of 0 that the drag produced. Emptying DisplaySettings then shows every
    // column, and both the hidden column and the narrowed one come back at 80 rather than 0.
    page.StoreColumnWidths();
    Setting(u"DisplaySettings", u"");
    Refill();
    EXPECT_EQ(list().ColumnWidth(0), 80);
    EXPECT_EQ(list().ColumnWidth(2), 80);
}

// With reloading on, SetUp drops the unknown stored column and sorts by last name, so both entries
// still show.
TEST_F(ListPage, AStoredSortColumnThatIsNoColumnStillListsEveryEntry) {
    AddEntry(Named(u"Grace", u"Hopper"));
    AddEntry(Named(u"Ada", u"Lovelace"));
    Setting(u"Options", u"010000030");
    Setting(u"Sorting1", u"Nonsense");
    Open();
    EXPECT_EQ(Column(column::LastName), (std::vector<std::u16string>{u"Hopper", u"Lovelace"}));
}

// The drag must survive three refills: a heading click that re-sorts, a removal that refills after
// deleting ID 4, and an explicit Refill.
TEST_F(ListPage, DraggedWidthsSurviveEveryRefill) {
    AddTen();
    Open();
    list().UserResizeColumn(1, 222);
    list().UserResizeColumn(14, 33);
    list().UserClickHeading(5);
    EXPECT_EQ(list().ColumnWidth(1), 222);
    SelectIds({u"4"});
    // The answer is queued first because the remove click asks for confirmation at once. Yes lets
    // the removal go ahead.
    host.QueueMessage(ui::Answer::Yes);
    page.Item(CViewTab::kRemoveId).UserClick();
    EXPECT_EQ(Entries().size(), 9u);
    Refill();
    EXPECT_EQ(list().ColumnWidth(1), 222);
    EXPECT_EQ(list().ColumnWidth(14), 33);
    // What the main window stores at shutdown.
    EXPECT_EQ(page.m_columnWidths[1], 222);
    EXPECT_EQ(page.m_columnWidths[14], 33);
}

// When SetUp is given an Arrangement, it uses those widths and that sort column instead of the
// stored 1..15 widths and Town.
TEST_F(ListPage, KeptArrangementReplacesTheStoredOne) {
    Setting(u"ColumnWidth", u"1;2;3;4;5;6;7;8;9;10;11;12;13;14;15");
    Setting(u"Options", u"010000030");
    Setting(u"Sorting1", u"Town");
    page.m_dataFolder = dataFolder();
    page.Create(nullptr);
    const CViewTab::Arrangement kept{
        {90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104}, u"EMail"};
    page.SetUp(u"ColumnWidth", u"Sorting1", &kept);
    EXPECT_EQ(page.m_columnWidths, kept.columnWidths);
    EXPECT_EQ(page.m_orderBy, u"EMail");
    EXPECT_EQ(list().ColumnWidth(3), 93);
}

// The filter keeps entries 1 (b/x, Berlin) and 3 (c/z, Berlin). The page starts sorted by last
// name, upwards. Clicking the same heading again toggles the direction; clicking another heading
// starts upwards again. Heading 12 sorts by EMail, so m@x comes before z@x.
TEST_F(ListPage, SortingKeepsTheFilterAndASecondClickReversesTheOrder) {
    AddEntry(
        {u"b", u"x", u"", u"", u"", u"Berlin", u"", u"", u"", u"", u"", u"", u"z@x", u"", u""});
    AddEntry({u"a", u"y", u"", u"", u"", u"Bonn", u"", u"", u"", u"", u"", u"", u"a@x", u"", u""});
    AddEntry(
        {u"c", u"z", u"", u"", u"", u"Berlin", u"", u"", u"", u"", u"", u"", u"m@x", u"", u""});
    Open(true, u"Town LIKE 'Berlin'");
    EXPECT_EQ(list().sortColumn(), column::LastName);
    EXPECT_FALSE(list().sortDescending());
    const struct Click {
        int heading;
        const char* orderBy;
        bool descending;
        std::vector<std::u16string> cells;  // of the sorted column
    } clicks[] = {
        {12, "EMail", false, {u"m@x", u"z@x"}}, {12, "EMail", true, {u"z@x", u"m@x"}},
        {12, "EMail", false, {u"m@x", u"z@x"}}, {12, "EMail", true, {u"z@x", u"m@x"}},
        {0, "FirstName", false, {u"b", u"c"}},  // another heading sorts upwards again
        {0, "FirstName", true, {u"c", u"b"}},
    };
    for (const Click& click : clicks) {
        list().UserClickHeading(click.heading);
        // m_orderBy holds the column name used for sorting, and the list's arrow follows the
        // clicked heading and direction.
        EXPECT_EQ(ToUtf8(page.m_orderBy), click.orderBy) << click.heading;
        EXPECT_EQ(page.m_descending, click.descending) << click.orderBy;
        EXPECT_EQ(list().sortColumn(), click.heading) << click.orderBy;
        EXPECT_EQ(list().sortDescending(), click.descending) << click.orderBy;
        const int shown = click.heading == 12 ? column::EMail : column::FirstName;
        EXPECT_EQ(Column(shown), click.cells) << click.orderBy << click.descending;
    }
    // A filtered page labels its count with text 565, where an unfiltered page uses 560.
    EXPECT_EQ(page.Item(CViewTab::kCountId).text(), page.m_translation.GetText(565) + u" 2");
    // Clicking the last heading, the hidden ID column, sorts by "ID".
    list().UserClickHeading(15);
    EXPECT_EQ(page.m_orderBy, u"ID");
}

// IDs follow the order of addition: Zander 1, Meyer 2, Ärger 3, amsel 4, Meyer 5, Becker 6. Under
// this language setting case is ignored and Ä sorts with A, giving amsel, Ärger, Becker, Meyer,
// Meyer, Zander, which shows IDs 4, 3, 6, 2, 5, 1. The two Meyers keep ID order (2 before 5).
TEST_F(ListPage, NamesSortAsReadersExpectAndAHeadingClickKeepsTheSelection) {
    // Numbers 1..6 in this order; "Meyer" twice, so equal names show by number.
    for (const auto& [first, last] :
         std::vector<std::pair<std::u16string, std::u16string>>{{u"Zoe", u"Zander"},
                                                                {u"eva", u"Meyer"},
                                                                {u"Ida", u"\u00c4rger"},
                                                                {u"Abe", u"amsel"},
                                                                {u"\u00d6di", u"Meyer"},
                                                                {u"Bo", u"Becker"}}) {
        AddEntry(Named(first, last));
    }
    Setting(u"Language", u"[1031]");
    Open();
    EXPECT_EQ(Column(column::LastName),
              (std::vector<std::u16string>{u"amsel", u"\u00c4rger", u"Becker", u"Meyer", u"Meyer",
                                           u"Zander"}));
    EXPECT_EQ(Column(column::ID),
              (std::vector<std::u16string>{u"4", u"3", u"6", u"2", u"5", u"1"}));
    // Selects ID 5 and ID 3, with the mark on ID 3.
    SelectIds({u"5", u"3"});

    // Sorted by first name the rows show IDs 4, 6, 2, 3, 5, 1. The selection must follow the
    // entries to rows 3 (ID 3) and 4 (ID 5), not stay on the old row numbers.
    list().UserClickHeading(column::FirstName);
    EXPECT_EQ(page.m_orderBy, u"FirstName");
    EXPECT_EQ(Column(column::FirstName),
              (std::vector<std::u16string>{u"Abe", u"Bo", u"eva", u"Ida", u"\u00d6di", u"Zoe"}));
    // The same entries stay selected, and the mark stays on its entry.
    EXPECT_EQ(list().SelectedCount(), 2);
    EXPECT_TRUE(list().IsSelected(3));
    EXPECT_TRUE(list().IsSelected(4));
    EXPECT_EQ(list().ItemText(list().selectionMark(), column::ID), u"3");

    // The ID column sorts by number, giving 1..6.
    list().UserClickHeading(column::ID);
    EXPECT_EQ(Column(column::ID),
              (std::vector<std::u16string>{u"1", u"2", u"3", u"4", u"5", u"6"}));
}

// StoreDescending keeps the direction under a settings key of its own. It is read back only when
// the second option character turns reloading on: with "001011030" the page sorts upwards whatever
// was stored.
TEST_F(ListPage, SortDirectionIsKeptBesideTheSortColumnAndReadOnlyWithIt) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    AddEntry(Named(u"Alan", u"Turing"));
    const struct Case {
        const char* name;
        std::u16string options;
        bool stored;
        bool expected;
    } cases[] = {
        {"reloaded downwards", u"011011030", true, true},
        {"reloaded upwards", u"011011030", false, false},
        {"not reloaded", u"001011030", true, false},
    };
    for (const Case& c : cases) {
        Setting(u"Options", c.options);
        Setting(u"Sorting1", u"LastName");
        CViewTab::StoreDescending(u"Sorting1", c.stored);
        // The opposite value under Sorting2 shows that each sort key keeps its own direction.
        CViewTab::StoreDescending(u"Sorting2", !c.stored);
        // A new page for each case, so the fixture page's earlier sort state cannot carry over.
        CViewTab fresh;
        fresh.m_dataFolder = dataFolder();
        fresh.Create(nullptr);
        fresh.SetUp(u"ColumnWidth", u"Sorting1");
        fresh.FillList(u"", fresh.m_orderBy);
        EXPECT_EQ(fresh.m_descending, c.expected) << c.name;
        EXPECT_EQ(fresh.List(CViewTab::kListId).ItemText(0, column::LastName),
                  c.expected ? u"Turing" : u"Lovelace")
            << c.name;
    }
    // The settings key keeps the bare column name that older versions read.
    PowerClass settings;
    settings.LocateConfigFile();
    EXPECT_EQ(settings.ReadSetting(u"Sorting1"), u"LastName");
}

// Sorted by last name, row 1 is Turing. Enter and F2 both raise the edit request, the copy
// shortcut puts "Alan Turing" at the start of the clipboard, and Delete, once confirmed, removes
// Turing.
TEST_F(ListPage, KeysOpenRemoveAndCopyTheSelectedEntry) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    AddEntry(Named(u"Alan", u"Turing"));
    Open();
    page.PressEnter();  // nothing selected: nothing happens, nothing is asked
    EXPECT_FALSE(page.m_editRequested);
    list().UserSelect({1}, 1);
    page.PressEnter();
    EXPECT_TRUE(page.m_editRequested);
    page.m_editRequested = false;
    EXPECT_TRUE(page.PressKey(ui::Key::F2));
    EXPECT_TRUE(page.m_editRequested);
    EXPECT_TRUE(page.PressKey(ui::Key::CopyShortcut));
    EXPECT_EQ(host.clipboard().substr(0, 11), "Alan Turing");
    host.QueueMessage(ui::Answer::Yes);
    EXPECT_TRUE(page.PressKey(ui::Key::Delete));
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0].texts[column::LastName], u"Lovelace");
}

// The order is handed straight to FillList, bypassing the SetUp fallback. Any value that is not a
// bare column name must show no rows and leave the single entry in the database.
TEST_F(ListPage, SortColumnsThatAreNotPlainNamesListNothingAndRunNothing) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    for (std::u16string_view order :
         {u"NoSuchColumn", u"LastName; DROP TABLE Addresses", u"LastName LIMIT 0"}) {
        page.m_orderBy = order;
        Open();
        page.FillList(u"", order);
        EXPECT_EQ(list().ItemCount(), 0) << ToUtf8(order);
        EXPECT_EQ(Entries().size(), 1u) << ToUtf8(order);
    }
    EXPECT_EQ(host.unusedAnswers(), 0u);
}

// Edit with nothing selected shows message 90 and raises no request. With two rows selected the
// request is raised and the mark stays on row 0.
TEST_F(ListPage, EditAndAddRaiseRequests) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    AddEntry(Named(u"Alan", u"Turing"));
    Open();
    host.QueueMessage(ui::Answer::Ok);
    page.Item(CViewTab::kEditId).UserClick();
    EXPECT_FALSE(page.m_editRequested);
    EXPECT_NE(TakeTranscript().back().find(ui::Quoted(page.m_translation.GetText(90))),
              std::string::npos);
    list().UserSelect({0, 1}, 0);
    page.Item(CViewTab::kEditId).UserClick();
    EXPECT_TRUE(page.m_editRequested);
    EXPECT_EQ(list().selectionMark(), 0);
    page.m_editRequested = false;
    list().UserDoubleClick(1);
    EXPECT_TRUE(page.m_editRequested);
    page.Item(CViewTab::kAddId).UserClick();
    EXPECT_TRUE(page.m_addRequested);
}

// Removing entries must keep IDs gapless from 1 to N. The highest remaining entry takes each freed
// number. Removing 3 moves L10 to ID 3. Removing 3 and 10 moves L9 to 3, since 10 is gone.
// Removing 1 and 2 moves L10 to 1 and L9 to 2. The order of selection must not matter.
TEST_F(ListPage, RemovalKeepsNumbersOneToN) {
    struct Case {
        const char* name;
        std::vector<std::u16string> selected;
        std::vector<std::u16string> expectedLastNames;  // by ID
    } cases[] = {
        {"highest", {u"10"}, {u"L1", u"L2", u"L3", u"L4", u"L5", u"L6", u"L7", u"L8", u"L9"}},
        {"third", {u"3"}, {u"L1", u"L2", u"L10", u"L4", u"L5", u"L6", u"L7", u"L8", u"L9"}},
        {"third and highest",
         {u"3", u"10"},
         {u"L1", u"L2", u"L9", u"L4", u"L5", u"L6", u"L7", u"L8"}},
        {"highest and third",
         {u"10", u"3"},
         {u"L1", u"L2", u"L9", u"L4", u"L5", u"L6", u"L7", u"L8"}},
        {"first and second",
         {u"1", u"2"},
         {u"L10", u"L9", u"L3", u"L4", u"L5", u"L6", u"L7", u"L8"}},
    };
    for (const auto& c : cases) {
        // Replaces the data folder's database with the copy from the program folder, so every case
        // starts from the same file before AddTen.
        std::filesystem::copy_file(programFolder() / "tessalynx_corvana_peoplefile.sqlite",
                                   dataFolderPath() / "tessalynx_corvana_peoplefile.sqlite",
                                   std::filesystem::copy_options::overwrite_existing);
        AddTen();
        Open();
        // Sorting by ID puts entry n on row n-1. SelectIds does not rely on this, but the list
        // then matches the ID order.
        page.m_orderBy = u"ID";
        Refill();
        SelectIds(c.selected);
        host.QueueMessage(ui::Answer::Yes);
        page.Item(CViewTab::kRemoveId).UserClick();
        std::vector<std::u16string> lastNames;
        // Entries() comes back in ID order, so counting up from 1 checks the numbering has no
        // gaps.
        int32_t expectedId = 1;
        for (const auto& record : Entries()) {
            EXPECT_EQ(record.id, expectedId++) << c.name;
            lastNames.push_back(record.texts[column::LastName]);
        }
        EXPECT_EQ(lastNames, c.expectedLastNames) << c.name;
        EXPECT_TRUE(page.m_entriesChanged) << c.name;
        EXPECT_EQ(list().ItemCount(), static_cast<int>(c.expectedLastNames.size())) << c.name;
        // The flag is reset because the page is reused for the next case.
        page.m_entriesChanged = false;
    }
}

// Three removals, each stopped before it writes: with no selection the page shows message 86,
// answering No removes nothing, and with the database file deleted the page shows message 40. The
// transcript holds exactly these three messages.
TEST_F(ListPage, RemovalAsksAndReportsWhatItCannotDo) {
    AddTen();
    Open();
    host.QueueMessage(ui::Answer::Ok);
    page.OnRemoveEntry();  // no selection
    SelectIds({u"4"});
    host.QueueMessage(ui::Answer::No);
    page.OnRemoveEntry();
    EXPECT_EQ(Entries().size(), 10u);
    std::filesystem::remove(dataFolderPath() / "tessalynx_corvana_peoplefile.sqlite");
    host.QueueMessage(ui::Answer::Ok);
    page.OnRemoveEntry();
    const auto shown = TakeTranscript();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NE(shown[0].find(ui::Quoted(page.m_translation.GetText(86))), std::string::npos);
    // The question says how many entries go, and No is its default button.
    const std::u16string question = page.m_translation.GetText(1061);
    // Text 1061 carries a %d that the page replaces with the number of selected entries, here 1.
    const size_t number = question.find(u"%d");
    ASSERT_NE(number, std::u16string::npos);
    EXPECT_NE(
        shown[1].find(ui::Quoted(question.substr(0, number) + u"1" + question.substr(number + 2))),
        std::string::npos);
    EXPECT_NE(shown[1].find("buttons=yesno icon=exclamation default=no -> no"), std::string::npos);
    EXPECT_NE(shown[2].find(ui::Quoted(page.m_translation.GetText(40))), std::string::npos);
    EXPECT_FALSE(page.m_entriesChanged);
}

// Both answers are queued: Yes for the question, OK for the error (text 922) that the failed write
// brings up. Afterwards the database still holds all ten entries and the list still shows all ten
// rows.
TEST_F(ListPage, RemovalThatCannotBeWrittenIsReportedAndRemovesNothing) {
    AddTen();
    Open();
    testing::SetDatabaseWritable(databasePath(), false);
    SelectIds({u"4", u"7"});
    host.QueueMessage(ui::Answer::Yes);
    host.QueueMessage(ui::Answer::Ok);
    page.Item(CViewTab::kRemoveId).UserClick();
    const auto shown = TakeTranscript();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].find(ui::Quoted(page.m_translation.GetText(922))), std::string::npos);
    EXPECT_NE(page.m_translation.GetText(922), u"---");
    EXPECT_FALSE(page.m_entriesChanged);
    testing::SetDatabaseWritable(databasePath(), true);
    EXPECT_EQ(Entries().size(), 10u);
    EXPECT_EQ(list().ItemCount(), 10);
}

// Sorted by ID, Ada is row 0. Copying the marked entry writes the name line and then one "label:
// value" line per filled field, so empty fields give no line. Jürgen has no last name, so his line
// ends in a space, and his notes keep their CR LF.
TEST_F(ListPage, CopyPutsTheMarkedEntryOnTheClipboard) {
    AddEntry({u"Ada", u"Lovelace", u"", u"", u"", u"", u"12345", u"", u"", u"555", u"", u"", u"",
              u"", u""});
    AddEntry({u"J\u00FCrgen", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"",
              u"a\r\nb"});
    Open();
    page.OnColumnClick(column::ID);
    list().UserSelect({0, 1}, 0);
    page.Item(CViewTab::kCopyId).UserClick();
    const std::string zip = ToUtf8(page.m_translation.GetText(62));
    const std::string phone = ToUtf8(page.m_translation.GetText(68));
    EXPECT_EQ(host.clipboard(), "Ada Lovelace\n" + zip + ": 12345\n" + phone + ": 555\n");
    list().UserSelect({1}, 1);
    page.OnCopyEntry();
    const std::string notes = ToUtf8(page.m_translation.GetText(78));
    EXPECT_EQ(host.clipboard(), "J\xFCrgen \n" + notes + ": a\r\nb\n");
    list().UserSelect({}, -1);
    host.QueueMessage(ui::Answer::Ok);
    // With nothing selected, Copy shows message 525 instead of writing to the clipboard.
    page.OnCopyEntry();
    EXPECT_NE(TakeTranscript().back().find(ui::Quoted(page.m_translation.GetText(525))),
              std::string::npos);
}

// Reads the print and print-dialog lines from the transcript. An empty list still prints one page,
// in Courier New at size 90.
TEST_F(ListPage, PrintingBreaksPagesAndLongLines) {
    Open();
    auto printed = [&]() {
        std::vector<std::string> lines;
        for (const auto& line : TakeTranscript()) {
            if (line.rfind("print ", 0) == 0 || line.rfind("dialog print", 0) == 0)
                lines.push_back(line);
        }
        return lines;
    };
    // An empty list prints one empty page.
    host.QueuePrint(ui::PrintChoice{ui::kPaperA4});
    page.OnPrintAddresses();
    EXPECT_EQ(printed(), (std::vector<std::string>{
                             "dialog print -> a4", "print font \"Courier New\" 90",
                             "print begin \"Printing Screen\"", "print page", "print end 1"}));

    // Lines are placed from y 200 in steps of 100. The 200-character line wraps into 84, 84 and 32
    // characters at y 300, 400 and 500, and the next line lands at 600.
    page.m_settings.m_lineList.assign(60, u"x");
    page.m_settings.m_lineList[1] = std::u16string(200, u'w');
    host.QueuePrint(ui::PrintChoice{ui::kPaperLetter});
    ASSERT_TRUE(page.m_settings.PrintLines());
    const auto lines = printed();
    EXPECT_EQ(lines[4], "print text 200 200 \"x\"");
    EXPECT_EQ(lines[5], "print text 200 300 \"" + std::string(84, 'w') + "\"");
    EXPECT_EQ(lines[7], "print text 200 500 \"" + std::string(32, 'w') + "\"");
    EXPECT_EQ(lines[8], "print text 200 600 \"x\"");
    // 59 line positions a page: 57 list lines fit after the wrapped one, the rest follow on page 2.
    auto secondPage = std::find(lines.begin() + 4, lines.end(), "print page");
    ASSERT_NE(secondPage, lines.end());
    EXPECT_EQ(*(secondPage - 1), "print text 200 6000 \"x\"");
    EXPECT_EQ(*(secondPage + 1), "print text 200 200 \"x\"");
    EXPECT_EQ(lines.back(), "print end 1");

    // A step that stops the layout part way: the document never reaches its end.
    host.QueuePrint(ui::PrintChoice{ui::kPaperA4});
    EXPECT_FALSE(page.m_settings.PrintLines([](size_t line, size_t) { return line < 5; }));
    EXPECT_TRUE(page.m_settings.m_printStopped);
    const auto stoppedLines = printed();
    EXPECT_EQ(std::count(stoppedLines.begin(), stoppedLines.end(), "print end 1"), 0);

    // A cancelled printer dialog shows message 520. Legal paper brings a printing-error message
    // followed by 520 again. Progress lines are dropped before counting.
    host.QueuePrint(std::nullopt);
    host.QueueMessage(ui::Answer::Ok);
    page.OnPrintAddresses();
    host.QueuePrint(ui::PrintChoice{ui::kPaperLegal});
    host.QueueMessage(ui::Answer::Ok);
    host.QueueMessage(ui::Answer::Ok);
    page.OnPrintAddresses();
    std::vector<std::string> shown;
    for (const std::string& line : TakeTranscript()) {
        if (line.rfind("progress ", 0) != 0)
            shown.push_back(line);
    }
    EXPECT_NE(shown[1].find(ui::Quoted(page.m_translation.GetText(520))), std::string::npos);
    EXPECT_NE(shown[3].find("Tessalynx Printing Error"), std::string::npos);
    EXPECT_NE(shown[4].find(ui::Quoted(page.m_translation.GetText(520))), std::string::npos);

    // Stopped while the entries are laid out: no printer is asked for, nothing is printed, and
    // the user is told that, not that printing failed.
    AddTen();
    Refill();
    host.QueueMessage(ui::Answer::Ok);
    host.CancelNextProgress();
    page.OnPrintAddresses();
    const auto stopped = TakeTranscript();
    EXPECT_TRUE(std::none_of(stopped.begin(), stopped.end(), [](const std::string& line) {
        return line.rfind("print ", 0) == 0 || line.rfind("dialog print", 0) == 0;
    }));
    EXPECT_TRUE(std::any_of(stopped.begin(), stopped.end(), [&](const std::string& line) {
        return line.find(ui::Quoted(page.m_translation.GetText(1109))) != std::string::npos;
    }));
}

// Six entries, IDs 1..6. Müller, Muller and Mueller, Straßer, and the Köln towns test how the
// search treats accents, ß and case.
class QuickSearchPage : public ListPage {
protected:
    void SetUp() override {
        ListPage::SetUp();
        // Numbers 1..6.
        const std::pair<std::u16string, std::u16string> people[] = {
            {u"Anna", u"M\u00fcller"},  {u"Bert", u"Schmidt"}, {u"Carla", u"Muller"},
            {u"Dora", u"Stra\u00dfer"}, {u"Emil", u"Mueller"}, {u"Fritz", u"Zander"}};
        const std::u16string towns[] = {u"K\u00f6ln", u"Berlin",    u"K\u00f6ln",
                                        u"Bonn",      u"K\u00f6ln", u"Berlin"};
        for (size_t i = 0; i < std::size(people); ++i)
            AddEntry(Named(people[i].first, people[i].second, towns[i]));
    }
    // Replaces the box's whole text, so Type("") empties it.
    void Type(std::u16string_view text) { page.Item(CViewTab::kSearchBoxId).UserType(text); }
    std::u16string Count() { return page.Item(CViewTab::kCountId).text(); }
    // Builds the count text as label, space, numbers. Label 560 is used on the unfiltered page and
    // 565 on the filtered one.
    std::u16string CountText(int32_t label, std::u16string_view numbers) {
        return page.m_translation.GetText(label) + u" " + std::u16string(numbers);
    }
};

// Every word must match some field of the entry. "m" also finds Schmidt. "mul" finds Muller and
// Müller, with ü matching u, but not Mueller. "mul berlin" finds nothing because neither is in
// Berlin, and "strasse" finds Straßer. While the box holds text the count reads "n of 6"; empty,
// it reads just 6.
TEST_F(QuickSearchPage, TypingNarrowsTheListAndTheCountShowsHowManyOfAll) {
    Open();
    struct Step {
        std::u16string typed;
        std::vector<std::u16string> lastNames;  // in the list's order (by last name)
    } steps[] = {
        {u"m", {u"Mueller", u"Muller", u"M\u00fcller", u"Schmidt"}},
        {u"mu", {u"Mueller", u"Muller", u"M\u00fcller"}},
        {u"mul", {u"Muller", u"M\u00fcller"}},
        {u"mul k\u00f6ln", {u"Muller", u"M\u00fcller"}},
        {u"mul berlin", {}},
        {u"strasse", {u"Stra\u00dfer"}},
        {u"", {u"Mueller", u"Muller", u"M\u00fcller", u"Schmidt", u"Stra\u00dfer", u"Zander"}},
    };
    for (const Step& step : steps) {
        Type(step.typed);
        EXPECT_EQ(Column(column::LastName), step.lastNames) << ToUtf8(step.typed);
        const std::u16string shown =
            PowerClass::IntToText(static_cast<int64_t>(step.lastNames.size()));
        EXPECT_EQ(Count(),
                  step.typed.empty() ? CountText(560, u"6") : CountText(560, shown + u" of 6"))
            << ToUtf8(step.typed);
    }
}

// Escape clears the search, and the missing modal result shows it did not also close the page.
TEST_F(QuickSearchPage, EscapeEmptiesTheBoxAndTheListShowsEveryEntryAgain) {
    Open();
    Type(u"k\u00f6ln");
    EXPECT_EQ(list().ItemCount(), 3);
    page.PressEscape();
    EXPECT_EQ(page.Item(CViewTab::kSearchBoxId).text(), u"");
    EXPECT_EQ(list().ItemCount(), 6);
    EXPECT_EQ(Count(), CountText(560, u"6"));
    EXPECT_FALSE(page.modalResult().has_value());
}

// The Köln entries in last-name order are Emil 5, Carla 3 and Anna 1. The heading click re-sorts
// only these found rows and keeps the mark on ID 3. Narrowing with "köln a" drops Emil and keeps
// the downward order. Emptying the box shows all six, still downward by first name.
TEST_F(QuickSearchPage, SortingWorksOnTheFoundRowsAndEmptyingTheBoxKeepsTheNewOrder) {
    Open();
    Type(u"k\u00f6ln");
    EXPECT_EQ(Column(column::FirstName), (std::vector<std::u16string>{u"Emil", u"Carla", u"Anna"}));
    SelectIds({u"3"});
    list().UserClickHeading(column::FirstName);
    EXPECT_EQ(Column(column::FirstName), (std::vector<std::u16string>{u"Anna", u"Carla", u"Emil"}));
    EXPECT_EQ(list().ItemText(list().selectionMark(), column::ID), u"3");
    list().UserClickHeading(column::FirstName);  // downwards
    EXPECT_EQ(Column(column::FirstName), (std::vector<std::u16string>{u"Emil", u"Carla", u"Anna"}));
    // Narrowing further keeps the order and the selected entry.
    Type(u"k\u00f6ln a");
    EXPECT_EQ(Column(column::FirstName), (std::vector<std::u16string>{u"Carla", u"Anna"}));
    EXPECT_EQ(list().ItemText(list().selectionMark(), column::ID), u"3");
    Type(u"");
    EXPECT_EQ(Column(column::FirstName), (std::vector<std::u16string>{u"Fritz", u"Emil", u"Dora",
                                                                      u"Carla", u"Bert", u"Anna"}));
    EXPECT_EQ(list().ItemText(list().selectionMark(), column::ID), u"3");
}

// The search narrows within the filter's three Köln entries, so the count reads "1 of 3". Removing
// ID 5 refills the page with the search still applied, giving "0 of 2".
TEST_F(QuickSearchPage, TheBoxNarrowsTheFilteredPageAndStaysThroughARefill) {
    Open(true, u"Town LIKE 'K\u00f6ln'");
    EXPECT_EQ(list().ItemCount(), 3);
    Type(u"emil");
    EXPECT_EQ(Column(column::ID), (std::vector<std::u16string>{u"5"}));
    EXPECT_EQ(Count(), CountText(565, u"1 of 3"));
    // Removing an entry refills the page: the search still applies.
    SelectIds({u"5"});
    host.QueueMessage(ui::Answer::Yes);
    page.OnRemoveEntry();
    EXPECT_EQ(list().ItemCount(), 0);
    EXPECT_EQ(Count(), CountText(565, u"0 of 2"));
    Type(u"");
    EXPECT_EQ(list().ItemCount(), 2);
}

// With this Language setting, the cue text, accessible name and count wording all come in that
// language. "koln" finds the Köln entries.
TEST_F(QuickSearchPage, TheBoxIsNamedAndHintedInTheChosenLanguage) {
    Setting(u"Language", u"[1031]");
    Open();
    const ui::Control& box = page.Item(CViewTab::kSearchBoxId);
    EXPECT_EQ(box.cueText(), u"In allen Feldern suchen");
    EXPECT_EQ(ui::AccessibleName(box), u"Schnellsuche");
    EXPECT_FALSE(box.tooltip().empty());
    Type(u"koln");
    EXPECT_EQ(Count(), CountText(560, u"3 von 6"));
}

// The found row's entry, ID 6, gets the mark, so the edit request refers to that entry and not to
// whatever was on row 0 before the search.
TEST_F(QuickSearchPage, EditOpensTheEntryOfTheFoundRow) {
    Open();
    Type(u"zander");
    ASSERT_EQ(list().ItemCount(), 1);
    list().UserDoubleClick(0);
    EXPECT_TRUE(page.m_editRequested);
    EXPECT_EQ(list().ItemText(list().selectionMark(), column::ID), u"6");
}

TEST_F(QuickSearchPage, ALargeListIsSearchedOnAThreadAndOnlyTheLatestTextIsShown) {
    // A threshold of 0 rows sends every search to the search thread.
    page.m_backgroundSearchRows = 0;  // every search runs on the search thread
    Open();
    Type(u"k");
    // Three texts are typed before any result is collected. Only "bonn" may show, so results for
    // the earlier texts are dropped.
    Type(u"k\u00f6");
    Type(u"bonn");
    // Nothing is shown before the page collects the result.
    EXPECT_EQ(list().ItemCount(), 6);
    EXPECT_TRUE(host.TimerRunning(page, CViewTab::kSearchTimerId));
    // Collects the finished search at once, and the search timer stops.
    page.FinishQuickSearch();
    EXPECT_EQ(Column(column::FirstName), (std::vector<std::u16string>{u"Dora"}));
    EXPECT_EQ(Count(), CountText(560, u"1 of 6"));
    EXPECT_FALSE(host.TimerRunning(page, CViewTab::kSearchTimerId));
    // The timer collects a result too.
    Type(u"berlin");
    // Each timer tick may collect the search. At most 500 ticks of 2 ms, about a second, before
    // the check runs anyway.
    for (int tick = 0; tick < 500 && list().ItemCount() != 2; ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        host.TickTimers();
    }
    EXPECT_EQ(Column(column::FirstName), (std::vector<std::u16string>{u"Bert", u"Fritz"}));
}

TEST_F(QuickSearchPage, ALargeListIsSortedOnAThreadAndOnlyTheLastClickCounts) {
    // A threshold of 0 rows sends every heading click to the sort thread.
    page.m_backgroundSortRows = 0;  // every heading click sorts on the sort thread
    Open();
    const std::vector<std::u16string> byLastName = Column(column::FirstName);
    SelectIds({u"4"});
    list().UserClickHeading(column::FirstName);
    list().UserClickHeading(column::FirstName);  // downwards, before the first sort is shown
    // The arrow shows the order asked for at once; the rows keep theirs until it is ready.
    EXPECT_EQ(list().sortColumn(), column::FirstName);
    EXPECT_TRUE(list().sortDescending());
    EXPECT_EQ(Column(column::FirstName), byLastName);
    EXPECT_TRUE(page.SortPending());
    EXPECT_TRUE(host.TimerRunning(page, CViewTab::kSortTimerId));
    // Ticks until the sort is collected, at most 1000 times at 2 ms. Only the second, downward
    // click's order may show, and the mark must stay on ID 4.
    for (int tick = 0; tick < 1000 && page.SortPending(); ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        host.TickTimers();
    }
    EXPECT_EQ(Column(column::FirstName), (std::vector<std::u16string>{u"Fritz", u"Emil", u"Dora",
                                                                      u"Carla", u"Bert", u"Anna"}));
    EXPECT_EQ(list().ItemText(list().selectionMark(), column::ID), u"4");
    EXPECT_FALSE(host.TimerRunning(page, CViewTab::kSortTimerId));

    // Typed while the sort runs: the found rows take the new order when it arrives.
    list().UserClickHeading(column::FirstName);  // upwards
    Type(u"k\u00f6ln");
    // After this returns, the sort that ran while the user typed has been applied, and the found
    // Köln rows show in upward first-name order.
    page.FinishBackgroundWork();
    EXPECT_EQ(Column(column::FirstName), (std::vector<std::u16string>{u"Anna", u"Carla", u"Emil"}));
    Type(u"");
    EXPECT_EQ(Column(column::FirstName), (std::vector<std::u16string>{u"Anna", u"Bert", u"Carla",
                                                                      u"Dora", u"Emil", u"Fritz"}));

    // A refill while a sort runs drops it: the refill sorts by the order asked for.
    list().UserClickHeading(column::ID);
    // A refill while the ID sort is pending cancels that sort and sorts by ID itself, so nothing
    // is left pending.
    Refill();
    EXPECT_FALSE(page.SortPending());
    EXPECT_EQ(Column(column::ID),
              (std::vector<std::u16string>{u"1", u"2", u"3", u"4", u"5", u"6"}));
}

}  // namespace
}  // namespace corvana
