// The list command run as a user runs it, on program files made by the built store command:
// listings, markup, cross-references, passwords, file names and exit codes.
#include "run_tool.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads an expected output from the source tree, since the commands themselves run in a temporary
// directory.
std::string golden(const std::string &name)
{
    const char *source = std::getenv("KEST_SOURCE_DIR");
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. The fallback to the current directory avoids building a string from null.
    EXPECT_NE(source, nullptr) << "KEST_SOURCE_DIR is not set";
    return read_bytes(std::string(source ? source : ".") + "/tests/parser/golden/" + name);
}

// The banner goes to standard error, so every comparison of err has to begin with it, while out
// holds the listing alone.
const std::string BANNER = tool_banner("LIST");
const std::string FATAL = "list: Fatal error - terminated\n";

// Each test gets a temporary directory of its own and runs the tools inside it, so program names
// can be short and tests cannot see each other's files.
class ListCliTest : public ::testing::Test {
protected:
    // Stores source text as name.PROG in the tagged format, with the extra store options.
    void store(const std::string &name, const std::string &source,
               std::vector<std::string> options = {})
    {
        write_bytes(m_dir / (name + ".src"), source);
        // The default format goes in front so that a test's own -r comes later and wins: for
        // "classic" the arguments are -r 2 -r 0 classic.src.
        options.insert(options.begin(), {"-r", "2"});
        options.push_back(name + ".src");
        const ToolRun run = run_tool("store", options, m_dir.path());
        // A failure here ends only this helper; the test goes on and reports its own mismatches as
        // well.
        ASSERT_EQ(run.exit_code, 0) << run.err;
    }
    void store_sample() { store("sample", golden("sample.src")); }

    ToolRun list(const std::vector<std::string> &args)
    {
        return run_tool("list", args, m_dir.path());
    }

    // list with the given text on its standard input.
    ToolRun list_with_input(const std::vector<std::string> &args, const std::string &input)
    {
        return run_tool_with_input("list", args, m_dir.path(), input);
    }

    TempDir m_dir;
};

// ---- Listings and cross-references of a program with SUBs and FNs ------------------------

TEST_F(ListCliTest, PlainListingGivesTheSourceBack)
{
    store_sample();
    // The suffix may be given or left out; both name the same file.
    for (const char *operand : {"sample", "sample.PROG"}) {
        const ToolRun run = list({operand});
        EXPECT_EQ(run.exit_code, 0) << operand;
        EXPECT_EQ(run.out, golden("sample.src")) << operand;
        EXPECT_EQ(run.err, BANNER) << operand;
    }
    // Asking for the listing explicitly gives the same as the default.
    EXPECT_EQ(list({"-l", "sample"}).out, golden("sample.src"));
}

// The options come without the file name; the test appends it.
struct ListGoldenCase {
    std::vector<std::string> options;
    const char *golden;
};

class ListGoldenTest : public ListCliTest, public ::testing::WithParamInterface<ListGoldenCase> {};

TEST_P(ListGoldenTest, OutputMatchesGolden)
{
    store_sample();
    std::vector<std::string> args = GetParam().options;
    // The operand must be last because option reading stops at the first operand.
    args.push_back("sample");
    const ToolRun run = list(args);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, golden(GetParam().golden));
    EXPECT_EQ(run.err, BANNER);
}

// Rows that share a golden file are spellings of one request: -x alone, -xlcvs and --xref all
// select the four default tables.
const ListGoldenCase list_golden_cases[] = {
    {{"-C"}, "sample-C.txt"},   {{"--format"}, "sample-C.txt"}, {{"-n"}, "sample-n.txt"},
    {{"-x"}, "sample-x.txt"},   {{"-xlcvs"}, "sample-x.txt"},   {{"--xref"}, "sample-x.txt"},
    {{"-xo"}, "sample-xo.txt"}, {{"-xl"}, "sample-xl.txt"},     {{"-xc"}, "sample-xc.txt"},
    {{"-xv"}, "sample-xv.txt"}, {{"-xs"}, "sample-xs.txt"},     {{"--xref=s"}, "sample-xs.txt"},
};
INSTANTIATE_TEST_SUITE_P(Sample, ListGoldenTest, ::testing::ValuesIn(list_golden_cases));

TEST_F(ListCliTest, ListingAndCrossReferenceTogether)
{
    store_sample();
    // With the listing every table gets a blank line before it, the first one too.
    const std::string both = golden("sample.src") + "\n" + golden("sample-x.txt");
    // The listing comes first whichever option is given first.
    EXPECT_EQ(list({"-l", "-x", "sample"}).out, both);
    EXPECT_EQ(list({"-x", "-l", "sample"}).out, both);
}

