// The frames of document windows: tabs of the main frame's document notebook.
#pragma once

#include <string>

#include <wx/defs.h>  // before the frame header, which tests the toolkit's settings

#include <wx/aui/tabmdi.h>
#include <wx/docview.h>

class CEditorView;
class wxSplitterWindow;

// The plain document frame (the Output window, the explorer, the dialog editor). A tab is a
// frame in name only: its widget is a child, not a top-level window, so it is realized as a
// plain window (the top-level handling takes it for a window of its own and warns whenever a
// tab opens under the busy cursor).
class CDocChildFrame : public wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame> {
public:
    // Created here, not in the base's constructor, so that the creation sees the override.
    CDocChildFrame(wxDocument *doc, wxView *view, wxAuiMDIParentFrame *parent, wxWindowID id,
                   const wxString &title)
    {
        Create(doc, view, parent, id, title);
    }

    // The menu bar is its window kind's, shared with the kind's other windows.
    ~CDocChildFrame() override { m_pMenuBar = nullptr; }

    void GTKHandleRealized() override { wxWindow::GTKHandleRealized(); }
};

// The frame of a program or text document: an upper and, once split, a lower view of the
// same text; the view that has the focus gets the commands first. The caption is the title,
// ":n" when the document has several windows, and " *" while it is modified.
class CChildFrame : public CDocChildFrame {
public:
    CChildFrame(wxDocument *doc, CEditorView *view, const wxString &title);
    ~CChildFrame() override;

    // The window that the first view's window goes into.
    wxWindow *FirstPane() const { return m_panes[0]; }
    bool IsSplit() const;
    // A lower view of the document below the first.
    void Split();
    // The lower view goes; the upper one stays.
    void Unsplit();
    CEditorView *PaneView(int pane) const { return m_views[pane]; }

    // The caption the frame shows for its document.
    std::string DocCaption() const;

private:
    void ToggleSplit();
    void OnChildFocus(wxChildFocusEvent &event);
    void OnSetFocus(wxFocusEvent &event);
    void OnIdle(wxIdleEvent &event);
    void OnClose(wxCloseEvent &event);
    void MakeFrameView(CEditorView *view);
    int WindowNumber() const;

    wxSplitterWindow *m_splitter;
    wxWindow *m_panes[2] = {};
    CEditorView *m_views[2] = {};
};
