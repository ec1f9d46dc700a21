// Source lines of a loaded dialog file that belong to no object, kept in file order so
// that saving can put them back where they stood.
#pragma once

#include <cstdint>
#include <string>

enum : std::uint32_t {
    DlgTextLine_IN_OBJECT = 0x01,  // the line stood inside an object
    DlgTextLine_FOLLOWS = 0x02,    // written together with the previous text line
    DlgTextLine_WRITTEN = 0x04,    // already written during the current save
    // Text that stood before an object's head or end on that line: no header or closing text
    // of the object, it is written on a line of its own before it.
    DlgTextLine_BEFORE_OBJECT = 0x08,
};

struct DlgTextLine {
    DlgTextLine *prev = nullptr;
    DlgTextLine *next = nullptr;
    std::string text;
    std::int32_t blanks = 0;  // empty lines before it that were only counted
    std::int32_t line = 0;
    std::uint32_t flags = 0;  // DlgTextLine_*
    // The object whose head followed the line's text on its line, by its id; 0: none.
    std::uint32_t head_after = 0;
};

class DlgTextLines {
public:
    DlgTextLines() = default;
    ~DlgTextLines();
    DlgTextLines(const DlgTextLines &) = delete;
    DlgTextLines &operator=(const DlgTextLines &) = delete;

    DlgTextLine *NewLine();
    void ClearFlag(std::uint32_t flag);

    DlgTextLine *head = nullptr;
    DlgTextLine *tail = nullptr;
};
