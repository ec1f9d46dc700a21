// Keys and editing commands of the editor view model, over a fake program document with
// IndentSize 10 and TabSize 3 (tab stops at 9, 12, 15 ...).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FakeEditorDoc.h"
#include "editor/KsProgram.h"

namespace {

// The two indents lie on neighbouring tab stops, so one step in or out turns one into the other.
const std::string kBlanks12(12, ' ');
const std::string kBlanks9(9, ' ');

// One row of the key table. The text is loaded and the caret placed before act runs; lines, caret
// and beeps are compared afterwards. Act may also change flags or modes of the fixture first, as
// each row has its own.
struct KeyCase {
    const char *name;
    std::vector<std::string> lines;
    EditorPos caret;
    std::function<void(ViewFixture &)> act;
    std::vector<std::string> expected;
    EditorPos expected_caret;
    // Zero unless a row says otherwise, so a row that does not mention beeps still requires
    // silence.
    int beeps = 0;
};

void Keys(ViewFixture &f, std::initializer_list<EditorKey> keys, bool shift = false)
{
    for (EditorKey key : keys)
        f.view.KeyDown(key, shift, false);
}

void Type(ViewFixture &f, const std::string &chars)
{
    // Going through unsigned char keeps bytes above 0x7F from becoming negative and then huge
    // character codes.
    for (unsigned char ch : chars)
        f.view.Char(ch);
}

std::vector<KeyCase> Cases()
{
    return {
        {"EnterCloserAfterNonOpenerOutdents",
         {kBlanks12 + "A = 1", kBlanks12 + "END LOOP"},
         {1, 20},
         [](ViewFixture &f) {
             // The caret is at column 20, the end of 12 blanks and 8 characters. The line above
             // opens nothing, so the closer moves back one stop from 12 to 9 and the new line
             // starts at 9 as well. The flags must be set before Enter, which decides the indent.
             f.doc.text.Line(1)->stmt_flags = 2;
             Keys(f, {EditorKey::Enter});
         },
         {kBlanks12 + "A = 1", kBlanks9 + "END LOOP", kBlanks9},
         {2, 9}},
        {"EnterCloserAfterOpenerStays",
         {kBlanks12 + "LOOP", kBlanks12 + "END LOOP"},
         {1, 20},
         [](ViewFixture &f) {
             // The closer directly follows its opener and already stands at the same column 12, so
             // it is not moved out and the new line takes 12 too.
             f.doc.text.Line(0)->stmt_flags = 4;
             f.doc.text.Line(1)->stmt_flags = 2;
             Keys(f, {EditorKey::Enter});
         },
         {kBlanks12 + "LOOP", kBlanks12 + "END LOOP", kBlanks12},
         {2, 12}},
        {"EnterAfterOpenerGoesToNextStop",
         {kBlanks9 + "LOOP"},
         {0, 13},
         [](ViewFixture &f) {
             // Column 13 is the end of the opener, which is indented by 9; the new line goes one
             // stop further, to 12.
             f.doc.text.Line(0)->stmt_flags = 4;
             Keys(f, {EditorKey::Enter});
         },
         {kBlanks9 + "LOOP", kBlanks12},
         {1, 12}},
        {"EnterSplitsAndKeepsIndent",
         {kBlanks9 + "A = 1"},
         {0, 11},
         [](ViewFixture &f) { Keys(f, {EditorKey::Enter}); },
         {kBlanks9 + "A ", kBlanks9 + "= 1"},
         {1, 9}},
        {"TabInsertsBlanksToStop",
         {"AB"},
         {0, 2},
         [](ViewFixture &f) { Keys(f, {EditorKey::Tab}); },
         {"AB       "},
         {0, 9}},
        {"TabOverwriteMovesOnly",
         {"ABCDEFGHIJKLMNO"},
         {0, 2},
         [](ViewFixture &f) {
             // The line has 15 characters, so the stop at 9 lies inside it and overwriting has
             // nothing to fill in.
             f.view.SetOverwrite(true);
             Keys(f, {EditorKey::Tab});
         },
         {"ABCDEFGHIJKLMNO"},
         {0, 9}},
        {"TabOverwritePadsAtEnd",
         {"ABCDEFGHIJ"},
         {0, 10},
         [](ViewFixture &f) {
             // The line ends at column 10, before the stop at 12, so two blanks are added even in
             // overwrite mode.
             f.view.SetOverwrite(true);
             Keys(f, {EditorKey::Tab});
         },
         {"ABCDEFGHIJ  "},
         {0, 12}},
        {"ShiftTabWithoutSelectionBeeps",
         {"AB"},
         {0, 1},
         [](ViewFixture &f) { f.view.KeyDown(EditorKey::Tab, true, false); },
         {"AB"},
         {0, 1},
         1},
        {"HomeToggles",
         {"   abc"},
         {0, 5},
         [](ViewFixture &f) {
             // The first press goes to the first character after the blanks, the second to column
             // 0 and the third back again. The steps in between are checked here because the row
             // compares just the last position.
             Keys(f, {EditorKey::Home});
             EXPECT_EQ(f.view.Caret().col, 3u);
             Keys(f, {EditorKey::Home});
             EXPECT_EQ(f.view.Caret().col, 0u);
             Keys(f, {EditorKey::Home});
         },
         {"   abc"},
         {0, 3}},
        {"BackspaceAtStartDoesNothing",
         {"one", "two"},
         {0, 0},
         [](ViewFixture &f) { Keys(f, {EditorKey::Back}); },
         {"one", "two"},
         {0, 0}},
        {"BackspaceAtLine5Joins",
         {"0", "1", "2", "3", "four", "five"},
         {5, 0},
         [](ViewFixture &f) { Keys(f, {EditorKey::Back}); },
         {"0", "1", "2", "3", "fourfive"},
         {4, 4}},
        {"BackspaceInLine",
         {"abc"},
         {0, 2},
         [](ViewFixture &f) { Keys(f, {EditorKey::Back}); },
         {"ac"},
         {0, 1}},
        {"DeleteJoinsNext",
         {"ab", "cd"},
         {0, 2},
         [](ViewFixture &f) { Keys(f, {EditorKey::Delete}); },
         {"abcd"},
         {0, 2}},
        {"TypeInsertAndOverwrite",
         {"abc"},
         {0, 1},
         [](ViewFixture &f) {
             // Inserting gives "aXYbc" with the caret at 3. After the switch to overwriting, "Z"
             // takes the place of "b" and the length stays the same.
             Type(f, "XY");
             f.view.SetOverwrite(true);
             Type(f, "Z");
         },
         {"aXYZc"},
         {0, 4}},
        {"AttrSwitchTypedBeeps",
         {"abc"},
         {0, 1},
         [](ViewFixture &f) {
             // Typed as a key, 0x85 is refused in attribute mode, so a switch cannot enter the
             // text as a character.
             f.doc.text.SetAttrMode(true);
             f.view.Char(0x85);
         },
         {"abc"},
         {0, 1},
         1},
        {"CharAbove0xFFBeeps",
         {"abc"},
         {0, 1},
         [](ViewFixture &f) { f.view.Char(0x20AC); },
         {"abc"},
         {0, 1},
         1},
        {"ReadOnlyBeeps",
         {"abc"},
         {0, 1},
         [](ViewFixture &f) {
             // Five refused actions are expected to give five beeps: one for the typed character
             // and one for each of the four keys.
             f.doc.text.SetFlag(TextObj_READONLY);
             Type(f, "x");
             Keys(f, {EditorKey::Back, EditorKey::Delete, EditorKey::Enter, EditorKey::Tab});
         },
         {"abc"},
         {0, 1},
         5},
        {"TypingReplacesSelection",
         {"abcdef"},
         {0, 1},
         [](ViewFixture &f) {
             // Two shifted steps select "bc" at columns 1 to 3. The typed character replaces both
             // and the caret ends behind it.
             Keys(f, {EditorKey::Right, EditorKey::Right}, true);
             Type(f, "X");
         },
         {"aXdef"},
         {0, 2}},
        {"OutdentLeavesLabel",
         {"Start:      X = 1", "            Y = 2", "! comment", "Done: ! only a comment"},
         {0, 0},
         [](ViewFixture &f) {
             // The selection runs from the start to the end of the last line. "Start:" stays at
             // column 0 while the statement behind it moves from 12 to 9; a comment at column 0
             // and one behind a label are left alone.
             Keys(f, {EditorKey::Down, EditorKey::Down, EditorKey::Down, EditorKey::End}, true);
             f.view.Outdent();
         },
         {"Start:   X = 1", "         Y = 2", "! comment", "Done: ! only a comment"},
         {3, 22}},
        {"IndentTextFileUsesFirstLine",
         {"ab", "  cd", ""},
         {0, 0},
         [](ViewFixture &f) {
             // The mode has to be set first, because GetItemFor picks the settings item by it; in
             // the other order the tab size could go to the wrong item.
             f.doc.config.file.mode = CfgFileMode_Text_LF;
             f.doc.config.edit.GetItemFor(f.doc.config.file).tabSize = 4;
             // The first line needs 4 blanks to reach its next stop, and the second gets the same
             // 4, going from column 2 to 6. The lines keep their offsets to each other, and the
             // empty one gets no blanks.
             Keys(f, {EditorKey::Down, EditorKey::Down}, true);
             f.view.Indent();
         },
         {"    ab", "      cd", ""},
         {2, 0}},
        {"PasteKeepsEveryByte",
         {"ab"},
         {0, 1},
         [](ViewFixture &f) { f.view.Paste(std::string("x\x1b\x85\r\ny\0z", 9)); },
         {"ax\x1b\x85", "yzb"},
         {1, 2}},
        {"CutAndUndo",
         {"abc", "def"},
         {0, 1},
         [](ViewFixture &f) {
             // The selection crosses a line end, which appears in the cut text as CR LF. Undo must
             // bring back the split into two lines as well as the characters.
             Keys(f, {EditorKey::Down}, true);
             EXPECT_EQ(f.view.Cut(), "bc\r\nd");
             f.view.Undo();
         },
         {"abc", "def"},
         {0, 1}},
    };
}

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, LinesAndCaret)
{
    const KeyCase &c = GetParam();
    ViewFixture f(c.lines);
    f.At(c.caret.line, c.caret.col);
    // The caret must be placed before act, since the steps work from the current position.
    c.act(f);
    EXPECT_EQ(f.doc.Lines(), c.expected);
    EXPECT_EQ(f.view.Caret(), c.expected_caret);
    EXPECT_EQ(f.doc.beeps, c.beeps);
}

