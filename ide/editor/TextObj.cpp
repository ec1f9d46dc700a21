/*
 * Finds the lines of a document by index, display row or identity, and copies, pastes and deletes
 * areas that may span several of them. Lookups walk the linked list and refresh the index of each
 * line they pass. Copying turns an area into one byte string per line, and pasting splits text
 * back into such strings. Paste and delete first record a single undo item, then edit line by line
 * with recording suspended. The order matters, because the edits destroy what the undo item has to
 * hold.
 */
#include "editor/TextObj.h"

#include <algorithm>
#include <cstring>

#include "platform/Diag.h"

namespace {

// Areas are joined with CR LF, though pasted text may use other breaks.
constexpr const char *kLineBreak = "\r\n";
constexpr std::uint32_t kWidestMargin = 20;

// Display rows of a line wrapped at `wrap` columns; an empty line still takes one.
std::uint32_t RowsOf(const TextLine *tline, std::uint32_t wrap)
{
    // Rounds up: with a wrap of 80, 80 columns give 159 / 80 = 1 row and 81 give 160 / 80 = 2. The
    // wrap must not be 0.
    return tline->Columns() ? (tline->Columns() + wrap - 1) / wrap : 1;
}

}  // namespace

// Remembers whether the flag was already set, so that an inner scope leaves an outer suspension in
// force when it ends.
TextObj::NoUndoScope::NoUndoScope(TextObj &text)
    : m_tobj(text), m_was_set(text.TestFlag(TextObj_NO_UNDO))
{
    m_tobj.SetFlag(TextObj_NO_UNDO);
}

TextObj::NoUndoScope::~NoUndoScope()
{
    if (!m_was_set)
        m_tobj.ClearFlag(TextObj_NO_UNDO);
}

TextObj::~TextObj()
{
    Clear();
}

void TextObj::Clear()
{
    // The lines go away for good here, so their removal must not be recorded.
    SetFlag(TextObj_NO_UNDO);
    // The loop ends because deleting a line unlinks it and moves m_tail to the line before; the
    // asserts below check that the list and its count agree.
    while (m_tail)
        delete m_tail;
    KS_ASSERT(!m_head);
    KS_ASSERT(!m_tail);
    KS_ASSERT(!m_num_lines);
    m_widest = 0;
    // Recording is on again after a clear, even if it was suspended before the call.
    ClearFlag(TextObj_MODIFIED | TextObj_AUTOSAVED | TextObj_NO_UNDO);
    ClearUndo();
}

void TextObj::SetAttrMode(bool on)
{
    // Which bytes count as visible depends on the mode, so a change makes every stored column
    // count stale. An unchanged mode skips the walk over all lines.
    if (on != m_attr_mode) {
        m_attr_mode = on;
        RecountAll();
    }
}

void TextObj::SetColorMode(bool on)
{
    if (on != m_color_mode) {
        m_color_mode = on;
        RecountAll();
    }
}

void TextObj::RecountAll()
{
    for (TextLine *tline = m_head; tline; tline = tline->m_next)
        tline->RecountColumns();
}

// An edit also makes the auto-save copy out of date, whereas SetModified() leaves that flag as it
// is.
void TextObj::MarkChanged()
{
    SetFlag(TextObj_MODIFIED);
    ClearFlag(TextObj_AUTOSAVED);
}

void TextObj::SetModified(bool modified)
{
    if (modified)
        SetFlag(TextObj_MODIFIED);
    else
        ClearFlag(TextObj_MODIFIED);
}

// Works in bytes, codes included, and only ever grows: a line of 60 bytes raises the value to at
// least 80, and shortening that line does not lower it. Clear() resets it.
void TextObj::RaiseWidest(std::uint32_t data_size)
{
    m_widest = std::max(m_widest, data_size + kWidestMargin);
}

TextLine *TextObj::FirstLine()
{
    if (m_head)
        m_head->m_index = 0;
    return m_head;
}

TextLine *TextObj::LastLine()
{
    if (m_tail) {
        KS_ASSERT(m_num_lines);
        // The count gives the exact index without a walk.
        m_tail->m_index = m_num_lines - 1;
    }
    return m_tail;
}

