/*
 * Checks how typed text is split into words and how NAME=value words are merged into an
 * environment list. Splitting and merging each run from a table of cases, while the other tests
 * call one object several times to show what carries over between calls. The merging tests inject
 * a fixed base list through a callback, so their results do not depend on the machine. The last
 * test leaves the callback out and reads the real process environment.
 */
#include "shell/DebugArgs.h"

#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using Words = std::vector<std::string>;

struct SplitCase {
    const char *text;
    Words words;
    bool complete;
};

class DebugArgsSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(DebugArgsSplit, Words)
{
    const SplitCase &c = GetParam();
    // Starts non-empty so that the cases expecting no words also prove that SplitWords clears its
    // output.
    Words words{"stale"};
    EXPECT_EQ(DebugArgs::SplitWords(c.text, words), c.complete);
    EXPECT_EQ(words, c.words);
}

// A backslash outside quotes is dropped and the next character kept, so C:\bin becomes C:bin and a
// literal backslash must be doubled. Empty quoted words vanish. An unclosed quote returns false
// and discards the word being built but keeps the finished ones: a x"b c gives only a.
INSTANTIATE_TEST_SUITE_P(
    Table, DebugArgsSplit,
    ::testing::Values(
        SplitCase{R"(run -x "a b" "c'd" e\ f)", {"run", "-x", "a b", "c'd", "e f"}, true},
        SplitCase{"", {}, true}, SplitCase{" \t\n ", {}, true}, SplitCase{R"("")", {}, true},
        SplitCase{R"('' a "")", {"a"}, true}, SplitCase{"  a\t\tb\nc  ", {"a", "b", "c"}, true},
        SplitCase{R"(ab"c d"ef)", {"abc def"}, true},
        SplitCase{R"('say "hi"')", {"say \"hi\""}, true},
        SplitCase{R"(PATH=C:\bin)", {"PATH=C:bin"}, true},
        SplitCase{R"(PATH=C:\\bin)", {"PATH=C:\\bin"}, true},
        SplitCase{R"("a\"b")", {"a\"b"}, true}, SplitCase{R"(a\)", {"a"}, true},
        SplitCase{R"(\")", {"\""}, true}, SplitCase{R"(a "b c)", {"a"}, false},
        SplitCase{R"(a x"b c)", {"a"}, false}));

TEST(DebugArgs, SplitArgsMakesItems)
{
    DebugArgs args;
    args.SplitArgs("one two");
    ASSERT_EQ(args.GetItemCount(), 2);
    EXPECT_STREQ(args.GetItem(0), "one");
    EXPECT_STREQ(args.GetItem(1), "two");
    EXPECT_EQ(args.GetItem(2), nullptr);
    EXPECT_EQ(args.GetItem(-1), nullptr);
    // A second split replaces the items: the count goes from 2 to 1, not to 3.
    args.SplitArgs("three");
    EXPECT_EQ(args.GetItemCount(), 1);
    args.FreeItems();
    EXPECT_EQ(args.GetItemCount(), 0);
    EXPECT_EQ(args.GetItem(0), nullptr);
}

DebugArgs WithBase(Words base)
{
    // The lambda owns a copy of the list, because the parameter is gone by the time the callback
    // runs.
    return DebugArgs([base] { return base; });
}

struct EnvCase {
    const char *text;
    Words environment;
};

class DebugArgsEnvironment : public ::testing::TestWithParam<EnvCase> {};

TEST_P(DebugArgsEnvironment, MergedIntoTheBase)
{
    DebugArgs args = WithBase({"Path=/usr/bin", "HOME=/home/u", "=C:=C:\\", "TERM=xterm"});
    EXPECT_EQ(args.BuildEnvironment(GetParam().text), GetParam().environment);
}

// An override removes the base entry with the same whole name and is appended at the end, so
// TERM=vt220 comes after PATH=/bin. HOM does not touch HOME, the later of two equal names wins,
// and words without a name or an equals sign are ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, DebugArgsEnvironment,
    ::testing::Values(
        EnvCase{"", {"Path=/usr/bin", "HOME=/home/u", "=C:=C:\\", "TERM=xterm"}},
        // Names are case-sensitive: PATH does not replace Path.
        EnvCase{"PATH=/bin TERM=vt220",
                {"Path=/usr/bin", "HOME=/home/u", "=C:=C:\\", "PATH=/bin", "TERM=vt220"}},
        EnvCase{"Path=/bin", {"HOME=/home/u", "=C:=C:\\", "TERM=xterm", "Path=/bin"}},
        EnvCase{"NAME=", {"Path=/usr/bin", "HOME=/home/u", "=C:=C:\\", "TERM=xterm", "NAME="}},
        EnvCase{"=x NAME", {"Path=/usr/bin", "HOME=/home/u", "=C:=C:\\", "TERM=xterm"}},
        EnvCase{"HOM=x", {"Path=/usr/bin", "HOME=/home/u", "=C:=C:\\", "TERM=xterm", "HOM=x"}},
        EnvCase{"A=1 A=2", {"Path=/usr/bin", "HOME=/home/u", "=C:=C:\\", "TERM=xterm", "A=2"}},
        EnvCase{R"('MSG=a b=c')",
                {"Path=/usr/bin", "HOME=/home/u", "=C:=C:\\", "TERM=xterm", "MSG=a b=c"}}));

TEST(DebugArgs, EachBuildStartsFromTheProcessEnvironment)
{
    DebugArgs args = WithBase({"A=0"});
    EXPECT_THAT(args.BuildEnvironment("B=1"), ElementsAre("A=0", "B=1"));
    EXPECT_THAT(args.BuildEnvironment("C=2"), ElementsAre("A=0", "C=2"));
}

TEST(DebugArgs, PutEnvBeforeABuildIsKept)
{
    DebugArgs args = WithBase({"A=0"});
    args.PutEnv("X=1");
    args.PutEnv("A=9");
    // A=0 does not come back: the build adds to what the PutEnv calls left.
    EXPECT_THAT(args.BuildEnvironment("B=1"), ElementsAre("X=1", "A=9", "B=1"));
    args.PutEnv("Y=1");
    // The reset drops X, A=9, B and Y together, so the next build starts from the base again.
    args.ResetEnvBlock();
    EXPECT_THAT(args.BuildEnvironment(""), ElementsAre("A=0"));
}

TEST(DebugArgs, BaseIsTheLiveProcessEnvironment)
{
    ASSERT_EQ(setenv("KEST_DEBUGARGS_PROBE", "one", 1), 0);
    DebugArgs args;
    Words first = args.BuildEnvironment("");
    EXPECT_THAT(first, ::testing::Contains("KEST_DEBUGARGS_PROBE=one"));
    // The variable changes between two builds of one object, so a base cached by the first build
    // would still show "one".
    ASSERT_EQ(setenv("KEST_DEBUGARGS_PROBE", "two", 1), 0);
    EXPECT_THAT(args.BuildEnvironment(""), ::testing::Contains("KEST_DEBUGARGS_PROBE=two"));
    unsetenv("KEST_DEBUGARGS_PROBE");
}

}  // namespace