// The row's name becomes the test's name, so it has to be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(EditorViewKeys, KeyTable, ::testing::ValuesIn(Cases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(EditorViewKeys, EnterAtColumnZeroMovesIdentityDown)
{
    ViewFixture f({"10 A = 1", "20 B = 2"});
    TextLine *line = f.doc.text.Line(1);
    line->prog_line = 20;
    line->SetFlag(TextLine_BREAKPOINT);
    // Taken before the key press, to follow the line itself and not its position.
    const std::uint32_t ident = line->Ident();
    f.At(1, 0);
    f.view.KeyDown(EditorKey::Enter, false, false);
    EXPECT_EQ(f.doc.Lines(), (std::vector<std::string>{"10 A = 1", "", "20 B = 2"}));
    TextLine *blank = f.doc.text.Line(1);
    TextLine *moved = f.doc.text.Line(2);
    EXPECT_EQ(moved->Ident(), ident);
    EXPECT_EQ(moved->prog_line, 20);
    EXPECT_TRUE(moved->TestFlag(TextLine_BREAKPOINT));
    EXPECT_EQ(blank->prog_line, 0);
    EXPECT_FALSE(blank->TestFlag(TextLine_BREAKPOINT));
    EXPECT_EQ(f.view.Caret(), (EditorPos{2, 0}));
}

