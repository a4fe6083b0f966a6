#include "store/CSearchAddEditTab.h"

#include <gtest/gtest.h>

#include "platform/Text.h"
#include "support/PageHome.h"

namespace corvana {
namespace {

using Page = CSearchAddEditTab;

class EntryEditor : public testing::PageHome {
protected:
    void Open(bool shown = true) {
        page.m_dataFolder = dataFolder();
        page.Create(nullptr);
        page.m_shown = shown;
        page.Show(shown);
        if (page.m_entryCount > 0)
            page.ShowEntry(1);
    }
    std::u16string Field(int column) const { return page.Item(Page::kFieldIds[column]).text(); }
    void Type(int column, std::u16string_view text) {
        page.Item(Page::kFieldIds[column]).UserType(text);
    }
    void TypeNumber(std::u16string_view text) { page.Item(Page::kEntryNumberId).UserType(text); }
    void AddNew() { page.Item(Page::kAddNewId).UserClick(); }

    Page page;
};

TEST_F(EntryEditor, SteppingSavesTheEntryOnScreenFirst) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    AddEntry(Named(u"Alan", u"Turing"));
    AddEntry(Named(u"Grace", u"Hopper"));
    Open();
    EXPECT_EQ(page.m_entryCount, 3);
    EXPECT_EQ(Field(column::LastName), u"Lovelace");
    EXPECT_EQ(page.Item(Page::kEntryNumberId).text(), u"1");

    Type(column::Town, u"London");
    page.Spin(Page::kSpinId).UserStep(+1);
    EXPECT_EQ(Field(column::LastName), u"Turing");
    EXPECT_EQ(page.m_currentId, 2);
    EXPECT_EQ(Entries()[0].texts[column::Town], u"London");

    Type(column::Town, u"Manchester");
    TypeNumber(u"3");
    EXPECT_EQ(Field(column::LastName), u"Hopper");
    EXPECT_EQ(Entries()[1].texts[column::Town], u"Manchester");
    EXPECT_EQ(Field(column::Town), u"");
}

TEST_F(EntryEditor, NumbersOutsideTheEntriesChangeAndSaveNothing) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    AddEntry(Named(u"Alan", u"Turing"));
    Open();
    Type(column::Company, u"typed, not saved");
    for (std::u16string_view number : {u"0", u"3", u"x", u"", u"1a", u"-1"}) {
        TypeNumber(number);
        EXPECT_EQ(Field(column::LastName), u"Lovelace") << ToUtf8(number);
        EXPECT_EQ(Entries()[0].texts[column::Company], u"") << ToUtf8(number);
    }
}

TEST_F(EntryEditor, AHiddenPageDoesNotReactToItsNumber) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    AddEntry(Named(u"Alan", u"Turing"));
    Open(false);
    TypeNumber(u"2");
    EXPECT_EQ(Field(column::LastName), u"Lovelace");
}

TEST_F(EntryEditor, AddNewOnAnEmptyTableStoresEntryOne) {
    Open();
    EXPECT_EQ(page.m_entryCount, 0);
    AddNew();
    EXPECT_TRUE(page.m_adding);
    EXPECT_EQ(page.Item(Page::kEntryNumberId).text(), u"1");
    EXPECT_EQ(page.Item(Page::kAddNewId).text(), page.m_translation.GetText(120));
    EXPECT_EQ(page.Item(Page::kHeadingId).text(), page.m_translation.GetText(125));
    Type(column::LastName, u"Hopper");
    AddNew();
    EXPECT_FALSE(page.m_adding);
    ASSERT_EQ(Entries().size(), 1u);
    EXPECT_EQ(Entries()[0].id, 1);
    EXPECT_EQ(Entries()[0].texts[column::LastName], u"Hopper");
    EXPECT_EQ(page.m_currentId, 1);
    EXPECT_EQ(page.Item(Page::kAddNewId).text(), page.m_translation.GetText(115));
    EXPECT_EQ(page.Item(Page::kHeadingId).text(), page.m_translation.GetText(102));
    EXPECT_TRUE(page.Item(Page::kSpinId).enabled());
}

TEST_F(EntryEditor, AddNewSavesTheEntryOnScreenAndNumbersAfterTheLast) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    AddEntry(Named(u"Alan", u"Turing"));
    Open();
    Type(column::Town, u"London");
    AddNew();
    EXPECT_EQ(Entries()[0].texts[column::Town], u"London");
    EXPECT_EQ(page.Item(Page::kEntryNumberId).text(), u"3");
    EXPECT_EQ(Field(column::LastName), u"");
    Type(column::FirstName, u"Grace");
    AddNew();
    ASSERT_EQ(Entries().size(), 3u);
    EXPECT_EQ(Entries()[2].id, 3);
    EXPECT_EQ(Entries()[2].texts[column::FirstName], u"Grace");
}

