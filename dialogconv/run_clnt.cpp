/*
 * Sends one start request to the program-start service over a connection of its own and returns
 * the code the service answers with. run_clnt finds the address through kest.ini, checks the
 * request size, connects, and lets exchange send the frame and read the reply. service_host is
 * filled before the connection is tried, so the caller can tell which host the started program
 * should call from. Both frames begin with a big-endian length that counts itself.
 */
#include "run_clnt.h"

#include "drv_message.h"
#include "kestini.h"
#include "tcputil.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kHostMax = 256;
constexpr std::size_t kServiceMax = 32;
constexpr std::size_t kRequestMax = 1024;
constexpr std::size_t kReplyMax = 1024;
constexpr std::size_t kTypeLength = 3;

void put_be32(std::vector<char> *out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(char(value >> shift));
}

// Where the service listens: [host] "spawnd" = host[:service], the service defaulting to
// [SPAWND] "Service". RUN_CLNT_LIMIT when a part is too long.
int service_address(const char *host, std::string *service_host, std::string *service)
{
    char value[kReplyMax];
    ini_get_value("kest.ini", host, "spawnd", host, value, sizeof value);
    // Copied out because value is reused for the service lookup. With "gate:7000" configured the
    // result is host "gate", service "7000"; without an entry the fallback is the host argument
    // itself, split the same way.
    const std::string address = value;
    const std::size_t colon = address.find(':');
    *service_host = address.substr(0, colon);
    if (colon != std::string::npos) {
        *service = address.substr(colon + 1);
    } else {
        ini_get_value("kest.ini", "SPAWND", "Service", "spawnd", value, sizeof value);
        *service = value;
    }
    if (service_host->size() >= kHostMax) {
        drv_message(0, "Hostname exceeds maximum");
        return RUN_CLNT_LIMIT;
    }
    if (service->size() >= kServiceMax) {
        drv_message(0, "Service name or port number exceeds maximum");
        return RUN_CLNT_LIMIT;
    }
    return 0;
}

// The service's text as it may reach a terminal: bytes that do not print (escape sequences
// among them) appear as \xNN.
std::string printable(const char *text)
{
    std::string out;
    for (; *text; ++text) {
        // Unsigned, so that a byte such as 0x9B is not sign-extended and prints as two digits that
        // fit the 5-byte buffer.
        const unsigned char c = static_cast<unsigned char>(*text);
        if (c >= 0x20 && c < 0x7f) {
            out += char(c);
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
        out += escaped;
    }
    return out;
}

std::vector<char> start_request(const char *type, const std::string &text)
{
    std::vector<char> request;
    // 4 length bytes, 3 type bytes, a NUL, the text and a NUL make 9 more than the text: a
    // 6-character text gives 15.
    put_be32(&request, std::uint32_t(text.size() + 9));
    for (std::size_t i = 0; i < kTypeLength; ++i)
        request.push_back(i < std::strlen(type) ? type[i] : '\0');
    request.push_back('\0');
    request.insert(request.end(), text.begin(), text.end());
    request.push_back('\0');
    return request;
}

// The reply: its length (counting itself), then "<code> <message>". RUN_CLNT_PROTOCOL when
// damaged.
int read_reply(int socket, std::string *text)
{
    unsigned char head[4];
    TcpFrameWait wait("spawnd: start request");
    if (wait.recv(socket, head, sizeof head) != 0)
        return RUN_CLNT_PROTOCOL;
    const std::uint32_t length = std::uint32_t(head[0]) << 24 | std::uint32_t(head[1]) << 16 |
                                 std::uint32_t(head[2]) << 8 | head[3];
    // At least one byte of text must follow the 4 length bytes, and at most 1024 fit the buffer,
    // so lengths from 5 to 1028 pass.
    if (length < 5 || length - 4 > kReplyMax) {
        drv_message(0, "spawnd: bad reply length %lu", (unsigned long)length);
        return RUN_CLNT_PROTOCOL;
    }
    wait.expect(length);
    char reply[kReplyMax + 1] = "";
    if (wait.recv(socket, reply, length - 4) != 0)
        return RUN_CLNT_PROTOCOL;
    reply[length - 4] = '\0';
    *text = printable(reply);
    char *end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an older ERANGE would spoil the
    // check.
    errno = 0;
    const long code = std::strtol(reply, &end, 10);
    // The number must stand alone or before a blank: "0 started" gives 0, "12abc" is refused.
    // Negative codes are refused too, which lets exchange take -1 as RUN_CLNT_PROTOCOL without
    // doubt.
    if (end == reply || (*end != ' ' && *end != '\0') || errno == ERANGE || code < 0 ||
        code > INT_MAX) {
        drv_message(0, "spawnd: bad reply %.255s", text->c_str());
        return RUN_CLNT_PROTOCOL;
    }
    return int(code);
}

int exchange(int socket, const char *type, const std::string &text)
{
    const std::vector<char> request = start_request(type, text);
    if (tcp_send(socket, request.data(), request.size()) != 0)
        return RUN_CLNT_PROTOCOL;
    std::string reply;
    const int code = read_reply(socket, &reply);
    if (code == RUN_CLNT_PROTOCOL)
        return code;
    drv_message(code == 0 ? 1 : 0, "spawnd: %.255s", reply.c_str());
    return code;
}

}  // namespace

int run_clnt(const char *host, const char *type, const std::string &text, std::string *service_host)
{
    drv_message(2, "run_clnt(type = %s)", type);
    drv_message(2, " host = %s", host);
    drv_message(2, " data = %s", text.c_str());
    std::string service;
    if (const int rc = service_address(host, service_host, &service); rc != 0)
        return rc;
    // The same 9 bytes of framing as in start_request, so the text may have up to 1015 characters.
    if (text.size() + 9 > kRequestMax) {
        drv_message(0, "Commandline exceeds maximum");
        return RUN_CLNT_LIMIT;
    }
    tcp_startup();
    const int socket = tcp_connect(service_host->c_str(), service.c_str());
    int result = RUN_CLNT_NOT_CONNECTED;
    if (socket >= 0)
        result = exchange(socket, type, text);
    // After a failed connect the socket is -1, which tcp_close ignores.
    tcp_close(socket);
    tcp_cleanup(false);
    return result;
}