TEST(EditorViewKeys, InsertHeldTogglesOnce)
{
    ViewFixture f({"abc"});
    const bool before = f.view.Overwrite();
    for (int repeat = 0; repeat < 3; ++repeat)
        f.view.KeyDown(EditorKey::Insert, false, false);
    EXPECT_NE(f.view.Overwrite(), before);
    f.view.KeyUp(EditorKey::Insert);
    f.view.KeyDown(EditorKey::Insert, false, false);
    EXPECT_EQ(f.view.Overwrite(), before);
}

TEST(EditorViewKeys, AttributeCommandTogglesSelectedCharacters)
{
    ViewFixture f({"abcdef"});
    f.doc.text.SetAttrMode(true);
    f.At(0, 1);
    f.view.KeyDown(EditorKey::Right, true, false);
    f.view.KeyDown(EditorKey::Right, true, false);
    EXPECT_FALSE(f.view.AttributeSet(TextAttr_UNDERLINE));
    f.view.ToggleAttribute(TextAttr_UNDERLINE);
    // The switches enclose just the selected "bc". The literal is broken after each because the
    // letters that follow are hex digits.
    EXPECT_EQ(f.doc.Lines()[0], "a\x84"
                                "bc\x80"
                                "def");
    EXPECT_TRUE(f.view.AttributeSet(TextAttr_UNDERLINE));
    // The selection survives the first toggle, so the second works on the same characters.
    // Afterwards only the visible text is compared, so leftover switch bytes would not fail the
    // test.
    f.view.ToggleAttribute(TextAttr_UNDERLINE);
    EXPECT_EQ(TextAttr(&f.doc.text).VisibleText(f.doc.text.Line(0)->Data()), "abcdef");
    EXPECT_FALSE(f.view.AttributeSet(TextAttr_UNDERLINE));
}

