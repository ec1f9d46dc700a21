/*
 * Checks the diagnostic output by comparing complete texts: trace lines, failure boxes, hex dumps,
 * assertions and the crash log. Diag_Init sets process-wide state, the flags and the log file, so
 * the tests put it back with an empty flag string and a null file. Ordinary cases write to a
 * temporary file and read it again, while a capture object collects the boxes. Functions that end
 * the process run in a child, whose boxes and viewer calls are echoed to standard error and
 * matched there as a regular expression.
 */
#include "platform/Diag.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MsgBoxCapture.h"
#include "platform/SysUtil.h"

namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// Attaches a temporary log file and reads back what was written after the header.
class DiagLog : public ::testing::Test {
protected:
    // Diag_Init writes its header, if any, at once. The position after it is remembered so that
    // Written returns what the test itself caused.
    void Attach(const char *flags)
    {
        m_log = std::tmpfile();
        ASSERT_NE(m_log, nullptr);
        Diag_Init(flags, m_log);
        m_start = std::ftell(m_log);
    }
    void TearDown() override { Diag_Init("", nullptr); }  // closes the log file

    std::string Written()
    {
        // C streams need a flush or a seek between writing and reading. The read leaves the
        // position at the end of the file.
        std::fflush(m_log);
        std::fseek(m_log, m_start, SEEK_SET);
        std::string text;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, m_log)) > 0;)
            text.append(buffer, n);
        return text;
    }
    std::string Everything()
    {
        // Moves the start for good, so a later Written in the same test would include the header
        // too.
        m_start = 0;
        return Written();
    }

    std::FILE *m_log = nullptr;
    long m_start = 0;
    MsgBoxCapture m_boxes;
};

struct FlagCase {
    const char *flags;
    char letter;
    int level;  // the letter's level after parsing
};

class DiagFlags : public ::testing::TestWithParam<FlagCase> {
protected:
    void TearDown() override { Diag_Init("", nullptr); }
};

// The two checks pin the level exactly: tracing is on at the level and off one above it. For level
// -56 that means on at -56 and off at -55.
TEST_P(DiagFlags, LetterGetsLevel)
{
    const FlagCase &c = GetParam();
    Diag_Init(c.flags, nullptr);
    EXPECT_TRUE(Diag_TraceOn(c.letter, c.level)) << c.flags;
    EXPECT_FALSE(Diag_TraceOn(c.letter, c.level + 1)) << c.flags;
}

// A letter without digits gets level 1, and * sets all letters, so the later item wins: "*2N3"
// leaves N at 3, "N3*2" at 2. Levels are kept as a signed byte: 200 becomes 200 - 256 = -56, 256
// becomes 0, and the twenty nines end in the low byte FF, which is -1. A lower-case letter is
// skipped with its digits, so "a5B" sets B alone.
INSTANTIATE_TEST_SUITE_P(
    Table, DiagFlags,
    ::testing::Values(FlagCase{"", 'N', 0}, FlagCase{"N", 'N', 1}, FlagCase{"N", 'A', 0},
                      FlagCase{"*2N3", 'N', 3}, FlagCase{"*2N3", 'Z', 2}, FlagCase{"N3*2", 'N', 2},
                      FlagCase{"A200", 'A', -56}, FlagCase{"A256", 'A', 0}, FlagCase{"a5", 'A', 0},
                      FlagCase{"a5B", 'B', 1}, FlagCase{"Q2x9P", 'P', 1}, FlagCase{"B07", 'B', 7},
                      FlagCase{"A99999999999999999999", 'A', -1}, FlagCase{"*", 'Q', 1}));

TEST(DiagTraceOn, RefusesWhatIsNotACategory)
{
    // With all categories at 9, a refusal can come from the character alone. '@' and '[' are the
    // direct neighbours of A and Z in ASCII, so they test both ends of the range.
    Diag_Init("*9", nullptr);
    EXPECT_FALSE(Diag_TraceOn('a', 0));
    EXPECT_FALSE(Diag_TraceOn('[', 0));
    EXPECT_FALSE(Diag_TraceOn('@', 0));
    Diag_Init("", nullptr);
}

TEST_F(DiagLog, HeaderNamesTheFlags)
{
    Attach("Q2");
    // Everything is needed here because Written would start after the header. The .+ covers the
    // part that changes from run to run.
    EXPECT_THAT(Everything(), MatchesRegex("\n\\*\\* .+   Flags = \\[Q2\\]\n\n"));
}

