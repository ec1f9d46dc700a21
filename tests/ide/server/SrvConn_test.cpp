// Connections against the fake runtime server: login, start-up limits, sharing, cancel and
// eat, the idle time-out, a peer closing after its reply, and peers that misbehave.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "PeerFixture.h"
#include "debug/DebugResponse.h"
#include "platform/Diag.h"
#include "platform/UserException.h"
#include "pwcrypt.h"

namespace {

// Joins the captured boxes for failure output, so that an unexpected box shows its text in the
// test log.
std::string BoxTexts(const MsgBoxCapture &boxes)
{
    std::string all;
    for (const MsgBoxRequest &box : boxes.shown)
        all += box.text + "\n--\n";
    return all;
}

// Sends the root listing and reads its status.
std::int16_t ListRoots(SrvQueue &queue)
{
    // The operation number is the whole request. Go() returns once the reply is in, and only its
    // first field is read here, so callers can go on reading the listing from the same queue.
    queue.PutInt16(SrvOp_LIST_ROOTS);
    queue.Go();
    // Not 0, so a read that left it untouched could not pass for success.
    std::int16_t status = -1;
    queue.GetInt16(status);
    return status;
}

TEST_F(PeerTest, LoginWithTheRightPasswordServesRequests)
{
    StartFake();
    std::unique_ptr<SrvQueue> queue(Connect());
    ASSERT_TRUE(queue) << BoxTexts(m_boxes);
    EXPECT_EQ(ListRoots(*queue), 0);
    EXPECT_TRUE(m_boxes.shown.empty()) << BoxTexts(m_boxes);
    // One unbroken run of log lines: the request goes out only after start-up and login, with
    // nothing in between.
    EXPECT_NE(Log().find("startup ok\nlogin alice ok\nop 60\n"), std::string::npos) << Log();
}

TEST_F(PeerTest, WrongPasswordIsRefusedWithStepTwo)
{
    StartFake();
    EXPECT_EQ(Connect("wrong"), nullptr);
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    // The number in brackets tells which step failed: 1 is the start-up, 2 the login.
    EXPECT_EQ(m_boxes.shown[0].text,
              "Unable to establish connection [2]:\nLogin incorrect\nhost=\"" + std::string(kHost) +
                  "\", service=\"" + m_fake->Port() + "\"");
    // A refused login leaves no connection in the list, so a later attempt can't share a half-open
    // one.
    EXPECT_FALSE(SrvConn::IsAnyActive());
    EXPECT_EQ(SrvConn::First(), nullptr);
}

TEST_F(PeerTest, RefusedStartupIsStepOne)
{
    StartFake("startup-refuse \"Server is full\"\n");
    EXPECT_EQ(Connect(), nullptr);
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    // rfind with position 0 matches only at the very start, so comparing it with 0 is a "starts
    // with" test; the tests below use it the same way.
    EXPECT_EQ(
        m_boxes.shown[0].text.rfind("Unable to establish connection [1]:\nServer is full\n", 0),
        0u);
}

TEST_F(PeerTest, MissingKeyTableFailsTheLoginWithItsReason)
{
    StartFake();
    Cfg_DeleteValue("Security", "PswdKeyTable");
    EXPECT_EQ(Connect(), nullptr);
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_NE(m_boxes.shown[0].text.find(pwcrypt_table_message(PWCRYPT_TABLE_MISSING)),
              std::string::npos);
}

TEST_F(PeerTest, StartupReplyOf512IsAcceptedAnd513Refused)
{
    StartFake("startup-size 512\n");
    std::unique_ptr<SrvQueue> queue(Connect());
    EXPECT_TRUE(queue) << BoxTexts(m_boxes);
    // The transaction, its connection and the fake all go before the second half; otherwise the
    // next Connect() might share the accepted connection and never meet the 513-byte reply.
    queue.reset();
    SrvConn::CloseAll();
    m_fake.reset();

    StartFake("startup-size 513\n");
    EXPECT_EQ(Connect(), nullptr);
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text.rfind("Unable to receive server message (4):\nMaximum startup "
                                          "message size exceeded.",
                                          0),
              0u);
}

