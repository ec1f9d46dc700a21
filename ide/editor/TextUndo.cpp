#include "editor/TextUndo.h"

#include <cstdio>

#include "editor/TextObj.h"
#include "platform/Diag.h"

// The modified flag through undo and redo: a record's TextUndoItem_MODIFIED bit says
// whether the text was modified before the record's change, that is, whether undoing it
// leaves the text modified. Records keep the bit when they move between the stacks;
// recording on an unmodified text, and undo or redo started on one, bring the bits up to
// date with the state that was last saved.

namespace {

constexpr char kTrace = 'U';
constexpr int kRecordLevel = 2;
constexpr int kDataLevel = 3;
constexpr std::size_t kWholeDump = 32;
constexpr std::size_t kDumpEnd = 16;

unsigned long Wide(std::uint32_t value)
{
    return value;
}
unsigned Size(std::size_t size)
{
    return unsigned(size);
}

// Data up to 32 bytes is dumped whole, longer data by its first and last 16 bytes.
void LogData(const char *label, const std::string &data)
{
    if (data.empty() || !Diag_TraceOn(kTrace, kDataLevel))
        return;
    char title[96];
    if (data.size() <= kWholeDump) {
        std::snprintf(title, sizeof title, "%s:", label);
        Diag_HexDump(title, data.data(), data.size());
        return;
    }
    std::snprintf(title, sizeof title, "%s (%u bytes total, first 16 bytes):", label,
                  Size(data.size()));
    Diag_HexDump(title, data.data(), kDumpEnd);
    Diag_HexDump("last 16 bytes:", data.data() + data.size() - kDumpEnd, kDumpEnd);
}

std::string JoinedArea(const std::vector<std::string> &pieces)
{
    std::string joined;
    for (const std::string &piece : pieces)
        joined += (&piece == &pieces.front() ? "" : "\r\n") + piece;
    return joined;
}

void NoPosition(const std::uint32_t *p_line, const std::uint32_t *p_col)
{
    KS_ASSERT(!p_line);
    KS_ASSERT(!p_col);
}

// The line a replayed change alters. Its error mark was found for the content it had, so it
// goes: an undo back to a valid line must not leave it marked until the next compile.
TextLine *LineOf(TextObj &tobj, std::uint32_t line)
{
    TextLine *tline = tobj.Line(line);
    KS_ASSERT(tline);
    tline->ClearFlag(TextLine_ERROR);
    return tline;
}

void SetBit(TextUndoItem *item, bool on)
{
    if (on)
        item->flags |= TextUndoItem_MODIFIED;
    else
        item->flags &= ~TextUndoItem_MODIFIED;
}

// Every state a stack leads to differs from the saved one, which is the current state.
void MarkAllModified(TextStack &stack)
{
    for (TextUndoItem *item = stack.head; item; item = item->next) {
        if (!item->IsAction())
            SetBit(item, true);
    }
    stack.SetFlag(TextStack_MODIFIED);
}

// After an undo from the saved state: redoing the newest group's last record returns to
// it, so the newest record of the group before (the next one to be redone after that)
// carries 0; everything else leads away from it.
void MarkRedoAfterUndo(TextStack &redo)
{
    TextUndoItem *item = redo.tail ? redo.tail->prev : nullptr;
    for (; item && !item->IsAction(); item = item->prev)
        SetBit(item, true);
    bool found = false;
    for (; item; item = item->prev) {
        if (!item->IsAction()) {
            SetBit(item, found);
            found = true;
        }
    }
    if (found)
        redo.SetFlag(TextStack_MODIFIED);
    else
        redo.ClearFlag(TextStack_MODIFIED);
}

// After a redo from the saved state: undoing the newest group returns to it.
void MarkUndoAfterRedo(TextStack &undo)
{
    MarkAllModified(undo);
    TextUndoItem *oldest = nullptr;
    for (TextUndoItem *item = undo.tail ? undo.tail->prev : nullptr; item && !item->IsAction();
         item = item->prev)
        oldest = item;
    if (oldest)
        SetBit(oldest, false);
}

}  // namespace

TextStack::~TextStack()
{
    Clear();
}

void TextStack::Clear()
{
    while (head)
        delete head;
    KS_ASSERT(!head);
    KS_ASSERT(!tail);
    flags = TextStack_MODIFIED;
    line = col = count = 0;
}

void TextStack::Append(TextUndoItem *item)
{
    KS_ASSERT(item);
    item->prev = tail;
    item->next = nullptr;
    (tail ? tail->next : head) = item;
    tail = item;
    item->tstack_link = this;
    if (TestFlag(TextStack_IN_ACTION))
        ++count;
}

