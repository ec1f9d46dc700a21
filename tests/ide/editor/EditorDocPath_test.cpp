/*
 * Runs paths through EditorDoc_TitleOf and compares the titles.
 */
#include <gtest/gtest.h>

#include "editor/EditorDocPath.h"

namespace {

TEST(EditorDocPath, TitleIsTheTextAfterTheLastSlash)
{
    // Only the forward slash separates: backslashes stay in the title, and a trailing slash leaves
    // it empty.
    const std::pair<const char *, const char *> cases[] = {
        {"/home/ann/main.prog", "main.prog"},
        {"main.prog", "main.prog"},
        {"C:\\prog\\main.prog", "C:\\prog\\main.prog"},
        {"/srv/a\\b.prog", "a\\b.prog"},
        {"/tmp/dir/", ""},
    };
    for (const auto &[path, title] : cases)
        EXPECT_EQ(EditorDoc_TitleOf(path), title) << path;
}

}  // namespace
