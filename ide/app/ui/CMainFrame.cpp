#include "app/ui/CMainFrame.h"

#include <iterator>
#include <utility>

#include <wx/accel.h>
#include <wx/aui/auibar.h>
#include <wx/aui/dockart.h>
#include <wx/combobox.h>
#include <wx/cshelp.h>
#include <wx/menu.h>

#include "app/ui/AppIcon.h"
#include "app/ui/CBrowseBar.h"
#include "app/ui/CKsApp.h"
#include "app/ui/CKsStatusBar.h"
#include "app/ui/MainMenu.h"
#include "app/ui/MainToolBars.h"
#include "app/ui/PropertiesSheet.h"
#include "app/ui/Xref.h"
#include "debug/Callstack.h"
#include "debug/Variables.h"
#include "debug/ui/Breakpoints.h"
#include "debug/ui/CVariableDoc.h"
#include "debug/ui/Debugger.h"
#include "editor/ui/CModelessDlg.h"
#include "editor/ui/CProgDoc.h"
#include "editor/ui/Output.h"
#include "explore/ui/Explore.h"
#include "platform/Diag.h"
#include "platform/MsgBox.h"
#include "platform/SysUtil.h"
#include "server/SrvConn.h"
#include "server/SrvQueue.h"
#include "shell/FileNewMenu.h"
#include "shell/HelpTopics.h"
#include "shell/MruMenu.h"
#include "shell/ui/CommandHandlers.h"
#include "shell/ui/CommandTable.h"
#include "shell/ui/KsEvents.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/PluginID.h"
#include "shell/ui/WindowPlacement.h"

namespace {

constexpr int kTimerMilliseconds = DocList::kTickSeconds * 1000;
// How long a window size must stay to count as the one the user chose.
constexpr int kSettleMilliseconds = 300;
constexpr int kBrowseBarWidth = 192;
constexpr int kBrowseBarFloatingHeight = 420;
constexpr const char *kBrowsePane = "Browse";

// The menu and tool-bar debug commands: the message each posts, which carries it out.
struct DebugCommand {
    int id;
    const wxEventTypeTag<wxCommandEvent> *message;
    void (*run)(DebugDispatch &debug);
    DebugCmdState (*state)(DebugDispatch &debug);
};

template <int Mode>
void Step(DebugDispatch &debug)
{
    debug.Step(Mode);
}

template <int Mode>
DebugCmdState ContinueState(DebugDispatch &debug)
{
    return debug.UpdateCmd(DebugKind_Continue, Mode);
}

const DebugCommand kDebugCommands[] = {
    {ID_DEBUG_RUN, &KS_EVT_DEBUG_RUN, [](DebugDispatch &debug) { debug.Run(); },
     ContinueState<DebugMode_Run>},
    {ID_DEBUG_HALT, &KS_EVT_DEBUG_HALT, [](DebugDispatch &debug) { debug.Halt(); },
     [](DebugDispatch &debug) { return debug.UpdateHalt(); }},
    {ID_DEBUG_STOP, &KS_EVT_DEBUG_STOP, [](DebugDispatch &debug) { debug.Stop(); },
     [](DebugDispatch &debug) { return debug.UpdateStop(); }},
    {ID_DEBUG_STEP_INTO, &KS_EVT_DEBUG_STEP_INTO, Step<DebugMode_StepInto>,
     ContinueState<DebugMode_StepInto>},
    {ID_DEBUG_STEP_OVER, &KS_EVT_DEBUG_STEP_OVER, Step<DebugMode_StepOver>,
     ContinueState<DebugMode_StepOver>},
    {ID_DEBUG_STEP_OUT, &KS_EVT_DEBUG_STEP_OUT, Step<DebugMode_StepOut>,
     ContinueState<DebugMode_StepOut>},
};

// The tool windows that the View menu opens and closes, and where each docks.
struct ToolWindow {
    int id;
    bool (*visible)();
    void (*show)(bool show);
    const ToolPanePlace &place;
};

const ToolWindow kToolWindows[] = {
    {ID_VIEW_OUTPUT, Output_IsVisible, Output_Show, kOutputPane},
    {ID_VIEW_VARIABLES, Variables_IsVisible, Variables_Show, kVariablesPane},
    {ID_VIEW_CALLSTACK, Callstack_IsVisible, Callstack_Show, kCallstackPane},
};

// A tool window the user opens takes the focus, as a document window opened does; the
// debugger opens them without it.
void ToggleToolWindow(wxAuiManager &panes, const ToolWindow &window)
{
    if (window.visible()) {
        window.show(false);
        return;
    }
    window.show(true);
    if (auto *pane = dynamic_cast<CToolPane *>(panes.GetPane(window.place.name).window))
        pane->Activate();
}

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
    explicit FrameDebugBackend(CMainFrame *frame) : m_frame(frame) {}

