// The local runtime as a child process: its argument vector, its start, and the two worker
// threads that watch its output and its end. The workers touch no IDE data: they hand what
// they see to the thread sink, which posts it to the UI thread.
#pragma once

#include <sys/types.h>

#include <string>
#include <thread>
#include <vector>

class DebugThreadSink {
public:
    virtual ~DebugThreadSink() = default;
    virtual void PostOutput(const std::string &line) = 0;
    virtual void PostExit(long exit_code) = 0;
};

void Debug_SetThreadSink(DebugThreadSink *sink);

struct DebugLocalStart {
    std::string program;
    bool show_console = false;  // "HideLocalKestCORE" off: the runtime gets "-f"
    std::string address;        // host:port to connect back to
    std::vector<std::string> command_words;
    std::string current_file;  // with "AppendCurrentFile": the program path without extension
    std::vector<std::string> environment;
    std::string start_directory;  // empty: ours
};

std::vector<std::string> DebugLocal_Argv(const DebugLocalStart &start);

// Splits the runtime's output into lines: CR dropped, LF ends a line.
class DebugOutputSplitter {
public:
    // The lines the block completes.
    std::vector<std::string> Feed(const char *data, std::size_t size);
    // The unfinished last line, when not empty.
    std::vector<std::string> Finish();

private:
    std::string m_line;
};

// Starts the runtime with its output watched; the error number of a failed start (0 on
// success). pipe_failed tells which step failed.
int DebugLocal_Spawn(const DebugLocalStart &start, bool &pipe_failed);

void DebugThread_WatchLocalOutput(int fd);
// Waits for the process, then for the output reader, and posts the exit code.
void DebugThread_WatchLocalExec(pid_t pid, std::thread &output);
// The exit code reported for a wait status: the code, or 128 + N for death by signal N.
long DebugLocal_ExitCode(int status);
