// Undo and redo records of a TextObj. Every change to a text is recorded as a typed record
// inside an open action; whole actions move between the undo and the redo stack. Records
// name lines by index, never by pointer, because the lines they changed may have been
// destroyed and re-created since.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/TextAttr.h"
#include "editor/TextLine.h"

class TextObj;
class TextUndoItem;

enum : std::uint32_t {
    TextStack_IN_ACTION = 1,  // an action is open
    TextStack_MODIFIED = 2,   // redoing the oldest record leaves the text modified
};

enum : std::uint32_t {
    TextUndoItem_MODIFIED = 1,  // the text was modified before this record's change
};

class TextStack {
public:
    TextStack() = default;
    ~TextStack();
    TextStack(const TextStack &) = delete;
    TextStack &operator=(const TextStack &) = delete;

    void Clear();
    void Append(TextUndoItem *item);
    void BeginAction(std::uint32_t action_line, std::uint32_t action_col);

    bool TestFlag(std::uint32_t flag) const { return (flags & flag) != 0; }
    void SetFlag(std::uint32_t flag) { flags |= flag; }
    void ClearFlag(std::uint32_t flag) { flags &= ~flag; }

    TextUndoItem *head = nullptr;  // oldest
    TextUndoItem *tail = nullptr;  // newest
    std::uint32_t flags = TextStack_MODIFIED;
    std::uint32_t line = 0;  // caret when the action was opened
    std::uint32_t col = 0;
    std::uint32_t count = 0;  // records linked since the action was opened
};

class TextUndoItem {
public:
    virtual ~TextUndoItem();
    TextUndoItem(const TextUndoItem &) = delete;
    TextUndoItem &operator=(const TextUndoItem &) = delete;

    virtual void Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) = 0;
    virtual void Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) = 0;
    virtual void Log(const char *prefix) const = 0;
    virtual bool IsAction() const { return false; }

    void MoveTo(TextStack &stack);
    void Unlink();

    TextUndoItem *prev = nullptr;  // older
    TextUndoItem *next = nullptr;
    std::uint32_t flags = 0;
    TextStack *tstack_link = nullptr;

protected:
    TextUndoItem() = default;
};

class TextUndoAction : public TextUndoItem {
public:
    TextUndoAction(std::uint32_t count, std::uint32_t line, std::uint32_t col)
        : m_count(count), m_line(line), m_col(col)
    {
    }
    void Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) override;
    void Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) override;
    void Log(const char *prefix) const override;
    bool IsAction() const override { return true; }

private:
    void Replay(TextObj &tobj, bool undo, std::uint32_t *p_line, std::uint32_t *p_col);

    std::uint32_t m_count;
    std::uint32_t m_line;
    std::uint32_t m_col;
};

class TextUndoCreate : public TextUndoItem {
public:
    explicit TextUndoCreate(std::uint32_t line) : m_line(line) {}
    void Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) override;
    void Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) override;
    void Log(const char *prefix) const override;

private:
    std::uint32_t m_line;
};

class TextUndoDestroy : public TextUndoItem {
public:
    TextUndoDestroy(std::uint32_t line, const TextLineIdentity &identity, std::string undo_data)
        : m_line(line), m_identity(identity), m_undo_data(std::move(undo_data))
    {
    }
    void Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) override;
    void Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) override;
    void Log(const char *prefix) const override;

private:
    std::uint32_t m_line;
    TextLineIdentity m_identity;
    std::string m_undo_data;
};

class TextUndoInsert : public TextUndoItem {
public:
    TextUndoInsert(std::uint32_t line, std::uint32_t col, std::uint32_t columns,
                   std::string redo_data, const TextAttr &attr_after, const TextAttr &attr_before)
        : m_line(line), m_col(col), m_columns(columns), m_redo_data(std::move(redo_data)),
          m_attr_after(attr_after), m_attr_before(attr_before)
    {
    }
    void Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) override;
    void Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) override;
    void Log(const char *prefix) const override;

private:
    std::uint32_t m_line;
    std::uint32_t m_col;
    std::uint32_t m_columns;
    std::string m_redo_data;
    TextAttr m_attr_after;
    TextAttr m_attr_before;
};

// Raw insertions keep the byte position they used: the inserted bytes may begin with
// codes, after which the column no longer leads back to that position.
class TextUndoInsertNative : public TextUndoItem {
public:
    TextUndoInsertNative(std::uint32_t line, std::uint32_t col, std::size_t col_idx,
                         std::string redo_data)
        : m_line(line), m_col(col), m_col_idx(col_idx), m_redo_data(std::move(redo_data))
    {
    }
    void Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) override;
    void Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) override;
    void Log(const char *prefix) const override;

private:
    std::uint32_t m_line;
    std::uint32_t m_col;
    std::size_t m_col_idx;
    std::string m_redo_data;
};

class TextUndoReplaceChar : public TextUndoItem {
public:
    TextUndoReplaceChar(std::uint32_t line, std::uint32_t col, char undo_data, char redo_data,
                        const TextAttr &undo_attr, const TextAttr &redo_attr)
        : m_line(line), m_col(col), m_undo_data(undo_data), m_redo_data(redo_data),
          m_undo_attr(undo_attr), m_redo_attr(redo_attr)
    {
    }
    void Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) override;
    void Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) override;
    void Log(const char *prefix) const override;

private:
    std::uint32_t m_line;
    std::uint32_t m_col;
    char m_undo_data;  // NUL when the character was appended
    char m_redo_data;
    TextAttr m_undo_attr;
    TextAttr m_redo_attr;
};

class TextUndoDelete : public TextUndoItem {
public:
    TextUndoDelete(std::uint32_t line, std::uint32_t col, std::uint32_t columns,
                   std::string undo_data, const TextAttr &start_attr)
        : m_line(line), m_col(col), m_columns(columns), m_undo_data(std::move(undo_data)),
          m_start_attr(start_attr)
    {
    }
    void Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) override;
    void Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) override;
    void Log(const char *prefix) const override;

private:
    std::uint32_t m_line;
    std::uint32_t m_col;
    std::uint32_t m_columns;
    std::string m_undo_data;
    TextAttr m_start_attr;
};

// The place of an area: from (start_line, start_col) up to (end_line, end_col).
struct TextArea {
    std::uint32_t start_line;
    std::uint32_t end_line;
    std::uint32_t start_col;
    std::uint32_t end_col;
};

// An area record keeps the deleted text one piece per line, so that bytes inside a line are
// never taken for line breaks, and the identities of the lines it removed.
class TextUndoAreaDelete : public TextUndoItem {
public:
    TextUndoAreaDelete(const TextArea &area, std::vector<std::string> pieces,
                       std::vector<TextLineIdentity> identities)
        : m_area(area), m_pieces(std::move(pieces)), m_identities(std::move(identities))
    {
    }
    void Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) override;
    void Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) override;
    void Log(const char *prefix) const override;

private:
    TextArea m_area;
    std::vector<std::string> m_pieces;
    std::vector<TextLineIdentity> m_identities;
};

// A paste below the last line appended its lines; undoing it removes them again.
class TextUndoAreaPaste : public TextUndoItem {
public:
    TextUndoAreaPaste(const TextArea &area, std::string text, bool appended)
        : m_area(area), m_text(std::move(text)), m_appended(appended)
    {
    }
    void Undo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) override;
    void Redo(TextObj &tobj, std::uint32_t *p_line, std::uint32_t *p_col) override;
    void Log(const char *prefix) const override;

private:
    TextArea m_area;
    std::string m_text;
    bool m_appended;
};
