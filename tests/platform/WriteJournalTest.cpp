/*
 * Checks the journal of pending atomic writes. While a journal path is set with KeepWriteJournal,
 * each atomic write notes its target, and RemoveTemporariesOfJournal later deletes only the
 * temporaries left beside noted targets and empties the journal. A killed run is played by a
 * forked child that exits mid-write.
 */
#include "platform/WriteJournal.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/AtomicFileWriter.h"
#include "support/TestHome.h"

namespace corvana {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

class WriteJournalTest : public testing::TestHome {
protected:
    std::filesystem::path folder() const { return platform.home() / "export"; }
    std::filesystem::path journal() const { return platform.home() / "pending-writes"; }
    // A run that dies while writing target: its temporary file stays behind.
    void KilledWhileWriting(const std::filesystem::path& target) {
        // The child leaves with _exit, which runs no destructors, so the writer neither finishes
        // nor removes its temporary. The parent waits so the file exists before anything is
        // counted.
        const pid_t child = ::fork();
        if (child == 0) {
            AtomicFileWriter writer(platform, U16(target));
            (void)writer.Write("half of it");
            ::_exit(0);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
    }
    size_t FilesIn(const std::filesystem::path& where) {
        size_t count = 0;
        for (auto& entry : std::filesystem::directory_iterator(where))
            count += entry.exists();
        return count;
    }
};

TEST_F(WriteJournalTest, TheNextRunRemovesWhatAKilledWriterLeftBesideItsTarget) {
    std::filesystem::create_directories(folder());
    // A temporary-looking file for a target that was never noted must survive, so removal follows
    // the journal and not the file name pattern.
    WriteBytes(folder() / "other.csv.tmp-abcdef", "not ours to judge");
    platform.KeepWriteJournal(journal());
    KilledWhileWriting(folder() / "addresses.csv");
    // An empty path turns journaling off, so the second killed write is not noted and its
    // temporary stays.
    platform.KeepWriteJournal({});
    KilledWhileWriting(folder() / "unnoted.csv");
    // Three files: the foreign temporary and one temporary per killed writer.
    ASSERT_EQ(FilesIn(folder()), 3u);

    RemoveTemporariesOfJournal(journal());
    EXPECT_EQ(FilesIn(folder()), 2u);  // only the noted target's temporary went
    EXPECT_EQ(ReadBytes(folder() / "other.csv.tmp-abcdef"), "not ours to judge");
    EXPECT_EQ(ReadBytes(journal()), "");
}

TEST_F(WriteJournalTest, EachTargetIsNotedOncePerRun) {
    std::filesystem::create_directories(folder());
    platform.KeepWriteJournal(journal());
    // Three writes to one target note it once. Each note is the full path followed by a newline,
    // in first-write order.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(platform.WriteFileAtomically(U16(folder() / "a"), "x"));
    ASSERT_TRUE(platform.WriteFileAtomically(U16(folder() / "b"), "y"));
    EXPECT_EQ(ReadBytes(journal()),
              (folder() / "a").string() + "\n" + (folder() / "b").string() + "\n");
}

}  // namespace
}  // namespace corvana
