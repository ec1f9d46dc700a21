// The Output window's operations: tabs 0 "Build", 1 "Debug" and 2 "Find in Files". The
// tabs' text lives for the whole process; the window, when open, shows it.
#pragma once

#include <cstdint>
#include <string>

void Output_Show(bool show);
bool Output_IsVisible();
void Output_ShowTab(int tab);
// The tab is brought to the front at the next idle time.
void Output_ShowTabOnIdle(int tab);
bool Output_IsTabEmpty(int tab);
void Output_ClearTab(int tab);
void Output_SetTabFile(int tab, const char *file);
void Output_AppendText(int tab, const char *text, std::uintptr_t source_line);
// One line of program output, appended to the Debug tab at the next idle time.
void Output_QueueDebugText(const std::string &line);
// The text of a tab, lines joined by "\n" (the closing empty line left out).
std::string Output_GetTabText(int tab);

class CEditorView;
// A double click on a line of an Output view: on the Build tab, jumps to the linked source
// line (highlight true when the link could not be followed). False when the view handles the
// click itself.
bool Output_JumpToSource(CEditorView *view, std::uint32_t line_idx, bool &highlight);
