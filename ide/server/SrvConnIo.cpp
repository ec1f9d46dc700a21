// The transfer engine of a connection: request frames go out as the socket takes them, reply
// frames are assembled as bytes arrive and handed to the transaction waiting for them (or
// eaten when their transaction was cancelled). A transfer that stalls once begun fails.
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "frame_deadline.h"
#include "platform/Diag.h"
#include "server/SrvConn.h"
#include "server/SrvQueue.h"

namespace {

std::int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool WouldBlock(int code)
{
    return code == EAGAIN || code == EWOULDBLOCK;
}

constexpr std::size_t kWholeDump = 32;
constexpr std::size_t kPartDump = 16;

// A payload in the trace: whole when short, else its first and last bytes. Start-up and login
// payloads are never dumped: they would give the password away.
void DumpPayload(const char *title, const unsigned char *data, std::size_t size, bool secret)
{
    if (size == 0 || secret || !Diag_TraceOn('N', 3))
        return;
    char heading[96];
    if (size <= kWholeDump) {
        std::snprintf(heading, sizeof heading, "%s:", title);
        Diag_HexDump(heading, data, size);
        return;
    }
    std::snprintf(heading, sizeof heading, "%s (%zu bytes total, first 16 bytes):", title, size);
    Diag_HexDump(heading, data, kPartDump);
    Diag_HexDump("last 16 bytes:", data + size - kPartDump, kPartDump);
}

}  // namespace

// The frame being read (or the next one) belongs to a cancelled transaction.
bool SrvConn::Eating() const
{
    return m_reader.InPayload() ? m_target == nullptr : cancelled > 0;
}

bool SrvConn::WantsBytes() const
{
    return m_reader.Begun() || cancelled > 0 || FindRecvQueue() != nullptr;
}

// The socket is watched for bytes while a reply is owed or awaited, and otherwise until
// bytes arrive out of turn, to notice the peer closing an idle connection.
void SrvConn::UpdateWatch()
{
    if (socket < 0)
        return;
    bool readable = m_listening || (!m_connecting && (WantsBytes() || !m_unreadPending));
    bool writable = m_connecting || !m_out.empty();
    Events().Watch(socket, readable, writable, this);
}

// A box shown by a handler runs a nested loop; the socket is not watched until the handler
// has finished, so that it is never read from two places at once.
void SrvConn::OnReadable()
{
    if (m_handling) {
        Events().Unwatch(socket);
        return;
    }
    m_handling = true;
    ReadAvailable();
    m_handling = false;
    UpdateWatch();
}

void SrvConn::ReadAvailable()
{
    if (m_listening) {
        AcceptIncoming();
        return;
    }
    if (!WantsBytes()) {
        CheckIdleSocket();
        return;
    }
    RestartIdle();
    m_unreadPending = false;
    while (socket >= 0) {
        ssize_t n = ::recv(socket, m_reader.Space(), m_reader.SpaceSize(), 0);
        if (n > 0 && !OnBytes(static_cast<std::size_t>(n)))
            return;
        if (n == 0) {
            OnPeerClosed();
            return;
        }
        if (n < 0 && errno != EINTR) {
            if (!WouldBlock(errno))
                OnReceiveError(errno);
            return;
        }
        if (!WantsBytes()) {
            UpdateWatch();
            return;
        }
    }
}

// Readiness while no reply is awaited: the peer closed the connection, or sent a message
// early (kept for the transaction that will wait for it), or talks to nobody.
void SrvConn::CheckIdleSocket()
{
    unsigned char byte = 0;
    ssize_t n = ::recv(socket, &byte, 1, MSG_PEEK);
    if (n < 0 && (WouldBlock(errno) || errno == EINTR))
        return;
    if (n > 0 && queue_head) {
        m_unreadPending = true;
        UpdateWatch();
        return;
    }
    if (n > 0) {
        Diag_GeneralFailure("Internal error: FD_READ unexpected.\n%s", GetName().c_str());
        Shutdown();
        return;
    }
    Diag_Trace('N', 1, "Connection closed by remote host (%s)", GetName().c_str());
    Shutdown();
}