// ---- The cross-reference's notes and rows -----------------------------------------------------

TEST_F(ListCliTest, UndeclaredVariableAndDeclaredArray)
{
    store("refs", "5 DIM A(5)\n10 B=A(1)\n20 PRINT B+A(2)\n");
    const ToolRun run = list({"-xv", "refs"});
    EXPECT_EQ(run.out,
              "Segment: main\n"
              "Symbol           Type  References\n"
              "---------------- ----- -------------------------------------------------------\n"
              "B                R     ** referenced but undeclared\n"
              "                          10     20\n"
              "A                R(1)      -5     10     20\n\n");
}

TEST_F(ListCliTest, DeclarationNotesAndLongRows)
{
    // Each name is there for one note: Q$ is declared and not used, Y is declared twice, N is used
    // without a declaration, and the label Start is not the target of any jump.
    std::string source = "10 COM Z\n20 INTEGER Y\n30 INTEGER Y\n40 DIM Q$[5]\n50 Start: N=1\n";
    for (int line = 60; line <= 150; line += 10)
        source += std::to_string(line) + " N=N+1\n";
    store("notes", source);
    const ToolRun run = list({"-xvl", "notes"});
    EXPECT_EQ(run.out,
              "Segment: main\n"
              "Symbol           Type  References\n"
              "---------------- ----- -------------------------------------------------------\n"
              "Start            LABEL ** declared but unreferenced\n"
              "                         -50\n"
              "Q$               X     ** declared but unreferenced\n"
              "                         -40\n"
              "N                R     ** referenced but undeclared\n"
              "                          50     60     70     80     90    100    110    120\n"
              "                          130    140    150\n"
              "Z                R        -10\n"  // a COM variable may serve other programs
              "Y                I     ** declared multiple\n"
              "                         -20    -30\n\n");
}

TEST_F(ListCliTest, NoLinesKeepsOnlyReferencedNumbers)
{
    store("jump", "10 GOTO 30\n20 PRINT 1\n30 END\n");
    EXPECT_EQ(list({"-n", "jump"}).out, "   GOTO 30\n   PRINT 1\n30 END\n");
}

TEST_F(ListCliTest, OutputCharacterSet)
{
    // The literal is split because B is a hexadecimal digit: written in one piece, the escape
    // would run on and take it in.
    store("text", "10 PRINT \"A\xC0"
                  "B\"\n");  // a Roman-8 letter
    EXPECT_EQ(list({"text"}).out, "10 PRINT \"A\xC0"
                                  "B\"\n");
    EXPECT_EQ(list({"-c", "0", "text"}).out, "10 PRINT \"A\xC0"
                                             "B\"\n");
    // Character set 1 converts the letter: a with circumflex is C0 in Roman-8 and E2 in Latin-1.
    // The default and character set 0 pass the stored byte through unchanged.
    EXPECT_EQ(list({"--charset", "1", "text"}).out, "10 PRINT \"A\xE2"
                                                    "B\"\n");
}

TEST_F(ListCliTest, VerboseAndDebugWriteToStandardError)
{
    store("small", "10 PRINT A\n20 END\n");
    const ToolRun verbose = list({"-v", "small"});
    EXPECT_EQ(verbose.out, "10 PRINT A\n20 END\n");
    EXPECT_EQ(verbose.err, BANNER + "Program Information:\n"
                                    "Program format: 2\n"
                                    "Byte order    : 4321\n"
                                    "Charset       : 0\n"
                                    "Secured       : 0\n"
                                    "Segment: main\n"
                                    "codesz = 9, symsz = 3\n");
    // A single -d adds no output here; the dump needs the option's letter twice.
    EXPECT_EQ(list({"-d", "small"}).err, BANNER);
    const ToolRun dump = list({"-dd", "small"});
    EXPECT_EQ(dump.out, "10 PRINT A\n20 END\n");
    EXPECT_EQ(dump.err, BANNER + "000a 0406 051d 08e6 8000 08c0\n0014 0403 035f\n");
}

// ---- Passwords ---------------------------------------------------------------------------

TEST_F(ListCliTest, SecuredProgramNeedsItsPassword)
{
    store("sec", golden("sample.src"), {"-p", "secret"});
    const ToolRun missing = list({"sec"});
    // A refused password is a run-time failure and exits with 1; exit code 2 is kept for errors in
    // the call itself.
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err,
              BANNER + "sec.PROG: Sorry, program is protected and no password provided.\n" + FATAL);

    // Differs from the real password only in its first letter's case, so the comparison must be
    // case-sensitive.
    const ToolRun wrong = list({"-p", "Secret", "sec"});
    EXPECT_EQ(wrong.exit_code, 1);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.err, BANNER + "sec.PROG: Sorry, wrong password.\n" + FATAL);

    const ToolRun right = list({"--pswd", "secret", "sec"});
    EXPECT_EQ(right.exit_code, 0) << right.err;
    EXPECT_EQ(right.out, golden("sample.src")) << "authorised lines list in full";
}

