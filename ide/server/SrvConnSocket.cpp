// Opening, connecting, listening, accepting and closing the socket of a connection.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/Diag.h"
#include "server/SrvConn.h"
#include "server/SrvQueue.h"

namespace {

constexpr const char *kIdleStatus = "For Help, press F1";

std::string Dotted(const in_addr &address)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

// Small frames then go out at once instead of waiting for earlier data to be acknowledged. A
// failure is only traced, because the connection still works without the option.
void SetNoDelay(int fd)
{
    int on = 1;
    if (setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0)
        Diag_Trace('N', 1, "note: SrvConn::Reconnect() failed to disable TCP buffering: %s",
                   SrvConn::ErrorText(errno).c_str());
}

// The port of a decimal service or of a named TCP service; 0 with the message shown.
int ResolvePort(const std::string &service, const std::string &name)
{
    // A leading digit settles that the text is a port number, so it is never looked up as a
    // service name. "5432" gives 5432; "5432x" stops strtol at the x and "70000" is above 65535,
    // so both end in the message and 0.
    if (!service.empty() && std::isdigit(static_cast<unsigned char>(service[0]))) {
        char *end = nullptr;
        long port = std::strtol(service.c_str(), &end, 10);
        if (*end == '\0' && port > 0 && port <= 65535)
            return static_cast<int>(port);
        Diag_GeneralFailure("Unable to connect to server (1):\nInvalid port number.\n%s",
                            name.c_str());
        return 0;
    }
    servent entry{};
    servent *found = nullptr;
    char buffer[1024];
    // The lookup can return 0 without an entry, so found is tested as well. s_port is in network
    // byte order, hence ntohs.
    if (getservbyname_r(service.c_str(), "tcp", &entry, buffer, sizeof buffer, &found) == 0 &&
        found)
        return ntohs(static_cast<std::uint16_t>(found->s_port));
    Diag_GeneralFailure("Unable to connect to server (2):\nService \"%s/tcp\" not found in your "
                        "\"services\" file.\n%s",
                        service.c_str(), name.c_str());
    return 0;
}

// The IPv4 address of a dotted host or of a host name; false with the message shown.
bool ResolveHost(const std::string &host, const std::string &name, in_addr &address)
{
    // A host that starts with a digit must be a complete dotted address; "1host" is refused here
    // without a name lookup.
    if (!host.empty() && std::isdigit(static_cast<unsigned char>(host[0]))) {
        if (inet_pton(AF_INET, host.c_str(), &address) == 1)
            return true;
        Diag_GeneralFailure("Unable to connect to server (3):\nInvalid host address.\n%s",
                            name.c_str());
        return false;
    }
    addrinfo hints{};
    // Asking for IPv4 alone makes the cast to sockaddr_in valid. The first result is used, and its
    // address is copied out before the list is freed.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *result = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &result) == 0 && result) {
        address = reinterpret_cast<sockaddr_in *>(result->ai_addr)->sin_addr;
        freeaddrinfo(result);
        return true;
    }
    Diag_GeneralFailure("Unable to connect to server (4):\nHost \"%s\" not found in your "
                        "\"hosts\" file\nor DNS lookup failed.\n%s",
                        host.c_str(), name.c_str());
    return false;
}

// Non-blocking, so that connect and accept return at once and the event loop does the waiting.
int NewSocket()
{
    return ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// In host order the top byte is the first dotted number, so the whole 127 block counts as this
// machine.
bool IsLoopback(const in_addr &address)
{
    return (ntohl(address.s_addr) >> 24) == 127;
}

}  // namespace

// Does nothing when a socket is already open. Otherwise it opens one and runs the start-up
// transaction on it; a failure of either step ends in Shutdown and false.
bool SrvConn::Reconnect()
{
    if (socket >= 0)
        return true;
    // ReleaseSocket keeps LOGGED_IN on a dedicated connection, so losing its socket after login is
    // reported here instead of being hidden by a new connection.
    if ((flags & SrvConn_DEDICATED) && (flags & SrvConn_LOGGED_IN)) {
        Diag_GeneralFailure("The network connection has been closed unexpectedly.\n%s",
                            GetName().c_str());
        return false;
    }
    flags &= SrvConn_DEDICATED | SrvConn_DEBUG;
    cancelled = 0;
    Diag_Trace('N', 3, "SrvConn::Reconnect() %s", GetName().c_str());
    std::string status = "Trying to connect to " + host + ":" + service + "...";
    WaitCursor(true);
    ShowStatus(status.c_str());
    // The start-up transaction needs the open socket, so it runs only when OpenSocket succeeded.
    const bool connected = OpenSocket() && StartupTransaction();
    WaitCursor(false);
    if (connected)
        return true;
    // Once the status bar has said "Connected", CloseSocket replaces that text itself; before
    // that, the "Trying to connect" text has to be removed here.
    if (!m_showsConnected)
        ShowStatus(kIdleStatus);
    Shutdown();
    return false;
}

