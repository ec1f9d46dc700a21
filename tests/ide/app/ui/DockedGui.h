// What the docked-pane gui tests look up in the IDE started in the test program.
#pragma once

#include <string>
#include <vector>

#include "shell/ui/MenuKind.h"

class CDlgEditView;
class CToolPane;
class wxMenuBar;

namespace docked_gui {

// The pane of that stored name, null while its window is closed.
CToolPane *PaneNamed(const char *name);
// File > New of the first dialog plug-in of the build tree; the new dialog's view, null when
// none came.
CDlgEditView *NewDialog();
// The menus a bar shows: each one's title and its rows' commands (a sub-menu's title), the
// recent files left out.
std::vector<std::string> MenuRows(const wxMenuBar &bar);
// The rows of a window kind's menus, as made.
std::vector<std::string> MenuRowsOf(MenuKind kind);

}  // namespace docked_gui
