#include "shell/PendingOutput.h"

#include <utility>

void PendingOutput::QueueLine(const std::string &line)
{
    // Counting lines rather than testing the text keeps leading empty lines.
    if (m_line_count > 0)
        m_text += '\n';
    m_text += line;
    ++m_line_count;
}

std::string PendingOutput::Take()
{
    m_line_count = 0;
    return std::exchange(m_text, {});
}

int PendingOutput::TakeShowTab()
{
    return std::exchange(m_show_tab, -1);
}