TEST_F(ListCliTest, PasswordFromStandardInput)
{
    store("sec", golden("sample.src"), {"-p", "secret"});
    // The line end is not part of the password, whether it is a line feed, a carriage return with
    // line feed, or missing at the end of input.
    for (const char *input : {"secret\n", "secret\r\n", "secret"}) {
        const ToolRun run = list_with_input({"-p", "-", "-xs", "sec"}, input);
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.out, golden("sample-xs.txt"));
    }
    // The right password on the second line must not help: the first line is taken as it is and
    // there is no second try.
    const ToolRun wrong = list_with_input({"-p", "-", "sec"}, "secret2\nsecret\n");
    EXPECT_EQ(wrong.exit_code, 1) << "only the first line counts";
    const ToolRun none = list_with_input({"-p", "-", "sec"}, "");
    // Empty input means no password was supplied at all, which counts as a usage error and is told
    // apart from a wrong one.
    EXPECT_EQ(none.exit_code, 2);
    EXPECT_EQ(none.err, BANNER + "list: No password on standard input\n");
}

std::string process_command_line(pid_t pid)
{
    // Linux separates the arguments in this file with zero bytes. The text is kept in a
    // std::string, so a search does not stop at the first of them.
    return read_bytes("/proc/" + std::to_string(pid) + "/cmdline");
}

