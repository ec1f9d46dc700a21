/*
 * Tests TextObj and its TextLine objects: editing with undo and redo, line identities, copy and
 * paste, search, and lookups by row, index and word. The first part sends the same random edits to
 * a TextObj and to a simple model, compares the two after each step and then undoes and redoes the
 * lot. Table tests after it fix exact bytes, columns and buffer sizes. The text is edited between
 * BeginAction and EndAction, which makes an edit undoable, or with TextObj_NO_UNDO set; the last
 * test shows that a new line outside both ends the program.
 */
#include "editor/TextObj.h"

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text_fixture.h"

namespace {

using namespace textfix;

// ---------------------------------------------------------------------------------------
// Model-based random test: the same edits go to a TextObj and to a plain vector of lines,
// which are compared after every step; then everything is undone and redone.
// ---------------------------------------------------------------------------------------

struct Modes {
    // With this on, ESC and the byte after it form a code; with attr on, the bytes 0x80 to 0x9F
    // do. With both off, each byte is a visible character.
    bool color;
    bool attr;
};

// One visible character with the state it is shown in. Comparing cells instead of bytes leaves
// TextObj free to place its codes differently, as long as the characters look the same.
struct Cell {
    unsigned char ch;
    unsigned color;
    unsigned charset;
    unsigned enhancement;
    bool operator==(const Cell &) const = default;
};
using Cells = std::vector<Cell>;

// GoogleTest finds this by its name and argument type and uses it to print cells when a comparison
// fails.
void PrintTo(const Cell &cell, std::ostream *os)
{
    *os << "'" << cell.ch << "'/" << cell.color << "/" << cell.charset << "/" << std::hex
        << cell.enhancement << std::dec;
}

// The values a fresh TextAttr starts with; 0x80 is no enhancement.
struct RefState {
    unsigned color = 0;
    unsigned charset = 0;
    unsigned enhancement = 0x80;
};

// An independent reading of the in-line codes: the visible characters with their state.
Cells Decode(const std::string &bytes, Modes modes, RefState state = {})
{
    // Shares no code with TextAttr, so a mistake there cannot hide by being made on both sides.
    Cells cells;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        if (modes.color && b == 0x1B) {
            // A lone ESC at the very end is half a code and shows nothing.
            if (i + 1 == bytes.size())
                break;
            auto n = static_cast<unsigned char>(bytes[++i]);
            // States are numbered one below their code. The byte is used up even when out of
            // range, so ESC 20 changes nothing and shows nothing.
            if (n >= 1 && n <= 14)
                state.color = n - 1u;
            continue;
        }
        if (modes.attr && b >= 0x80 && b <= 0x9F) {
            // An enhancement byte replaces the one before it as a whole; bits do not add up from
            // one switch to the next.
            if (b < 0x90)
                state.enhancement = b;
            else
                state.charset = b == 0x93 ? 1 : b == 0x92 ? 2 : 0;
            continue;
        }
        cells.push_back({b, state.color, state.charset, state.enhancement});
    }
    return cells;
}

// Line breaks as a reader of the clipboard sees them; colour codes are never breaks.
std::vector<std::string> SplitAtBreaks(const std::string &text, Modes modes)
{
    // Starts with one empty segment, so n breaks give n + 1 segments and a text without breaks
    // gives one.
    std::vector<std::string> segments(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // ESC 13 and ESC 10 have a CR or LF as their second byte. Copying the pair in one go keeps
        // that byte from being taken for a break.
        if (modes.color && c == '\x1b' && i + 1 < text.size()) {
            segments.back() += text.substr(i++, 2);
        } else if (c == '\r' || c == '\n') {
            // CR LF is one break, so the LF is skipped. LF CR stays two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            segments.emplace_back();
        } else {
            segments.back() += c;
        }
    }
    return segments;
}

struct ModelLine {
    Cells cells;
    std::uint32_t ident = 0;  // 0: a new line, which must carry an identity never seen
    std::uint16_t prog_line = 0;
    bool breakpoint = false;
};
using Model = std::vector<ModelLine>;

// Program line number and breakpoint belong to a line's identity and move with it. The source
// keeps its values, so callers discard that line afterwards.
void MoveIdentity(ModelLine &to, const ModelLine &from)
{
    to.ident = from.ident;
    to.prog_line = from.prog_line;
    to.breakpoint = from.breakpoint;
}

// Runs the random test in the order LoadRandom, Edit, UndoAll, RedoAll. Snapshot 0 is the loaded
// text and snapshot k the text after action k, and undo and redo are compared with these.
class ModelRun {
public:
    // The modes are set before any text is loaded, and a fixed seed makes a failing run
    // repeatable.
    ModelRun(Modes modes, unsigned seed) : m_modes(modes), m_rng(seed)
    {
        tobj.SetColorMode(modes.color);
        tobj.SetAttrMode(modes.attr);
    }

    void LoadRandom(int lines)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < lines; ++i)
            texts.push_back(CodedText(Pick(30)));
        Load(tobj, texts);
        int i = 0;
        for (TextLine *tline = tobj.FirstLine(); tline; tline = tline->Next(), ++i) {
            // Distinct numbers, and a breakpoint on one line in three, make it visible when these
            // end up on the wrong line.
            tline->prog_line = std::uint16_t(10 * (i + 1));
            if (i % 3 == 0)
                tline->SetFlag(TextLine_BREAKPOINT);
            // The identity is taken over from the text object, since the model only checks how
            // identities behave and not their values at loading.
            m_model.push_back(
                {Decode(texts[i], m_modes), tline->Ident(), tline->prog_line, i % 3 == 0});
            m_max_original_ident = std::max(m_max_original_ident, tline->Ident());
        }
        m_max_seen_ident = m_max_original_ident;
        original_bytes = Lines(tobj);
    }

    // Random actions of random steps; the text is "saved" after action `save_after`.
    void Edit(int actions, int max_steps, int save_after)
    {
        m_snapshots.push_back(m_model);
        // Stops at the first failure: once text and model differ, later steps would just repeat
        // the complaint.
        for (int a = 1; a <= actions && !::testing::Test::HasFailure(); ++a) {
            // The action's number serves as its caret column. Undo and redo hand the column back,
            // which shows that the right action was taken.
            ASSERT_TRUE(tobj.BeginAction(0, std::uint32_t(a)));
            // Between 1 and max_steps steps, as Pick includes its upper end.
            int steps = 1 + int(Pick(std::uint32_t(max_steps - 1)));
            for (int s = 0; s < steps && !::testing::Test::HasFailure(); ++s) {
                Step();
                Verify("step", a, true);
                ++total_steps;
            }
            ASSERT_TRUE(tobj.EndAction());
            // Clearing the flag marks this state as the saved one.
            if (a == save_after)
                tobj.ClearFlag(TextObj_MODIFIED);
            // Taken after Verify has filled in the identities of new lines, so undo can be held to
            // those as well.
            m_snapshots.push_back(m_model);
        }
        // No action may have been dropped from the stack, so the count has to stay within the undo
        // limit.
        ASSERT_EQ(tobj.UndoActions(), std::uint32_t(actions));
    }

    void UndoAll(int save_after, bool exact_idents)
    {
        // k is the action being undone, so the text must then match snapshot k - 1.
        for (std::size_t k = m_snapshots.size() - 1; k > 0 && !::testing::Test::HasFailure(); --k) {
            ASSERT_TRUE(tobj.CanUndo());
            std::uint32_t line = 99, col = 99;
            tobj.Undo(line, col);
            EXPECT_EQ(col, std::uint32_t(k)) << "caret of action " << k;
            m_model = m_snapshots[k - 1];
            // After a redo, lines created in the run may carry other identities than in the
            // snapshot.
            if (!exact_idents)
                LooseIdents();
            Verify("undo", int(k), exact_idents);
            // The flag is clear exactly at the saved state. With save_after 37, undoing action 38
            // clears it and undoing 37 sets it again.
            EXPECT_EQ(tobj.TestFlag(TextObj_MODIFIED), int(k - 1) != save_after) << "undo " << k;
        }
        EXPECT_FALSE(tobj.CanUndo());
    }

    void RedoAll(int save_after)
    {
        for (std::size_t k = 1; k < m_snapshots.size() && !::testing::Test::HasFailure(); ++k) {
            ASSERT_TRUE(tobj.CanRedo());
            std::uint32_t line = 99, col = 99;
            tobj.Redo(line, col);
            EXPECT_EQ(col, std::uint32_t(k));
            m_model = m_snapshots[k];
            // Redo creates the lines of the run again, and they may get new identities.
            LooseIdents();
            Verify("redo", int(k), false);
            // Redoing action k leads to the state after k, so here k itself is compared and not k
            // - 1.
            EXPECT_EQ(tobj.TestFlag(TextObj_MODIFIED), int(k) != save_after) << "redo " << k;
        }
        EXPECT_FALSE(tobj.CanRedo());
    }

    TextObj tobj;
    std::vector<std::string> original_bytes;
    int total_steps = 0;

