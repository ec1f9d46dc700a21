// Helpers shared by the text object, undo and in-line code tests.
#pragma once

#include <string>
#include <vector>

#include "editor/TextObj.h"

namespace textfix {

// A colour code: ESC followed by the state byte n (colour state n - 1).
inline std::string Esc(int n)
{
    return std::string{char(TextAttr_ESC), char(n)};
}

inline std::string Byte(int b)
{
    return std::string(1, char(b));
}

// Fills a text the way a loader does: unrecorded, and not modified afterwards.
inline void Load(TextObj &tobj, const std::vector<std::string> &lines)
{
    tobj.SetFlag(TextObj_NO_UNDO);
    for (const std::string &text : lines)
        (new TextLine(&tobj))->InsertNative(0, text.c_str(), 0);
    tobj.ClearFlag(TextObj_NO_UNDO);
    tobj.ClearFlag(TextObj_MODIFIED);
}

inline std::vector<std::string> Lines(TextObj &tobj)
{
    std::vector<std::string> lines;
    for (TextLine *tline = tobj.FirstLine(); tline; tline = tline->Next())
        lines.emplace_back(tline->Data());
    return lines;
}

inline std::vector<std::uint32_t> Idents(TextObj &tobj)
{
    std::vector<std::uint32_t> idents;
    for (TextLine *tline = tobj.FirstLine(); tline; tline = tline->Next())
        idents.push_back(tline->Ident());
    return idents;
}

inline std::string Copy(TextObj &tobj, bool raw, std::uint32_t first_line, std::uint32_t last_line,
                        std::uint32_t first_col, std::uint32_t last_col)
{
    auto copy = raw ? &TextObj::AreaCopyRaw : &TextObj::AreaCopy;
    std::size_t size = (tobj.*copy)(nullptr, 0, first_line, last_line, first_col, last_col);
    std::string text(size, '\0');
    (tobj.*copy)(text.data(), size, first_line, last_line, first_col, last_col);
    text.pop_back();
    return text;
}

}  // namespace textfix
