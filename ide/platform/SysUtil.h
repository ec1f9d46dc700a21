// System-level services shared by the IDE: the main window as parent of boxes, the
// desktop viewer for files, the product directories and values of the product key, tree
// copy and delete on the settings store, and the display conversion between the two
// character sets.
#pragma once

#include <cstddef>

#include "platform/SettingsStore.h"

// The main window, set once by the main frame (and cleared, with null, when it is
// destroyed); null before it exists.
void Sys_SetMainWnd(void *main_wnd);
void *Sys_GetMainWnd();

// Opens a file with the desktop's viewer for it (xdg-open, started as an argument vector,
// never through a shell). False when the viewer cannot be started.
bool Sys_OpenInViewer(const char *path);
using SysViewerLauncher = bool (*)(const char *path);
// Replaces the launcher (tests); null restores xdg-open. Returns the previous one.
SysViewerLauncher Sys_SetViewerLauncher(SysViewerLauncher launcher);

// Values of the product key "SOFTWARE\Vandrell\Kestrel" (a section joins it as a sub-key).
// A value is read from the current user before the local machine, and only when it fits
// the buffer with its NUL. Returns the length read, or -1.
int Sys_RegQueryString(const char *section, const char *value, char *buffer, std::size_t size);
// Writes a value to the current user's key, the one that reads see first. Returns the
// length written, or -1.
int Sys_RegSetString(const char *section, const char *value, const char *text);

// A product directory: the value of that name under "Directories", else the value
// "BaseDirectory" + "/" + name, else the parent of the executable's directory + "/" + name.
// Only absolute stored paths count, so nothing is ever taken from the current directory.
// Returns the length of the path, or -1.
int Sys_GetDirectory(const char *name, char *buffer, std::size_t size);

// These return one shared result buffer (overwritten by the next call; UI thread only),
// or null. The plug-in modules look the etc directory up by its C name in the program.
const char *Sys_GetLibDir();
const char *Sys_GetBinDir();
extern "C" const char *Sys_GetEtcDir();
// "ConfigFile" under "Manuals" when set and not empty, else kshelp.cfg in the html
// directory.
const char *Sys_GetHelpConfigFile();
int Sys_SetHelpConfigFile(const char *text);
// "URL" under "Manuals", also when empty; null when absent.
const char *Sys_GetHelpURL();
int Sys_SetHelpURL(const char *text);

// Copies a key with its sub-keys and values into another key, created first (and left
// created when the source is missing). Values of the same name are overwritten.
SettingsStatus Sys_RegCopyTree(SettingsHive source_root, const char *source_key,
                               SettingsHive target_root, const char *target_key);
SettingsStatus Sys_RegDeleteTree(SettingsHive root, const char *key);

// Character sets numbered as the language library numbers them: 0 QX Roman-8,
// 1 ISO 8859-1. The display maps send the codes that the other set lacks, Roman-8 128 to
// 159 included, to a blank.
void Sys_InitCharsetMaps();
// Converts in place; 0, or -1 for a pair other than 0 to 1 and 1 to 0 (buffer unchanged).
int Sys_ConvertCharset(int from, int to, char *buffer, std::size_t length);
