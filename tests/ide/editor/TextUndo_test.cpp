/*
 * Tests the undo history of a text object: how edits are gathered into actions, replayed in both
 * directions, tied to the modified flag and traced. A test usually loads lines, which leaves an
 * unmodified text with no history, then makes edits between BeginAction and EndAction, replays
 * them and compares the raw bytes of the lines. Type, Undo and Redo wrap the repeated calls. The
 * trace tests at the end also route the diagnostics into a temporary stream and compare the lines
 * read back from it.
 */
#include "editor/TextObj.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Diag.h"
#include "text_fixture.h"

namespace {

using namespace textfix;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One burst of typing: an action opened at the caret, characters inserted one by one.
void Type(TextObj &tobj, std::uint32_t line, std::uint32_t col, const std::string &text)
{
    tobj.BeginAction(line, col);
    TextLine *tline = tobj.Line(line);
    // Each character is a separate Insert with an explicit length of 1, and col moves on so that
    // the text reads forwards. All of these inserts fall inside the one action opened above, whose
    // caret is the column before the first character.
    for (char ch : text)
        tline->Insert(col++, std::string(1, ch).c_str(), TextAttr(&tobj), 1);
    tobj.EndAction();
}

struct Caret {
    std::uint32_t line = 99;
    std::uint32_t col = 99;
};

Caret Undo(TextObj &tobj)
{
    Caret caret;
    tobj.Undo(caret.line, caret.col);
    return caret;
}

Caret Redo(TextObj &tobj)
{
    Caret caret;
    tobj.Redo(caret.line, caret.col);
    return caret;
}

TEST(TextUndo, OneActionGathersABurstAndGivesBackItsCaret)
{
    TextObj tobj;
    Load(tobj, {"ab"});
    // Typing at column 1 turns "ab" into "axyzb". Three inserts still count as one action, so a
    // single Undo has to remove all three.
    Type(tobj, 0, 1, "xyz");
    EXPECT_EQ(tobj.UndoActions(), 1u);
    Caret caret = Undo(tobj);
    EXPECT_EQ(caret.line, 0u);
    EXPECT_EQ(caret.col, 1u);
    EXPECT_EQ(Lines(tobj)[0], "ab");
    EXPECT_EQ(tobj.UndoActions(), 0u);
    // Redo gives back the column where the action began, 1, and not the column after the typed
    // text, 4.
    caret = Redo(tobj);
    EXPECT_EQ(caret.col, 1u);
    EXPECT_EQ(Lines(tobj)[0], "axyzb");
    EXPECT_EQ(tobj.UndoActions(), 1u);
}

TEST(TextUndo, HistoryKeepsTheNewestHundredActions)
{
    TextObj tobj;
    Load(tobj, {""});
    // Every pass is an action of its own that appends one character at column i. With 101 actions
    // the first, which typed "!", drops out of the history, and its character stays in the text
    // for good.
    for (int i = 0; i < 101; ++i)
        Type(tobj, 0, std::uint32_t(i), std::string(1, char('!' + i)));
    EXPECT_EQ(tobj.UndoActions(), 100u);
    int undone = 0;
    while (tobj.CanUndo()) {
        Undo(tobj);
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(Lines(tobj)[0], "!") << "the oldest action can no longer be undone";
    // The loaded state was the empty line. With the oldest action gone no undo can reach it, so
    // the flag has to stay set even with the undo stack empty.
    EXPECT_TRUE(tobj.TestFlag(TextObj_MODIFIED));
    int redone = 0;
    while (tobj.CanRedo()) {
        Redo(tobj);
        ++redone;
    }
    EXPECT_EQ(redone, 100);
    EXPECT_EQ(tobj.UndoActions(), 100u);
}

// A script of commands ('t' types one character as an action, 's' saves, 'u' undoes,
// 'r' redoes) and the modified flag expected after each of them.
struct ModifiedScript {
    const char *name;
    const char *commands;
    const char *modified;
};

class ModifiedFlag : public ::testing::TestWithParam<ModifiedScript> {};

TEST_P(ModifiedFlag, FollowsTheSavedState)
{
    const ModifiedScript &c = GetParam();
    // The two strings are read in parallel by index, so a script with unequal lengths is stopped
    // before the loop.
    ASSERT_EQ(std::strlen(c.commands), std::strlen(c.modified));
    TextObj tobj;
    Load(tobj, {""});
    for (std::size_t i = 0; c.commands[i]; ++i) {
        switch (c.commands[i]) {
        // The character depends on the command's position (index 0 gives 'a', index 2 gives 'c'),
        // and it goes at the current end of the line, wherever earlier undos left it.
        case 't': Type(tobj, 0, tobj.FirstLine()->Columns(), std::string(1, char('a' + i))); break;
        // Clearing the flag is what marks the current point of the history as saved; later undos
        // and redos are measured against that point.
        case 's': tobj.ClearFlag(TextObj_MODIFIED); break;
        case 'u': Undo(tobj); break;
        case 'r': Redo(tobj); break;
        }
        EXPECT_EQ(tobj.TestFlag(TextObj_MODIFIED), c.modified[i] == '1')
            << "after command " << i << " of " << c.commands;
    }
}

// In "ttustuu" the save comes with one action left applied. The next 't' sets the flag, the first
// undo returns to the saved point and clears it, and the second goes past that point and sets it
// again: 1110101. In "turtu" the last undo still leaves one action applied since loading, so the
// flag stays 1.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ModifiedFlag,
    ::testing::Values(ModifiedScript{"type_save_type_undo_redo", "tstuurruu", "101010101"},
                      ModifiedScript{"saved_at_load", "turtu", "10111"},
                      ModifiedScript{"saved_after_undo", "tttusurruuu", "11110101011"},
                      ModifiedScript{"redo_from_saved_state", "ttuusrruu", "111001110"},
                      ModifiedScript{"typing_after_undo_and_save", "ttustuu", "1110101"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextUndo, ReadOnlyTextHasNoHistory)
{
    TextObj tobj;
    Load(tobj, {"ab"});
    Type(tobj, 0, 0, "x");
    Type(tobj, 0, 0, "y");
    // Leaves one action to undo and one to redo, so both stacks hold something when the read-only
    // flag makes CanUndo and CanRedo answer false.
    Undo(tobj);
    tobj.SetFlag(TextObj_READONLY);
    EXPECT_FALSE(tobj.CanUndo());
    EXPECT_FALSE(tobj.CanRedo());
    EXPECT_FALSE(tobj.BeginAction(0, 0));
    Undo(tobj);
    Redo(tobj);
    EXPECT_EQ(Lines(tobj)[0], "xab");
    tobj.FirstLine()->Insert(0, "z", TextAttr(&tobj), 0);  // the owner's own output
    tobj.ClearFlag(TextObj_READONLY);
    EXPECT_TRUE(tobj.CanRedo()) << "a read-only change records nothing";
    EXPECT_EQ(tobj.UndoActions(), 1u);
}

TEST(TextUndo, RecordedChangeAfterUndoEmptiesRedo)
{
    TextObj tobj;
    Load(tobj, {"ab"});
    Type(tobj, 0, 0, "x");
    Undo(tobj);
    EXPECT_TRUE(tobj.CanRedo());
    // The undone "x" is gone, so column 2 is the end of "ab". Recording this insert discards the
    // redo entry for "x", which no longer fits the text.
    Type(tobj, 0, 2, "y");
    EXPECT_FALSE(tobj.CanRedo());
    EXPECT_EQ(Lines(tobj)[0], "aby");
}

TEST(TextUndo, ActionThatRecordedNothingLeavesNoTrace)
{
    TextObj tobj;
    Load(tobj, {"ab"});
    EXPECT_TRUE(tobj.BeginAction(0, 0));
    // The refused call leaves the first action open, which is why exactly one EndAction succeeds
    // below. As that action holds no records, it is dropped instead of being counted.
    EXPECT_FALSE(tobj.BeginAction(0, 1)) << "one action at a time";
    EXPECT_TRUE(tobj.EndAction());
    EXPECT_FALSE(tobj.EndAction());
    EXPECT_EQ(tobj.UndoActions(), 0u);
    EXPECT_FALSE(tobj.CanUndo());
}

TEST(TextUndo, ReplaysRecordNothing)
{
    TextObj tobj;
    Load(tobj, {"ab"});
    Type(tobj, 0, 0, "x");
    Type(tobj, 0, 0, "y");
    Undo(tobj);
    Undo(tobj);
    EXPECT_FALSE(tobj.CanUndo());
    // Two actions wait for redo. If replaying the first were recorded like an ordinary edit, it
    // would empty the redo stack and the second could not follow; the text would stop at "xab".
    Redo(tobj);
    EXPECT_TRUE(tobj.CanRedo()) << "redoing did not clear the redo stack";
    Redo(tobj);
    EXPECT_EQ(Lines(tobj)[0], "yxab");
}

TEST(TextUndo, UndoClosesTheOpenActionFirst)
{
    TextObj tobj;
    Load(tobj, {"ab"});
    tobj.BeginAction(0, 2);
    tobj.FirstLine()->Insert(2, "c", TextAttr(&tobj), 0);
    // No EndAction comes before this. Undo has to close the pending action itself and then take it
    // back, returning its caret at column 2.
    Caret caret = Undo(tobj);
    EXPECT_EQ(caret.col, 2u);
    EXPECT_EQ(Lines(tobj)[0], "ab");
}

TEST(TextUndo, LoadingUnderNoUndoRecordsNothing)
{
    TextObj tobj;
    Load(tobj, {"a", "b"});
    EXPECT_FALSE(tobj.CanUndo());
    tobj.SetFlag(TextObj_NO_UNDO);
    EXPECT_FALSE(tobj.BeginAction(0, 0));
    // The change is made without a record but still counts as a modification, as the last check
    // shows. Load therefore clears the modified flag separately.
    tobj.FirstLine()->Insert(0, "x", TextAttr(&tobj), 0);
    tobj.ClearFlag(TextObj_NO_UNDO);
    EXPECT_FALSE(tobj.CanUndo());
    EXPECT_TRUE(tobj.TestFlag(TextObj_MODIFIED));
}

TEST(TextUndo, DestroyedLineComesBackWithIdentityAndMarks)
{
    TextObj tobj;
    Load(tobj, {"a", "b", "c"});
    TextLine *b = tobj.Line(1);
    b->prog_line = 20;
    b->stmt_flags = 4;
    b->SetFlag(TextLine_BREAKPOINT);
    tobj.BeginAction(1, 0);
    // Deleting the line object takes the line out of the text and is recorded in the open action.
    // The pointer is dead from here on, so the restored line is fetched again by its index.
    delete b;
    tobj.EndAction();
    Undo(tobj);
    TextLine *back = tobj.Line(1);
    EXPECT_STREQ(back->Data(), "b");
    EXPECT_EQ(back->Ident(), 2u);
    EXPECT_EQ(back->prog_line, 20);
    EXPECT_EQ(back->stmt_flags, 4);
    EXPECT_TRUE(back->TestFlag(TextLine_BREAKPOINT));
    EXPECT_FALSE(tobj.TestFlag(TextObj_MODIFIED));
}

TEST(TextUndo, RawInsertionUndoesAtItsOwnBytes)
{
    TextObj tobj;
    tobj.SetColorMode(true);
    std::string line = "ab" + Esc(5) + "cd";
    Load(tobj, {line, ""});
    tobj.BeginAction(0, 2);
    // Column 2 sits next to an existing colour code, and the new bytes go after it. Codes take up
    // no columns: the five inserted bytes add only "x", making 5 columns in all. Undo must remove
    // exactly those bytes and keep the older code, although both share the column.
    tobj.Line(0)->InsertNative(2, (Esc(9) + "x" + Esc(1)).c_str(), 0);
    tobj.Line(1)->InsertNative(0, (Esc(9) + "PRINT" + Esc(1)).c_str(), 0);
    tobj.EndAction();
    EXPECT_EQ(Lines(tobj), (std::vector<std::string>{"ab" + Esc(5) + Esc(9) + "x" + Esc(1) + "cd",
                                                     Esc(9) + "PRINT" + Esc(1)}));
    EXPECT_EQ(tobj.Line(0)->Columns(), 5u);
    Undo(tobj);
    EXPECT_EQ(Lines(tobj), (std::vector<std::string>{line, ""}));
    EXPECT_EQ(tobj.Line(1)->Columns(), 0u);
}

// The error mark was found for the line's content: a replay that changes the line takes it
// away, both ways; an untouched line keeps its mark.
TEST(TextUndo, ReplayedLinesLoseTheirErrorMark)
{
    TextObj tobj;
    Load(tobj, {"A=1", "B=", ""});
    Type(tobj, 0, 3, "*");
    tobj.Line(0)->SetFlag(TextLine_ERROR);
    tobj.Line(1)->SetFlag(TextLine_ERROR);
    Undo(tobj);
    EXPECT_FALSE(tobj.Line(0)->TestFlag(TextLine_ERROR)) << "undo restored the valid line";
    EXPECT_TRUE(tobj.Line(1)->TestFlag(TextLine_ERROR));
    // The undo took the first mark away, so the line is marked again to give Redo, which restores
    // "A=1*", something to remove.
    tobj.Line(0)->SetFlag(TextLine_ERROR);
    std::uint32_t line = 0, col = 0;
    tobj.Redo(line, col);
    EXPECT_FALSE(tobj.Line(0)->TestFlag(TextLine_ERROR));
}

TEST(TextUndo, OverwriteBeyondTheEndIsUndoneByRemoval)
{
    TextObj tobj;
    Load(tobj, {"ab"});
    tobj.BeginAction(0, 1);
    tobj.FirstLine()->ReplaceChar(1, 'X', TextAttr(&tobj));
    // Column 2 is past the end of "ab", so this overwrite appends. Undo has to put "b" back at
    // column 1 but remove column 2 altogether, as there was no earlier character to restore.
    tobj.FirstLine()->ReplaceChar(2, 'Y', TextAttr(&tobj));
    tobj.EndAction();
    EXPECT_EQ(Lines(tobj)[0], "aXY");
    Undo(tobj);
    EXPECT_EQ(Lines(tobj)[0], "ab");
    Redo(tobj);
    EXPECT_EQ(Lines(tobj)[0], "aXY");
}

// ---------------------------------------------------------------------------------------
// Trace lines of category 'U'
// ---------------------------------------------------------------------------------------

class UndoTrace : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_log = std::tmpfile();
        ASSERT_NE(m_log, nullptr);
        Diag_Init("U3", m_log);
    }

    // Diag owns the stream once initialised with it and closes it on the next Init.
    void TearDown() override { Diag_Init("", nullptr); }

    // Reads the log back through the stream that Diag writes to, so the output is flushed before
    // rewinding. Blank lines, lines starting with "**" and lines containing "Flags = [" are left
    // out, which lets the tests compare by position.
    std::vector<std::string> LogLines()
    {
        std::fflush(m_log);
        std::rewind(m_log);
        std::vector<std::string> lines;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, m_log)) {
            std::string line = buffer;
            if (!line.empty() && line.back() == '\n')
                line.pop_back();
            if (!line.empty() && line.rfind("**", 0) != 0 &&
                line.find("Flags = [") == std::string::npos)
                lines.push_back(line);
        }
        return lines;
    }

    std::FILE *m_log = nullptr;
};

