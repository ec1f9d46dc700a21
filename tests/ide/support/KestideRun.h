// One start of kestide on the display: private settings and state directories, a report
// directory under the build tree's test output, and the exit status.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/SettingsStore.h"

extern char **environ;

namespace kestide_gui {

namespace fs = std::filesystem;

// A whole probe run under the sanitizers on a loaded machine can take over a minute; a hang
// still ends, and the test says so.
constexpr auto kStartTimeout = std::chrono::seconds(180);

inline std::string EnvOr(const char *name, const char *fallback)
{
    const char *value = std::getenv(name);
    return value ? value : fallback;
}

// A whole file's bytes; empty when it cannot be read.
inline std::string ReadFile(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The auto-save copies in the private state directory of a run's home.
inline std::vector<fs::path> AutoSaveCopies(const fs::path &home)
{
    std::vector<fs::path> copies;
    const fs::path dir = home / "state" / "kestrel" / "autosave";
    if (fs::is_directory(dir))
        for (const fs::directory_entry &entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".AutoSave")
                copies.push_back(entry.path());
    return copies;
}

// The "key=value" lines of a probe's report file, in file order; other lines are skipped.
inline std::vector<std::pair<std::string, std::string>> ReadKeyValues(const fs::path &file)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (const auto eq = line.find('='); eq != std::string::npos)
            pairs.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    return pairs;
}

// One start of kestide: its own settings directories and report directory.
class KestideRun {
public:
    explicit KestideRun(const std::string &name)
    {
        char tmpl[] = "/tmp/kestide-gui-XXXXXX";
        home = mkdtemp(tmpl);
        report = fs::path(EnvOr("KEST_BINARY_DIR", ".")) / "test-output" / "kestide_gui" / name;
        fs::remove_all(report);
        fs::create_directories(report);
    }
    ~KestideRun() { fs::remove_all(home); }

    std::string ConfigDir() const { return (home / "config").string(); }

    SettingsStore UserStore() const
    {
        return SettingsStore((home / "config" / "kestrel").string(),
                             SettingsStore::Access::ReadWrite);
    }

    // Runs kestide with the arguments; the exit status. While it runs, 'meanwhile' is called
    // with its process id now and then.
    int Run(const std::vector<std::string> &args,
            const std::function<void(pid_t)> &meanwhile = nullptr)
    {
        const std::string exe = EnvOr("KEST_BINARY_DIR", ".") + "/bin/kestide-testbed";
        std::vector<std::string> argv_text = {exe};
        argv_text.insert(argv_text.end(), args.begin(), args.end());
        std::vector<std::string> env_text = {
            "XDG_CONFIG_HOME=" + ConfigDir(),
            "XDG_CONFIG_DIRS=" + (home / "etc").string(),
            "XDG_STATE_HOME=" + (home / "state").string(),
            "HOME=" + home.string(),
            "ASAN_OPTIONS=detect_leaks=0",
            "DISPLAY=" + EnvOr("DISPLAY", ""),
            "PATH=" + EnvOr("PATH", "/usr/bin:/bin"),
        };
        if (state_report)
            env_text.push_back("KESTIDE_STATE_REPORT=" + report.string());
        env_text.insert(env_text.end(), extra_env.begin(), extra_env.end());
        if (const char *xauth = std::getenv("XAUTHORITY"))
            env_text.push_back(std::string("XAUTHORITY=") + xauth);
        std::vector<char *> argv, envp;
        for (auto &s : argv_text)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        for (auto &s : env_text)
            envp.push_back(s.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!stderr_file.empty())
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderr_file.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid;
        const int spawned =
            posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return -1;
        const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return -2;
            }
            if (meanwhile)
                meanwhile(pid);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
    }

    // The report's "key=value" lines; keys that occur more than once keep the last value.
    std::multimap<std::string, std::string> State() const
    {
        const auto pairs = ReadKeyValues(report / "state.txt");
        return {pairs.begin(), pairs.end()};
    }

    static std::string Get(const std::multimap<std::string, std::string> &state,
                           const std::string &key)
    {
        auto it = state.find(key);
        return it == state.end() ? "(missing)" : it->second;
    }

    fs::path home;
    fs::path report;
    std::vector<std::string> extra_env;  // NAME=value pairs added to the environment
    bool state_report = true;  // the report (boxes answered by their default, then a close)
    fs::path stderr_file;      // where the standard error goes; empty: the test's own
};

// A suite whose tests read what one kestide start wrote; without a display there is no run
// and the tests are skipped.
class RunSuite : public ::testing::Test {
protected:
    // Creates the run (none without a display); the suite then starts it.
    static bool Prepare(const std::string &name)
    {
        if (EnvOr("DISPLAY", "").empty())
            return false;
        run = new KestideRun(name);
        return true;
    }
    static void TearDownTestSuite()
    {
        delete run;
        run = nullptr;
    }
    void SetUp() override
    {
        if (!run)
            GTEST_SKIP() << "no display (run under xvfb-run)";
    }

    static inline KestideRun *run = nullptr;
    static inline int status = -1;
};

// A suite whose tests read the report of one kestide start that ran the editor probe's
// steps.
class ProbeSuite : public RunSuite {
protected:
    static void Probe(const std::string &steps, const std::vector<std::string> &args)
    {
        std::ofstream(run->report / "steps.txt") << steps;
        run->extra_env.push_back("KESTIDE_EDITOR_PROBE=" + run->report.string());
        status = run->Run(args);
    }
    void SetUp() override
    {
        RunSuite::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(status, 0);
        ASSERT_TRUE(fs::exists(run->report / "done.txt")) << "the probe did not finish";
    }
};

}  // namespace kestide_gui
