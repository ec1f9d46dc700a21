// The store command run as a user runs it: arguments, source, standard input, exit code,
// standard error, standard output and the program file it leaves (or does not leave).
#include "progfile_test_util.h"
#include "run_tool.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <regex>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Put in front of the expected standard error in the exact comparisons below, so those tests check
// the whole stream and not just a fragment of it.
const std::string banner = tool_banner("STORE");

// Compared byte for byte by the first two argument cases, so a change to the tool's help text has
// to be made here too. It must stay defined above argument_cases, which copies it while the file's
// globals are being initialised in order.
const std::string usage = "Usage: store [options] inputfile\n"
                          "options:\n"
                          " -help                 = show usage (this list)\n"
                          " -o file               = specify output filename.\n"
                          "                         (this is required if reading from stdin)\n"
                          " -n                    = don't create output file\n"
                          " -e                    = change error message form\n"
                          " -v       --verbose    = Verbose. Output source lines\n"
                          " -s       --sd         = Use space dependent mode\n"
                          " -t wdth  --tab wdth   = tab width\n"
                          " -f lno   --fline lno  = first line number (default is 1)\n"
                          " -i int   --inc inc    = line number increment (default is 1)\n"
                          " -r rev   --rev rev    = use specified program format (default is 0)\n"
                          "                         (0 = compatible, 1 = A.05.01, 2 = A.06.00)\n"
                          " -p pswd  --pswd pswd  = specifiy program password\n"
                          "Specifying '-' as inputfile will force reading from stdin\n"
                          "\n";

// The program behind the golden images: ProgramFiles stores this line and compares the result with
// them, so another statement or line number here would break those comparisons.
const char one_line[] = "10 A=B+C*D\n";
// Ends the error summary, and also stands alone after the banner when a run with -n succeeds.
const std::string no_file = "no output file created\n";

// Builds the closing text of a run with errors, starting with an empty line. The wording stays
// plural: a count of 1 gives "1 errors - no output file created".
std::string errors_summary(int count)
{
    return "\n" + std::to_string(count) + " errors - " + no_file;
}

// The golden image of the program-file writer's tests with this name, as bytes.
std::string golden(const char *name)
{
    // Linear search by exact name. The names in store_golden_cases must therefore match the shared
    // table to the letter, spaces and commas included.
    for (const progtest::Golden &g : progtest::goldens)
        if (std::strcmp(g.name, name) == 0) {
            // Kept in a named variable because both iterators of the returned string must come
            // from the same object.
            const progtest::Bytes bytes = progtest::from_hex(g.hex);
            return {bytes.begin(), bytes.end()};
        }
    // ADD_FAILURE records the failure and goes on, which a function returning a value needs; the
    // fatal macros return without one. The caller then compares with an empty string.
    ADD_FAILURE() << "no golden image " << name;
    return {};
}

