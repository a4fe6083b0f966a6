/*
 * Reports long work to the current host, from BeginProgress at construction to EndProgress at
 * destruction, and throttles Step's calls to UpdateProgress.
 */
#include "ui/Progress.h"

#include "ui/Host.h"

namespace corvana::ui {
namespace {

constexpr auto kReportInterval = std::chrono::milliseconds(20);

}  // namespace

Progress::Progress(std::u16string_view title, bool cancellable)
    : m_nextReport(std::chrono::steady_clock::now()) {
    CurrentHost().BeginProgress(title, cancellable);
}

Progress::~Progress() {
    CurrentHost().EndProgress();
}

bool Progress::Step(uint64_t done, uint64_t total) {
    if (m_cancelled)
        return false;
    const auto now = std::chrono::steady_clock::now();
    // Within 20 ms of the last report, only a finished step (done >= total) still reaches the
    // host.
    if (now < m_nextReport && done < total)
        return true;
    m_nextReport = now + kReportInterval;
    m_cancelled = !CurrentHost().UpdateProgress(done, total);
    return !m_cancelled;
}

}  // namespace corvana::ui
