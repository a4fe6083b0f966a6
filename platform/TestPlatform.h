#pragma once
// A platform for tests: real files below a temporary home, a clock and a locale the test sets,
// and a record of what was opened with the desktop's opener instead of opening it.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace corvana {

class TestPlatform : public Platform {
public:
    // Creates a fresh temporary home (removed again by the destructor) and a program folder
    // below it; programFile is "<home>/program/corvana-peoplefile".
    TestPlatform();
    explicit TestPlatform(PlatformSettings settings);
    ~TestPlatform() override;

    const std::filesystem::path& home() const { return settings().home; }
    std::filesystem::path programFolder() const { return settings().programFile.parent_path(); }

    void SetNow(LocalTime now) { m_now = now; }
    LocalTime Now() const override { return m_now; }

    bool ShellOpen(std::u16string_view target) override {
        m_opened.emplace_back(target);
        return true;
    }
    const std::vector<std::u16string>& opened() const { return m_opened; }

private:
    LocalTime m_now{2026, 12, 12, 9, 30};
    std::vector<std::u16string> m_opened;
    bool m_ownsHome = false;
};

}  // namespace corvana
