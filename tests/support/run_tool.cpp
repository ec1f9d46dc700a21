/*
 * Runs a built program in a child process, feeds it standard input if asked, and returns its exit
 * code and output. The three public run functions end in run_program, which forks, lets exec_child
 * set up the streams and start the program, drains both output pipes with collect and only then
 * waits for the child. Input text is first put into a memory file, so it reaches the program as a
 * descriptor like any other.
 */
#include "run_tool.h"

#include "banner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

std::string tool_path(const char *name)
{
    const char *dir = std::getenv("KEST_BIN_DIR");
    EXPECT_NE(dir, nullptr) << "KEST_BIN_DIR is not set";
    return std::string(dir ? dir : ".") + "/" + name;
}

std::string tool_banner(const char *tool)
{
    return std::string("\n") + kest_product_name + " " + tool + " " + kest_legal_line + " (" +
           kest_version + ")\n\n";
}

namespace {

// The descriptors the program gets as its standard streams; no input_fd: the test's own.
struct ChildStreams {
    int input_fd;
    int out_fd;
    int err_fd;
};

constexpr int INHERITED_INPUT = -1;

// In the child: redirect, limit, change directory and start the program; never returns.
[[noreturn]] void exec_child(const std::string &program, const std::vector<std::string> &args,
                             const std::string &cwd, const ToolLimits &limits,
                             const ChildStreams &streams)
{
    if (streams.input_fd != INHERITED_INPUT && dup2(streams.input_fd, 0) < 0)
        _exit(127);
    // dup2 copies do not carry the close-on-exec flag, so descriptors 1 and 2 stay open in the
    // program while the original pipe ends close at execv.
    if (dup2(streams.out_fd, 1) < 0 || dup2(streams.err_fd, 2) < 0 || chdir(cwd.c_str()) != 0)
        _exit(127);
    if (limits.file_size >= 0) {
        // The limit and the ignored signal both survive execv and so apply to the started program.
        const rlimit limit{rlim_t(limits.file_size), rlim_t(limits.file_size)};
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The array borrows the strings' own buffers; program and args must stay unchanged until execv
    // has copied them.
    std::vector<char *> argv{const_cast<char *>(program.c_str())};
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. _exit keeps the child from running the test program's exit
    // handlers.
    _exit(127);
}

// Reads both pipes to their ends (pipes, unlike files, are not bound by the size limit).
void collect(int out_fd, int err_fd, ToolRun *run)
{
    // Both pipes are watched together because a program blocked on a full stderr pipe would never
    // finish stdout, and reading one after the other would then hang.
    pollfd fds[] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string *texts[] = {&run->out, &run->err};
    int open_count = 2;
    while (open_count > 0 && poll(fds, 2, -1) > 0)
        for (int i = 0; i < 2; ++i) {
            // poll skips a negative descriptor and sets its revents to 0, so a closed stream stays
            // in the array without being read again.
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buf[4096];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                texts[i]->append(buf, std::size_t(n));
            } else {
                // Zero means that every write end is closed; a read error ends the stream in the
                // same way.
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_count;
            }
        }
}

ToolRun run_program(const char *name, const std::vector<std::string> &args, const std::string &cwd,
                    const ToolLimits &limits, int input_fd)
{
    const std::string program = tool_path(name);
    ToolRun run;
    int out_pipe[2], err_pipe[2];
    if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe failed";
        return run;
    }
    const pid_t pid = fork();
    if (pid == 0)
        exec_child(program, args, cwd, limits, {input_fd, out_pipe[1], err_pipe[1]});
    // The parent's copies of the write ends must go before collect, or the pipes would never
    // report their end.
    close(out_pipe[1]);
    close(err_pipe[1]);
    // Comes before waitpid because a child with more output than a pipe holds cannot exit until
    // someone reads it. After a failed fork no writer is left, so this returns at once and the
    // failure is reported below.
    collect(out_pipe[0], err_pipe[0], &run);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        ADD_FAILURE() << "cannot run " << program;
        return run;
    }
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

ToolRun run_tool(const char *name, const std::vector<std::string> &args, const std::string &cwd,
                 const ToolLimits &limits)
{
    return run_program(name, args, cwd, limits, INHERITED_INPUT);
}

ToolRun run_tool_with_stdin(const char *name, const std::vector<std::string> &args,
                            const std::string &cwd, int input_fd, const ToolLimits &limits)
{
    return run_program(name, args, cwd, limits, input_fd);
}

ToolRun run_tool_with_input(const char *name, const std::vector<std::string> &args,
                            const std::string &cwd, const std::string &input,
                            const ToolLimits &limits)
{
    // A memory file takes the whole text before the program starts, so no second writer is needed
    // while the output is drained.
    const int fd = memfd_create("tool-stdin", MFD_CLOEXEC);
    EXPECT_EQ(write(fd, input.data(), input.size()), ssize_t(input.size()));
    // The child shares this file offset; without the rewind it would start reading at the end and
    // see no input.
    lseek(fd, 0, SEEK_SET);
    ToolRun run = run_tool_with_stdin(name, args, cwd, fd, limits);
    close(fd);
    return run;
}
