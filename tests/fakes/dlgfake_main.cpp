// dlgfake: a scripted dialog server and program-start service for the dialogconv tests.
// It listens on 127.0.0.1 with an ephemeral port, prints the port on standard output, and
// serves one connection:
//   dlgfake --log FILE [--handshake ok|size300|magic] [--on REQUEST=ACTION]...
//   dlgfake --log FILE --spawnd "CODE TEXT" [--no-callback] [--callback-from ADDR] [--on ...]
//   dlgfake --log FILE --spawnd-silent
// As a start service it logs the start request, replies with the text given and, for code 0,
// connects back to the address in the request and serves as a dialog server without the
// greeting; with --callback-from it first connects from that local address and expects to be
// turned away. A silent start service reads the request and never answers. Actions for the first
// request of a name (NEW, SET, DEL, RULE, ASYNC, STOP):
//   status:K  reply a status K (also where the asynchronous mode sends nothing; to a rule
//             call, a rule reply with that status)
//   pre:K     a status K first, then the usual reply
//   close     close the connection at once
//   short     a reply whose length word is 4      big  one whose length is 1 MiB
//   badcode   a reply with an unknown code
//   silent    no reply; the connection stays open
//   trickle:M the usual reply, one byte every M milliseconds
#include "dlgfake_codec.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using dlgfake::Frame;

constexpr int kLifetimeSeconds = 120;
constexpr int kAcceptMillis = 60000;
constexpr std::uint32_t kFrameLimit = 1 << 20;
constexpr std::uint32_t kStartRequestLimit = 1024;
constexpr std::uint32_t kStatus = 12;
constexpr std::uint32_t kRuleReply = 14;
constexpr std::uint32_t kAsyncReply = 16;

struct Options {
    std::string log_file;
    std::string handshake = "ok";
    std::string spawnd_reply;  // empty: a dialog server
    bool spawnd_silent = false;
    bool callback = true;
    std::string callback_from;
    std::map<std::string, std::string> actions;
};

std::FILE *g_log = nullptr;

void log_line(const std::string &line)
{
    std::fprintf(g_log, "%s\n", line.c_str());
    std::fflush(g_log);
}

[[noreturn]] void finish(const std::string &why)
{
    log_line(why);
    std::exit(0);
}

bool read_all(int fd, void *buffer, std::size_t n)
{
    auto *next = static_cast<char *>(buffer);
    while (n > 0) {
        const ssize_t got = read(fd, next, n);
        if (got <= 0)
            return false;
        next += got;
        n -= std::size_t(got);
    }
    return true;
}

void write_all(int fd, const std::string &bytes)
{
    if (send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != ssize_t(bytes.size()))
        finish("WRITE FAILED");
}

void write_paced(int fd, const std::string &bytes, int pace_ms)
{
    if (pace_ms == 0) {
        write_all(fd, bytes);
        return;
    }
    for (char byte : bytes) {
        write_all(fd, std::string(1, byte));
        usleep(useconds_t(pace_ms) * 1000);
    }
}

int listen_loopback()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof sa;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0 ||
        listen(fd, 1) != 0 || getsockname(fd, reinterpret_cast<sockaddr *>(&sa), &length) != 0)
        finish("LISTEN FAILED");
    std::printf("%d\n", ntohs(sa.sin_port));
    std::fflush(stdout);
    return fd;
}

int accept_one(int listener)
{
    pollfd entry{listener, POLLIN, 0};
    if (poll(&entry, 1, kAcceptMillis) != 1)
        finish("NO CONNECTION");
    const int fd = accept(listener, nullptr, nullptr);
    if (fd < 0)
        finish("ACCEPT FAILED");
    close(listener);
    return fd;
}

void handshake(int fd, const std::string &mode)
{
    unsigned char hello[12];
    if (!read_all(fd, hello, sizeof hello))
        finish("EOF IN HELLO");
    const bool good = dlgfake::be32(hello) == 8 && std::memcmp(hello + 4, "KS.DLG", 6) == 0;
    log_line(good ? "HELLO " + std::to_string(hello[10]) + "." + std::to_string(hello[11])
                  : "BAD HELLO");
    std::string answer;
    dlgfake::put_be32(&answer, mode == "size300" ? 300 : 8);
    answer += mode == "magic" ? "KS.DLX" : "KS.DLG";
    answer += std::string("\x01\x00", 2);
    write_all(fd, answer);
}

std::string status_reply(std::uint32_t status)
{
    return dlgfake::encode_reply(kStatus, {status});
}

// The reply a well-behaved server gives; empty for none.
std::string usual_reply(const Frame &frame, bool async)
{
    switch (frame.code) {
    case 16: return dlgfake::encode_reply(kAsyncReply, {frame.p[0]});
    case 14: return dlgfake::encode_reply(kRuleReply, {0, 0, 0});
    default: return async ? std::string() : status_reply(0);
    }
}

// The scripted reply for an action, and the pause between its bytes (0: sent whole); false
// when the connection is to be closed.
bool scripted_reply(const std::string &action, const Frame &frame, bool async, std::string *out,
                    int *pace_ms)
{
    const std::size_t colon = action.find(':');
    const std::string verb = action.substr(0, colon);
    const auto number = [&] { return std::uint32_t(std::stoul(action.substr(colon + 1))); };
    if (verb == "status" && frame.code == 14)
        *out = dlgfake::encode_reply(kRuleReply, {number(), 0, 0});
    else if (verb == "status")
        *out = status_reply(number());
    else if (verb == "pre")
        *out = status_reply(number()) + usual_reply(frame, async);
    else if (verb == "short" || verb == "big")
        dlgfake::put_be32(out, verb == "short" ? 4 : kFrameLimit);
    else if (verb == "badcode")
        *out = dlgfake::encode_reply(99, {0});
    else if (verb == "trickle") {
        *out = usual_reply(frame, async);
        *pace_ms = int(number());
    }
    return verb != "close";
}

