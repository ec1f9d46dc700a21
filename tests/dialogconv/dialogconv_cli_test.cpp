// dialogconv run as a user runs it, against the fake dialog server and start service.
#include "dlg_test_env.h"
#include "run_tool.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <regex>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The fake peer as a child process: started with its script, its port read from the first
// line it prints, its log read once it has ended.
class FakePeer {
public:
    // Starts the fake and blocks until it has printed its port, so a test can use address() as
    // soon as the object exists. If the pipe cannot be made, m_pid stays -1 and the port 0, and
    // the destructor has nothing to end.
    FakePeer(const DlgTestEnv &env, std::vector<std::string> args) : m_env(env)
    {
        args.insert(args.begin(), {fake_path(), "--log", env.path("fake.log")});
        int out[2];
        // Close-on-exec keeps both pipe ends out of the programs started later. The copy that dup2
        // makes on descriptor 1 does not carry the flag, so it alone survives the exec as the
        // fake's standard output.
        if (pipe2(out, O_CLOEXEC) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], 1);
            std::vector<char *> argv;
            // The pointers lead into the strings of args, which the child has as its own copy
            // after fork; args must not change between here and execv.
            for (std::string &arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv failed. _exit skips the exit handlers and the stdio buffers
            // copied from the test process, which would otherwise run or be flushed a second time.
            _exit(127);
        }
        // The parent has to drop its write end before reading: while it is open, a fake that dies
        // without printing would leave read waiting instead of returning 0.
        close(out[1]);
        char text[16] = "";
        // One byte is held back so the zero-filled buffer stays terminated, and atoi stops at the
        // newline after the digits. End of file or an error gives port 0, which the expectation
        // below reports.
        const ssize_t got = read(out[0], text, sizeof text - 1);
        close(out[0]);
        m_port = got > 0 ? std::atoi(text) : 0;
        EXPECT_GT(m_port, 0) << "the fake did not start";
    }
    ~FakePeer()
    {
        // The check matters after log(), which has already reaped the child and set m_pid to -1:
        // kill with -1 would signal every process the user is allowed to signal.
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    FakePeer(const FakePeer &) = delete;
    FakePeer &operator=(const FakePeer &) = delete;

    int port() const { return m_port; }
    std::string address() const { return "127.0.0.1:" + std::to_string(m_port); }

    // Waits for the fake to end (it ends with its connection) and returns its log.
    std::string log()
    {
        // Blocks until the child exits, so call it after the tool has run and let go of its
        // connection. Clearing m_pid afterwards keeps the destructor from signalling a process
        // number that may have been reused, and lets log() be called again.
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        return m_env.read_file("fake.log");
    }

private:
    static std::string fake_path()
    {
        const char *dir = std::getenv("KEST_FAKES_DIR");
        return std::string(dir ? dir : ".") + "/dlgfake";
    }

    // Held by reference, so the environment must outlive the peer. The tests meet this with a
    // fixture member for the environment and a local variable for the peer.
    const DlgTestEnv &m_env;
    pid_t m_pid = -1;
    int m_port = 0;
};

// Compared whole with the error output that follows the banner, so a change of one space in the
// tool's usage text fails the usage test.
const std::string kUsage = "usage: dialogconv [options] outfile infile [...]\n"
                           "options:\n"
                           " -help               - show usage (this list)\n"
                           " -debug[n]           - set debug level\n"
                           " -driver driver      - set driver (and arguments)\n"
                           "\n"
                           "Optional arguments must be specified in the order\n"
                           "as listed above.\n"
                           "If the environment variable DRIVER is defined, it\n"
                           "is used to define the driver and optional arguments.\n"
                           "The driver argument may specify additional arguments\n"
                           "that are passed to the driver.\n"
                           "\n"
                           "For example:\n"
                           "  dialogconv -driver \"@pc ConfigSection\" out.idm in.dlg\n"
                           "\n";

// One object with one attribute, which is why the log of a good run holds exactly one NEW and one
// SET line.
const char kDialog[] = "window W {\n .title = \"abc\"\n}\n";

class DialogConvCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A DRIVER left in the developer's shell would stand in for a missing -driver and turn the
        // "no driver specified" case into a run.
        unsetenv("DRIVER");
        unsetenv("KEST_DLG_ACCEPT_TIMEOUT");
        // The expected messages with "within 2 s" spell out this limit, so the two must be changed
        // together.
        setenv("KEST_DLG_RECV_TIMEOUT", "2", 1);
        m_env.write_file("a.dlg", kDialog);
    }
    void TearDown() override
    {
        unsetenv("KEST_DLG_ACCEPT_TIMEOUT");
        unsetenv("KEST_DLG_RECV_TIMEOUT");
    }

    ToolRun run(const std::vector<std::string> &args) const
    {
        // A tool killed by a signal is recorded as a failure for every test that comes through
        // here, but the result is still returned, so the caller's own checks add their output.
        const ToolRun result = run_tool("dialogconv", args, m_env.path(""));
        EXPECT_NE(result.exit_code, -1) << "dialogconv died of a signal\n" << result.err;
        return result;
    }
    ToolRun convert(const std::string &driver) const
    {
        return run({"-driver", driver, "out.idm", "a.dlg"});
    }

    DlgTestEnv m_env;
};

