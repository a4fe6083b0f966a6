#pragma once
// One row of the table Addresses: the column layout, the database file's name and
// place, the ID numbering rule every writer keeps, and the SET and VALUES texts of the entry
// editor and the import. Every text placed in a statement here goes through SqlQuoted.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvana {

inline constexpr int kTextFieldCount = 15;  // FirstName .. MoreInfo
inline constexpr int kColumnCount = 16;     // the text fields and ID

// The columns in file order. Rows are read with "SELECT * FROM" and taken apart by position.
inline constexpr std::array<std::u16string_view, kColumnCount> kColumnNames = {
    u"FirstName", u"LastName",      u"Company",  u"Address1", u"Address2", u"Town",
    u"ZIP",       u"StateProvince", u"Country",  u"Phone",    u"Fax",      u"Mobile",
    u"EMail",     u"Website",       u"MoreInfo", u"ID"};

// Positions of the columns, for readable indexing (record.texts[column::Town]).
namespace column {
inline constexpr int FirstName = 0, LastName = 1, Company = 2, Address1 = 3, Address2 = 4, Town = 5,
                     ZIP = 6, StateProvince = 7, Country = 8, Phone = 9, Fax = 10, Mobile = 11,
                     EMail = 12, Website = 13, MoreInfo = 14, ID = 15;
}  // namespace column

inline constexpr std::u16string_view kAddressTable = u"Addresses";
inline constexpr std::u16string_view kDatabaseFileName = u"tessalynx_corvana_peoplefile.sqlite";
inline constexpr std::u16string_view kEncryptedSuffix = u".enc";

// "%stessalynx_corvana_peoplefile.sqlite" with the data folder.
// REQUIRES: dataFolder ends with the path separator.
std::u16string DatabaseFilePath(std::u16string_view dataFolder);
// DatabaseFilePath(dataFolder) followed by ".enc".
std::u16string EncryptedFilePath(std::u16string_view dataFolder);

using AddressTexts = std::array<std::u16string, kTextFieldCount>;

struct AddressRecord {
    AddressTexts texts;  // in column order, column::FirstName .. column::MoreInfo
    int32_t id = 0;

    // Row `row` of an executor result (m_values, m_columnCount): cells 0..14 as the texts and
    // cell 15 read with DigitsToInt as the id. Columns past the sixteenth are ignored. nullopt
    // when the row does not exist or the result has fewer than sixteen columns.
    static std::optional<AddressRecord> FromRow(const std::vector<std::u16string>& values,
                                                int32_t columnCount, int32_t row);

    bool operator==(const AddressRecord&) const = default;
};

// The entry page's SET text:
// "FirstName='%s',LastName='%s',...,MoreInfo='%s'" with every text quoted.
std::u16string SetClause(const AddressTexts& texts);

// The two spellings of the VALUES text: the entry editor writes a blank before the closing
// parenthesis ("...,%d )"), the import does not ("...,%d)"). SQLite reads both alike.
enum class ValuesForm { Editor, Import };

// "(FirstName,...,MoreInfo,ID) VALUES ('%s',...,'%s',%d )" (Editor) or "...,%d)" (Import), with
// every text quoted.
std::u16string ValuesClause(const AddressTexts& texts, int32_t id, ValuesForm form);

// WHERE texts that pick one entry: "ID = %d" (entry page) and "ID='%d'" (list page). ID has
// integer affinity, so both match the same row.
std::u16string IdEquals(int32_t id);
std::u16string IdEqualsQuoted(int32_t id);

// ID numbering rule: the IDs of N rows are 1..N; a new entry gets N+1.
// REQUIRES: 0 <= rowCount < INT32_MAX.
constexpr int32_t NextEntryId(int32_t rowCount) {
    return rowCount + 1;
}

// After the entry with ID removedId was deleted, the former last entry (ID newRowCount + 1) takes
// removedId. The list page runs Update(path, "Addresses", SetText(), WhereText(), "").
struct Renumbering {
    int32_t fromId;  // the former highest ID
    int32_t toId;    // the removed entry's ID

    std::u16string SetText() const { return IdEqualsQuoted(toId); }
    std::u16string WhereText() const { return IdEqualsQuoted(fromId); }
    bool operator==(const Renumbering&) const = default;
};

// What to renumber after removing removedId, given the row count after the removal. nullopt when
// nothing moves: the removed entry had the highest ID (removedId == newRowCount + 1), or
// removedId is not an ID the rule allows (below 1 or above newRowCount + 1), where moving a row
// would only open a gap.
std::optional<Renumbering> RenumberAfterRemoval(int32_t removedId, int32_t newRowCount);

}  // namespace corvana
