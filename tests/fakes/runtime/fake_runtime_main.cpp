// A scripted stand-in for the runtime server: listens on 127.0.0.1 with an ephemeral port
// (printed as "port N"), checks the start-up bytes, deciphers the login with the script's key
// table, serves files from below its root and logs every request. It ends when its standard
// input reaches end of file.
//
// Usage: fake_runtime SCRIPT LOG
#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "fake_debug.h"
#include "fake_script.h"
#include "fake_wire.h"
#include "pwcrypt.h"

namespace fake {
namespace {

// The start-up request, byte for byte as the client must send it.
const Bytes kStartup = from_hex("00000025"
                                "4B532E4B45535444"
                                "0005"
                                "04D2"
                                "000B"
                                "57494E33322F49783836"
                                "00"
                                "000A"
                                "49534F383835392F31"
                                "00");

// Given to alarm in main; the default action of SIGALRM ends the process, so a forgotten server
// lives ten minutes at most.
constexpr int kSafetyAlarmSeconds = 600;

std::FILE *g_log = nullptr;
// Connections are served at the same time; they share the log and the script.
std::mutex g_lock;

// Takes g_lock, which is not recursive, so a caller must not hold it. Each line is flushed at once
// so that a test can read the log while the server still runs.
void log_line(const std::string &text)
{
    std::lock_guard<std::mutex> hold(g_lock);
    std::fprintf(g_log, "%s\n", text.c_str());
    std::fflush(g_log);
}

// Thrown to end a session from any depth of calls; run catches it and closes the connection.
struct SessionEnded {};

// One client connection, run on its own thread: start-up, login, then requests until the stream
// ends. The object owns the descriptor and run closes it. The script is shared with the other
// sessions, and its queue of expected steps is touched only under g_lock.
class Session {
public:
    Session(int fd, Script &script) : m_fd(fd), m_script(script) {}
    void run();

private:
    bool startup();
    bool login();
    void request(const Bytes &payload);
    std::optional<Expectation> next_step(unsigned op);
    void act(const Action &action, const Bytes &payload);
    void serve(const Bytes &payload);
    void send(const Bytes &payload);
    void send_frame(const Bytes &frame);
    void hold();

    void list(unsigned op, Reader &in);
    void read_file(Reader &in);
    void send_file_reply(const unsigned char *data, std::size_t size);
    void write_file(Reader &in);
    void refuse(const std::string &text);
    bool locate(const std::string &relative, std::string &full);

