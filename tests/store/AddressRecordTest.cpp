/*
 * These tests check the fixed address record layout and the helpers around it. The layout is
 * fifteen text columns followed by ID, and the file paths for the database and its encrypted copy
 * are built from a folder. FromRow turns a flat list of cells into one record. The SQL fragments
 * for SET, VALUES and ID conditions must double every single quote, so each text stays one
 * literal. The last tests fix the renumbering rule: after a removal, the last entry takes the
 * removed ID.
 */
#include "store/AddressRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Text.h"

namespace corvana {
namespace {

// Fills text field i with "v" followed by i, so any value in a built clause traces back to its
// column: field 0 gives "v0" and field 14 gives "v14".
AddressTexts Numbered() {
    AddressTexts texts;
    for (int i = 0; i < kTextFieldCount; ++i)
        texts[i] = u"v" + AsciiToU16(std::to_string(i));
    return texts;
}

TEST(AddressRecord, ColumnsInFileOrder) {
    // The column order is fixed: fifteen text fields, then ID as the sixteenth and last column.
    static_assert(kColumnNames.size() == 16 && kTextFieldCount == 15 && kColumnCount == 16);
    EXPECT_EQ(kColumnNames[column::FirstName], u"FirstName");
    EXPECT_EQ(kColumnNames[column::ZIP], u"ZIP");
    EXPECT_EQ(kColumnNames[column::StateProvince], u"StateProvince");
    EXPECT_EQ(kColumnNames[column::MoreInfo], u"MoreInfo");
    EXPECT_EQ(kColumnNames[column::ID], u"ID");
    EXPECT_EQ(kAddressTable, u"Addresses");
}

TEST(AddressRecord, FilePaths) {
    // The folder is expected to end with its separator, because the file name is appended
    // directly. An empty folder gives the bare file name.
    EXPECT_EQ(DatabaseFilePath(u"/home/u/.local/share/Tessalynx/"),
              u"/home/u/.local/share/Tessalynx/tessalynx_corvana_peoplefile.sqlite");
    // Characters outside ASCII in the folder pass through unchanged, and the encrypted path is the
    // database name plus ".enc".
    EXPECT_EQ(EncryptedFilePath(u"/d/K\u00F6ln/"),
              u"/d/K\u00F6ln/tessalynx_corvana_peoplefile.sqlite.enc");
    EXPECT_EQ(DatabaseFilePath(u""), u"tessalynx_corvana_peoplefile.sqlite");
}

TEST(AddressRecord, FromRowTakesCellsByPosition) {
    // Builds two rows of sixteen cells. Text cell c of row r holds r*100+c, so row 1 has "100" in
    // column 0 and "114" in column 14.
    std::vector<std::u16string> values;
    for (int row = 0; row < 2; ++row) {
        for (int c = 0; c < 15; ++c)
            values.push_back(AsciiToU16(std::to_string(row * 100 + c)));
        values.push_back(row == 0 ? u"7" : u"12a4");  // read leniently with DigitsToInt
    }
    // FromRow(values, width, row) reads the row starting at cell row*width. Row 1's ID cell "12a4"
    // is expected to read as 1204, skipping the letter.
    auto second = AddressRecord::FromRow(values, 16, 1);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->texts[column::FirstName], u"100");
    EXPECT_EQ(second->texts[column::MoreInfo], u"114");
    EXPECT_EQ(second->id, 1204);
    EXPECT_EQ(AddressRecord::FromRow(values, 16, 0)->id, 7);

