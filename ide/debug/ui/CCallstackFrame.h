// The Call Stack window's frame: a tool pane with one editor view, and no second window on
// the document.
#pragma once

#include <wx/defs.h>  // before the frame header, which tests the toolkit's settings

#include "shell/ui/ToolPane.h"

class CEditorView;

class CCallstackFrame : public CToolFrame {
public:
    CCallstackFrame(wxDocument *doc, CEditorView *view);

protected:
    bool TryBefore(wxEvent &event) override;
};

// The document template of a tool window, registered with the program documents' manager;
// none before that manager exists.
wxDocTemplate *ToolFrame_MakeTemplate(const char *name, wxClassInfo *doc_class,
                                      wxClassInfo *view_class);

// Window > New Window is always disabled in the IDE's tool windows; true when the event was
// that command's and has been dealt with.
bool ToolFrame_RefuseNewWindow(wxEvent &event);
