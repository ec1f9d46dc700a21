// The rows in memory until the variables window exists. A reply's element replaces the row
// of the same index and name; anything else is appended.
#include "server/Variables.h"

#include <algorithm>

namespace {

struct VariablesState {
    std::vector<std::unique_ptr<DebugElement>> top;
    bool open = false;
};

// Built on first use and shared by the functions below.
VariablesState &State()
{
    static VariablesState state;
    return state;
}

std::vector<std::unique_ptr<DebugElement>> &RowsOf(DebugElement *parent)
{
    return parent ? parent->children : State().top;
}

// Updates a matching row in place, so pointers to it and its children stay valid; the new element
// is then discarded.
void Merge(std::vector<std::unique_ptr<DebugElement>> &rows, std::unique_ptr<DebugElement> element)
{
    for (auto &row : rows) {
        if (row->index == element->index && row->name == element->name) {
            // Compared before the old value is overwritten: going from 1 to 2 sets changed, and 2
            // arriving again clears it.
            row->changed = row->value != element->value;
            row->value = element->value;
            row->root_handle = element->root_handle;
            row->stale = false;
            return;
        }
    }
    rows.push_back(std::move(element));
}

}  // namespace

bool Variables_IsOpen()
{
    return State().open;
}

void Variables_SetOpen(bool open)
{
    State().open = open;
}

void Variables_Clear()
{
    State().top.clear();
}

bool Variables_IsEmpty()
{
    return State().top.empty();
}

// First half of a refresh: Merge clears the mark on rows that arrive again, and
// Variables_RemoveStale drops the others.
void Variables_MarkStale()
{
    for (auto &row : State().top) {
        row->stale = true;
        row->changed = false;
    }
}

// Here index only decides between adding and merging; Merge matches by the element's own index and
// name.
bool Variables_Take(DebugElement *parent, int index, std::unique_ptr<DebugElement> element)
{
    element->parent = parent;
    if (parent && index < 0)
        parent->children.push_back(std::move(element));
    else
        Merge(RowsOf(parent), std::move(element));
    return true;
}

// The pointers are borrowed and last only until their rows are removed.
std::vector<DebugElement *> Variables_Children(DebugElement *parent)
{
    std::vector<DebugElement *> rows;
    for (auto &row : RowsOf(parent))
        rows.push_back(row.get());
    return rows;
}

void Variables_RemoveStale()
{
    auto &top = State().top;
    top.erase(std::remove_if(top.begin(), top.end(), [](const auto &row) { return row->stale; }),
              top.end());
}
