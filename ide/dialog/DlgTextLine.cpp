/*
 * Builds the list of text lines at its tail, so it stays in file order, and owns its nodes, which
 * the destructor frees from the head.
 */
#include "dialog/DlgTextLine.h"

DlgTextLines::~DlgTextLines()
{
    while (head) {
        DlgTextLine *line = head;
        head = line->next;
        delete line;
    }
}

DlgTextLine *DlgTextLines::NewLine()
{
    auto *line = new DlgTextLine;
    line->prev = tail;
    (tail ? tail->next : head) = line;
    tail = line;
    return line;
}

void DlgTextLines::ClearFlag(std::uint32_t flag)
{
    for (DlgTextLine *line = head; line; line = line->next)
        line->flags &= ~flag;
}
