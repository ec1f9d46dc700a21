/*
 * Runs the ifacegen program as a child process in a temporary directory and compares its exit
 * code, both output streams and the glue file with exact texts. The IfacegenCli fixture owns the
 * directory and starts the tool; each test gets a new fixture, so no file carries over. Two
 * parameterized suites build on it: one compares whole glue files with stored ones, the other goes
 * through the cli_cases table. The single tests between them cover what the table cannot express,
 * such as standard input, an earlier output file, a size limit and the environment.
 */
#include "run_tool.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Heads the listing on standard output. It also appears without -l as soon as an error has to be
// reported; a run that succeeds without -l prints nothing there.
const std::string page_header = "PAGE  1    KESTREL DLL INTERFACE PROCESSOR B.07.00\n\n";
// Follows the last error message, also when the only error is that no DLL function was found.
const std::string failed = "\n*** Preceding errors -- compilation failed\n";
// Expected only with -l, after the listed source.
const std::string succeeded = "\nNumber of error messages: 0\n\n*** Compilation succeeded\n";
// Expected on standard error together with exit code 2, alone or after a message about the option
// at fault.
const std::string usage = "usage: ifacegen [options] {-|files ...}\n"
                          "options:\n"
                          " -help   = show usage (this list)\n"
                          " -l      = output source listing\n"
                          " -o file = output file name, default is stdout\n"
                          "Specifying input file '-' will force reading from stdin\n"
                          "\n";

// Used both to read a file in the test and to name a header for the tool. The tool runs in the
// temporary directory, so a relative KEST_SOURCE_DIR would point somewhere else for it.
std::string golden(const std::string &name)
{
    const char *source = std::getenv("KEST_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/ifacegen/golden/" + name;
}

// A declaration of f and the function table when f is all that was found.
const std::string f_decl = "KsInt KsDLL f(KsInt a);\n";
// Holds the table from its opening to the closing { 0L }. A second function would put a row in
// between and the text would not be found, so a match also proves that a hidden declaration was
// left out.
const std::string only_f = "KsFuncList[] = {\n { \"f\",\t0, 1 },\n { 0L }\n};\n";

// The names are relative to the temporary directory, where the tests write in.h and look for
// glue.c.
const std::vector<std::string> to_glue = {"-o", "glue.c", "in.h"};
const std::vector<std::string> two_files = {"-o", "glue.c", "in.h", "second.h"};

// Makes a parameter list with distinct names: 2 gives "KsInt a1, KsInt a2". Distinct names matter,
// since a repeated one is an error of its own and would hide the limit on the count.
std::string arguments(int count)
{
    std::string list;
    for (int n = 1; n <= count; ++n)
        list += (n > 1 ? ", KsInt a" : "KsInt a") + std::to_string(n);
    return list;
}

class IfacegenCli : public testing::Test {
protected:
    // Without limits the tool runs under the defaults of ToolLimits; only the failed-write test
    // passes its own.
    ToolRun ifacegen(const std::vector<std::string> &args, const ToolLimits &limits = {})
    {
        return run_tool("ifacegen", args, m_dir.path(), limits);
    }

    TempDir m_dir;
};

// ---- The glue text ----------------------------------------------------------------------

class IfacegenGolden : public IfacegenCli, public testing::WithParamInterface<const char *> {};

TEST_P(IfacegenGolden, WritesTheGlueOfTheHeader)
{
    const std::string name = GetParam();
    // The output must be called glue.c, because that name stands in the title comment of each
    // stored file and is part of the comparison.
    const ToolRun run = ifacegen({"-o", "glue.c", golden(name + ".h")});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "");
    // The banner goes to standard error even when all is well, so it is the whole of that stream
    // here.
    EXPECT_EQ(run.err, tool_banner("IFACEGEN"));
    EXPECT_EQ(read_bytes(m_dir / "glue.c"), read_bytes(golden(name + ".c")));
}