    bool SessionExists() const override { return DebugQueue != nullptr; }
    bool QueueBusy() const override
    {
        return DebugQueue && (DebugQueue->flags & SrvQueue_BUSY) != 0;
    }
    void StartSession(bool step) override { Debug_StartSession(m_frame, step); }
    bool Continue(int mode) override { return Debug_Cmd_CONT(mode); }
    bool Break() override { return Debug_Cmd_BREAK(); }
    bool CheckSession() override { return Debug_CheckSession(); }
    void EndSession() override { Debug_EndSession(); }
    void CancelQueue() override
    {
        if (DebugQueue)
            DebugQueue->Cancel();
    }

private:
    CMainFrame *m_frame;
};

CMainFrame *CMainFrame::m_pMainFrame = nullptr;

CMainFrame::CMainFrame()
    : m_timer(this, ID_MAIN_TIMER), m_debugBackend(std::make_unique<FrameDebugBackend>(this)),
      m_debug(*m_debugBackend)
{
}

CMainFrame::~CMainFrame()
{
    // A focused pane gives the frame its menus back before the panes go.
    CToolPane::FocusMovedTo(nullptr);
    // The frame's bar never stands aside for a window's: the toolkit's frame must not take it
    // for one put aside and delete it twice.
    m_pMyMenuBar = nullptr;
    m_docs.RemoveAll();
    m_aui.UnInit();
    if (m_pMainFrame == this) {
        m_pMainFrame = nullptr;
        Sys_SetMainWnd(nullptr);
        DebugDispatch::SetMain(nullptr);
    }
}

bool CMainFrame::Create(wxDocManager *manager, const wxString &title)
{
    if (!wxDocParentFrameAny<wxAuiMDIParentFrame>::Create(manager, nullptr, wxID_ANY, title,
                                                          wxDefaultPosition, wxSize(1000, 720)))
        return false;
    m_productTitle = title;
    SetIcons(AppIcon_Icons());
    Sys_SetMainWnd(static_cast<wxWindow *>(this));
    KS_ASSERT(!m_pMainFrame);
    m_pMainFrame = this;
    DebugDispatch::SetMain(&m_debug);
    if (WindowPlacement_Apply(this, CfgWindow_MainFrame, false))
        m_storedPlace = GetPosition();
    m_normalRect = GetRect();

    SetWindowMenu(nullptr);  // the menu bar has a Window menu of its own
    SetMenuBar(MainMenu_CreateMenuBar());
    // File > New is a sub-menu and the find box a bar control; neither carries a key of its
    // own: Ctrl+N shows the New pop-up, Ctrl+D puts the keyboard into the find box.
    wxAcceleratorEntry keys[] = {{wxACCEL_CTRL, 'N', ID_FILE_NEW},
                                 {wxACCEL_CTRL, 'D', ID_EDIT_FIND_BOX}};
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));
    m_aui.SetManagedWindow(this);
    // Room for the Variables window's 476 pixels beside the documents of a 1000-pixel frame.
    m_aui.SetDockSizeConstraint(0.5, 0.5);
    m_aui.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("Documents").CenterPane());
    if (!CreateToolBars())
        return false;
    m_statusBar = new CKsStatusBar;
    // Without the toolkit's tips of the fields' texts: the blank of the empty message pane
    // showed as a tip window of no text. The light has a tip of its own.
    if (!m_statusBar->Create(this, wxSTB_DEFAULT_STYLE & ~wxSTB_SHOW_TIPS, ID_STATUS_BAR))
        return false;
    SetStatusBar(m_statusBar);
    if (!CreateBrowseBar())
        return false;
    m_aui.Update();
    UpdateFileMenu();

    Bind(wxEVT_TIMER, &CMainFrame::OnTimer, this, ID_MAIN_TIMER);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);
    Bind(wxEVT_HELP, &CMainFrame::OnHelpRequest, this);
    Bind(wxEVT_SIZE, &CMainFrame::OnGeometry, this);
    Bind(wxEVT_MOVE, &CMainFrame::OnGeometry, this);
    m_settleTimer.Bind(wxEVT_TIMER, &CMainFrame::OnGeometrySettled, this);
    Bind(wxEVT_AUITOOLBAR_RIGHT_CLICK, &CMainFrame::OnToolBarRightClick, this);
    Bind(wxEVT_AUI_PANE_CLOSE, &CMainFrame::OnPaneClose, this);
    Bind(wxEVT_LEFT_DCLICK, &CMainFrame::OnCaptionDoubleClick, this);
    Bind(KS_EVT_DEBUG_CANCEL, &CMainFrame::OnDebugCancel, this);
    Bind(KS_EVT_DEBUG_OUTPUT, &CMainFrame::OnDebugOutput, this);
    BindCommands();
    BindDebugCommands();

    m_timer.Start(kTimerMilliseconds);
    return true;
}

