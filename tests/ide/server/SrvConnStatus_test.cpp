// What a connection tells the user while it opens: the status text at once, a wait cursor
// for as long as the user waits, and the network light when the connection is made.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PeerFixture.h"

namespace {

class RecordingStatus final : public SrvStatusSink {
public:
    void ShowStatus(const char *text) override { events.push_back(text); }
    void WaitCursor(bool on) override { events.push_back(on ? "cursor on" : "cursor off"); }
    void NetworkChanged() override { events.push_back("network"); }

    std::vector<std::string> events;
};

class SrvConnStatusTest : public PeerTest {
protected:
    void SetUp() override
    {
        PeerTest::SetUp();
        SrvConn::SetStatusSink(&m_status);
    }
    void TearDown() override
    {
        SrvConn::SetStatusSink(nullptr);
        PeerTest::TearDown();
    }

    // The recorded events but the network light's changes.
    std::vector<std::string> WithoutNetwork() const
    {
        std::vector<std::string> events;
        for (const std::string &event : m_status.events)
            if (event != "network")
                events.push_back(event);
        return events;
    }

    RecordingStatus m_status;
};

TEST_F(SrvConnStatusTest, ConnectingShowsTheServerThenConnected)
{
    StartFake();
    const std::string server = std::string(kHost) + ":" + m_fake->Port();
    std::unique_ptr<SrvQueue> queue(Connect());
    ASSERT_TRUE(queue);
    const std::vector<std::string> expected = {"cursor on",
                                               "Trying to connect to " + server + "...",
                                               "Connected to " + server, "cursor off"};
    EXPECT_EQ(WithoutNetwork(), expected);
    // The light changes once the connection is made.
    const auto connected =
        std::find(m_status.events.begin(), m_status.events.end(), "Connected to " + server);
    EXPECT_NE(std::find(connected, m_status.events.end(), "network"), m_status.events.end());
}

TEST_F(SrvConnStatusTest, AFailedConnectEndsTheWaitAndRestoresTheIdleText)
{
    StartFake();
    const std::string port = m_fake->Port();
    m_fake.reset();  // nobody listens there any more
    EXPECT_EQ(SrvConn::Connect(kHost, port.c_str(), kLogin, kPassword), nullptr);
    const std::vector<std::string> expected = {
        "cursor on", "Trying to connect to " + std::string(kHost) + ":" + port + "...",
        "cursor off", "For Help, press F1"};
    EXPECT_EQ(WithoutNetwork(), expected);
}

// Once the status bar said "Connected to", it says that the connection ended, and the light
// follows: a refused login, and a server that goes away while the connection idles.
TEST_F(SrvConnStatusTest, AConnectionThatEndsSaysSoAndTurnsTheLightOff)
{
    struct Case {
        const char *what;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"refused login", [this] { EXPECT_EQ(Connect("wrong password"), nullptr); }},
        {"server gone",
         [this] {
             std::unique_ptr<SrvQueue> queue(Connect());
             ASSERT_TRUE(queue);
             queue.reset();
             m_fake.reset();
             EXPECT_TRUE(SrvConn::Events().WaitUntil([] { return !SrvConn::IsAnyActive(); }));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StartFake();
        const std::string server = std::string(kHost) + ":" + m_fake->Port();
        m_status.events.clear();
        c.end();
        ASSERT_FALSE(WithoutNetwork().empty());
        EXPECT_EQ(WithoutNetwork().back(), "Connection to " + server + " closed");
        const auto closed = std::find(m_status.events.begin(), m_status.events.end(),
                                      "Connection to " + server + " closed");
        EXPECT_NE(std::find(closed, m_status.events.end(), "network"), m_status.events.end());
        EXPECT_FALSE(SrvConn::IsAnyActive());
        SrvConn::CloseAll();
    }
}

}  // namespace
