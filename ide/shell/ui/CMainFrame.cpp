/*
 * Runs the main window: Create builds the menu bar, the docked panes and the status bar, then
 * binds the handlers and starts the document timer. Debug commands take two steps: a menu item or
 * F10 posts a message, and OnDebugCommand later passes it to m_debug, which reaches the session
 * through FrameDebugBackend. Idle time keeps the File New and recent-file menus current by
 * comparing fresh entries with copies of those last shown. Closing passes a series of checks that
 * can keep the window open before it destroys the frame.
 */
#include "shell/ui/CMainFrame.h"

#include <wx/aui/auibar.h>
#include <wx/combobox.h>
#include <wx/menu.h>

#include "platform/MsgBox.h"
#include "platform/SysUtil.h"
#include "shell/Diag.h"
#include "shell/FileNewMenu.h"
#include "shell/MruMenu.h"
#include "shell/ui/BrowseBar.h"
#include "shell/ui/CKsApp.h"
#include "shell/ui/Debugger.h"
#include "editor/ui/CProgDoc.h"
#include "shell/ui/Explore.h"
#include "shell/ui/KsEvents.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/KsStatusBar.h"
#include "shell/ui/MainMenu.h"
#include "shell/ui/MainToolBars.h"
#include "shell/ui/Output.h"
#include "shell/ui/PluginHost.h"
#include "shell/ui/SettingsDialogs.h"
#include "shell/ui/WindowPlacement.h"
#include "shell/ui/Xref.h"

namespace {

// Derived from the document list's own tick length, so that one Tick call stands for the time the
// list expects.
constexpr int kTimerMilliseconds = DocList::kTickSeconds * 1000;
constexpr int kBrowseBarWidth = 192;
constexpr const char *kBrowsePane = "Browse";

// The menu and tool-bar debug commands and the messages they post.
struct DebugCommand {
    int id;
    const wxEventTypeTag<wxCommandEvent> *message;
    int mode;  // for the update handler; -1: its own handler
};

// One row ties a menu id to the message it posts and to the mode its update handler asks about.
// Create binds from this table, but a new row also needs a branch in OnDebugCommand, or its
// message arrives and does nothing.
const DebugCommand kDebugCommands[] = {
    {ID_DEBUG_RUN, &KS_EVT_DEBUG_RUN, DebugMode_Run},
    {ID_DEBUG_HALT, &KS_EVT_DEBUG_HALT, -1},
    {ID_DEBUG_STOP, &KS_EVT_DEBUG_STOP, -1},
    {ID_DEBUG_STEP_INTO, &KS_EVT_DEBUG_STEP_INTO, DebugMode_StepInto},
    {ID_DEBUG_STEP_OVER, &KS_EVT_DEBUG_STEP_OVER, DebugMode_StepOver},
    {ID_DEBUG_STEP_OUT, &KS_EVT_DEBUG_STEP_OUT, DebugMode_StepOut},
};

// Returns null for an id outside the table; both callers then leave the event without effect.
const DebugCommand *FindDebugCommand(int id)
{
    for (const DebugCommand &command : kDebugCommands)
        if (command.id == id)
            return &command;
    return nullptr;
}

// Commands that only an active view carries out; at frame level they are disabled.
const int kViewCommands[] = {
    ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_EDIT_FIND_BOX, ID_EDIT_UNDO, ID_EDIT_REDO,
    ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_FIND, ID_EDIT_FIND_NEXT,
    ID_EDIT_REPLACE, ID_EDIT_INDENT, ID_EDIT_OUTDENT, ID_EDIT_DELETE, ID_EDIT_SELECT_ALL,
    ID_EDIT_GOTO_LINE, ID_EDIT_BOOKMARK, ID_EDIT_PROPERTIES, ID_PROG_COMPILE,
    ID_DEBUG_RUN_TO_CURSOR, ID_DEBUG_TOGGLE_BREAKPOINT, ID_DEBUG_REMOVE_BREAKPOINTS,
    ID_INDICATOR_OVR, ID_EDIT_FIND_IN_FILES, ID_EDIT_TOGGLE_BOOKMARK,
    ID_EDIT_NEXT_BOOKMARK, ID_EDIT_PREV_BOOKMARK, ID_EDIT_CLEAR_BOOKMARKS,
    ID_ATTR_INVERSE, ID_ATTR_BLINK, ID_ATTR_UNDERLINE, ID_ATTR_HALFBRIGHT,
    ID_WINDOW_NEW, ID_WINDOW_SPLIT,
};

// The tool windows that the debugger opens; toggled there.
const int kToolWindowCommands[] = {ID_VIEW_WATCH, ID_VIEW_VARIABLES, ID_VIEW_CALLSTACK};

// Maps a toggle command to the name its pane is looked up by. For a tool bar this is the title in
// its definition, so the pane must be registered under that same title. The status bar has no
// entry because it is not a docked pane.
const char *PaneName(int id)
{
    if (id == ID_VIEW_BROWSE)
        return kBrowsePane;
    for (const ToolBarDef &def : kMainToolBars)
        if (def.id == id)
            return def.title;
    return nullptr;
}

}  // namespace