TEST(EditorViewKeys, CopyDropsColourCodesWithCrLf)
{
    // The escape byte and the one after it form the colour code, and both are missing from the
    // copy. Line ends go between lines only, so nothing follows "de".
    ViewFixture f({"a\x1b\x05"
                   "bc",
                   "de"});
    f.doc.text.SetColorMode(true);
    f.view.SelectAll();
    EXPECT_EQ(f.view.Copy(), "abc\r\nde");
}

TEST(EditorViewKeys, UndoRestoresAndReportsOnStatusBar)
{
    ViewFixture f({"abc"});
    f.At(0, 3);
    f.view.Char('x');
    // Drops what typing logged, so that the comparison below sees the entries of Undo alone and in
    // order.
    f.doc.log.clear();
    f.view.Undo();
    EXPECT_EQ(f.doc.Lines()[0], "abc");
    EXPECT_EQ(f.doc.log,
              (std::vector<std::string>{"Undoing...", "hint 3", "hint 1", "Undo completed."}));
    f.view.Redo();
    EXPECT_EQ(f.doc.Lines()[0], "abcx");
}

}  // namespace

namespace {

// Clipboard text is outside input: every byte but NUL arrives, a 1 MiB line included.
TEST(EditorViewKeys, PasteOfAnyBytesLosesNothing)
{
    // Run in both modes because some of the pasted bytes are switches in one and plain characters
    // in the other.
    for (bool attr_mode : {false, true}) {
        ViewFixture f({"ab"});
        f.doc.text.SetAttrMode(attr_mode);
        std::string bytes;
        // CR and LF are left out since they would split the line; NUL is tested further down,
        // between the long line and "z".
        for (int i = 1; i < 256; ++i)
            if (i != '\r' && i != '\n')
                bytes += char(i);
        std::string huge(1 << 20, 'h');
        huge[1000] = '\x1b';
        f.At(0, 1);
        // The NUL must vanish without cutting off the "z" behind it. The original "a" and "b" end
        // up around the pasted text.
        f.view.Paste(bytes + "\r\n" + huge + std::string(1, '\0') + "z");
        f.view.SelectAll();
        const std::string expected = "a" + bytes + "\r\n" + huge + "zb";
        // In attribute mode the switch bytes may be re-emitted; the characters stay.
        const TextAttr walk(&f.doc.text);
        // The comparison sits inside EXPECT_TRUE so that a mismatch does not print two strings of
        // more than a megabyte each.
        EXPECT_TRUE(walk.VisibleText(f.view.Copy().c_str()) == walk.VisibleText(expected.c_str()));
        // One Undo has to remove the entire paste, with both of its lines.
        f.view.Undo();
        EXPECT_EQ(f.doc.Lines(), (std::vector<std::string>{"ab"}));
    }
}

}  // namespace