TEST_F(EntryEditor, EmptyAdditionStoresNothingAndKeepsTheLastEntry) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    AddEntry(Named(u"Alan", u"Turing"));
    Open();
    AddNew();
    AddNew();
    EXPECT_FALSE(page.m_adding);
    EXPECT_EQ(page.m_entryCount, 2);
    ASSERT_EQ(Entries().size(), 2u);
    // The form shows the last entry again; stepping away must not write an empty form over it.
    EXPECT_EQ(Field(column::LastName), u"Turing");
    page.Spin(Page::kSpinId).UserStep(-1);
    EXPECT_EQ(Entries()[1].texts[column::LastName], u"Turing");
    EXPECT_EQ(Field(column::LastName), u"Lovelace");
}

TEST_F(EntryEditor, TheNumberCannotBeChangedWhileAdding) {
    AddEntry(Named(u"Ada", u"Lovelace"));
    Open();
    AddNew();
    EXPECT_FALSE(page.Item(Page::kSpinId).enabled());
    EXPECT_FALSE(page.Item(Page::kEntryNumberId).enabled());
    page.Spin(Page::kSpinId).UserStep(-1);
    Type(column::LastName, u"Hopper");
    // Leaving the page commits the new entry, then saves the entry the number shows.
    page.OnAddNew();
    page.SaveEntry(page.ShownEntryNumber());
    ASSERT_EQ(Entries().size(), 2u);
    EXPECT_EQ(Entries()[0].texts[column::LastName], u"Lovelace");
    EXPECT_EQ(Entries()[1].texts[column::LastName], u"Hopper");
}

TEST_F(EntryEditor, MissingDatabaseShowsMessage40AndChangesNothing) {
    std::filesystem::remove(dataFolderPath() / "tessalynx_corvana_peoplefile.sqlite");
    host.QueueMessage(ui::Answer::Ok);
    Open();
    const auto shown = TakeTranscript();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("text=" + ui::Quoted(page.m_translation.GetText(40))),
              std::string::npos);
    EXPECT_NE(shown[0].find("caption=\"Tessalynx Corvana Peoplefile\""), std::string::npos);
    host.QueueMessage(ui::Answer::Ok);
    page.ShowEntry(1);
    host.QueueMessage(ui::Answer::Ok);
    page.SaveEntry(1);
    EXPECT_EQ(host.unusedAnswers(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dataFolderPath() / "tessalynx_corvana_peoplefile.sqlite"));
}

TEST_F(EntryEditor, HostileTextsAreStoredAsTheEightBitFormatAllows) {
    AddEntry(Named(u"x", u"y"));
    Open();
    struct Case {
        std::u16string text;
        std::u16string stored;
        std::string replaced;  // the list in the message; empty: no message
    } cases[] = {
        {u"O'Brien", u"O'Brien", ""},
        {u"''", u"''", ""},
        {u"'); DROP TABLE Addresses; --", u"'); DROP TABLE Addresses; --", ""},
        {u"a\u0127b", u"ahb", "\u0127 (h)"},
        {u"a\u0100b\u0100", u"aAbA", "\u0100 (A)"},
        {std::u16string(u"a\0b", 3), u"ab", ""},
        {u"100% _x_ ;", u"100% _x_ ;", ""},
        {u"line one\r\nline two", u"line one\r\nline two", ""},
        {std::u16string(300, u'w'), std::u16string(300, u'w'), ""},
        {std::u16string(10000, u'\''), std::u16string(10000, u'\''), ""},
        {u"\u20AC \u201C\u2013\u201D \u2026 \u00FC", u"\u20AC \u201C\u2013\u201D \u2026 \u00FC",
         ""},
        {u"\u0141\u00F3d\u017A \u1EC5 \u4E2D\U0001F600", u"L\u00F3dz e ??",
         "\u0141 (L), \u017A (z), \u1EC5 (e), \u4E2D (?), \U0001F600 (?)"},
    };
    for (const auto& c : cases) {
        const std::string name = ToUtf8(c.text.substr(0, 40));
        Type(column::MoreInfo, c.text);
        if (!c.replaced.empty())
            host.QueueMessage(ui::Answer::Ok);
        page.SaveEntry(1);
        ASSERT_EQ(Entries().size(), 1u) << name;
        EXPECT_EQ(Entries()[0].texts[column::MoreInfo], c.stored) << name;
        const auto shown = TakeTranscript();
        ASSERT_EQ(shown.size(), c.replaced.empty() ? 0u : 1u) << name;
        if (!c.replaced.empty()) {
            EXPECT_NE(shown[0].find(ui::Quoted(page.m_translation.GetText(900) + u"\n\n" +
                                               FromUtf8(c.replaced))),
                      std::string::npos)
                << name << "\n"
                << shown[0];
        }
    }
}

