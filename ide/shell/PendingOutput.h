// Program output waiting for the next idle time: the debugger's output lines are joined
// here and handed to the Output window's Debug tab in one piece, and a tab to bring to the
// front is remembered until then.
#pragma once

#include <string>

class PendingOutput {
public:
    // From this many lines on, the flush shows the wait cursor.
    static constexpr int kBusyLines = 100;

    void QueueLine(const std::string &line);
    bool HasText() const { return m_line_count > 0; }
    int LineCount() const { return m_line_count; }
    // The joined text; the queue is empty afterwards.
    std::string Take();

    void ShowTabOnIdle(int tab) { m_show_tab = tab; }
    // The tab to show (-1 none); cleared by the call.
    int TakeShowTab();

private:
    std::string m_text;
    int m_line_count = 0;
    int m_show_tab = -1;
};