TEST_F(PeerTest, EmptyReplySucceedsWithNothingToRead)
{
    StartFake("on 60\nreply\n");
    std::unique_ptr<SrvQueue> queue(Connect());
    ASSERT_TRUE(queue);
    queue->PutInt16(SrvOp_LIST_ROOTS);
    queue->Go();
    // A reply without fields is still a reply: Go() succeeds, and only reading beyond its end
    // throws.
    EXPECT_EQ(queue->RecvSize(), 0u);
    std::int16_t status = 0;
    EXPECT_THROW(queue->GetInt16(status), UserException);
}

TEST_F(PeerTest, TwoConnectsShareOneConnection)
{
    StartFake();
    std::unique_ptr<SrvQueue> first(Connect());
    std::unique_ptr<SrvQueue> second(Connect());
    ASSERT_TRUE(first && second);
    // Same host, service and login, so the second transaction joins the open connection. Ids count
    // up within a connection, and the log shows a single login.
    EXPECT_EQ(first->conn_link, second->conn_link);
    EXPECT_EQ(first->id, 1u);
    EXPECT_EQ(second->id, 2u);
    EXPECT_EQ(Count(Log(), "login alice ok"), 1);
}

TEST_F(PeerTest, AnotherLoginGetsItsOwnConnection)
{
    StartFake();
    std::unique_ptr<SrvQueue> first(Connect());
    // Another login must not ride on alice's connection. The log proves that a second one was
    // opened, although bob is then refused.
    std::unique_ptr<SrvQueue> second(SrvConn::Connect(kHost, m_fake->Port().c_str(), "bob", "x"));
    EXPECT_TRUE(first);
    EXPECT_FALSE(second) << "bob has no account on the fake";
    EXPECT_EQ(Count(Log(), "connect\n"), 2);
    EXPECT_EQ(Count(Log(), "login bob refused"), 1);
}

TEST_F(PeerTest, CancelledReplyIsEatenAndTheNextOneRoutedRight)
{
    // The directory listing (61) is answered after 1.5 s, the root listing (60) at once.
    StartFake("on 61\ndelay 1500\nserve\non 60\nserve\n");
    std::filesystem::create_directories(m_fake->Root() + "/usr");
    std::unique_ptr<SrvQueue> slow(Connect());
    ASSERT_TRUE(slow);
    slow->PutInt16(SrvOp_LIST_DIR);
    slow->PutString("usr");
    slow->PutString("");
    slow->PutInt16(0);
    SrvQueue *cancel_me = slow.get();
    // Go() runs the event loop while it waits, so the timer fires inside it, 200 ms into the 1500
    // ms delay. The plain pointer stays valid because slow outlives the timer.
    int timer = SrvConn::Events().StartTimer(200, false, [cancel_me] { cancel_me->Cancel(); });
    EXPECT_THROW(slow->Go(), UserException);
    SrvConn::Events().StopTimer(timer);
    // Counts the replies still owed to cancelled requests. The server will answer this one
    // regardless, so its reply must be read and dropped before the next one can be matched to its
    // request.
    EXPECT_EQ(slow->conn_link->cancelled, 1);

    std::unique_ptr<SrvQueue> next(Connect());
    EXPECT_EQ(ListRoots(*next), 0);
    std::uint8_t kind = 0xFF;
    next->GetByte(kind);
    // The first kind byte is 2 here, where a directory was made under the root;
    // ReplyFollowedByCloseIsStillDelivered makes none and reads 0.
    EXPECT_EQ(kind, 2) << "the root listing, not the eaten directory listing";
    EXPECT_EQ(next->conn_link->cancelled, 0);
    EXPECT_TRUE(m_boxes.shown.empty()) << BoxTexts(m_boxes);
}

