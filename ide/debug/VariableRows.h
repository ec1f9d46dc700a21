// The Variables window's rows as text: what Copy puts on the clipboard and what Find looks
// through.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class Variable;

// One line a row: the name indented two blanks a level, then the type and the value, each
// after a tab.
std::string VariableRows_Text(const std::vector<Variable *> &rows);

struct VariableSearch {
    bool forward = true;
    bool ignore_case = true;
    bool whole_word = false;
};

// The next row from 'from' on in the search's direction whose name or value holds the text,
// going round the end and ending with 'from' itself; 'from' -1 starts before the first row
// (after the last going up). -1 when no row holds it.
int VariableRows_Find(const std::vector<Variable *> &rows, int from, std::string_view text,
                      const VariableSearch &how);
