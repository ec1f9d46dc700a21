// What the Object Palette and the property list share: the dialog document of a root, the
// window of it that takes palette drops, and Undo and Redo on a root.
#pragma once

#include <functional>

class CDlgEditDoc;
class DlgRoot;
class PaletteDropTarget;
class wxDocTemplate;
class wxView;
class wxWindow;

CDlgEditDoc *DlgPanel_DocOfRoot(const DlgRoot &root);
// A window of one of the document's views that takes palette drops, or null.
PaletteDropTarget *DlgPanel_DropTarget(CDlgEditDoc &doc);
// Undo and Redo on the root the function names (none: disabled), with the status texts.
void DlgPanel_BindUndoRedo(wxWindow &window, std::function<DlgRoot *()> root);
// On: brings the open view's frame to the front, or opens the panel through its template;
// off: closes the frame.
void DlgPanel_Show(wxView *open, wxDocTemplate *panel_template, bool on);
