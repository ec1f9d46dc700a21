#include "editor/TextUndo.h"

#include <cstdio>

#include "editor/TextObj.h"
#include "shell/Diag.h"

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

unsigned long Wide(std::uint32_t value) { return value; }
unsigned Size(std::size_t size) { return unsigned(size); }

// Data up to 32 bytes is dumped whole, longer data by its first and last 16 bytes.
void LogData(const char *label, const std::string &data) {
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

std::string JoinedArea(const std::vector<std::string> &pieces) {
    std::string joined;
    for (const std::string &piece : pieces)
        joined += (&piece == &pieces.front() ? "" : "\r\n") + piece;
    return joined;
}

void NoPosition(const std::uint32_t *p_line, const std::uint32_t *p_col) {
    KS_ASSERT(!p_line);
    KS_ASSERT(!p_col);
}

TextLine *LineOf(TextObj &tobj, std::uint32_t line) {
    TextLine *tline = tobj.Line(line);
    KS_ASSERT(tline);
    return tline;
}

void SetBit(TextUndoItem *item, bool on) {
    if (on)
        item->flags |= TextUndoItem_MODIFIED;
    else
        item->flags &= ~TextUndoItem_MODIFIED;
}

// Every state a stack leads to differs from the saved one, which is the current state.
void MarkAllModified(TextStack &stack) {
    for (TextUndoItem *item = stack.head; item; item = item->next) {
        if (!item->IsAction())
            SetBit(item, true);
    }
    stack.SetFlag(TextStack_MODIFIED);
}

// After an undo from the saved state: redoing the newest group's last record returns to
// it, so the newest record of the group before (the next one to be redone after that)
// carries 0; everything else leads away from it.
void MarkRedoAfterUndo(TextStack &redo) {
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
void MarkUndoAfterRedo(TextStack &undo) {
    MarkAllModified(undo);
    TextUndoItem *oldest = nullptr;
    for (TextUndoItem *item = undo.tail ? undo.tail->prev : nullptr; item && !item->IsAction();
         item = item->prev)
        oldest = item;
    if (oldest)
        SetBit(oldest, false);
}

}  // namespace

TextStack::~TextStack() {
    Clear();
}

void TextStack::Clear() {
    while (head)
        delete head;
    KS_ASSERT(!head);
    KS_ASSERT(!tail);
    flags = TextStack_MODIFIED;
    line = col = count = 0;
}

void TextStack::Append(TextUndoItem *item) {
    KS_ASSERT(item);
    item->prev = tail;
    item->next = nullptr;
    (tail ? tail->next : head) = item;
    tail = item;
    item->tstack_link = this;
    if (TestFlag(TextStack_IN_ACTION))
        ++count;
}

void TextStack::BeginAction(std::uint32_t action_line, std::uint32_t action_col) {
    line = action_line;
    col = action_col;
    count = 0;
    SetFlag(TextStack_IN_ACTION);
}

TextUndoItem::~TextUndoItem() {
    Unlink();
}

void TextUndoItem::Unlink() {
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

void TextUndoItem::MoveTo(TextStack &stack) {
    Unlink();
    stack.Append(this);
}

// --- TextObj: actions, recording, undo and redo ---

bool TextObj::CanRecord() {
    if (TestFlag(TextObj_READONLY | TextObj_NO_UNDO))
        return false;
    redo.Clear();
    return true;
}

bool TextObj::CanUndo() const {
    return !TestFlag(TextObj_READONLY) && undo.head;
}

bool TextObj::CanRedo() const {
    return !TestFlag(TextObj_READONLY) && redo.head;
}

void TextObj::ClearUndo() {
    undo_actions = 0;
    undo.Clear();
    redo.Clear();
}

// A record made on an unmodified text starts from the saved state: undoing it returns
// there, undoing anything older leads away from it.
void TextObj::Record(TextUndoItem *item, const char *prefix) {
    TextStack *tstack = &undo;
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

bool TextObj::BeginAction(std::uint32_t line_idx, std::uint32_t col_idx) {
    if (TestFlag(TextObj_READONLY | TextObj_NO_UNDO) || undo.TestFlag(TextStack_IN_ACTION))
        return false;
    undo.BeginAction(line_idx, col_idx);
    Diag_Trace(kTrace, kRecordLevel, "BeginAction: ACTION line=%lu, col=%u", Wide(line_idx),
               col_idx);
    return true;
}

bool TextObj::EndAction() {
    if (TestFlag(TextObj_READONLY | TextObj_NO_UNDO) || !undo.TestFlag(TextStack_IN_ACTION))
        return false;
    if (!undo.count) {
        undo.ClearFlag(TextStack_IN_ACTION);
        return true;
    }
    Record(new TextUndoAction(undo.count, undo.line, undo.col), "EndAction");
    undo.ClearFlag(TextStack_IN_ACTION);
    TrimUndo();
    ++undo_actions;
    return true;
}

// Closes the action that a replay opened on `stack`, linking its ACTION record.
void TextObj::CloseStackAction(TextStack &stack) {
    if (stack.count) {
        auto *action = new TextUndoAction(stack.count, stack.line, stack.col);
        stack.Append(action);
        if (Diag_TraceOn(kTrace, kRecordLevel))
            action->Log("EndAction");
    }
    stack.ClearFlag(TextStack_IN_ACTION);
}

// Whole groups go from the oldest end until room is left for one more action.
void TextObj::TrimUndo() {
    while (undo_actions >= TextObj_MAX_UNDO_ACTIONS) {
        TextUndoItem *item = undo.head;
        KS_ASSERT(item);
        bool action = item->IsAction();
        delete item;
        undo_actions -= action;
    }
}

// Replays the newest action of `from` onto the other stack; FALSE when there was none.
// `from_saved` tells whether the text was in its saved state before.
bool TextObj::ReplayNewest(TextStack &from, bool undoing, std::uint32_t &line_idx,
                           std::uint32_t &col_idx, bool &from_saved) {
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

void TextObj::Undo(std::uint32_t &line_idx, std::uint32_t &col_idx) {
    bool from_saved = false;
    if (!ReplayNewest(undo, true, line_idx, col_idx, from_saved))
        return;
    KS_ASSERT(undo_actions);
    --undo_actions;
    if (from_saved)
        MarkRedoAfterUndo(redo);
}

void TextObj::Redo(std::uint32_t &line_idx, std::uint32_t &col_idx) {
    bool from_saved = false;
    if (!ReplayNewest(redo, false, line_idx, col_idx, from_saved))
        return;
    TrimUndo();
    ++undo_actions;
    if (from_saved)
        MarkUndoAfterRedo(undo);
}

// --- ACTION: replays its group and moves it to the other stack ---

void TextUndoAction::Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) {
    Replay(tobj, true, p_line, p_col);
}

void TextUndoAction::Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) {
    Replay(tobj, false, p_line, p_col);
}

// The ACTION record goes first; its group follows it newest first, each record moving to
// the end of the other stack once replayed, where a new ACTION closes the group again.
void TextUndoAction::Replay(TextObj &tobj, bool undo, std::uint32_t *p_line,
                            std::uint32_t *p_col) {
    KS_ASSERT(p_line);
    KS_ASSERT(p_col);
    const char *prefix = undo ? "UndoAction" : "RedoAction";
    if (Diag_TraceOn(kTrace, kRecordLevel))
        Log(prefix);
    *p_line = line;
    *p_col = col;
    TextStack &from = *tstack_link;
    TextStack &to = undo ? tobj.redo : tobj.undo;
    to.BeginAction(line, col);
    std::uint32_t records = count;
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

void TextUndoAction::Log(const char *prefix) const {
    Diag_Trace(kTrace, kRecordLevel, "%s: ACTION count=%lu, line=%lu, col=%u", prefix,
               Wide(count), Wide(line), col);
}

// --- Line records ---

void TextUndoCreate::Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) {
    NoPosition(p_line, p_col);
    tobj.DestroyLineAt(line);
}

void TextUndoCreate::Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) {
    NoPosition(p_line, p_col);
    tobj.CreateLineAt(line);
}

void TextUndoCreate::Log(const char *prefix) const {
    Diag_Trace(kTrace, kRecordLevel, "%s: CREATE line=%lu", prefix, Wide(line));
}

void TextUndoDestroy::Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) {
    NoPosition(p_line, p_col);
    TextLine *tline = tobj.CreateLineAt(line);
    if (identity.ident)
        tline->SetIdentity(identity);
    tline->InsertNative(0, undo_data.c_str(), 0);
}