// The debug session behind the dispatcher: the debugger's operations.
class CMainFrame::FrameDebugBackend final : public DebugBackend {
public:
    // A non-null DebugQueue is what counts as a session here. The frame is kept only to be handed
    // to Debug_StartSession, and it outlives this object because it owns it.
    explicit FrameDebugBackend(CMainFrame *frame) : frame(frame) {}

    bool SessionExists() const override { return DebugQueue != nullptr; }
    // The null test comes first, so the queue is asked only while a session exists.
    bool QueueBusy() const override { return DebugQueue && SrvQueue_IsBusy(DebugQueue); }
    void StartSession(bool step) override { Debug_StartSession(frame, step); }
    bool Continue(int mode) override { return Debug_Cmd_CONT(mode); }
    bool Break() override { return Debug_Cmd_BREAK(); }
    bool CheckSession() override { return Debug_CheckSession(); }
    void EndSession() override { Debug_EndSession(); }
    void CancelQueue() override { SrvQueue_Cancel(DebugQueue); }

private:
    CMainFrame *frame;
};

CMainFrame *CMainFrame::m_pMainFrame = nullptr;

// m_debug is built from the object m_debugBackend points to. Members are initialised in the order
// of their declaration, so the backend has to be declared before m_debug.
CMainFrame::CMainFrame()
    : m_timer(this, ID_MAIN_TIMER),
      m_debugBackend(std::make_unique<FrameDebugBackend>(this)),
      m_debug(*m_debugBackend)
{
}

CMainFrame::~CMainFrame()
{
    m_docs.RemoveAll();
    // wxAuiManager hooks itself into the frame's event handling and must be detached before the
    // frame is gone.
    m_aui.UnInit();
    // A frame whose Create failed before it registered itself must not clear another frame's
    // registration.
    if (m_pMainFrame == this) {
        m_pMainFrame = nullptr;
        Sys_SetMainWnd(nullptr);
    }
}