// A tool run with its standard output on a full device: the exit code (-1 when it did not end
// normally) and what it wrote to standard error.
std::pair<int, std::string>
run_on_full_output(const char *name, const std::vector<std::string> &args, const std::string &cwd)
{
    // Resolved before the fork because the child changes directory before execv, after which a
    // relative path would point elsewhere.
    const std::string program = std::filesystem::absolute(tool_path(name));
    // The child opens this path before its chdir, so parent and child resolve it from the same
    // directory even if cwd is relative.
    const std::string err_path = cwd + "/stderr.txt";
    // execv takes pointers to non-const characters, hence the casts. The pointers refer to name
    // and to the strings in args, which outlive the call, and the vector is complete before the
    // fork.
    std::vector<char *> argv{const_cast<char *>(name)};
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Opening /dev/full succeeds, but each write to it fails as on a disk with no space left,
        // so the error appears only once the tool's output is flushed.
        const int full = open("/dev/full", O_WRONLY);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The steps are chained so that the tool starts only with both streams redirected and the
        // directory changed. If one step fails, or execv returns, the child falls through to the
        // exit below.
        if (full >= 0 && err >= 0 && dup2(full, STDOUT_FILENO) >= 0 &&
            dup2(err, STDERR_FILENO) >= 0 && chdir(cwd.c_str()) == 0)
            execv(program.c_str(), argv.data());
        // _exit skips the exit handlers and stdio buffers copied from the test process, which
        // would otherwise run or be written a second time. A setup failure reaches the caller as
        // exit code 127.
        _exit(127);
    }
    int status = 0;
    // Waiting comes before reading the file, so that everything the child wrote to standard error
    // is there.
    waitpid(pid, &status, 0);
    std::string err = read_bytes(err_path);
    // Removed so that a caller listing the directory afterwards finds just the source and what the
    // tool left.
    unlink(err_path.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

// Turns binary images into text, so that a failed comparison prints readable digits instead of raw
// bytes.
std::string hex(const std::string &bytes)
{
    return progtest::to_hex(progtest::Bytes(bytes.begin(), bytes.end()));
}

// The listed lines of a segment list, before its table.
std::string listing(const std::string &out)
{
    // Cuts at the first table and leaves out the newline before it: "\n10 PRINT
    // 1\n\nSEGMENT-LIST..." gives "\n10 PRINT 1\n". Without a table, find returns npos and the
    // whole output comes back, so the comparison fails and shows it.
    return out.substr(0, out.find("\nSEGMENT-LIST"));
}

// GoogleTest builds a new fixture for each test, so tests do not share a directory. The cases
// looped over inside one test do share it: each sees what the one before left, which is why loops
// rewrite their source and ProgramFiles removes old programs first.
class StoreCli : public testing::Test {
protected:
    // Runs the tool with the temporary directory as its working directory, so the tests pass bare
    // names such as f.src and expect the same bare names in messages.
    ToolRun store(const std::vector<std::string> &args, const std::string &input = "",
                  const ToolLimits &limits = {})
    {
        return run_tool_with_input("store", args, m_dir.path(), input, limits);
    }

    void source(const std::string &name, const std::string &text)
    {
        // For "dir/prog.src" this makes dir; for a bare name the parent is the temporary directory
        // itself and nothing happens. The tests also use this function to plant existing .PROG
        // files.
        fs::create_directories(fs::path(m_dir / name).parent_path());
        write_bytes(m_dir / name, text);
    }

    // Every program file under the directory, as paths relative to it.
    std::vector<std::string> programs() const
    {
        // The order of a directory walk is unspecified. Callers expect either nothing or exactly
        // one path, so the result is not sorted; a test expecting several would have to sort it.
        std::vector<std::string> found;
        for (const auto &entry : fs::recursive_directory_iterator(m_dir.path()))
            if (entry.path().extension() == ".PROG")
                found.push_back(fs::relative(entry.path(), m_dir.path()));
        return found;
    }

    TempDir m_dir;
};

// ---- Arguments that are refused before anything is compiled -------------------------------

struct ArgumentCase {
    // Shown through SCOPED_TRACE, the only thing that tells which row of the table failed.
    const char *name;
    std::vector<std::string> args;
    const char *input;  // standard input
    // 2 when the arguments are refused, 1 when they are accepted but the input file cannot be
    // opened.
    int exit_code;
    std::string err;  // after the banner
};

// The numeric cases lie just outside the ranges whose ends AcceptedOptionValues uses: 21 for a tab
// width of 0 to 20, 0 and 32768 for a first line of 1 to 32767, 0 and 101 for an increment of 1 to
// 100, -1 and 3 for a revision of 0 to 2. "8x" shows that trailing characters spoil a number. Bad
// values do not stop option parsing: each gets its own message, in order, and one "Illegal
// arguments" closes them. Checks on combinations, such as a password without revision 2, print
// just their own message.
const ArgumentCase argument_cases[] = {
    {"no arguments", {}, "", 2, usage},
    {"-help", {"-help"}, "", 2, usage},
    {"two input files", {"f.src", "g.src"}, "", 2, "store: Illegal arguments\n"},
    {"no input file", {"-n"}, "", 2, "store: No inputfile specified\n"},
    {"tab width above 20",
     {"-t", "21", "f.src"},
     "",
     2,
     "store: Bad tab width\nstore: Illegal arguments\n"},
    {"tab width not a number",
     {"--tab", "8x", "f.src"},
     "",
     2,
     "store: Bad tab width\nstore: Illegal arguments\n"},
    {"first line 0",
     {"-f", "0", "f.src"},
     "",
     2,
     "store: Bad line number\nstore: Illegal arguments\n"},
    {"first line 32768",
     {"--fline=32768", "f.src"},
     "",
     2,
     "store: Bad line number\nstore: Illegal arguments\n"},
    {"increment 0",
     {"-i", "0", "f.src"},
     "",
     2,
     "store: Bad line increment\nstore: Illegal arguments\n"},
    {"increment 101",
     {"--inc", "101", "f.src"},
     "",
     2,
     "store: Bad line increment\nstore: Illegal arguments\n"},
    {"revision 3",
     {"-r", "3", "f.src"},
     "",
     2,
     "store: Bad file format revision\nstore: Illegal arguments\n"},
    {"revision -1",
     {"--rev=-1", "f.src"},
     "",
     2,
     "store: Bad file format revision\nstore: Illegal arguments\n"},
    {"every bad value is reported",
     {"-t", "21", "-f", "0", "-i", "101", "-r", "3", "f.src"},
     "",
     2,
     "store: Bad tab width\nstore: Bad line number\nstore: Bad line increment\n"
     "store: Bad file format revision\nstore: Illegal arguments\n"},
    {"-w other than z3", {"-w", "z4", "f.src"}, "", 2, "store: Illegal arguments\n"},
    {"unknown option",
     {"-x", "f.src"},
     "",
     2,
     "store: invalid option -- 'x'\nstore: Illegal arguments\n"},
    {"unknown long option",
     {"--bogus", "f.src"},
     "",
     2,
     "store: unrecognized option '--bogus'\nstore: Illegal arguments\n"},
    {"option without its value",
     {"f.src", "-t"},
     "",
     2,
     "store: option requires an argument -- 't'\nstore: Illegal arguments\n"},
    {"standard input without output",
     {"-"},
     one_line,
     2,
     "store: Must specify outfile if reading from stdin\n"},
    {"password with revision 0",
     {"-p", "secret", "f.src"},
     "",
     2,
     "store: A password needs program format revision 2 (-r 2)\n"},
    {"password from standard input with revision 1",
     {"-r", "1", "-p", "-", "f.src"},
     "secret\n",
     2,
     "store: A password needs program format revision 2 (-r 2)\n"},
    {"empty password",
     {"-r", "2", "-p", "", "f.src"},
     "",
     2,
     "store: Empty password\nstore: Illegal arguments\n"},
    {"no password on standard input",
     {"-r", "2", "-p", "-", "f.src"},
     "",
     2,
     "store: No password on standard input\n"},
    {"input file missing", {"nofile.src"}, "", 1, "nofile.src: No such file or directory\n"},
};

TEST_F(StoreCli, RefusedArguments)
{
    // A valid f.src exists for all the cases, so a refusal comes from the arguments and not from a
    // missing or faulty source. The missing-file case names another file.
    source("f.src", one_line);
    for (const ArgumentCase &c : argument_cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = store(c.args, c.input);
        EXPECT_EQ(run.exit_code, c.exit_code);
        EXPECT_EQ(run.err, banner + c.err);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(programs().empty());
    }
}

TEST_F(StoreCli, AcceptedOptionValues)
{
    // Lower case compiles only in space-dependent mode, as LineErrors shows with the same kind of
    // line. An exit code of 0 therefore proves that -s or --sd took effect, not merely that it was
    // accepted.
    source("f.src", "print 1\n");
    // The first two rows hold the lowest and highest accepted values, once in short and once in
    // long form. The third row requires only that its options be accepted.
    const std::vector<std::vector<std::string>> accepted = {
        {"-n", "-s", "-t", "0", "-f", "1", "-i", "1", "-r", "0", "f.src"},
        {"-n", "--sd", "--tab", "20", "--fline", "32767", "--inc", "100", "--rev", "2", "f.src"},
        {"-n", "-s", "-w", "z3", "-c", "roman8", "--charset", "--border", "f.src"},
        {"f.src", "-n", "-s"},  // options after the operand
    };
    for (const auto &args : accepted) {
        SCOPED_TRACE(testing::PrintToString(args));
        const ToolRun run = store(args);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.err, banner + no_file);
    }
}

