#include "editor/TextLine.h"

#include <cstring>
#include <utility>

#include "editor/TextAttr.h"
#include "editor/TextObj.h"
#include "editor/TextUndo.h"
#include "platform/Diag.h"

namespace {

constexpr std::uint32_t kIdentityMarks = TextLine_BREAKPOINT | TextLine_TEMPSTOP;
// A byte typed into a full buffer leaves room for the bytes typed after it.
constexpr std::size_t kTypingReserve = 20;

// The codes that stand at `p`, as the state `attr` would read them.
std::size_t CodesAt(TextAttr attr, const char *p)
{
    return std::size_t(attr.Skip(p, 0) - p);
}

}  // namespace

TextLine::TextLine(TextObj *tobj) : m_tobj_link(tobj)
{
    KS_ASSERT(tobj);
    StoreData(std::string(), 1);
    m_index = tobj->m_num_lines;
    Link(tobj->m_tail, nullptr);
}

TextLine::TextLine(TextLine *line, TextLineInsertMode mode)
{
    KS_ASSERT(line);
    if (mode != TextLineInsert_BEFORE && mode != TextLineInsert_AFTER)
        KS_ASSERT(!"TextLine::TextLine() invalid TextLineInsertMode");
    m_tobj_link = line->m_tobj_link;
    StoreData(std::string(), 1);
    if (mode == TextLineInsert_BEFORE) {
        m_index = line->m_index;
        line->m_index = m_index + 1;
        Link(line->m_prev, line);
    } else {
        m_index = line->m_index + 1;
        Link(line, line->m_next);
    }
}

// Links the new line between two neighbours (either may be null) and records it.
void TextLine::Link(TextLine *before, TextLine *after)
{
    TextObj *tobj = m_tobj_link;
    if (tobj->CanRecord())
        tobj->Record(new TextUndoCreate(m_index));
    m_ident = tobj->NextIdent();
    m_prev = before;
    m_next = after;
    (before ? before->m_next : tobj->m_head) = this;
    (after ? after->m_prev : tobj->m_tail) = this;
    ++tobj->m_num_lines;
    tobj->ForgetFinger();
    tobj->MarkChanged();
}

TextLine::~TextLine()
{
    TextObj *tobj = m_tobj_link;
    if (tobj->CanRecord())
        tobj->Record(
            new TextUndoDestroy(m_index, Identity(), std::string(m_data.get(), m_data_size)));
    if (m_prev) {
        m_prev->m_next = m_next;
    } else {
        KS_ASSERT(m_tobj_link->m_head == this);
        tobj->m_head = m_next;
    }
    if (m_next) {
        m_next->m_prev = m_prev;
        m_next->m_index = m_index;
    } else {
        KS_ASSERT(m_tobj_link->m_tail == this);
        tobj->m_tail = m_prev;
    }
    --tobj->m_num_lines;
    tobj->ForgetFinger();
    tobj->MarkChanged();
}

TextLine *TextLine::Next()
{
    if (m_next)
        m_next->m_index = m_index + 1;
    return m_next;
}

TextLine *TextLine::Prev()
{
    if (m_prev)
        m_prev->m_index = m_index - 1;
    return m_prev;
}

void TextLine::SwapIdentity(TextLine *tline)
{
    KS_ASSERT(tline);
    TextLineIdentity mine = Identity();
    SetIdentity(tline->Identity());
    tline->SetIdentity(mine);
}

TextLineIdentity TextLine::Identity() const
{
    return TextLineIdentity{m_ident, prog_line, stmt_flags, m_flags & kIdentityMarks};
}

void TextLine::SetIdentity(const TextLineIdentity &identity)
{
    m_ident = identity.ident;
    prog_line = identity.prog_line;
    stmt_flags = identity.stmt_flags;
    m_flags = (m_flags & ~kIdentityMarks) | (identity.marks & kIdentityMarks);
}

