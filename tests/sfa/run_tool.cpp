/*
 * Runs a built program in a child process and reports its exit code and what it wrote to its two
 * output streams. run_tool forks, exec_child points descriptors 1 and 2 at files in a temporary
 * directory and starts the program, and the parent reads those files back once waitpid has seen
 * the child end. A redirection, chdir or execv that fails in the child shows up as exit code 127.
 */
#include "run_tool.h"

#include "banner.h"
#include "sfa_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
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

// In the child: redirect, limit, change directory and start the program; never returns.
[[noreturn]] static void exec_child(const std::string &program, const std::vector<std::string> &args,
                                    const std::string &cwd, const ToolLimits &limits,
                                    const std::string &out, const std::string &err)
{
    const int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // _exit skips the atexit handlers and stdio buffers inherited from the test program; running
    // them in the child could repeat the parent's output.
    if (out_fd < 0 || err_fd < 0 || dup2(out_fd, 1) < 0 || dup2(err_fd, 2) < 0 || chdir(cwd.c_str()) != 0)
        _exit(127);
    if (limits.file_size >= 0) {
        // The limit and the ignored signal both survive execv, so the started program runs under
        // them. The captured streams are regular files here and fall under the limit too.
        const rlimit limit{rlim_t(limits.file_size), rlim_t(limits.file_size)};
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char *> argv{const_cast<char *>(program.c_str())};
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

ToolRun run_tool(const char *name, const std::vector<std::string> &args, const std::string &cwd,
                 const ToolLimits &limits)
{
    // Must live until both files have been read, because its destructor removes the directory.
    const TempDir capture;
    const std::string program = tool_path(name);
    const std::string out = capture / "stdout";
    const std::string err = capture / "stderr";
    ToolRun run;
    const pid_t pid = fork();
    if (pid == 0)
        exec_child(program, args, cwd, limits, out, err);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        ADD_FAILURE() << "cannot run " << program;
        return run;
    }
    // A program killed by a signal gives -1, a failed execv gives 127.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read_bytes(out);
    run.err = read_bytes(err);
    return run;
}