// Each name needs a pair of files in the golden directory, the header and the glue expected from
// it.
INSTANTIATE_TEST_SUITE_P(Headers, IfacegenGolden,
                         testing::Values("fg", "printf", "no_args", "string_array"));

// The header repeats an argument name in read_line and declares open_file twice, with good
// declarations around them. The listing has to go on past the first error to show the second.
TEST_F(IfacegenCli, ListingShowsEveryLineErrorsAndTheSummary)
{
    const ToolRun run = ifacegen({"-l", "-o", "glue.c", golden("two_errors.h")});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, read_bytes(golden("two_errors.out")));
    EXPECT_FALSE(file_exists(m_dir / "glue.c"));
}

TEST_F(IfacegenCli, WithoutOutputFileTheGlueGoesToStandardOutput)
{
    std::string expected = read_bytes(golden("no_args.c"));
    // The output name is all that may differ. The first "glue.c" is the one in the title comment,
    // and 6 is its length.
    expected.replace(expected.find("glue.c"), 6, "(stdout)");
    const ToolRun run = ifacegen({golden("no_args.h")});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, expected);
}

// ---- Standard input -------------------------------------------------------------------------

TEST_F(IfacegenCli, StandardInputGivesTheSameGlue)
{
    // Opened by the test and lent to the child as its standard input; the test closes its own
    // descriptor after the run.
    const int input = open(golden("fg.h").c_str(), O_RDONLY);
    const ToolRun run = run_tool_with_stdin("ifacegen", {"-o", "glue.c", "-"}, m_dir.path(), input);
    close(input);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(read_bytes(m_dir / "glue.c"), read_bytes(golden("fg.c")));
}

TEST_F(IfacegenCli, StandardInputIsNamedStdinInMessages)
{
    // A directory can be opened for reading but not read, so the error comes up at the first read,
    // when the tool has no file name to show but "stdin".
    const int input = open(m_dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    const ToolRun run = run_tool_with_stdin("ifacegen", {"-o", "glue.c", "-"}, m_dir.path(), input);
    close(input);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, tool_banner("IFACEGEN") + "stdin: Is a directory\n");
    EXPECT_FALSE(file_exists(m_dir / "glue.c"));
}

// ---- The output file --------------------------------------------------------------------------

TEST_F(IfacegenCli, ErrorsLeaveAnEarlierOutputFileAsItWas)
{
    write_bytes(m_dir / "glue.c", "earlier glue");
    // Variable arguments without a parameter before them are a syntax error, which makes this a
    // short header that must fail.
    write_bytes(m_dir / "in.h", "KsInt KsDLL h(...);\n");
    EXPECT_EQ(ifacegen(to_glue).exit_code, 1);
    EXPECT_EQ(read_bytes(m_dir / "glue.c"), "earlier glue");
    // The full list of entries shows that no temporary file stays behind next to the two that were
    // there.
    EXPECT_EQ(m_dir.entries(), (std::vector<std::string>{"glue.c", "in.h"}));
}

TEST_F(IfacegenCli, GlueReplacesAnEarlierOutputFile)
{
    write_bytes(m_dir / "glue.c", "earlier glue");
    write_bytes(m_dir / "in.h", f_decl);
    EXPECT_EQ(ifacegen(to_glue).exit_code, 0);
    // Only the function table is looked for; the golden tests compare the complete text.
    EXPECT_NE(read_bytes(m_dir / "glue.c").find(only_f), std::string::npos);
    EXPECT_EQ(m_dir.entries(), (std::vector<std::string>{"glue.c", "in.h"}));
}

TEST_F(IfacegenCli, FailedWriteRemovesTheTemporaryFileAndKeepsTheOldOne)
{
    write_bytes(m_dir / "glue.c", "old");
    write_bytes(m_dir / "in.h", f_decl);
    // The title comment and the include line alone are longer than 100 bytes, so the write is
    // bound to fail part way.
    const ToolRun run = ifacegen(to_glue, {.file_size = 100});
    EXPECT_EQ(run.exit_code, 1);
    // The message names the file the user asked for and not the temporary one, and it goes to
    // standard output after the page header.
    EXPECT_EQ(run.out, page_header + "*** glue.c: File too large\n");
    // The old content survives only if the glue is written elsewhere first and takes its name
    // after a complete write.
    EXPECT_EQ(read_bytes(m_dir / "glue.c"), "old");
    EXPECT_EQ(m_dir.entries(), (std::vector<std::string>{"glue.c", "in.h"}));
}