// Walks from the nearest of the two ends and the finger; with a wrap width from the head, so
// that the display row of every line passed can be set.
TextLine *TextObj::Line(std::uint32_t line_idx, std::uint32_t wrap)
{
    if (line_idx >= m_num_lines)
        return nullptr;
    TextLine *tline = nullptr;
    // A row is the sum of the rows of all lines before it, so this walk cannot start from the tail
    // or the finger.
    if (wrap) {
        std::int32_t row = 0;
        std::uint32_t i = 0;
        for (tline = m_head; tline; tline = tline->m_next, ++i) {
            tline->m_index = i;
            tline->m_row = row;
            row += std::int32_t(RowsOf(tline, wrap));
            if (i == line_idx)
                break;
        }
    } else {
        // Indexes are unsigned, so the smaller is taken from the larger to keep the difference
        // from wrapping round.
        const auto distance = [](std::uint32_t a, std::uint32_t b) {
            return a > b ? a - b : b - a;
        };
        // Of 10 lines, index 4 starts at the head and index 5 at the tail, each 4 steps away.
        TextLine *from = line_idx < m_num_lines / 2 ? m_head : m_tail;
        std::uint32_t from_idx = from == m_head ? 0 : m_num_lines - 1;
        if (m_finger && distance(m_finger_idx, line_idx) < distance(from_idx, line_idx)) {
            from = m_finger;
            from_idx = m_finger_idx;
        }
        tline = WalkTo(from, from_idx, line_idx);
    }
    if (!tline)
        KS_ASSERT(!"TextObj::Line() line_idx out of range");
    m_finger = tline;
    m_finger_idx = line_idx;
    return tline;
}

// The line at line_idx, reached from a line whose index is known; sets the index of every
// line passed.
TextLine *TextObj::WalkTo(TextLine *from, std::uint32_t from_idx, std::uint32_t line_idx)
{
    TextLine *tline = from;
    std::uint32_t i = from_idx;
    while (tline) {
        tline->m_index = i;
        if (i == line_idx)
            break;
        // The pointer must move before the counter, as both tests need the old index. With the
        // counter moved first, the step from one line before the goal would turn backwards.
        tline = i < line_idx ? tline->m_next : tline->m_prev;
        i = i < line_idx ? i + 1 : i - 1;
    }
    return tline;
}

std::uint32_t TextObj::CountRows(std::uint32_t wrap)
{
    // Without wrapping each line takes one row, and no index or row is refreshed.
    if (!wrap)
        return m_num_lines;
    std::uint32_t rows = 0;
    std::uint32_t i = 0;
    for (TextLine *tline = m_head; tline; tline = tline->m_next, ++i) {
        tline->m_index = i;
        tline->m_row = std::int32_t(rows);
        rows += RowsOf(tline, wrap);
    }
    return rows;
}

TextLine *TextObj::LineAtRow(std::uint32_t row, std::uint32_t &col, std::uint32_t wrap)
{
    col = 0;
    if (!wrap)
        return Line(row);
    std::uint32_t first_row = 0;
    std::uint32_t i = 0;
    for (TextLine *tline = m_head; tline; tline = tline->m_next, ++i) {
        std::uint32_t rows = RowsOf(tline, wrap);
        tline->m_index = i;
        tline->m_row = std::int32_t(first_row);
        // With a wrap of 80, a line of 200 columns starting at row 5 covers rows 5 to 7; row 7
        // gives column (7 - 5) * 80 = 160.
        if (row < first_row + rows) {
            col = (row - first_row) * wrap;
            return tline;
        }
        first_row += rows;
    }
    return nullptr;
}

TextLine *TextObj::FindByIdent(std::uint32_t ident)
{
    // Counting idents starts at 1, so 0 stands for no line.
    if (!ident)
        return nullptr;
    for (TextLine *tline = FirstLine(); tline; tline = tline->Next()) {
        if (tline->m_ident == ident)
            return tline;
    }
    return nullptr;
}

