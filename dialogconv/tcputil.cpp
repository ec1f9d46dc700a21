/*
 * Provides IPv4 TCP for the driver: listening, accepting, connecting, sending whole buffers, and
 * receiving with deadlines. Addresses and ports are in host byte order at the interface and are
 * converted where a socket address is built or read. A function that fails after creating a socket
 * closes it before returning -1. Receiving goes through TcpFrameWait, one object per expected
 * frame, which polls before each read so that a silent or slow peer cannot hold the caller for
 * ever.
 */
#include "tcputil.h"

#include "drv_message.h"
#include "frame_deadline.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::size_t kPiece = 8192;
constexpr int kListenQueue = 5;
constexpr int kDefaultRecvTimeout = 60;
constexpr std::int64_t kFrameStallMs = 30000;

std::int64_t now_ms()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int g_use_count = 0;

// A failed system call: the message at the given level and where it happened at level 2.
void report(int level, int line, const char *what)
{
    // errno is read here, so nothing that may change it can run between the failed call and this
    // report.
    drv_message(level, "%s %s", what, tcp_error_text(errno).c_str());
    drv_message(2, "file %s, line %d", "tcputil", line);
}

bool set_option(int socket, int level, int option, const char *failure)
{
    const int on = 1;
    if (setsockopt(socket, level, option, &on, sizeof on) == 0)
        return true;
    report(0, __LINE__, failure);
    return false;
}

// A service name looked up for TCP, or a decimal port. 0 when neither.
int service_port(const char *service)
{
    if (service[0] >= '0' && service[0] <= '9') {
        char *end = nullptr;
        const long port = std::strtol(service, &end, 10);
        // The number must fill the whole text, so "80x" fails. 0 is refused because it is the
        // failure result, and an overflowing number becomes LONG_MAX, which the range check
        // rejects.
        if (*end != '\0' || port <= 0 || port > 65535) {
            drv_message(0, "%s: Invalid port number.", service);
            return 0;
        }
        return int(port);
    }
    const servent *entry = getservbyname(service, "tcp");
    if (entry == nullptr) {
        drv_message(0, "Unable to map service name %s (tcp)", service);
        return 0;
    }
    return ntohs(std::uint16_t(entry->s_port));
}

sockaddr_in ipv4(std::uint32_t addr, int port)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(addr);
    sa.sin_port = htons(std::uint16_t(port));
    return sa;
}

int new_socket(const char *failure)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        report(0, __LINE__, failure);
    return fd;
}

// Binds to the port, or to the next ones while the address is in use.
bool bind_port(int fd, std::uint32_t addr, int port, int retries)
{
    // Port 5000 with 3 retries tries 5000 to 5003. Port 0 is tried once, since the system picks
    // the port itself, and an error other than an address in use stops the search.
    for (int attempt = 0;; ++attempt) {
        const sockaddr_in sa = ipv4(addr, port == 0 ? 0 : port + attempt);
        if (bind(fd, reinterpret_cast<const sockaddr *>(&sa), sizeof sa) == 0)
            return true;
        if (errno != EADDRINUSE || port == 0 || attempt >= retries) {
            report(0, __LINE__, "Unable to bind address.");
            return false;
        }
    }
}

int close_failed(int fd)
{
    tcp_close(fd);
    return -1;
}

// A text of digits and dots alone is an address or nothing: no host is named that way.
bool dotted_only(const char *host)
{
    return *host && std::strspn(host, "0123456789.") == std::strlen(host);
}

bool host_address(const char *host, std::uint32_t *addr)
{
    if (dotted_only(host)) {
        in_addr numeric{};
        if (inet_aton(host, &numeric) == 0) {
            drv_message(0, "%s: Invalid IP address.", host);
            return false;
        }
        *addr = ntohl(numeric.s_addr);
        return true;
    }
    const std::vector<std::uint32_t> found = tcp_host_addresses(host);
    if (found.empty()) {
        drv_message(0, "Unable to resolve host name %s", host);
        return false;
    }
    *addr = found.front();
    return true;
}

}  // namespace

int tcp_startup()
{
    ++g_use_count;
    return 0;
}

void tcp_cleanup(bool force)
{
    if (force || g_use_count <= 1)
        g_use_count = 0;
    else
        --g_use_count;
}