std::size_t TextLine::AttrAt(std::uint32_t col, TextAttr &attr) const
{
    KS_ASSERT(col <= m_data_columns);
    attr.Reset();
    return std::size_t(attr.Skip(m_data.get(), col) - m_data.get());
}

// The inserted text keeps its own state and the text after it keeps the state it had:
// codes that switch to the new text's state go in front of it, codes that switch back
// after it, and the codes that stood at the insertion point are replaced by the latter.
void TextLine::Insert(std::uint32_t col, const char *new_data, const TextAttr &attr_before,
                      std::uint32_t columns)
{
    KS_ASSERT(new_data);
    KS_ASSERT(col <= m_data_columns);
    TextAttr attr = attr_before;
    TextAttr la(m_tobj_link);
    const char *at = la.SkipBefore(m_data.get(), col);
    const char *new_ptr = attr.Skip(new_data, 0);
    std::uint32_t available = attr.Columns(new_ptr);
    if (columns == 0) {
        columns = available;
    } else if (columns > available) {
        Diag_Trace('U', 0, "new_ptr=[%s]\ncolumns=%u\ndata_attr.Columns(new_ptr)=%u", new_ptr,
                   columns, available);
        columns = available;
    }
    char prefix[TextAttr_EMIT_SIZE];
    attr.EmitState(prefix, &la);
    const char *new_end = attr.SkipBefore(new_ptr, columns);
    const char *following = la.Skip(at, 0);
    char suffix[TextAttr_EMIT_SIZE] = "";
    if (new_end > new_ptr)
        la.EmitState(suffix, &attr);
    if (m_tobj_link->CanRecord()) {
        std::string redo(new_data, new_end + CodesAt(attr, new_end));
        m_tobj_link->Record(
            new TextUndoInsert(m_index, col, columns, std::move(redo), la, attr_before));
    }
    std::string bytes(m_data.get(), std::size_t(at - m_data.get()));
    bytes += prefix;
    bytes.append(new_ptr, new_end);
    bytes += suffix;
    bytes += following;
    m_data_columns += columns;
    StoreEdited(bytes);
    m_tobj_link->RaiseWidest(m_data_size);
    m_tobj_link->MarkChanged();
}

// The text after the deleted part is given codes that switch from the state before the
// deletion to its own state; at the end of the line the codes that followed the deleted
// text go with it into the record.
void TextLine::Delete(std::uint32_t col, std::uint32_t columns)
{
    KS_ASSERT(col <= m_data_columns && columns <= m_data_columns - col);
    TextAttr la(m_tobj_link);
    const char *start = la.SkipBefore(m_data.get(), col);
    TextAttr lb = la;
    const char *deleted = lb.Skip(start, 0);
    TextAttr start_attr = lb;
    if (columns == 0)
        columns = m_data_columns - col;
    const char *deleted_end = lb.SkipBefore(deleted, columns);
    const char *following = lb.Skip(deleted_end, 0);
    char codes[TextAttr_EMIT_SIZE] = "";
    const char *undo_end = following;
    if (*following) {
        lb.EmitState(codes, &la);
        undo_end = deleted_end;
    }
    if (m_tobj_link->CanRecord()) {
        m_tobj_link->Record(
            new TextUndoDelete(m_index, col, columns, std::string(deleted, undo_end), start_attr));
    }
    std::string bytes(m_data.get(), std::size_t(start - m_data.get()));
    bytes += codes;
    bytes += following;
    m_data_columns -= columns;
    StoreEdited(bytes);
    m_tobj_link->MarkChanged();
}