// Number 0 marks lines without a program line; it is never looked for.
TextLine *TextObj::FindByProgLine(std::uint16_t prog_line, std::uint32_t n)
{
    if (!prog_line)
        return nullptr;
    TextLine *tline = FirstLine();
    while (tline && tline->prog_line != prog_line)
        tline = tline->Next();
    while (tline && n) {
        tline = tline->Next();
        if (tline && tline->prog_line)
            --n;
    }
    return tline;
}

// An index equal to the line count appends; a larger one fails the assert. The new line links
// itself into the list, which owns it from then on.
TextLine *TextObj::CreateLineAt(std::uint32_t line_idx)
{
    if (line_idx == m_num_lines)
        return new TextLine(this);
    TextLine *tline = Line(line_idx);
    KS_ASSERT(tline);
    return new TextLine(tline, TextLineInsert_BEFORE);
}

void TextObj::DestroyLineAt(std::uint32_t line_idx)
{
    TextLine *tline = Line(line_idx);
    KS_ASSERT(tline);
    delete tline;
}

// One piece per line of the area. The first piece starts with the codes that re-create
// the state at its first column (the clipboard form keeps only attribute switches, as it
// drops every colour code).
std::vector<std::string> TextObj::AreaPieces(std::uint32_t first_line, std::uint32_t last_line,
                                             std::uint32_t first_col, std::uint32_t last_col,
                                             bool raw)
{
    KS_ASSERT(first_line <= last_line);
    TextLine *line = Line(first_line);
    KS_ASSERT(line);
    if (first_line == last_line) {
        KS_ASSERT(first_col <= last_col);
        KS_ASSERT(last_col <= line->Columns());
    }
    TextAttr state(this);
    // One call gives both the byte offset of the column and the attribute state in force there,
    // which the codes below re-create.
    std::size_t from = line->AttrAt(first_col, state);
    char codes[TextAttr_EMIT_SIZE];
    if (raw)
        state.EmitState(codes, nullptr);
    else
        state.EmitSwitches(codes, nullptr);
    std::vector<std::string> pieces{codes};
    if (first_line == last_line) {
        std::size_t to = TextAttr(this).ByteOffset(line->Data(), last_col);
        // An empty area leaves the piece with its codes alone; the test also keeps the unsigned
        // length from wrapping.
        if (to > from)
            pieces[0].append(line->Data() + from, to - from);
    } else {
        // From the second line on, pieces start at the line's first byte and so need no added
        // codes.
        pieces[0] += line->Data() + from;
        for (std::uint32_t i = first_line + 1; i < last_line; ++i) {
            line = line->Next();
            KS_ASSERT(line);
            pieces.emplace_back(line->Data());
        }
        line = line->Next();
        KS_ASSERT(line);
        std::size_t to = TextAttr(this).ByteOffset(line->Data(), last_col);
        pieces.emplace_back(line->Data(), to);
    }
    if (!raw && m_color_mode) {
        // The codes are stripped in place, and the piece is then cut to the length returned.
        for (std::string &piece : pieces)
            piece.resize(TextAttr::StripColorCodes(piece.data(), piece.c_str(), 0));
    }
    return pieces;
}

// Meant to be called twice: a null buffer only asks for the size, and the second call must pass
// exactly that size. The terminator is counted, so pieces "ab" and "c" give 2 + 2 + 1 + 1 = 6.
std::size_t TextObj::CopyPieces(char *buffer, std::size_t to_size,
                                const std::vector<std::string> &pieces)
{
    std::string joined;
    for (const std::string &piece : pieces) {
        if (&piece != &pieces.front())
            joined += kLineBreak;
        joined += piece;
    }
    std::size_t result_size = joined.size() + 1;
    if (buffer) {
        KS_ASSERT(result_size == to_size);
        std::memcpy(buffer, joined.c_str(), result_size);
    }
    return result_size;
}

std::size_t TextObj::AreaCopy(char *buffer, std::size_t size, std::uint32_t first_line,
                              std::uint32_t last_line, std::uint32_t first_col,
                              std::uint32_t last_col)
{
    return CopyPieces(buffer, size, AreaPieces(first_line, last_line, first_col, last_col, false));
}

