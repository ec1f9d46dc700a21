// The local runtime's argument vector, the output splitter and the exit line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debug/DebugLocal.h"
#include "debug/Debugger.h"

namespace {

using Lines = std::vector<std::string>;

// Feeds the blocks one after the other and then finishes.
Lines Split(const std::vector<std::string> &blocks)
{
    // One splitter takes all the blocks, because a line or its CR LF pair can be cut between two
    // of them and the splitter has to carry the first half over to the next Feed.
    DebugOutputSplitter splitter;
    Lines all;
    for (const std::string &block : blocks) {
        Lines lines = splitter.Feed(block.data(), block.size());
        all.insert(all.end(), lines.begin(), lines.end());
    }
    // Finish hands out text still held without a line end, so the block "a\r\nlast" yields "a"
    // from Feed and "last" here.
    Lines rest = splitter.Finish();
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

TEST(DebugOutputSplitter, SplitsBlocksIntoLines)
{
    struct Case {
        std::vector<std::string> blocks;
        Lines lines;
    };
    // The first case cuts CR LF between the blocks: "one\r" and "\ntwo\r\n" must give two lines,
    // with no empty one in between. A CR at the very end, as in "tail\r", does not stay in the
    // text.
    const Case cases[] = {
        {{"one\r", "\ntwo\r\n"}, {"one", "two"}},
        {{"a\r\nlast"}, {"a", "last"}},
        {{"\r\n\n", "x\n"}, {"", "", "x"}},
        {{"tail\r"}, {"tail"}},
        {{""}, {}},
        {{std::string(1500, 'x') + "\r\n"}, {std::string(1500, 'x')}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Split(c.blocks), c.lines) << testing::PrintToString(c.blocks);
}

TEST(DebugLocal, ArgvIsProgramOptionsAddressWordsAndFile)
{
    DebugLocalStart start;
    start.program = "/opt/k/bin/kestcore";
    start.address = "127.0.0.1:4711";
    start.command_words = {"-x", "two words"};
    EXPECT_EQ(DebugLocal_Argv(start),
              Lines({"/opt/k/bin/kestcore", "-rconnect", "127.0.0.1:4711", "-x", "two words"}));
    start.show_console = true;
    start.current_file = "/p/my \"prog\" $x;y";
    EXPECT_EQ(DebugLocal_Argv(start),
              Lines({"/opt/k/bin/kestcore", "-f", "-rconnect", "127.0.0.1:4711", "-x", "two words",
                     "/p/my \"prog\" $x;y"}));
}

TEST(DebugLocal, ExitCodeOfASignalIs128PlusItsNumber)
{
    // The argument is a wait status, not an exit code: a normal exit keeps its code in the second
    // byte, so 3 << 8 gives 3, while a bare 9 means death by signal 9 and gives 128 + 9 = 137.
    EXPECT_EQ(DebugLocal_ExitCode(3 << 8), 3);
    EXPECT_EQ(DebugLocal_ExitCode(0), 0);
    EXPECT_EQ(DebugLocal_ExitCode(9), 137);
}

TEST(DebugLocal, ExitLineFollowsTheCodeAndTheTab)
{
    // The flag tells that the tab is still empty. Exit code 0 then needs no line at all, and
    // another code gets its line without the leading line break that sets it off from earlier
    // output.
    EXPECT_EQ(Debug_ExitLine(0, true), std::nullopt);
    EXPECT_EQ(Debug_ExitLine(3, true), "Process terminated with exit code 3 (0x3).");
    EXPECT_EQ(Debug_ExitLine(0, false), "\nProcess terminated with exit code 0 (0x0).");
    EXPECT_EQ(Debug_ExitLine(255, false), "\nProcess terminated with exit code 255 (0xff).");
}

}  // namespace