// The tool windows open when the IDE last ended open again once the frame stands at its
// size: docked into a frame not yet grown, they would keep a sliver of it.
void CMainFrame::ReopenToolWindows()
{
    m_toolWindowsReopened = true;
    for (const ToolWindow &window : kToolWindows)
        if (!window.visible() && CToolPane::WasOpenAtEnd(m_aui, window.place))
            window.show(true);
}

// The frame's own commands: its menus, bars and windows. Views bind theirs, and the
// document manager hands commands to the active view before the frame sees them.
void CMainFrame::BindCommands()
{
    const auto always = [] { return true; };
    Bind(wxEVT_MENU, &CMainFrame::OnFileNew, this, ID_NEW_FIRST, ID_NEW_LAST);
    Commands_Bind(*this, {
                             {ID_FILE_SAVE_ALL, [] { CEditorDoc::SaveAll(); }},
                             {ID_EDIT_FIND_BOX, [this] { FocusFindBox(); }},
                             {ID_APP_PROPERTIES, [this] { ShowAppProperties(); }},
                             {ID_DEBUG_BREAKPOINTS, [this] { EditBreakpoints(); }},
                             {ID_DEBUG_REMOVE_BREAKPOINTS, [this] { RemoveBreakpoints(); }, always},
                             {ID_DEBUG_TRACE, [this] { m_debug.ToggleTrace(); }, always,
                              [this] { return m_debug.Trace(); }},
                             {ID_VIEW_WATCH, nullptr, [] { return false; }},  // no Watch window yet
                             // A program's frame, active, splits before this answers.
                             {ID_WINDOW_SPLIT, nullptr, [] { return false; }},
                             // Documents are tabs and tool windows docked panes: nothing
                             // overlaps that could be cascaded.
                             {ID_WINDOW_CASCADE, nullptr, [] { return false; }},
                             {ID_WINDOW_TILE_HORZ, [this] { Tile(wxHORIZONTAL); }},
                             {ID_WINDOW_TILE_VERT, [this] { Tile(wxVERTICAL); }},
                             {ID_HELP_FINDER, [] { wxGetApp().WinHelp(0); }},
                             {ID_DEFAULT_HELP, [] { wxGetApp().WinHelp(0); }},
                             {ID_HELP, [this] { ShowWindowHelp(); }},
                             {ID_CONTEXT_HELP, [this] { wxContextHelp help(this); }},
                             {ID_APP_EXIT, [this] { Close(); }},
                         });
    const auto bind_pane = [this, always](int id) {
        Commands_Bind(*this, {{id, [this, id] { TogglePane(id); }, always,
                               [this, id] { return IsPaneOn(id); }}});
    };
    for (const ToolWindow &window : kToolWindows)
        Commands_Bind(*this, {{window.id, [this, &window] { ToggleToolWindow(m_aui, window); },
                               always, window.visible}});
    bind_pane(ID_VIEW_BROWSE);
    bind_pane(ID_VIEW_STATUS_BAR);
    for (const ToolBarDef &def : kMainToolBars)
        bind_pane(def.id);
}

