/*
 * Checks the parser for the table of contents of the on-line help. It reads lines made of a
 * letter, a depth and a name into a flat list in which an item stores the index of its parent, or
 * -1 at the top. A U line gives its address to the item before it, and an M line sets the start
 * document. Reading stops at the first bad line, whose number, counted from 1, goes to errorLine;
 * 0 means that the whole text was read.
 */
#include "shell/HelpContents.h"

#include <gtest/gtest.h>

namespace {

TEST(HelpContents, BooksAndPagesFormATree)
{
    // Also covers a CR-LF line end, a comment, a blank line and a lower-case letter, none of which
    // is an error.
    HelpContents contents = HelpContents_Parse("# the manuals\r\n"
                                               "M start.html\n"
                                               "T 1 Manual\n"
                                               "d 2 Intro\n"
                                               "U intro.html\n"
                                               "\n"
                                               "T 1 Reference\n");
    EXPECT_EQ(contents.errorLine, 0);
    EXPECT_EQ(contents.startDocument, "start.html");
    ASSERT_EQ(contents.items.size(), 3u);
    EXPECT_EQ(contents.items[0].name, "Manual");
    EXPECT_EQ(contents.items[0].type, ContentType::TopBook);
    EXPECT_EQ(contents.items[0].parent, -1);
    EXPECT_EQ(contents.items[1].name, "Intro");
    EXPECT_EQ(contents.items[1].type, ContentType::Page);
    EXPECT_EQ(contents.items[1].parent, 0);
    EXPECT_EQ(contents.items[1].url, "intro.html");
    EXPECT_EQ(contents.items[2].parent, -1);
    EXPECT_EQ(contents.items[2].Image(), 0);
    EXPECT_EQ(contents.items[2].ExpandedImage(), 1);
    EXPECT_EQ(contents.items[1].Image(), 4);
}

TEST(HelpContents, GoingUpSeveralLevelsMakesASiblingOfTheAncestor)
{
    HelpContents contents = HelpContents_Parse("T 1 A\nT 2 B\nT 3 C\nD 4 Page\nD 2 Back\n");
    ASSERT_EQ(contents.items.size(), 5u);
    EXPECT_EQ(contents.items[2].type, ContentType::Book);
    EXPECT_EQ(contents.items[3].parent, 2);
    // "Back" has depth 2, so its parent is the latest item of depth 1, which is A at index 0, and
    // not the deeper B or C.
    EXPECT_EQ(contents.items[4].parent, 0);
    EXPECT_EQ(contents.items[4].name, "Back");
}

TEST(HelpContents, MalformedLinesStopTheReadingAndKeepTheItemsRead)
{
    struct Case {
        const char *text;
        int line;
        size_t items;
    } cases[] = {
        {"T 1 Manual\nD 3 Page\nT 1 Late\n", 2, 1},
        {"U intro.html\nT 1 Manual\n", 1, 0},
        {"T 1 Manual\nTT 1 Manual\n", 2, 1},
        {"T 1 Manual\nX 1 What\n", 2, 1},
        {"T 0 Manual\n", 1, 0},
        {"T 1\n", 1, 0},
        {"T one Manual\n", 1, 0},
        {"D 2 Orphan\n", 1, 0},
        {"T 99999999999999999999 Huge\n", 1, 0},
    };
    for (const Case &c : cases) {
        HelpContents contents = HelpContents_Parse(c.text);
        EXPECT_EQ(contents.errorLine, c.line) << c.text;
        EXPECT_EQ(contents.items.size(), c.items) << c.text;
    }
}

TEST(HelpContents, SyntaxMessageNamesFileAndLine)
{
    // The line number is printed as given, so errorLine can be passed on unchanged.
    EXPECT_EQ(HelpContents_SyntaxMessage("/h/kshelp.cfg", 2),
              "Syntax error in on-line help project file:\nFile /h/kshelp.cfg, Line 2");
}

}  // namespace
