#pragma once
// A temporary home with the delivered program files, a data folder holding a copy of the
// template database, and the headless host installed: what a page needs to run.

#include <string>
#include <vector>

#include "store/AddressRecord.h"
#include "store/SQLite3PowerClass.h"
#include "support/ServicesPageHome.h"

namespace corvana::testing {

class PageHome : public ServicesPageHome {
protected:
    void SetUp() override {
        ServicesPageHome::SetUp();
        Deliver("tessalynx_corvana_peoplefile.sqlite");
        std::filesystem::create_directories(dataFolderPath());
        std::filesystem::copy_file(programFolder() / "tessalynx_corvana_peoplefile.sqlite",
                                   dataFolderPath() / "tessalynx_corvana_peoplefile.sqlite");
    }

    std::filesystem::path dataFolderPath() const { return platform.home() / "data"; }
    std::u16string dataFolder() const { return U16(dataFolderPath()) + u"/"; }
    std::u16string databasePath() const { return DatabaseFilePath(dataFolder()); }

    // Appends an entry with the next ID.
    void AddEntry(const AddressTexts& texts) {
        SQLite3PowerClass store;
        ASSERT_TRUE(store.Select(databasePath(), kAddressTable, u"", u""));
        ASSERT_TRUE(store.Insert(databasePath(), kAddressTable,
                                 ValuesClause(texts, store.m_rowCount + 1, ValuesForm::Import),
                                 u""));
    }
    static AddressTexts Named(std::u16string first, std::u16string last,
                              std::u16string town = u"") {
        AddressTexts texts;
        texts[column::FirstName] = std::move(first);
        texts[column::LastName] = std::move(last);
        texts[column::Town] = std::move(town);
        return texts;
    }
    // Every entry ordered by ID.
    std::vector<AddressRecord> Entries() {
        SQLite3PowerClass store;
        EXPECT_TRUE(store.Select(databasePath(), kAddressTable, u"", u"ID"));
        std::vector<AddressRecord> records;
        for (int32_t row = 0; row < store.m_rowCount; ++row) {
            records.push_back(*AddressRecord::FromRow(store.m_values, store.m_columnCount, row));
        }
        return records;
    }
};

}  // namespace corvana::testing