bool CMainFrame::Create(wxDocManager *manager, const wxString &title)
{
    if (!wxDocParentFrameAny<wxAuiMDIParentFrame>::Create(manager, nullptr, wxID_ANY, title,
                                                          wxDefaultPosition, wxSize(1000, 720)))
        return false;
    Sys_SetMainWnd(static_cast<wxWindow *>(this));
    KS_ASSERT(!m_pMainFrame);
    m_pMainFrame = this;
    // The stored placement is applied before m_normalRect is read, so the rectangle starts from
    // the restored position. Until the first move or resize in the normal state, this is what
    // CapturePlacement passes on.
    WindowPlacement_Apply(this, CfgWindow_MainFrame, false);
    m_normalRect = GetRect();

    SetWindowMenu(nullptr);  // the menu bar has a Window menu of its own
    SetMenuBar(MainMenu_CreateMenuBar());
    m_aui.SetManagedWindow(this);
    // The MDI client area is the centre pane, which takes the space the docked bars leave.
    m_aui.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("Documents").CenterPane());
    if (!CreateToolBars())
        return false;
    m_statusBar = new CKsStatusBar;
    if (!m_statusBar->Create(this, wxSTB_DEFAULT_STYLE, ID_STATUS_BAR))
        return false;
    SetStatusBar(m_statusBar);
    if (!CreateBrowseBar())
        return false;
    // One Update lays out all the panes added above; until then AddPane has only recorded them.
    m_aui.Update();
    // Both menus are filled once here, now that the menu bar is attached, instead of waiting for
    // the first idle event.
    UpdateFileNewMenu();
    UpdateRecentFileMenu();

    // Binding waits until the bars exist, because handlers such as OnUpdateTogglePane use
    // m_statusBar without testing it.
    Bind(wxEVT_TIMER, &CMainFrame::OnTimer, this, ID_MAIN_TIMER);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);
    Bind(wxEVT_SIZE, &CMainFrame::OnGeometry, this);
    Bind(wxEVT_MOVE, &CMainFrame::OnGeometry, this);
    Bind(wxEVT_AUITOOLBAR_RIGHT_CLICK, &CMainFrame::OnToolBarRightClick, this);

    // Each command gets two bindings: its menu id leads to posting, its message to execution. Rows
    // with a mode share one update handler; Halt and Stop carry -1 and are bound separately below.
    for (const DebugCommand &command : kDebugCommands) {
        Bind(wxEVT_MENU, &CMainFrame::OnDebugMenu, this, command.id);
        Bind(*command.message, &CMainFrame::OnDebugCommand, this);
        if (command.mode >= 0)
            Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateDebugCmd, this, command.id);
    }
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateHalt, this, ID_DEBUG_HALT);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateDebugSession, this, ID_DEBUG_STOP);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateDebugSession, this, ID_INDICATOR_RUN);
    Bind(KS_EVT_DEBUG_CANCEL, &CMainFrame::OnDebugCancel, this);
    Bind(KS_EVT_DEBUG_OUTPUT, &CMainFrame::OnDebugOutput, this);

    Bind(wxEVT_MENU, &CMainFrame::OnFileNew, this, ID_NEW_FIRST, ID_NEW_LAST);
    Bind(wxEVT_MENU, &CMainFrame::OnSaveAll, this, ID_FILE_SAVE_ALL);
    Bind(wxEVT_MENU, &CMainFrame::OnFindBox, this, ID_EDIT_FIND_BOX);
    Bind(wxEVT_MENU, &CMainFrame::OnAppProperties, this, ID_APP_PROPERTIES);
    Bind(wxEVT_MENU, &CMainFrame::OnEditBreakpoints, this, ID_DEBUG_BREAKPOINTS);
    Bind(wxEVT_MENU, &CMainFrame::OnRemoveBreakpoints, this, ID_DEBUG_REMOVE_BREAKPOINTS);
    Bind(wxEVT_MENU, &CMainFrame::OnToggleTrace, this, ID_DEBUG_TRACE);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateTrace, this, ID_DEBUG_TRACE);
    Bind(wxEVT_MENU, &CMainFrame::OnToggleOutput, this, ID_VIEW_OUTPUT);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateOutput, this, ID_VIEW_OUTPUT);
    Bind(wxEVT_MENU, &CMainFrame::OnTogglePane, this, ID_VIEW_BROWSE);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateTogglePane, this, ID_VIEW_BROWSE);
    Bind(wxEVT_MENU, &CMainFrame::OnTogglePane, this, ID_VIEW_STATUS_BAR);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateTogglePane, this, ID_VIEW_STATUS_BAR);
    for (const ToolBarDef &def : kMainToolBars) {
        Bind(wxEVT_MENU, &CMainFrame::OnTogglePane, this, def.id);
        Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateTogglePane, this, def.id);
    }
    for (int id : kToolWindowCommands)
        Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateToolWindow, this, id);
    // These handlers answer when the update event reaches the frame without an active view having
    // handled it.
    for (int id : kViewCommands)
        Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateDisabled, this, id);
    Bind(wxEVT_MENU, [this](wxCommandEvent &) { Cascade(); }, ID_WINDOW_CASCADE);
    Bind(wxEVT_MENU, [this](wxCommandEvent &) { Tile(wxHORIZONTAL); }, ID_WINDOW_TILE_HORZ);
    Bind(wxEVT_MENU, [this](wxCommandEvent &) { Tile(wxVERTICAL); }, ID_WINDOW_TILE_VERT);
    for (int id : {ID_HELP_FINDER, ID_DEFAULT_HELP, ID_HELP, ID_CONTEXT_HELP})
        Bind(wxEVT_MENU, &CMainFrame::OnHelp, this, id);
    Bind(wxEVT_MENU, &CMainFrame::OnExit, this, ID_APP_EXIT);

    m_timer.Start(kTimerMilliseconds);
    return true;
}

