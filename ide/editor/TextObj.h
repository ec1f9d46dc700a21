// The text of an editor document: a doubly linked list of TextLine records with undo and
// redo, area copy, paste and delete across lines, and search. It draws nothing and knows
// no window. Positions are (line index, column); a column counts visible characters only.
//
// Line indexes are not renumbered when lines come or go: every operation that hands out a
// line sets its index from the neighbour it came from, so the index of a line handed out
// since the last change is exact and that of any other line may be stale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/TextAttr.h"
#include "editor/TextLine.h"
#include "editor/TextUndo.h"

enum : std::uint32_t {
    TextObj_READONLY = 1,      // no changes, no undo or redo
    TextObj_AUTOSCROLL = 2,    // appended output scrolls into view
    TextObj_EDIT_PENDING = 4,  // line `edit_line` awaits the end-of-line-edit check
    TextObj_MODIFIED = 8,
    TextObj_AUTOSAVED = 0x10,  // the auto-save copy is current
    TextObj_NO_UNDO = 0x20,    // changes are not recorded
};

// Undo and redo keep at most this many actions.
constexpr std::uint32_t TextObj_MAX_UNDO_ACTIONS = 100;

class TextObj {
public:
    TextObj() = default;
    ~TextObj();
    TextObj(const TextObj &) = delete;
    TextObj &operator=(const TextObj &) = delete;

    void Clear();
    void ClearUndo();

    // Attribute mode: bytes 0x80..0x9F are attribute switches. Colour mode: ESC and the
    // byte after it are a colour code. Only text written by the lister carries colour
    // codes, so plain text keeps its ESC bytes as characters.
    void SetAttrMode(bool on);
    bool AttrMode() const { return m_attr_mode; }
    void SetColorMode(bool on);
    bool ColorMode() const { return m_color_mode; }

    bool TestFlag(std::uint32_t flag) const { return (m_flags & flag) != 0; }
    void SetFlag(std::uint32_t flag) { m_flags |= flag; }
    void ClearFlag(std::uint32_t flag) { m_flags &= ~flag; }

    std::uint32_t NumLines() const { return m_num_lines; }
    std::uint32_t Widest() const { return m_widest; }
    std::uint32_t UndoActions() const { return m_undo_actions; }

    TextLine *FirstLine();
    TextLine *LastLine();
    TextLine *Line(std::uint32_t line_idx, std::uint32_t wrap = 0);
    std::uint32_t CountRows(std::uint32_t wrap);
    TextLine *LineAtRow(std::uint32_t row, std::uint32_t &col, std::uint32_t wrap);
    TextLine *FindByIdent(std::uint32_t ident);
    TextLine *FindByProgLine(std::uint16_t prog_line, std::uint32_t n);

    // Finds `text` (already folded with FoldCase when fold_case is set). The column found
    // is a visible column.
    bool Search(const char *text, std::uint32_t &line_idx, std::uint32_t &col_idx, bool forward,
                bool fold_case, bool whole_word, bool &wrapped);
    // Whether the text holds the needle (both folded alike), as a whole word when asked.
    static bool Holds(std::string_view text, std::string_view needle, bool whole_word);
    static char FoldCase(char ch);
    static bool IsWordChar(unsigned char ch);

    std::size_t AreaCopy(char *buffer, std::size_t size, std::uint32_t first_line,
                         std::uint32_t last_line, std::uint32_t first_col, std::uint32_t last_col);
    std::size_t AreaCopyRaw(char *buffer, std::size_t size, std::uint32_t first_line,
                            std::uint32_t last_line, std::uint32_t first_col,
                            std::uint32_t last_col);
    void AreaPaste(const char *text, std::uint32_t line_idx, std::uint32_t col_idx,
                   std::uint32_t &end_line, std::uint32_t &end_col);
    void AreaDelete(std::uint32_t first_line, std::uint32_t last_line, std::uint32_t first_col,
                    std::uint32_t last_col);

    bool BeginAction(std::uint32_t line_idx, std::uint32_t col_idx);
    bool EndAction();
    bool CanRecord();
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo(std::uint32_t &line_idx, std::uint32_t &col_idx);
    void Redo(std::uint32_t &line_idx, std::uint32_t &col_idx);

    std::uint32_t edit_line = 0;  // the line registered by TextObj_EDIT_PENDING

private:
    friend class TextLine;
    friend class TextUndoAction;
    friend class TextUndoCreate;
    friend class TextUndoDestroy;
    friend class TextUndoAreaDelete;
    friend class TextUndoAreaPaste;

    // Suspends recording for the life of the scope, unless it already was.
    class NoUndoScope {
    public:
        explicit NoUndoScope(TextObj &tobj);
        ~NoUndoScope();
        NoUndoScope(const NoUndoScope &) = delete;
        NoUndoScope &operator=(const NoUndoScope &) = delete;

    private:
        TextObj &m_tobj;
        bool m_was_set;
    };

    void MarkChanged();
    void SetModified(bool modified);
    void RaiseWidest(std::uint32_t data_size);
    std::uint32_t NextIdent() { return ++m_ident_counter; }
    void Record(TextUndoItem *item, const char *prefix = "SaveAction");
    void CloseStackAction(TextStack &stack);
    bool ReplayNewest(TextStack &from, bool undoing, std::uint32_t &line_idx,
                      std::uint32_t &col_idx, bool &from_saved);
    void TrimUndo();
    void RecountAll();

    TextLine *CreateLineAt(std::uint32_t line_idx);
    void DestroyLineAt(std::uint32_t line_idx);
    std::vector<std::string> AreaPieces(std::uint32_t first_line, std::uint32_t last_line,
                                        std::uint32_t first_col, std::uint32_t last_col, bool raw);
    std::size_t CopyPieces(char *buffer, std::size_t to_size,
                           const std::vector<std::string> &pieces);
    std::vector<std::string> SplitBreaks(const char *text) const;
    void JoinArea(TextLine *first, std::uint32_t last_line, std::uint32_t first_col,
                  std::uint32_t last_col);
    void InsertSegment(TextLine *tline, std::uint32_t col, const std::string &segment);
    void PasteSegments(const std::vector<std::string> &segments, std::uint32_t line_idx,
                       std::uint32_t col_idx);
    std::vector<TextLineIdentity> AreaIdentities(std::uint32_t first_line, std::uint32_t last_line);
    void RestoreIdentities(std::uint32_t first_line, const std::vector<TextLineIdentity> &ids);

    TextLine *WalkTo(TextLine *from, std::uint32_t from_idx, std::uint32_t line_idx);
    void ForgetFinger() { m_finger = nullptr; }

    TextLine *m_head = nullptr;
    TextLine *m_tail = nullptr;
    // The line last found by index while no line has come or gone since: a walk starts
    // there when it is nearer than either end, as editing keeps to a few neighbouring lines.
    TextLine *m_finger = nullptr;
    std::uint32_t m_finger_idx = 0;
    std::uint32_t m_num_lines = 0;
    std::uint32_t m_widest = 0;
    std::uint32_t m_flags = 0;
    std::uint32_t m_ident_counter = 0;
    std::uint32_t m_undo_actions = 0;
    bool m_attr_mode = false;
    bool m_color_mode = false;
    TextStack m_undo;
    TextStack m_redo;
};
