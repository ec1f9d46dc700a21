// A scripted stand-in for the local runtime: started by the IDE with "-rconnect host:port",
// it logs its arguments, environment, working directory, standard input and open
// descriptors, connects back, sends its first message and answers the requests the script
// expects. Its directory (script and log) comes from KEST_FAKE_CORE_DIR.
//
// Script lines besides those of the fake server (fake_script.h):
//   start                the actions after it (until the first "on") run at start-up:
//     print TEXT         one line of output, ended by CR-LF
//     out-hex HEX        output bytes as they are
//     connect            connects back now (a "reply" connects first by itself)
//     exit N             ends the process with that code at once
//     kill N             ends the process by signal N
//   exit-code N          the code when the IDE closes the connection (default 0)
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "fake_debug.h"
#include "fake_script.h"
#include "fake_wire.h"

extern char **environ;

namespace fake {
namespace {

constexpr int kSafetyAlarmSeconds = 300;

std::FILE *g_log = nullptr;

void log_line(const std::string &text)
{
    std::fprintf(g_log, "%s\n", text.c_str());
    std::fflush(g_log);
}

// Descriptors beyond the standard three that the process was started with.
std::string inherited_fds()
{
    std::string fds;
    for (int fd = 3; fd < 1024; ++fd)
        if (fcntl(fd, F_GETFD) != -1)
            fds += " " + std::to_string(fd);
    return fds.empty() ? " none" : fds;
}

void log_start(int argc, char **argv, const std::string &fds)
{
    for (int i = 0; i < argc; ++i)
        log_line("arg " + std::to_string(i) + "=" + argv[i]);
    for (char **entry = environ; *entry; ++entry)
        log_line(std::string("env ") + *entry);
    log_line("cwd=" + std::filesystem::current_path().string());
    char byte;
    log_line(::read(STDIN_FILENO, &byte, 1) == 0 ? "stdin eof" : "stdin open");
    log_line("inherited fds" + fds);
}

class Core {
public:
    Core(Script &script, std::string address) : m_script(script), m_address(std::move(address)) {}
    int run();

private:
    void act(const Action &action, const Bytes &payload);
    void connect_back();
    void request(const Bytes &payload);

    Script &m_script;
    std::string m_address;
    int m_fd = -1;
};

void Core::connect_back()
{
    if (m_fd >= 0)
        return;
    const std::size_t colon = m_address.rfind(':');
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<std::uint16_t>(std::stoi(m_address.substr(colon + 1))));
    inet_pton(AF_INET, m_address.substr(0, colon).c_str(), &peer.sin_addr);
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(m_fd, reinterpret_cast<sockaddr *>(&peer), sizeof peer) != 0) {
        log_line("connect failed");
        std::exit(1);
    }
    log_line("connected");
}

void write_out(const Bytes &bytes)
{
    write_all(STDOUT_FILENO, bytes.data(), bytes.size());
}

void Core::act(const Action &action, const Bytes &)
{
    const std::string &verb = action.verb;
    if (verb == "print") {
        const std::string line = action.args.at(0) + "\r\n";
        write_out(Bytes(line.begin(), line.end()));
    } else if (verb == "out-hex") {
        write_out(from_hex(action.args.at(0)));
    } else if (verb == "connect") {
        connect_back();
    } else if (verb == "reply") {
        connect_back();
        const Bytes frame = frame_of(reply_items(action.args));
        write_all(m_fd, frame.data(), frame.size());
    } else if (verb == "raw") {
        connect_back();
        const Bytes bytes = from_hex(action.args.at(0));
        write_all(m_fd, bytes.data(), bytes.size());
    } else if (verb == "exit") {
        log_line("exit " + action.args.at(0));
        std::exit(std::stoi(action.args.at(0)));
    } else if (verb == "kill") {
        log_line("kill " + action.args.at(0));
        std::raise(std::stoi(action.args.at(0)));
    } else if (verb == "close") {
        ::close(std::exchange(m_fd, -1));
    }
}

void Core::request(const Bytes &payload)
{
    Reader peek(payload);
    const unsigned op = peek.i16();
    const std::string text = describe_request(payload);
    log_line(text.empty() ? "op " + std::to_string(op) : text);
    if (m_script.expected.empty() || m_script.expected.front().op != op) {
        // Unscripted: a plain done message.
        const Bytes frame = frame_of(reply_items({"i16", "0"}));
        write_all(m_fd, frame.data(), frame.size());
        return;
    }
    const Expectation step = m_script.expected.front();
    m_script.expected.pop_front();
    for (const Action &action : step.actions)
        act(action, payload);
}

int Core::run()
{
    if (!m_script.expected.empty() && m_script.expected.front().op == kStartOp) {
        const Expectation start = m_script.expected.front();
        m_script.expected.pop_front();
        for (const Action &action : start.actions)
            act(action, {});
    }
    if (m_fd < 0) {
        log_line("never connected");
        return m_script.exit_code;
    }
    Bytes payload;
    while (m_fd >= 0 && read_frame(m_fd, payload))
        request(payload);
    log_line("closed");
    return m_script.exit_code;
}

std::string connect_address(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "-rconnect")
            return argv[i + 1];
    return "";
}

}  // namespace
}  // namespace fake

int main(int argc, char **argv)
{
    alarm(fake::kSafetyAlarmSeconds);
    std::signal(SIGPIPE, SIG_IGN);
    const std::string fds = fake::inherited_fds();
    const char *dir = std::getenv("KEST_FAKE_CORE_DIR");
    if (!dir)
        return 2;
    fake::g_log = std::fopen((std::string(dir) + "/log").c_str(), "a");
    if (!fake::g_log)
        return 2;
    fake::log_start(argc, argv, fds);
    const std::string address = fake::connect_address(argc, argv);
    if (address.find(':') == std::string::npos) {
        fake::log_line("no -rconnect");
        return 2;
    }
    try {
        fake::Script script = fake::load_script(std::string(dir) + "/script");
        return fake::Core(script, address).run();
    } catch (const std::exception &error) {
        fake::log_line(std::string("error: ") + error.what());
        return 2;
    }
}
