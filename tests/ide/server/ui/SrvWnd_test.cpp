// The toolkit's event source: socket readiness, timers and a nested wait that ends when its
// condition holds.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include "server/ui/SrvWnd.h"

namespace {

// Counts the calls, so that the wait conditions below can test for them.
class Recorder final : public SrvFdHandler {
public:
    void OnReadable() override { ++readable; }
    void OnWritable() override { ++writable; }
    int readable = 0;
    int writable = 0;
};

TEST(SrvWnd, ReportsReadinessAndRunsTimersDuringAWait)
{
    SrvWnd events;
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair), 0);
    Recorder recorder;
    events.Watch(pair[0], true, false, &recorder);
    int ticks = 0;
    int repeat = events.StartTimer(10, true, [&ticks] { ++ticks; });
    // The only byte ever written comes after 100 ms, so the wait for reading lasts long enough for
    // the 10 ms timer to tick several times.
    events.StartTimer(100, false, [&pair] { ASSERT_EQ(::write(pair[1], "x", 1), 1); });
    EXPECT_TRUE(events.WaitUntil([&] { return recorder.readable > 0; }));
    EXPECT_GT(ticks, 0);
    events.StopTimer(repeat);
    events.Unwatch(pair[0]);

    // The byte is still unread, so the socket stays readable; watching for writing alone keeps the
    // two kinds of readiness apart.
    events.Watch(pair[0], false, true, &recorder);
    EXPECT_TRUE(events.WaitUntil([&] { return recorder.writable > 0; }));
    events.Unwatch(pair[0]);
    ::close(pair[0]);
    ::close(pair[1]);
}

TEST(SrvWnd, QuitEndsAWaitWithFalse)
{
    SrvWnd events;
    events.StartTimer(20, false, [&events] { events.RequestQuit(); });
    // The condition can never hold, so only RequestQuit can end this wait.
    EXPECT_FALSE(events.WaitUntil([] { return false; }));
}

}  // namespace