    int m_fd;
    Script &m_script;
    int m_trickleMs = 0;  // 0: frames go out whole
    // Largest number of bytes the next frame may send before the session ends; -1 means no limit.
    long m_closeAfter = -1;
};

void Session::send(const Bytes &payload)
{
    send_frame(frame_of(payload));
}

// Replies built with send pass through here, so the script's trickle and close-after settings
// apply to them. With close-after 3, a frame of 10 bytes is cut to its first 3 and the session
// ends.
void Session::send_frame(const Bytes &frame)
{
    std::size_t size = frame.size();
    if (m_closeAfter >= 0)
        size = std::min(size, static_cast<std::size_t>(m_closeAfter));
    if (m_trickleMs == 0) {
        write_all(m_fd, frame.data(), size);
    } else {
        // One write per byte with a pause after each makes the client cope with frames that arrive
        // in pieces.
        for (std::size_t i = 0; i < size; ++i) {
            write_all(m_fd, frame.data() + i, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(m_trickleMs));
        }
    }
    // The session ends even when the frame was shorter than the limit and went out whole.
    if (m_closeAfter >= 0) {
        log_line("closed after " + std::to_string(size) + " bytes");
        throw SessionEnded();
    }
}

// Keeps the connection open without answering until the client gives up on it.
void Session::hold()
{
    log_line("stall");
    unsigned char scratch[4096];
    // Whatever the client sends meanwhile is read and dropped; the loop ends at end of stream or
    // on a read error.
    while (::read(m_fd, scratch, sizeof scratch) > 0) {
    }
    throw SessionEnded();
}

bool Session::startup()
{
    Bytes payload;
    if (!read_frame(m_fd, payload))
        return false;
    // kStartup is a complete frame, so the payload is framed again before the two are compared.
    if (frame_of(payload) != kStartup) {
        log_line("startup bad");
        return false;
    }
    Writer out;
    // Status 1 carries the refusal text, status 0 the challenge under which the client must
    // encipher its password.
    if (!m_script.startup_refusal.empty()) {
        out.i16(1);
        out.str(m_script.startup_refusal);
    } else {
        out.i16(0);
        out.str(m_script.challenge);
    }
    // Pads the reply with zero bytes up to the scripted size; a reply that is already longer is
    // left as it is.
    while (out.bytes().size() < m_script.startup_size)
        out.i8(0);
    log_line(m_script.startup_refusal.empty() ? "startup ok" : "startup refused");
    send(out.bytes());
    // After a refusal the client still gets its reply, but false makes run end the session before
    // any login.
    return m_script.startup_refusal.empty();
}

// The response must be the script's password enciphered under the challenge.
std::string decipher(const Script &script, const std::string &response)
{
    // Every failure below returns an empty string. The login check demands a non-empty password in
    // the script, so a failed decipherment cannot pass as a match.
    pwcrypt_table table{};
    if (pwcrypt_table_from_hex(script.key_hex.c_str(), &table) != PWCRYPT_TABLE_OK)
        return {};
    // A copy, because pwcrypt_make_key is handed a writable pointer and the script is shared
    // between sessions.
    std::string key_text = script.challenge;
    std::unique_ptr<pwcrypt_key, decltype(&std::free)> key(
        pwcrypt_make_key(&table, key_text.data()), &std::free);
    char *plain = nullptr;
    // A missing key takes the same path as a failed decipherment, through the length -1.
    int length =
        key ? pwcrypt_decrypt_hex(key.get(), response.c_str(), response.size(), &plain) : -1;
    if (length < 0)
        return {};
    std::string text(plain, static_cast<std::size_t>(length));
    std::free(plain);
    return text;
}

bool Session::login()
{
    Bytes payload;
    if (!read_frame(m_fd, payload))
        return false;
    // The login has been read by now, so the client sees the connection close after its request
    // and gets no reply.
    if (m_script.login_close) {
        log_line("login closed");
        return false;
    }
    Reader in(payload);
    unsigned op = in.i16();
    std::string user = in.str();
    std::string response = in.str();
    // The tests run from left to right, so the response is deciphered only for a well-formed login
    // of the scripted user. in.done() turns down a payload with bytes left over.
    bool ok = op == 10 && in.done() && user == m_script.login && !m_script.password.empty() &&
              decipher(m_script, response) == m_script.password;
    Writer out;
    out.i16(ok ? 0 : 1);
    if (!ok)
        out.str("Login incorrect");
    log_line("login " + user + (ok ? " ok" : " refused"));
    send(out.bytes());
    return ok;
}

void Session::run()
{
    log_line("connect");
    try {
        // A failed start-up or login leaves by the same exception as a scripted close, so the
        // descriptor is closed in one place.
        if (!startup() || !login())
            throw SessionEnded();
        Bytes payload;
        while (read_frame(m_fd, payload))
            request(payload);
    } catch (const SessionEnded &) {
    } catch (const BadRequest &error) {
        // A malformed request ends this connection only; the server goes on accepting others.
        log_line(std::string("bad request: ") + error.what());
    }
    ::close(m_fd);
    log_line("closed");
}

// The script's next step when it expects this operation; none otherwise.
std::optional<Expectation> Session::next_step(unsigned op)
{
    // The lock covers both the look at the front step and its removal, so two connections cannot
    // take the same step.
    std::unique_lock<std::mutex> hold(g_lock);
    auto &expected = m_script.expected;
    if (expected.empty())
        return std::nullopt;
    // A step for another operation stays at the front. If the script expects 70 and 61 arrives, 61
    // is served normally and the step still waits for a 70.
    if (expected.front().op != op) {
        // log_line locks the same mutex, so it must be released first or this thread would block
        // itself.
        hold.unlock();
        log_line("unexpected op " + std::to_string(op));
        return std::nullopt;
    }
    // Copied out because the step leaves the queue here while its actions run later without the
    // lock.
    Expectation step = expected.front();
    expected.pop_front();
    hold.unlock();
    log_line("scripted op " + std::to_string(op));
    return step;
}

void Session::request(const Bytes &payload)
{
    // Reads only the operation number; serve starts its own reader on the same payload.
    Reader peek(payload);
    unsigned op = peek.i16();
    if (std::string text = describe_request(payload); !text.empty())
        log_line(text);
    std::optional<Expectation> step = next_step(op);
    // Without a matching step the request gets the ordinary answer, so a script needs to list only
    // the requests it treats specially.
    if (!step) {
        serve(payload);
        return;
    }
    for (const Action &action : step->actions)
        act(action, payload);
}

// Runs one action of a step. "trickle" and "close-after" send nothing themselves; they change how
// later frames go out, so they must stand before the "serve" or "reply" they shape. "on 70",
// "close-after 10", "serve" sends the first 10 bytes of the file reply and then closes. "raw"
// writes its bytes directly, untouched by either setting.
void Session::act(const Action &action, const Bytes &payload)
{
    const std::string &verb = action.verb;
    if (verb == "serve")
        serve(payload);
    else if (verb == "reply")
        send(reply_items(action.args));
    else if (verb == "raw")
        write_all(m_fd, from_hex(action.args.at(0)).data(), from_hex(action.args.at(0)).size());
    else if (verb == "trickle")
        m_trickleMs = action.args.empty() ? 2 : std::stoi(action.args.at(0));
    else if (verb == "delay")
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stol(action.args.at(0))));
    else if (verb == "close-after")
        m_closeAfter = std::stol(action.args.at(0));
    else if (verb == "stall")
        hold();
    else if (verb == "close")
        throw SessionEnded();
}