// ---- The parser trace ------------------------------------------------------------------------

class ScopedEnv {
public:
    // The value replaces one that is already set. Only the pointer to the name is kept, so the
    // name must outlive the object; a literal does.
    ScopedEnv(const char *name, const char *value) : m_name(name) { setenv(name, value, 1); }
    // Removes the variable and does not bring back an earlier value, so after the scope it is
    // unset in any case.
    ~ScopedEnv() { unsetenv(m_name); }
    // A copy would unset the variable when it goes, while the first object still counts on it.
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *m_name;
};

// The child inherits the environment of the test. The option alone and YYDEBUG=1 alone both turn
// the trace on; with -d and YYDEBUG=0 together there is none, so the environment wins.
TEST_F(IfacegenCli, TraceFromOptionOrEnvironmentWhichPrevails)
{
    // A line of the Bison trace. The number is the rule's position in the grammar, so adding or
    // moving rules ahead of it changes this text.
    const std::string reduce_function = "Reducing stack by rule 6";
    write_bytes(m_dir / "in.h", f_decl);
    EXPECT_NE(ifacegen({"-d", "in.h"}).err.find(reduce_function), std::string::npos);
    EXPECT_NE(ifacegen({"--debug", "in.h"}).err.find(reduce_function), std::string::npos);
    // Needs YYDEBUG to be unset when the test starts, as a value from outside would reach the tool
    // here.
    EXPECT_EQ(ifacegen({"in.h"}).err, tool_banner("IFACEGEN"));
    {
        // The braces end this setting before the next one begins; without them the inner
        // destructor would run last and the two would overlap.
        const ScopedEnv env("YYDEBUG", "1");
        EXPECT_NE(ifacegen({"in.h"}).err.find(reduce_function), std::string::npos);
    }
    const ScopedEnv env("YYDEBUG", "0");
    EXPECT_EQ(ifacegen({"-d", "in.h"}).err, tool_banner("IFACEGEN"));
}

// ---- Inputs and their output ---------------------------------------------------------------

struct CliCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    std::string name;
    std::string input;  // in.h
    std::vector<std::string> args;
    // In this table 0 is success, 1 an error in the input or the files, and 2 a command line that
    // cannot be used.
    int exit_code;
    // Compared as a whole, so a case that expects nothing on standard output says so with an empty
    // string.
    std::string out;
    std::string err;          // after the banner
    // A part is enough for a match, so each case names just the lines it is about.
    std::string glue_part;    // what glue.c holds; empty: there is no glue.c
    // The default lets cases with one input leave it out; when empty, no second file is written.
    std::string second = "";  // second.h
};