void TextUndoDestroy::Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) {
    NoPosition(p_line, p_col);
    tobj.DestroyLineAt(line);
}

void TextUndoDestroy::Log(const char *prefix) const {
    Diag_Trace(kTrace, kRecordLevel, "%s: DESTROY line=%lu, ident=%lu, undo_size=%u", prefix,
               Wide(line), Wide(identity.ident), Size(undo_data.size()));
    LogData("UndoData", undo_data);
}

// --- Changes inside a line ---

void TextUndoInsert::Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) {
    NoPosition(p_line, p_col);
    TextLine *tline = LineOf(tobj, line);
    if (columns)
        tline->Delete(col, columns);
    char codes[TextAttr_EMIT_SIZE];
    attr_after.EmitState(codes, nullptr);
    tline->Insert(col, codes, TextAttr(&tobj), 0);
}

void TextUndoInsert::Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) {
    NoPosition(p_line, p_col);
    LineOf(tobj, line)->Insert(col, redo_data.c_str(), attr_before, columns);
}

void TextUndoInsert::Log(const char *prefix) const {
    Diag_Trace(kTrace, kRecordLevel, "%s: INSERT line=%lu, col=%u, columns=%u, redo_size=%u",
               prefix, Wide(line), col, columns, Size(redo_data.size()));
    LogData("RedoData", redo_data);
}