// Port and host are resolved before a socket exists. A later failure leaves the socket in place
// for Reconnect, which calls Shutdown.
bool SrvConn::OpenSocket()
{
    std::string name = GetName();
    int port = ResolvePort(service, name);
    in_addr address{};
    if (port == 0 || !ResolveHost(host, name, address))
        return false;
    socket = NewSocket();
    if (socket < 0) {
        Diag_GeneralFailure("Unable to connect to server (5):\n%s\n%s", ErrorText(errno).c_str(),
                            name.c_str());
        return false;
    }
    flags |= SrvConn_ACTIVE;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<std::uint16_t>(port));
    peer.sin_addr = address;
    int result = ::connect(socket, reinterpret_cast<sockaddr *>(&peer), sizeof peer);
    // errno is saved before another call can change it. EINPROGRESS is the usual answer of a
    // non-blocking connect; WaitConnected then lets the loop run until m_connectError holds the
    // outcome.
    m_connectError = result == 0 ? 0 : errno;
    if (m_connectError == EINPROGRESS && !WaitConnected())
        return false;
    if (m_connectError != 0 && m_connectError != EINPROGRESS) {
        Diag_GeneralFailure("Unable to connect to server (6):\n%s\n%s",
                            ErrorText(m_connectError).c_str(), name.c_str());
        return false;
    }
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (getsockname(socket, reinterpret_cast<sockaddr *>(&local), &length) != 0) {
        Diag_GeneralFailure("Unable to connect to server (7):\n%s\n%s", ErrorText(errno).c_str(),
                            name.c_str());
        return false;
    }
    Diag_Trace('N', 2, "Connected: %s, port=%u", name.c_str(), static_cast<unsigned>(port));
    ShowStatus(("Connected to " + host + ":" + service).c_str());
    m_showsConnected = true;
    SetNoDelay(socket);
    flags |= SrvConn_ASYNC;
    StartIdleTimer();
    UpdateWatch();
    NetworkChanged();
    return true;
}

// The connect completes (or fails) while the loop runs; it may take the configured time.
bool SrvConn::WaitConnected()
{
    m_connecting = true;
    flags |= SrvConn_ASYNC;
    UpdateWatch();
    // The timer and WriteAvailable both end the wait by clearing m_connecting; ETIMEDOUT in
    // m_connectError tells the timeout apart from a finished connect.
    int timer = Events().StartTimer(Timeouts().connect_ms, false, [this] {
        m_connectError = ETIMEDOUT;
        m_connecting = false;
    });
    bool done = Events().WaitUntil([this] { return !m_connecting; });
    Events().StopTimer(timer);
    // The program was asked to quit. That is only traced, and m_connecting is cleared because
    // nobody waits for the connect any more.
    if (!done) {
        m_connecting = false;
        Diag_Trace('N', 1, "SrvConn::Reconnect() abandoned (%s)", GetName().c_str());
        return false;
    }
    if (m_connectError == ETIMEDOUT) {
        Diag_GeneralFailure("Unable to connect to server (6):\nNo answer within %d seconds.\n%s",
                            Timeouts().connect_ms / 1000, GetName().c_str());
        return false;
    }
    return true;
}

// Works like OnReadable and shares m_handling with it: an event arriving in a nested loop inside
// either handler only ends the watch, and the outer handler restores it through UpdateWatch.
void SrvConn::OnWritable()
{
    if (m_handling) {
        Events().Unwatch(socket);
        return;
    }
    m_handling = true;
    WriteAvailable();
    m_handling = false;
    UpdateWatch();
}

void SrvConn::WriteAvailable()
{
    if (m_connecting) {
        int error = 0;
        socklen_t length = sizeof error;
        // Writability only says that the connect has finished. SO_ERROR holds how it ended, 0
        // meaning connected, and WaitConnected continues once m_connecting is false.
        getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length);
        m_connectError = error;
        m_connecting = false;
        UpdateWatch();
        return;
    }
    FlushOut();
}

