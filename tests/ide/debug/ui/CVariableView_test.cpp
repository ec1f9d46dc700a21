// The Call Stack and Variables windows after stops of the fake runtime server: the stack's
// lines, an expanded TYPE and array, a changed value, and screenshots of both windows.
#include "DebugGuiFixture.h"

namespace {

using debug_gui::DebugGui;
namespace fs = std::filesystem;

// A stop of the fake in r.prog, a file neither the IDE nor the server can show, so that
// the call stack window shows the stop.
std::string Location(int line)
{
    return "str r.prog i16 0 i16 " + std::to_string(line) + " str MAIN str \"\" str r";
}

const std::string kStack = "on 5\nreply i16 0 i16 2 str r.prog i16 1 i16 4 str SUB1 str \"a, b\" "
                           "str CALC " +
                           Location(7) + "\n";

std::string Top(const char *x)
{
    return "on 8\nreply i16 0 i32 7 i16 4 i16 0 str I i8 73 str 1 i16 1 str X$ i8 88 str " +
           std::string(x) + " i16 2 str R i8 84 str \"\" i16 3 str A i8 201 str \"[2]\"\n";
}

const std::string kRecord = "on 8\nreply i16 0 i32 7 i16 2 i16 0 str F$ i8 88 str abc i16 1 "
                            "str N i8 68 str 42\n";
std::string Array(const char *second)
{
    return "on 8\nreply i16 0 i32 7 i16 2 i16 0 str A(1) i8 73 str 5 i16 1 str A(2) i8 73 str " +
           std::string(second) + "\n";
}

TEST_F(DebugGui, StopsFillTheCallStackAndVariablesWindows)
{
    StartFake("on 51\nreply i16 0 " + Location(3) +
              "\non 63\nreply i16 1 str unknown\non 6\nreply i16 0 obj \"10 PRINT\"\n" + kStack +
              "on 11\nreply i16 0\n" + Top("old") + kRecord + Array("6") + "on 2\nreply i16 0 " +
              Location(4) + "\n" + kStack + Top("new") + kRecord + Array("9"));
    const auto out = Run("step\n"
                         "variables\n"
                         "expand R\n"
                         "expand A\n"
                         "report\n"
                         "over\n"
                         "report\n"
                         "variables\n"
                         "shot variables\n"
                         "callstack\n"
                         "shot callstack\n");
    ASSERT_EQ(Values(out, "end"), std::vector<std::string>{"1"}) << m_fake->Log();
    const auto stack = Values(out, "callstack");
    const auto vars = Values(out, "variables");
    ASSERT_EQ(stack.size(), 2U);
    EXPECT_EQ(stack[1], "CALC (a, b): SUB1|r: MAIN");
    ASSERT_EQ(vars.size(), 2U);
    EXPECT_EQ(vars[0], "I=1|X$=old|R=[-]|.F$=abc|.N=42|A=[2][-]|.A(1)=5|.A(2)=6") << m_fake->Log();
    EXPECT_EQ(vars[1], "I=1|X$=new*|R=[-]|.F$=abc|.N=42|A=[2][-]|.A(1)=5|.A(2)=9*");
    EXPECT_TRUE(fs::exists(m_probe / "variables.png"));
    EXPECT_TRUE(fs::exists(m_probe / "callstack.png"));
}

}  // namespace