// Stops at the first bar that cannot be created, which makes Create fail too. The edit bar is
// remembered because OnFindBox and GetEditBar need it later.
bool CMainFrame::CreateToolBars()
{
    for (const ToolBarDef &def : kMainToolBars) {
        wxAuiToolBar *bar = MainToolBar_Create(this, def);
        if (!bar)
            return false;
        if (def.id == ID_TOOLBAR_EDIT)
            m_editBar = bar;
        m_aui.AddPane(bar, MainToolBar_PaneInfo(def));
    }
    return true;
}

bool CMainFrame::CreateBrowseBar()
{
    m_browseBar = new CBrowseBar;
    if (!m_browseBar->Create(this))
        return false;
    m_aui.AddPane(m_browseBar, wxAuiPaneInfo()
                                   .Name(kBrowsePane)
                                   .Caption("Browse")
                                   .Left()
                                   .Layer(1)
                                   .BestSize(kBrowseBarWidth, -1)
                                   .MinSize(80, -1)
                                   .Hide());
    // The pane is added hidden and shown only if the application's setting says so. No Update is
    // needed here, as Create calls it afterwards.
    if (wxGetApp().BrowseBarVisible())
        m_aui.GetPane(kBrowsePane).Show();
    return true;
}

// Can be used only between a successful registration in Create and the frame's destruction. In the
// early part of Create the result is still the status bar pointer's previous value.
CKsStatusBar *CMainFrame::GetKsStatusBar()
{
    KS_ASSERT(m_pMainFrame);
    return m_pMainFrame->m_statusBar;
}

wxAuiToolBar *CMainFrame::GetEditBar()
{
    KS_ASSERT(m_pMainFrame);
    return m_pMainFrame->m_editBar;
}

// Does nothing before the frame exists or while it has no menu bar, so callers need not check.
void CMainFrame::RefreshMenuBar()
{
    if (m_pMainFrame && m_pMainFrame->GetMenuBar())
        m_pMainFrame->GetMenuBar()->Refresh();
}

bool CMainFrame::IsPaneShown(const char *name)
{
    wxAuiPaneInfo &pane = m_aui.GetPane(name);
    // For an unknown name GetPane returns a shared empty pane whose IsOk is false, so such a pane
    // counts as hidden.
    return pane.IsOk() && pane.IsShown();
}

// ---- documents and auto-save

DocID *CMainFrame::GetDocID(CEditorDoc *doc)
{
    // The document enters the list first and the cross-reference second; ReleaseDocID undoes the
    // two in reverse order.
    KS_ASSERT(doc);
    DocID *id = m_docs.Add(doc);
    Xref_AddDoc(doc);
    return id;
}

void CMainFrame::ReleaseDocID(DocID *id)
{
    if (!id)
        return;
    // The document pointer is read from the id, so this has to come before the id is removed from
    // the list. An id whose link is already null has only its list entry to give up.
    if (id->doc_link)
        Xref_RemoveDoc(static_cast<CEditorDoc *>(id->doc_link));
    m_docs.Remove(id);
}

void CMainFrame::OnTimer(wxTimerEvent &)
{
    m_docs.Tick();
}

// ---- debug commands

void CMainFrame::PostDebugCommand(wxEventType type)
{
    // Posted, so that the command runs after the menu has closed, not inside its tracking.
    wxQueueEvent(this, new wxCommandEvent(type));
}

// Only posts the message; the work happens in OnDebugCommand when the event loop delivers it.
void CMainFrame::OnDebugMenu(wxCommandEvent &event)
{
    if (const DebugCommand *command = FindDebugCommand(event.GetId()))
        PostDebugCommand(*command->message);
}

void CMainFrame::OnDebugCommand(wxCommandEvent &event)
{
    // Event types are numbers assigned at run time, not constants, so they are compared one by one
    // and cannot be switch labels.
    const wxEventType type = event.GetEventType();
    if (type == KS_EVT_DEBUG_RUN)
        m_debug.Run();
    else if (type == KS_EVT_DEBUG_HALT)
        m_debug.Halt();
    else if (type == KS_EVT_DEBUG_STOP)
        m_debug.Stop();
    else if (type == KS_EVT_DEBUG_STEP_INTO)
        m_debug.Step(DebugMode_StepInto);
    else if (type == KS_EVT_DEBUG_STEP_OVER)
        m_debug.Step(DebugMode_StepOver);
    else if (type == KS_EVT_DEBUG_STEP_OUT)
        m_debug.Step(DebugMode_StepOut);
}

void CMainFrame::OnDebugCancel(wxThreadEvent &)
{
    m_debug.Cancel();
}

