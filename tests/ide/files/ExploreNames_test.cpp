// The file-name field: counting, adding and reading names back.
#include <gtest/gtest.h>

#include "files/ExploreNames.h"

namespace {

// Checks how the text of the name field, a list parted by semicolons, is counted, extended and
// turned into full paths; a blank after the last semicolon counts as text, so "a;" gives 1 but "a;
// " gives 2.
TEST(ExploreNames, CountIsSeparatorsPlusTextAfterTheLast)
{
    const struct {
        const char *text;
        int count;
    } cases[] = {
        {"", 0}, {"a", 1}, {"a; b", 2}, {"a;", 1}, {"a; b;", 2}, {";", 1}, {"a;;b", 3}, {"a; ", 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExploreNames_Count(c.text), c.count) << c.text;
}

TEST(ExploreNames, AddAndClearKeepTheCount)
{
    ExploreNames names;
    names.Add("a.prog");
    names.Add("b.prog");
    EXPECT_EQ(names.Text(), "a.prog; b.prog");
    EXPECT_EQ(names.Count(), 2);
    names.Clear();
    EXPECT_EQ(names.Text(), "");
    EXPECT_EQ(names.Count(), 0);
}

TEST(ExploreNames, NamesAreTrimmedNormalisedAndJoined)
{
    ExploreNames names;
    // Seven semicolons and text after the last make eight names. "b/" loses its slash; ".", ".."
    // and the empty name are not joined to the directory, nor are the absolute and the server
    // path.
    names.SetText("  a.prog ;b/ ; . ; .. ; /abs/x.prog; srv://u/p;; sub/c.txt  ");
    const char *const expected[] = {
        "/home/d/a.prog", "/home/d/b", ".", "..",
        "/abs/x.prog",    "srv://u/p", "",  "/home/d/sub/c.txt",
    };
    ASSERT_EQ(names.Count(), 8);
    for (int i = 0; i < names.Count(); ++i)
        EXPECT_EQ(names.GetName(i, "/home/d"), expected[i]) << i;
}

TEST(ExploreNames, NamesJoinToAServerDirectoryAndToItsTop)
{
    ExploreNames names;
    names.SetText("a.prog");
    EXPECT_EQ(names.GetName(0, "srv://usr"), "srv://usr/a.prog");
    // This directory ends in a slash already, as "/" does, so no second one is put in.
    EXPECT_EQ(names.GetName(0, "srv://"), "srv://a.prog");
    EXPECT_EQ(names.GetName(0, "/"), "/a.prog");
}

}  // namespace