// ---- Numbering, directives and segments, seen through the segment list ----------------------

struct ListingCase {
    const char *name;
    // Inserted between "-n -l" and the file name.
    std::vector<std::string> options;
    const char *source;
    // The output before the segment table. Each segment opens with an empty line, hence the
    // leading newline and the gap before each SUB.
    const char *listing;
};

// An unnumbered line gets the previous number plus the increment: -f 100 -i 10 gives 100 and 110.
// $LINE200,5 gives 200 and 205, while $LINE100 without an increment steps by 10, not by the
// default of 1. Tabs go to the next multiple of the width: after "10" a tab adds six blanks with
// width 8, two with width 4 and one with width 3. A one-line DEF FN stays in the current segment,
// while one with a body opens its own. In the 510-character case the trailing blanks count towards
// the length but are not listed.
const ListingCase listing_cases[] = {
    {"unnumbered lines count from 1", {}, "PRINT 1\nPRINT 2\n", "\n1 PRINT 1\n2 PRINT 2\n"},
    {"first line and increment",
     {"-f", "100", "-i", "10"},
     "PRINT 1\nPRINT 2\n",
     "\n100 PRINT 1\n110 PRINT 2\n"},
    {"a first numbered line with any increment",
     {"-i", "10"},
     "10 PRINT 1\nPRINT 2\n",
     "\n10 PRINT 1\n20 PRINT 2\n"},
    {"$LINE with and without increment",
     {},
     "PRINT 1\n$LINE100\nPRINT 2\nPRINT 3\n$LINE200,5\nPRINT 4\nPRINT 5\n",
     "\n1 PRINT 1\n100 PRINT 2\n110 PRINT 3\n200 PRINT 4\n205 PRINT 5\n"},
    {"$LINE inserts lines between others",
     {},
     "10 PRINT 1\n30 PRINT 3\n$LINE20\nPRINT 2\n",
     "\n10 PRINT 1\n20 PRINT 2\n30 PRINT 3\n"},
    {"SUB and multi-line DEF FN open segments",
     {},
     "10 PRINT 1\nSUB Calc(X)\nPRINT X\nSUBEND\nDEF FNA(X)=X*2\nDEF FNB(Y)\nRETURN Y\nFNEND\n",
     "\n10 PRINT 1\n\n11 SUB Calc(X)\n12 PRINT X\n13 SUBEND\n14 DEF FNA(X)=X*2\n\n15 DEF "
     "FNB(Y)\n16 RETURN Y\n17 FNEND\n"},
    {"CR LF line ends", {}, "10 PRINT 1\r\n20 PRINT 2\r\n", "\n10 PRINT 1\n20 PRINT 2\n"},
    {"a tab reaches the next multiple of 8",
     {},
     "10\tPRINT 1\n\tPRINT 2\n",
     "\n10      PRINT 1\n11      PRINT 2\n"},
    {"$TAB sets the tab width", {}, "$TAB4\n10\tPRINT 1\n", "\n10  PRINT 1\n"},
    {"-t sets the tab width", {"-t", "3"}, "10\tPRINT 1\n", "\n10 PRINT 1\n"},
    {"510 characters are a line",
     {},
     "10 PRINT 1"
     "                                                  "
     "                                                                                             "
     "       "
     "                                                                                             "
     "       "
     "                                                                                             "
     "       "
     "                                                                                             "
     "       "
     "                                                  \n",
     "\n10 PRINT 1\n"},
    {"space-dependent mode", {"-s"}, "10 print 1\n", "\n10 PRINT 1\n"},
    {"function and context words",
     {},
     "10 A=ABS(B)+LEN(C$)\n20 PRINT TAB(5);A\n",
     "\n10 A=ABS(B)+LEN(C$)\n20 PRINT TAB(5);A\n"},
};