// Built from page_header, f_decl and the other strings above, which must stay above: objects in
// one source file are initialized in the order of their definitions. Limits are tried on both
// sides where it matters: 50 arguments pass and 51 fail, and 2147483648 is one more than a 32-bit
// int holds. The text with a NUL byte is given its length, 21 characters, the NUL and 3 more, 25
// in all, because it would otherwise end at the NUL. Without -l only the faulty declaration is
// printed, and only the first error on it names the line.
const CliCase cli_cases[] = {
    // What the scanner does not see.
    {"KsDllInAStringIsNotSeen", "const char *s = \"KsDLL hidden(KsInt a)\";\n" + f_decl, to_glue, 0,
     "", "", only_f},
    {"EscapedQuoteKeepsTheStringOpen", "const char *s = \"\\\" KsDLL hidden(KsInt a)\";\n" + f_decl,
     to_glue, 0, "", "", only_f},
    {"KsDllInACommentIsNotSeen", "/* KsDLL hidden(KsInt a) */\n" + f_decl, to_glue, 0, "", "",
     only_f},
    {"KsDllInAnIfZeroBlockIsNotSeen", "#if 0\nKsInt KsDLL hidden(KsInt a);\n#endif\n" + f_decl,
     to_glue, 0, "", "", only_f},
    {"IfZeroWithBlanksAndTabs", "#  if\t0\nKsDLL hidden(KsInt a)\n# endif\n" + f_decl, to_glue, 0,
     "", "", only_f},
    {"IndentedIfZeroIsNotRecognised", " #if 0\n" + f_decl + "#endif\n", to_glue, 0, "", "", only_f},
    {"NestedIfZeroBlocksEndAtTheMatchingEndif",
     "#if 0\n#if 0\n#endif\nKsDLL hidden(KsInt a)\n#endif\n" + f_decl, to_glue, 0, "", "", only_f},
    {"NestedCommentsEndAtTheMatchingEnd",
     "/* outer /* inner */ KsDLL hidden(KsInt a) */\n" + f_decl, to_glue, 0, "", "", only_f},
    {"IfZeroInACommentOpensNoBlock", "/*\n#if 0\n*/\n" + f_decl, to_glue, 0, "", "", only_f},
    {"CommentInAnIfZeroBlockOpensNoComment", "#if 0\n/*\n#endif\n" + f_decl, to_glue, 0, "", "",
     only_f},
    {"IfdefInAnIfZeroBlockIsNotCounted", "#if 0\n#ifdef UNUSED\n#endif\n" + f_decl + "#endif\n",
     to_glue, 0, "", "", only_f},
    {"KsDllInsideALongerWordIsSeen", "KsInt EXPORT_KsDLL f(KsInt a);\n", to_glue, 0, "", "",
     only_f},
    // Scanning goes on in the declaration after a comment or a block inside it.
    {"CommentInsideADeclaration", "KsInt KsDLL f(KsInt a /* ) KsDLL */, KsReal b);\n", to_glue, 0,
     "", "", " f( int a, double b )\n"},
    {"IfZeroInsideADeclaration",
     "KsInt KsDLL f(KsInt a,\n#if 0\nKsInt hidden,\n#endif\nKsReal b);\n", to_glue, 0, "", "",
     " f( int a, double b )\n"},
    // The argument kinds and sizes.
    {"KindsOfIntRealCStringAndVariableArguments",
     "KsInt KsDLL f(KsInt a, KsReal *b, KsChar *c, ...);\n", to_glue, 0, "", "",
     "KsArgList[] = {\n"
     " { \"a\",\tKsArg_IntByValue\t, 0 },\n"
     " { \"b\",\tKsArg_RealByReference\t, 0 },\n"
     " { \"c\",\tKsArg_zString\t, 0 },\n"
     " { \"...\",\tKsArg_VarArg\t, 0 },\n"
     "};\n"},
    {"EveryArgumentForm",
     "KsInt KsDLL all(KsInt a, KsInt *b, KsInt c[3], KsReal d, KsReal *e, KsReal f[],\n"
     "                KsChar *g, KsString *h, KsString i[8]);\n",
     to_glue, 0, "", "",
     " all( int a, int *b, int *c, double d, double *e, double *f, char *g, KsString *h, "
     "KsString *i )\n"},
    {"ArraySizeIsZeroWhenNotGiven", "KsInt KsDLL g1(KsInt n[]);\nKsInt KsDLL g2(KsInt n[12]);\n",
     to_glue, 0, "", "",
     " { \"n\",\tKsArg_IntArray\t, 0 },\n"
     " { \"n\",\tKsArg_IntArray\t, 12 },\n"},
    {"FiftyArguments", "KsInt KsDLL f(" + arguments(50) + ");\n", to_glue, 0, "", "",
     " { \"f\",\t0, 50 },\n"},
    // Errors.
    {"FiftyOneArguments", "KsInt KsDLL f(" + arguments(51) + ");\n", to_glue, 1,
     page_header + "KsInt KsDLL f(" + arguments(51) +
         ");\n*** Maximum number of arguments exceeded in line 1\n" + failed,
     "", ""},
    {"ArraySizeBeyondAnInt", "KsInt KsDLL g(KsInt n[2147483648]);\n", to_glue, 1,
     page_header + "KsInt KsDLL g(KsInt n[2147483648]);\n*** Array size too large in line 1\n" +
         failed,
     "", ""},
    {"DuplicateFunction", f_decl + "KsInt KsDLL f(KsInt b);\n", to_glue, 1,
     page_header + "KsInt KsDLL f(KsInt b);\n*** Function name already defined in line 2\n" +
         failed,
     "", ""},
    {"DuplicateArgument", "KsInt KsDLL f(KsInt a, KsReal a);\n", to_glue, 1,
     page_header +
         "KsInt KsDLL f(KsInt a, KsReal a);\n*** Argument name already defined in line 1\n" +
         failed,
     "", ""},
    {"VariableArgumentsAloneAreASyntaxError", "KsInt KsDLL h(...);\n", to_glue, 1,
     page_header + "KsInt KsDLL h(...);\n*** syntax error in line 1\n" + failed, "", ""},
    {"FirstAndSecondErrorOnLineSeven",
     "/* 1 */\n/* 2 */\n/* 3 */\n/* 4 */\n/* 5 */\n/* 6 */\nKsInt KsDLL f(KsInt a, KsReal a +);\n",
     to_glue, 1,
     page_header +
         "KsInt KsDLL f(KsInt a, KsReal a +);\n"
         "*** Argument name already defined in line 7\n"
         "*** syntax error\n" +
         failed,
     "", ""},
    {"EndOfInputInsideADeclaration", "KsInt KsDLL f(KsInt a,\n", to_glue, 1,
     page_header + "KsInt KsDLL f(KsInt a,\n*** syntax error in line 1\n" + failed, "", ""},
    {"NulByteInADeclarationIsASyntaxError", std::string("KsInt KsDLL f(KsInt a\0);\n", 25), to_glue,
     1,
     page_header + std::string("KsInt KsDLL f(KsInt a\0);\n", 25) + "*** syntax error in line 1\n" +
         failed,
     "", ""},
    {"HeaderWithoutKsDll", "int plain(int a);\n", to_glue, 1,
     page_header + "No DLL functions found\n" + failed, "", ""},
    {"EmptyHeader", "", to_glue, 1, page_header + "No DLL functions found\n" + failed, "", ""},
    // Input lines.
    {"CarriageReturnBeforeLineEndIsDropped", "KsInt KsDLL h(...);\r\n", to_glue, 1,
     page_header + "KsInt KsDLL h(...);\n*** syntax error in line 1\n" + failed, "", ""},
    {"LongLineCountsAsOneLine", std::string(300, 'x') + "\nKsInt KsDLL h(...);\n", to_glue, 1,
     page_header + "KsInt KsDLL h(...);\n*** syntax error in line 2\n" + failed, "", ""},
    {"DeclarationAcrossThePiecesOfALongLine", std::string(250, ' ') + f_decl, to_glue, 0, "", "",
     only_f},
    {"ErrorOnALastLineWithoutLineEnd", "KsInt KsDLL h(...);", to_glue, 1,
     page_header + "KsInt KsDLL h(...);\n*** syntax error in line 1\n" + failed, "", ""},
    {"ListedLastLineWithoutLineEnd",
     "KsInt KsDLL f(KsInt a);",
     {"-l", "-o", "glue.c", "in.h"},
     0,
     page_header + f_decl + succeeded,
     "",
     only_f},
    {"LongOptions",
     f_decl,
     {"--list", "--outfile", "glue.c", "in.h"},
     0,
     page_header + f_decl + succeeded,
     "",
     only_f},
    // Several files.
    {"ErrorInTheFirstFileLeavesNoStateForTheSecond", "KsInt KsDLL f(KsInt a +\n", two_files, 1,
     page_header + "KsInt KsDLL f(KsInt a +\n*** syntax error in line 1\n" + failed, "", "",
     "KsInt KsDLL g(KsInt a);\n"},
    {"UnclosedCommentEndsWithItsFile", "/* never closed\n", two_files, 0, "", "", only_f, f_decl},
    {"UnclosedIfZeroEndsWithItsFile", "#if 0\n", two_files, 0, "", "", only_f, f_decl},
    {"LineNumbersCountFromOneInEachFile", f_decl, two_files, 1,
     page_header + "KsInt KsDLL f(KsInt b);\n*** Function name already defined in line 2\n" +
         failed,
     "", "", "\nKsInt KsDLL f(KsInt b);\n"},
    {"OptionsEndAtTheFirstOperand",
     f_decl,
     {"in.h", "-l"},
     1,
     "",
     "-l: No such file or directory\n",
     ""},
    // The command line and the files.
    {"UnreadableFile",
     f_decl,
     {"-o", "glue.c", "missing.h"},
     1,
     "",
     "missing.h: No such file or directory\n",
     ""},
    {"DirectoryAsInput", f_decl, {"-o", "glue.c", "."}, 1, "", ".: Is a directory\n", ""},
    {"OutputFileCannotBeCreated",
     f_decl,
     {"-o", "no/such/glue.c", "in.h"},
     1,
     page_header + "*** no/such/glue.c: No such file or directory\n"
                   "*** (FATAL) Unable to create output file\n",
     "",
     ""},
    {"NoOperand", f_decl, {"-l"}, 2, "", "ifacegen: no source file specified\n", ""},
    {"NoArgument", f_decl, {}, 2, "", usage, ""},
    {"HelpAsFirstArgument", f_decl, {"-help", "in.h"}, 2, "", usage, ""},
    {"UnknownOption",
     f_decl,
     {"-x", "in.h"},
     2,
     "",
     "ifacegen: invalid option -- 'x'\n" + usage,
     ""},
    {"OutputOptionWithoutName",
     f_decl,
     {"in.h", "-o"},
     1,
     "",
     "-o: No such file or directory\n",
     ""},
    {"OutputOptionAtTheEnd",
     f_decl,
     {"-o"},
     2,
     "",
     "ifacegen: option requires an argument -- 'o'\n" + usage,
     ""},
};