// Each posts its message, so that the command runs after the menu has closed, not inside its
// tracking.
void CMainFrame::BindDebugCommands()
{
    for (const DebugCommand &command : kDebugCommands) {
        CommandHandler handler{command.id, [this, &command] { PostDebugCommand(*command.message); },
                               [this, &command] { return command.state(m_debug).enabled; }};
        if (Commands_Find(command.id)->ButtonToggles())
            handler.checked = [this, &command] { return command.state(m_debug).checked; };
        Commands_Bind(*this, {handler});
        Bind(*command.message, [this, &command](wxCommandEvent &) { command.run(m_debug); });
    }
}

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
                                   .FloatingSize(kBrowseBarWidth, kBrowseBarFloatingHeight)
                                   .Hide());
    if (wxGetApp().BrowseBarVisible())
        m_aui.GetPane(kBrowsePane).Show();
    return true;
}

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

void CMainFrame::RefreshMenuBar()
{
    if (m_pMainFrame && m_pMainFrame->GetMenuBar())
        m_pMainFrame->GetMenuBar()->Refresh();
}

bool CMainFrame::IsPaneShown(const char *name)
{
    wxAuiPaneInfo &pane = m_aui.GetPane(name);
    return pane.IsOk() && pane.IsShown();
}

// ---- tool panes

// A tool window's caption button closes the window as its command does, not only hides the
// pane: the command then opens it again. Closed once the docking manager is done with the click.
void CMainFrame::OnPaneClose(wxAuiManagerEvent &event)
{
    auto *pane = dynamic_cast<CToolPane *>(event.GetPane()->window);
    if (!pane) {
        event.Skip();
        return;
    }
    event.Veto();
    pane->CallAfter([pane] { pane->Close(); });
}

// A double click on a docked tool window's caption floats the window where it stood. The
// docking manager draws the captions on the frame and floats a pane only when it is dragged.
void CMainFrame::OnCaptionDoubleClick(wxMouseEvent &event)
{
    const int caption = m_aui.GetArtProvider()->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
    wxAuiPaneInfoArray &panes = m_aui.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i) {
        wxAuiPaneInfo &info = panes.Item(i);
        const wxRect window = info.window ? info.window->GetRect() : wxRect();
        const wxRect bar(window.x, window.y - caption, window.width, caption);
        if (!dynamic_cast<CToolPane *>(info.window) || !info.IsDocked() || !info.IsShown() ||
            !bar.Contains(event.GetPosition()))
            continue;
        info.Float().FloatingPosition(ClientToScreen(bar.GetPosition()));
        m_aui.Update();
        return;
    }
    event.Skip();
}

void CMainFrame::ShowPaneMenuBar(wxMenuBar *bar)
{
    if (!bar) {
        wxAuiMDIChildFrame *child = GetActiveChild();
        SetChildMenuBar(child && child->GetMenuBar() ? child : nullptr);
        return;
    }
    SetMenuBar(bar);
}

wxMenuBar *CMainFrame::MenuBarOf(MenuKind kind)
{
    std::unique_ptr<wxMenuBar> &bar = m_kindBars[static_cast<size_t>(kind)];
    if (!bar)
        bar.reset(MainMenu_CreateMenuBar(kind));
    return bar.get();
}

void CMainFrame::SetMenuBar(wxMenuBar *bar)
{
    if (m_menus) {
        m_menus->Show(bar);
        return;
    }
    wxDocParentFrameAny<wxAuiMDIParentFrame>::SetMenuBar(bar);
    if (bar)
        m_menus = std::make_unique<MenuSwitch>(*bar);
}

// While the focus is in a tool pane, the pane (its view first) gets the commands of the menus
// and bars before the frame, as the active document window gets them otherwise.
bool CMainFrame::ProcessEvent(wxEvent &event)
{
    CToolPane *pane = CToolPane::Focused();
    const wxEventType type = event.GetEventType();
    if (!pane || !event.IsCommandEvent() || type == wxEVT_CHILD_FOCUS)
        return wxDocParentFrameAny<wxAuiMDIParentFrame>::ProcessEvent(event);
    if (m_paneEvent == &event)
        return false;  // on its way up from the pane: the frame takes it below
    auto *source = dynamic_cast<wxWindow *>(event.GetEventObject());
    if (!source || (source != pane && !pane->IsDescendant(source))) {
        m_paneEvent = &event;
        const bool done = pane->GetEventHandler()->ProcessEvent(event);
        m_paneEvent = nullptr;
        if (done)
            return true;
    }
    return wxEvtHandler::ProcessEvent(event);
}

