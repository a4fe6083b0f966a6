#pragma once
// A piece of long work the user can watch (import, export, encryption of a large book,
// printing) and, where stopping it loses nothing, stop. Created when the work starts and
// destroyed when it ends; Step is cheap enough to call for every record: it reaches the host at
// most every few milliseconds.

#include <chrono>
#include <cstdint>
#include <string_view>

namespace corvana::ui {

class Progress {
public:
    Progress(std::u16string_view title, bool cancellable);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // done of total units of work. False once the user asked to stop (then the work must stop
    // and undo what it did); always true for work that cannot be stopped.
    [[nodiscard]] bool Step(uint64_t done, uint64_t total);
    bool cancelled() const { return m_cancelled; }

private:
    std::chrono::steady_clock::time_point m_nextReport;
    bool m_cancelled = false;
};

}  // namespace corvana::ui