TEST_F(PeerTest, CancelAllAsksThenCancelsTheContextsTransactions)
{
    StartFake("on 61\ndelay 1000\nserve\n");
    // Only the addresses matter as contexts, so two objects with equal values still have to be
    // told apart.
    const int owner = 0;
    const int other = 0;
    std::unique_ptr<SrvQueue> queue(Connect());
    queue->context = &owner;
    queue->PutInt16(SrvOp_LIST_DIR);
    queue->PutString(".");
    queue->PutString("");
    queue->PutInt16(0);
    bool retried = false;
    bool other_matched = true;
    int timer = SrvConn::Events().StartTimer(100, false, [&] {
        // Runs inside the wait of Go() below. A context without transactions gives false and no
        // box. For the owner, Retry returns true and leaves the request running, which is why the
        // second call asks again; Cancel then ends it and makes Go() throw. That makes two boxes
        // in all.
        other_matched = SrvConn::CancelAll(&other);
        m_boxes.answer = MsgBox_IdRetry;
        retried = SrvConn::CancelAll(&owner);
        m_boxes.answer = MsgBox_IdCancel;
        SrvConn::CancelAll(&owner);
    });
    EXPECT_THROW(queue->Go(), UserException);
    SrvConn::Events().StopTimer(timer);
    EXPECT_FALSE(other_matched);
    EXPECT_TRUE(retried);
    ASSERT_EQ(m_boxes.shown.size(), 2u);
    EXPECT_EQ(m_boxes.shown[0].caption, "Transactions Still Running");
    EXPECT_EQ(m_boxes.shown[0].style & MsgBox_ButtonMask, MsgBox_RetryCancel);
}

TEST_F(PeerTest, CancellingAnIdleTransactionChangesNothing)
{
    StartFake();
    std::unique_ptr<SrvQueue> queue(Connect());
    // Nothing was sent, so no reply is owed. Counting one here would make the connection swallow
    // the reply to the next real request.
    queue->Cancel();
    EXPECT_EQ(queue->flags & SrvQueue_FAILED, 0u);
    EXPECT_EQ(queue->conn_link->cancelled, 0);
}

TEST_F(PeerTest, IdleTimeoutClosesAndTheNextRequestLogsInAgain)
{
    std::string key = Cfg_AppendListEntry("Server", kHost);
    // The idle time-out is a setting of the server's own list entry, written before connecting so
    // that the connection can't miss it.
    Cfg_WriteInt(key, "Timeout", 1);
    StartFake();
    std::unique_ptr<SrvQueue> queue(Connect());
    ASSERT_TRUE(queue);
    EXPECT_EQ(ListRoots(*queue), 0);
    // Lets the transaction go first, so that nothing uses the connection while the time-out runs;
    // WaitUntil() then keeps the event loop turning so that its timer can fire.
    queue.reset();
    SrvConn::Events().WaitUntil([] { return !SrvConn::IsAnyActive(); });
    EXPECT_FALSE(SrvConn::IsAnyActive());

    // The caller sees no difference after the time-out: connecting again logs in afresh, hence two
    // logins in the log.
    queue.reset(Connect());
    EXPECT_EQ(ListRoots(*queue), 0);
    EXPECT_EQ(Count(Log(), "login alice ok"), 2) << Log();
}

TEST_F(PeerTest, ReplyFollowedByCloseIsStillDelivered)
{
    StartFake("on 60\nserve\nclose\n");
    std::unique_ptr<SrvQueue> queue(Connect());
    EXPECT_EQ(ListRoots(*queue), 0);
    std::uint8_t kind = 0xFF;
    // The listing behind the status is still readable although the peer closes right after sending
    // it.
    queue->GetByte(kind);
    EXPECT_EQ(kind, 0);
    SrvConn::Events().WaitUntil([] { return !SrvConn::IsAnyActive(); });
    // A close that arrives while no request waits is not an error for the user.
    EXPECT_TRUE(m_boxes.shown.empty()) << BoxTexts(m_boxes);

    // The same transaction is used again: sending on it opens a new connection and logs in, which
    // makes the second login below.
    EXPECT_EQ(ListRoots(*queue), 0) << "the closed connection is opened again";
    EXPECT_EQ(Count(Log(), "login alice ok"), 2);
}

