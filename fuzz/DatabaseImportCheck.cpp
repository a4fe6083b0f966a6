// Database import: any file opened as a database to import from. Reading it (read-only) never
// changes it or puts anything beside it; when it is accepted as a database of our kind, its rows
// are appended to a copy of the template database and come back exactly as they were read.

#include "fuzz/FuzzEnvironment.h"
#include "list/Import.h"
#include "platform/Text.h"
#include "store/SQLite3PowerClass.h"

namespace corvana::fuzz {
namespace {

// The rows of the file when it is a database of our kind, read as the import reads them.
std::optional<std::vector<AddressTexts>> ImportedRecords(const std::u16string& path) {
    SQLite3PowerClass source;
    if (!source.Select(path, kAddressTable, u"", u"", DatabaseAccess::ReadOnly))
        return std::nullopt;
    FUZZ_EXPECT(
        source.m_values.size() == static_cast<size_t>(source.m_rowCount) * source.m_columnCount,
        "the cells do not fill the rows");
    FUZZ_EXPECT(source.m_columnNames.size() == static_cast<size_t>(source.m_columnCount),
                "the column names do not match the columns");
    if (source.m_columnCount != kColumnCount)
        return std::nullopt;
    std::vector<AddressTexts> records;
    for (int32_t row = 0; row < source.m_rowCount; ++row) {
        const auto record = AddressRecord::FromRow(source.m_values, source.m_columnCount, row);
        FUZZ_EXPECT(record.has_value(), "a row could not be read");
        records.push_back(record->texts);
    }
    return records;
}

void CheckAppended(const std::filesystem::path& folder, const std::vector<AddressTexts>& records) {
    const std::filesystem::path target = folder / "target.sqlite";
    std::filesystem::copy_file(FuzzEnvironment::Current().templateDatabase(), target,
                               std::filesystem::copy_options::overwrite_existing);
    const std::u16string path = FromFsPath(target);
    SQLite3PowerClass store;
    FUZZ_EXPECT(store.CountRows(path, kAddressTable), "the template cannot be counted");
    const int32_t before = store.m_rowCount;
    std::u16string replaced;
    FUZZ_EXPECT(AppendEntries(path, records, &replaced), "appending the imported rows failed");
    // Texts read from a database are Windows-1252 text already: nothing needs replacing.
    FUZZ_EXPECT(replaced.empty(), "an imported text had characters replaced");
    FUZZ_EXPECT(store.Select(path, kAddressTable, u"", u"ID"), "the target cannot be read");
    FUZZ_EXPECT(store.m_rowCount == before + static_cast<int32_t>(records.size()),
                "wrong number of rows after the import");
    for (size_t i = 0; i < records.size(); ++i) {
        const auto row = AddressRecord::FromRow(store.m_values, store.m_columnCount,
                                                before + static_cast<int32_t>(i));
        FUZZ_EXPECT(row.has_value(), "an appended row is missing");
        FUZZ_EXPECT(row->id == before + static_cast<int32_t>(i) + 1, "wrong entry number");
        for (int c = 0; c < kTextFieldCount; ++c)
            FUZZ_EXPECT(row->texts[c] == records[i][c], "an appended text differs");
    }
    std::filesystem::remove(target);
}

}  // namespace

// Input: the file's content.
int CheckDatabaseImport(const uint8_t* data, size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path folder = FuzzEnvironment::Current().WorkFolder("import");
    const std::filesystem::path source = folder / "source.sqlite";
    PutFileBytes(source, content);

    const auto records = ImportedRecords(FromFsPath(source));
    FUZZ_EXPECT(FileBytes(source) == content, "reading the source changed it");
    FUZZ_EXPECT(FolderNames(folder) == std::vector<std::string>{"source.sqlite"},
                "reading the source left a file beside it");
    if (records && !records->empty())
        CheckAppended(folder, *records);
    std::filesystem::remove(source);
    return 0;
}

}  // namespace corvana::fuzz
