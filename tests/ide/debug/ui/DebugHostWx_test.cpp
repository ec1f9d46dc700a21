// A local debug session on the fake local runtime stopping at a breakpoint of an open
// program: the stop marks the statement and puts the caret on it, fills the open call stack
// window and leaves the runtime's output in the Debug tab; screenshots of that state.
#include "DebugGuiFixture.h"

namespace {

using debug_gui::DebugGui;
namespace fs = std::filesystem;

// Reply items of a location: file, the program's one segment, line and the three texts of a
// call-stack line.
std::string Location(const std::string &file, int line, const std::string &routine)
{
    return "str \"" + file + "\" i16 1 i16 " + std::to_string(line) + " str " + routine +
           " str \"\" str MAIN";
}

TEST_F(DebugGui, LocalRunStopsAtTheBreakpointOfTheOpenProgram)
{
    const fs::path program = m_run->home / "main.txt";
    std::ofstream(program) << "PRINT 1\nPRINT 2\nPRINT 3\n";
    const std::string path = program.string();
    LocalSession("start\n"
                 "print \"hello from the runtime\"\n"
                 "reply i16 0 " +
                 Location(path, 0, "start") +
                 "\n"
                 "on 11\n"
                 "reply i16 0\n"
                 "on 2\n"
                 "print \"at the breakpoint\"\n"
                 "reply i16 0 " +
                 Location(path, 1, "main") +
                 "\n"
                 "on 5\n"
                 "reply i16 0 i16 2 " +
                 Location(path, 1, "inner") + " " + Location(path, 0, "outer") + "\n");
    const auto out = Run("open " + path +
                         "\n"
                         "filemode 3\n"
                         "compile\n"
                         "mark 1\n"
                         "callstack\n"
                         "run\n"
                         "stopped\n"
                         "report\n"
                         "front\n"
                         "shot stopped\n"
                         "callstack\n"
                         "shot callstack\n"
                         "debugtab\n"
                         "shot debug-output\n"
                         "unmodified\n"
                         "stop\n");
    ASSERT_EQ(Values(out, "end"), std::vector<std::string>{"1"}) << CoreLog();
    ASSERT_EQ(Values(out, "marked"), std::vector<std::string>{"1"});
    const std::string log = CoreLog();
    EXPECT_NE(log.find("op 11 n=1 " + path + ":1:1\n"), std::string::npos) << log;
    EXPECT_NE(log.find("op 2 mode=0 trace=0\n"), std::string::npos) << log;
    // The marked statement's line index, then the caret's line.
    EXPECT_EQ(Values(out, "stopped"), std::vector<std::string>{"1 1"}) << log;
    EXPECT_EQ(Values(out, "callstack"), std::vector<std::string>{"MAIN: inner|MAIN: outer"});
    EXPECT_EQ(Values(out, "debugtab"),
              std::vector<std::string>{"hello from the runtime\\nat the breakpoint"});
    EXPECT_NE(log.find("closed\n"), std::string::npos) << "Stop closes the connection";
    for (const char *shot : {"stopped.png", "callstack.png", "debug-output.png"})
        EXPECT_TRUE(fs::exists(m_probe / shot)) << shot;
}

}  // namespace
