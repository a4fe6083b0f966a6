/*
 * Checks renaming that refuses to overwrite, and setting an entry aside under a timestamped name.
 * When that name is taken, the entry moves on to -2, -3 and so on. The stamp comes from the test
 * platform's clock, so SetNow fixes the expected names.
 */
#include "platform/FileSetAside.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/TestHome.h"

namespace corvana {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

class SetAside : public testing::TestHome {
protected:
    std::filesystem::path folder() const { return platform.home() / "data"; }
};

TEST_F(SetAside, RenameNeverReplacesAnExistingEntry) {
    WriteBytes(folder() / "a", "first");
    WriteBytes(folder() / "b", "second");
    EXPECT_FALSE(RenameWithoutReplacing(U16(folder() / "a"), U16(folder() / "b")));
    EXPECT_EQ(ReadBytes(folder() / "a"), "first");
    EXPECT_EQ(ReadBytes(folder() / "b"), "second");
    EXPECT_TRUE(RenameWithoutReplacing(U16(folder() / "a"), U16(folder() / "c")));
    EXPECT_EQ(ReadBytes(folder() / "c"), "first");
    EXPECT_FALSE(EntryExists(U16(folder() / "a")));
}

TEST_F(SetAside, EveryKindOfEntryMovesToTheNextFreeName) {
    // The stamp reads year, month and day, a dash, then hour and minute, each zero padded.
    platform.SetNow({2026, 3, 4, 5, 6});
    ASSERT_EQ(SetAsideStamp(), u"20260304-0506");
    const auto path = folder() / "book.sqlite";
    const std::string base = path.string() + ".set-aside-20260304-0506";
    // Each case creates a fresh entry at the same path after the previous one was moved, so the
    // names already used push it to the next suffix; a dangling link must move too.
    const struct {
        const char* name;
        std::function<void()> make;
        std::string expected;
    } cases[] = {
        {"file", [&] { WriteBytes(path, "zero"); }, base},
        {"folder", [&] { std::filesystem::create_directories(path / "inside"); }, base + "-2"},
        {"dangling link", [&] { std::filesystem::create_symlink(folder() / "nowhere", path); },
         base + "-3"},
    };
    for (const auto& c : cases) {
        c.make();
        const auto moved = SetFileAside(U16(path), SetAsideStamp());
        ASSERT_TRUE(moved) << c.name;
        EXPECT_EQ(*moved, U16(c.expected)) << c.name;
        EXPECT_FALSE(EntryExists(U16(path))) << c.name;
        EXPECT_TRUE(EntryExists(*moved)) << c.name;
    }
    EXPECT_EQ(ReadBytes(base), "zero");
    EXPECT_TRUE(std::filesystem::is_directory(base + "-2/inside"));
    EXPECT_TRUE(std::filesystem::is_symlink(base + "-3"));
    // With nothing left at the path there is nothing to move, and no name is returned.
    EXPECT_EQ(SetFileAside(U16(path), SetAsideStamp()), std::nullopt);
}

}  // namespace
}  // namespace corvana
