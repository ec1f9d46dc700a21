// System-level services shared by the IDE: the main window as parent of boxes, the
// desktop viewer for files, the product directories and values of the product key, tree
// copy and delete on the settings store, and the display conversion between the two
// character sets.
#pragma once

#include <cstddef>

// The main window, set once by the main frame; null before it exists.
void Sys_SetMainWnd(void *mainWnd);
void *Sys_GetMainWnd();

// Opens a file with the desktop's viewer for it (xdg-open, started as an argument vector,
// never through a shell). False when the viewer cannot be started.
bool Sys_OpenInViewer(const char *path);
using SysViewerLauncher = bool (*)(const char *path);
// Replaces the launcher (tests); null restores xdg-open. Returns the previous one.
SysViewerLauncher Sys_SetViewerLauncher(SysViewerLauncher launcher);
