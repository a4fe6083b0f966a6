/*
 * Checks writing a file through a temporary that replaces the target only on Commit, using the
 * test platform's write budget to make writes fail part way. A failed, uncommitted or impossible
 * write must leave the old bytes and no temporary beside them. RemoveAbandonedTemporaries clears
 * leftover temporaries of one target by their name pattern. CopyFile creates the missing folders
 * of its target.
 */
#include "platform/AtomicFileWriter.h"

#include <gtest/gtest.h>

#include "support/TestHome.h"

namespace corvana {
namespace {

using testing::ReadBytes;
using testing::TestHome;
using testing::WriteBytes;

class AtomicWrite : public TestHome {
protected:
    // Counts what is in the folder, so a leftover temporary raises the count above 1.
    size_t FilesIn(const std::filesystem::path& folder) {
        size_t count = 0;
        for (auto& entry : std::filesystem::directory_iterator(folder))
            count += entry.exists();
        return count;
    }
};

TEST_F(AtomicWrite, CommitReplacesTheTargetAndLeavesNoTemporaryFile) {
    auto target = platform.home() / "data" / "file.bin";
    WriteBytes(target, "old");
    // The string constructor that takes a length keeps the embedded NUL, so all 9 bytes must
    // arrive.
    ASSERT_TRUE(platform.WriteFileAtomically(U16(target), std::string("new\0bytes", 9)));
    EXPECT_EQ(ReadBytes(target), std::string("new\0bytes", 9));
    EXPECT_EQ(FilesIn(target.parent_path()), 1u);
}

TEST_F(AtomicWrite, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    auto target = platform.home() / "data" / "file.bin";
    WriteBytes(target, "old content");
    // Under each budget the sequence must fail somewhere; the inner block destroys the writer
    // before the target and the folder are checked.
    for (uint64_t budget : {0u, 3u, 9u}) {
        platform.SetWriteBudget(budget);
        {
            AtomicFileWriter writer(platform, U16(target));
            bool written = writer.Write("new con") && writer.Write("tent!");
            // && skips Commit once a write has failed.
            EXPECT_FALSE(written && writer.Commit()) << budget;
        }
        EXPECT_EQ(ReadBytes(target), "old content") << budget;
        EXPECT_EQ(FilesIn(target.parent_path()), 1u) << budget;
    }
    // Clearing the budget lets later writes through again.
    platform.SetWriteBudget(std::nullopt);
}

TEST_F(AtomicWrite, AWriterLeftWithoutCommitChangesNothing) {
    auto target = platform.home() / "file.bin";
    WriteBytes(target, "old");
    {
        AtomicFileWriter writer(platform, U16(target));
        ASSERT_TRUE(writer.Write("new"));
    }
    EXPECT_EQ(ReadBytes(target), "old");
}

TEST_F(AtomicWrite, MissingFolderFailsCleanly) {
    auto target = platform.home() / "no" / "such" / "file.bin";
    AtomicFileWriter writer(platform, U16(target));
    EXPECT_FALSE(writer.ok());
    EXPECT_FALSE(writer.Write("x"));
    EXPECT_FALSE(writer.Commit());
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(AtomicWrite, AbandonedTemporariesOfTheTargetAreRemovedAndNothingElse) {
    const auto folder = platform.home() / "data";
    // Only temporaries named file.bin.tmp- plus six letters or digits count as abandoned. Shorter
    // or longer suffixes, other targets, .old- names and a longer prefix all stay.
    const std::string kept[] = {"file.bin",
                                "file.bin.tmp-abc",
                                "file.bin.tmp-abcdefg",
                                "other.bin.tmp-Ab12Cd",
                                "file.bin.old-Ab12Cd",
                                "xfile.bin.tmp-Ab12Cd"};
    for (const auto& name : kept)
        WriteBytes(folder / name, name);
    WriteBytes(folder / "file.bin.tmp-Ab12Cd", "left by a killed writer");
    WriteBytes(folder / "file.bin.tmp-zz9ZZ9", "and by another one");
    RemoveAbandonedTemporaries(U16(folder / "file.bin"));
    for (const auto& name : kept)
        EXPECT_EQ(ReadBytes(folder / name), name);
    EXPECT_EQ(FilesIn(folder), std::size(kept));
}

TEST_F(AtomicWrite, CopyCreatesFoldersOfTheTarget) {
    auto source = platform.home() / "a.txt";
    WriteBytes(source, "abc");
    auto target = platform.home() / "x" / "y" / "b.txt";
    ASSERT_TRUE(platform.CopyFile(U16(source), U16(target)));
    EXPECT_EQ(ReadBytes(target), "abc");
    // A missing source makes the copy fail.
    EXPECT_FALSE(platform.CopyFile(U16(platform.home() / "missing"), U16(target)));
}

}  // namespace
}  // namespace corvana