Frame read_request(int fd)
{
    unsigned char head[4];
    if (!read_all(fd, head, sizeof head))
        finish("EOF");
    const std::uint32_t total = dlgfake::be32(head);
    if (total < dlgfake::kFixedBytes || total > kFrameLimit)
        finish("BAD LENGTH " + std::to_string(total));
    std::string rest(total - 4, '\0');
    Frame frame;
    if (!read_all(fd, rest.data(), rest.size()) || !dlgfake::decode_frame(rest, total, &frame))
        finish("BAD FRAME");
    return frame;
}

void serve(int fd, std::map<std::string, std::string> actions)
{
    bool async = false;
    for (;;) {
        const Frame frame = read_request(fd);
        const std::string line = dlgfake::describe_request(frame);
        log_line(line);
        const std::string name = line.substr(0, line.find(' '));
        std::string reply = usual_reply(frame, async);
        bool keep_open = true;
        int pace_ms = 0;
        if (const auto action = actions.find(name); action != actions.end()) {
            reply.clear();
            keep_open = scripted_reply(action->second, frame, async, &reply, &pace_ms);
            actions.erase(action);
        }
        if (!keep_open)
            finish("CLOSED");
        if (frame.code == 16)
            async = frame.p[0] != 0;
        write_paced(fd, reply, pace_ms);
        if (frame.code == 2)
            finish("STOPPED");
    }
}

// The start request: its length (counting itself), the type and a NUL, the command text and
// a NUL.
std::string read_start_request(int fd)
{
    unsigned char head[4];
    if (!read_all(fd, head, sizeof head))
        finish("EOF IN START REQUEST");
    const std::uint32_t length = dlgfake::be32(head);
    if (length < 9 || length > kStartRequestLimit)
        finish("BAD START REQUEST");
    std::string rest(length - 4, '\0');
    if (!read_all(fd, rest.data(), rest.size()) || rest[3] != '\0' || rest.back() != '\0')
        finish("BAD START REQUEST");
    return "SPAWND " + rest.substr(0, 3) + " " + rest.substr(4, rest.size() - 5);
}

int connect_back(const std::string &command, const std::string &from)
{
    const std::string address = command.substr(0, command.find(' '));
    const std::size_t colon = address.find(':');
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(std::uint16_t(std::atoi(address.substr(colon + 1).c_str())));
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (colon == std::string::npos ||
        inet_pton(AF_INET, address.substr(0, colon).c_str(), &sa.sin_addr) != 1)
        finish("BAD CALLBACK ADDRESS");
    if (!from.empty()) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        if (bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0)
            finish("CALLBACK BIND FAILED");
    }
    if (connect(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) != 0)
        finish("CALLBACK FAILED");
    return fd;
}

void run_spawnd(int listener, const Options &options)
{
    const int fd = accept_one(listener);
    const std::string request = read_start_request(fd);
    log_line(request);
    if (options.spawnd_silent) {
        char byte;
        while (read(fd, &byte, 1) > 0) {
        }
        finish("SPAWND SILENT");
    }
    std::string reply;
    dlgfake::put_be32(&reply, std::uint32_t(options.spawnd_reply.size() + 4));
    write_all(fd, reply + options.spawnd_reply);
    close(fd);
    if (std::atoi(options.spawnd_reply.c_str()) != 0 || !options.callback)
        finish("SPAWND DONE");
    const std::string prefix = "SPAWND DLG ";
    const std::string address = request.substr(prefix.size());
    if (!options.callback_from.empty()) {
        // A stranger first: it must see its connection closed. Then the proper call-back.
        const int stranger = connect_back(address, options.callback_from);
        char byte;
        if (read(stranger, &byte, 1) != 0)
            finish("NOT REFUSED");
        log_line("REFUSED");
        close(stranger);
    }
    serve(connect_back(address, ""), options.actions);
}

Options parse_options(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char *value = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--no-callback") {
            options.callback = false;
            continue;
        }
        if (arg == "--spawnd-silent") {
            options.spawnd_silent = true;
            continue;
        }
        ++i;
        if (arg == "--log")
            options.log_file = value;
        else if (arg == "--handshake")
            options.handshake = value;
        else if (arg == "--spawnd")
            options.spawnd_reply = value;
        else if (arg == "--callback-from")
            options.callback_from = value;
        else if (const char *eq = std::strchr(value, '='); arg == "--on" && eq)
            options.actions[std::string(value, eq)] = eq + 1;
        else
            std::exit(2);
    }
    return options;
}

}  // namespace

int main(int argc, char **argv)
{
    alarm(kLifetimeSeconds);
    const Options options = parse_options(argc, argv);
    g_log = std::fopen(options.log_file.c_str(), "w");
    if (g_log == nullptr)
        return 2;
    const int listener = listen_loopback();
    if (!options.spawnd_reply.empty() || options.spawnd_silent) {
        run_spawnd(listener, options);
        return 0;
    }
    const int fd = accept_one(listener);
    handshake(fd, options.handshake);
    if (options.handshake != "ok")
        finish("HANDSHAKE SENT");
    serve(fd, options.actions);
}