// ---- documents and auto-save

DocID *CMainFrame::GetDocID(CEditorDoc *doc)
{
    KS_ASSERT(doc);
    DocID *id = m_docs.Add(doc);
    Xref_AddDoc(doc);
    return id;
}

void CMainFrame::ReleaseDocID(DocID *id)
{
    if (!id)
        return;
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
    wxQueueEvent(this, new wxCommandEvent(type));
}

void CMainFrame::OnDebugCancel(wxThreadEvent &event)
{
    Debug_ReportLocalExit(event.GetExtraLong());
    m_debug.Cancel();
}

void CMainFrame::OnDebugOutput(wxThreadEvent &event)
{
    if (!Output_IsVisible())
        Output_ShowTabOnIdle(1);
    Output_QueueDebugText(event.GetPayload<std::string>());
}

// Status-bar panes get no update events of their own: the frame shows the RUN pane at idle.
void CMainFrame::RefreshRunPane()
{
    m_statusBar->ShowRunPane(m_debug.UpdateStop().enabled);
}

// ---- File New and recent files

MenuEntries CMainFrame::BuildFileNewEntries() const
{
    std::vector<std::string> types;
    for (PluginID *plugin = PluginID::First(); plugin; plugin = plugin->next)
        types.emplace_back(plugin->TypeName());
    return FileNew_BuildMenu(wxGetApp().NewFileMode(), types);
}

void CMainFrame::UpdateFileNewMenu(FilledLists &lists)
{
    MenuEntries entries = BuildFileNewEntries();
    if (entries == lists.file_new)
        return;
    wxMenu *menu = MainMenu_FileNewMenu(GetMenuBar());
    MainMenu_ReplaceItems(menu, 0, menu->GetMenuItemCount(), entries);
    lists.file_new = std::move(entries);
}

void CMainFrame::UpdateRecentFileMenu(FilledLists &lists)
{
    std::vector<std::string> texts = wxGetApp().RecentMenuTexts();
    if (texts == lists.recent)
        return;
    wxMenu *file = GetMenuBar()->GetMenu(0);
    size_t first = 0;
    file->FindChildItem(ID_RECENT_FIRST, &first);
    // Counted in the bar: a bar shown again keeps the items it was given before.
    MainMenu_ReplaceItems(file, first,
                          MainMenu_CountIds(file, first, ID_RECENT_FIRST, ID_RECENT_LAST),
                          Mru_BuildMenu(texts));
    // The placeholder of an empty list is shown disabled before any menu update pass.
    file->Enable(ID_RECENT_FIRST, !texts.empty());
    lists.recent = std::move(texts);
}

// The caption names the active window after the product title: a tool window by its own
// caption, a document by its name, marked while a file of the user's is modified (an
// explorer's document only says that it must be asked before it closes).
void CMainFrame::UpdateCaption()
{
    wxString caption = m_productTitle;
    wxView *view = GetDocumentManager()->GetCurrentView();
    wxDocument *doc = view ? view->GetDocument() : nullptr;
    if (auto *pane = view ? dynamic_cast<CToolPane *>(view->GetFrame()) : nullptr)
        caption += " - " + pane->GetTitle();
    else if (auto *prog = dynamic_cast<CProgDoc *>(doc))
        caption += " - " + prog->MarkTitleModified();
    else if (doc)
        caption += " - " + doc->GetUserReadableName() +
                   (dynamic_cast<CEditorDoc *>(doc) && doc->IsModified() ? " *" : "");
    if (GetTitle() != caption)
        SetTitle(caption);
}

// The shown menus change with the active window; the File New and recent-file items of each
// bar's menus are brought up to date when they show, filled anew only where the lists changed
// meanwhile.
void CMainFrame::UpdateFileMenu()
{
    if (FilledLists *lists = ShownBarLists()) {
        UpdateFileNewMenu(*lists);
        UpdateRecentFileMenu(*lists);
    }
}