bool ends_with(const std::string &text, const std::string &tail)
{
    // The size test has to come first: for a text shorter than the tail the subtraction would wrap
    // to a huge position and compare would throw.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(DialogConvCli, AGoodRunSavesThroughTheServer)
{
    FakePeer fake(m_env, {});
    const ToolRun result = convert(fake.address());
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "");
    // The whole error output is compared here, not its tail, so an extra warning in a good run
    // fails the test as well.
    EXPECT_EQ(result.err,
              tool_banner("DIALOGCONV") + "Loading dialog a.dlg ...\nWriting out.idm ...\n");
    EXPECT_EQ(fake.log(), "HELLO 1.0\n"
                          "ASYNC 1\n"
                          "NEW \"W\" \"window\"\n"
                          "SET \"W.title\" STRING \"abc\"\n"
                          "RULE \"KsSaveDialog\" \"\" 1 STRING \"out.idm\"\n"
                          "STOP\n"
                          "STOPPED\n");
}

TEST_F(DialogConvCli, UsageAndMissingDriverExit2)
{
    // Each list leaves fewer than two operands once the options are taken off: "-driver x out.idm"
    // has the output file but no input. The run after the loop has both operands and no driver,
    // which gives its own message in place of the usage text.
    const std::vector<std::vector<std::string>> usage_cases = {
        {}, {"-help"}, {"-driver", "x", "out.idm"}, {"-driver"}, {"-debug", "out.idm"}};
    for (const auto &args : usage_cases) {
        const ToolRun result = run(args);
        EXPECT_EQ(result.exit_code, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(result.err, tool_banner("DIALOGCONV") + kUsage) << ::testing::PrintToString(args);
    }
    const ToolRun result = run({"out.idm", "a.dlg"});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.err, tool_banner("DIALOGCONV") + "dialogconv: no driver specified\n");
}

TEST_F(DialogConvCli, TheDriverComesFromTheEnvironment)
{
    FakePeer fake(m_env, {});
    // The port is known only once the fake is up, so the variable is set after it. It is removed
    // before the checks, because TearDown does not clear DRIVER.
    setenv("DRIVER", fake.address().c_str(), 1);
    const ToolRun result = run({"out.idm", "a.dlg"});
    unsetenv("DRIVER");
    EXPECT_EQ(result.exit_code, 0) << result.err;
}

struct FailureCase {
    const char *what;
    std::vector<std::string> fake_args;
    // Only the end of the error output is matched, since the banner and progress lines come before
    // it.
    std::string err_tail;
};

// A status met while loading is printed with an offset: status:3 appears as 652 and pre:5 as 654,
// both 649 higher. A status returned by the save itself is printed unchanged, so status:7 stays 7.
// In the pre:5 case the load error surfaces only after "Writing out.idm ...", because it arrives
// together with the answer to RULE.
const FailureCase kFailures[] = {
    {"error status of a request that did not wait",
     {"--on", "NEW=status:3"},
     "** error loading dialog\nremote status is 652\n"},
    {"deferred error arriving with the rule reply",
     {"--on", "RULE=pre:5"},
     "Writing out.idm ...\n** error loading dialog\nremote status is 654\n"},
    {"error status of the save",
     {"--on", "RULE=status:7"},
     "** error calling KsSaveDialog\nerror code is 7\n"},
    {"connection lost during the save",
     {"--on", "RULE=close"},
     "** error calling KsSaveDialog\nerror code is 35\n"},
    {"connection lost before loading",
     {"--on", "ASYNC=close"},
     "** error loading dialog\nline 1: DLG NEW \"W\",\"window\" failed\nerror code is 35\n"},
    {"reply of length 4",
     {"--on", "RULE=short"},
     "** error calling KsSaveDialog\nerror code is 35\n"},
    {"reply longer than the buffer",
     {"--on", "RULE=big"},
     "** error calling KsSaveDialog\nerror code is 35\n"},
    {"server that stops answering",
     {"--on", "RULE=silent"},
     "dialogconv: DMDRV_RULE: no reply within 2 s\n** error calling KsSaveDialog\n"
     "error code is 35\n"},
    // Every byte within the limit for the first one; the frame not whole by its deadline.
    {"reply trickling past its deadline",
     {"--on", "RULE=trickle:250"},
     "dialogconv: DMDRV_RULE: the reply did not arrive whole within 2 s\n"
     "** error calling KsSaveDialog\nerror code is 35\n"},
    {"reply with an unknown code",
     {"--on", "RULE=badcode"},
     "dialogconv: drv_ntoh: bad res = 99\n** error calling KsSaveDialog\nerror code is 36\n"},
    {"handshake of size 300",
     {"--handshake", "size300"},
     "dialogconv: kestdlg: Incompatible response\ndriver startup failed, cc = 31\n"},
    {"handshake with another magic",
     {"--handshake", "magic"},
     "dialogconv: kestdlg: Incompatible response\ndriver startup failed, cc = 31\n"},
};

