#pragma once
// Runs one quick search at a time on a thread of its own, so that typing into the search box
// never waits for a search through a large book. A new search drops the one still running;
// the page collects the finished result on its own thread (TakeResult), so the rows it shows
// are only ever changed there.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "services/QuickSearch.h"
#include "ui/TextRows.h"

namespace corvana {

class QuickSearchWorker {
public:
    struct Result {
        uint64_t ticket = 0;  // the ticket Start returned
        QuickSearchQuery query;
        std::vector<uint32_t> rows;  // matching row indices, as MatchingRows gives them
    };

    QuickSearchWorker() = default;
    ~QuickSearchWorker();
    QuickSearchWorker(const QuickSearchWorker&) = delete;
    QuickSearchWorker& operator=(const QuickSearchWorker&) = delete;

    // Drops the running search and its unread result and starts this one over rows (a copy
    // sharing the cells of the shown rows). Returns its ticket.
    uint64_t Start(ui::TextRows rows, QuickSearchQuery query, int columns,
                   std::optional<std::vector<uint32_t>> within);
    // Drops the running search and its unread result.
    void Cancel();
    // True from Start until its result was taken or dropped.
    bool Pending() const { return m_pending; }
    // The finished search's result, once; none while it still runs.
    std::optional<Result> TakeResult();
    // Waits until the running search has finished.
    void Wait();

private:
    void Stop();

    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    std::mutex m_lock;
    std::optional<Result> m_result;  // guarded by m_lock
    uint64_t m_lastTicket = 0;
    bool m_pending = false;
};

}  // namespace corvana