// Status 1 and a message. The session carries on afterwards, unless close-after is set.
void Session::refuse(const std::string &text)
{
    Writer out;
    out.i16(1);
    out.str(text);
    send(out.bytes());
}

// Paths stay below the root: no absolute path, no "..", no link that leads out of it.
bool Session::locate(const std::string &relative, std::string &full)
{
    // A script without a root refuses every path.
    if (m_script.root.empty() || (!relative.empty() && relative[0] == '/'))
        return false;
    std::size_t at = 0;
    while (at <= relative.size()) {
        std::size_t end = relative.find('/', at);
        if (end == std::string::npos)
            end = relative.size();
        // Whole components are compared, so "a/../b" is refused while "a..b" is allowed.
        if (relative.compare(at, end - at, "..") == 0)
            return false;
        at = end + 1;
    }
    full = m_script.root + "/" + relative;
    char resolved_root[PATH_MAX];
    char resolved[PATH_MAX];
    // The parent is resolved rather than the path itself, because realpath fails on a missing file
    // and write_file may be about to create it.
    std::string parent = full.substr(0, full.find_last_of('/'));
    if (!realpath(m_script.root.c_str(), resolved_root) || !realpath(parent.c_str(), resolved))
        return false;
    std::string inside = resolved;
    std::string base = resolved_root;
    // The slash keeps a sibling out: with the root /srv/a, the directory /srv/ab begins with the
    // same text but is not inside.
    return inside == base || inside.rfind(base + "/", 0) == 0;
}

void put_entry(Writer &out, unsigned op, const std::string &name, const struct stat &info)
{
    // The low 16 bits keep the file type along with the permissions: a regular file with 0644
    // gives 0x81A4.
    unsigned mode = info.st_mode & 0xFFFF;
    // Entries for operation 60 start with the byte 2 and carry a bracketed second name but no
    // size; the others start with 1 and include the size.
    if (op == 60) {
        out.i8(2);
        out.str(name);
        out.str("[" + name + "]");
        out.str(std::to_string(info.st_uid));
        out.str(std::to_string(info.st_gid));
        out.i32(static_cast<std::uint32_t>(info.st_mtime));
        out.i32(mode);
        return;
    }
    out.i8(1);
    out.str(name);
    out.str(std::to_string(info.st_uid));
    out.str(std::to_string(info.st_gid));
    out.i32(static_cast<std::uint32_t>(info.st_size));
    out.i32(static_cast<std::uint32_t>(info.st_mtime));
    out.i32(mode);
}