// The listening socket takes only a peer on this machine.
bool SrvConn::SetupListen()
{
    KS_ASSERT(socket < 0);
    in_addr loopback{};
    loopback.s_addr = htonl(INADDR_LOOPBACK);
    host = Dotted(loopback);
    socket = NewSocket();
    if (socket < 0) {
        Diag_GeneralFailure("Unable to setup listen socket (3)");
        return false;
    }
    flags |= SrvConn_ACTIVE;
    // The port stays 0, so the system picks a free one at bind; getsockname then reads it back
    // into local.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr = loopback;
    socklen_t length = sizeof local;
    const char *failed = nullptr;
    if (bind(socket, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0)
        failed = "Unable to setup listen socket (4)";
    else if (getsockname(socket, reinterpret_cast<sockaddr *>(&local), &length) != 0)
        failed = "Unable to setup listen socket (5)";
    else if (listen(socket, 1) != 0)
        failed = "Unable to setup listen socket (6)";
    if (failed) {
        Diag_GeneralFailure("%s", failed);
        Shutdown();
        return false;
    }
    // The chosen port becomes the service text, which is where the peer's port number can be taken
    // from.
    service = std::to_string(ntohs(local.sin_port));
    m_listening = true;
    flags |= SrvConn_ASYNC;
    StartIdleTimer();
    UpdateWatch();
    NetworkChanged();
    return true;
}

void SrvConn::AcceptIncoming()
{
    SrvQueue *queue = FindAcceptQueue();
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    int accepted =
        accept4(socket, reinterpret_cast<sockaddr *>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    // The peer may have gone before the accept, or a signal interrupted it; the socket keeps
    // listening and the transaction keeps waiting.
    if (accepted < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    // A peer from elsewhere is dropped without failing the transaction, which goes on waiting for
    // a local one.
    if (accepted >= 0 && !IsLoopback(peer.sin_addr)) {
        Diag_Trace('N', 1, "SrvConn::Accept() refused %s", Dotted(peer.sin_addr).c_str());
        ::close(accepted);
        return;
    }
    bool ok = accepted >= 0 && queue;
    if (accepted < 0)
        Diag_GeneralFailure("Unable to accept new connection (1):\n%s\n%s",
                            ErrorText(errno).c_str(), GetName().c_str());
    else if (!queue)
        Diag_GeneralFailure("Internal error: FD_ACCEPT unexpected.\n%s", GetName().c_str());
    if (ok) {
        // The accepted socket takes the place of the listening one, so one peer is served per
        // SetupListen. The watch ends before the close, as the descriptor number may be reused
        // afterwards.
        Events().Unwatch(socket);
        ::close(socket);
        socket = accepted;
        m_listening = false;
        host = Dotted(peer.sin_addr);
        Diag_Trace('N', 2, "Connected to %s, port=%s", host.c_str(), service.c_str());
        SetNoDelay(socket);
        // Clearing BUSY and ACCEPT_WAIT ends the wait of the transaction, and SUCCESS or, below,
        // FAILED tells it the result.
        queue->flags = (queue->flags & ~(SrvQueue_BUSY | SrvQueue_ACCEPT_WAIT)) | SrvQueue_SUCCESS;
        UpdateWatch();
    } else {
        if (accepted >= 0)
            ::close(accepted);
        Shutdown();
        if (queue)
            queue->flags =
                (queue->flags & ~(SrvQueue_BUSY | SrvQueue_ACCEPT_WAIT)) | SrvQueue_FAILED;
    }
    // The flags changed outside the waiting loop's view, so it is made to test its condition
    // again.
    Events().Wake();
}

// Graceful: the peer reads what was sent, then the end. Otherwise the connection is reset.
void SrvConn::CloseSocket(bool graceful)
{
    // Linger switched on with zero seconds makes close discard unsent data and reset the
    // connection; switched off, close returns at once and the system still delivers what was
    // queued.
    linger option{graceful ? 0 : 1, 0};
    if (setsockopt(socket, SOL_SOCKET, SO_LINGER, &option, sizeof option) != 0)
        Diag_Trace('N', 1, "note: SrvConn::%s() failed to set SO_LINGER option: %s",
                   graceful ? "Close" : "Shutdown", ErrorText(errno).c_str());
    ReleaseSocket();
    // The status bar said the connection was made: it says that it ended, with the light.
    if (m_showsConnected)
        ShowStatus(("Connection to " + host + ":" + service + " closed").c_str());
    m_showsConnected = false;
    NetworkChanged();
}

// Brings the object back to its unconnected state, whatever stage it was in: listening, connecting
// or in the middle of a frame.
void SrvConn::ReleaseSocket()
{
    if (socket >= 0) {
        Events().Unwatch(socket);
        ::close(socket);
    }
    socket = -1;
    // LOGGED_IN survives only together with DEDICATED, which is what Reconnect tests; ACTIVE and
    // ASYNC end with the socket.
    flags &= SrvConn_DEDICATED | SrvConn_DEBUG | SrvConn_LOGGED_IN;
    if (!(flags & SrvConn_DEDICATED))
        flags &= ~SrvConn_LOGGED_IN;
    // Replies owed, a half-read frame and unsent frames belong to the old socket. Kept, they would
    // make the next connection eat a valid reply or misread its first bytes.
    cancelled = 0;
    m_listening = false;
    m_connecting = false;
    m_unreadPending = false;
    m_reader.Reset();
    m_target = nullptr;
    m_out.clear();
    if (m_stallTimer)
        Events().StopTimer(m_stallTimer);
    m_stallTimer = 0;
}