// Kept as the bar's client data: a closed window's bar may be followed by a new one at the
// same address, which starts without.
CMainFrame::FilledLists *CMainFrame::ShownBarLists()
{
    wxMenuBar *bar = ShownMenus();
    if (!bar)
        return nullptr;
    auto *lists = static_cast<FilledLists *>(bar->GetClientData());
    if (!lists) {
        lists = m_filledLists.emplace_back(std::make_unique<FilledLists>()).get();
        bar->SetClientData(lists);
    }
    return lists;
}

// The last document window takes the keyboard with it as it closes, and the frame's own keys
// (Ctrl+N) stop with it: the frame takes the keyboard then, and only then.
void CMainFrame::KeepKeysAfterLastDocument()
{
    const bool documents = GetNotebook()->GetPageCount() > 0;
    if (std::exchange(m_hadDocuments, documents) && !documents && !wxWindow::FindFocus())
        SetFocus();
}

void CMainFrame::OnIdle(wxIdleEvent &event)
{
    UpdateFileMenu();
    UpdateCaption();
    RefreshRunPane();
    KeepKeysAfterLastDocument();
    event.Skip();
}

void CMainFrame::ShowFileNewPopup()
{
    wxMenu menu;
    MainMenu_ReplaceItems(&menu, 0, 0, BuildFileNewEntries());
    wxPoint at = ScreenToClient(wxGetMousePosition());
    if (!GetClientRect().Contains(at))
        at = wxPoint(GetClientSize().x / 2, GetClientSize().y / 2);
    PopupMenu(&menu, at);
}

void CMainFrame::OnFileNew(wxCommandEvent &event)
{
    std::vector<PluginID *> plugins;
    for (PluginID *plugin = PluginID::First(); plugin; plugin = plugin->next)
        plugins.push_back(plugin);
    CKsApp &app = wxGetApp();
    const int current = app.NewFileMode();
    const FileNewChoice choice =
        FileNew_Decode(KsCommandNumber(event.GetId()), current, plugins.size());
    switch (choice.kind) {
    case FileNewChoice::Mode:
        // Another mode is the new-file mode only while its document is created.
        app.SetNewFileMode(choice.mode);
        CProgDoc::OpenByPath(nullptr, true);
        app.SetNewFileMode(current);
        break;
    case FileNewChoice::Plugin: plugins[choice.plugin]->OpenDocument(nullptr, nullptr); break;
    case FileNewChoice::None: break;
    }
}

// ---- other commands

void CMainFrame::DoGiveHelp(const wxString &text, bool show)
{
    if (m_statusBar)
        m_statusBar->GiveHelp(text, show);
}

void CMainFrame::FocusFindBox()
{
    if (wxWindow *find = m_editBar ? m_editBar->FindWindow(ID_EDIT_FIND_BOX) : nullptr)
        find->SetFocus();
}

void CMainFrame::ShowAppProperties()
{
    PropertiesSheet_Run(this, "Kestrel IDE", kAppPropertiesPages);
    for (wxDocument *doc : GetDocumentManager()->GetDocumentsVector())
        if (auto *prog = dynamic_cast<CProgDoc *>(doc))
            prog->ApplyDocConfig();
}

void CMainFrame::EditBreakpoints()
{
    BreakpointChoice choice;
    if (Breakpoints_Run(this, choice) != kBreakpointsGoTo)
        return;
    // A file that cannot be opened or a segment without a node ends the command quietly.
    CProgDoc *doc = CProgDoc::FindByName(choice.file);
    if (!doc && CProgDoc::OpenByPath(choice.file.c_str(), true))
        doc = CProgDoc::FindByName(choice.file);
    if (!doc)
        return;
    if (XrefSegment *segment = Xref_SelectSegment(doc, choice.segment))
        doc->GoToProgLine(segment->FirstProgLine(), choice.line, false, true);
}

void CMainFrame::RemoveBreakpoints()
{
    for (wxDocument *doc : GetDocumentManager()->GetDocumentsVector())
        if (auto *prog = dynamic_cast<CProgDoc *>(doc))
            prog->ClearBreakpoints();
    wxGetApp().RemoveAllBreakpoints();
}