TEST_F(PeerTest, OneWayRequestLeavesTheTransactionAsItWas)
{
    // The script answers operation 7 with nothing, as a one-way request expects.
    StartFake("on 7\n");
    std::unique_ptr<SrvQueue> queue(Connect());
    queue->PutInt16(SrvOp_BREAK);
    queue->SendOneWay();
    // Neither success nor failure is recorded, so the transaction can be used at once for an
    // ordinary request.
    EXPECT_EQ(queue->flags, 0u);
    EXPECT_EQ(ListRoots(*queue), 0) << "no stray reply is taken for the next one";
    EXPECT_NE(Log().find("scripted op 7\nop 60\n"), std::string::npos) << Log();
}

TEST_F(PeerTest, DebugConnectionBelongsToItsTransaction)
{
    StartFake();
    std::unique_ptr<SrvQueue> shared(Connect());
    std::unique_ptr<SrvQueue> debug(
        SrvConn::DebugConnect(kHost, m_fake->Port().c_str(), kLogin, kPassword));
    ASSERT_TRUE(debug);
    EXPECT_NE(debug->conn_link, shared->conn_link);
    // Masks both flags and compares with both, so one of them alone does not pass.
    EXPECT_EQ(debug->conn_link->flags & (SrvConn_DEDICATED | SrvConn_DEBUG),
              SrvConn_DEDICATED | SrvConn_DEBUG);
    // Ids start at 1 again because they count per connection; sharing alice's would have given 2.
    EXPECT_EQ(debug->id, 1u);
    EXPECT_EQ(ListRoots(*debug), 0);
    // A dedicated connection lives as long as its one transaction. Letting it go takes the
    // connection out of the list, while the shared one stays first and alone.
    debug.reset();
    EXPECT_EQ(SrvConn::First(), shared->conn_link);
    EXPECT_EQ(SrvConn::First()->next, nullptr) << "the dedicated connection went with it";
}

struct BadPeerCase {
    const char *what;
    const char *script;   // the answer to a root listing
    const char *message;  // the start of the box shown; empty when the reply is read whole
    // Stall limit in milliseconds; 0 leaves the time-outs as they are.
    int stall_ms;
};

class BadPeerTest : public PeerTest, public ::testing::WithParamInterface<BadPeerCase> {};

TEST_P(BadPeerTest, GivesItsMessageAndEndsTheWait)
{
    const BadPeerCase &c = GetParam();
    // Set before connecting; only the second limit is shortened, so the tests of silent peers end
    // soon.
    if (c.stall_ms)
        SrvConn::SetTimeouts(SrvTimeouts{20000, c.stall_ms});
    StartFake(std::string("on 60\n") + c.script);
    std::unique_ptr<SrvQueue> queue(Connect());
    ASSERT_TRUE(queue) << BoxTexts(m_boxes);
    int ticks = 0;
    // Ticks every 10 ms to show that the event loop keeps running during the wait. It is checked
    // only for stalling peers, since the others may be done before the first tick.
    int timer = SrvConn::Events().StartTimer(10, true, [&ticks] { ++ticks; });
    // Stays false when sending or reading throws, so a failure and a bad status look the same
    // below.
    bool read = false;
    try {
        read = ListRoots(*queue) == 0;
    } catch (const UserException &) {
    }
    SrvConn::Events().StopTimer(timer);
    if (*c.message == '\0') {
        EXPECT_TRUE(read);
        EXPECT_TRUE(m_boxes.shown.empty()) << BoxTexts(m_boxes);
        return;
    }
    EXPECT_FALSE(read);
    ASSERT_EQ(m_boxes.shown.size(), 1u) << BoxTexts(m_boxes);
    EXPECT_EQ(m_boxes.shown[0].text.rfind(c.message, 0), 0u) << m_boxes.shown[0].text;
    // The box names the server as the user set it up, never the program's own bookkeeping.
    const std::string server = "host=\"127.0.0.1\", service=\"" + m_fake->Port() + "\"";
    EXPECT_NE(m_boxes.shown[0].text.find(server), std::string::npos) << m_boxes.shown[0].text;
    EXPECT_EQ(m_boxes.shown[0].text.find("context="), std::string::npos) << m_boxes.shown[0].text;
    // After a broken frame the position in the stream is lost, so the connection has to be given
    // up, not reused.
    EXPECT_FALSE(SrvConn::IsAnyActive());
    if (c.stall_ms) {
        EXPECT_GT(ticks, 0) << "timers fire during the wait";
    }
}