void CMainFrame::OnDebugOutput(wxThreadEvent &event)
{
    // With the output window hidden, its tab 1 is requested for idle time. The text is queued in
    // either case, so output that arrives before the window appears is still handed over.
    if (!Output_IsVisible())
        Output_ShowTabOnIdle(1);
    Output_QueueDebugText(event.GetPayload<std::string>());
}

bool CMainFrame::UpdateDebugCmdUI(wxUpdateUIEvent &event, int kind, int mode)
{
    // The dispatcher decides both states. The checked state is also returned, for callers that
    // want to know whether the command is the current one.
    const DebugCmdState state = m_debug.UpdateCmd(kind, mode);
    event.Enable(state.enabled);
    event.Check(state.checked);
    return state.checked;
}

void CMainFrame::OnUpdateDebugCmd(wxUpdateUIEvent &event)
{
    if (const DebugCommand *command = FindDebugCommand(event.GetId()))
        UpdateDebugCmdUI(event, DebugKind_Continue, command->mode);
}

void CMainFrame::OnUpdateHalt(wxUpdateUIEvent &event)
{
    const DebugCmdState state = m_debug.UpdateHalt();
    event.Enable(state.enabled);
    event.Check(state.checked);
}

void CMainFrame::OnUpdateDebugSession(wxUpdateUIEvent &event)
{
    const bool session = m_debug.UpdateStop().enabled;
    event.Enable(session);
    // The RUN pane has no event of its own: it follows the session as a side effect of updating
    // its indicator id. The Stop command shares this handler but leaves the pane alone.
    if (event.GetId() == ID_INDICATOR_RUN)
        m_statusBar->ShowRunPane(session);
}

void CMainFrame::OnToggleTrace(wxCommandEvent &)
{
    m_debug.ToggleTrace();
}

void CMainFrame::OnUpdateTrace(wxUpdateUIEvent &event)
{
    event.Enable(true);
    event.Check(m_debug.Trace());
}

// ---- File New and recent files

MenuEntries CMainFrame::BuildFileNewEntries() const
{
    // Plugins are listed in the order of their chain. OnFileNew walks the same chain to turn a
    // chosen entry back into a plugin, so the two walks must keep the same order.
    std::vector<std::string> types;
    for (PluginID *plugin = PluginID::First(); plugin; plugin = plugin->next)
        types.emplace_back(plugin->TypeName());
    return FileNew_BuildMenu(wxGetApp().NewFileMode(), types);
}

void CMainFrame::UpdateFileNewMenu()
{
    MenuEntries entries = BuildFileNewEntries();
    // This runs at idle time, so the menu is rebuilt only when an entry has changed, for example
    // after the new-file mode or the plugin chain did.
    if (entries == m_fileNewShown)
        return;
    wxMenu *menu = MainMenu_FileNewMenu(GetMenuBar());
    MainMenu_ReplaceItems(menu, 0, menu->GetMenuItemCount(), entries);
    m_fileNewShown = std::move(entries);
}

void CMainFrame::UpdateRecentFileMenu()
{
    std::vector<std::string> texts = wxGetApp().RecentMenuTexts();
    // The shown list starts out empty, so an empty recent list would match it at once. The second
    // condition lets that case through, and the menu gets its entries for an empty list too.
    if (texts == m_recentShown && !m_recentShown.empty())
        return;
    wxMenu *file = GetMenuBar()->GetMenu(0);
    size_t first = 0;
    // The block is found by its first id and replaced over the number of items inserted last time.
    // The entries built for an empty list must therefore still contain ID_RECENT_FIRST, or the
    // next rebuild cannot find its place.
    file->FindChildItem(ID_RECENT_FIRST, &first);
    m_recentCount = MainMenu_ReplaceItems(file, first, m_recentCount, Mru_BuildMenu(texts));
    m_recentShown = std::move(texts);
}

void CMainFrame::OnIdle(wxIdleEvent &event)
{
    UpdateFileNewMenu();
    UpdateRecentFileMenu();
    // Skipping lets wxWidgets go on with its own idle work, such as sending the update events.
    event.Skip();
}

void CMainFrame::ShowFileNewPopup()
{
    wxMenu menu;
    MainMenu_ReplaceItems(&menu, 0, 0, BuildFileNewEntries());
    wxPoint at = ScreenToClient(wxGetMousePosition());
    // If the mouse is outside the client area, as it can be after a keyboard command, the menu
    // opens in the middle: a 1000 by 600 area gives (500, 300).
    if (!GetClientRect().Contains(at))
        at = wxPoint(GetClientSize().x / 2, GetClientSize().y / 2);
    PopupMenu(&menu, at);
}

