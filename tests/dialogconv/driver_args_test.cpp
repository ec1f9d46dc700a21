/*
 * Runs split_driver_args over a table of command lines and compares the words it returns, covering
 * blank input, both kinds of quotes, backslashes and a quote that is never closed.
 */
#include "driver_args.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char *spec;
    std::vector<std::string> words;
};

// A backslash at the very end stays as a character, and an empty pair of quotes still yields a
// word.
const SplitCase kSplitCases[] = {
    {"@pc ConfigSection", {"@pc", "ConfigSection"}},
    {"", {}},
    {"  \t ", {}},
    {"  a   b\tc  ", {"a", "b", "c"}},
    {"a\\ b c", {"a b", "c"}},
    {"'say \"hi\"' x", {"say \"hi\"", "x"}},
    {"\"it's\" x", {"it's", "x"}},
    {"\"a b\"c d", {"a bc", "d"}},
    {"a\\\"b", {"a\"b"}},
    {"a\\", {"a\\"}},
    {"'a\\'b'", {"a'b"}},
    {"\"\" x", {"", "x"}},
    {"\"unclosed quote", {"unclosed quote"}},
};

TEST(SplitDriverArgs, SplitsAsTheTableSays)
{
    for (const SplitCase &c : kSplitCases)
        EXPECT_EQ(split_driver_args(c.spec), c.words) << "spec: " << c.spec;
}

}  // namespace
