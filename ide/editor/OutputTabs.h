// The text of the Output window's tabs (0 "Build", 1 "Debug", 2 "Find in Files"), kept for
// the whole process whether or not the window is open, with the links from output lines to
// the source lines they report on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/TextObj.h"

inline constexpr int kOutputTabCount = 3;

// One output line's link to a source line.
struct LocLink {
    std::uint32_t output_ident;  // never 0
    std::uint32_t source_ident;
    std::string file;  // empty: the list's default
};

class LocList {
public:
    void Clear();
    void Add(std::uint32_t output_ident, std::uint32_t source_ident);
    // The first link of the output line; none for identity 0.
    const LocLink *Find(std::uint32_t output_ident) const;
    // The link's own file, else the list's default.
    const std::string &GetFileName(const LocLink &link) const;
    void SetFileName(const char *file) { m_default = file ? file : ""; }

private:
    std::vector<LocLink> m_links;
    std::string m_default;
};

// What a CR does to the line it stands in when appended text is split into lines at each LF:
// Cut: the piece is cut at its first CR (or NUL); CutAllButLast (a closed window's text): the
// same, except that the piece after the last LF is kept whole; Drop (an open window): every
// CR is dropped and the rest of its piece kept.
enum class CrRule { Cut, CutAllButLast, Drop };
std::vector<std::string> Output_SplitLines(std::string_view text, CrRule rule = CrRule::Cut);

class OutputTab {
public:
    // Scrolling to appended text until the user turns that off.
    OutputTab();
    // One empty line, read-only, without undo; no links.
    void Clear();
    // The text's lines before the last (empty) line, each linked to the source identity
    // when it is not 0. The index of the first new line.
    std::uint32_t Append(std::string_view text, std::uint32_t source_ident, CrRule rule);

    TextObj text;
    std::uint32_t view_state[4] = {};
    LocList links;
    bool empty = true;
};

// The tab's record; an index out of range gives none.
OutputTab *Output_Tab(int tab);
