// TCP helpers of the dialog driver over POSIX sockets (IPv4, blocking). Every failure is
// reported through drv_message with "[errno] text"; sends never raise SIGPIPE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The socket layer's use count: each startup is matched by a cleanup (force: at once).
int tcp_startup();
void tcp_cleanup(bool force);

// A listening socket on the service or decimal port (null or empty: any free port), bound to
// bind_host (null: every address); a port in use is retried with the next numbers up to
// retries times. -1 on failure.
int tcp_listen(const char *service, int retries, const char *bind_host);
// Accepts one connection and sets it up for the protocol. -1 on failure.
int tcp_accept(int listen_socket, std::uint32_t *peer_addr);
// Connects to host (a numeric address first, else a resolved name) on the service. -1 on
// failure.
int tcp_connect(const char *host, const char *service);
void tcp_close(int socket);

// The socket's own IPv4 address and port, in host order. False on failure.
bool tcp_local_addr(int socket, std::uint32_t *addr, int *port);
// The socket peer's IPv4 address in host order. False on failure.
bool tcp_peer_addr(int socket, std::uint32_t *addr);
// Every IPv4 address of a host (numeric or resolved), in host order; empty when unknown.
std::vector<std::uint32_t> tcp_host_addresses(const char *host);
std::string tcp_dotted(std::uint32_t addr);

// Sends all n bytes: 0, or -1 on failure.
int tcp_send(int socket, const void *data, std::size_t n);

// A time limit in seconds from an environment variable (tests shorten limits that way), or
// the fallback when it is unset or not a positive number.
int tcp_env_seconds(const char *variable, int fallback);
// How long a peer may take to begin an answer, in seconds: 60, or for tests the value of the
// environment variable KEST_DLG_RECV_TIMEOUT.
int tcp_recv_timeout();

// The receive side of one frame from a peer that may stop answering. The frame's first byte
// must come within the receive limit; once begun, the whole frame within 30 s (never more
// than the receive limit) plus the time its size takes at a slow line rate. A time-out is
// reported naming the request that waits.
class TcpFrameWait {
public:
    explicit TcpFrameWait(std::string request);
    // The frame's announced size, once its head is read: it lengthens the frame's deadline.
    void expect(std::size_t frame_size);
    // Receives exactly n bytes of the frame: 0; 1 at the end of data; -1 on failure or time-out.
    int recv(int socket, void *buffer, std::size_t n);

private:
    int wait_readable(int socket);

    std::string m_request;
    int m_limit_s;
    std::int64_t m_first_deadline_ms;
    std::int64_t m_begun_ms = -1;
    std::size_t m_size = 0;
};
// Whether the socket can be read within timeout_ms (0: a plain test): 1, 0, or -1 on failure.
int tcp_poll(int socket, int timeout_ms = 0);

// "[code] description" of an errno value.
std::string tcp_error_text(int code);
