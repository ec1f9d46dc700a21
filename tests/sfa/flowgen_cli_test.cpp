#include "progfile.h"
#include "progseg.h"
#include "run_tool.h"
#include "seg_chain.h"
#include "sfa_fixture.h"
#include "temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Words = std::vector<word_t>;

// Statement tokens of the lines below; flowgen looks only at line numbers and lengths,
// and at the operand after a segment's first token for its name.
constexpr word_t END_TOKEN = 0x035F;
constexpr word_t SUB_TOKEN = 0x0690;
constexpr word_t SUBEND_TOKEN = 0x0680;
constexpr word_t DEF_FN_TOKEN = 0x02ED;
constexpr word_t FNEND_TOKEN = 0x0390;

// A program line: the line-number word, the head word, then the statement words.
Words line(word_t number, const Words &statement)
{
    Words words{number, pl_head_word(int(statement.size()) + 2, 1)};
    words.insert(words.end(), statement.begin(), statement.end());
    return words;
}

Words concat(std::initializer_list<Words> parts)
{
    Words all;
    for (const Words &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Words named(int subkind, const char *name)
{
    Words entry(MAX_SYMBOL_WORDS);
    entry.resize(sym_build_named(entry.data(), SYM_LABEL, subkind, name));
    return entry;
}

// A tool run with its standard output on a full device: the exit code (-1 when it did not end
// normally) and what it wrote to standard error.
std::pair<int, std::string>
run_on_full_output(const char *name, const std::vector<std::string> &args, const std::string &cwd)
{
    const std::string program = std::filesystem::absolute(tool_path(name));
    const std::string err_path = cwd + "/stderr.txt";
    std::vector<char *> argv{const_cast<char *>(name)};
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int full = open("/dev/full", O_WRONLY);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (full >= 0 && err >= 0 && dup2(full, STDOUT_FILENO) >= 0 &&
            dup2(err, STDERR_FILENO) >= 0 && chdir(cwd.c_str()) == 0)
            execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::string err = read_bytes(err_path);
    unlink(err_path.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

struct SegmentWords {
    Words code, symtab;
};

// A main segment of three lines (the third with bit 15 set in its number word, which is
// not part of the number) and a two-line SUB Calc.
const SegmentWords main_3_lines = {concat({line(10, {END_TOKEN, EOL}), line(20, {END_TOKEN, EOL}),
                                           line(0x8000 | 30, {END_TOKEN, EOL})}),
                                   {}};
const SegmentWords sub_calc = {
    concat({line(1000, {SUB_TOKEN, symtab_id(0), EOL}), line(1010, {SUBEND_TOKEN, EOL})}),
    named(SYM_SUB, "Calc")};

// A segment whose first line defines the function or SUB name.
SegmentWords defining(word_t token, int subkind, const char *name, word_t end_token)
{
    return {concat({line(5000, {token, symtab_id(0), EOL}), line(5010, {end_token, EOL})}),
            named(subkind, name)};
}

std::string be16(word_t w)
{
    return {char(w >> 8), char(w & 0xFF)};
}

// A classic revision-0 program file, made from the layout rules: the count of the words
// after the header, then per segment its three size words, its code and its symbols.
std::string classic_program(const std::vector<SegmentWords> &segments)
{
    std::string body;
    for (const SegmentWords &seg : segments) {
        body += be16(word_t(seg.code.size() + seg.symtab.size() + 3)) +
                be16(word_t(seg.code.size())) + be16(word_t(seg.symtab.size()));
        for (const Words *words : {&seg.code, &seg.symtab})
            for (word_t w : *words)
                body += be16(w);
    }
    return be16(word_t(body.size() / 2)) + body;
}

// A tagged program file whose header ends without any segment following: flowgen has
// nothing to write, if the reader does not refuse it first.
std::string tagged_program_without_segments()
{
    const std::string file_record =
        std::string("\x01\0\0\0\0\x08", 6) + be16(PROG_BIG_ENDIAN) + be16(0) + be16(0) + be16(30);
    return std::string("KS.PROG\0\r\n", 10) + file_record + std::string("\x02\0\0\0\0\0", 6);
}

const std::vector<SegmentSpec> golden_segments = {
    {"main", 0, {{10, 0, 0}, {20, 0, 0}, {30, 0, 0}}},
    {"SUB Calc", 0, {{1000, 0, 0}, {1010, 0, 0}}},
};

class FlowgenCli : public testing::Test {
protected:
    void TearDown() override { seg_free_all(); }

    ToolRun flowgen(const std::vector<std::string> &args, const ToolLimits &limits = {})
    {
        return run_tool("flowgen", args, m_dir.path(), limits);
    }

    void write_program(const std::string &name)
    {
        write_bytes(m_dir / name, classic_program({main_3_lines, sub_calc}));
    }

    // The segments as a tagged, little-endian program file, through the library's writer.
    void store_program(const std::string &name, const std::vector<SegmentWords> &segments)
    {
        for (const SegmentWords &words : segments) {
            Segment *seg = seg_alloc();
            ASSERT_EQ(seg_insert_code(seg, 0, words.code.data(), int(words.code.size())), 0);
            ASSERT_EQ(seg_append_symtab(seg, words.symtab.data(), int(words.symtab.size())), 0);
        }
        ProgInfo info;
        ks__prog_init_info(&info);
        info.format = PROG_FORMAT_TAGGED;
        info.byte_order = PROG_LITTLE_ENDIAN;
        ProgHdr hdr;
        ASSERT_EQ(ks__prog_init_store(&hdr, &info), 0);
        ASSERT_EQ(ks__prog_write_path(&hdr, (m_dir / name).c_str()), 0)
            << ks__prog_get_error(&hdr)->message;
        TearDown();
    }

    const std::string m_banner = tool_banner("FLOWGEN");
    TempDir m_dir;
};

TEST_F(FlowgenCli, GoldenFileOfMainAndSub)
{
    write_program("prog.PROG");
    const ToolRun run = flowgen({"prog.PROG"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, m_banner);
    const std::string bytes = read_bytes(m_dir / "prog.SFA");
    EXPECT_EQ(bytes.size(), 134u);  // 10 + (32 + 3 x 12) + (32 + 2 x 12)
    EXPECT_EQ(bytes.substr(0, 10), std::string("SFA v2\0\0\xD2\x04", 10));
    EXPECT_EQ(bytes, sfa_image(golden_segments));
}

TEST_F(FlowgenCli, SegmentNames)
{
    store_program("names.PROG",
                  {main_3_lines, sub_calc, defining(DEF_FN_TOKEN, SYM_FN, "Area", FNEND_TOKEN),
                   defining(DEF_FN_TOKEN, SYM_FN_STRING, "Name", FNEND_TOKEN),
                   defining(SUB_TOKEN, SYM_SUB, "Abcdefghijklmno", SUBEND_TOKEN)});
    const ToolRun run = flowgen({"names"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::vector<LineSpec> fn_lines = {{5000, 0, 0}, {5010, 0, 0}};
    EXPECT_EQ(read_bytes(m_dir / "names.SFA"), sfa_image({golden_segments[0],
                                                          golden_segments[1],
                                                          {"FN  Area", 0, fn_lines},
                                                          {"FN$ Name", 0, fn_lines},
                                                          {"SUB Abcdefghijklmno", 0, fn_lines}}));
}

// The extension of the last path component becomes ".PROG" (exact case), and the SFA file
// goes beside the program file.
TEST_F(FlowgenCli, FileNames)
{
    ASSERT_EQ(mkdir((m_dir / "v1.2").c_str(), 0700), 0);
    struct Case {
        const char *operand;
        const char *program;
        const char *sfa;
    };
    const Case cases[] = {
        {"prog.PROG", "prog.PROG", "prog.SFA"},
        {"prog.txt", "prog.PROG", "prog.SFA"},
        {"prog", "prog.PROG", "prog.SFA"},
        {"prog.", "prog.PROG", "prog.SFA"},
        {"prog.prog", "prog.PROG", "prog.SFA"},
        {"a.b.c", "a.b.PROG", "a.b.SFA"},
        {"v1.2/prog", "v1.2/prog.PROG", "v1.2/prog.SFA"},
        {"x", "x.PROG", "x.SFA"},
    };
    for (const Case &c : cases) {
        write_program(c.program);
        const ToolRun run = flowgen({c.operand});
        EXPECT_EQ(run.exit_code, 0) << c.operand;
        EXPECT_EQ(run.err, m_banner) << c.operand;
        EXPECT_EQ(read_bytes(m_dir / c.sfa), sfa_image(golden_segments)) << c.operand;
        std::remove((m_dir / c.program).c_str());
        std::remove((m_dir / c.sfa).c_str());
    }
}

TEST_F(FlowgenCli, MissingFilesAreSkippedSilently)
{
    write_program("one.PROG");
    write_program("two.PROG");
    ToolRun run = flowgen({"-v", "one", "nosuch", "nodir/x", "two.txt"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "one.PROG\ntwo.PROG\n");
    EXPECT_EQ(run.err, m_banner);
    EXPECT_TRUE(file_exists(m_dir / "one.SFA"));
    EXPECT_TRUE(file_exists(m_dir / "two.SFA"));

    // A single "-v" is a file name.
    run = flowgen({"-v"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, m_banner);
}

// A file that is there but holds no readable program is reported; the others are still
// written, and the exit code tells of the failure.
TEST_F(FlowgenCli, UnreadablePrograms)
{
    const std::string good = classic_program({main_3_lines, sub_calc});
    write_program("first.PROG");
    write_program("last.PROG");
    write_bytes(m_dir / "short.PROG", good.substr(0, good.size() - 2));
    write_bytes(m_dir / "empty.PROG", tagged_program_without_segments());
    // A legacy binary program only opens with a warning, which flowgen does not accept.
    write_bytes(m_dir / "legacy.PROG", std::string("\xFF\xFF\0\x05", 4) + std::string(8, '\0'));
    ASSERT_EQ(mkdir((m_dir / "folder.PROG").c_str(), 0700), 0);
    const ToolRun run = flowgen({"first", "short", "empty", "legacy", "folder", "last"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err.substr(0, m_banner.size()), m_banner);
    const std::string messages = run.err.substr(m_banner.size());
    EXPECT_THAT(messages,
                testing::MatchesRegex("short\\.PROG: [A-Za-z ]+ \\[999\\]\n"
                                      "empty\\.PROG: (empty file|[A-Za-z ]+ \\[999\\])\n"
                                      "legacy\\.PROG: Program contains QX90 binary \\[999\\]\n"
                                      "folder\\.PROG: [A-Za-z ]+ \\[999\\]\n"));
    EXPECT_EQ(m_dir.entries(),
              (std::vector<std::string>{"empty.PROG", "first.PROG", "first.SFA", "folder.PROG",
                                        "last.PROG", "last.SFA", "legacy.PROG", "short.PROG"}));
}

TEST_F(FlowgenCli, UsageErrors)
{
    write_program("prog.PROG");
    const std::string usage = "Usage: flowgen [-v] progfile [ ... ]\n\n";
    const std::vector<std::string> cases[] = {
        {}, {"-help"}, {"-help", "prog"}, {"-x", "prog"}, {"-vv", "prog"}};
    for (const auto &args : cases) {
        const ToolRun run = flowgen(args);
        EXPECT_EQ(run.exit_code, 2) << testing::PrintToString(args);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, m_banner + usage) << testing::PrintToString(args);
    }
    EXPECT_FALSE(file_exists(m_dir / "prog.SFA"));
}

// The names that -v prints, when they cannot be written, make the run a failure.
TEST_F(FlowgenCli, VerboseOutputThatCannotBeWrittenIsAFailure)
{
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    write_program("prog.PROG");
    const auto [code, err] = run_on_full_output("flowgen", {"-v", "prog"}, m_dir.path());
    EXPECT_EQ(code, 1);
    EXPECT_EQ(err, m_banner + "flowgen: Unable to write to standard output\n");
    EXPECT_TRUE(file_exists(m_dir / "prog.SFA"));
}

// The SFA file is replaced as a whole: a failed write leaves the old one untouched.
TEST_F(FlowgenCli, ReplacesTheFileAsAWhole)
{
    write_program("prog.PROG");
    const std::string filled = sfa_image({{"main", 4, {{10, 9, 99}, {20, 9, 99}, {30, 9, 99}}},
                                          {"SUB Calc", 4, {{1000, 9, 99}, {1010, 9, 99}}}});
    write_bytes(m_dir / "prog.SFA", filled);

    ToolRun run = flowgen({"prog"}, ToolLimits{100});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, m_banner + "write failed: File too large\n");
    EXPECT_EQ(read_bytes(m_dir / "prog.SFA"), filled);
    EXPECT_EQ(m_dir.entries(), (std::vector<std::string>{"prog.PROG", "prog.SFA"}));

    run = flowgen({"prog"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(read_bytes(m_dir / "prog.SFA"), sfa_image(golden_segments));
    EXPECT_EQ(m_dir.entries(), (std::vector<std::string>{"prog.PROG", "prog.SFA"}));
}

}  // namespace