private:
    std::uint32_t Pick(std::uint32_t max)
    {  // 0..max
        return std::uniform_int_distribution<std::uint32_t>(0, max)(m_rng);
    }

    char VisibleChar()
    {
        // In plain mode ESC, 0x85 and 0x93 are ordinary characters and are worth trying. With a
        // mode on they could be read as codes, so the other set leaves them out.
        static const std::string plain = std::string("abcXYZ 09_$.") + "\x1b\x85\x93\xe9";
        static const std::string coded = "abcXYZ 09_$.\xe9";
        const std::string &set = m_modes.color || m_modes.attr ? coded : plain;
        return set[Pick(std::uint32_t(set.size() - 1))];
    }

    std::string Code()
    {
        // Codes 1 to 20, so some lie above 14 and have no effect, and 10 and 13 hold the bytes of
        // line breaks. With both modes on, a coin decides between a colour code and a switch.
        if (m_modes.color && (!m_modes.attr || Pick(1)))
            return Esc(1 + int(Pick(19)));
        return Byte(0x80 + int(Pick(0x1F)));
    }

    // Visible characters with codes between them; in plain mode every byte is visible.
    std::string CodedText(std::uint32_t visible)
    {
        std::string text;
        bool codes = m_modes.color || m_modes.attr;
        for (std::uint32_t i = 0; i < visible; ++i) {
            // About one character in four has a code before it. Below, one text in five also ends
            // in a code that no character follows.
            if (codes && Pick(3) == 0)
                text += Code();
            text += VisibleChar();
        }
        if (codes && Pick(4) == 0)
            text += Code();
        return text;
    }

    std::string PasteText()
    {
        static const char *breaks[] = {"\r\n", "\r", "\n"};
        std::string text = CodedText(Pick(6));
        // Up to three breaks of mixed kinds, which gives as many as four segments.
        for (std::uint32_t n = Pick(3); n; --n)
            text += std::string(breaks[Pick(2)]) + CodedText(Pick(6));
        return text.empty() ? "q" : text;
    }

    // Gives the attribute for the edit and, in state, the same values for the model, so that both
    // sides read the inserted text from the same starting point. Without modes both stay at the
    // default.
    TextAttr RandomAttr(RefState &state)
    {
        TextAttr attr(&tobj);
        if (m_modes.color) {
            // Codes 1 to 14, all of them valid; code 0 would be fatal.
            attr.SetColorState(char(1 + Pick(13)));
            state.color = attr.ColorState();
        }
        if (m_modes.attr) {
            attr.ApplySwitch(char(0x80 + Pick(15)));
            attr.ApplySwitch(char(0x90 + Pick(15)));
            state.enhancement = attr.Enhancement();
            state.charset = attr.Charset();
        }
        return attr;
    }

    std::uint32_t Cols(std::uint32_t l) { return std::uint32_t(m_model[l].cells.size()); }
    // Needs at least one line. With none, size() - 1 would wrap around to a huge number.
    std::uint32_t AnyLine() { return Pick(std::uint32_t(m_model.size() - 1)); }

    void Step()
    {
        // The other steps need a line to work on, so an empty text first gets one. Above 40 lines
        // about half of the steps remove something, which keeps the text from growing without end.
        if (m_model.empty() || (m_model.size() > 40 && Pick(1))) {
            m_model.empty() ? NewLine() : (Pick(1) ? AreaDeleteStep() : DestroyLine());
            return;
        }
        switch (Pick(10)) {
        case 0: InsertStep(false); break;
        case 1: InsertStep(true); break;
        case 2: DeleteStep(); break;
        // InsertNative takes the bytes without an attribute, so it is tried in plain mode and
        // replaced by a normal insertion otherwise.
        case 3: m_modes.color || m_modes.attr ? InsertStep(false) : InsertNativeStep(); break;
        case 4: ReplaceStep(); break;
        case 5: PasteStep(); break;
        case 6: AreaDeleteStep(); break;
        case 7: NewLine(); break;
        case 8: NewLineBeside(); break;
        case 9: DestroyLine(); break;
        default:
            // Copying changes nothing, so an insertion follows and the step still edits the text.
            CopyCheck();
            InsertStep(false);
            break;
        }
    }

    void InsertStep(bool some_columns)
    {
        std::uint32_t l = AnyLine(), col = Pick(Cols(l));
        RefState state;
        TextAttr attr = RandomAttr(state);
        // Zero columns would re-state the text after the column (the undo of an insertion
        // relies on that), which this model does not follow.
        std::string text = CodedText(1 + Pick(7));
        Cells cells = Decode(text, m_modes, state);
        // Zero columns means the whole text. Otherwise the insertion stops after that many visible
        // characters, and the model cuts its cells to the same number.
        std::uint32_t columns = 0;
        if (some_columns && !cells.empty()) {
            columns = 1 + Pick(std::uint32_t(cells.size() - 1));
            cells.resize(columns);
        }
        // Noted before the edit, so a failure message shows the line as it was.
        Note("Insert", l, col, text, columns);
        tobj.Line(l)->Insert(col, text.c_str(), attr, columns);
        // The cells around the insertion stay as they are: new text must not change the look of
        // its neighbours, whatever codes that takes.
        m_model[l].cells.insert(m_model[l].cells.begin() + col, cells.begin(), cells.end());
    }

    void DeleteStep()
    {
        std::uint32_t l = AnyLine(), col = Pick(Cols(l));
        std::uint32_t left = Cols(l) - col;
        // Zero columns deletes to the end of the line. It comes up by chance in one case of four
        // and also when the column is at the end, where nothing is left to count.
        std::uint32_t columns = left && Pick(3) ? 1 + Pick(left - 1) : 0;
        Note("Delete", l, col, "", columns);
        tobj.Line(l)->Delete(col, columns);
        auto &cells = m_model[l].cells;
        cells.erase(cells.begin() + col, columns ? cells.begin() + col + columns : cells.end());
    }

    void InsertNativeStep()
    {
        std::uint32_t l = AnyLine(), col = Pick(Cols(l));
        std::string text = CodedText(Pick(6));
        // Size 0 means up to the NUL. The size may also exceed the text by up to two: for 6
        // characters and size 8 just the 6 go in, which substr does for the model.
        std::size_t size = Pick(1) ? 0 : Pick(std::uint32_t(text.size()) + 2);
        std::string inserted = size ? text.substr(0, size) : text;
        tobj.Line(l)->InsertNative(col, text.c_str(), size);
        Cells cells = Decode(inserted, m_modes);
        m_model[l].cells.insert(m_model[l].cells.begin() + col, cells.begin(), cells.end());
    }

    void ReplaceStep()
    {
        std::uint32_t l = AnyLine(), col = Pick(Cols(l));
        RefState state;
        TextAttr attr = RandomAttr(state);
        char ch = VisibleChar();
        Note("ReplaceChar", l, col, std::string(1, ch), 0);
        tobj.Line(l)->ReplaceChar(col, ch, attr);
        Cell cell{static_cast<unsigned char>(ch), state.color, state.charset, state.enhancement};
        auto &cells = m_model[l].cells;
        // At the end of the line there is no character to replace, so the new one is appended.
        if (col < cells.size())
            cells[col] = cell;
        else
            cells.push_back(cell);
    }

    void PasteStep()
    {
        // May be one past the last line, where a paste appends lines. Only column 0 exists there.
        std::uint32_t l = Pick(std::uint32_t(m_model.size()));
        std::uint32_t col = l < m_model.size() ? Pick(Cols(l)) : 0;
        std::string text = PasteText();
        std::vector<Cells> segments;
        for (const std::string &segment : SplitAtBreaks(text, m_modes))
            segments.push_back(Decode(segment, m_modes));
        std::uint32_t end_line = 0, end_col = 0;
        Note("AreaPaste", l, col, text, 0);
        tobj.AreaPaste(text.c_str(), l, col, end_line, end_col);
        std::uint32_t breaks = std::uint32_t(segments.size() - 1);
        EXPECT_EQ(end_line, l + breaks) << text;
        // The caret ends behind the last segment. Without a break the text before it on the line
        // counts too: "ab" pasted at column 3 ends at 5, while "ab", a break and "cd" ends at
        // column 2 of the next line.
        std::uint32_t expect_col = std::uint32_t(segments.back().size());
        if (l < m_model.size() && !breaks)
            expect_col += col;
        EXPECT_EQ(end_col, expect_col) << text;
        if (l == m_model.size()) {
            for (Cells &segment : segments)
                m_model.push_back({segment});
            return;
        }
        // A copy, because the line is erased from the model before the new ones go in.
        ModelLine target = m_model[l];
        Cells head(target.cells.begin(), target.cells.begin() + col);
        Cells tail(target.cells.begin() + col, target.cells.end());
        // The new lines start with identity 0, which tells Verify to expect a fresh one.
        std::vector<ModelLine> lines(segments.size());
        for (std::size_t i = 0; i < segments.size(); ++i)
            lines[i].cells = segments[i];
        // The text before the column goes in front of the first segment and the rest behind the
        // last. With one segment both land on the same line.
        lines.front().cells.insert(lines.front().cells.begin(), head.begin(), head.end());
        lines.back().cells.insert(lines.back().cells.end(), tail.begin(), tail.end());
        // Identity follows the original text. A paste with breaks at column 0 pushes the whole
        // line down, so the last line gets it; otherwise the first line keeps it.
        MoveIdentity(breaks && col == 0 ? lines.back() : lines.front(), target);
        m_model.erase(m_model.begin() + l);
        m_model.insert(m_model.begin() + l, lines.begin(), lines.end());
    }

    void AreaDeleteStep()
    {
        std::uint32_t l1 = AnyLine();
        std::uint32_t l2 = std::min<std::uint32_t>(l1 + Pick(3), std::uint32_t(m_model.size() - 1));
        std::uint32_t c1 = Pick(Cols(l1));
        // Within one line the end must not lie before the start; over several lines the two
        // columns are independent.
        std::uint32_t c2 = l1 == l2 ? c1 + Pick(Cols(l1) - c1) : Pick(Cols(l2));
        Note("AreaDelete", l1, c1, "", l2 * 1000 + c2);
        tobj.AreaDelete(l1, l2, c1, c2);
        ModelLine &first = m_model[l1];
        if (l1 == l2) {
            first.cells.erase(first.cells.begin() + c1, first.cells.begin() + c2);
            return;
        }
        const ModelLine &last = m_model[l2];
        first.cells.resize(c1);
        // What is left of the last line joins the first, before the erase below removes the last
        // line from the model.
        first.cells.insert(first.cells.end(), last.cells.begin() + c2, last.cells.end());
        // From column 0 nothing of the first line survives, so the joined line takes the identity
        // of the line whose text it now holds.
        if (c1 == 0)
            MoveIdentity(first, last);
        m_model.erase(m_model.begin() + l1 + 1, m_model.begin() + l2 + 1);
    }

    void NewLine()
    {
        // The constructor links the line into the text at its end, which is why the pointer is not
        // kept.
        new TextLine(&tobj);
        m_model.push_back({});
    }

    void NewLineBeside()
    {
        std::uint32_t l = AnyLine();
        bool after = Pick(1);
        new TextLine(tobj.Line(l), after ? TextLineInsert_AFTER : TextLineInsert_BEFORE);
        // The flag counts as 0 or 1, so the new line goes in at index l or at l + 1.
        m_model.insert(m_model.begin() + l + after, ModelLine{});
    }

    void DestroyLine()
    {
        std::uint32_t l = AnyLine();
        // Deleting a line also takes it out of its text object.
        delete tobj.Line(l);
        m_model.erase(m_model.begin() + l);
    }

    // The clipboard form of a random area holds the model's characters.
    void CopyCheck()
    {
        std::uint32_t l1 = AnyLine();
        std::uint32_t l2 = std::min<std::uint32_t>(l1 + Pick(2), std::uint32_t(m_model.size() - 1));
        std::uint32_t c1 = Pick(Cols(l1));
        std::uint32_t c2 = l1 == l2 ? c1 + Pick(Cols(l1) - c1) : Pick(Cols(l2));
        std::string raw = Copy(tobj, true, l1, l2, c1, c2);
        std::vector<std::string> pieces = SplitAtBreaks(raw, m_modes);
        // An ASSERT, since the loop below indexes the pieces by line.
        ASSERT_EQ(pieces.size(), l2 - l1 + 1u);
        for (std::uint32_t l = l1; l <= l2; ++l) {
            const Cells &cells = m_model[l].cells;
            std::size_t from = l == l1 ? c1 : 0;
            std::size_t to = l == l2 ? c2 : cells.size();
            // The piece is decoded from the default state, so the copy has to repeat whatever
            // state is in force where the piece begins.
            EXPECT_EQ(Decode(pieces[l - l1], m_modes),
                      Cells(cells.begin() + from, cells.begin() + to));
        }
    }

    // Identities handed out during the run may differ after a redo; original ones may not.
    void LooseIdents()
    {
        for (ModelLine &line : m_model) {
            // Identity 0 makes Verify accept a new value. Lines from loading keep theirs and stay
            // strictly checked.
            if (line.ident > m_max_original_ident)
                line.ident = 0;
        }
    }

    // A new line (model identity 0) must carry an identity never seen while editing, and
    // one above the original identities after a redo.
    void Verify(const char *phase, int action, bool strict)
    {
        SCOPED_TRACE(::testing::Message() << phase << " in action " << action << ", step "
                                          << total_steps << ": " << m_last_op);
        ASSERT_EQ(tobj.NumLines(), m_model.size());
        std::set<std::uint32_t> idents;
        std::uint32_t i = 0;
        for (TextLine *tline = tobj.FirstLine(); tline; tline = tline->Next(), ++i) {
            ModelLine &line = m_model[i];
            ASSERT_EQ(tline->Index(), i);
            // Compares the look and not the bytes. In plain mode the two are the same.
            ASSERT_EQ(Decode(tline->Data(), m_modes), line.cells) << "line " << i;
            ASSERT_EQ(tline->Columns(), line.cells.size()) << "line " << i;
            ASSERT_EQ(tline->DataSize(), std::string(tline->Data()).size());
            // Strictly less, because the closing NUL needs a byte of the capacity too.
            ASSERT_LT(tline->DataSize(), tline->Capacity());
            if (line.ident == 0) {
                // While editing, a new identity must exceed each one seen before. After a redo it
                // need only be above those from loading.
                ASSERT_GT(tline->Ident(), strict ? m_max_seen_ident : m_max_original_ident) << i;
                // Remembered in the model, so from the next step on the line has to keep it.
                line.ident = tline->Ident();
            } else {
                ASSERT_EQ(tline->Ident(), line.ident) << "line " << i;
            }
            ASSERT_EQ(tline->prog_line, line.prog_line) << "line " << i;
            ASSERT_EQ(tline->TestFlag(TextLine_BREAKPOINT), line.breakpoint) << "line " << i;
            ASSERT_TRUE(idents.insert(tline->Ident()).second) << "identity used twice";
        }
        // Raised after the loop and not inside it: several lines may be new in one step, and their
        // identities need not rise from top to bottom.
        for (std::uint32_t ident : idents)
            m_max_seen_ident = std::max(m_max_seen_ident, ident);
        if (!m_model.empty()) {
            // A lookup at a random index, so the starting point of the next one varies. It draws
            // from the same generator as the edits, so leaving it out would change the whole run.
            std::uint32_t r = AnyLine();
            ASSERT_EQ(tobj.Line(r)->Index(), r);
            ASSERT_EQ(Decode(tobj.Line(r)->Data(), m_modes), m_model[r].cells);
            ASSERT_EQ(tobj.LastLine()->Index(), m_model.size() - 1);
        }
    }

    void Note(const char *op, std::uint32_t l, std::uint32_t col, const std::string &text,
              std::uint32_t n)
    {
        // There is no line at this index when a paste goes below the last one.
        std::string line =
            tobj.Line(l) ? ::testing::PrintToString(std::string(tobj.Line(l)->Data())) : "";
        m_last_op = ::testing::PrintToString(std::string(op)) + " l=" + std::to_string(l) +
                    " col=" + std::to_string(col) + " n=" + std::to_string(n) +
                    " text=" + ::testing::PrintToString(text) + " line=" + line;
    }

    std::string m_last_op;
    Modes m_modes;
    std::mt19937 m_rng;
    Model m_model;
    std::vector<Model> m_snapshots;
    // Separates lines from loading, whose identities are fixed, from lines made during the run.
    std::uint32_t m_max_original_ident = 0;
    // Includes the identities of lines that have since been removed, so that reuse is noticed.
    std::uint32_t m_max_seen_ident = 0;
};