TEST_F(StoreCli, Listing)
{
    for (const ListingCase &c : listing_cases) {
        SCOPED_TRACE(c.name);
        source("f.src", c.source);
        // -l prints the listing and -n keeps the cases from leaving program files, which also
        // makes the "no output" line the expected message.
        std::vector<std::string> args = {"-n", "-l"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("f.src");
        const ToolRun run = store(args);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.err, banner + no_file);
        EXPECT_EQ(listing(run.out), c.listing);
    }
}

TEST_F(StoreCli, SegmentListAtEmptyLinesAndAtTheEnd)
{
    // The empty line takes no number, so SUB X becomes 11, directly after 10.
    source("f.src", "10 PRINT 1\n\nSUB X\nSUBEND\n");
    // With -l given twice a list appears at the empty source line, holding what has been read so
    // far, and another at the end with the complete program.
    const ToolRun run = store({"-n", "-l", "-l", "f.src"});
    EXPECT_EQ(run.exit_code, 0);
    const std::string table_head =
        "\nSEGMENT-LIST\nType/Name            Address    Line  Code  Sym\n"
        "-------------------- ---------- ----- ----- -----\n";
    // Addresses differ from run to run, so each is replaced by a fixed word before the whole
    // output is compared.
    EXPECT_EQ(std::regex_replace(run.out, std::regex("0x[0-9a-f]+"), "ADDRESS"),
              "\n10 PRINT 1\n" + table_head +
                  "main                 ADDRESS    10    12    12\n\n"
                  "\n10 PRINT 1\n\n11 SUB X\n12 SUBEND\n" +
                  table_head +
                  "main                 ADDRESS    10    12    12\n"
                  "SUB X                ADDRESS    11    18     6\n\n");
}

// ---- Line errors -------------------------------------------------------------------------
//
// Run without -n: after any error no program file may be left.

struct ErrorCase {
    const char *name;
    std::vector<std::string> options;
    // A std::string rather than a literal, because some sources are put together from repeated
    // characters.
    std::string source;
    std::string err;  // after the banner, before the summary
    // Given separately from the messages because in the long form one error takes several lines.
    int count;        // errors in the summary
};

// Each tab widens to 8 columns, so 63 of them make 504 and "PRINT 1" brings the line to 511, one
// over the limit of 510. Unexpanded the line has just 70 characters, so it is the check after
// expansion that refuses it.
const std::string tabs63(63, '\t');
// With the 8 characters of "10 PRINT" this makes 511, one too many; the case with 502 blanks makes
// 510 and passes, its CR not being counted. Both strings must be defined before error_cases, which
// uses them during initialisation.
const std::string blanks503(503, ' ');

// Places in messages count source lines, not program line numbers: directives count, and an
// overlong line counts once however long it is. "# 40 main.src" gives the next source line the
// number 40 and a new file name, so the two errors after it are at 40 and 41. Several cases put a
// second error behind the first to prove that reading resumed at the right line. In the long form
// the caret stands under the opening quote: after 9 columns for "10 PRINT ", after 14 for a tab
// and "PRINT ".
const ErrorCase error_cases[] = {
    {"lines out of order",
     {"-e"},
     "20 PRINT\n10 PRINT\n",
     "store: f, line 2: LINE NUMBERS NOT IN ORDER\n",
     1},
    {"a duplicate number",
     {"-e"},
     "10 PRINT\n$LINE10\nPRINT\n",
     "store: f, line 3: DUPLICATE LINE NUMBER\n",
     1},
    {"# names the line and the file",
     {"-e"},
     "10 PRINT 1\n# 40 main.src\nPRINT \"x\nPRINT \"y\n",
     "store: main.src, line 40: MISSING QUOTE\nstore: main.src, line 41: MISSING QUOTE\n",
     2},
    {"# without a name keeps the file",
     {"-e"},
     "# 7\nPRINT \"x\n",
     "store: f, line 7: MISSING QUOTE\n",
     1},
    {"bad directives",
     {"-e"},
     "#x\n$FOO\n$LINE0\n$LINE5,101\n$TAB21\n$line5\n# -3\n",
     "store: f, line 1: Unknown control directive\nstore: f, line 2: Unknown control directive\n"
     "store: f, line 3: Bad line number\nstore: f, line 4: Bad line increment\n"
     "store: f, line 5: Bad tab width\nstore: f, line 6: Unknown control directive\n"
     "store: f, line 7: Bad line number\n",
     7},
    {"a last line without a newline",
     {"-e"},
     "10 PRINT 1\n20 PRINT 2",
     "store: f, line 2: Line too long\n",
     1},
    {"511 characters: the whole line is passed over",
     {"-e"},
     "10 PRINT" + blanks503 + "\n20 PRINT \"x\n",
     "store: f, line 1: Line too long\nstore: f, line 2: MISSING QUOTE\n",
     2},
    {"a line longer than a block of input is passed over up to its newline",
     {"-e"},
     "10 PRINT 1\n" + std::string(100000, 'X') + "\r\n20 PRINT \"x\n",
     "store: f, line 2: Line too long\nstore: f, line 3: MISSING QUOTE\n",
     2},
    {"510 characters and a CR fit",
     {"-e"},
     "10 PRINT" + std::string(502, ' ') + "\r\n20 PRINT \"x\n",
     "store: f, line 2: MISSING QUOTE\n",
     1},
    {"too long after tab expansion",
     {"-e"},
     tabs63 + "PRINT 1\n",
     "store: f, line 1: Line too long (after Tab expansion)\n",
     1},
    {"tabs stay with width 0",
     {"-e", "-t", "0"},
     "\t10 PRINT\n",
     "store: f, line 1: IMPROPER CHARACTER\n",
     1},
    {"automatic numbers stop at 32767",
     {"-e", "-f", "32767"},
     "PRINT 1\nPRINT 2\n",
     "store: f, line 2: IMPROPER LINE NUMBER\n",
     1},
    {"a SUB between lines",
     {"-e"},
     "10 PRINT\n20 PRINT\n$LINE15\nSUB X\n",
     "store: f, line 4: SEGMENT CHANGE NOT ALLOWED HERE\n",
     1},
    {"a line number alone", {"-e"}, "10\n", "store: f, line 1: SYNTAX ERROR\n", 1},
    {"lower case without -s", {"-e"}, "10 print 1\n", "store: f, line 1: IMPROPER CHARACTER\n", 1},
    {"long form: line, caret, message, place",
     {},
     "10 PRINT \"x\n",
     "10 PRINT \"x\n         ^\nMISSING QUOTE\nstore: f, line 1\n",
     1},
    {"long form: the caret after tab expansion",
     {},
     "\tPRINT \"x\n",
     "        PRINT \"x\n              ^\nMISSING QUOTE\nstore: f, line 1\n",
     1},
    {"long form: read errors have no caret",
     {},
     "$FOO\n",
     "$FOO\nUnknown control directive\nstore: f, line 1\n",
     1},
};

