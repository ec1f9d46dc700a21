/*
 * Turns a driver word into a socket connected to a dialog server, or -1. drv_start_remote has
 * drv_locate split the word into mode, host and service, then takes one of two paths. Connect mode
 * dials the host and must pass the handshake before the socket is handed out. Start mode opens a
 * listener first, asks the start service to run a server that is told the listener's address, and
 * waits for it to connect. The returned socket belongs to the caller; one that fails on the way is
 * closed here.
 */
#include "drv_start.h"

#include "drv_message.h"
#include "kestini.h"
#include "run_clnt.h"
#include "tcputil.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

constexpr std::size_t kHostMax = 256;
constexpr std::size_t kServiceMax = 32;
constexpr std::size_t kDriverValueSize = 128;
constexpr int kDefaultAcceptTimeout = 60;
constexpr std::size_t kHandshakeSize = 12;
constexpr std::uint32_t kHandshakeMin = 8;
constexpr std::uint32_t kHandshakeMax = 256;
constexpr const char kMagic[] = "KS.DLG";
constexpr std::size_t kMagicLength = sizeof kMagic - 1;

struct DriverPrefix {
    const char *text;
    bool start_mode;
};

const DriverPrefix kPrefixes[] = {
    {"@", true}, {"spawnd://", true}, {"kestdlg://", false}, {"dlg://", false}};

void classify(const std::string &text, DrvLocation *where)
{
    where->start_mode = false;
    where->host = text;
    for (const DriverPrefix &prefix : kPrefixes)
        if (text.rfind(prefix.text, 0) == 0) {
            where->start_mode = prefix.start_mode;
            where->host = text.substr(std::strlen(prefix.text));
            return;
        }
}

// Cuts the host at its first colon, so "box:9000" gives "box" and "9000"; "box" alone takes the
// configured service, or 8011. The lengths are checked after both cases, since a configured
// service needs the limit too.
bool split_service(DrvLocation *where)
{
    const std::size_t colon = where->host.find(':');
    if (colon != std::string::npos) {
        where->service = where->host.substr(colon + 1);
        where->host.erase(colon);
    } else {
        char service[1024];
        ini_get_value("kest.ini", "kestdlg", "Service", "8011", service, sizeof service);
        where->service = service;
    }
    if (where->host.size() >= kHostMax) {
        drv_message(0, "Hostname exceeds maximum");
        return false;
    }
    if (where->service.size() >= kServiceMax) {
        drv_message(0, "Service name or port number exceeds maximum");
        return false;
    }
    return true;
}

std::uint32_t get_be32(const unsigned char *at)
{
    // Each byte is widened before the shift; as a plain int, a first byte of 0x80 or more would be
    // shifted into the sign bit.
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 |
           std::uint32_t(at[3]);
}

// The 12-byte greeting both ways: size 8, the magic, the protocol version; the server's
// greeting may be longer, and the rest is dropped.
bool handshake(int socket)
{
    const unsigned char hello[kHandshakeSize] = {0, 0, 0, 8, 'K', 'S', '.', 'D', 'L', 'G', 1, 0};
    unsigned char answer[kHandshakeSize];
    TcpFrameWait wait("kestdlg: handshake");
    if (tcp_send(socket, hello, sizeof hello) != 0 || wait.recv(socket, answer, sizeof answer) != 0)
        return false;
    const std::uint32_t size = get_be32(answer);
    drv_message(2, "kestdlg: sz = %lu, protocol version = %d.%d", (unsigned long)size, answer[10],
                answer[11]);
    // The bounds must hold before the size is used: below 8 the subtraction further down would
    // wrap, and far above 256 the rest would overrun its buffer.
    if (size < kHandshakeMin || size > kHandshakeMax ||
        std::memcmp(answer + 4, kMagic, kMagicLength) != 0) {
        drv_message(0, "kestdlg: Incompatible response");
        return false;
    }
    // The size does not count its own 4 bytes. For size 20 the frame is 24 bytes, 12 are already
    // read, and 20 - 8 = 12 remain; for size 8 nothing remains and the read succeeds at once.
    wait.expect(size + 4);
    unsigned char rest[kHandshakeMax];
    return wait.recv(socket, rest, size - kHandshakeMin) == 0;
}