bool SrvConn::OnBytes(std::size_t n)
{
    if (!m_reader.Begun())
        m_frameStartMs = NowMs();
    NoteProgress();
    switch (m_reader.Advance(n)) {
    case SrvFrameReader::Step::NeedMore: return true;
    case SrvFrameReader::Step::HeaderDone: return StartFrame();
    case SrvFrameReader::Step::FrameDone: FinishFrame(); return true;
    }
    return true;
}

// The length is known: choose who gets the payload and refuse lengths no reply may have.
bool SrvConn::StartFrame()
{
    std::uint32_t length = m_reader.Length();
    m_target = cancelled > 0 ? nullptr : FindRecvQueue();
    const std::string name = GetName();
    if (m_target && (m_target->flags & SrvQueue_STARTUP) && length > SrvFrame_MaxStartup) {
        Diag_GeneralFailure("Unable to receive server message (4):\nMaximum startup message size "
                            "exceeded.\nPlease check the server address and port number,\nthere "
                            "seems to be a foreign server responding.\n%s",
                            name.c_str());
        Shutdown();
        return false;
    }
    if (length > SrvFrame_MaxPayload) {
        Diag_GeneralFailure("Unable to receive server message (8):\nThe message size %u exceeds "
                            "the limit of %llu bytes.\n%s",
                            length, static_cast<unsigned long long>(SrvFrame_MaxPayload),
                            name.c_str());
        Shutdown();
        return false;
    }
    if (!m_reader.StartPayload(m_target != nullptr)) {
        Diag_GeneralFailure("Unable to receive server message (5):\nOut of memory (size=%llu).\n%s",
                            static_cast<unsigned long long>(SrvFrame_RoundedSize(length)),
                            name.c_str());
        Shutdown();
        return false;
    }
    Diag_Trace('N', 2, "SrvQueue::Receive() receiving %u bytes, %s", length,
               (m_target ? m_target->GetName() : name).c_str());
    m_frameDeadlineMs = m_frameStartMs + frame_allowance_ms(Timeouts().stall_ms, length);
    if (length == 0)
        FinishFrame();
    return true;
}

void SrvConn::FinishFrame()
{
    std::uint32_t length = m_reader.Length();
    std::vector<unsigned char> payload = m_reader.TakePayload();
    SrvQueue *target = m_target;
    m_target = nullptr;
    if (!target) {
        Diag_Trace('N', 3, "SrvConn::Eat() received %u bytes", length);
        cancelled = std::max(cancelled - 1, 0);
    } else {
        DumpPayload("SrvQueue::Receive()", payload.data(), length,
                    (target->flags & SrvQueue_STARTUP) != 0);
        target->TakeReply(std::move(payload), length);
        Diag_Trace('N', 3, "SrvQueue::Receive() succeeded (%s)", target->GetName().c_str());
    }
    RestartIdle();
    UpdateWatch();
    Events().Wake();
}

// A transaction that stops waiting: a reply already arriving for it is read to its end and
// dropped; a reply still owed is eaten when it comes.
void SrvConn::Forget(SrvQueue &queue, bool owed)
{
    if (m_target == &queue) {
        m_target = nullptr;
        m_reader.Discard();
        cancelled += 1;  // the frame being read is the reply owed
    } else if (owed) {
        cancelled += 1;
    }
    UpdateWatch();
    Events().Wake();
}

// A reply is owed when a transaction waits for one, or the frame being read is not eaten.
void SrvConn::OnPeerClosed()
{
    SrvQueue *waiting = m_target ? m_target : FindRecvQueue();
    const std::string name = GetName();
    bool eating = Eating();
    if (m_reader.InPayload() && !eating)
        Diag_GeneralFailure("Unable to receive server message (7):\nConnection closed by remote "
                            "host.\n%s, size=%u, received=%u",
                            name.c_str(), m_reader.Length(), m_reader.Received());
    else if ((m_reader.Begun() && !eating) || waiting)
        Diag_GeneralFailure("Unable to receive server message (3):\nConnection closed by remote "
                            "host.\n%s",
                            name.c_str());
    else
        Diag_Trace('N', 2, "Connection closed by remote host (%s)", name.c_str());
    Shutdown();
}