int tcp_listen(const char *service, int retries, const char *bind_host)
{
    int port = 0;
    // No service leaves port 0, so the system picks one; a service that is given but cannot be
    // resolved is a failure and does not fall back to that.
    if (service != nullptr && *service != '\0' && (port = service_port(service)) == 0)
        return -1;
    std::uint32_t addr = INADDR_ANY;
    if (bind_host != nullptr && !host_address(bind_host, &addr))
        return -1;
    const int fd = new_socket("Unable to create listen socket.");
    if (fd < 0)
        return -1;
    // SO_REUSEADDR has to be set before bind to help: it permits a port whose old connections are
    // still in TIME_WAIT.
    if (!set_option(fd, SOL_SOCKET, SO_REUSEADDR, "Unable to set SO_REUSEADDR.") ||
        !bind_port(fd, addr, port, retries))
        return close_failed(fd);
    if (listen(fd, kListenQueue) != 0) {
        report(0, __LINE__, "Unable to setup listen queue.");
        return close_failed(fd);
    }
    return fd;
}

int tcp_accept(int listen_socket, std::uint32_t *peer_addr)
{
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    const int fd =
        accept4(listen_socket, reinterpret_cast<sockaddr *>(&peer), &length, SOCK_CLOEXEC);
    if (fd < 0) {
        report(0, __LINE__, "accept failed.");
        return -1;
    }
    *peer_addr = peer.sin_family == AF_INET ? ntohl(peer.sin_addr.s_addr) : 0;
    // TCP_NODELAY sends small requests at once; otherwise they could be held back until earlier
    // data is acknowledged.
    if (!set_option(fd, SOL_SOCKET, SO_REUSEADDR, "Unable to set SO_REUSEADDR.") ||
        !set_option(fd, IPPROTO_TCP, TCP_NODELAY, "Unable to set TCP_NODELAY."))
        return close_failed(fd);
    return fd;
}

int tcp_connect(const char *host, const char *service)
{
    const int port = service_port(service);
    std::uint32_t addr = 0;
    if (port == 0 || !host_address(host, &addr))
        return -1;
    const int fd = new_socket("Unable to create socket.");
    if (fd < 0)
        return -1;
    if (!set_option(fd, SOL_SOCKET, SO_REUSEADDR, "Unable to set SO_REUSEADDR.") ||
        !set_option(fd, IPPROTO_TCP, TCP_NODELAY, "Unable to set TCP_NODELAY."))
        return close_failed(fd);
    const sockaddr_in sa = ipv4(addr, port);
    if (connect(fd, reinterpret_cast<const sockaddr *>(&sa), sizeof sa) != 0) {
        report(0, __LINE__, "Unable to connect remote host.");
        return close_failed(fd);
    }
    return fd;
}

void tcp_close(int socket)
{
    // -1 is skipped, so callers can close without checking whether the socket was ever opened.
    if (socket != -1 && close(socket) != 0)
        report(0, __LINE__, "Unable to close socket.");
}

// After a bind to port 0 this is how the chosen port is learned. For a listener on all interfaces
// the address reads 0, and start_server uses the port alone.
bool tcp_local_addr(int socket, std::uint32_t *addr, int *port)
{
    sockaddr_in sa{};
    socklen_t length = sizeof sa;
    if (getsockname(socket, reinterpret_cast<sockaddr *>(&sa), &length) != 0) {
        report(0, __LINE__, "getsockname failed.");
        return false;
    }
    *addr = ntohl(sa.sin_addr.s_addr);
    *port = ntohs(sa.sin_port);
    drv_message(2, "tcp_decode_addr: sa_family = %d, addr = %x, port = %d", int(sa.sin_family),
                *addr, *port);
    return true;
}

bool tcp_peer_addr(int socket, std::uint32_t *addr)
{
    sockaddr_in sa{};
    socklen_t length = sizeof sa;
    if (getpeername(socket, reinterpret_cast<sockaddr *>(&sa), &length) != 0 ||
        sa.sin_family != AF_INET)
        return false;
    *addr = ntohl(sa.sin_addr.s_addr);
    return true;
}

std::vector<std::uint32_t> tcp_host_addresses(const char *host)
{
    in_addr numeric{};
    if (inet_pton(AF_INET, host, &numeric) == 1)
        return {ntohl(numeric.s_addr)};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type each address could be listed once per type. The AF_INET hint is what
    // makes the sockaddr_in cast below valid.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *list = nullptr;
    std::vector<std::uint32_t> found;
    if (getaddrinfo(host, nullptr, &hints, &list) != 0)
        return found;
    for (const addrinfo *entry = list; entry != nullptr; entry = entry->ai_next)
        found.push_back(
            ntohl(reinterpret_cast<const sockaddr_in *>(entry->ai_addr)->sin_addr.s_addr));
    freeaddrinfo(list);
    return found;
}

std::string tcp_dotted(std::uint32_t addr)
{
    const in_addr in{htonl(addr)};
    char text[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &in, text, sizeof text);
    return text;
}

