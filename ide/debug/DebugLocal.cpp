/*
 * Starts the local runtime with its output on a pipe and reports what becomes of it through
 * g_sink. DebugLocal_Spawn() makes the pipe and the process and leaves two threads behind: one
 * reads the pipe and posts whole lines, the other waits for the process, joins the reader and
 * posts the exit code. The reader owns the read end and closes it. Lines and exit codes are
 * dropped while no sink is set.
 */
#include "debug/DebugLocal.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

#include "platform/Diag.h"
#include "platform/MsgBox.h"

namespace {

constexpr std::size_t kReadBlock = 1024;
constexpr long kSignalBase = 128;

DebugThreadSink *g_sink = nullptr;

// The result points into texts, which must outlive it and stay unchanged. posix_spawn() finds the
// end of each array by the closing null pointer.
std::vector<char *> Pointers(std::vector<std::string> &texts)
{
    std::vector<char *> out;
    for (std::string &text : texts)
        out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&m_actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&m_actions); }
    // A copy would destroy the same actions twice.
    FileActions(const FileActions &) = delete;
    FileActions &operator=(const FileActions &) = delete;
    posix_spawn_file_actions_t *get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

// Standard input reads /dev/null (at end of file at once); output and errors share the pipe.
int SpawnWithPipe(const DebugLocalStart &start, int out_write, pid_t &pid)
{
    FileActions actions;
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The child performs the actions in the order they are added. Both duplicates must exist
    // before the close-from action, which also closes out_write when it lies above 2.
    posix_spawn_file_actions_adddup2(actions.get(), out_write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(actions.get(), out_write, STDERR_FILENO);
    // Nothing else of ours reaches the runtime, whatever its close-on-exec flag.
    posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);
    // The directory changes before the program is executed, so a relative program path is resolved
    // from start_directory.
    if (!start.start_directory.empty())
        posix_spawn_file_actions_addchdir_np(actions.get(), start.start_directory.c_str());
    std::vector<std::string> argv_text = DebugLocal_Argv(start);
    std::vector<std::string> env_text = start.environment;
    std::vector<char *> argv = Pointers(argv_text);
    std::vector<char *> envp = Pointers(env_text);
    return posix_spawn(&pid, start.program.c_str(), actions.get(), nullptr, argv.data(),
                       envp.data());
}

void PostLines(const std::vector<std::string> &lines)
{
    for (const std::string &line : lines) {
        if (g_sink)
            g_sink->PostOutput(line);
        std::this_thread::yield();
    }
}

}  // namespace

void Debug_SetThreadSink(DebugThreadSink *sink)
{
    g_sink = sink;
}

std::vector<std::string> DebugLocal_Argv(const DebugLocalStart &start)
{
    // With the console shown, the command word "w" and the current file "a", the order is program,
    // -f, -rconnect, address, w, a.
    std::vector<std::string> argv = {start.program};
    if (start.show_console)
        argv.emplace_back("-f");
    argv.emplace_back("-rconnect");
    argv.push_back(start.address);
    argv.insert(argv.end(), start.command_words.begin(), start.command_words.end());
    if (!start.current_file.empty())
        argv.push_back(start.current_file);
    return argv;
}

std::vector<std::string> DebugOutputSplitter::Feed(const char *data, std::size_t size)
{
    std::vector<std::string> lines;
    // m_line carries an unfinished line into the next block: "ab\r\ncd" returns "ab" and keeps
    // "cd", and a following "e\n" returns "cde".
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            lines.push_back(std::exchange(m_line, std::string()));
        else if (data[i] != '\r')
            m_line += data[i];
    }
    return lines;
}

std::vector<std::string> DebugOutputSplitter::Finish()
{
    std::vector<std::string> lines;
    if (!m_line.empty())
        lines.push_back(std::exchange(m_line, std::string()));
    return lines;
}

int DebugLocal_Spawn(const DebugLocalStart &start, bool &pipe_failed)
{
    int out_pipe[2];
    pipe_failed = pipe2(out_pipe, O_CLOEXEC) != 0;
    if (pipe_failed)
        return errno;
    pid_t pid = -1;
    // posix_spawn() returns the error number itself. Our copy of the write end must be closed
    // after it, or the reader would never see the end of the output.
    const int error = SpawnWithPipe(start, out_pipe[1], pid);
    ::close(out_pipe[1]);
    // The reader ends by itself when the pipe breaks, whether or not the start succeeded.
    std::thread output(DebugThread_WatchLocalOutput, out_pipe[0]);
    if (error != 0) {
        // Destroying a joinable thread would terminate the IDE, so the reader is let go here.
        output.detach();
        return error;
    }
    // The exit is posted after the last line of output, so that it comes last in the tab.
    std::thread([pid, reader = std::move(output)]() mutable {
        DebugThread_WatchLocalExec(pid, reader);
    }).detach();
    return 0;
}

void DebugThread_WatchLocalOutput(int fd)
{
    DebugOutputSplitter splitter;
    char block[kReadBlock];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        // An interrupted read is repeated. A broken pipe ends the loop quietly, while other errors
        // are shown first.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno != EPIPE)
            Sys_ErrorBox(errno, "Internal error on ReadFile():", "DebugThread_WatchLocalOutput()",
                         MsgBox_Ok | MsgBox_IconError);
        if (got <= 0)
            break;
        PostLines(splitter.Feed(block, static_cast<std::size_t>(got)));
    }
    PostLines(splitter.Finish());
    ::close(fd);
}

long DebugLocal_ExitCode(int status)
{
    // Signal 9 gives 137; a normal exit with code 3 gives 3.
    if (WIFSIGNALED(status))
        return kSignalBase + WTERMSIG(status);
    return WEXITSTATUS(status);
}

void DebugThread_WatchLocalExec(pid_t pid, std::thread &output)
{
    int status = 0;
    pid_t ended;
    do
        ended = waitpid(pid, &status, 0);
    while (ended < 0 && errno == EINTR);
    if (ended < 0) {
        Sys_ErrorBox(errno,
                     "Internal error on WaitForMultipleObjects():", "DebugThread_WatchLocalExec()",
                     MsgBox_Ok | MsgBox_IconError);
        // Without a wait status no exit code is posted, and the reader is left to finish alone.
        output.detach();
        return;
    }
    output.join();
    if (g_sink)
        g_sink->PostExit(DebugLocal_ExitCode(status));
}
