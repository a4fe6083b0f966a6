// Importing a vCard file: the progress window covers reading the cards and adding them, and
// stopping it in either half adds nothing.

#include <gtest/gtest.h>

#include "list/Import.h"
#include "list/VcardFile.h"
#include "list/VcardReader.h"
#include "platform/Text.h"
#include "support/PageHome.h"

namespace corvana {
namespace {

class VcardFileImport : public testing::PageHome {
protected:
    // Each test starts with one stored entry and a file of three minimal 3.0 cards with last names
    // L0, L1 and L2. A count of 1 entry afterwards means the import added nothing, and 4 means it
    // added all three.
    void SetUp() override {
        PageHome::SetUp();
        translation.LoadTranslation();
        AddEntry(Named(u"Kept", u"Entry"));
        file = platform.home() / "in.vcf";
        std::string cards;
        for (int i = 0; i < 3; ++i)
            cards +=
                "BEGIN:VCARD\r\nVERSION:3.0\r\nN:L" + std::to_string(i) + ";F;;;\r\nEND:VCARD\r\n";
        testing::WriteBytes(file, cards);
    }
    // Three ready records for AppendEntriesWithProgress, so the adding half is tested without the
    // reader.
    std::vector<AddressTexts> Records() const {
        return {Named(u"A", u"One"), Named(u"B", u"Two"), Named(u"C", u"Three")};
    }

    CTranslation translation;
    std::filesystem::path file;
};

TEST_F(VcardFileImport, StoppedWhileReadingAddsNothingAndSaysSo) {
    // The cancel hits the first progress window, which reads the cards. The queued Ok answers the
    // message with text 1101 that says nothing was added.
    host.CancelNextProgress();
    host.QueueMessage(ui::Answer::Ok);
    EXPECT_FALSE(ImportVcardFile(U16(file), databasePath(), translation));
    EXPECT_EQ(Entries().size(), 1u);
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, translation.GetText(1101));

    // The reader stops where it is asked to.
    size_t steps = 0;
    const auto stopped =
        ReadVcards(testing::ReadBytes(file), VcardLabels{}, [&](size_t done, size_t total) {
            EXPECT_LT(done, total);
            return ++steps < 5;
        });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(steps, 5u);
    EXPECT_EQ(stopped.records.size(), 1u);

    host.QueueMessage(ui::Answer::Ok);
    // A run without cancel adds all three after the kept entry in file order, with ids continuing
    // at 2, so the last one is 4 with L2.
    EXPECT_TRUE(ImportVcardFile(U16(file), databasePath(), translation));
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[3].id, 4);
    EXPECT_EQ(entries[3].texts[column::LastName], u"L2");
}

TEST_F(VcardFileImport, StoppedWhileAddingAddsNothing) {
    std::u16string replaced;
    {
        ui::Progress progress(u"importing", true);
        host.CancelNextProgress();
        // Cancelling while appending returns Cancelled and leaves only the kept entry, so no
        // record is added partially.
        EXPECT_EQ(AppendEntriesWithProgress(databasePath(), Records(), progress, 3, 6, replaced),
                  AppendOutcome::Cancelled);
    }
    EXPECT_EQ(Entries().size(), 1u);
    {
        ui::Progress progress(u"importing", true);
        // The same records appended without a cancel are stored after the kept entry, with ids 2
        // to 4.
        EXPECT_EQ(AppendEntriesWithProgress(databasePath(), Records(), progress, 3, 6, replaced),
                  AppendOutcome::Committed);
    }
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1].id, 2);
    EXPECT_EQ(entries[3].texts, Named(u"C", u"Three"));
}

}  // namespace
}  // namespace corvana