// Takes the directory and the tool call from IfacegenCli and adds one CliCase as the parameter.
class IfacegenInput : public IfacegenCli, public testing::WithParamInterface<CliCase> {};

TEST_P(IfacegenInput, ExitCodeOutputAndGlue)
{
    const CliCase &c = GetParam();
    // Written for every case, even where the command line does not name it, so that a wrong
    // reading of the arguments would find a valid header.
    write_bytes(m_dir / "in.h", c.input);
    // Cases that pass second.h on the command line have to fill this field, or the tool would meet
    // a missing file.
    if (!c.second.empty())
        write_bytes(m_dir / "second.h", c.second);
    const ToolRun run = ifacegen(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(run.out, c.out);
    // The banner is expected in front of every message, usage errors included, so the table holds
    // only what follows it.
    EXPECT_EQ(run.err, tool_banner("IFACEGEN") + c.err);
    // An empty part demands that there is no glue.c at all, which also covers failed runs: they
    // must not leave a partial file. Otherwise the part must occur in the file, and a failure
    // prints the whole glue to compare with.
    if (c.glue_part.empty())
        EXPECT_FALSE(file_exists(m_dir / "glue.c"));
    else
        EXPECT_NE(read_bytes(m_dir / "glue.c").find(c.glue_part), std::string::npos)
            << read_bytes(m_dir / "glue.c");
}

INSTANTIATE_TEST_SUITE_P(Cases, IfacegenInput, testing::ValuesIn(cli_cases),
                         [](const testing::TestParamInfo<CliCase> &info) {
                             // Without this the tests would carry only their index in the table,
                             // and that changes whenever a case is inserted.
                             return info.param.name;
                         });

}  // namespace
