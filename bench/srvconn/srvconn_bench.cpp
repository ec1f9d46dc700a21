// Reads a 64 MiB file (less its reply's 7 bytes of framing) from the fake runtime server through
// SrvConn/SrvQueue and compares the time with a plain blocking loopback read of the same bytes in
// 8192-byte pieces.
//
// Usage: srvconn_bench FAKE_RUNTIME
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "files/FileAccess.h"
#include "platform/SettingsStore.h"
#include "server/PswdCipher.h"
#include "server/SrvConn.h"
#include "shell/CfgRegistry.h"

extern char **environ;

namespace {

// The largest file whose reply (status, object length, bytes, trailing byte) fits the 64 MiB
// frame limit.
constexpr std::size_t kFileSize = 64u * 1024 * 1024 - 7;
// The size of a single recv in the plain read, not of the pieces in which the sender writes.
constexpr std::size_t kPiece = 8192;
// The program exits with 1 when the best connection time exceeds the best plain time by more than
// this factor.
constexpr double kAllowedRatio = 1.5;
constexpr int kRounds = 3;
// The same table goes into the fake's script and into the client's Security settings, so both ends
// work from one key table.
constexpr const char *kKeyTable = "0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123";

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A listening loopback socket and its port.
int ListenLoopback(unsigned &port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still zero here, so the system picks a free one, and getsockname below reads
    // back which.
    bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    // Listening starts before the function returns, so a client can connect even if no thread has
    // reached accept yet.
    listen(fd, 1);
    getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// The same bytes sent by a thread and read blocking in pieces: the floor to compare with.
double PlainLoopbackRead(const std::vector<char> &bytes)
{
    unsigned port = 0;
    int listener = ListenLoopback(port);
    std::thread sender([&] {
        int fd = ::accept(listener, nullptr, nullptr);
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            // A send may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
            // peer into an error return, where SIGPIPE would end the program.
            ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        ::close(fd);
    });
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    // The clock covers connecting and filling the receive buffer with zeros as well as the reading
    // itself.
    auto start = Clock::now();
    ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    std::vector<char> received(bytes.size());
    std::size_t got = 0;
    while (got < received.size()) {
        // The minimum keeps the last recv inside the buffer when fewer than 8192 bytes remain.
        ssize_t n = ::recv(fd, received.data() + got, std::min(kPiece, received.size() - got), 0);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    double seconds = Seconds(start);
    ::close(fd);
    // The thread uses listener and bytes by reference, so it has to be joined before the listener
    // is closed and before this function returns.
    sender.join();
    ::close(listener);
    return seconds;
}

// A running fake server: its process, the write end of its standard input, and its port as text,
// which stays empty if none was reported.
struct Fake {
    pid_t pid = -1;
    int input = -1;
    std::string port;
};

Fake StartFake(const char *program, const std::string &dir)
{
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the server starts.
    std::ofstream(dir + "/script")
        << "key " << kKeyTable << "\nuser bench pw\nroot " << dir << "/files\n";
    int in_pipe[2];
    int out_pipe[2];
    // Close-on-exec keeps the child from inheriting the parent's ends. Otherwise it would hold a
    // write end of its own input and would not see end of file there. The copies made by dup2 on
    // descriptors 0 and 1 do not carry the flag.
    pipe2(in_pipe, O_CLOEXEC);
    pipe2(out_pipe, O_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in_pipe[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
    std::string script = dir + "/script";
    std::string log = dir + "/log";
    char *argv[] = {const_cast<char *>(program), script.data(), log.data(), nullptr};
    Fake fake;
    posix_spawn(&fake.pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in_pipe[0]);
    ::close(out_pipe[1]);
    fake.input = in_pipe[1];
    std::FILE *out = fdopen(out_pipe[0], "r");
    unsigned port = 0;
    // The scan blocks until the child has printed its port or closed its output, so it also waits
    // for the server to start.
    if (std::fscanf(out, "port %u", &port) == 1)
        fake.port = std::to_string(port);
    std::fclose(out);
    return fake;
}

// Returns the seconds taken, or -1 when the file did not open or has another size than kFileSize.
double ReadThroughConnection(const std::string &path)
{
    static const int context = 0;
    auto start = Clock::now();
    // Just Open is timed; fetching the data pointer and checking the size come after the clock has
    // been read.
    std::unique_ptr<FileReader> reader = FileReader::Open(path, &context);
    double seconds = Seconds(start);
    unsigned char *data = nullptr;
    std::uint32_t size = 0;
    if (!reader)
        return -1;
    reader->GetData(data, size);
    return size == kFileSize ? seconds : -1;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: srvconn_bench FAKE_RUNTIME\n");
        return 2;
    }
    char pattern[] = "/tmp/srvconn-bench.XXXXXX";
    std::string dir = mkdtemp(pattern);
    std::filesystem::create_directories(dir + "/files");
    // Both variables must point into the temporary directory before the hives are reopened, so
    // that the settings written below stay apart from the user's own.
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (dir + "/etc").c_str(), 1);
    SettingsStore::ReopenHives();

    std::vector<char> bytes(kFileSize);
    // A varying pattern instead of zeros, computed as (i * 131) >> 3 and cut to a byte: index 10
    // gives 1310 >> 3 = 163.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 131 >> 3);
    std::ofstream(dir + "/files/big.bin", std::ios::binary).write(bytes.data(), bytes.size());

    Fake fake = StartFake(argv[1], dir);
    // The server is started first because its port goes into the Service entry. The login and
    // password match the user line of the script.
    Cfg_WriteString("Security", "PswdKeyTable", kKeyTable);
    std::string key = Cfg_AppendListEntry("Server", "localhost");
    Cfg_WriteString(key, "Service", fake.port);
    Cfg_WriteString(key, "Login", "bench");
    Cfg_WriteString(key, "SecurePswd", PswdEncrypt("pw", "localhost"));

    double best_plain = 1e9;
    double best_conn = 1e9;
    bool failed = false;
    for (int round = 0; round < kRounds; ++round) {
        // Both reads are taken in each round, so a change in the machine's load tends to affect
        // both sides of the ratio.
        best_plain = std::min(best_plain, PlainLoopbackRead(bytes));
        double conn = ReadThroughConnection("localhost://big.bin");
        // A failed round is remembered for the exit status and left out of the best time. If each
        // one fails, best_conn stays at 1e9.
        failed = failed || conn < 0;
        if (conn >= 0)
            best_conn = std::min(best_conn, conn);
    }
    SrvConn::CloseAll();
    ::close(fake.input);
    // The connections and the fake's input are closed before this wait, which blocks until the
    // process has ended; the directory it serves is removed afterwards.
    waitpid(fake.pid, nullptr, 0);
    std::filesystem::remove_all(dir);

    double ratio = best_conn / best_plain;
    std::printf("64 MiB plain loopback read (8192-byte pieces): %.3f s\n", best_plain);
    std::printf("64 MiB file read from the fake server:          %.3f s\n", best_conn);
    std::printf("ratio %.2f (limit %.2f)%s\n", ratio, kAllowedRatio,
                failed ? ", a read FAILED" : "");
    return failed || ratio > kAllowedRatio ? 1 : 0;
}