struct ModelCase {
    const char *name;
    Modes modes;
    unsigned seed;
    // The action after which the text counts as saved; 0 means that it is still as loaded.
    int save_after;
};

class TextObjModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P(TextObjModel, EditsMatchModelAndUndoRedoRestoreEveryState)
{
    const ModelCase &c = GetParam();
    ModelRun run(c.modes, c.seed);
    run.LoadRandom(8);
    // As many actions as the undo stack holds, so undo must reach back to the loaded text.
    run.Edit(int(TextObj_MAX_UNDO_ACTIONS), 50, c.save_after);
    ASSERT_FALSE(HasFailure());
    // Guards against a run that passes because it did too little.
    EXPECT_GT(run.total_steps, 2000);
    // Without codes every byte is a character, so the model's comparison is byte for byte;
    // with codes it compares what each character looks like.
    bool plain = !c.modes.color && !c.modes.attr;
    // The first undo must bring back the very identities of the edited text. The one after the
    // redo may not insist on that for lines of the run.
    run.UndoAll(c.save_after, true);
    if (plain) {
        EXPECT_EQ(Lines(run.tobj), run.original_bytes);
    }
    run.RedoAll(c.save_after);
    run.UndoAll(c.save_after, false);
    if (plain) {
        EXPECT_EQ(Lines(run.tobj), run.original_bytes);
    }
    // Back at the loaded text, the flag is clear just for the cases that were saved at loading.
    EXPECT_EQ(run.tobj.TestFlag(TextObj_MODIFIED), c.save_after != 0);
}