void CMainFrame::OnFileNew(wxCommandEvent &event)
{
    // The vector gives the decoder a count and turns its answer, a position in the chain, back
    // into a plugin.
    std::vector<PluginID *> plugins;
    for (PluginID *plugin = PluginID::First(); plugin; plugin = plugin->next)
        plugins.push_back(plugin);
    CKsApp &app = wxGetApp();
    const int current = app.NewFileMode();
    const FileNewChoice choice = FileNew_Decode(KsCommandNumber(event.GetId()), current, plugins.size());
    switch (choice.kind) {
    case FileNewChoice::Mode:
        // Another mode is the new-file mode only while its document is created.
        app.SetNewFileMode(choice.mode);
        CProgDoc::OpenByPath(nullptr, true);
        // The previous mode is put back right after the call, so the menu entry affects this one
        // document and the user's setting stays as it was.
        app.SetNewFileMode(current);
        break;
    case FileNewChoice::Plugin:
        plugins[choice.plugin]->OpenDocument(nullptr, nullptr);
        break;
    case FileNewChoice::None:
        break;
    }
}

// ---- other commands

void CMainFrame::OnSaveAll(wxCommandEvent &)
{
    CEditorDoc::SaveAll();
}

void CMainFrame::OnFindBox(wxCommandEvent &)
{
    // Without an edit bar, or without a find box in it, the command does nothing.
    if (wxWindow *find = m_editBar ? m_editBar->FindWindow(ID_EDIT_FIND_BOX) : nullptr)
        find->SetFocus();
}

void CMainFrame::OnAppProperties(wxCommandEvent &)
{
    PropertiesSheet_Run(this, "Kestrel IDE", kAppPropertiesPages);
    // The sheet's result is not looked at, so open program documents take up the configuration
    // after Cancel as well. Other document types are passed over by the cast.
    for (wxDocument *doc : GetDocumentManager()->GetDocumentsVector())
        if (auto *prog = dynamic_cast<CProgDoc *>(doc))
            prog->ApplyDocConfig();
}

void CMainFrame::OnEditBreakpoints(wxCommandEvent &)
{
    BreakpointChoice choice;
    if (Breakpoints_Run(this, choice) != kBreakpointsGoTo)
        return;
    // A file that cannot be opened or a segment without a node ends the command quietly.
    CProgDoc *doc = CProgDoc::FindByName(choice.file);
    // An already open document is used as it is. Otherwise the file is opened and looked up again,
    // because the result of OpenByPath serves here only as a sign of success.
    if (!doc && CProgDoc::OpenByPath(choice.file.c_str(), true))
        doc = CProgDoc::FindByName(choice.file);
    if (!doc)
        return;
    if (XrefSegment *segment = Xref_SelectSegment(doc, choice.segment))
        doc->GoToProgLine(segment->FirstProgLine(), choice.line, false, true);
}

void CMainFrame::OnRemoveBreakpoints(wxCommandEvent &)
{
    // The breakpoints of open program documents are cleared one by one, then the application is
    // told to remove its own.
    for (wxDocument *doc : GetDocumentManager()->GetDocumentsVector())
        if (auto *prog = dynamic_cast<CProgDoc *>(doc))
            prog->ClearBreakpoints();
    wxGetApp().RemoveAllBreakpoints();
}

void CMainFrame::OnTogglePane(wxCommandEvent &event)
{
    if (event.GetId() == ID_VIEW_STATUS_BAR) {
        m_statusBar->Show(!m_statusBar->IsShown());
        // The status bar lies outside the docking manager, so the frame itself has to lay out
        // again to give up or reclaim its space.
        SendSizeEvent();
        return;
    }
    // The reference leads to the manager's own record; the change becomes visible only with the
    // Update below.
    wxAuiPaneInfo &pane = m_aui.GetPane(PaneName(event.GetId()));
    pane.Show(!pane.IsShown());
    m_aui.Update();
}

void CMainFrame::OnUpdateTogglePane(wxUpdateUIEvent &event)
{
    event.Enable(true);
    if (event.GetId() == ID_VIEW_STATUS_BAR)
        event.Check(m_statusBar->IsShown());
    else
        event.Check(IsPaneShown(PaneName(event.GetId())));
}

