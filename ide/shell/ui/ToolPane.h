// The frames of the IDE's tool windows (Output, Call Stack, Variables, the dialog editor's
// Object Palette and property list): panes of the main frame's docking manager beside or
// below the document notebook. A pane stands in for a document window: it carries a menu
// bar of its own, which the main frame shows while the focus is in the pane, and its view
// gets the frame's commands first meanwhile. Where a pane was docked, how wide and whether
// it floated is kept in the settings when it closes and given back when it opens again.
#pragma once

#include <wx/defs.h>  // before the frame header, which tests the toolkit's settings

#include <wx/aui/framemanager.h>
#include <wx/aui/tabmdi.h>
#include <wx/docview.h>
#include <wx/eventfilter.h>
#include <wx/panel.h>
#include <wx/weakref.h>

// The place a tool window takes the first time it opens.
struct ToolPanePlace {
    const char *name;  // its name in the stored layout
    int direction;     // wxAUI_DOCK_RIGHT, wxAUI_DOCK_BOTTOM
    int row;
    int position;
    wxSize size;  // docked: the width beside, the height below the documents
};

extern const ToolPanePlace kOutputPane;
extern const ToolPanePlace kCallstackPane;
extern const ToolPanePlace kVariablesPane;
extern const ToolPanePlace kPalettePane;
extern const ToolPanePlace kPropertyPane;

// The window part of a tool window's frame; made by wxDocChildFrameAny as a frame would be.
class CToolPane : public wxPanel {
public:
    CToolPane() = default;
    ~CToolPane() override;
    bool Create(wxAuiMDIParentFrame *parent, wxWindowID id, const wxString &title,
                const wxPoint &pos, const wxSize &size, long style, const wxString &name);

    // The pane joins the docking manager when it is first shown: at the remembered place,
    // else at this one.
    void PlaceAt(const ToolPanePlace &place) { m_place = &place; }
    bool Show(bool show = true) override;
    // Shows the pane and gives it the focus, as a document window is brought forward.
    void Activate();
    // Leaves the docking manager, keeping the pane's place, and goes.
    bool Destroy() override;
    // While the IDE ends, the panes that go are remembered open; the next start opens the
    // windows whose panes were.
    static void SetIdeEnding(bool ending) { s_ideEnding = ending; }
    static bool WasOpenAtEnd(wxAuiManager &manager, const ToolPanePlace &place);

    // The pane's menu bar, shown while the focus is in the pane: its kind's, the workbench's.
    void SetMenuBar(wxMenuBar *bar);
    wxMenuBar *GetMenuBar() const { return m_menuBar; }
    // The pane's caption.
    void SetLabel(const wxString &label) override;
    void SetTitle(const wxString &title) { SetLabel(title); }
    wxString GetTitle() const { return GetLabel(); }

    // The pane the focus is in; null when it is in none.
    static CToolPane *Focused() { return s_focused; }
    // The focus went to that window: the pane holding it becomes the focused one; elsewhere in
    // the main window, the active document window's menus come back and its view takes the
    // commands again. Null: no pane keeps the focus (the main window goes).
    static void FocusMovedTo(wxWindow *window);

protected:
    // The frame template's activation hook; a pane is activated through the focus.
    void OnActivate(wxActivateEvent &) {}

private:
    wxAuiManager *Manager() const;
    bool Docked() const;
    void Dock();
    void RememberPlace();
    wxPoint FrameOrigin() const;
    void SendActivate(bool active);
    static CToolPane *PaneOf(wxWindow *window);
    static void ReleaseFocus();
    static void ActiveDocumentTakesCommands();
    static void PassTabFocusOn(wxWindow *window);

    wxMenuBar *m_menuBar = nullptr;
    const ToolPanePlace *m_place = nullptr;
    static inline CToolPane *s_focused = nullptr;
    static inline bool s_ideEnding = false;
    // The window of a document that last had the focus, which a click on its tab gives back.
    static inline wxWeakRef<wxWindow> s_lastInDocument;
};

// Follows the keyboard focus into and out of the panes (document windows don't pass their
// children's focus on to the main frame); the main frame keeps one for its life.
class ToolPaneFocusFilter : public wxEventFilter {
public:
    ToolPaneFocusFilter() { wxEvtHandler::AddFilter(this); }
    ~ToolPaneFocusFilter() override { wxEvtHandler::RemoveFilter(this); }
    ToolPaneFocusFilter(const ToolPaneFocusFilter &) = delete;
    ToolPaneFocusFilter &operator=(const ToolPaneFocusFilter &) = delete;
    int FilterEvent(wxEvent &event) override;
};

// A tool window's frame over its document and view.
using CToolFrame = wxDocChildFrameAny<CToolPane, wxAuiMDIParentFrame>;