TEST_F(DialogConvCli, FailuresExit1WithTheirMessage)
{
    for (const FailureCase &c : kFailures) {
        // A new fake for each case, as one ends with its connection. The silent and trickle cases
        // wait out the receive limit, so each of them adds about two seconds to the test.
        FakePeer fake(m_env, c.fake_args);
        const ToolRun result = convert(fake.address());
        EXPECT_EQ(result.exit_code, 1) << c.what;
        EXPECT_TRUE(ends_with(result.err, c.err_tail)) << c.what << "\n" << result.err;
    }
}

// A driver host of digits and dots alone that is no address is said to be one; a host that
// starts with a digit but holds a letter is looked up as a name.
TEST_F(DialogConvCli, ADottedHostThatIsNoAddressIsSaidToBeInvalid)
{
    // No peer is started, as these runs are expected to fail on the host part. The name ends in
    // .invalid, a top-level domain reserved so that it does not resolve, which keeps the third
    // case independent of the network.
    const struct {
        const char *driver;
        const char *message;
    } cases[] = {
        {"999.0.0.1:8011", "dialogconv: 999.0.0.1: Invalid IP address.\n"},
        {"1.2.3.4.5:8011", "dialogconv: 1.2.3.4.5: Invalid IP address.\n"},
        {"1host.invalid:8011", "dialogconv: Unable to resolve host name 1host.invalid\n"},
    };
    for (const auto &c : cases) {
        const ToolRun result = convert(c.driver);
        EXPECT_EQ(result.exit_code, 1) << c.driver;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.driver << "\n" << result.err;
    }
}