TEST_F(DiagLog, NoHeaderWithoutFlags)
{
    Attach("");
    EXPECT_EQ(Everything(), "");
}

TEST_F(DiagLog, TraceLinesUpToTheCategoryLevel)
{
    Attach("Q2");
    // A line break at the start of the format goes out before the "Q2: " prefix, so it separates
    // lines and does not split the prefix from its text. The result tells whether the line was
    // written.
    EXPECT_EQ(Diag_Trace('Q', 2, "\n%s", "abc"), 1);
    EXPECT_EQ(Diag_Trace('Q', 3, "hidden"), 0);
    EXPECT_EQ(Diag_Trace('N', 1, "hidden"), 0);
    // A letter that is not in the flags has level 0, so level 0 lines are written even then.
    EXPECT_EQ(Diag_Trace('N', 0, "always %d", 7), 1);
    Diag_WriteLine("plain");
    EXPECT_EQ(Written(), "\nQ2: abc\nN0: always 7\nplain\n");
}

TEST_F(DiagLog, NegativeLevelSilencesEvenLevelZero)
{
    // 200 is stored as -56, and level 0 lies above that.
    Attach("S200");
    EXPECT_EQ(Diag_Trace('S', 0, "x"), 0);
    EXPECT_EQ(Written(), "");
}

TEST_F(DiagLog, LongTraceTextIsCut)
{
    Attach("A");
    std::string big(10000, 'x');
    Diag_Trace('A', 1, "%s", big.c_str());
    std::string written = Written();
    // 8191 characters of the text remain, one less than 8192; the prefix and the closing line
    // break are added to that.
    EXPECT_EQ(written, "A1: " + std::string(8191, 'x') + "\n");
}

TEST(DiagDebuggerOutput, WithoutLogLinesGoToStandardError)
{
    Diag_Init("", nullptr);
    ::testing::internal::CaptureStderr();
    Diag_Trace('N', 0, "x");
    Diag_Trace('N', 1, "hidden");
    // Q has level 0 here, yet the line appears: unlike Diag_Trace, Diag_WriteTrace does not look
    // at the level.
    Diag_WriteTrace('Q', 2, "\nabc");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "N0: x\n\nQ2: abc\n");
}

TEST_F(DiagLog, GeneralFailureShowsBoxAndLogsOneLine)
{
    Attach("");
    Diag_GeneralFailure("%s\n%s", "a", "b");
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].caption, "General Failure");
    EXPECT_EQ(m_boxes.shown[0].text, "a\nb");
    EXPECT_EQ(m_boxes.shown[0].style, MsgBox_IconError);
    // The line break inside the message becomes a space in the log, so that one failure stays one
    // line; the box keeps it.
    EXPECT_EQ(Written(), "*** General Failure: a b\n");
}

TEST_F(DiagLog, ErrorBoxUsesTheCallersCaption)
{
    Attach("");
    Diag_ErrorBox("Open File [3]", "no %s", "access");
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].caption, "Open File [3]");
    EXPECT_EQ(Written(), "*** Open File [3]: no access\n");
}

TEST_F(DiagLog, QuietDropsBoxesButNotLines)
{
    Attach("");
    // Quiet mode is a global switch and is turned off again before the checks, so it does not
    // reach the next test.
    Diag_SetQuiet(true);
    Diag_GeneralFailure("x");
    Diag_ErrorBox("C", "y");
    Diag_SetQuiet(false);
    EXPECT_TRUE(m_boxes.shown.empty());
    EXPECT_EQ(Written(), "*** General Failure: x\n*** C: y\n");
}

TEST_F(DiagLog, HexDumpRows)
{
    Attach("");
    const char data[] = "0123456789ABCDEF\x01\x7f~ ";
    // A row holds 16 bytes, so 20 bytes give a full row and one of 4 at hex offset 010. The 12
    // missing bytes are padded with three blanks each in the hex part and one each in the text
    // part, which keeps the bars aligned. 01 and 7f print as dots.
    Diag_HexDump("frame", data, 20);
    EXPECT_EQ(Written(), "(20 bytes) frame\n"
                         "000: 30 31 32 33 34 35 36 37 38 39 41 42 43 44 45 46 |0123456789ABCDEF|\n"
                         "010: 01 7f 7e 20" +
                             std::string(12 * 3, ' ') + " |..~ " + std::string(12, ' ') + "|\n");
}

TEST_F(DiagLog, HexDumpOfNothingIsTheTitleOnly)
{
    Attach("");
    // With length 0 the null pointer must not be read, and no row follows the title.
    Diag_HexDump("empty", nullptr, 0);
    EXPECT_EQ(Written(), "(0 bytes) empty\n");
}