void CMainFrame::TogglePane(int id)
{
    if (id == ID_VIEW_STATUS_BAR) {
        m_statusBar->Show(!m_statusBar->IsShown());
        SendSizeEvent();
        return;
    }
    wxAuiPaneInfo &pane = m_aui.GetPane(PaneName(id));
    pane.Show(!pane.IsShown());
    m_aui.Update();
}

bool CMainFrame::IsPaneOn(int id)
{
    return id == ID_VIEW_STATUS_BAR ? m_statusBar->IsShown() : IsPaneShown(PaneName(id));
}

// The topic of the active window's kind: the menus shown are that window's.
void CMainFrame::ShowWindowHelp()
{
    wxGetApp().WinHelp(HELP_ID_BASE + MainMenu_HelpResource(ShownMenus()));
}

// A window picked in context-help mode that has no topic of its own.
void CMainFrame::OnHelpRequest(wxHelpEvent &)
{
    ShowWindowHelp();
}

// ---- keys and tool-bar clicks

void CMainFrame::OnCharHook(wxKeyEvent &event)
{
    // F10 steps over; the desktop would otherwise open the menu bar.
    if (event.GetKeyCode() == WXK_F10 && event.GetModifiers() == wxMOD_NONE) {
        PostDebugCommand(KS_EVT_DEBUG_STEP_OVER);
        return;
    }
    // The desktop sends no help event for F1. The focused pane or view gives its own topic
    // first; the frame's request comes after it and is then dropped (see AppHelp).
    if (event.GetKeyCode() == WXK_F1 && event.GetModifiers() == wxMOD_NONE)
        CallAfter(&CMainFrame::ShowWindowHelp);
    if (event.GetKeyCode() == WXK_F1 && event.GetModifiers() == wxMOD_SHIFT) {
        CallAfter([this] { wxContextHelp help(this); });
        return;
    }
    event.Skip();
}

void CMainFrame::OnToolBarRightClick(wxAuiToolBarEvent &)
{
    // At the mouse: the event's point is not in the bar's coordinates over its controls.
    std::unique_ptr<wxMenu> menu(MainMenu_CreateToolBarsMenu());
    PopupMenu(menu.get());
}

// ---- closing

// The toolkit reports passing sizes while a window is shown or maximised (a tiny one right
// after showing); only a size that stays for a moment is taken as the normal rectangle.
void CMainFrame::OnGeometry(wxEvent &event)
{
    m_settleTimer.StartOnce(kSettleMilliseconds);
    event.Skip();
}

void CMainFrame::OnGeometrySettled(wxTimerEvent &)
{
    // A window manager may place the new window by its own rule, whatever place the hidden
    // window asked for: once shown, the stored place is asked for again.
    if (IsShown() && m_storedPlace) {
        const wxPoint asked = *std::exchange(m_storedPlace, std::nullopt);
        if (!IsMaximized() && GetPosition() != asked) {
            Move(asked);
            return;
        }
    }
    if (IsShown() && !IsMaximized() && !IsIconized())
        m_normalRect = GetRect();
    if (IsShown() && !m_toolWindowsReopened)
        ReopenToolWindows();
}

void CMainFrame::CapturePlacement()
{
    WindowPlacement_Capture(this, m_normalRect, CfgWindow_MainFrame);
}

void CMainFrame::OnClose(wxCloseEvent &event)
{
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
            "Debug Session Still Active", MsgBox_YesNo | MsgBox_IconQuestion | MsgBox_DefButton2);
        if (!m_debug.ConfirmClose(answer == MsgBox_IdYes)) {
            event.Veto();
            return;
        }
    }
    if (can_veto && SrvConn::CancelAll(this)) {
        event.Veto();
        return;
    }
    wxGetApp().SetBrowseBarVisible(IsPaneShown(kBrowsePane));
    CModelessDlg::CloseAll();
    CToolPane::SetIdeEnding(true);
    const bool cleared = GetDocumentManager()->Clear(!can_veto);
    CToolPane::SetIdeEnding(false);
    if (!cleared) {
        event.Veto();
        return;
    }
    m_timer.Stop();
    m_settleTimer.Stop();
    CapturePlacement();
    Destroy();
}