TEST_F(StoreCli, LineErrors)
{
    for (const ErrorCase &c : error_cases) {
        SCOPED_TRACE(c.name);
        source("f.src", c.source);
        std::vector<std::string> args = c.options;
        args.push_back("f.src");
        const ToolRun run = store(args);
        EXPECT_EQ(run.exit_code, 1);
        // An exact match, so an additional message or a wrong count fails the case as well.
        EXPECT_EQ(run.err, banner + c.err + errors_summary(c.count));
        EXPECT_TRUE(programs().empty());
    }
}

// ---- Traces ----------------------------------------------------------------------------------

TEST_F(StoreCli, Traces)
{
    source("f.src", one_line);
    // The words expected for one_line. --hex and -d must both print this same row, so it changes
    // together with one_line.
    const std::string words = "000a 040d 06b4 0876 8000 8003 0872 8006 79ed 0896 8009 79f1 08c0 \n";
    EXPECT_EQ(store({"-n", "-v", "f.src"}).out, one_line);
    EXPECT_EQ(store({"-n", "--hex", "f.src"}).out, std::string("\n") + one_line + words);
    const ToolRun debug = store({"-n", "-d", "f.src"});
    // rfind with position 0 can match only at the very start, so this asks whether the output
    // begins with the listed line. The debug trace prints more than --hex does, so the words are
    // merely searched for.
    EXPECT_EQ(debug.out.rfind(std::string("\n") + one_line, 0), 0u) << debug.out;
    EXPECT_NE(debug.out.find(words), std::string::npos) << debug.out;
    // Part of the trace a Bison parser writes in debug mode; it goes to standard error, apart from
    // the tool's own trace.
    EXPECT_NE(debug.err.find("Reducing stack by rule"), std::string::npos);
}

TEST_F(StoreCli, PasswordNeverInTraces)
{
    source("f.src", one_line);
    // All the traces are switched on together, with revision 2 because a password is refused
    // without it. The exit code check matters: a run refused early would print no password either
    // and prove nothing.
    const ToolRun run = store({"-r", "2", "-p", "Sesame42", "-d", "-h", "-v", "-l", "f.src"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out.find("Sesame42"), std::string::npos);
    EXPECT_EQ(run.err.find("Sesame42"), std::string::npos);
}

// ---- Program files ------------------------------------------------------------------------

struct StoreGoldenCase {
    std::vector<std::string> args;
    const char *input;
    // Relative to the test's directory, and the only program file that may exist after the run.
    const char *output;
    // The name handed to golden().
    const char *golden;
};

// Several rows lead to one image on purpose. The secured image must come out the same whether the
// password is an argument, a line of standard input ending in CR LF, or the first line of a
// standard input whose remainder is the source. The last row has a dot in its directory but none
// in its file name, so .PROG must be appended rather than put in place of ".old/prog".
const StoreGoldenCase store_golden_cases[] = {
    {{"f.src"}, "", "f.PROG", "classic revision 0"},
    {{"-r", "1", "f.src"}, "", "f.PROG", "classic revision 1"},
    {{"-r", "2", "f.src"}, "", "f.PROG", "tagged, revision A.06.00"},
    {{"--rev", "2", "-b", "f.src"}, "", "f.PROG", "tagged, little-endian"},
    {{"-r", "2", "-p", "secret", "f.src"}, "", "f.PROG", "tagged, secured"},
    {{"-r", "2", "--pswd", "-", "f.src"}, "secret\r\n", "f.PROG", "tagged, secured"},
    {{"-r", "2", "-p", "-", "-o", "out", "-"},
     "secret\n10 A=B+C*D\n",
     "out.PROG",
     "tagged, secured"},
    {{"-o", "out", "-"}, one_line, "out.PROG", "classic revision 0"},
    {{"-o", "sub/out", "f.src"}, "", "sub/out.PROG", "classic revision 0"},
    {{"dir/prog.src"}, "", "dir/prog.PROG", "classic revision 0"},
    {{"dir.old/prog"}, "", "dir.old/prog.PROG", "classic revision 0"},
};

TEST_F(StoreCli, ProgramFiles)
{
    for (const StoreGoldenCase &c : store_golden_cases) {
        // Uses the first argument as a label, so each row needs at least one.
        SCOPED_TRACE(c.args.front() + " " + c.output);
        // programs() returns a finished list, so files can be removed while looping over it.
        // Without this, the output of an earlier row would spoil the check for exactly one
        // program.
        for (const std::string &old : programs())
            fs::remove(m_dir / old);
        // source() makes the directories of the inputs, but no input lies in sub, where one row
        // sends its output.
        fs::create_directories(m_dir / "sub");
        for (const char *name : {"f.src", "dir/prog.src", "dir.old/prog"})
            source(name, one_line);
        const ToolRun run = store(c.args, c.input);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.err, banner);
        EXPECT_EQ(programs(), std::vector<std::string>{c.output});
        EXPECT_EQ(hex(read_bytes(m_dir / c.output)), hex(golden(c.golden)));
    }
}

