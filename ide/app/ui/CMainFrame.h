// The main window: menus, the six tool bars, the status bar and the Browse bar as docking
// panes around the tabbed document windows; the open-document list with its auto-save
// timer; the debug commands; the File New and recent-file menus; and the close order.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/aui/framemanager.h>
#include <wx/aui/tabmdi.h>
#include <wx/defs.h>
#include <wx/docview.h>
#include <wx/timer.h>

#include "app/ui/FrameDocking.h"
#include "app/ui/MenuSwitch.h"
#include "debug/DebugDispatch.h"
#include "shell/DocID.h"
#include "shell/MenuEntry.h"
#include "shell/ui/MenuKind.h"
#include "shell/ui/ToolPane.h"

class CBrowseBar;
class CEditorDoc;
class CKsStatusBar;
class wxAuiToolBar;
class wxAuiManagerEvent;
class wxAuiToolBarEvent;
class wxHelpEvent;

class CMainFrame : public wxDocParentFrameAny<wxAuiMDIParentFrame> {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Creates the window with its bars; false when any part fails.
    bool Create(wxDocManager *manager, const wxString &title);

    // The one main frame; null before it is created.
    static CMainFrame *Get() { return m_pMainFrame; }
    // (wxFrame has a GetStatusBar of its own.)
    static CKsStatusBar *GetKsStatusBar();
    static wxAuiToolBar *GetEditBar();
    static void RefreshMenuBar();

    // Documents register here for auto-save; the record lives until ReleaseDocID.
    DocID *GetDocID(CEditorDoc *doc);
    void ReleaseDocID(DocID *id);

    bool CanDebugCommand() const { return m_debug.CanDebugCommand(); }
    bool EnsureDebugSession(bool step) { return m_debug.EnsureDebugSession(step); }
    DebugDispatch &Debugger() { return m_debug; }

    // The File New choices as a pop-up at the mouse (File > New on the tool bar).
    void ShowFileNewPopup();
    // Whether the pane of that name (a tool bar's title, "Browse") is shown.
    bool IsPaneShown(const char *name);
    wxAuiManager &Panes() { return m_aui; }
    // The focused tool pane's menu bar; null: the active document window's or the frame's.
    void ShowPaneMenuBar(wxMenuBar *bar);
    // The first bar is the frame's; a later one has its menus shown in it.
    void SetMenuBar(wxMenuBar *bar) override;
    // The bar whose menus show: the frame's, the active document window's or the focused
    // tool pane's; null while a window gone had them shown.
    wxMenuBar *ShownMenus() const { return m_menus ? m_menus->Owner() : GetMenuBar(); }
    // The menu bar of a window kind, made at its first window and kept for the next.
    wxMenuBar *MenuBarOf(MenuKind kind);
    // Menu prompts go to the status bar's message pane.
    void DoGiveHelp(const wxString &text, bool show) override;

protected:
    bool ProcessEvent(wxEvent &event) override;

private:
    class FrameDebugBackend;

    void BindCommands();
    void BindDebugCommands();
    bool CreateToolBars();
    bool CreateBrowseBar();
    void CapturePlacement();
    void ReopenToolWindows();

    // What was filled into a bar's File menu; the menus keep it while other bars show.
    struct FilledLists {
        MenuEntries file_new;
        std::optional<std::vector<std::string>> recent;
    };
    FilledLists *ShownBarLists();
    void UpdateFileMenu();
    MenuEntries BuildFileNewEntries() const;
    void UpdateFileNewMenu(FilledLists &lists);
    void UpdateRecentFileMenu(FilledLists &lists);

    void PostDebugCommand(wxEventType type);
    void OnDebugCancel(wxThreadEvent &event);
    void OnDebugOutput(wxThreadEvent &event);
    void RefreshRunPane();
    void UpdateCaption();
    void KeepKeysAfterLastDocument();

    void OnTimer(wxTimerEvent &event);
    void OnIdle(wxIdleEvent &event);
    void OnClose(wxCloseEvent &event);
    void OnCharHook(wxKeyEvent &event);
    void OnToolBarRightClick(wxAuiToolBarEvent &event);
    void OnPaneClose(wxAuiManagerEvent &event);
    void OnCaptionDoubleClick(wxMouseEvent &event);

    void OnFileNew(wxCommandEvent &event);
    void FocusFindBox();
    void ShowAppProperties();
    void EditBreakpoints();
    void RemoveBreakpoints();
    void TogglePane(int id);
    bool IsPaneOn(int id);
    void ShowWindowHelp();
    void OnHelpRequest(wxHelpEvent &event);
    void OnGeometry(wxEvent &event);
    void OnGeometrySettled(wxTimerEvent &event);

    static CMainFrame *m_pMainFrame;

    wxString m_productTitle;
    CFrameDocking m_aui;
    DocList m_docs;
    wxTimer m_timer;
    wxTimer m_settleTimer;
    std::unique_ptr<FrameDebugBackend> m_debugBackend;
    DebugDispatch m_debug;
    wxAuiToolBar *m_editBar = nullptr;
    CKsStatusBar *m_statusBar = nullptr;
    CBrowseBar *m_browseBar = nullptr;
    std::unique_ptr<MenuSwitch> m_menus;
    std::unique_ptr<wxMenuBar> m_kindBars[static_cast<size_t>(MenuKind::Count)];
    std::vector<std::unique_ptr<FilledLists>> m_filledLists;  // a bar's are its client data
    wxRect m_normalRect;  // the rectangle when last neither maximised nor minimised
    std::optional<wxPoint> m_storedPlace;  // asked for again once the frame is shown
    bool m_toolWindowsReopened = false;
    bool m_hadDocuments = false;  // at the last idle time
    ToolPaneFocusFilter m_paneFocus;
    wxEvent *m_paneEvent = nullptr;  // the command being offered to the focused pane
};