// The text of -p does not stay visible in the process list: list is held waiting for a
// second password on standard input while its command line is read.
TEST_F(ListCliTest, PasswordArgumentIsWipedOnceRead)
{
    store("sec", golden("sample.src"), {"-p", "secret"});
    const std::string program = tool_path("list");
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    // The test starts list by hand because it has to look at the process while it is still
    // running, and run_tool reports only after the run.
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(input[0], STDIN_FILENO);
        // The child must not keep its copy of the writing end, or it could not see the end of
        // input after the parent closes its own.
        close(input[1]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        if (chdir(m_dir.path().c_str()) == 0)
            execl(program.c_str(), "list", "-p", "Password1", "-p", "-", "sec",
                  static_cast<char *>(nullptr));
        // Reached only if chdir or exec failed. _exit leaves without running the test program's
        // exit handlers a second time in the child.
        _exit(127);
    }
    close(input[0]);
    bool wiped = false;
    for (int tries = 0; tries < 500 && !wiped; ++tries) {
        const std::string command = process_command_line(pid);
        // Until exec has happened the child still shows the test program's own command line, which
        // lacks the password too. Requiring "sec" makes sure that it is list's arguments being
        // read.
        wiped = command.find("sec") != std::string::npos &&
                command.find("Password1") == std::string::npos;
        if (!wiped)
            usleep(10000);
    }
    EXPECT_TRUE(wiped) << process_command_line(pid);
    // Sent only after the check, since this line lets list finish and its command line would be
    // gone.
    ASSERT_EQ(write(input[1], "secret\n", 7), 7);
    close(input[1]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Success also shows that the later -p replaced the earlier one, because Password1 would not
    // open this program.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(ListCliTest, PasswordOfAnUnsecuredProgramIsIgnored)
{
    store_sample();
    const ToolRun run = list({"-p", "anything", "sample"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, golden("sample.src"));
}

// ---- Usage and failures --------------------------------------------------------------------

std::string usage_text()
{
    // Compared byte for byte with standard error, so a change to the command's help must be
    // repeated here.
    return "Usage: list [options] file\n"
           "options:\n"
           " -l      = list. This is the default unless -x is selected\n"
           " -n      = no line numbers (only referenced ones)\n"
           " -x[opt] = cross reference\n"
           "            l = labels/line numbers\n"
           "            c = constants\n"
           "            v = variables\n"
           "            s = subprograms / functions\n"
           "            o = order by name\n"
           "           Default -x options: lcvs\n"
           " -v      = Print additional information to stderr\n"
           "\n";
}

struct UsageCase {
    std::vector<std::string> args;
    const char *err;  // after the banner; null: the usage text
};

class ListUsageTest : public ListCliTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(ListUsageTest, UsageErrorsExitWithTwo)
{
    // The program exists, so a missing file cannot be the cause of an error in these cases.
    store_sample();
    const ToolRun run = list(GetParam().args);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    // The whole text must match: a usage error leaves nothing on standard output and adds no
    // fatal-error line.
    EXPECT_EQ(run.err, BANNER + (GetParam().err ? GetParam().err : usage_text()));
}

// No arguments and -help print the usage text; other mistakes get a short message. A bad option or
// value produces two lines, first the detail and then the general one.
const UsageCase usage_cases[] = {
    {{}, nullptr},
    {{"-help"}, nullptr},
    {{"-l"}, "list: No inputfile specified\n"},
    {{"sample", "other"}, "list: Illegal arguments\n"},
    {{"sample", "-x"}, "list: Illegal arguments\n"},  // options end at the first operand
    {{"-xq", "sample"}, "list: Illegal xref option -- q\nlist: Illegal arguments\n"},
    {{"-c", "2", "sample"}, "list: Bad charset\nlist: Illegal arguments\n"},
    {{"-c", "x", "sample"}, "list: Bad charset\nlist: Illegal arguments\n"},
    {{"-k", "sample"}, "list: invalid option -- 'k'\nlist: Illegal arguments\n"},
};
INSTANTIATE_TEST_SUITE_P(Cases, ListUsageTest, ::testing::ValuesIn(usage_cases));

TEST_F(ListCliTest, FileNamesGetTheProgramSuffix)
{
    store_sample();
    // The suffix is recognised in capitals only, so a lower-case one is taken as part of the name
    // and .PROG is added behind it.
    const ToolRun lower = list({"sample.prog"});
    EXPECT_EQ(lower.exit_code, 1);
    EXPECT_EQ(lower.err,
              BANNER + "sample.prog.PROG: open failed: No such file or directory\n" + FATAL);
}

TEST_F(ListCliTest, DamagedFilesAreFatal)
{
    store_sample();
    // Five bytes are too few for a program, so this file already fails when it is opened as one.
    write_bytes(m_dir / "short.PROG", "KS.PR");
    const ToolRun damaged = list({"short"});
    EXPECT_EQ(damaged.exit_code, 1);
    EXPECT_EQ(damaged.err, BANNER + "short.PROG: Inconsistent file format\n" + FATAL);

    // Nothing is listed before every segment has been read.
    const std::string image = read_bytes(m_dir / "sample.PROG");
    // The beginning is intact and only the last 4 bytes are gone, so the damage shows late in
    // reading. The empty output proves that no line was printed before that.
    write_bytes(m_dir / "cut.PROG", image.substr(0, image.size() - 4));
    const ToolRun cut = list({"cut"});
    EXPECT_EQ(cut.exit_code, 1);
    EXPECT_EQ(cut.out, "");
    EXPECT_EQ(cut.err, BANNER + "cut.PROG: Inconsistent file format\n" + FATAL);
}

// The reader can go on after a warning, but list takes none.
TEST_F(ListCliTest, ReaderWarningsAreFatal)
{
    // Format 0 replaces the helper's default, because the old-style header below is put together
    // from this image's first word.
    store("classic", "10 PRINT A\n", {"-r", "0"});
    // An old binary program: word 0 negative, the word count, a header of one 128-word block.
    const std::string image = read_bytes(m_dir / "classic.PROG");
    // Word 0 is FFFD, which is -3 as a signed 16-bit number; the image's own first word follows.
    // With 252 zero bytes that makes 2 + 2 + 252 = 256 bytes, or 128 words. The rest of the image
    // comes after that block.
    write_bytes(m_dir / "old.PROG", std::string("\xFF\xFD", 2) + image.substr(0, 2) +
                                        std::string(252, '\0') + image.substr(2));
    const ToolRun old = list({"old"});
    EXPECT_EQ(old.exit_code, 1);
    EXPECT_EQ(old.out, "");
    EXPECT_EQ(old.err, BANNER + "old.PROG: Program contains QX90 binary\n" + FATAL);
}

// A listing that cannot be written is a failure, not a success.
TEST_F(ListCliTest, WriteFailureIsFatal)
{
    store_sample();
    const std::string program = tool_path("list");
    // Linux accepts opening this device for writing but fails each write as if the disk were full.
    // Where it does not exist the test is skipped.
    const int full = open("/dev/full", O_WRONLY);
    if (full < 0)
        GTEST_SKIP() << "no /dev/full";
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(full, STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        // The messages are discarded; only the exit code is examined.
        dup2(null, STDERR_FILENO);
        if (chdir(m_dir.path().c_str()) == 0)
            execl(program.c_str(), "list", "sample", static_cast<char *>(nullptr));
        // 127 keeps a failed start apart from the exit code 1 the test expects from list.
        _exit(127);
    }
    close(full);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Death by a signal would also be a failure, so a normal exit is required before the code is
    // read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
