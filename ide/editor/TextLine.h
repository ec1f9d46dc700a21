// One line of a TextObj: its bytes with in-line codes, its identity and its marks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class TextAttr;
class TextObj;

enum : std::uint32_t {
    TextLine_EDITED = 1,       // changed since the caret entered the line
    TextLine_ERROR = 2,        // the last compile or check of the line failed
    TextLine_BREAKPOINT = 8,   // breakpoint mark
    TextLine_TEMPSTOP = 0x10,  // temporary stop of a run to the cursor
};

enum TextLineInsertMode : int { TextLineInsert_BEFORE = 0, TextLineInsert_AFTER = 1 };

// What travels with a line's text when the text moves to another record: the identity,
// the program line and statement flags, and the marks.
struct TextLineIdentity {
    std::uint32_t ident;
    std::uint16_t prog_line;
    std::int16_t stmt_flags;
    std::uint32_t marks;
};

class TextLine {
public:
    explicit TextLine(TextObj *tobj);
    TextLine(TextLine *line, TextLineInsertMode mode);
    ~TextLine();
    TextLine(const TextLine &) = delete;
    TextLine &operator=(const TextLine &) = delete;

    TextLine *Next();
    TextLine *Prev();

    TextObj *Text() const { return m_tobj_link; }
    const char *Data() const { return m_data.get(); }
    std::uint32_t DataSize() const { return m_data_size; }
    std::uint32_t Capacity() const { return m_capacity; }
    std::uint32_t Columns() const { return m_data_columns; }
    std::uint32_t Ident() const { return m_ident; }
    std::uint32_t Index() const { return m_index; }
    std::int32_t Row() const { return m_row; }

    bool TestFlag(std::uint32_t flag) const { return (m_flags & flag) != 0; }
    void SetFlag(std::uint32_t flag) { m_flags |= flag; }
    void ClearFlag(std::uint32_t flag) { m_flags &= ~flag; }

    void SwapIdentity(TextLine *other);
    TextLineIdentity Identity() const;
    void SetIdentity(const TextLineIdentity &identity);

    std::size_t AttrAt(std::uint32_t col, TextAttr &attr) const;
    void Insert(std::uint32_t col, const char *new_data, const TextAttr &attr,
                std::uint32_t columns);
    void Delete(std::uint32_t col, std::uint32_t columns);
    void ReplaceChar(std::uint32_t col, char ch, const TextAttr &attr);
    void InsertNative(std::uint32_t col, const char *bytes, std::size_t size);
    void DeleteNative(std::size_t col_idx, std::size_t size);

    void RecountColumns();
    std::uint32_t SkipBlanks(std::uint32_t col) const;
    std::uint32_t TrimmedColumns() const;
    bool WordAt(std::uint32_t col, std::int32_t &first_line_off, std::int32_t &last_line_off,
                std::int32_t &first_col_off, std::int32_t &last_col_off) const;

    std::uint16_t prog_line = 0;  // program line number, 0 = none
    std::int16_t stmt_flags = 0;  // 2 closes a block, 4 opens one

private:
    friend class TextObj;

    void Link(TextLine *before, TextLine *after);
    void StoreData(const std::string &bytes, std::size_t grown_capacity);
    void StoreEdited(const std::string &bytes);

    TextLine *m_prev = nullptr;
    TextLine *m_next = nullptr;
    TextObj *m_tobj_link;
    std::uint32_t m_flags = 0;
    std::unique_ptr<char[]> m_data;
    std::uint32_t m_capacity = 0;
    std::uint32_t m_data_size = 0;
    std::uint32_t m_data_columns = 0;
    std::uint32_t m_ident = 0;
    std::uint32_t m_index = 0;
    std::int32_t m_row = 0;
};