void SrvConn::OnReceiveError(int code)
{
    const std::string name = GetName();
    bool eating = Eating();
    if (code == ECONNRESET || eating)
        Diag_Trace('N', 2, "SrvQueue::Receive() failed: %s (%s)", ErrorText(code).c_str(),
                   name.c_str());
    else if (m_reader.InPayload())
        Diag_GeneralFailure("Unable to receive server message (6):\n%s\n%s, size=%u, received=%u",
                            ErrorText(code).c_str(), name.c_str(), m_reader.Length(),
                            m_reader.Received());
    else
        Diag_GeneralFailure("Unable to receive server message (2):\n%s\n%s",
                            ErrorText(code).c_str(), name.c_str());
    Shutdown();
}

bool SrvConn::SendFrame(SrvQueue &queue, std::vector<unsigned char> frame)
{
    std::size_t payload = frame.size() - 4;
    Diag_Trace('N', 2, "SrvQueue::Send() transmitting %zu bytes, %s", payload,
               queue.GetName().c_str());
    DumpPayload("SrvQueue::Send()", frame.data() + 4, payload,
                (queue.flags & SrvQueue_STARTUP) != 0);
    m_out.push_back(PendingFrame{std::move(frame), 0});
    NoteProgress();
    bool ok = FlushOut();
    UpdateWatch();
    return ok;
}

// Sends what the socket takes now, in pieces of at most one transfer piece.
bool SrvConn::FlushOut()
{
    while (!m_out.empty() && socket >= 0) {
        PendingFrame &frame = m_out.front();
        std::size_t piece = std::min(frame.bytes.size() - frame.sent, SrvFrame_Piece);
        ssize_t n = ::send(socket, frame.bytes.data() + frame.sent, piece, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && WouldBlock(errno))
            break;
        if (n < 0) {
            Diag_GeneralFailure("Send call failed:\n%s\n%s, size=%zu, sent=%zu",
                                ErrorText(errno).c_str(), GetName().c_str(), frame.bytes.size(),
                                frame.sent);
            Shutdown();
            return false;
        }
        frame.sent += static_cast<std::size_t>(n);
        NoteProgress();
        if (frame.sent == frame.bytes.size())
            m_out.pop_front();
    }
    UpdateWatch();
    return socket >= 0;
}

void SrvConn::NoteProgress()
{
    m_lastProgressMs = NowMs();
    if (!m_stallTimer)
        m_stallTimer = Events().StartTimer(Timeouts().stall_ms, false, [this] { OnStallTick(); });
}

// A transfer fails when it makes no progress within the stall limit, and a frame being read
// when it is not whole by its deadline.
void SrvConn::OnStallTick()
{
    m_stallTimer = 0;
    if (socket < 0 || (!m_reader.Begun() && m_out.empty()))
        return;
    const std::int64_t now = NowMs();
    std::int64_t left = Timeouts().stall_ms - (now - m_lastProgressMs);
    if (m_reader.Begun()) {
        const std::int64_t deadline =
            m_reader.InPayload() ? m_frameDeadlineMs : m_frameStartMs + Timeouts().stall_ms;
        left = std::min(left, deadline - now);
    }
    if (left <= 0) {
        FailStalled();
        return;
    }
    m_stallTimer = Events().StartTimer(static_cast<int>(left), false, [this] { OnStallTick(); });
}

void SrvConn::FailStalled()
{
    std::string text = ErrorText(ETIMEDOUT);
    if (!m_out.empty()) {
        const PendingFrame &frame = m_out.front();
        Diag_GeneralFailure("Send call failed:\n%s\n%s, size=%zu, sent=%zu", text.c_str(),
                            GetName().c_str(), frame.bytes.size(), frame.sent);
    } else if (m_reader.InPayload()) {
        Diag_GeneralFailure("Unable to receive server message (6):\n%s\n%s, size=%u, received=%u",
                            text.c_str(), GetName().c_str(), m_reader.Length(),
                            m_reader.Received());
    } else {
        Diag_GeneralFailure("Unable to receive server message (2):\n%s\n%s", text.c_str(),
                            GetName().c_str());
    }
    Shutdown();
}