void TextStack::BeginAction(std::uint32_t action_line, std::uint32_t action_col)
{
    line = action_line;
    col = action_col;
    count = 0;
    SetFlag(TextStack_IN_ACTION);
}

TextUndoItem::~TextUndoItem()
{
    Unlink();
}

void TextUndoItem::Unlink()
{
    if (!tstack_link)
        return;
    if (prev) {
        prev->next = next;
    } else {
        KS_ASSERT(tstack_link->head == this);
        tstack_link->head = next;
    }
    if (next) {
        next->prev = prev;
    } else {
        KS_ASSERT(tstack_link->tail == this);
        tstack_link->tail = prev;
    }
    prev = next = nullptr;
    tstack_link = nullptr;
}

void TextUndoItem::MoveTo(TextStack &stack)
{
    Unlink();
    stack.Append(this);
}

// --- TextObj: actions, recording, undo and redo ---

bool TextObj::CanRecord()
{
    if (TestFlag(TextObj_READONLY | TextObj_NO_UNDO))
        return false;
    m_redo.Clear();
    return true;
}

bool TextObj::CanUndo() const
{
    return !TestFlag(TextObj_READONLY) && m_undo.head;
}

bool TextObj::CanRedo() const
{
    return !TestFlag(TextObj_READONLY) && m_redo.head;
}

void TextObj::ClearUndo()
{
    m_undo_actions = 0;
    m_undo.Clear();
    m_redo.Clear();
}

// A record made on an unmodified text starts from the saved state: undoing it returns
// there, undoing anything older leads away from it.
void TextObj::Record(TextUndoItem *item, const char *prefix)
{
    TextStack *tstack = &m_undo;
    KS_ASSERT(tstack->TestFlag(TextStack_IN_ACTION));
    if (!TestFlag(TextObj_MODIFIED)) {
        for (TextUndoItem *older = tstack->tail; older; older = older->prev)
            SetBit(older, true);
    }
    SetBit(item, TestFlag(TextObj_MODIFIED));
    tstack->Append(item);
    if (Diag_TraceOn(kTrace, kRecordLevel))
        item->Log(prefix);
}

bool TextObj::BeginAction(std::uint32_t line_idx, std::uint32_t col_idx)
{
    if (TestFlag(TextObj_READONLY | TextObj_NO_UNDO) || m_undo.TestFlag(TextStack_IN_ACTION))
        return false;
    m_undo.BeginAction(line_idx, col_idx);
    Diag_Trace(kTrace, kRecordLevel, "BeginAction: ACTION line=%lu, col=%u", Wide(line_idx),
               col_idx);
    return true;
}

bool TextObj::EndAction()
{
    if (TestFlag(TextObj_READONLY | TextObj_NO_UNDO) || !m_undo.TestFlag(TextStack_IN_ACTION))
        return false;
    if (!m_undo.count) {
        m_undo.ClearFlag(TextStack_IN_ACTION);
        return true;
    }
    Record(new TextUndoAction(m_undo.count, m_undo.line, m_undo.col), "EndAction");
    m_undo.ClearFlag(TextStack_IN_ACTION);
    TrimUndo();
    ++m_undo_actions;
    return true;
}

// Closes the action that a replay opened on `stack`, linking its ACTION record.
void TextObj::CloseStackAction(TextStack &stack)
{
    if (stack.count) {
        auto *action = new TextUndoAction(stack.count, stack.line, stack.col);
        stack.Append(action);
        if (Diag_TraceOn(kTrace, kRecordLevel))
            action->Log("EndAction");
    }
    stack.ClearFlag(TextStack_IN_ACTION);
}

// Whole groups go from the oldest end until room is left for one more action.
void TextObj::TrimUndo()
{
    while (m_undo_actions >= TextObj_MAX_UNDO_ACTIONS) {
        TextUndoItem *item = m_undo.head;
        KS_ASSERT(item);
        bool action = item->IsAction();
        delete item;
        m_undo_actions -= action;
    }
}

// Replays the newest action of `from` onto the other stack; FALSE when there was none.
// `from_saved` tells whether the text was in its saved state before.
bool TextObj::ReplayNewest(TextStack &from, bool undoing, std::uint32_t &line_idx,
                           std::uint32_t &col_idx, bool &from_saved)
{
    if (TestFlag(TextObj_READONLY))
        return false;
    EndAction();
    if (!from.tail)
        return false;
    from_saved = !TestFlag(TextObj_MODIFIED);
    if (from_saved)
        MarkAllModified(from);
    NoUndoScope quiet(*this);
    TextUndoItem *item = from.tail;
    KS_ASSERT(item->IsAction());
    if (undoing)
        item->Undo(*this, &line_idx, &col_idx);
    else
        item->Redo(*this, &line_idx, &col_idx);
    return true;
}