void CMainFrame::OnToggleOutput(wxCommandEvent &)
{
    Output_Show(!Output_IsVisible());
}

void CMainFrame::OnUpdateOutput(wxUpdateUIEvent &event)
{
    event.Enable(true);
    event.Check(Output_IsVisible());
}

void CMainFrame::OnUpdateToolWindow(wxUpdateUIEvent &event)
{
    event.Enable(false);
}

void CMainFrame::OnUpdateDisabled(wxUpdateUIEvent &event)
{
    event.Enable(false);
}

void CMainFrame::OnHelp(wxCommandEvent &)
{
    wxGetApp().WinHelp(0);
}

void CMainFrame::OnExit(wxCommandEvent &)
{
    Close();
}

// ---- keys and tool-bar clicks

void CMainFrame::OnCharHook(wxKeyEvent &event)
{
    // F10 steps over; the desktop would otherwise open the menu bar.
    if (event.GetKeyCode() == WXK_F10 && event.GetModifiers() == wxMOD_NONE) {
        // Posts the same message as the menu item. Returning without Skip is what keeps the key
        // from its default handling. F10 with a modifier goes on as usual.
        PostDebugCommand(KS_EVT_DEBUG_STEP_OVER);
        return;
    }
    event.Skip();
}

void CMainFrame::OnToolBarRightClick(wxAuiToolBarEvent &event)
{
    // A popup menu stays the caller's property, and PopupMenu returns only after it has closed, so
    // the pointer can free it at the end.
    std::unique_ptr<wxMenu> menu(MainMenu_CreateToolBarsMenu());
    auto *bar = static_cast<wxWindow *>(event.GetEventObject());
    // The click point is relative to the tool bar but the frame opens the menu, so the point goes
    // through screen coordinates.
    PopupMenu(menu.get(), ScreenToClient(bar->ClientToScreen(event.GetClickPoint())));
}

// ---- closing

void CMainFrame::OnGeometry(wxEvent &event)
{
    // Only the normal state is recorded. A frame of 1000 by 720 that is then maximised keeps that
    // rectangle here, and CapturePlacement can store the size to return to.
    if (IsShown() && !IsMaximized() && !IsIconized())
        m_normalRect = GetRect();
    event.Skip();
}

void CMainFrame::CapturePlacement()
{
    WindowPlacement_Capture(this, m_normalRect, CfgWindow_MainFrame);
}

void CMainFrame::OnClose(wxCloseEvent &event)
{
    // A forced close, where a veto is not allowed, skips the questions below and also forces the
    // documents to close.
    const bool can_veto = event.CanVeto();
    if (can_veto && !Explore_CloseSaveAs()) {
        event.Veto();
        return;
    }
    if (can_veto && DebugQueue) {
        const int answer = MsgBox_Show(
            "A Debug Session is still active.\n"
            "If you close this window, the Debug Session will be stopped.\n"
            "Do you want to close this window?",
            "Debug Session Still Active", MsgBox_YesNo | MsgBox_IconQuestion);
        // The dispatcher turns the answer into the decision; false leaves the window open. This
        // comes before the documents are touched, so a refusal here costs the user nothing.
        if (!m_debug.ConfirmClose(answer == MsgBox_IdYes)) {
            event.Veto();
            return;
        }
    }
    // A true result puts the close off, and the user or the caller has to close the window again.
    if (can_veto && SrvConn_CancelAll(this)) {
        event.Veto();
        return;
    }
    // Read while the panes still exist. It is stored even if a document refuses to close further
    // down.
    wxGetApp().SetBrowseBarVisible(IsPaneShown(kBrowsePane));
    // These pointers are null for dialogs that are not open. They are closed before the documents.
    for (wxWindow *tool : {m_findDialog, m_replaceDialog, m_lineDrawDialog})
        if (tool)
            tool->Close();
    // With a veto allowed the argument is false, so a document may refuse and the frame stays.
    // With a forced close it is true and the documents go regardless.
    if (!GetDocumentManager()->Clear(!can_veto)) {
        event.Veto();
        return;
    }
    // From here on nothing can refuse. The timer stops so that no tick comes during the teardown,
    // and the placement is taken while the window is still there. Destroy only schedules the
    // deletion of a top-level window, so this handler can return normally.
    m_timer.Stop();
    CapturePlacement();
    Destroy();
}
