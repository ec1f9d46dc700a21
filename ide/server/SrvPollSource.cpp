/*
 * Runs a single-threaded event loop over poll(). WaitUntil repeats passes until its condition
 * holds; a pass polls the watched descriptors, hands the results to their handlers and then fires
 * the timers that are due. Handlers and callbacks run inside the wait and may change watches and
 * timers, so entries are looked up again before use.
 */
#include "server/SrvPollSource.h"

#include <poll.h>

#include <cerrno>
#include <vector>

namespace {

// A wait without timers still wakes now and then, so that a Wake() from a handler of the
// same thread is never missed for long.
constexpr int kLongestSleepMs = 100;

}  // namespace

void SrvPollSource::Watch(int fd, bool readable, bool writable, SrvFdHandler *handler)
{
    if (!readable && !writable) {
        m_watches.erase(fd);
        return;
    }
    m_watches[fd] = WatchEntry{readable, writable, handler};
}

int SrvPollSource::StartTimer(int interval_ms, bool repeat, std::function<void()> callback)
{
    int id = ++m_nextTimerId;
    m_timers[id] = Timer{Clock::now() + std::chrono::milliseconds(interval_ms), interval_ms, repeat,
                         std::move(callback)};
    return id;
}

void SrvPollSource::StopTimer(int id)
{
    m_timers.erase(id);
}

bool SrvPollSource::WaitUntil(const std::function<bool()> &done)
{
    // The condition is tested before each pass, so one that already holds returns without polling.
    while (!done())
        PollOnce();
    return true;
}

int SrvPollSource::MillisToNextTimer() const
{
    int wait = kLongestSleepMs;
    auto now = Clock::now();
    for (const auto &[id, timer] : m_timers) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(timer.due - now);
        // The shortest time left wins: timers due in 30 and 250 ms give 30, an overdue one gives
        // 0, and no timers give the 100 ms cap.
        if (left.count() < wait)
            wait = left.count() < 0 ? 0 : static_cast<int>(left.count());
    }
    return wait;
}

void SrvPollSource::FireDueTimers()
{
    auto now = Clock::now();
    // Ids are collected first because a callback may start or stop timers, which would upset an
    // iteration over the map.
    std::vector<int> due;
    for (const auto &[id, timer] : m_timers)
        if (timer.due <= now)
            due.push_back(id);
    for (int id : due) {
        auto it = m_timers.find(id);
        if (it == m_timers.end())
            continue;  // stopped by an earlier callback
        // Copied so that the callable survives the erase below, or a callback that stops its own
        // timer.
        std::function<void()> callback = it->second.callback;
        if (it->second.repeat)
            it->second.due = now + std::chrono::milliseconds(it->second.interval_ms);
        else
            m_timers.erase(it);
        callback();
    }
}

void SrvPollSource::Dispatch(int fd, short revents)
{
    auto it = m_watches.find(fd);
    if (it == m_watches.end())
        return;  // unwatched by an earlier handler
    WatchEntry entry = it->second;
    bool readable = (revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    if (entry.readable && readable) {
        entry.handler->OnReadable();
        // OnReadable may have dropped or replaced this watch, so the handler is used again only if
        // it is still registered.
        it = m_watches.find(fd);
        if (it == m_watches.end() || it->second.handler != entry.handler)
            return;
        entry = it->second;
    }
    if (entry.writable && (revents & (POLLOUT | POLLHUP | POLLERR)) != 0)
        entry.handler->OnWritable();
}

void SrvPollSource::PollOnce()
{
    std::vector<pollfd> fds;
    for (const auto &[fd, entry] : m_watches)
        fds.push_back(pollfd{
            fd, static_cast<short>((entry.readable ? POLLIN : 0) | (entry.writable ? POLLOUT : 0)),
            0});
    int wait = m_woken ? 0 : MillisToNextTimer();
    // Cleared before the handlers run, so that a Wake() from one of them shortens the next pass.
    m_woken = false;
    int ready = ::poll(fds.data(), fds.size(), wait);
    if (ready < 0 && errno != EINTR)
        return;
    for (const pollfd &entry : fds)
        if (ready > 0 && entry.revents != 0)
            Dispatch(entry.fd, entry.revents);
    FireDueTimers();
}
