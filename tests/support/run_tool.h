// Runs a built program the way a user would: an argument vector, a working directory,
// standard output and standard error captured, the exit code returned.
#pragma once

#include <string>
#include <vector>

struct ToolRun {
    int exit_code = -1;  // -1 when the program did not end normally
    std::string out;
    std::string err;
};

struct ToolLimits {
    long file_size = -1;  // bytes a write may reach (RLIMIT_FSIZE); -1: no limit
};

// The path of a program in the build tree's bin directory (from KEST_BIN_DIR).
std::string tool_path(const char *name);

ToolRun run_tool(const char *name, const std::vector<std::string> &args, const std::string &cwd,
                 const ToolLimits &limits = {});
// run_tool with the file descriptor as the program's standard input.
ToolRun run_tool_with_stdin(const char *name, const std::vector<std::string> &args,
                            const std::string &cwd, int input_fd, const ToolLimits &limits = {});
// run_tool with the text as the program's standard input.
ToolRun run_tool_with_input(const char *name, const std::vector<std::string> &args,
                            const std::string &cwd, const std::string &input,
                            const ToolLimits &limits = {});

// The banner a console tool prints first on standard error.
std::string tool_banner(const char *tool);
