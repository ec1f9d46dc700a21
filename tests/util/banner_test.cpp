/*
 * Checks the exact text that the banner and usage functions write to standard error. Banner calls
 * are captured within the test process; usage calls end the process and so run as death tests.
 */
#include "banner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string stderr_of(void (*fn)(const char *), const char *tool)
{
    testing::internal::CaptureStderr();
    fn(tool);
    return testing::internal::GetCapturedStderr();
}

struct BannerCase {
    void (*fn)(const char *);
    const char *tool;
    const char *expected;
};

TEST(Banner, ExactBytesOnStandardError)
{
    // Null and empty names are separate cases: print_banner drops the tool name for null and
    // prints nothing for "", while print_banner_nl prints nothing for null and a bare newline for
    // "".
    const BannerCase cases[] = {
        {print_banner, nullptr, "\nKESTREL (C) Vandrell 2026 (B.07.00)\n"},
        {print_banner, "", ""},
        {print_banner, "STORE", "\nKESTREL STORE (C) Vandrell 2026 (B.07.00)\n"},
        {print_banner_nl, nullptr, ""},
        {print_banner_nl, "", "\n"},
        {print_banner_nl, "LIST", "\nKESTREL LIST (C) Vandrell 2026 (B.07.00)\n\n"},
        {show_banner, "STORE", "\nKESTREL STORE (C) Vandrell 2026 (B.07.00)\n\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(stderr_of(c.fn, c.tool), c.expected) << (c.tool ? c.tool : "(null)");
}

TEST(BannerDeathTest, UsagePrintsTableAndExitsTwo)
{
    static const char *const usage[] = {"usage: store [options] file", "  -n  no output", "<$END>"};
    // The pattern is anchored at both ends, so the end marker must not be printed and a blank line
    // must follow the table.
    EXPECT_EXIT(print_usage(usage), testing::ExitedWithCode(2),
                "^usage: store \\[options\\] file\n  -n  no output\n\n$");
}

TEST(BannerDeathTest, UsageWithOnlyEndLinePrintsBlankLine)
{
    static const char *const usage[] = {"<$END>"};
    EXPECT_EXIT(print_usage(usage), testing::ExitedWithCode(2), "^\n$");
}

}  // namespace