void TextObj::Undo(std::uint32_t &line_idx, std::uint32_t &col_idx)
{
    bool from_saved = false;
    if (!ReplayNewest(m_undo, true, line_idx, col_idx, from_saved))
        return;
    KS_ASSERT(m_undo_actions);
    --m_undo_actions;
    if (from_saved)
        MarkRedoAfterUndo(m_redo);
}

void TextObj::Redo(std::uint32_t &line_idx, std::uint32_t &col_idx)
{
    bool from_saved = false;
    if (!ReplayNewest(m_redo, false, line_idx, col_idx, from_saved))
        return;
    TrimUndo();
    ++m_undo_actions;
    if (from_saved)
        MarkUndoAfterRedo(m_undo);
}

// --- ACTION: replays its group and moves it to the other stack ---

void TextUndoAction::Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col)
{
    Replay(tobj, true, p_line, p_col);
}

void TextUndoAction::Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col)
{
    Replay(tobj, false, p_line, p_col);
}

// The ACTION record goes first; its group follows it newest first, each record moving to
// the end of the other stack once replayed, where a new ACTION closes the group again.
void TextUndoAction::Replay(TextObj &tobj, bool undo, std::uint32_t *p_line, std::uint32_t *p_col)
{
    KS_ASSERT(p_line);
    KS_ASSERT(p_col);
    const char *prefix = undo ? "UndoAction" : "RedoAction";
    if (Diag_TraceOn(kTrace, kRecordLevel))
        Log(prefix);
    *p_line = m_line;
    *p_col = m_col;
    TextStack &from = *tstack_link;
    TextStack &to = undo ? tobj.m_redo : tobj.m_undo;
    to.BeginAction(m_line, m_col);
    std::uint32_t records = m_count;
    delete this;
    for (; records; --records) {
        TextUndoItem *item = from.tail;
        KS_ASSERT(item);
        if (Diag_TraceOn(kTrace, kRecordLevel))
            item->Log(prefix);
        TextUndoItem *older = item->prev;
        if (undo) {
            item->Undo(tobj, nullptr, nullptr);
            if (!older || older->IsAction())
                tobj.SetModified(item->flags & TextUndoItem_MODIFIED);
        } else {
            item->Redo(tobj, nullptr, nullptr);
            if (!older)
                tobj.SetModified(from.TestFlag(TextStack_MODIFIED));
            else if (older->IsAction())
                tobj.SetModified(older->prev && (older->prev->flags & TextUndoItem_MODIFIED));
            else
                tobj.SetModified(older->flags & TextUndoItem_MODIFIED);
        }
        item->MoveTo(to);
    }
    tobj.CloseStackAction(to);
}

void TextUndoAction::Log(const char *prefix) const
{
    Diag_Trace(kTrace, kRecordLevel, "%s: ACTION count=%lu, line=%lu, col=%u", prefix,
               Wide(m_count), Wide(m_line), m_col);
}

// --- Line records ---

void TextUndoCreate::Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col)
{
    NoPosition(p_line, p_col);
    tobj.DestroyLineAt(m_line);
}

void TextUndoCreate::Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col)
{
    NoPosition(p_line, p_col);
    tobj.CreateLineAt(m_line);
}

void TextUndoCreate::Log(const char *prefix) const
{
    Diag_Trace(kTrace, kRecordLevel, "%s: CREATE line=%lu", prefix, Wide(m_line));
}

void TextUndoDestroy::Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col)
{
    NoPosition(p_line, p_col);
    TextLine *tline = tobj.CreateLineAt(m_line);
    if (m_identity.ident)
        tline->SetIdentity(m_identity);
    tline->InsertNative(0, m_undo_data.c_str(), 0);
}

void TextUndoDestroy::Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col)
{
    NoPosition(p_line, p_col);
    tobj.DestroyLineAt(m_line);
}

void TextUndoDestroy::Log(const char *prefix) const
{
    Diag_Trace(kTrace, kRecordLevel, "%s: DESTROY line=%lu, ident=%lu, undo_size=%u", prefix,
               Wide(m_line), Wide(m_identity.ident), Size(m_undo_data.size()));
    LogData("UndoData", m_undo_data);
}

// --- Changes inside a line ---

void TextUndoInsert::Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col)
{
    NoPosition(p_line, p_col);
    TextLine *tline = LineOf(tobj, m_line);
    if (m_columns)
        tline->Delete(m_col, m_columns);
    char codes[TextAttr_EMIT_SIZE];
    m_attr_after.EmitState(codes, nullptr);
    tline->Insert(m_col, codes, TextAttr(&tobj), 0);
}

