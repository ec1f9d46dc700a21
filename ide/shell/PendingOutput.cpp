#include "shell/PendingOutput.h"

#include <utility>

void PendingOutput::QueueLine(const std::string &line)
{
    // Counting lines rather than testing the text keeps leading empty lines.
    if (line_count > 0)
        text += '\n';
    text += line;
    ++line_count;
}

std::string PendingOutput::Take()
{
    line_count = 0;
    return std::exchange(text, {});
}

int PendingOutput::TakeShowTab()
{
    return std::exchange(show_tab, -1);
}
