/*
 * Builds the database paths and the SQL fragments for rows of Addresses. FromRow reads one row out
 * of a flat executor result, and RenumberAfterRemoval keeps the IDs at 1..N after a deletion.
 */
#include "store/AddressRecord.h"

#include "services/PowerClass.h"
#include "store/SqlText.h"

namespace corvana {

std::u16string DatabaseFilePath(std::u16string_view dataFolder) {
    std::u16string path(dataFolder);
    path += kDatabaseFileName;
    return path;
}

std::u16string EncryptedFilePath(std::u16string_view dataFolder) {
    std::u16string path = DatabaseFilePath(dataFolder);
    path += kEncryptedSuffix;
    return path;
}

std::optional<AddressRecord> AddressRecord::FromRow(const std::vector<std::u16string>& values,
                                                    int32_t columnCount, int32_t row) {
    if (columnCount < kColumnCount || row < 0)
        return std::nullopt;
    // Cells are stored row after row, so with 16 columns row 2 starts at cell 32. The product is
    // taken in size_t so that a large row cannot overflow int32_t.
    const size_t first = static_cast<size_t>(row) * static_cast<size_t>(columnCount);
    if (first + kColumnCount > values.size())
        return std::nullopt;
    AddressRecord record;
    for (int i = 0; i < kTextFieldCount; ++i)
        record.texts[i] = values[first + i];
    record.id = PowerClass::DigitsToInt(values[first + column::ID]);
    return record;
}

std::u16string SetClause(const AddressTexts& texts) {
    std::u16string clause;
    for (int i = 0; i < kTextFieldCount; ++i) {
        if (i > 0)
            clause += u',';
        clause += kColumnNames[i];
        clause += u"='";
        clause += SqlQuoted(texts[i]);
        clause += u'\'';
    }
    return clause;
}

std::u16string ValuesClause(const AddressTexts& texts, int32_t id, ValuesForm form) {
    std::u16string clause = u"(";
    for (int i = 0; i < kColumnCount; ++i) {
        if (i > 0)
            clause += u',';
        clause += kColumnNames[i];
    }
    clause += u") VALUES (";
    // Only the fifteen texts are quoted here, each followed by a comma. The ID, last in the column
    // list, is written after them as a bare number.
    for (int i = 0; i < kTextFieldCount; ++i) {
        clause += u'\'';
        clause += SqlQuoted(texts[i]);
        clause += u"',";
    }
    clause += PowerClass::IntToText(id);
    clause += form == ValuesForm::Editor ? u" )" : u")";
    return clause;
}

std::u16string IdEquals(int32_t id) {
    return u"ID = " + PowerClass::IntToText(id);
}

std::u16string IdEqualsQuoted(int32_t id) {
    return u"ID='" + PowerClass::IntToText(id) + u"'";
}

std::optional<Renumbering> RenumberAfterRemoval(int32_t removedId, int32_t newRowCount) {
    if (removedId < 1 || removedId > newRowCount)
        return std::nullopt;
    // With rows 1..5 left after removing 3, row 6 moves to 3 ({6, 3}). Removing 6 leaves rows 1..5
    // and gives nullopt.
    return Renumbering{newRowCount + 1, removedId};
}

}  // namespace corvana