std::size_t TextObj::AreaCopyRaw(char *buffer, std::size_t size, std::uint32_t first_line,
                                 std::uint32_t last_line, std::uint32_t first_col,
                                 std::uint32_t last_col)
{
    return CopyPieces(buffer, size, AreaPieces(first_line, last_line, first_col, last_col, true));
}

// CR LF, CR alone and LF alone each end a segment; a colour code is never a break, even
// when its state byte is a CR or an LF.
std::vector<std::string> TextObj::SplitBreaks(const char *text) const
{
    // There is always one segment more than there are breaks, so text that ends in a break yields
    // an empty last segment.
    std::vector<std::string> segments(1);
    for (const char *p = text; *p;) {
        // An ESC right before the terminator is taken as a plain character, otherwise the step of
        // two would pass the end of the text.
        if (m_color_mode && static_cast<unsigned char>(*p) == TextAttr_ESC && p[1]) {
            segments.back().append(p, 2);
            p += 2;
        } else if (*p == '\r' || *p == '\n') {
            // CR LF counts once: "a", CR LF, LF, "b" splits into "a", an empty segment and "b".
            p += (p[0] == '\r' && p[1] == '\n') ? 2 : 1;
            segments.emplace_back();
        } else {
            segments.back() += *p++;
        }
    }
    return segments;
}

void TextObj::AreaPaste(const char *text, std::uint32_t line_idx, std::uint32_t col_idx,
                        std::uint32_t &end_line, std::uint32_t &end_col)
{
    KS_ASSERT(text);
    line_idx = std::min(line_idx, m_num_lines);  // below the last line: appended
    end_line = line_idx;
    end_col = col_idx;
    // Empty text changes and records nothing; the end position is then the start, with the line
    // already limited to the line count.
    if (!*text)
        return;
    std::vector<std::string> segments = SplitBreaks(text);
    bool appended = line_idx == m_num_lines;
    std::uint32_t breaks = std::uint32_t(segments.size() - 1);
    end_line = line_idx + breaks;
    end_col = TextAttr(this).Columns(segments.back().c_str());
    if (!appended && !breaks)
        end_col += col_idx;
    bool opened = false;
    if (CanRecord()) {
        // EndAction() is called only if this BeginAction() returned true.
        opened = BeginAction(line_idx, col_idx);
        Record(new TextUndoAreaPaste({line_idx, end_line, col_idx, end_col}, text, appended));
    }
    {
        // The area item already covers the whole paste, so the line edits inside must not add
        // items of their own.
        NoUndoScope quiet(*this);
        PasteSegments(segments, line_idx, col_idx);
    }
    if (opened)
        EndAction();
}

// The first segment ends the target line at the column and the rest of the line moves to
// a new line after it; pasted at column 0, the line's identity moves with its old text.
void TextObj::PasteSegments(const std::vector<std::string> &segments, std::uint32_t line_idx,
                            std::uint32_t col_idx)
{
    // An empty segment still creates its line here, so line breaks at the end of the text are
    // kept.
    if (line_idx == m_num_lines) {
        for (const std::string &segment : segments)
            InsertSegment(new TextLine(this), 0, segment);
        return;
    }
    TextLine *target = Line(line_idx);
    KS_ASSERT(target);
    std::uint32_t col = col_idx;
    // Pasting X, Y and Z as three segments at column 3 of "abcdef" first splits it into "abcX" and
    // "def", then puts "Y" before "def", and the last segment makes that "Zdef".
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        const std::string &segment = segments[i];
        if (i == 0) {
            TextLine *rest = new TextLine(target, TextLineInsert_AFTER);
            TextAttr state(this);
            std::size_t from = target->AttrAt(col, state);
            // At the end of the line there is no text to move, and the new line stays empty
            // instead of holding codes alone.
            if (col < target->Columns()) {
                char codes[TextAttr_EMIT_SIZE];
                // The codes that set this state may lie in the part left behind, so they are
                // stated again to keep the look of the moved text.
                state.EmitState(codes, nullptr);
                rest->InsertNative(0, (codes + std::string(target->Data() + from)).c_str(), 0);
            }
            // A count of 0 cuts everything from the column on, so the rest must have been copied
            // before.
            target->Delete(col, 0);
            InsertSegment(target, col, segment);
            if (col == 0)
                target->SwapIdentity(rest);
            target = rest;
            col = 0;
        } else {
            InsertSegment(new TextLine(target, TextLineInsert_BEFORE), 0, segment);
        }
    }
    InsertSegment(target, col, segments.back());
}

