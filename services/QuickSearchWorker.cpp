/*
 * Runs MatchingRows on one background thread at a time. Start cancels and joins any earlier
 * thread, numbers the new search with a ticket, and launches a thread that stores its result under
 * m_lock unless it was cancelled. TakeResult hands that result over once and joins the finished
 * thread.
 */
#include "services/QuickSearchWorker.h"

namespace corvana {

QuickSearchWorker::~QuickSearchWorker() {
    Stop();
}

void QuickSearchWorker::Stop() {
    // Raised before the join so that MatchingRows ends early, and lowered after it so that the
    // next thread does not start already cancelled.
    m_cancel = true;
    if (m_thread.joinable())
        m_thread.join();
    m_cancel = false;
}

uint64_t QuickSearchWorker::Start(ui::TextRows rows, QuickSearchQuery query, int columns,
                                  std::optional<std::vector<uint32_t>> within) {
    Cancel();
    const uint64_t ticket = ++m_lastTicket;
    m_pending = true;
    m_thread = std::thread([this, ticket, rows = std::move(rows), query = std::move(query), columns,
                            within = std::move(within)]() mutable {
        std::vector<uint32_t> found =
            MatchingRows(rows, query, columns, within ? &*within : nullptr, &m_cancel);
        // A cancelled MatchingRows returns an empty list, which cannot be told from a search with
        // no matches, so nothing is stored.
        if (m_cancel)
            return;
        const std::lock_guard guard(m_lock);
        m_result = Result{ticket, std::move(query), std::move(found)};
    });
    return ticket;
}

void QuickSearchWorker::Cancel() {
    Stop();
    const std::lock_guard guard(m_lock);
    m_result.reset();
    m_pending = false;
}

std::optional<QuickSearchWorker::Result> QuickSearchWorker::TakeResult() {
    std::optional<Result> result;
    {
        const std::lock_guard guard(m_lock);
        result.swap(m_result);
    }
    if (result) {
        m_pending = false;
        if (m_thread.joinable())
            m_thread.join();  // it has written its result and is ending
    }
    return result;
}

void QuickSearchWorker::Wait() {
    if (m_thread.joinable())
        m_thread.join();
}

}  // namespace corvana