int tcp_send(int socket, const void *data, std::size_t n)
{
    const char *next = static_cast<const char *>(data);
    // send may take less than asked, so the rest goes in further rounds: 20000 bytes go as 8192,
    // 8192 and 3616 if each piece is taken whole. MSG_NOSIGNAL turns a write to a closed peer into
    // an error instead of a SIGPIPE, which by default ends the process.
    for (std::size_t left = n; left > 0;) {
        const ssize_t sent = send(socket, next, left < kPiece ? left : kPiece, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0) {
            drv_message(1, "tcp_send: send failed: writecount %zu, %s", n - left,
                        tcp_error_text(errno).c_str());
            return -1;
        }
        next += sent;
        left -= std::size_t(sent);
    }
    return 0;
}

int tcp_env_seconds(const char *variable, int fallback)
{
    const char *text = std::getenv(variable);
    // atoi gives 0 for text without a leading number, so such text, 0 and negative values use the
    // fallback; "15s" counts as 15.
    const int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : fallback;
}

int tcp_recv_timeout()
{
    return tcp_env_seconds("KEST_DLG_RECV_TIMEOUT", kDefaultRecvTimeout);
}

// The time for the first byte starts at construction, not at the first recv, so whatever the
// caller does in between uses it up.
TcpFrameWait::TcpFrameWait(std::string request)
    : m_request(std::move(request)), m_limit_s(tcp_recv_timeout()),
      m_first_deadline_ms(now_ms() + std::int64_t(m_limit_s) * 1000)
{
}

void TcpFrameWait::expect(std::size_t frame_size)
{
    m_size = frame_size;
}

// 1 when the socket has bytes (or news) before the deadline that applies; 0 after the
// time-out message; -1 when poll() failed.
int TcpFrameWait::wait_readable(int socket)
{
    const bool begun = m_begun_ms >= 0;
    // With the default limit of 60 s this is 30000 ms; a limit of 5 s lowers it to 5000.
    const std::int64_t stall_ms = std::min(kFrameStallMs, std::int64_t(m_limit_s) * 1000);
    // Until the first byte the fixed first deadline applies. Afterwards an allowance computed from
    // the stall time and the frame size runs from that byte's arrival; later bytes do not restart
    // it, so a trickling peer still runs out of time.
    const std::int64_t deadline =
        begun ? m_begun_ms + frame_allowance_ms(stall_ms, m_size) : m_first_deadline_ms;
    const std::int64_t left = deadline - now_ms();
    // A spent deadline counts as a time-out without polling, because poll takes a negative timeout
    // as no limit.
    const int ready = left > 0 ? tcp_poll(socket, int(std::min<std::int64_t>(left, INT32_MAX))) : 0;
    if (ready != 0)
        return ready;
    if (begun)
        drv_message(0, "%s: the reply did not arrive whole within %lld s", m_request.c_str(),
                    static_cast<long long>((deadline - m_begun_ms + 500) / 1000));
    else
        drv_message(0, "%s: no reply within %d s", m_request.c_str(), m_limit_s);
    return 0;
}

// Fills the whole buffer: 0 when done, 1 when the peer closes first, even part-way, and -1 on a
// time-out or error. Asking for 0 bytes succeeds without touching the socket, which the handshake
// relies on.
int TcpFrameWait::recv(int socket, void *buffer, std::size_t n)
{
    char *next = static_cast<char *>(buffer);
    for (std::size_t left = n; left > 0;) {
        const int ready = wait_readable(socket);
        if (ready <= 0)
            return -1;
        const ssize_t got = ::recv(socket, next, left < kPiece ? left : kPiece, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got == 0) {
            drv_message(2, "tcp_recv: EOF");
            return 1;
        }
        if (got < 0) {
            if (errno != ECONNRESET)
                drv_message(1, "tcp_recv: recv failed. %s", tcp_error_text(errno).c_str());
            return -1;
        }
        // Set once, at the frame's first bytes, and kept across calls, so header and body share
        // one allowance.
        if (m_begun_ms < 0)
            m_begun_ms = now_ms();
        next += got;
        left -= std::size_t(got);
    }
    return 0;
}

int tcp_poll(int socket, int timeout_ms)
{
    pollfd entry{socket, POLLIN, 0};
    int ready = 0;
    // A signal ends poll without a result, hence the repeat. A hang-up or socket error also counts
    // as ready and shows in the recv that follows.
    while ((ready = poll(&entry, 1, timeout_ms)) < 0 && errno == EINTR) {
    }
    if (ready < 0)
        report(0, __LINE__, "tcp_poll: poll() failed.");
    return ready;
}

// The number comes first, then the system's text: code 2 gives "[2] No such file or directory".
std::string tcp_error_text(int code)
{
    std::string text = "[";
    text.append(std::to_string(code)).append("] ").append(std::strerror(code));
    return text;
}
