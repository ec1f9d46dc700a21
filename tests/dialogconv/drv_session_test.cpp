/*
 * Exercises the session calls over a Unix socket pair, with the test in the role of the server.
 * Everything runs in one thread, so a reply must be written before the client call that waits for
 * it, and it stays in the socket buffer until then. In synchronous mode a request returns the
 * status from its reply; in asynchronous mode a status is kept until drv_async_status collects it.
 */
#include "drv_session.h"

#include "dlg_test_env.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr const char kName[] = "IDM";

// A session over one end of a socket pair; the test plays the server on the other end.
class SessionPair : public ::testing::Test {
protected:
    void SetUp() override { open_pair(); }
    // Separate from SetUp so that a test can start over with a new connection. The session gets
    // one end, and the test keeps the other in m_server.
    void open_pair()
    {
        int ends[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
        m_server = ends[1];
        ASSERT_EQ(drv_open_session_socket(kName, ends[0], 1024), 0);
    }
    void TearDown() override { close_pair(); }
    void close_pair()
    {
        drv_close_session(kName);
        close_server();
    }

    void reply(const ReplyBytes &bytes) const
    {
        const std::vector<unsigned char> frame = bytes.frame();
        ASSERT_EQ(write(m_server, frame.data(), frame.size()), ssize_t(frame.size()));
    }
    void reply_raw(const std::string &bytes) const
    {
        ASSERT_EQ(write(m_server, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // The codes of the request frames sent so far.
    std::vector<std::uint32_t> request_codes() const
    {
        std::vector<std::uint32_t> codes;
        unsigned char buffer[4096];
        // MSG_DONTWAIT makes an empty socket return an error, and so an empty list, where a
        // blocking read would hang. The frames are consumed, so a second call sees just the newer
        // ones.
        ssize_t got = recv(m_server, buffer, sizeof buffer, MSG_DONTWAIT);
        // Steps from frame to frame by the total-length word. The code is the fourth word, at byte
        // 12, so 16 bytes must be present before it is read.
        for (ssize_t at = 0; got > 0 && at + 16 <= got;) {
            codes.push_back(word(buffer + at + 12));
            at += ssize_t(word(buffer + at));
        }
        return codes;
    }
    void close_server()
    {
        if (m_server >= 0)
            close(m_server);
        // Lets TearDown run after a test that has already closed the server end, without closing
        // the descriptor twice.
        m_server = -1;
    }

    int m_server = -1;

private:
    static std::uint32_t word(const unsigned char *at)
    {
        return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 |
               at[3];
    }
};

const ReplyBytes kAsyncOn{{1}, "", DMDRV_ASYNC};
const ReplyBytes kRuleDone{{0, 0, 0}, "", DMDRV_RULE};

KsValue string_value(const char *text)
{
    return KsValue{KS_VALUE_STRING, 0, text};
}

TEST_F(SessionPair, SameNameIsReusedAnotherIsRefused)
{
    // The address cannot be connected to, so a result of 0 shows that the session already open
    // under this name was used.
    EXPECT_EQ(drv_open_session(kName, "nowhere:1", 1024, {}), 0);
    EXPECT_EQ(drv_open_session("OTHER", "nowhere:1", 1024, {}), 31);
    EXPECT_EQ(drv_close_session("OTHER"), 33);
    EXPECT_EQ(drv_new("OTHER", "A", "window"), 33);
}

TEST_F(SessionPair, SynchronousStatusIsTheResult)
{
    reply({{7}});
    EXPECT_EQ(drv_new(kName, "A", "window"), 7);
    reply(kRuleDone);
    EXPECT_EQ(drv_stop(kName), 36);  // a stop must be answered by a status
    EXPECT_EQ(request_codes(), (std::vector<std::uint32_t>{DMDRV_NEW, DMDRV_STOP}));
}

TEST_F(SessionPair, DeferredStatusArrivingWithTheRuleReply)
{
    reply(kAsyncOn);
    ASSERT_EQ(drv_async(kName, 1), 0);
    EXPECT_EQ(drv_set(kName, "D.t", string_value("abc")), 0);  // does not wait
    // Written after drv_set has returned, so both statuses are still unread when drv_rule looks
    // for its own reply and has to pass over them.
    reply({{5}});
    reply({{9}});  // only the first one is kept
    reply(kRuleDone);
    KsValue result;
    EXPECT_EQ(drv_rule(kName, "KsSaveDialog", "", {string_value("out.idm")}, &result), 0);
    // A deferred status is reported with 649 added, so 5 comes back as 654. Collecting it clears
    // it, and the next call gives 0.
    EXPECT_EQ(drv_async_status(kName), 5 + 649);
    EXPECT_EQ(drv_async_status(kName), 0);
}

TEST_F(SessionPair, StatusAlreadyThereIsTakenByTheNextRequest)
{
    reply(kAsyncOn);
    ASSERT_EQ(drv_async(kName, 1), 0);
    // This status is in the socket before the request is made; drv_set keeps it for later and
    // still returns 0 itself.
    reply({{4}});
    EXPECT_EQ(drv_set(kName, "A.x", string_value("1")), 0);
    EXPECT_EQ(drv_async_status(kName), 4 + 649);
}

TEST_F(SessionPair, ALostConnectionStaysLost)
{
    close_server();
    EXPECT_EQ(drv_stop(kName), 35);  // no SIGPIPE either
    EXPECT_EQ(drv_new(kName, "A", "window"), 35);
}

TEST_F(SessionPair, BadReplyLengthsLoseTheConnection)
{
    const std::string lengths[] = {std::string("\0\0\0\x04", 4),
                                   std::string("\0\0\x04\x61", 4)};  // 92 + 1024 + 1
    // Just the length word is sent, so the client must judge it before waiting for a body that
    // never comes. Each length needs a new pair because the previous connection is lost.
    for (const std::string &length : lengths) {
        close_pair();
        open_pair();
        MessageLog log;
        reply_raw(length);
        EXPECT_EQ(drv_new(kName, "A", "window"), 35);
        EXPECT_EQ(drv_new(kName, "A", "window"), 35);
    }
}

TEST_F(SessionPair, AsyncReplySkipsStatusesBeforeIt)
{
    reply({{3}});
    reply(kAsyncOn);
    EXPECT_EQ(drv_async(kName, 1), 0);
    EXPECT_EQ(drv_async_status(kName), 3 + 649);
}

TEST_F(SessionPair, TooManyStringsForTheAreaGive34)
{
    // The text is longer than the 1024 bytes set in open_pair, so the request is refused before
    // any of it is written.
    EXPECT_EQ(drv_set(kName, "A.text", string_value(std::string(2000, 'x').c_str())), 34);
    EXPECT_TRUE(request_codes().empty());
}

}  // namespace