INSTANTIATE_TEST_SUITE_P(Random, TextObjModel,
                         ::testing::Values(ModelCase{"plain_saved_at_load", {false, false}, 1, 0},
                                           ModelCase{"plain_saved_midway", {false, false}, 2, 37},
                                           ModelCase{"plain_saved_at_end", {false, false}, 3, 100},
                                           ModelCase{"colour_and_attributes", {true, true}, 4, 0},
                                           ModelCase{"colour_saved_midway", {true, true}, 5, 61},
                                           ModelCase{"attributes_only", {false, true}, 6, 0},
                                           ModelCase{"colour_only", {true, false}, 7, 100}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Line data growth
// ---------------------------------------------------------------------------------------

TEST(TextLineCapacity, OneRawByteIntoFullBufferLeavesTwentySpare)
{
    TextObj tobj;
    // Lets the lines be edited without an open action.
    tobj.SetFlag(TextObj_NO_UNDO);
    auto *tline = new TextLine(&tobj);
    ASSERT_EQ(tline->Capacity(), 1u);
    tline->InsertNative(0, "a", 0);
    // One byte of text, 20 to spare and the NUL make 22.
    EXPECT_EQ(tline->Capacity(), 22u);
    tline->InsertNative(1, "bcdefghijklmnopqrstu", 0);  // 21 bytes: full again
    EXPECT_EQ(tline->Capacity(), 22u);
    tline->InsertNative(21, "v", 0);
    // The 22nd byte no longer fits beside the NUL, so the buffer grows again: 22 + 20 + 1 = 43.
    EXPECT_EQ(tline->Capacity(), 43u);
    // Widest adds 20 columns to the longest line, here 22.
    EXPECT_EQ(tobj.Widest(), 22u + 20u);
}

TEST(TextLineCapacity, SeveralBytesOrAttributeInsertGrowToExactSize)
{
    TextObj tobj;
    tobj.SetFlag(TextObj_NO_UNDO);
    auto *raw = new TextLine(&tobj);
    raw->InsertNative(0, "ab", 0);
    // Two bytes at once get their exact size and the NUL, with nothing to spare. The insertion
    // with an attribute below does the same even for one character.
    EXPECT_EQ(raw->Capacity(), 3u);
    auto *typed = new TextLine(&tobj);
    typed->Insert(0, "a", TextAttr(&tobj), 1);
    EXPECT_EQ(typed->Capacity(), 2u);
    typed->Delete(0, 1);
    EXPECT_EQ(typed->Capacity(), 2u) << "deletions stay in place";
    EXPECT_EQ(tobj.Widest(), 22u);
}

TEST(TextLineCapacity, LinesOfAnyLength)
{
    TextObj tobj;
    // 100000 columns are more than a 16-bit count can hold.
    Load(tobj, {std::string(100000, 'x')});
    TextLine *tline = tobj.FirstLine();
    ASSERT_TRUE(tobj.BeginAction(0, 0));
    tline->Insert(50000, "yz", TextAttr(&tobj), 0);
    tobj.EndAction();
    EXPECT_EQ(tline->Columns(), 100002u);
    EXPECT_EQ(std::string(tline->Data()).substr(49999, 4), "xyzx");
}

// ---------------------------------------------------------------------------------------
// Colour codes through typing, deleting and undo, byte for byte
// ---------------------------------------------------------------------------------------

struct CodeEdit {
    const char *name;
    std::string before;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // text and its line as arguments.
    void (*edit)(TextObj &, TextLine *);
    std::string after;
};

class ColourCodes : public ::testing::TestWithParam<CodeEdit> {};

TEST_P(ColourCodes, EditKeepsAppearanceAndUndoRestoresBytes)
{
    const CodeEdit &c = GetParam();
    TextObj tobj;
    tobj.SetColorMode(true);
    tobj.SetAttrMode(true);
    Load(tobj, {c.before});
    ASSERT_TRUE(tobj.BeginAction(0, 0));
    c.edit(tobj, tobj.FirstLine());
    tobj.EndAction();
    EXPECT_EQ(Lines(tobj)[0], c.after);
    std::uint32_t line = 0, col = 0;
    tobj.Undo(line, col);
    // Undo must restore the bytes themselves, codes included, and not just the look of the line.
    EXPECT_EQ(Lines(tobj)[0], c.before);
    EXPECT_FALSE(tobj.TestFlag(TextObj_MODIFIED));
    tobj.Redo(line, col);
    EXPECT_EQ(Lines(tobj)[0], c.after);
}

// Text put into a coloured stretch is framed by codes: default "xy" in state 8 becomes ESC 1, xy,
// ESC 9. At the end of a line the former state is written again as well. Codes left without
// characters disappear, so deleting a coloured word leaves "a b".
INSTANTIATE_TEST_SUITE_P(
    Cases, ColourCodes,
    ::testing::Values(
        CodeEdit{"insert_default_text_into_state_8", Esc(9) + "abcd",
                 [](TextObj &t, TextLine *l) { l->Insert(2, "xy", TextAttr(&t), 0); },
                 Esc(9) + "ab" + Esc(1) + "xy" + Esc(9) + "cd"},
        CodeEdit{"type_at_end_of_coloured_line", Esc(5) + "ab",
                 [](TextObj &t, TextLine *l) { l->Insert(2, "c", TextAttr(&t), 1); },
                 Esc(5) + "ab" + Esc(1) + "c" + Esc(5)},
        CodeEdit{"overwrite_inside_coloured_run", Esc(9) + "abcd",
                 [](TextObj &t, TextLine *l) { l->ReplaceChar(1, 'x', TextAttr(&t)); },
                 Esc(9) + "a" + Esc(1) + "x" + Esc(9) + "cd"},
        CodeEdit{"delete_to_end_drops_trailing_codes", "ab" + Esc(5) + "cd" + Esc(1),
                 [](TextObj &, TextLine *l) { l->Delete(2, 0); }, "ab"},
        CodeEdit{"delete_across_a_colour_change", Esc(9) + "ab" + Esc(1) + "xy" + Esc(9) + "cd",
                 [](TextObj &, TextLine *l) { l->Delete(1, 2); },
                 Esc(9) + "a" + Esc(1) + "y" + Esc(9) + "cd"},
        CodeEdit{"delete_coloured_word", "a" + Esc(9) + "PRINT" + Esc(1) + " b",
                 [](TextObj &, TextLine *l) { l->Delete(1, 5); }, "a b"},
        CodeEdit{"insert_underlined_between_switches", "a" + Byte(0x84) + "b" + Byte(0x80) + "c",
                 [](TextObj &t, TextLine *l) { l->Insert(1, "x", TextAttr(&t), 0); },
                 "ax" + Byte(0x84) + "b" + Byte(0x80) + "c"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ColourCodes, PlainTextKeepsItsEscBytes)
{
    std::string line = "a" + Esc(5) + "b" + Esc(20) + "c" + Byte(0x85) + "\x1b";
    TextObj tobj;
    Load(tobj, {line});
    TextLine *tline = tobj.FirstLine();
    EXPECT_EQ(tline->Columns(), line.size()) << "ESC and its next byte are characters";
    ASSERT_TRUE(tobj.BeginAction(0, 0));
    // Column 3 lies behind ESC 5, whose two bytes count as columns in plain mode. Inserting and
    // deleting there must leave the bytes as they were.
    tline->Insert(3, "Z", TextAttr(&tobj), 0);
    tline->Delete(3, 1);
    tobj.EndAction();
    EXPECT_EQ(Lines(tobj)[0], line);
    EXPECT_EQ(Copy(tobj, false, 0, 0, 0, tline->Columns()), line);
    tobj.SetColorMode(true);
    // Switching the mode on turns both ESC pairs into codes, and the lone ESC at the end shows
    // nothing. The 0x85 still counts, since attribute mode is off.
    EXPECT_EQ(tline->Columns(), 4u) << "a b c 0x85";
}

// ---------------------------------------------------------------------------------------
// Area paste: identities and line breaks
// ---------------------------------------------------------------------------------------

class AreaPasteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Load(m_tobj, {"zero", "one", "two", "three", "four text", "five"});
        TextLine *four = m_tobj.Line(4);
        // Identities count from 1 in loading order, so index 4 has 5 and lines made later have
        // more than 6.
        ASSERT_EQ(four->Ident(), 5u);
        four->prog_line = 40;
        four->SetFlag(TextLine_BREAKPOINT);
    }

    void Paste(const char *text, std::uint32_t line, std::uint32_t col)
    {
        // One action around the paste, so a single Undo takes all of it back.
        ASSERT_TRUE(m_tobj.BeginAction(line, col));
        m_tobj.AreaPaste(text, line, col, m_end_line, m_end_col);
        m_tobj.EndAction();
    }

    TextObj m_tobj;
    std::uint32_t m_end_line = 0;
    std::uint32_t m_end_col = 0;
};

TEST_F(AreaPasteTest, AtColumnZeroIdentityStaysWithTheOriginalText)
{
    Paste("ab\r\ncd", 4, 0);
    EXPECT_EQ(Lines(m_tobj), (std::vector<std::string>{"zero", "one", "two", "three", "ab",
                                                       "cdfour text", "five"}));
    // "cd" went in front of "four text", so the original line now stands at index 5 with its
    // number and breakpoint. The line above it is the new one.
    TextLine *moved = m_tobj.Line(5);
    EXPECT_EQ(moved->Ident(), 5u);
    EXPECT_EQ(moved->prog_line, 40);
    EXPECT_TRUE(moved->TestFlag(TextLine_BREAKPOINT));
    TextLine *pasted = m_tobj.Line(4);
    EXPECT_GT(pasted->Ident(), 6u);
    EXPECT_EQ(pasted->prog_line, 0);
    EXPECT_FALSE(pasted->TestFlag(TextLine_BREAKPOINT));
    EXPECT_EQ(m_end_line, 5u);
    EXPECT_EQ(m_end_col, 2u);
    std::uint32_t line = 0, col = 0;
    m_tobj.Undo(line, col);
    EXPECT_EQ(Lines(m_tobj)[4], "four text");
    EXPECT_EQ(m_tobj.Line(4)->Ident(), 5u);
    EXPECT_EQ(m_tobj.Line(4)->prog_line, 40);
    EXPECT_TRUE(m_tobj.Line(4)->TestFlag(TextLine_BREAKPOINT));
    EXPECT_EQ(m_tobj.NumLines(), 6u);
}

TEST_F(AreaPasteTest, InsideALineTheFirstLineKeepsItsIdentity)
{
    Paste("X\nY", 4, 4);
    EXPECT_EQ(Lines(m_tobj)[4], "fourX");
    EXPECT_EQ(Lines(m_tobj)[5], "Y text");
    // "four" stays in front of the pasted text, so the original line is the upper one, and " text"
    // moves to a new line.
    EXPECT_EQ(m_tobj.Line(4)->Ident(), 5u);
    EXPECT_TRUE(m_tobj.Line(4)->TestFlag(TextLine_BREAKPOINT));
    EXPECT_FALSE(m_tobj.Line(5)->TestFlag(TextLine_BREAKPOINT));
}

TEST_F(AreaPasteTest, AreaDeleteAndUndoKeepIdentitiesOfRemovedLines)
{
    std::vector<std::uint32_t> idents = Idents(m_tobj);
    m_tobj.Line(2)->SetFlag(TextLine_BREAKPOINT);
    ASSERT_TRUE(m_tobj.BeginAction(1, 0));
    m_tobj.AreaDelete(1, 4, 0, 4);
    m_tobj.EndAction();
    EXPECT_EQ(Lines(m_tobj), (std::vector<std::string>{"zero", " text", "five"}));
    EXPECT_EQ(m_tobj.Line(1)->Ident(), 5u) << "the first line took the last line's identity";
    std::uint32_t line = 0, col = 0;
    m_tobj.Undo(line, col);
    // The removed lines come back with the identities they had, not with new ones.
    EXPECT_EQ(Idents(m_tobj), idents);
    EXPECT_TRUE(m_tobj.Line(2)->TestFlag(TextLine_BREAKPOINT));
    EXPECT_EQ(m_tobj.Line(4)->prog_line, 40);
}

TEST_F(AreaPasteTest, BelowTheLastLineAppendsAndUndoRemoves)
{
    Paste("x\r\ny", 6, 0);
    EXPECT_EQ(m_tobj.NumLines(), 8u);
    EXPECT_EQ(Lines(m_tobj)[6], "x");
    EXPECT_EQ(Lines(m_tobj)[7], "y");
    EXPECT_EQ(m_end_line, 7u);
    EXPECT_EQ(m_end_col, 1u);
    std::uint32_t line = 0, col = 0;
    m_tobj.Undo(line, col);
    EXPECT_EQ(m_tobj.NumLines(), 6u);
    EXPECT_FALSE(m_tobj.TestFlag(TextObj_MODIFIED));
}

struct BreakCase {
    const char *name;
    std::string text;
    std::vector<std::string> lines;
    std::uint32_t end_line;
    std::uint32_t end_col;
};

class LineBreaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaks, EachBreakEndsOneLine)
{
    const BreakCase &c = GetParam();
    TextObj tobj;
    tobj.SetColorMode(true);
    // The brackets show on which side of the paste the original text ends up.
    Load(tobj, {"[]"});
    ASSERT_TRUE(tobj.BeginAction(0, 1));
    std::uint32_t end_line = 0, end_col = 0;
    tobj.AreaPaste(c.text.c_str(), 0, 1, end_line, end_col);
    tobj.EndAction();
    EXPECT_EQ(Lines(tobj), c.lines);
    EXPECT_EQ(end_line, c.end_line);
    EXPECT_EQ(end_col, c.end_col);
}

// The codes ESC 13 and ESC 10 must come through whole. A colour still open at a break or at the
// end of the paste is closed with ESC 1, so it does not run on into the original text.
INSTANTIATE_TEST_SUITE_P(
    Table, LineBreaks,
    ::testing::Values(
        BreakCase{"none", "ab", {"[ab]"}, 0, 3}, BreakCase{"crlf", "a\r\nb", {"[a", "b]"}, 1, 1},
        BreakCase{"cr", "a\rb", {"[a", "b]"}, 1, 1}, BreakCase{"lf", "a\nb", {"[a", "b]"}, 1, 1},
        BreakCase{"two_lf_make_an_empty_line", "a\n\nb", {"[a", "", "b]"}, 2, 1},
        BreakCase{"lf_cr_is_two_breaks", "a\n\rb", {"[a", "", "b]"}, 2, 1},
        BreakCase{"cr_crlf_is_two_breaks", "a\r\r\nb", {"[a", "", "b]"}, 2, 1},
        BreakCase{"trailing_break", "ab\r\n", {"[ab", "]"}, 1, 0},
        BreakCase{"colour_code_with_cr_byte",
                  "a" + Esc(13) + "b\nc",
                  {"[a" + Esc(13) + "b" + Esc(1), "c]"},
                  1,
                  1},
        BreakCase{
            "colour_code_with_lf_byte", Esc(10) + "x", {"[" + Esc(10) + "x" + Esc(1) + "]"}, 0, 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AreaCopy, ClipboardFormDropsColourCodesAndKeepsSwitches)
{
    TextObj tobj;
    tobj.SetColorMode(true);
    tobj.SetAttrMode(true);
    Load(tobj, {Esc(9) + "PRINT" + Esc(1) + Byte(0x84) + " x", "mid" + Esc(5) + "dle", "last"});
    // The copy starts at column 2, behind the colour code, so ESC 9 is written again in front of
    // "INT".
    EXPECT_EQ(Copy(tobj, true, 0, 2, 2, 2),
              Esc(9) + "INT" + Esc(1) + Byte(0x84) + " x\r\nmid" + Esc(5) + "dle\r\nla");
    EXPECT_EQ(Copy(tobj, false, 0, 2, 2, 2), "INT" + Byte(0x84) + " x\r\nmiddle\r\nla");
    // Column 6 is the x after the underline switch, which therefore has to be repeated.
    EXPECT_EQ(Copy(tobj, true, 0, 0, 6, 7), Byte(0x84) + "x") << "state re-created at first_col";
    EXPECT_EQ(Copy(tobj, true, 0, 1, 7, 0), Byte(0x84) + "\r\n");
    // An area that ends where it starts is empty.
    EXPECT_EQ(Copy(tobj, false, 1, 1, 3, 3), "");
}

// ---------------------------------------------------------------------------------------
// Search
// ---------------------------------------------------------------------------------------

const std::string kLongLine = std::string(9000, 'a') + " needle";

// The found position is compared only when found is true; the wrap flag is compared in each case.
struct SearchCase {
    const char *name;
    const char *text;
    std::uint32_t line;
    std::uint32_t col;
    bool forward;
    bool fold;
    bool whole;
    bool found;
    std::uint32_t found_line;
    std::uint32_t found_col;
    bool wrapped;
};

class SearchTable : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchTable, FindsWhatTheUserWouldSee)
{
    const SearchCase &c = GetParam();
    TextObj tobj;
    tobj.SetColorMode(true);
    tobj.SetAttrMode(true);
    Load(tobj, {"PRINT total$ + Total_2", Esc(9) + "LET" + Esc(1) + " x = total",
                "the total is totally total", kLongLine, "ab" + Byte(0x81) + "cd total2"});
    std::uint32_t line = c.line, col = c.col;
    // Starts as the opposite of the expected value, so Search has to write it also when nothing is
    // found.
    bool wrapped = !c.wrapped;
    EXPECT_EQ(tobj.Search(c.text, line, col, c.forward, c.fold, c.whole, wrapped), c.found);
    EXPECT_EQ(wrapped, c.wrapped);
    if (c.found) {
        EXPECT_EQ(line, c.found_line);
        EXPECT_EQ(col, c.found_col);
    }
}

// Columns count visible characters. For whole words '$', '_' and digits belong to a word, so
// "total$" and "Total_2" do not match. A forward search includes the starting column, a backward
// one lies before it: from 13 it finds the match at 4 and not the one at 13. After wrapping, the
// starting line is searched in full.
INSTANTIATE_TEST_SUITE_P(
    Table, SearchTable,
    ::testing::Values(
        SearchCase{"forward_first_match", "total", 0, 0, true, false, false, true, 0, 6, false},
        SearchCase{"forward_at_start_column", "total", 0, 6, true, false, false, true, 0, 6, false},
        SearchCase{"forward_after_start_column", "total", 0, 7, true, false, false, true, 1, 8,
                   false},
        SearchCase{"fold_case_finds_capital", "total", 0, 7, true, true, false, true, 0, 15, false},
        SearchCase{"whole_word_dollar_and_underscore_touch", "total", 0, 0, true, true, true, true,
                   1, 8, false},
        SearchCase{"whole_word_skips_totally", "total", 2, 5, true, false, true, true, 2, 21,
                   false},
        SearchCase{"whole_word_digit_touches", "total", 4, 0, true, false, true, true, 1, 8, true},
        SearchCase{"colour_codes_ignored", "LET x", 0, 3, true, false, false, true, 1, 0, false},
        SearchCase{"switches_ignored_visible_column", "bcd", 4, 0, true, false, false, true, 4, 1,
                   false},
        SearchCase{"backward_before_caret_same_line", "total", 2, 13, false, false, false, true, 2,
                   4, false},
        SearchCase{"backward_last_match_first", "total", 2, 26, false, false, false, true, 2, 21,
                   false},
        SearchCase{"backward_previous_line", "total", 2, 0, false, false, false, true, 1, 8, false},
        SearchCase{"backward_wraps_to_last_line", "total2", 0, 0, false, false, false, true, 4, 5,
                   true},
        SearchCase{"forward_wraps_to_first_line", "PRINT", 2, 0, true, false, false, true, 0, 0,
                   true},
        SearchCase{"wrap_searches_start_line_in_full", "PRINT", 0, 1, true, false, false, true, 0,
                   0, true},
        SearchCase{"not_found_wraps_once", "zzz", 1, 3, true, false, false, false, 0, 0, true},
        SearchCase{"not_found_backward", "zzz", 1, 3, false, true, true, false, 0, 0, true},
        SearchCase{"empty_text_finds_nothing", "", 0, 0, true, false, false, false, 0, 0, false},
        SearchCase{"line_longer_than_8k", "needle", 3, 0, true, false, true, true, 3, 9001, false},
        SearchCase{"line_longer_than_8k_backward", "needle", 4, 0, false, false, false, true, 3,
                   9001, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Search, FoldCaseLowersOnlyAscii)
{
    EXPECT_EQ(TextObj::FoldCase('A'), 'a');
    EXPECT_EQ(TextObj::FoldCase('$'), '$');
    // Bytes above ASCII stay as they are, so accented letters match in their own case only.
    EXPECT_EQ(TextObj::FoldCase(char(0xC9)), char(0xC9));
}

// ---------------------------------------------------------------------------------------
// Lines, rows, identities and words
// ---------------------------------------------------------------------------------------

TEST(TextObjLines, RowsWrapAtWidth)
{
    TextObj tobj;
    Load(tobj, {"", std::string(10, 'a'), std::string(11, 'b'), std::string(25, 'c')});
    // Width 0 means no wrapping, one row for each line.
    EXPECT_EQ(tobj.CountRows(0), 4u);
    // An empty line still takes a row, 10 characters fill exactly one, 11 need two and 25 three.
    EXPECT_EQ(tobj.CountRows(10), 1u + 1 + 2 + 3);
    EXPECT_EQ(tobj.Line(3)->Row(), 4);
    std::uint32_t col = 99;
    TextLine *tline = tobj.LineAtRow(3, col, 10);
    ASSERT_NE(tline, nullptr);
    EXPECT_EQ(tline->Index(), 2u);
    EXPECT_EQ(col, 10u);
    EXPECT_EQ(tobj.LineAtRow(6, col, 10)->Index(), 3u);
    EXPECT_EQ(col, 20u);
    EXPECT_EQ(tobj.LineAtRow(7, col, 10), nullptr);
    EXPECT_EQ(tobj.LineAtRow(2, col, 0)->Index(), 2u);
    EXPECT_EQ(col, 0u);
    EXPECT_EQ(tobj.Line(3, 10)->Row(), 4);
    EXPECT_EQ(tobj.Line(4), nullptr);
}

TEST(TextObjLines, LookupsByIdentityAndProgramLine)
{
    TextObj tobj;
    Load(tobj, {"a", "b", "c", "d", "e"});
    // 0 marks a line without a program line number.
    const std::uint16_t numbers[] = {0, 10, 0, 20, 30};
    int i = 0;
    for (TextLine *tline = tobj.FirstLine(); tline; tline = tline->Next())
        tline->prog_line = numbers[i++];
    EXPECT_EQ(tobj.FindByIdent(3)->Index(), 2u);
    EXPECT_EQ(tobj.FindByIdent(0), nullptr);
    EXPECT_EQ(tobj.FindByIdent(42), nullptr);
    EXPECT_EQ(tobj.FindByProgLine(10, 0)->Index(), 1u);
    // The second argument counts on from the line found and passes over lines without a number, so
    // one past 10 is the line numbered 20 at index 3.
    EXPECT_EQ(tobj.FindByProgLine(10, 1)->Index(), 3u);
    EXPECT_EQ(tobj.FindByProgLine(10, 2)->Index(), 4u);
    EXPECT_EQ(tobj.FindByProgLine(10, 3), nullptr);
    // A number that is not there gives null, not its nearest neighbour.
    EXPECT_EQ(tobj.FindByProgLine(15, 0), nullptr);
    EXPECT_EQ(tobj.FindByProgLine(0, 0), nullptr);
}

TEST(TextObjLines, IdentitiesAreNeverReused)
{
    TextObj tobj;
    Load(tobj, {"a", "b"});
    tobj.SetFlag(TextObj_NO_UNDO);
    delete tobj.LastLine();
    auto *added = new TextLine(tobj.FirstLine(), TextLineInsert_AFTER);
    EXPECT_EQ(added->Ident(), 3u);
    EXPECT_EQ(added->Index(), 1u);
    tobj.Clear();
    // Clear resets the flags, so TextObj_NO_UNDO has to be set again before a line can be added.
    EXPECT_FALSE(tobj.TestFlag(TextObj_MODIFIED | TextObj_NO_UNDO));
    tobj.SetFlag(TextObj_NO_UNDO);
    // Clearing the text does not start the count of identities afresh.
    EXPECT_EQ((new TextLine(&tobj))->Ident(), 4u);
}

TEST(TextObjLines, IndexesFollowRemovalOfThePreviousLine)
{
    TextObj tobj;
    Load(tobj, {"a", "b", "c"});
    tobj.SetFlag(TextObj_NO_UNDO);
    TextLine *third = tobj.Line(2);
    // The pointer to the third line stays valid while its neighbour goes; just its index changes.
    delete tobj.Line(1);
    EXPECT_EQ(third->Index(), 1u) << "the successor of a removed line is renumbered";
    auto *before = new TextLine(third, TextLineInsert_BEFORE);
    EXPECT_EQ(before->Index(), 1u);
    EXPECT_EQ(third->Index(), 2u);
    EXPECT_EQ(Lines(tobj), (std::vector<std::string>{"a", "", "c"}));
}

// Lookups by index walk from the line found last; lines that come or go before or after it
// must not leave that walk off by one.
TEST(TextObjLines, LookupsNearTheLastLineFoundFollowLinesThatComeAndGo)
{
    TextObj tobj;
    Load(tobj, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    tobj.SetFlag(TextObj_NO_UNDO);
    const auto data = [&](std::uint32_t line_idx) {
        return std::string(tobj.Line(line_idx)->Data());
    };
    EXPECT_EQ(data(5), "5");
    // Line(3) is a lookup itself, so the line found last is the one deleted here, and the next
    // walk needs another place to start.
    delete tobj.Line(3);
    EXPECT_EQ(data(6), "7") << "a line removed before the last one found";
    (new TextLine(tobj.Line(2), TextLineInsert_AFTER))->InsertNative(0, "new", 3);
    EXPECT_EQ(data(6), "6") << "a line inserted before the last one found";
    EXPECT_EQ(data(3), "new");
    // Takes out "8" at the index it has again after one removal and one insertion.
    delete tobj.Line(8);
    EXPECT_EQ(data(7), "7") << "a line removed after the last one found";
    EXPECT_EQ(data(8), "9");
    EXPECT_EQ(data(6), "6") << "walking back from the last one found";
    EXPECT_EQ(tobj.Line(6)->Index(), 6u);
    EXPECT_EQ(tobj.Line(9), nullptr);
}

TEST(TextObjLines, ModesRecountColumns)
{
    TextObj tobj;
    Load(tobj, {"a" + Esc(5) + "b" + Byte(0x85) + "c"});
    TextLine *tline = tobj.FirstLine();
    // Six bytes, six columns. Attribute mode takes the 0x85 out, and colour mode then also the two
    // bytes of ESC 5. Lines already loaded are counted again when a mode changes.
    EXPECT_EQ(tline->Columns(), 6u);
    tobj.SetAttrMode(true);
    EXPECT_EQ(tline->Columns(), 5u);
    tobj.SetColorMode(true);
    EXPECT_EQ(tline->Columns(), 3u);
}

struct WordCase {
    std::uint32_t col;
    bool word;
    // Distances from the given column, with last one past the word: at column 2, -2 and 3 mean
    // columns 0 to 5.
    std::int32_t first;
    std::int32_t last;
};

TEST(TextLineWords, WordAtTable)
{
    TextObj tobj;
    tobj.SetColorMode(true);
    // The word "PRINTx2" runs across the end of a colour, so codes do not split a word. 0xE9
    // counts as a letter, the full stop does not.
    Load(tobj, {"a$b_c d." + Esc(9) + "PRINT" + Esc(1) + "x2 \xe9t"});
    // visible: "a$b_c d.PRINTx2 \xe9t"
    const WordCase cases[] = {{0, true, 0, 5},  {2, true, -2, 3}, {5, false, 0, 0},
                              {6, true, 0, 1},  {7, false, 0, 0}, {10, true, -2, 5},
                              {16, true, 0, 2}, {18, false, 0, 0}};
    TextLine *tline = tobj.FirstLine();
    for (const WordCase &c : cases) {
        // Set to 9 to show that the outputs are written even where there is no word.
        std::int32_t fl = 9, ll = 9, fc = 9, lc = 9;
        EXPECT_EQ(tline->WordAt(c.col, fl, ll, fc, lc), c.word) << c.col;
        EXPECT_EQ(fl, 0);
        EXPECT_EQ(ll, 0);
        EXPECT_EQ(fc, c.first) << c.col;
        EXPECT_EQ(lc, c.last) << c.col;
    }
}

TEST(TextLineWords, BlanksAndTrimming)
{
    TextObj tobj;
    tobj.SetColorMode(true);
    Load(tobj, {"  " + Esc(5) + " ab  " + Esc(1) + " "});
    TextLine *tline = tobj.FirstLine();
    // Visible are three blanks, "ab" and three more blanks. From column 6 no character is left to
    // stop at, so the answer is the end, 8.
    EXPECT_EQ(tline->SkipBlanks(0), 3u);
    EXPECT_EQ(tline->SkipBlanks(4), 4u);
    EXPECT_EQ(tline->SkipBlanks(6), 8u);
    EXPECT_EQ(tline->TrimmedColumns(), 5u);
}

// ---------------------------------------------------------------------------------------
// Broken preconditions end the program through the assertion handler
// ---------------------------------------------------------------------------------------

using TextObjDeathTest = ::testing::Test;

TEST_F(TextObjDeathTest, BrokenPreconditionsAreFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Builds the text inside the statement under test, which runs in a child process, so the
    // parent keeps nothing of it.
    auto with_line = [](auto action) {
        TextObj tobj;
        Load(tobj, {"abc"});
        // Without this the edit would fail for want of an open action and not for the condition
        // under test.
        tobj.SetFlag(TextObj_NO_UNDO);
        action(tobj, tobj.FirstLine());
    };
    // Two columns from column 2 would reach 4, but the line ends at 3. Column 3 itself would still
    // be valid for an insertion, so the next case uses 4.
    EXPECT_EXIT(with_line([](TextObj &, TextLine *l) { l->Delete(2, 2); }),
                ::testing::ExitedWithCode(1), "col <= m_data_columns");
    EXPECT_EXIT(with_line([](TextObj &t, TextLine *l) { l->Insert(4, "x", TextAttr(&t), 0); }),
                ::testing::ExitedWithCode(1), "col <= m_data_columns");
    EXPECT_EXIT(with_line([](TextObj &, TextLine *l) { new TextLine(l, TextLineInsertMode(2)); }),
                ::testing::ExitedWithCode(1), "invalid TextLineInsertMode");
    EXPECT_EXIT(with_line([](TextObj &t, TextLine *) {
                    char buffer[2];
                    // Three characters do not fit into two bytes, so the size given and the size
                    // written cannot agree.
                    t.AreaCopy(buffer, sizeof buffer, 0, 0, 0, 3);
                }),
                ::testing::ExitedWithCode(1), "result_size == to_size");
    EXPECT_EXIT(with_line([](TextObj &t, TextLine *) {
                    // Undo is switched on again, so a new line needs an open action, and there is
                    // none.
                    t.ClearFlag(TextObj_NO_UNDO);
                    new TextLine(&t);
                }),
                ::testing::ExitedWithCode(1), "TextStack_IN_ACTION");
}

}  // namespace
