#pragma once
// One piece of work at a time on a thread of its own, so that the window never waits for work
// over a large book (a quick search, a sort). Starting new work drops the work still running and
// its unread result; the page collects the finished result on its own thread (TakeResult), so
// what it shows is only ever changed there. Each start has a ticket, by which the page tells a
// result of the work it last asked for from an older one.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace corvana {

template <class Result>
class BackgroundWork {
public:
    // The work: its result, or nothing when it saw cancel set and stopped.
    using Job = std::function<std::optional<Result>(const std::atomic<bool>& cancel)>;
    struct Finished {
        uint64_t ticket = 0;  // the ticket Start returned
        Result result;
    };

    BackgroundWork() = default;
    ~BackgroundWork() { Stop(); }
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Drops the running work and its unread result and starts job. Returns its ticket.
    uint64_t Start(Job job) {
        Cancel();
        const uint64_t ticket = ++m_lastTicket;
        m_pending = true;
        m_thread = std::thread([this, ticket, job = std::move(job)] {
            std::optional<Result> result = job(m_cancel);
            if (!result || m_cancel)
                return;
            const std::lock_guard guard(m_lock);
            m_finished = Finished{ticket, std::move(*result)};
        });
        return ticket;
    }

    // Drops the running work and its unread result.
    void Cancel() {
        Stop();
        const std::lock_guard guard(m_lock);
        m_finished.reset();
        m_pending = false;
    }

    // True from Start until its result was taken or dropped.
    bool Pending() const { return m_pending; }

    // The finished work's result, once; none while it still runs.
    std::optional<Finished> TakeResult() {
        std::optional<Finished> finished;
        {
            const std::lock_guard guard(m_lock);
            finished.swap(m_finished);
        }
        if (finished) {
            m_pending = false;
            if (m_thread.joinable())
                m_thread.join();  // it has written its result and is ending
        }
        return finished;
    }

    // Waits until the running work has finished.
    void Wait() {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void Stop() {
        m_cancel = true;
        if (m_thread.joinable())
            m_thread.join();
        m_cancel = false;
    }

    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    std::mutex m_lock;
    std::optional<Finished> m_finished;  // guarded by m_lock
    uint64_t m_lastTicket = 0;
    bool m_pending = false;
};

}  // namespace corvana