TEST_F(EntryEditor, AddingTellsOnceWhichCharactersWereReplaced) {
    AddEntry(Named(u"x", u"y"));
    Open();
    AddNew();
    Type(column::FirstName, u"\u0141ukasz");
    Type(column::LastName, u"W\u00F3jcik-\u0141\u0105cka");
    host.QueueMessage(ui::Answer::Ok);
    AddNew();
    ASSERT_EQ(Entries().size(), 2u);
    EXPECT_EQ(Entries()[1].texts[column::FirstName], u"Lukasz");
    EXPECT_EQ(Entries()[1].texts[column::LastName], u"W\u00F3jcik-Lacka");
    const auto shown = TakeTranscript();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(ui::Quoted(page.m_translation.GetText(900) + u"\n\n" +
                                       u"\u0141 (L), \u0105 (a)")),
              std::string::npos)
        << shown[0];
    EXPECT_EQ(host.unusedAnswers(), 0u);
}

class SearchForm : public EntryEditor {};

TEST_F(SearchForm, BuildsOneLikeClausePerFilledField) {
    Open();
    page.BuildSearchFilter();
    EXPECT_EQ(page.m_searchFilter, u"");
    Type(column::Town, u"Berlin");
    page.BuildSearchFilter();
    EXPECT_EQ(page.m_searchFilter, u"Town LIKE 'Berlin'");
    Type(column::LastName, u"Smith");
    Type(column::MoreInfo, u"O'Neil");
    page.Item(Page::kSearchId).UserClick();
    EXPECT_TRUE(page.m_filterBuilt);
    EXPECT_EQ(page.m_searchFilter,
              u"LastName LIKE 'Smith' AND Town LIKE 'Berlin' AND MoreInfo LIKE 'O''Neil'");
}

TEST_F(SearchForm, FilterReadsBackIntoTheFields) {
    struct Case {
        const char* name;
        std::u16string lastName, town, moreInfo;
    } cases[] = {
        {"plain", u"Smith", u"Berlin", u""},
        {"quotes", u"O'Brien", u"'s-Hertogenbosch", u"it's ' AND x"},
        {"wildcards", u"Sm%", u"_erlin", u"100%"},
        {"last only", u"", u"", u"notes"},
    };
    for (const auto& c : cases) {
        Page source;
        source.m_dataFolder = dataFolder();
        source.Create(nullptr);
        source.Item(Page::kFieldIds[column::LastName]).SetText(c.lastName);
        source.Item(Page::kFieldIds[column::Town]).SetText(c.town);
        source.Item(Page::kFieldIds[column::MoreInfo]).SetText(c.moreInfo);
        source.BuildSearchFilter();

        Page target;
        target.m_dataFolder = dataFolder();
        target.Create(nullptr);
        target.LoadSearchFilter(source.m_searchFilter);
        EXPECT_EQ(target.Item(Page::kFieldIds[column::LastName]).text(), c.lastName) << c.name;
        EXPECT_EQ(target.Item(Page::kFieldIds[column::Town]).text(), c.town) << c.name;
        EXPECT_EQ(target.Item(Page::kFieldIds[column::MoreInfo]).text(), c.moreInfo) << c.name;
    }
}

TEST_F(SearchForm, ReadingStopsAtTheFirstClauseOutOfOrderAndKeepsOtherFields) {
    Open();
    Type(column::Country, u"kept");
    page.LoadSearchFilter(u"LastName LIKE 'Smith' AND FirstName LIKE 'John' AND Town LIKE 'X'");
    EXPECT_EQ(Field(column::LastName), u"Smith");
    EXPECT_EQ(Field(column::FirstName), u"");
    EXPECT_EQ(Field(column::Town), u"");
    EXPECT_EQ(Field(column::Country), u"kept");

    // A text stored without doubled quotes is cut at its quote; later clauses still come back.
    page.LoadSearchFilter(u"LastName LIKE 'O'Brien' AND Town LIKE 'Cork'");
    EXPECT_EQ(Field(column::LastName), u"O");
    EXPECT_EQ(Field(column::Town), u"Cork");
    page.LoadSearchFilter(u"garbage");
    page.LoadSearchFilter(u"FirstName LIKE 'unterminated");
    EXPECT_EQ(Field(column::FirstName), u"");
}

TEST_F(SearchForm, FilterMatchesWholeCellsWithLikeRules) {
    AddEntry(Named(u"A", u"Smith"));
    AddEntry(Named(u"B", u"Smithson"));
    AddEntry(Named(u"C", u"O'Brien"));
    Open(false);
    Type(column::FirstName, u"");  // the form showed entry 1
    struct Case {
        std::u16string lastName;
        size_t matches;
    } cases[] = {{u"smith", 1}, {u"smith%", 2}, {u"Smith_on", 1}, {u"O'Brien", 1}, {u"%", 3}};
    for (const auto& c : cases) {
        Type(column::LastName, c.lastName);
        page.BuildSearchFilter();
        SQLite3PowerClass store;
        ASSERT_TRUE(store.Select(databasePath(), kAddressTable, page.m_searchFilter, u""));
        EXPECT_EQ(static_cast<size_t>(store.m_rowCount), c.matches) << ToUtf8(c.lastName);
    }
}

}  // namespace
}  // namespace corvana