// A NUL character only removes the character at the column: that is how the undo of a
// character typed over the end of the line takes it away again.
void TextLine::ReplaceChar(std::uint32_t col, char ch, const TextAttr &attr)
{
    TextAttr old_attr(m_tobj_link);
    std::size_t pos = AttrAt(col, old_attr);
    if (m_tobj_link->CanRecord())
        m_tobj_link->Record(new TextUndoReplaceChar(m_index, col, m_data[pos], ch, old_attr, attr));
    TextObj::NoUndoScope quiet(*m_tobj_link);
    if (col < m_data_columns)
        Delete(col, 1);
    if (ch) {
        const char text[2] = {ch, '\0'};
        Insert(col, text, attr, 1);
    }
}

// Raw bytes may form codes with their neighbours, so the columns are counted afresh.
void TextLine::InsertNative(std::uint32_t col, const char *bytes, std::size_t size)
{
    KS_ASSERT(bytes);
    KS_ASSERT(col <= m_data_columns);
    std::size_t n = size ? strnlen(bytes, size) : std::strlen(bytes);
    TextAttr walk(m_tobj_link);
    std::size_t col_idx = walk.ByteIndex(m_data.get(), col);
    if (m_tobj_link->CanRecord())
        m_tobj_link->Record(new TextUndoInsertNative(m_index, col, col_idx, std::string(bytes, n)));
    std::string joined(m_data.get(), col_idx);
    joined.append(bytes, n);
    joined += m_data.get() + col_idx;
    std::size_t grown = joined.size() + 1;
    if (n == 1 && joined.size() == m_capacity)
        grown += kTypingReserve;
    StoreData(joined, grown);
    RecountColumns();
    m_tobj_link->RaiseWidest(m_data_size);
    m_tobj_link->MarkChanged();
}

void TextLine::DeleteNative(std::size_t col_idx, std::size_t size)
{
    KS_ASSERT(col_idx <= m_data_size && size <= m_data_size - col_idx);
    std::string bytes(m_data.get(), m_data_size);
    bytes.erase(col_idx, size);
    StoreEdited(bytes);
    RecountColumns();
    m_tobj_link->MarkChanged();
}

void TextLine::RecountColumns()
{
    m_data_columns = TextAttr(m_tobj_link).Columns(m_data.get());
}

std::uint32_t TextLine::SkipBlanks(std::uint32_t col) const
{
    return TextAttr(m_tobj_link).SkipSpaces(m_data.get(), col);
}

std::uint32_t TextLine::TrimmedColumns() const
{
    return TextAttr(m_tobj_link).TrimmedLength(m_data.get());
}

bool TextLine::WordAt(std::uint32_t col, std::int32_t &first_line_off, std::int32_t &last_line_off,
                      std::int32_t &first_col_off, std::int32_t &last_col_off) const
{
    first_line_off = last_line_off = first_col_off = last_col_off = 0;
    std::string visible = TextAttr(m_tobj_link).VisibleText(m_data.get());
    auto word_at = [&visible](std::size_t i) {
        return TextObj::IsWordChar(static_cast<unsigned char>(visible[i]));
    };
    if (col >= visible.size() || !word_at(col))
        return false;
    std::size_t first = col;
    while (first > 0 && word_at(first - 1))
        --first;
    std::size_t last = col + 1;
    while (last < visible.size() && word_at(last))
        ++last;
    first_col_off = -std::int32_t(col - first);
    last_col_off = std::int32_t(last - col);
    return true;
}

// New bytes stay in the buffer while they fit below its capacity; otherwise they move to
// a buffer of `grown_capacity` bytes.
void TextLine::StoreData(const std::string &bytes, std::size_t grown_capacity)
{
    if (bytes.size() >= m_capacity) {
        KS_ASSERT(grown_capacity > bytes.size());
        m_data = std::make_unique<char[]>(grown_capacity);
        m_capacity = std::uint32_t(grown_capacity);
    }
    std::memcpy(m_data.get(), bytes.c_str(), bytes.size() + 1);
    m_data_size = std::uint32_t(bytes.size());
}

void TextLine::StoreEdited(const std::string &bytes)
{
    StoreData(bytes, bytes.size() + 1);
}
