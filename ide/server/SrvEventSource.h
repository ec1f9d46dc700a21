// What the connection code needs from the event loop it runs in: readiness of a socket,
// timers, and a nested wait that keeps the rest of the program running. The IDE implements
// it over its window toolkit's loop; tests and tools use the poll() implementation.
#pragma once

#include <functional>

// Told when a watched socket is readable (or closed, or in error) and when it is writable.
class SrvFdHandler {
public:
    virtual ~SrvFdHandler() = default;
    virtual void OnReadable() = 0;
    virtual void OnWritable() = 0;
};

class SrvEventSource {
public:
    virtual ~SrvEventSource() = default;

    // Starts, changes or (with neither wish) ends the watch of a socket. One handler per socket.
    virtual void Watch(int fd, bool readable, bool writable, SrvFdHandler *handler) = 0;
    void Unwatch(int fd) { Watch(fd, false, false, nullptr); }

    // A timer calling back every interval (or once); returns its id, never 0.
    virtual int StartTimer(int interval_ms, bool repeat, std::function<void()> callback) = 0;
    // Stopping an id that has already fired once or was stopped does nothing.
    virtual void StopTimer(int id) = 0;

    // Runs the loop until done() holds (true) or the program is asked to quit (false; the
    // request stays pending for the outer loop). done() is looked at after every event.
    virtual bool WaitUntil(const std::function<bool()> &done) = 0;
    // Makes a waiting loop look at its condition again.
    virtual void Wake() = 0;
};