void TextUndoInsertNative::Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) {
    NoPosition(p_line, p_col);
    LineOf(tobj, line)->DeleteNative(col_idx, redo_data.size());
}

void TextUndoInsertNative::Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) {
    NoPosition(p_line, p_col);
    LineOf(tobj, line)->InsertNative(col, redo_data.c_str(), redo_data.size());
}

void TextUndoInsertNative::Log(const char *prefix) const {
    Diag_Trace(kTrace, kRecordLevel, "%s: INSERTNATIVE line=%lu, col=%u, redo_size=%u", prefix,
               Wide(line), col, Size(redo_data.size()));
    LogData("RedoData", redo_data);
}

void TextUndoReplaceChar::Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) {
    NoPosition(p_line, p_col);
    LineOf(tobj, line)->ReplaceChar(col, undo_data, undo_attr);
}

void TextUndoReplaceChar::Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) {
    NoPosition(p_line, p_col);
    LineOf(tobj, line)->ReplaceChar(col, redo_data, redo_attr);
}

void TextUndoReplaceChar::Log(const char *prefix) const {
    Diag_Trace(kTrace, kRecordLevel,
               "%s: REPLACECHAR line=%lu, col=%u, undo_data='%c', redo_data='%c'", prefix,
               Wide(line), col, undo_data, redo_data);
}

void TextUndoDelete::Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) {
    NoPosition(p_line, p_col);
    LineOf(tobj, line)->Insert(col, undo_data.c_str(), start_attr, columns);
}

// Zero columns come from a deletion at the end of the line, which removed only codes;
// deleting "to the end" from there does the same again.
void TextUndoDelete::Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) {
    NoPosition(p_line, p_col);
    LineOf(tobj, line)->Delete(col, columns);
}

void TextUndoDelete::Log(const char *prefix) const {
    Diag_Trace(kTrace, kRecordLevel, "%s: DELETE line=%lu, col=%u, columns=%u, undo_size=%u",
               prefix, Wide(line), col, columns, Size(undo_data.size()));
    LogData("UndoData", undo_data);
}

// --- Areas ---

static void LogArea(const char *prefix, const char *kind, const TextArea &area) {
    Diag_Trace(kTrace, kRecordLevel,
               "%s: %s start_line=%lu, end_line=%lu, start_col=%u, end_col=%u", prefix, kind,
               Wide(area.start_line), Wide(area.end_line), area.start_col, area.end_col);
}

void TextUndoAreaDelete::Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) {
    NoPosition(p_line, p_col);
    tobj.PasteSegments(pieces, area.start_line, area.start_col);
    tobj.RestoreIdentities(area.start_line, identities);
}

void TextUndoAreaDelete::Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) {
    NoPosition(p_line, p_col);
    tobj.AreaDelete(area.start_line, area.end_line, area.start_col, area.end_col);
}

void TextUndoAreaDelete::Log(const char *prefix) const {
    LogArea(prefix, "AREADELETE", area);
    LogData("UndoData", JoinedArea(pieces));
}

void TextUndoAreaPaste::Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) {
    NoPosition(p_line, p_col);
    if (!appended) {
        tobj.AreaDelete(area.start_line, area.end_line, area.start_col, area.end_col);
        return;
    }
    for (std::uint32_t i = area.end_line + 1; i-- > area.start_line;)
        tobj.DestroyLineAt(i);
}

void TextUndoAreaPaste::Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) {
    NoPosition(p_line, p_col);
    std::uint32_t end_line = 0;
    std::uint32_t end_col = 0;
    tobj.AreaPaste(text.c_str(), area.start_line, area.start_col, end_line, end_col);
}

void TextUndoAreaPaste::Log(const char *prefix) const {
    LogArea(prefix, "AREAPASTE", area);
    LogData("RedoData", text);
}