// The name in messages: the input path less its extension, the operand itself with -o, or
// "stdin".
TEST_F(StoreCli, FileNameInMessages)
{
    const std::string bad = "10 PRINT \"x\n";
    source("dir.old/prog.src", bad);
    const std::string tail = ", line 1: MISSING QUOTE\n" + errors_summary(1);
    EXPECT_EQ(store({"-e", "dir.old/prog.src"}).err, banner + "store: dir.old/prog" + tail);
    // With -o the operand keeps its ".src" in messages; in the run above, without -o, it is
    // dropped.
    EXPECT_EQ(store({"-e", "-o", "out", "dir.old/prog.src"}).err,
              banner + "store: dir.old/prog.src" + tail);
    // Reading standard input normally demands -o, but -n lifts that because nothing is written.
    EXPECT_EQ(store({"-e", "-n", "-"}, bad).err, banner + "store: stdin" + tail);
    const ToolRun from_stdin = store({"-n", "-"}, one_line);
    EXPECT_EQ(from_stdin.exit_code, 0);
    EXPECT_EQ(from_stdin.err, banner + no_file);
}

TEST_F(StoreCli, ByteOrderOfTheClassicFormat)
{
    source("f.src", one_line);
    // No -r, so this is revision 0, where -b is refused; store_golden_cases has -b succeeding with
    // revision 2. The exit code is 1 rather than 2 because the failure comes from storing the
    // program and not from the argument checks.
    const ToolRun run = store({"-b", "f.src"});
    EXPECT_EQ(run.exit_code, 1);
    // regex_match must cover all the text after the banner. Only the two fields of the details
    // line are left open by the pattern.
    EXPECT_TRUE(std::regex_match(run.err.substr(banner.size()),
                                 std::regex("Given byte order not supported for this format\n"
                                            "Err details: \\S+ \\d+\n"
                                            "store: Unable to store program\n")))
        << run.err;
    EXPECT_TRUE(programs().empty());
}

// The output file would be the input file: refused, unless nothing is written.
TEST_F(StoreCli, OutputIsNotTheInput)
{
    source("x.PROG", one_line);
    source("f.src", one_line);
    // f.src would be stored as f.PROG, which here leads back to f.src. The names differ, so
    // comparing paths as text would miss it; the tool has to recognise the same file.
    fs::create_symlink("f.src", m_dir / "f.PROG");
    const std::string refused = banner + "store: The output file would replace the input file\n";
    // The first element spells out its type because the type of the list is deduced from it; the
    // bare braces after it could not supply one.
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"x.PROG"}, {"-o", "x", "x.PROG"}, {"f.src"}}) {
        SCOPED_TRACE(args.back());
        const ToolRun run = store(args);
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.err, refused);
    }
    // Here the input has no name at all. Only the open descriptor shows that standard input is the
    // file that -o x would write.
    const int input = open((m_dir / "x.PROG").c_str(), O_RDONLY | O_CLOEXEC);
    const ToolRun from_stdin = run_tool_with_stdin("store", {"-o", "x", "-"}, m_dir.path(), input);
    close(input);
    EXPECT_EQ(from_stdin.exit_code, 2);
    EXPECT_EQ(from_stdin.err, refused);
    // Both files must still hold their source: the refusal has to come before an output file is
    // opened or replaced.
    EXPECT_EQ(read_bytes(m_dir / "x.PROG"), one_line);
    EXPECT_EQ(read_bytes(m_dir / "f.src"), one_line);
    // The same operand as in the first refused run, accepted now because -n writes nothing.
    EXPECT_EQ(store({"-n", "x.PROG"}).exit_code, 0);
}