// Filter 0 takes everything, 1 all but directories, 2 and above directories only. Filter 3 also
// makes list stop after the first entry.
bool wanted(unsigned mode_filter, bool is_dir)
{
    return mode_filter == 0 || (mode_filter == 1 && !is_dir) || (mode_filter >= 2 && is_dir);
}

void Session::list(unsigned op, Reader &in)
{
    // Operation 60 has no fields read here: it lists the root with no pattern and no filter.
    std::string path = op == 61 ? in.str() : "";
    std::string pattern = op == 61 ? in.str() : "";
    unsigned mode_filter = op == 61 ? in.i16() : 0;
    log_line(op == 60 ? "op 60"
                      : "op 61 path=" + path + " pattern=" + pattern +
                            " mode=" + std::to_string(mode_filter));
    std::string full;
    DIR *dir = locate(path.empty() ? "." : path, full) ? opendir(full.c_str()) : nullptr;
    if (!dir) {
        refuse("No such directory: " + path);
        return;
    }
    std::vector<std::string> names;
    while (dirent *entry = readdir(dir))
        names.push_back(entry->d_name);
    closedir(dir);
    // readdir promises no order; sorting makes the reply repeatable and settles which directory
    // filter 3 returns.
    std::sort(names.begin(), names.end());
    Writer out;
    out.i16(0);
    for (const std::string &name : names) {
        struct stat info {};
        bool matches = pattern.empty() || fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
        // Names with a leading dot are left out, which also drops "." and "..". lstat describes a
        // link itself, so a link to a directory does not count as a directory. An entry that
        // vanished since readdir is skipped.
        if (name[0] == '.' || !matches || lstat((full + "/" + name).c_str(), &info) != 0)
            continue;
        if (!wanted(mode_filter, S_ISDIR(info.st_mode)))
            continue;
        put_entry(out, op, name, info);
        if (mode_filter == 3)
            break;
    }
    // A zero where the next entry's first byte would stand ends the list; with no entries the
    // reply is just the status and this byte.
    out.i8(0);
    send(out.bytes());
}

void Session::read_file(Reader &in)
{
    std::string path = in.str();
    log_line("op 70 path=" + path);
    std::string full;
    // locate does not resolve the last component, so O_NOFOLLOW refuses a link there.
    int fd = locate(path, full) ? ::open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW) : -1;
    if (fd < 0) {
        refuse(std::string("Cannot open ") + path + ": " + std::strerror(errno));
        return;
    }
    struct stat info {};
    fstat(fd, &info);
    std::size_t size = static_cast<std::size_t>(info.st_size);
    // mmap fails for a length of zero, so an empty file keeps a null pointer, which differs from
    // MAP_FAILED. The mapping outlives the descriptor, which can be closed right away.
    void *mapped = size ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : nullptr;
    ::close(fd);
    if (mapped == MAP_FAILED) {
        refuse("Read failed: " + path);
        return;
    }
    send_file_reply(static_cast<const unsigned char *>(mapped), size);
    if (mapped)
        munmap(mapped, size);
}