// A frame is a four-byte length and then the payload. Closing after 2 bytes cuts the length, after
// 6 leaves two payload bytes; 0000000A0000 promises ten bytes and sends two. FFFFFFFF is
// 4294967295 and must be refused on sight, without waiting for the payload. At 120 ms a byte, no
// gap reaches 300 ms, but the four length bytes together do, so the time runs out with step (2),
// still in the length.
const BadPeerCase kBadPeers[] = {
    {"byte at a time", "trickle\nserve\n", "", 0},
    {"close before the reply", "close\n",
     "Unable to receive server message (3):\nConnection closed by remote host.", 0},
    {"close mid-length", "close-after 2\nserve\n",
     "Unable to receive server message (3):\nConnection closed by remote host.", 0},
    {"close mid-payload", "close-after 6\nserve\n",
     "Unable to receive server message (7):\nConnection closed by remote host.", 0},
    {"huge length", "raw FFFFFFFF\nstall\n",
     "Unable to receive server message (8):\nThe message size 4294967295 exceeds", 0},
    {"stall mid-frame", "raw 0000000A0000\nstall\n",
     "Unable to receive server message (6):\nerror 110: [110] Connection timed out", 300},
    {"stall mid-length", "raw 0000\nstall\n",
     "Unable to receive server message (2):\nerror 110: [110] Connection timed out", 300},
    // Each byte comes within the stall limit, the whole frame does not.
    {"trickle past the frame's deadline", "trickle 120\nserve\n",
     "Unable to receive server message (2):\nerror 110: [110] Connection timed out", 300},
};