void TextUndoInsert::Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col)
{
    NoPosition(p_line, p_col);
    LineOf(tobj, m_line)->Insert(m_col, m_redo_data.c_str(), m_attr_before, m_columns);
}

void TextUndoInsert::Log(const char *prefix) const
{
    Diag_Trace(kTrace, kRecordLevel, "%s: INSERT line=%lu, col=%u, columns=%u, redo_size=%u",
               prefix, Wide(m_line), m_col, m_columns, Size(m_redo_data.size()));
    LogData("RedoData", m_redo_data);
}

void TextUndoInsertNative::Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col)
{
    NoPosition(p_line, p_col);
    LineOf(tobj, m_line)->DeleteNative(m_col_idx, m_redo_data.size());
}

void TextUndoInsertNative::Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col)
{
    NoPosition(p_line, p_col);
    LineOf(tobj, m_line)->InsertNative(m_col, m_redo_data.c_str(), m_redo_data.size());
}

void TextUndoInsertNative::Log(const char *prefix) const
{
    Diag_Trace(kTrace, kRecordLevel, "%s: INSERTNATIVE line=%lu, col=%u, redo_size=%u", prefix,
               Wide(m_line), m_col, Size(m_redo_data.size()));
    LogData("RedoData", m_redo_data);
}

void TextUndoReplaceChar::Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col)
{
    NoPosition(p_line, p_col);
    LineOf(tobj, m_line)->ReplaceChar(m_col, m_undo_data, m_undo_attr);
}

void TextUndoReplaceChar::Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col)
{
    NoPosition(p_line, p_col);
    LineOf(tobj, m_line)->ReplaceChar(m_col, m_redo_data, m_redo_attr);
}

void TextUndoReplaceChar::Log(const char *prefix) const
{
    Diag_Trace(kTrace, kRecordLevel,
               "%s: REPLACECHAR line=%lu, col=%u, undo_data='%c', redo_data='%c'", prefix,
               Wide(m_line), m_col, m_undo_data, m_redo_data);
}

void TextUndoDelete::Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col)
{
    NoPosition(p_line, p_col);
    LineOf(tobj, m_line)->Insert(m_col, m_undo_data.c_str(), m_start_attr, m_columns);
}

// Zero columns come from a deletion at the end of the line, which removed only codes;
// deleting "to the end" from there does the same again.
void TextUndoDelete::Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col)
{
    NoPosition(p_line, p_col);
    LineOf(tobj, m_line)->Delete(m_col, m_columns);
}

void TextUndoDelete::Log(const char *prefix) const
{
    Diag_Trace(kTrace, kRecordLevel, "%s: DELETE line=%lu, col=%u, columns=%u, undo_size=%u",
               prefix, Wide(m_line), m_col, m_columns, Size(m_undo_data.size()));
    LogData("UndoData", m_undo_data);
}

// --- Areas ---

namespace {

void LogArea(const char *prefix, const char *kind, const TextArea &area)
{
    Diag_Trace(kTrace, kRecordLevel,
               "%s: %s start_line=%lu, end_line=%lu, start_col=%u, end_col=%u", prefix, kind,
               Wide(area.start_line), Wide(area.end_line), area.start_col, area.end_col);
}

}  // namespace

void TextUndoAreaDelete::Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col)
{
    NoPosition(p_line, p_col);
    tobj.PasteSegments(m_pieces, m_area.start_line, m_area.start_col);
    tobj.RestoreIdentities(m_area.start_line, m_identities);
}

void TextUndoAreaDelete::Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col)
{
    NoPosition(p_line, p_col);
    tobj.AreaDelete(m_area.start_line, m_area.end_line, m_area.start_col, m_area.end_col);
}

void TextUndoAreaDelete::Log(const char *prefix) const
{
    LogArea(prefix, "AREADELETE", m_area);
    LogData("UndoData", JoinedArea(m_pieces));
}

void TextUndoAreaPaste::Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col)
{
    NoPosition(p_line, p_col);
    if (!m_appended) {
        tobj.AreaDelete(m_area.start_line, m_area.end_line, m_area.start_col, m_area.end_col);
        return;
    }
    for (std::uint32_t i = m_area.end_line + 1; i-- > m_area.start_line;)
        tobj.DestroyLineAt(i);
}

void TextUndoAreaPaste::Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col)
{
    NoPosition(p_line, p_col);
    std::uint32_t end_line = 0;
    std::uint32_t end_col = 0;
    tobj.AreaPaste(m_text.c_str(), m_area.start_line, m_area.start_col, end_line, end_col);
}

void TextUndoAreaPaste::Log(const char *prefix) const
{
    LogArea(prefix, "AREAPASTE", m_area);
    LogData("RedoData", m_text);
}