TEST_F(UndoTrace, RecordsAreTracedWhenMadeAndReplayed)
{
    TextObj tobj;
    Load(tobj, {"ab"});
    tobj.BeginAction(0, 1);
    tobj.FirstLine()->Insert(1, "xy", TextAttr(&tobj), 0);
    tobj.EndAction();
    Undo(tobj);
    // The list must match completely, so it also shows that loading traces no record. An insert
    // carries its text as redo data (78 79 is "xy" in hex), and the undo traces the same record
    // again before closing with its own EndAction line.
    EXPECT_THAT(LogLines(),
                ElementsAre("U2: BeginAction: ACTION line=0, col=1",
                            "U2: SaveAction: INSERT line=0, col=1, columns=2, redo_size=2",
                            "(2 bytes) RedoData:", HasSubstr("000: 78 79"),
                            "U2: EndAction: ACTION count=1, line=0, col=1",
                            "U2: UndoAction: ACTION count=1, line=0, col=1",
                            "U2: UndoAction: INSERT line=0, col=1, columns=2, redo_size=2",
                            "(2 bytes) RedoData:", HasSubstr("000: 78 79"),
                            "U2: EndAction: ACTION count=1, line=0, col=1"));
}

TEST_F(UndoTrace, LongDataIsDumpedByItsEnds)
{
    TextObj tobj;
    Load(tobj, {std::string(40, 'q')});
    tobj.BeginAction(0, 0);
    // A length of 0 deletes to the end of the line, here all 40 columns. The dump shows the first
    // and last 16 bytes and leaves out the 8 between them.
    tobj.FirstLine()->Delete(0, 0);
    tobj.EndAction();
    std::vector<std::string> lines = LogLines();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[1], "U2: SaveAction: DELETE line=0, col=0, columns=40, undo_size=40");
    EXPECT_EQ(lines[2], "(16 bytes) UndoData (40 bytes total, first 16 bytes):");
    EXPECT_THAT(lines[3], HasSubstr("000: 71 71"));
    EXPECT_EQ(lines[4], "(16 bytes) last 16 bytes:");
}

TEST_F(UndoTrace, LineAndAreaRecordsNameTheirPlace)
{
    TextObj tobj;
    Load(tobj, {"ab", "cd"});
    tobj.BeginAction(0, 1);
    std::uint32_t end_line = 0, end_col = 0;
    tobj.AreaPaste("X\r\nY", 0, 1, end_line, end_col);
    tobj.AreaDelete(0, 1, 1, 1);
    delete tobj.LastLine();
    tobj.EndAction();
    std::vector<std::string> lines = LogLines();
    EXPECT_THAT(lines,
                ::testing::Contains(
                    "U2: SaveAction: AREAPASTE start_line=0, end_line=1, start_col=1, end_col=1"));
    EXPECT_THAT(lines,
                ::testing::Contains(
                    "U2: SaveAction: AREADELETE start_line=0, end_line=1, start_col=1, end_col=1"));
    EXPECT_THAT(lines, ::testing::Contains("U2: SaveAction: DESTROY line=1, ident=2, undo_size=2"));
    EXPECT_THAT(lines, ::testing::Contains("U2: EndAction: ACTION count=3, line=0, col=1"));
}

}  // namespace