// Status 0 and an object with the file's bytes, sent straight from the mapped file unless a
// fault of the script shapes the frame.
void Session::send_file_reply(const unsigned char *data, std::size_t size)
{
    Writer head;
    // The frame length counts the status (2), the object length (4), the data and one closing zero
    // byte. A file of 5 bytes gives 12 here and 6 as the object length.
    head.i32(static_cast<std::uint32_t>(2 + 4 + size + 1));
    head.i16(0);
    head.i32(static_cast<std::uint32_t>(size + 1));
    const unsigned char end = 0;
    // send_frame counts and paces bytes over a whole frame, so the parts are joined into one
    // buffer first.
    if (m_trickleMs > 0 || m_closeAfter >= 0) {
        Bytes frame = head.bytes();
        frame.insert(frame.end(), data, data + size);
        frame.push_back(end);
        send_frame(frame);
        return;
    }
    // Otherwise the three parts are written one after another, which spares a copy of the file.
    write_all(m_fd, head.bytes().data(), head.bytes().size());
    write_all(m_fd, data, size);
    write_all(m_fd, &end, 1);
}

void Session::write_file(Reader &in)
{
    std::string path = in.str();
    // The flag only appears in the log; the file is written the same way whatever its value.
    unsigned flag = in.i8();
    Bytes data = in.obj();
    log_line("op 71 path=" + path + " flag=" + std::to_string(flag) +
             " size=" + std::to_string(data.size()));
    std::string full;
    // An existing file is emptied and overwritten; a new one is readable and writable by its owner
    // only.
    int fd = locate(path, full)
                 ? ::open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600)
                 : -1;
    if (fd < 0) {
        refuse(std::string("Cannot write ") + path + ": " + std::strerror(errno));
        return;
    }
    // An empty upload counts as written whatever write_all returns for zero bytes.
    bool ok = write_all(fd, data.data(), data.size()) || data.empty();
    ::close(fd);
    if (!ok) {
        refuse("Write failed: " + path);
        return;
    }
    Writer out;
    out.i16(0);
    send(out.bytes());
}

void Session::serve(const Bytes &payload)
{
    // Starts again at the operation number, since the payload is passed on whole.
    Reader in(payload);
    unsigned op = in.i16();
    if (op == 60 || op == 61)
        list(op, in);
    else if (op == 70)
        read_file(in);
    else if (op == 71)
        write_file(in);
    else {
        log_line("op " + std::to_string(op));
        // An unknown operation gets a refusal, and the connection stays open for the next request.
        refuse("Unknown operation " + std::to_string(op));
    }
}

// The port is left at zero, so the system picks a free one and getsockname has to fetch it. It is
// printed only once listen has succeeded, so whoever reads the line can connect at once; the flush
// matters because output to a pipe is buffered.
int listen_loopback()
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        listen(fd, 4) != 0 || getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return -1;
    std::printf("port %u\n", ntohs(address.sin_port));
    std::fflush(stdout);
    return fd;
}

// Serves every connection on a thread of its own until standard input ends.
void serve_forever(int listener, Script &script)
{
    for (;;) {
        pollfd fds[2] = {{listener, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        // A wait interrupted by a signal is simply repeated; any other error ends the server.
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        // Tests for any event, since a closed pipe may report only a hang-up. The read then tells
        // end of file from data, and a byte that did arrive is thrown away.
        if (fds[1].revents != 0) {
            char byte;
            if (::read(STDIN_FILENO, &byte, 1) <= 0)
                return;
        }
        if (fds[0].revents & POLLIN) {
            int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            // The session takes over the descriptor. The script goes in by reference, so a step
            // used up on one connection is gone for the others.
            if (fd >= 0)
                std::thread([fd, &script] { Session(fd, script).run(); }).detach();
        }
    }
}

}  // namespace
}  // namespace fake

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fake_runtime SCRIPT LOG\n");
        return 2;
    }
    alarm(fake::kSafetyAlarmSeconds);
    // A write to a client that has already left then fails with an error instead of killing the
    // server.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        fake::Script script = fake::load_script(argv[1]);
        fake::g_log = std::fopen(argv[2], "a");
        int listener = fake::listen_loopback();
        // Either failure ends the start with code 1; log_line needs an open log before the first
        // session begins.
        if (!fake::g_log || listener < 0) {
            std::fprintf(stderr, "fake_runtime: cannot start\n");
            return 1;
        }
        fake::serve_forever(listener, script);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "fake_runtime: %s\n", error.what());
        return 1;
    }
    return 0;
}