TEST_F(DialogConvCli, AFailedDescriptionDeletesItsObjects)
{
    m_env.write_file("b.dlg", "window A {\n}\nwindow B {\n}\n.x = 1\n");
    FakePeer fake(m_env, {});
    const ToolRun result = run({"-driver", fake.address(), "out.idm", "b.dlg"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(ends_with(result.err, "** error loading dialog\nline 5: Not inside object\n"
                                      "error code is 3\n"))
        << result.err;
    // The objects go in reverse order of creation, and the log ends in EOF with neither a RULE nor
    // a STOP line: a failed load saves nothing.
    EXPECT_EQ(fake.log(), "HELLO 1.0\nASYNC 1\nNEW \"A\" \"window\"\nNEW \"B\" \"window\"\n"
                          "DEL \"B\"\nDEL \"A\"\nEOF\n");
}

// Many requests that do not wait are sent after the server has gone away.
TEST_F(DialogConvCli, ALostConnectionNeverKillsTheRun)
{
    std::string text = "window W {\n";
    // A write just after the peer has closed can still succeed; later ones fail once the reset has
    // come back. Two hundred requests make it likely that some hit the dead socket, where an
    // unhandled SIGPIPE would end the tool and show up as exit code -1 in run().
    for (int i = 0; i < 200; ++i)
        text += " .a" + std::to_string(i) + " = 1\n";
    m_env.write_file("many.dlg", text + "}\n");
    FakePeer fake(m_env, {"--on", "NEW=close"});
    const ToolRun result = run({"-driver", fake.address(), "out.idm", "many.dlg"});
    EXPECT_EQ(result.exit_code, 1) << result.err;
    EXPECT_TRUE(ends_with(result.err, "error code is 35\n")) << result.err;
}

TEST_F(DialogConvCli, TheStartServiceStartsTheServer)
{
    FakePeer fake(m_env, {"--spawnd", "0 started"});
    // The section is named after the host in "@localhost", and its spawnd entry leads the tool to
    // the fake instead of a real start service.
    m_env.write_ini("[localhost]\nspawnd = " + fake.address() + "\n");
    const ToolRun result = convert("@localhost one 'two words'");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    const std::string log = fake.log();
    // The callback port differs from run to run, so it is matched as digits. The quoted argument
    // arrives without its quotes, as "one two words".
    EXPECT_TRUE(std::regex_search(
        log, std::regex("^SPAWND DLG 127\\.0\\.0\\.1:[0-9]+ one two words\nASYNC 1\n")))
        << log;
    EXPECT_TRUE(ends_with(log, "STOP\nSTOPPED\n")) << log;
}

TEST_F(DialogConvCli, StartServiceFailures)
{
    // The code 4294967296 is 2 to the power 32: cut down to 32 bits it would read as 0, the code
    // of a successful start, so it has to be refused as a bad reply. Bytes that do not print come
    // out as \x and two hex digits, so 0x1b shows as \x1B and does not reach the terminal raw.
    const struct {
        const char *what;
        std::vector<std::string> fake_args;
        const char *message;
    } cases[] = {
        {"refused start",
         {"--spawnd", "5 no server here"},
         "dialogconv: spawnd: 5 no server here\n"},
        {"no server connects",
         {"--spawnd", "0 started", "--no-callback"},
         "dialogconv: spawnd: no dialog server connected within 1 s\n"},
        {"code beyond the int range",
         {"--spawnd", "4294967296 started"},
         "dialogconv: spawnd: bad reply 4294967296 started\n"},
        {"negative code", {"--spawnd", "-1 started"}, "dialogconv: spawnd: bad reply -1 started\n"},
        {"bytes that do not print",
         {"--spawnd", "5 \x1b]0;owned\x07\x9b"},
         "dialogconv: spawnd: 5 \\x1B]0;owned\\x07\\x9B\n"},
        {"service that stops answering",
         {"--spawnd-silent"},
         "dialogconv: spawnd: start request: no reply within 2 s\n"},
    };
    // Shortens the wait for a server that does not connect and is repeated in that case's message
    // as "within 1 s". TearDown removes it.
    setenv("KEST_DLG_ACCEPT_TIMEOUT", "1", 1);
    for (const auto &c : cases) {
        FakePeer fake(m_env, c.fake_args);
        // Rewritten for each case because each fake listens on its own port.
        m_env.write_ini("[localhost]\nspawnd = " + fake.address() + "\n");
        const ToolRun result = convert("@localhost");
        EXPECT_EQ(result.exit_code, 1) << c.what;
        EXPECT_TRUE(
            ends_with(result.err, std::string(c.message) + "driver startup failed, cc = 31\n"))
            << c.what << "\n"
            << result.err;
    }
}

TEST_F(DialogConvCli, OnlyThePeerAtTheStartHostIsAccepted)
{
    // The fake first connects back from another loopback address. The run still exits with 0, so a
    // refused connection must not end the wait for the right one; in the log, REFUSED is followed
    // by the requests of the accepted connection.
    FakePeer fake(m_env, {"--spawnd", "0 started", "--callback-from", "127.0.0.2"});
    m_env.write_ini("[localhost]\nspawnd = " + fake.address() + "\n");
    const ToolRun result = convert("@localhost");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.err.find("dialogconv: spawnd: refused connection from 127.0.0.2\n"),
              std::string::npos)
        << result.err;
    const std::string log = fake.log();
    EXPECT_NE(log.find("\nREFUSED\nASYNC 1\n"), std::string::npos) << log;
}

TEST_F(DialogConvCli, ACommandLineBeyond1024BytesIsRefused)
{
    // No peer is started for this address. The 1100 letters exceed the limit by themselves, and
    // the expected message shows that the length is checked before a failed connection could be
    // reported.
    m_env.write_ini("[localhost]\nspawnd = 127.0.0.1:9\n");
    const ToolRun result = convert("@localhost " + std::string(1100, 'a'));
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_TRUE(ends_with(result.err, "dialogconv: Commandline exceeds maximum\n"
                                      "driver startup failed, cc = 31\n"))
        << result.err;
}

TEST_F(DialogConvCli, DebugListing)
{
    FakePeer fake(m_env, {});
    const ToolRun result = run({"-debug", "-driver", fake.address() + " x", "out.idm", "a.dlg"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    // argc counts the program name and the five arguments, the driver string with its option being
    // one of them. That puts out.idm at index 4 and a.dlg at 5, while the driver's own option x is
    // listed separately from index 1.
    const std::string listing = tool_banner("DIALOGCONV") + "driver = " + fake.address() +
                                "\ndrv_argc = 1\n[ 1] x\nargc = 6\n[ 4] out.idm\n[ 5] a.dlg\n";
    EXPECT_EQ(result.err.substr(0, listing.size()), listing);
    EXPECT_NE(result.err.find("D1: 1: window W {\n"), std::string::npos) << result.err;
    EXPECT_TRUE(ends_with(result.err, "cleanup()\n")) << result.err;
}

}  // namespace
