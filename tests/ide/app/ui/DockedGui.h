// What the docked-pane gui tests look up in the IDE started in the test program.
#pragma once

class CDlgEditView;
class CToolPane;

namespace docked_gui {

// The pane of that stored name, null while its window is closed.
CToolPane *PaneNamed(const char *name);
// File > New of the first dialog plug-in of the build tree; the new dialog's view, null when
// none came.
CDlgEditView *NewDialog();

}  // namespace docked_gui
