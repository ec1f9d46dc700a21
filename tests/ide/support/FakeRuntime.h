// Starts the fake runtime server with a script in a private directory, learns its port and
// reads its request log. The fake ends when its standard input is closed.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Ties a child process to the life of an object. The constructor writes the script, spawns the
// program named by KEST_FAKE_RUNTIME and blocks until the child has printed its port, so Port()
// can be used at once. A failed check in Start leaves only Start, not the constructor, and Port()
// is then empty. Log() reads the file anew at each call.
class FakeRuntime {
public:
    // dir: a private directory for the script, the log and the served files ("files/").
    FakeRuntime(const std::string &dir, const std::string &script) : m_dir(dir)
    {
        std::filesystem::create_directories(Root());
        std::ofstream(dir + "/script") << "root " << Root() << "\n" << script;
        Start();
    }

    ~FakeRuntime()
    {
        // The close has to come before the wait: the child runs until its input ends, so waitpid
        // would otherwise block for good.
        if (m_stdin >= 0)
            ::close(m_stdin);
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
    }

    FakeRuntime(const FakeRuntime &) = delete;
    FakeRuntime &operator=(const FakeRuntime &) = delete;

    const std::string &Port() const { return m_port; }
    std::string Root() const { return m_dir + "/files"; }

    std::string Log() const
    {
        std::ifstream in(m_dir + "/log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    void Start()
    {
        const char *program = std::getenv("KEST_FAKE_RUNTIME");
        ASSERT_NE(program, nullptr);
        int in_pipe[2];
        int out_pipe[2];
        // Close-on-exec keeps the child from inheriting the write end of its own input, which
        // would hide the end of input from it. The dup2 copies on 0 and 1 stay open.
        ASSERT_EQ(pipe2(in_pipe, O_CLOEXEC), 0);
        ASSERT_EQ(pipe2(out_pipe, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in_pipe[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
        std::string script = m_dir + "/script";
        std::string log = m_dir + "/log";
        char *argv[] = {const_cast<char *>(program), script.data(), log.data(), nullptr};
        int spawned = posix_spawn(&m_pid, program, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in_pipe[0]);
        ::close(out_pipe[1]);
        m_stdin = in_pipe[1];
        ASSERT_EQ(spawned, 0);
        std::FILE *out = fdopen(out_pipe[0], "r");
        unsigned port = 0;
        // Blocks until the child prints or closes its output; "port 4711" gives m_port "4711".
        ASSERT_EQ(std::fscanf(out, "port %u", &port), 1) << "the fake did not start";
        std::fclose(out);
        m_port = std::to_string(port);
    }

    std::string m_dir;
    pid_t m_pid = -1;
    int m_stdin = -1;
    std::string m_port;
};
