// What the dialog views, the Object Palette and the property list share: the dialog document
// of a root, the window of it that takes palette drops, Undo and Redo on a root, and the
// document's Save, Save As and Dialog Properties.
#pragma once

#include <functional>

class CDlgEditDoc;
class DlgRoot;
class PaletteDropTarget;
class wxDocTemplate;
class wxEvtHandler;
class wxView;

CDlgEditDoc *DlgPanel_DocOfRoot(const DlgRoot &root);
// A window of one of the document's views that takes palette drops, or null.
PaletteDropTarget *DlgPanel_DropTarget(CDlgEditDoc &doc);
// Undo and Redo on the root the function names (none: disabled), with the status texts.
void DlgPanel_BindUndoRedo(wxEvtHandler &window, std::function<DlgRoot *()> root);
// Save (while modified), Save As and Dialog Properties of the document the function names
// (none: disabled).
void DlgPanel_BindFileCommands(wxEvtHandler &window, std::function<CDlgEditDoc *()> doc);
// On: brings the open view's frame to the front, or opens the panel through its template;
// off: closes the frame.
void DlgPanel_Show(wxView *open, wxDocTemplate *panel_template, bool on);