TEST_F(DiagLog, ErrorBoxNamesTheSystemError)
{
    Attach("");
    // An answer other than OK shows that the button chosen in the box is handed back to the
    // caller.
    m_boxes.answer = MsgBox_IdCancel;
    int result = Sys_ErrorBox(ENOENT, "Cannot load", "Plug-In Manager",
                              MsgBox_OkCancel | MsgBox_IconWarning);
    EXPECT_EQ(result, MsgBox_IdCancel);
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, std::string("Cannot load\n[#") + std::to_string(ENOENT) +
                                         "] " + std::strerror(ENOENT));
    EXPECT_EQ(m_boxes.shown[0].caption, "Plug-In Manager");
    EXPECT_EQ(m_boxes.shown[0].style, MsgBox_OkCancel | MsgBox_IconWarning);
}

// Boxes in a dying child process cannot be handed back, so the capture writes them to
// standard error, where the death test reads them.
class EchoBoxes final : public MsgBoxSink {
public:
    int Show(const MsgBoxRequest &box) override
    {
        std::fprintf(stderr, "<box caption=%s>%s</box>\n", box.caption.c_str(), box.text.c_str());
        return MsgBox_IdOk;
    }
    int ShowForThread(const MsgBoxRequest &box) override { return Show(box); }
};

// The sink is passed by address and has to stay alive until the child exits, hence a global
// object.
EchoBoxes g_echo;

// Returning true reports the viewer as started; the echoed path lets the test see which file was
// to be opened.
bool EchoViewer(const char *path)
{
    std::fprintf(stderr, "<viewer>%s</viewer>\n", path);
    return true;
}

bool FailingViewer(const char *)
{
    return false;
}

struct AssertCase {
    const char *path;
    const char *name;
};

class DiagAssertDeathTest : public ::testing::TestWithParam<AssertCase> {};

TEST_P(DiagAssertDeathTest, LogsShowsAndExitsWithOne)
{
    const AssertCase &c = GetParam();
    // This text serves as a regular expression, in which .* also spans line breaks. The file name
    // is the part after the last slash or backslash, so "x\y\z" must be reported as "z".
    std::string expected =
        std::string("S0: Assertion failed: n > 0, file ") + c.name +
        ", line 42\n.*<box caption=Kestrel IDE>Assertion Failed:\n\nn > 0\nFile \"" + c.name +
        "\", line 42\n\nThe program will be aborted immediately.</box>";
    EXPECT_EXIT(
        {
            MsgBox_SetSink(&g_echo);
            Diag_Init("", nullptr);
            Sys_AssertFailed("n > 0", c.path, 42);
        },
        ::testing::ExitedWithCode(1), expected);
}

INSTANTIATE_TEST_SUITE_P(SourcePaths, DiagAssertDeathTest,
                         ::testing::Values(AssertCase{"x\\y\\z", "z"},
                                           AssertCase{"plain.cpp", "plain.cpp"},
                                           AssertCase{"/src/ide/Text.cpp", "Text.cpp"}));

TEST(DiagAssertDeathTest, KsAssertGoesThroughTheHandler)
{
    int count = 0;
    EXPECT_EXIT(
        {
            MsgBox_SetSink(&g_echo);
            KS_ASSERT(count == 1);
        },
        ::testing::ExitedWithCode(1), "Assertion failed: count == 1, file Diag_test.cpp");
}

// The crash log lies in the start directory; each case gets a directory of its own whose
// name is the same in the parent and in the re-started child.
class DiagFatalDeathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedStyle = GTEST_FLAG_GET(death_test_style);
        // This style starts the test program anew for the child, which then runs SetUp and the
        // test body up to the death statement again. Earlier tests in this process have already
        // called Diag_Init; a fresh process lets StartIn make the call that settles where the
        // crash log goes.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = ::testing::TempDir() + "kest_diag_" + info->name();
        std::string crash_log = m_dir + "/CrashLog.txt";
        unlink(crash_log.c_str());
        unlink((m_dir + "/target.txt").c_str());
        // The directory may be left from an earlier run or from the parent, so the result of mkdir
        // is not checked.
        mkdir(m_dir.c_str(), 0700);
        m_crashLog = crash_log;
    }
    void TearDown() override { GTEST_FLAG_SET(death_test_style, m_savedStyle); }

    // Child side: boxes echoed, the viewer replaced, started in the case's directory.
    static void StartIn(const std::string &dir, SysViewerLauncher viewer)
    {
        MsgBox_SetSink(&g_echo);
        Sys_SetViewerLauncher(viewer);
        // The directory must be entered before Diag_Init, which takes it as the start directory.
        // Exit code 9 keeps a failed preparation from passing as the expected exit with 1.
        if (chdir(dir.c_str()) != 0)
            _exit(9);
        Diag_Init("", nullptr);
    }

    std::string ReadFile(const std::string &path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string m_dir;
    std::string m_crashLog;
    std::string m_savedStyle;
};

