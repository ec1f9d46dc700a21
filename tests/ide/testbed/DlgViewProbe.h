// A test probe of the dialog editor view: with a file "view-scenario" in the dialog probe's
// directory, it builds a small dialog in the first dialog view, drives the view with
// synthetic mouse and key events (and once with the system's input simulator), and writes
// what it saw to view-results.txt (name=value lines), with screenshots beside it. The file's
// word "delete-b" asks instead for one deletion only, which leaves the document modified.
#pragma once

#include <string>

// Runs the scenario when the directory asks for one; false when it does not.
bool DlgViewProbe_Run(const std::string &dir);