INSTANTIATE_TEST_SUITE_P(Peers, BadPeerTest, ::testing::ValuesIn(kBadPeers), [](const auto &info) {
    std::string name = info.param.what;
    // GoogleTest takes only letters, digits and underscores in these names, and they must differ:
    // "close mid-length" becomes "close_mid_length". The cast keeps isalnum defined for negative
    // char values.
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

TEST_F(PeerTest, ServerClosingInsteadOfTheLoginReplySaysSo)
{
    StartFake("login-close\n");
    EXPECT_EQ(Connect(), nullptr);
    // More than one box is allowed here; only the first must give the cause.
    ASSERT_FALSE(m_boxes.shown.empty());
    EXPECT_EQ(m_boxes.shown[0].text.rfind(
                  "Unable to receive server message (3):\nConnection closed by remote host.", 0),
              0u)
        << BoxTexts(m_boxes);
    EXPECT_FALSE(SrvConn::IsAnyActive());
}

TEST_F(PeerTest, RefusedConnectSaysSo)
{
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Port 0 lets the system pick a free port, which getsockname then reports. The socket never
    // listens, and once it is closed a connect to that port is refused.
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(probe);  // nothing listens on that port now
    std::string port = std::to_string(ntohs(address.sin_port));
    EXPECT_EQ(SrvConn::Connect(kHost, port.c_str(), kLogin, kPassword), nullptr);
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    // 111 is Linux's number for a refused connection, as 110 above is for one that timed out, so
    // these texts hold on Linux only.
    EXPECT_EQ(m_boxes.shown[0].text.rfind("Unable to connect to server (6):\nerror 111: [111] "
                                          "Connection refused",
                                          0),
              0u)
        << m_boxes.shown[0].text;
}

// Keeps the texts in order, each ended by "|" so that the borders between them show, and counts
// the requests to bring the tab forward.
class RecordingOutput final : public DebugOutputSink {
public:
    void QueueDebugText(const char *text) override { texts += std::string(text) + "|"; }
    void ShowTabOnIdle() override { ++shown; }
    std::string texts;
    int shown = 0;
};

TEST_F(PeerTest, DebugResponseReadsOutputFramesThenTheResult)
{
    // Each frame opens with a code: 1 is output, 0 the end. In an output frame a byte after each
    // text says whether another follows, so the first frame gives "one" and "two", the second
    // "three". The last one leaves 42 unread for the caller.
    StartFake("on 5\nreply i16 1 str one i8 1 str two i8 0\nreply i16 1 str three i8 0\n"
              "reply i16 0 i16 42\n");
    std::unique_ptr<SrvQueue> queue(Connect());
    queue->PutInt16(SrvOp_CALLSTACK);
    queue->Go();
    RecordingOutput output;
    SrvQueue *session = queue.get();
    Debug_Response(session, output);
    std::uint16_t count = 0;
    queue->GetUInt16(count);
    EXPECT_EQ(count, 42);
    EXPECT_EQ(output.texts, "one|two|three|");
    // Once for the whole response, although two output frames came in.
    EXPECT_EQ(output.shown, 1);
}

TEST_F(PeerTest, DebugResponseCodesOtherThanOutputAndDoneFail)
{
    // Code 2 carries a message that is shown as it stands; 9 is no known code and is reported as a
    // malformed reply, with the offset where the code was expected.
    StartFake("on 5\nreply i16 2 str \"Program aborted\"\non 5\nreply i16 9\n");
    std::unique_ptr<SrvQueue> queue(Connect());
    RecordingOutput output;
    SrvQueue *session = queue.get();
    queue->PutInt16(SrvOp_CALLSTACK);
    queue->Go();
    EXPECT_THROW(Debug_Response(session, output), UserException);
    // Clears the failed first exchange so that the same transaction can carry the second.
    queue->Reset();
    queue->PutInt16(SrvOp_CALLSTACK);
    queue->Go();
    EXPECT_THROW(Debug_Response(session, output), UserException);
    ASSERT_EQ(m_boxes.shown.size(), 2u);
    EXPECT_EQ(m_boxes.shown[0].text, "Program aborted");
    EXPECT_EQ(m_boxes.shown[0].caption, "Run/Continue");
    EXPECT_NE(m_boxes.shown[1].text.find("Expected: Reply Code at offset 0"), std::string::npos);
}

TEST_F(PeerTest, LoginTraceHoldsNeitherPasswordNorResponse)
{
    StartFake();
    std::string path = m_root + "/trace.log";
    std::FILE *trace = std::fopen(path.c_str(), "w");
    Diag_Init("N3", trace);
    std::unique_ptr<SrvQueue> queue(Connect());
    EXPECT_EQ(ListRoots(*queue), 0);
    // Has to come before the file is read, since buffered lines reach the disk only at the close.
    Diag_Init("", nullptr);  // closes the trace file
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Works out the login's answer afresh: the password enciphered with the challenge as key text.
    std::string response = PswdEncrypt(kPassword, "ch4llenge");
    // An empty string is found in any text, so without this stop the search below would fail for
    // the wrong reason.
    ASSERT_FALSE(response.empty());
    // Proves that the login was traced at all; the checks for absence would pass on an empty file.
    EXPECT_NE(text.str().find("StartupTransaction() succeeded, login=alice"), std::string::npos)
        << text.str();
    EXPECT_EQ(text.str().find(kPassword), std::string::npos);
    // The first 16 digits are one cipher block, so even a shortened response in the trace is
    // caught.
    EXPECT_EQ(text.str().find(response.substr(0, 16)), std::string::npos);
    EXPECT_EQ(text.str().find("ch4llenge"), std::string::npos);
}

TEST_F(PeerTest, DebugListenAcceptsALoopbackPeer)
{
    std::unique_ptr<SrvQueue> queue(SrvConn::DebugListen());
    ASSERT_TRUE(queue);
    EXPECT_EQ(queue->conn_link->host, "127.0.0.1");
    int client = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The listening connection keeps the port it was given as text in service.
    address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(queue->conn_link->service)));
    // The system completes the handshake for a listening socket by itself, so this returns before
    // Accept() is called and one thread can play both ends.
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    queue->Accept();
    EXPECT_TRUE(queue->flags & SrvQueue_SUCCESS);
    ::close(client);
}

}  // namespace