// A segment without visible characters is left out: inserting only codes would re-state
// the text that follows the column.
void TextObj::InsertSegment(TextLine *tline, std::uint32_t col, const std::string &segment)
{
    TextAttr plain(this);
    if (plain.Columns(segment.c_str()))
        tline->Insert(col, segment.c_str(), plain, 0);
}

void TextObj::AreaDelete(std::uint32_t first_line, std::uint32_t last_line, std::uint32_t first_col,
                         std::uint32_t last_col)
{
    KS_ASSERT(first_line <= last_line);
    bool opened = false;
    if (CanRecord()) {
        // The bytes and identities are collected before any edit, as the edit destroys them. The
        // raw form is used so that colour codes are kept too.
        opened = BeginAction(first_line, first_col);
        Record(new TextUndoAreaDelete({first_line, last_line, first_col, last_col},
                                      AreaPieces(first_line, last_line, first_col, last_col, true),
                                      AreaIdentities(first_line, last_line)));
    }
    {
        NoUndoScope quiet(*this);
        TextLine *line = Line(first_line);
        KS_ASSERT(line);
        if (first_line == last_line) {
            KS_ASSERT(first_col <= last_col);
            KS_ASSERT(last_col <= line->Columns());
            // An empty area must not reach Delete(), where a count of 0 cuts the rest of the line.
            if (last_col > first_col)
                line->Delete(first_col, last_col - first_col);
        } else {
            JoinArea(line, last_line, first_col, last_col);
        }
    }
    if (opened)
        EndAction();
}

// Cuts the first line at `first_col`, appends the last line's text from `last_col` with
// its state, and removes the lines in between and the last line.
void TextObj::JoinArea(TextLine *first, std::uint32_t last_line, std::uint32_t first_col,
                       std::uint32_t last_col)
{
    TextLine *last = Line(last_line);
    KS_ASSERT(last);
    std::string rest;
    TextAttr state(this);
    std::size_t from = last->AttrAt(last_col, state);
    if (last_col < last->Columns()) {
        char codes[TextAttr_EMIT_SIZE];
        state.EmitState(codes, nullptr);
        rest = codes + std::string(last->Data() + from);
    }
    first->Delete(first_col, 0);
    // Nothing of the first line's own text is left, so the surviving record takes over the
    // identity of the last line, whose text it now holds.
    if (first_col == 0)
        first->SwapIdentity(last);
    if (!rest.empty())
        first->Insert(first_col, rest.c_str(), TextAttr(this), 0);
    // Each deletion brings the following line up next to `first`, until `last` is its neighbour.
    // `last` must stay in the list until then, as it ends the loop.
    while (first->Next() != last)
        delete first->Next();
    delete last;
}

// Both ends are included, giving one entry per line in list order.
std::vector<TextLineIdentity> TextObj::AreaIdentities(std::uint32_t first_line,
                                                      std::uint32_t last_line)
{
    std::vector<TextLineIdentity> identities;
    TextLine *tline = Line(first_line);
    for (std::uint32_t i = first_line; i <= last_line; ++i, tline = tline->Next()) {
        KS_ASSERT(tline);
        identities.push_back(tline->Identity());
    }
    return identities;
}

// The lines must exist again before this is called, one for each entry from `first_line` on; it
// sets identities but creates no lines.
void TextObj::RestoreIdentities(std::uint32_t first_line,
                                const std::vector<TextLineIdentity> &identities)
{
    TextLine *tline = Line(first_line);
    for (const TextLineIdentity &identity : identities) {
        KS_ASSERT(tline);
        tline->SetIdentity(identity);
        tline = tline->Next();
    }
}