// A write that fails says so, exits 1, and leaves the old program and no other file.
TEST_F(StoreCli, FailedWriteKeepsTheOldProgram)
{
    // The image of ten lines is larger than the limit, the messages are not.
    std::string ten_lines;
    // No line numbers are needed, since the tool numbers the lines itself.
    for (int i = 0; i < 10; ++i)
        ten_lines += "A=B+C*D\n";
    source("f.src", ten_lines);
    source("f.PROG", "old program");
    // The limit makes the write fail part way, after the output has been started. This is the case
    // in which a half-written program or a leftover temporary file could appear.
    const ToolRun too_large = store({"f.src"}, "", ToolLimits{200});
    EXPECT_EQ(too_large.exit_code, 1);
    EXPECT_EQ(too_large.err, banner + "f.PROG: File too large\nstore: Unable to store program\n");
    EXPECT_EQ(read_bytes(m_dir / "f.PROG"), "old program");
    // Looks at the whole directory and not just at .PROG files, so a temporary file of whatever
    // name would be seen.
    EXPECT_EQ(m_dir.entries(), (std::vector<std::string>{"f.PROG", "f.src"}));

    // No file can be created under /proc, so this run fails when the output is created rather than
    // while it is written.
    const ToolRun nowhere = store({"-o", "/proc/self/x", "f.src"});
    EXPECT_EQ(nowhere.exit_code, 1);
    EXPECT_EQ(nowhere.err,
              banner +
                  "/proc/self/x.PROG: No such file or directory\nstore: Unable to store program\n");

    // The old file has to go first, since create_symlink fails if the name exists.
    fs::remove(m_dir / "f.PROG");
    fs::create_symlink("/dev/full", m_dir / "f.PROG");
    const ToolRun device = store({"f.src"});
    EXPECT_EQ(device.exit_code, 1);
    EXPECT_EQ(device.err, banner + "f.PROG: Invalid argument\nstore: Unable to store program\n");
    // The link itself must survive; replacing it with a regular file would also count as losing
    // what was there.
    EXPECT_TRUE(fs::is_symlink(m_dir / "f.PROG"));
    EXPECT_EQ(m_dir.entries(), (std::vector<std::string>{"f.PROG", "f.src"}));
}

// Verbose lines that cannot be written make the run a failure, though the program is stored.
TEST_F(StoreCli, VerboseOutputThatCannotBeWrittenIsAFailure)
{
    // Without the device the child could not set up its standard output and would exit with 127,
    // which says nothing about the tool.
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    source("f.src", one_line);
    const auto [code, err] = run_on_full_output("store", {"-v", "f.src"}, m_dir.path());
    EXPECT_EQ(code, 1);
    EXPECT_EQ(err, banner + "store: Unable to write to standard output\n");
    // f.PROG is expected even though the run failed, because the lost output was the echo and not
    // the program.
    EXPECT_EQ(m_dir.entries(), (std::vector<std::string>{"f.PROG", "f.src"}));
}

