// Entries exported from the list page as vCard and imported again are the same entries, byte for
// byte as the database holds them.

#include <gtest/gtest.h>

#include "list/CViewTab.h"
#include "list/Export.h"
#include "list/Import.h"
#include "list/VcardFile.h"
#include "platform/Text.h"
#include "support/PageHome.h"

namespace corvana {
namespace {

class VcardStoreRoundTrip : public testing::PageHome {
protected:
    // The bytes of every text cell, in ID order.
    std::vector<std::string> StoredBytes() {
        // Each record's texts are narrowed back to Windows-1252 bytes, so the checks compare the
        // bytes the database holds rather than UTF-16 text.
        std::vector<std::string> bytes;
        for (const auto& record : Entries()) {
            for (const auto& text : record.texts)
                bytes.push_back(NarrowCp1252(text));
        }
        return bytes;
    }
};

TEST_F(VcardStoreRoundTrip, EveryByteOfEveryFieldComesBackInBothVersions) {
    std::string allBytes;
    // Builds the 255 byte values 1 through 0xFF; zero is not included.
    for (int byte = 1; byte <= 0xFF; ++byte)
        allBytes += static_cast<char>(byte);
    std::vector<AddressTexts> entries;
    // One entry per text field puts every byte into that field. Three fields further on, wrapping
    // past the last field, it adds a note with CR LF, lone CR and LF, a semicolon, a comma and a
    // backslash.
    for (int field = 0; field < kTextFieldCount; ++field) {
        AddressTexts entry;
        entry[field] = WidenCp1252(allBytes);
        entry[(field + 3) % kTextFieldCount] = u"note\r\nwith; separators, \\ and\rbreaks\n";
        entries.push_back(entry);
    }
    entries.emplace_back();
    ASSERT_TRUE(AppendEntries(databasePath(), entries));
    const std::vector<std::string> stored = StoredBytes();
    // Cell 0 is the first field of the first entry, so it must begin with bytes 1, 2 and 3 as
    // stored.
    ASSERT_EQ(stored[0].substr(0, 3), "\x01\x02\x03");

    CViewTab page;
    page.m_dataFolder = dataFolder();
    page.Create(nullptr);
    page.SetUp(u"ColumnWidth", u"Sorting1");
    page.FillList(page.ActiveFilter(), u"ID");
    // Each version exports the whole list, reads it back and appends it; no card may carry extras
    // and no text may be reported as replaced.
    for (VcardVersion version : {VcardVersion::V4, VcardVersion::V3}) {
        const std::string file = VcardFileBytes(page.List(CViewTab::kListId), version);
        const VcardImport imported = ReadVcards(file, VcardLabels{});
        EXPECT_EQ(imported.cardsWithExtras, 0);
        std::u16string replaced;
        ASSERT_TRUE(AppendEntries(databasePath(), imported.records, &replaced));
        EXPECT_EQ(replaced, u"");
    }
    const std::vector<std::string> after = StoredBytes();
    // The store now holds the originals followed by one copy per version, so with 10 original
    // cells, cell 3 of copy 2 sits at index 23.
    ASSERT_EQ(after.size(), stored.size() * 3);
    for (size_t copy = 1; copy < 3; ++copy) {
        for (size_t cell = 0; cell < stored.size(); ++cell)
            EXPECT_EQ(after[copy * stored.size() + cell], stored[cell]) << copy << " " << cell;
    }
}

}  // namespace
}  // namespace corvana
