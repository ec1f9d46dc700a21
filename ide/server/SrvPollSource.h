// The event source over poll(): the connection's loop in tests, tools and benchmarks.
#pragma once

#include <chrono>
#include <map>

#include "server/SrvEventSource.h"

// Watches and timers live in two maps that are read afresh on each pass, so handlers and callbacks
// may add or remove entries while a pass is running. Nothing is locked: use it from one thread.
class SrvPollSource final : public SrvEventSource {
public:
    void Watch(int fd, bool readable, bool writable, SrvFdHandler *handler) override;
    int StartTimer(int interval_ms, bool repeat, std::function<void()> callback) override;
    void StopTimer(int id) override;
    bool WaitUntil(const std::function<bool()> &done) override;
    // Only sets a flag: the next poll then returns without sleeping.
    void Wake() override { m_woken = true; }

private:
    using Clock = std::chrono::steady_clock;
    struct WatchEntry {
        bool readable;
        bool writable;
        // Not owned; it must outlive its watch.
        SrvFdHandler *handler;
    };
    struct Timer {
        Clock::time_point due;
        int interval_ms;
        bool repeat;
        std::function<void()> callback;
    };

    void PollOnce();
    int MillisToNextTimer() const;
    void FireDueTimers();
    void Dispatch(int fd, short revents);

    std::map<int, WatchEntry> m_watches;
    std::map<int, Timer> m_timers;
    int m_nextTimerId = 0;
    bool m_woken = false;
};