// An output name as long as the directory allows is written, temporary name and all.
TEST_F(StoreCli, OutputNameAtTheLengthLimit)
{
    source("f.src", one_line);
    // Where NAME_MAX is 255 this is 250 letters, and ".PROG" fills the name to exactly 255. A
    // temporary name made by adding to the full output name would be too long to create.
    const std::string name(NAME_MAX - std::strlen(".PROG"), 'p');
    const ToolRun run = store({"-o", name, "f.src"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(m_dir.entries(), (std::vector<std::string>{"f.src", name + ".PROG"}));
}

// A store ended by a signal at any moment leaves the old program file or the new one, and
// no temporary file.
TEST_F(StoreCli, SignalLeavesNoTemporaryFile)
{
    // A thousand lines give an image of more than 10000 bytes, which the size check below can tell
    // from the 11 bytes of "old program" and from a file cut short early.
    std::string text;
    for (int n = 1; n <= 1000; ++n)
        text += std::to_string(n) + " A=B+C*D\n";
    source("f.src", text);
    source("f.PROG", "old program");
    const std::string program = fs::absolute(tool_path("store"));
    // Fifteen runs with delays from 0 to 1120 ms, so the signals arrive at different stages of the
    // work. f.PROG is not reset between runs: once one of them finishes, later ones start from the
    // new program, and the check accepts either content.
    for (int delay_ms = 0; delay_ms < 1200; delay_ms += 80) {
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0 && dup2(null, STDOUT_FILENO) >= 0 && dup2(null, STDERR_FILENO) >= 0 &&
                chdir(m_dir.path().c_str()) == 0)
                execl(program.c_str(), "store", "f.src", static_cast<char *>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        const int signals[] = {SIGINT, SIGTERM, SIGHUP};
        // The three signals take turns: 0 ms sends SIGINT, 80 SIGTERM, 160 SIGHUP, 240 SIGINT
        // again. A child that has already finished stays a zombie until waitpid, so its pid cannot
        // have passed to another process.
        kill(pid, signals[(delay_ms / 80) % 3]);
        int status = 0;
        // The status is not examined, since both a normal end and an end by signal are allowed.
        // The wait ensures that the child is gone before its files are checked.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_EQ(m_dir.entries(), (std::vector<std::string>{"f.PROG", "f.src"})) << delay_ms;
        const std::string bytes = read_bytes(m_dir / "f.PROG");
        EXPECT_TRUE(bytes == "old program" || bytes.size() > 10000) << delay_ms;
    }
}

// ---- The password's argument -----------------------------------------------------------------

// The command line of a running child of this process whose arguments include marker.
std::string child_command_line(const std::string &marker)
{
    for (const auto &entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // Most entries of /proc are not processes, and a process may end during the scan; either
        // way there is no line to read and the entry is passed over. The command name stands in
        // parentheses and may itself contain blanks or parentheses, so parsing starts after the
        // last one.
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        char state;
        int parent = 0;
        // The two fields after the name are the state and the parent's pid. Requiring this process
        // as parent ignores an unrelated process that happens to carry the same marker.
        if (std::sscanf(line.c_str() + line.rfind(')') + 1, " %c %d", &state, &parent) != 2 ||
            parent != getpid())
            continue;
        std::ifstream cmdline(entry.path() / "cmdline");
        // The arguments in cmdline are separated by null bytes, so the file is read whole by
        // iterators and a marker may contain a null byte. The extra parentheses keep this from
        // being parsed as a function declaration.
        std::string args((std::istreambuf_iterator<char>(cmdline)),
                         std::istreambuf_iterator<char>());
        if (args.find(marker) != std::string::npos)
            return args;
    }
    return {};
}

// While store waits for its source, its argument vector no longer holds the password.
TEST_F(StoreCli, PasswordArgumentIsWiped)
{
    int source_pipe[2];
    // O_CLOEXEC keeps the tool from inheriting the write end across exec. Holding it, the tool
    // would never see the end of its own input.
    ASSERT_EQ(pipe2(source_pipe, O_CLOEXEC), 0);
    std::string seen;
    // Needs its own thread because the call that runs the tool returns only when the tool ends,
    // and the tool is waiting for the source this thread supplies.
    std::thread feeder([&] {
        // A bound on the polling. When it runs out the source is sent all the same, so the run
        // ends and the checks on seen fail instead of the test hanging.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < give_up) {
            // The null byte makes the marker match a whole argument, "marker-out" and not a longer
            // name starting with it.
            seen = child_command_line(std::string("marker-out") + '\0');
            // Right after exec the password is still in the argument vector, so one sighting of it
            // is no failure. Polling goes on until the command line is found without it.
            if (!seen.empty() && seen.find("Sesame42") == std::string::npos)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(write(source_pipe[1], one_line, std::strlen(one_line)),
                  ssize_t(std::strlen(one_line)));
        // Closing the write end gives the tool its end of input; without that it would wait for
        // more source.
        close(source_pipe[1]);
    });
    const ToolRun run =
        run_tool_with_stdin("store", {"-r", "2", "-p", "Sesame42", "-o", "marker-out", "-"},
                            m_dir.path(), source_pipe[0]);
    close(source_pipe[0]);
    // The feeder writes seen, so it must have finished before the checks below read it.
    feeder.join();
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_FALSE(seen.empty());
    EXPECT_EQ(seen.find("Sesame42"), std::string::npos);
    // Compares sizes only, because the golden image was secured with another password and its
    // bytes need not match.
    EXPECT_EQ(read_bytes(m_dir / "marker-out.PROG").size(), golden("tagged, secured").size());
}

// ---- Typed input -----------------------------------------------------------------------------

// What the terminal's other end reads within the time, or until the text is seen.
std::string read_terminal(int master, const std::string &until, int timeout_ms)
{
    std::string seen;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    // Searches all the text gathered so far, since the wanted text may arrive split over several
    // reads.
    while (seen.find(until) == std::string::npos && std::chrono::steady_clock::now() < end) {
        pollfd ready{master, POLLIN, 0};
        // poll waits 50 ms at most, so the deadline is checked regularly. A timeout or an
        // interrupted wait simply leads to another round.
        if (poll(&ready, 1, 50) <= 0)
            continue;
        char buffer[256];
        const ssize_t got = read(master, buffer, sizeof buffer);
        // On Linux, reading the master fails once no process holds the other side open, so a tool
        // that has ended stops the loop before the deadline.
        if (got <= 0)
            break;
        seen.append(buffer, std::size_t(got));
    }
    return seen;
}

// Source typed at a terminal is echoed line by line as it is typed, not once a block is full.
TEST_F(StoreCli, TypedSourceIsEchoedLineByLine)
{
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    termios modes{};
    ASSERT_EQ(tcgetattr(slave, &modes), 0);
    modes.c_lflag &= ~tcflag_t(ECHO);  // only store's own echo comes back
    ASSERT_EQ(tcsetattr(slave, TCSANOW, &modes), 0);
    const std::string program = tool_path("store");
    const std::string dir = m_dir.path();
    const pid_t pid = fork();
    if (pid == 0) {
        // A new session detaches the child from the terminal the tests were started from.
        setsid();
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        if (chdir(dir.c_str()) == 0)
            execl(program.c_str(), program.c_str(), "-n", "-v", "-", static_cast<char *>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    // The child has its own copies. With the parent's closed, the tool's exit also ends reads on
    // the master.
    close(slave);
    const std::string first = "10 PRINT 1\n";
    // One short line and no end of input yet. If the tool held its output back until a block was
    // full, nothing would arrive and read_terminal would run into its ten seconds.
    ASSERT_EQ(write(master, first.data(), first.size()), ssize_t(first.size()));
    // The newline is left out of the search because a terminal normally turns it into CR LF on
    // output.
    const std::string echoed = read_terminal(master, "10 PRINT 1", 10000);
    EXPECT_NE(echoed.find("10 PRINT 1"), std::string::npos) << echoed;
    // The terminal's default end-of-input character. It acts as end of file only at the start of a
    // line, which holds here because the typed line ended with a newline.
    const char end_of_input = 4;  // Ctrl+D
    ASSERT_EQ(write(master, &end_of_input, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Closed only after the tool has ended, because closing the master earlier would hang up the
    // terminal it is reading from.
    close(master);
}

}  // namespace
