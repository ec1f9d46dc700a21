// Find, Replace and Replace All of the editor view model over a fake document.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FakeEditorDoc.h"

namespace {

// A selection as the view reports it. The end is exclusive: two characters selected from column 6
// end at column 8.
struct Selection {
    EditorPos start;
    EditorPos end;
};

// The check does not stop the test, so the positions are returned even when nothing is selected
// and later comparisons still run.
Selection Selected(ViewFixture &f)
{
    EXPECT_TRUE(f.view.SelectionActive());
    return {f.view.SelStart(), f.view.SelEnd()};
}

// Drags a selection over columns of the first line.
void Select(ViewFixture &f, std::uint32_t from, std::uint32_t to)
{
    f.view.LeftDown(f.X(from), f.Y(0), false);
    f.view.MouseMove(f.X(to), f.Y(0));
    f.view.LeftUp();
}

TEST(EditorSearch, EmptyFindTextBeepsAndKeepsTheCaret)
{
    ViewFixture f({"abc"});
    f.At(0, 1);
    const SearchStatus status = f.view.SearchStep("");
    // The one beep is the whole answer to an empty search: no status text, no selection, and the
    // caret stays at column 1.
    EXPECT_EQ(f.doc.beeps, 1);
    EXPECT_TRUE(status.text.empty());
    EXPECT_EQ(f.view.Caret(), (EditorPos{0, 1}));
    EXPECT_FALSE(f.view.SelectionActive());
}

// The text "ab ab ab AB" on one line, with the selection on the middle "ab" (columns 3..5).
TEST(EditorSearch, StepTable)
{
    struct Case {
        const char *name;
        const char *find;
        bool select_middle;  // else the caret stands at `caret`
        EditorPos caret;
        SearchOptions options;
        EditorPos match;
        const char *status;
        bool error;
    } cases[] = {
        {"ForwardStartsAfterSelection",
         "ab",
         true,
         {},
         {true, false, true},
         {0, 6},
         "Find the next occurrence of the specified text",
         false},
        {"BackwardStartsBeforeSelection",
         "ab",
         true,
         {},
         {false, false, true},
         {0, 0},
         "Find the next occurrence of the specified text",
         false},
        {"MatchCaseSkipsOtherCase",
         "AB",
         true,
         {},
         {true, false, false},
         {0, 9},
         "Find the next occurrence of the specified text",
         false},
        {"IgnoreCaseFindsLowerFirst",
         "AB",
         true,
         {},
         {true, false, true},
         {0, 6},
         "Find the next occurrence of the specified text",
         false},
        {"WholeWordSkipsInsideWords",
         "ab",
         false,
         {0, 10},
         {true, true, true},
         {1, 5},
         "Find the next occurrence of the specified text",
         false},
        {"WrapIsReported",
         "xab",
         false,
         {1, 5},
         {true, false, true},
         {1, 0},
         "Passed the end of the file.",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, because a selection left by one search would move the
        // starting point of the next.
        ViewFixture f({"ab ab ab AB", "xabc ab"});
        if (c.select_middle)
            Select(f, 3, 5);
        else
            f.At(c.caret.line, c.caret.col);
        f.view.SearchFlags() = c.options;
        const SearchStatus status = f.view.SearchStep(c.find);
        EXPECT_EQ(status.text, c.status);
        EXPECT_EQ(status.error, c.error);
        const Selection sel = Selected(f);
        EXPECT_EQ(sel.start, c.match);
        // The end column is the start plus the length of the find text, which holds here because
        // the lines contain no switch bytes.
        EXPECT_EQ(sel.end,
                  (EditorPos{c.match.line, c.match.col + std::uint32_t(std::strlen(c.find))}));
    }
}

TEST(EditorSearch, NotFoundTextsAndNoChange)
{
    ViewFixture f({"abc", "def"});
    f.At(1, 1);
    const SearchStatus find = f.view.SearchStep("x");
    EXPECT_EQ(find.text, "Cannot find the string \"x\".");
    EXPECT_TRUE(find.error);
    // With the second argument true, a search that finds nothing counts as the normal end of a
    // replace run: the wording differs and error stays false.
    const SearchStatus replacing = f.view.SearchStep("x", true);
    EXPECT_EQ(replacing.text, "Finished searching for \"x\".");
    EXPECT_FALSE(replacing.error);
    EXPECT_EQ(f.view.Caret(), (EditorPos{1, 1}));
    EXPECT_EQ(f.doc.Lines(), (std::vector<std::string>{"abc", "def"}));
}

// A switch byte takes no column: the match is selected where it shows, and Replace changes
// only the matched characters.
TEST(EditorSearch, AttributeSwitchBeforeMatch)
{
    // The literal is split because c, d, e and f are hex digits and would otherwise be read as
    // part of the \x85 escape.
    ViewFixture f({"ab\x85"
                   "cdef"});
    // Attribute mode must be on before the search for 0x85 to count as a switch and not as a
    // character. The match "cd" is then at columns 2 to 4, although its bytes are at offsets 3 to
    // 5.
    f.doc.text.SetAttrMode(true);
    f.At(0, 0);
    f.view.SearchStep("cd");
    const Selection sel = Selected(f);
    EXPECT_EQ(sel.start, (EditorPos{0, 2}));
    EXPECT_EQ(sel.end, (EditorPos{0, 4}));
    // Moving the caret drops the selection, so Replace has to find the match by itself.
    f.At(0, 0);
    f.view.Replace("cd", "XY");
    const std::string line = f.doc.Lines()[0];
    // The visible characters and the switch byte are checked separately, which leaves open where
    // in the line the switch ends up.
    EXPECT_EQ(TextAttr(&f.doc.text).VisibleText(line.c_str()), "abXYef");
    EXPECT_NE(line.find('\x85'), std::string::npos);
}

TEST(EditorSearch, ReplaceChangesTheMatchAndSelectsTheNext)
{
    ViewFixture f({"one two one"});
    f.At(0, 0);
    // Nothing is selected yet, so this one call finds the first "one", replaces it and goes on to
    // the next. That one started at column 8 and moves to 6, as "1" is two characters shorter.
    const SearchStatus status = f.view.Replace("one", "1");
    EXPECT_EQ(f.doc.Lines()[0], "1 two one");
    EXPECT_EQ(status.text, "Replace specific text with different text");
    const Selection sel = Selected(f);
    EXPECT_EQ(sel.start, (EditorPos{0, 6}));
    // The selected match is replaced in its turn; then nothing further is found and the
    // replacement stays selected.
    const SearchStatus last = f.view.Replace("one", "1");
    EXPECT_EQ(f.doc.Lines()[0], "1 two 1");
    EXPECT_EQ(last.text, "Finished searching for \"one\".");
    EXPECT_EQ(Selected(f).start, (EditorPos{0, 6}));
    // The selection now holds "1", which is not the find text, and no "one" is left, so this call
    // fails and changes nothing.
    EXPECT_TRUE(f.view.Replace("one", "1").error);
    EXPECT_EQ(f.doc.Lines()[0], "1 two 1");
}

TEST(EditorSearch, ReplaceAllOnePassAndOneUndo)
{
    ViewFixture f({"a b", "ba"});
    // The caret starts on the second line, yet the "a" on the first is replaced too. The
    // replacement contains the find text, so the count of 2 also shows that inserted text is not
    // searched again.
    f.At(1, 0);
    const SearchStatus status = f.view.ReplaceAll("a", "aa");
    EXPECT_EQ(status.text, "Replaced \"a\" 2 times with \"aa\".");
    EXPECT_EQ(f.doc.Lines(), (std::vector<std::string>{"aa b", "baa"}));
    // A single Undo has to take back the changes on both lines.
    f.view.Undo();
    EXPECT_EQ(f.doc.Lines(), (std::vector<std::string>{"a b", "ba"}));
}

TEST(EditorSearch, ReplaceAllCountsThreeAndIgnoresDirection)
{
    ViewFixture f({"a", "xax", "a"});
    // A backward setting must not cut the pass short: the matches on all three lines are replaced.
    // "A" finds "a" because the default options ignore case.
    f.view.SearchFlags().forward = false;
    const SearchStatus status = f.view.ReplaceAll("A", "aa");
    EXPECT_EQ(status.text, "Replaced \"A\" 3 times with \"aa\".");
    EXPECT_EQ(f.doc.Lines(), (std::vector<std::string>{"aa", "xaax", "aa"}));
}

TEST(EditorSearch, ReplaceAllWithoutMatchLeavesTheText)
{
    ViewFixture f({"abc"});
    const SearchStatus status = f.view.ReplaceAll("x", "y");
    EXPECT_EQ(status.text, "Cannot find the string \"x\".");
    EXPECT_TRUE(status.error);
    EXPECT_EQ(f.doc.Lines(), (std::vector<std::string>{"abc"}));
    // A pass without a match must leave no undo step, or the user could undo a change that never
    // happened.
    EXPECT_FALSE(f.doc.text.CanUndo());
}

TEST(EditorSearch, BytesWithNulFindNothingAndReplaceWithoutThem)
{
    ViewFixture f({"abc"});
    // The explicit length keeps the NUL inside the string; built from the literal alone, it would
    // end after "b" and match.
    EXPECT_TRUE(f.view.SearchStep(std::string("b\0c", 3)).error);
    f.view.ReplaceAll("b", std::string("x\0y", 3));
    // The NUL is dropped from the replacement while the bytes on both sides of it are kept.
    EXPECT_EQ(f.doc.Lines()[0], "axyc");
}

TEST(EditorSearch, PresetIsOneLineSelectionOrWord)
{
    ViewFixture f({"alpha beta", "gamma"});
    // Column 7 lies inside "beta", which covers columns 6 to 10. Without a selection the whole
    // word is offered, not just the part after the caret.
    f.At(0, 7);
    EXPECT_EQ(f.view.SearchPreset(), "beta");
    Select(f, 1, 4);
    EXPECT_EQ(f.view.SearchPreset(), "lph");
}

}  // namespace