    // A row past the end, a negative row, a width below sixteen and an empty list all give no
    // record.
    EXPECT_FALSE(AddressRecord::FromRow(values, 16, 2).has_value());
    EXPECT_FALSE(AddressRecord::FromRow(values, 16, -1).has_value());
    EXPECT_FALSE(AddressRecord::FromRow(values, 15, 0).has_value());
    EXPECT_FALSE(AddressRecord::FromRow({}, 0, 0).has_value());
    // A wider table: the first sixteen cells of each row count.
    values.insert(values.begin() + 16, u"extra");
    values.push_back(u"extra");
    EXPECT_EQ(AddressRecord::FromRow(values, 17, 1)->texts[0], u"100");
}

TEST(AddressRecord, SetClauseQuotesEveryText) {
    AddressTexts texts = Numbered();
    EXPECT_EQ(SetClause(texts),
              u"FirstName='v0',LastName='v1',Company='v2',Address1='v3',Address2='v4',"
              u"Town='v5',ZIP='v6',StateProvince='v7',Country='v8',Phone='v9',Fax='v10',"
              u"Mobile='v11',EMail='v12',Website='v13',MoreInfo='v14'");
    texts[column::LastName] = u"O'Brien";
    texts[column::MoreInfo] = std::u16string(u"x\u0100\0'", 4);
    const std::u16string clause = SetClause(texts);
    EXPECT_NE(clause.find(u"LastName='O''Brien',"), std::u16string::npos);
    EXPECT_TRUE(clause.ends_with(u"MoreInfo='x\u0100'''"));
}

TEST(AddressRecord, ValuesClauseInBothForms) {
    const std::u16string head =
        u"(FirstName,LastName,Company,Address1,Address2,Town,ZIP,StateProvince,Country,Phone,"
        u"Fax,Mobile,EMail,Website,MoreInfo,ID) VALUES ('v0','v1','v2','v3','v4','v5','v6','v7',"
        u"'v8','v9','v10','v11','v12','v13','v14',";
    // The Editor form leaves a space before the closing parenthesis and the Import form does not.
    // Everything else is identical.
    EXPECT_EQ(ValuesClause(Numbered(), 42, ValuesForm::Editor), head + u"42 )");
    EXPECT_EQ(ValuesClause(Numbered(), 42, ValuesForm::Import), head + u"42)");
    AddressTexts hostile;
    // The injected quote is doubled, so the whole text stays inside the first literal. The
    // fourteen untouched fields follow as ''.
    hostile[0] = u"'); DROP TABLE Addresses; --";
    EXPECT_TRUE(ValuesClause(hostile, 1, ValuesForm::Import)
                    .ends_with(u"VALUES ('''); DROP TABLE Addresses; --','','','','','','','','',"
                               u"'','','','','','',1)"));
}

TEST(AddressRecord, IdTexts) {
    // IdEquals gives a bare number with spaces around "=", while IdEqualsQuoted gives a quoted
    // number without spaces. A minus sign is kept.
    EXPECT_EQ(IdEquals(5), u"ID = 5");
    EXPECT_EQ(IdEqualsQuoted(5), u"ID='5'");
    EXPECT_EQ(IdEqualsQuoted(-3), u"ID='-3'");
}

TEST(IdNumbering, NewEntryGetsNPlusOne) {
    // A new entry takes the current row count plus one: 0 gives 1, 9 gives 10.
    EXPECT_EQ(NextEntryId(0), 1);
    EXPECT_EQ(NextEntryId(9), 10);
}

// RenumberAfterRemoval(removed, newRowCount) moves the old last ID, newRowCount+1, into the gap.
// For example, removing 3 with 9 left gives Renumbering{10, 3}. The result is empty when the
// removed entry was the last one, when no rows remain, or when the ID lies outside 1..newRowCount.
TEST(IdNumbering, LastEntryTakesTheRemovedNumber) {
    struct Case {
        const char* name;
        int32_t removedId, newRowCount;
        std::optional<Renumbering> expected;
    } cases[] = {
        {"removing the last renumbers nothing", 10, 9, std::nullopt},
        {"removing 3 of 10 gives 10 -> 3", 3, 9, Renumbering{10, 3}},
        {"removing 1 of 2", 1, 1, Renumbering{2, 1}},
        {"removing the only entry", 1, 0, std::nullopt},
        {"removing 9 of 10", 9, 9, Renumbering{10, 9}},
        {"no such id: zero", 0, 9, std::nullopt},
        {"no such id: negative", -1, 9, std::nullopt},
        {"no such id: beyond the end", 12, 9, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RenumberAfterRemoval(c.removedId, c.newRowCount), c.expected) << c.name;

    // SetText gives the new ID and WhereText selects the row still carrying the old one, both in
    // quoted form.
    const Renumbering move{10, 3};
    EXPECT_EQ(move.SetText(), u"ID='3'");
    EXPECT_EQ(move.WhereText(), u"ID='10'");
}

}  // namespace
}  // namespace corvana