TEST_F(DiagFatalDeathTest, WritesCrashLogInStartDirectoryAndOpensIt)
{
    EXPECT_EXIT(
        {
            StartIn(m_dir, EchoViewer);
            if (chdir("/") != 0)
                _exit(9);
            Diag_Init("", nullptr);  // the crash log stays where the first one put it
            Diag_FatalError("cannot insert line %d", 17);
        },
        ::testing::ExitedWithCode(1),
        "<box caption=Fatal Error>A fatal error occurred.*logged to the file\n   .*/CrashLog.txt\n"
        ".*</box>\n<viewer>.*kest_diag_WritesCrashLogInStartDirectoryAndOpensIt/CrashLog.txt</"
        "viewer>");
    // The child wrote the file; the parent reads it here after the child has ended.
    std::string log = ReadFile(m_crashLog);
    EXPECT_THAT(log, MatchesRegex("Kestrel IDE Crash Log from .+\n\n.*\ncannot insert line 17\n\n"
                                  "To be able to reproduce this failure, it would be\n"
                                  "very helpful if you briefly describe the situation\n"
                                  "before the error occurred. Thank you very much.\n"));
}

TEST_F(DiagFatalDeathTest, SecondBoxWhenTheViewerCannotStart)
{
    EXPECT_EXIT(
        {
            StartIn(m_dir, FailingViewer);
            Diag_FatalError("boom");
        },
        ::testing::ExitedWithCode(1),
        "</box>\n<box caption=Fatal Error>The log file could not be opened automatically.\n.*"
        "The name of the file is:\n   .*/CrashLog.txt</box>");
    // The log is complete even though no viewer could show it; the second box just tells the user
    // where it lies.
    EXPECT_THAT(ReadFile(m_crashLog), HasSubstr("\nboom\n"));
}

TEST_F(DiagFatalDeathTest, SymbolicLinkInPlaceOfTheCrashLogIsNotFollowed)
{
    std::string target = m_dir + "/target.txt";
    std::ofstream(target) << "keep me";
    // The restarted child comes through here as well. SetUp has removed the link and its target
    // again by then, otherwise symlink would fail there.
    ASSERT_EQ(symlink(target.c_str(), m_crashLog.c_str()), 0);
    EXPECT_EXIT(
        {
            StartIn(m_dir, EchoViewer);
            Diag_FatalError("boom");
        },
        ::testing::ExitedWithCode(1),
        "<box caption=Fatal Error>.*send it to .*Error Condition:\nboom</box>");
    EXPECT_EQ(ReadFile(target), "keep me");
}

// The trace tells what the user did: a new trace file is the owner's alone, whatever the
// umask; one that exists is appended to; no plain file is refused without blocking.
TEST(DiagTraceFile, CreatedForTheOwnerOnlyAndAppended)
{
    const std::string dir = ::testing::TempDir() + "kest_diag_trace";
    mkdir(dir.c_str(), 0700);
    const std::string path = dir + "/trace.log";
    const std::string fifo = dir + "/fifo";
    // Remains of an earlier run would add lines to the expected text and make mkfifo fail.
    unlink(path.c_str());
    unlink(fifo.c_str());
    // Under umask 022 a file created with the usual 0666 would end up as 0644, so a result of 0600
    // has to come from the call itself. The old mask is restored right after it.
    const mode_t saved = umask(022);
    std::FILE *file = Diag_OpenTraceFile(path.c_str());
    umask(saved);
    ASSERT_NE(file, nullptr);
    std::fputs("one\n", file);
    std::fclose(file);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    file = Diag_OpenTraceFile(path.c_str());
    ASSERT_NE(file, nullptr);
    std::fputs("two\n", file);
    std::fclose(file);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "one\ntwo\n");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for writing normally waits for a reader, and there is none here: without a
    // non-blocking open the test would hang.
    EXPECT_EQ(Diag_OpenTraceFile(fifo.c_str()), nullptr);
}

}  // namespace