int connect_server(const DrvLocation &where)
{
    drv_message(2, "kestdlg: connecting host %s:%s", where.host.c_str(), where.service.c_str());
    const int socket = tcp_connect(where.host.c_str(), where.service.c_str());
    if (socket < 0)
        return -1;
    if (!handshake(socket)) {
        tcp_close(socket);
        return -1;
    }
    return socket;
}

bool is_local(const std::string &host)
{
    return host == "localhost" || host == "127.0.0.1";
}

// The address a started server calls back: loopback for a local start, else this host.
std::string callback_host(const std::string &start_host)
{
    if (is_local(start_host))
        return "127.0.0.1";
    char name[HOST_NAME_MAX + 1] = "";
    gethostname(name, sizeof name);
    name[HOST_NAME_MAX] = '\0';
    return name;
}

std::string command_text(const std::string &host, int port, const std::vector<std::string> &args)
{
    std::string text = host + ":" + std::to_string(port);
    for (const std::string &arg : args)
        text += " " + arg;
    return text;
}

// Waits for the started server: only a peer at one of the allowed addresses is taken, and
// only until the time limit.
int accept_server(int listener, const std::vector<std::uint32_t> &allowed)
{
    using Clock = std::chrono::steady_clock;
    const int timeout = drv_accept_timeout();
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeout);
    for (;;) {
        // Recomputed each round, so refused peers do not prolong the wait. Once nothing is left
        // the poll is skipped, since a negative timeout would wait without end.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        const int ready = left.count() > 0 ? tcp_poll(listener, int(left.count())) : 0;
        if (ready < 0)
            return -1;
        if (ready == 0) {
            drv_message(0, "spawnd: no dialog server connected within %d s", timeout);
            return -1;
        }
        std::uint32_t peer = 0;
        const int socket = tcp_accept(listener, &peer);
        if (socket < 0)
            return -1;
        if (std::find(allowed.begin(), allowed.end(), peer) != allowed.end())
            return socket;
        drv_message(0, "spawnd: refused connection from %s", tcp_dotted(peer).c_str());
        tcp_close(socket);
    }
}

int start_server(const std::string &host, const std::vector<std::string> &args)
{
    // Port 0 lets the system choose a free port, which tcp_local_addr then reads back. The
    // listener must exist before the start request, because its port is part of the command text
    // and the server may call back at once.
    const int listener = tcp_listen(nullptr, 0, is_local(host) ? "127.0.0.1" : nullptr);
    std::uint32_t addr = 0;
    int port = 0;
    if (listener < 0 || !tcp_local_addr(listener, &addr, &port)) {
        tcp_close(listener);
        return -1;
    }
    const std::string text = command_text(callback_host(host), port, args);
    drv_message(2, "spawnd: local address is %s", text.c_str());
    std::string service_host;
    int socket = -1;
    if (run_clnt(host.c_str(), "DLG", text, &service_host) == 0) {
        drv_message(2, "spawnd: waiting for client ...");
        // The allowed peers come from the host actually contacted, which kest.ini may have made
        // different from the one in the driver word.
        socket = accept_server(listener, tcp_host_addresses(service_host.c_str()));
    }
    tcp_close(listener);
    return socket;
}

}  // namespace

int drv_accept_timeout()
{
    return tcp_env_seconds("KEST_DLG_ACCEPT_TIMEOUT", kDefaultAcceptTimeout);
}

bool drv_locate(const char *driver, DrvLocation *where)
{
    classify(driver, where);
    char value[kDriverValueSize];
    // The host part, prefix removed, names the section. A value found there is classified afresh
    // and may change the mode too; it is not looked up again.
    if (ini_get_value("kest.ini", where->host.c_str(), "dlg", "", value, sizeof value))
        classify(value, where);
    if (where->host.empty()) {
        drv_message(0, "drv_start_remote: Bad driver specification");
        return false;
    }
    // In start mode a ":service" stays in the host, and run_clnt splits it off.
    return where->start_mode || split_service(where);
}

int drv_start_remote(const char *driver, const std::vector<std::string> &args)
{
    drv_message(2, "drv_start_remote()");
    drv_message(2, " driver = %s", driver);
    drv_message(2, " argc = %zu", args.size());
    DrvLocation where;
    if (driver[0] == '\0') {
        drv_message(0, "drv_start_remote: Bad driver specification");
        return -1;
    }
    if (!drv_locate(driver, &where))
        return -1;
    return where.start_mode ? start_server(where.host, args) : connect_server(where);
}
