/*
 * Starts the IDE, owns its settings, document manager and program template, and takes it down
 * again. OnInit reads the command line, then the settings, then builds the document templates and
 * last the main window, since each step uses what the one before it set up. While the program
 * runs, FilterEvent sees events before the windows do, and idle time moves queued output to the
 * output window. The windows reach all this through the Workbench interface, whose calls are
 * passed on to the main frame or to the settings held here. OnExit saves first and then frees the
 * documents before the plug-ins.
 */
#include "app/ui/CKsApp.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include <wx/aboutdlg.h>
#include <wx/cmdline.h>
#include <wx/dnd.h>
#include <wx/docview.h>
#include <wx/textentry.h>
#include <wx/utils.h>

#include "app/ui/AppIcon.h"
#include "app/ui/CKsStatusBar.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CSplashWnd.h"
#include "app/ui/FeatureLinks.h"
#include "app/ui/MainMenu.h"
#include "app/ui/PropServerPage.h"
#include "app/ui/PropertiesSheet.h"
#include "app/ui/SessionEnd.h"
#include "banner.h"
#include "debug/ui/CCallstackDoc.h"
#include "debug/ui/CVariableDoc.h"
#include "dialog/ui/DlgEditDoc.h"
#include "editor/ui/CEditorDoc.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CProgDoc.h"
#include "editor/ui/Output.h"
#include "editor/ui/SessionRestore.h"
#include "explore/ui/Explore.h"
#include "platform/Diag.h"
#include "platform/SysUtil.h"
#include "server/ui/SrvWnd.h"
#include "shell/CfgBreakpoints.h"
#include "shell/CfgExplore.h"
#include "shell/CfgMruFiles.h"
#include "shell/ClipboardKeys.h"
#include "shell/Config.h"
#include "shell/HistoryList.h"
#include "shell/ui/AppHelp.h"
#include "shell/ui/CommandHandlers.h"
#include "shell/ui/CommandTable.h"
#include "shell/ui/DialogFocus.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/MsgBoxSink.h"
#include "shell/ui/PageSetup.h"
#include "shell/ui/PluginID.h"

namespace {

constexpr const char *kOldProfile = "Software\\Brenholt\\QX Kestrel Development Environment";
constexpr const char *kWindowPositions = "WindowPositions";
constexpr int kDebugTab = 1;

// The document manager keeps no recent-file list of its own (the IDE keeps one), and a file
// of any name opens as a program document. It hands each command to the active view first;
// a view's command that no view handled is disabled, as when no view is active.
class KsDocManager : public wxDocManager {
public:
    wxFileHistory *OnCreateFileHistory() override { return nullptr; }
    wxDocTemplate *FindTemplateForPath(const wxString &path) override
    {
        wxDocTemplate *found = wxDocManager::FindTemplateForPath(path);
        return found ? found : wxGetApp().ProgramTemplate();
    }

    // Must run once per manager, before any window asks for command states. The handler sits on
    // the manager itself, so it is reached only after the active view has let the event pass.
    void DisableUnhandledViewCommands()
    {
        const auto disable = [](wxUpdateUIEvent &event) { event.Enable(false); };
        // An id may stand in the table more than once. The handler is bound only for the entry
        // that Commands_Find returns, so each id gets one handler at most.
        for (const CommandDef &command : Commands_All())
            if (command.view && Commands_Find(command.id) == &command)
                Bind(wxEVT_UPDATE_UI, disable, command.id);
    }
};

// Open goes to an open explorer's window list, or opens the first explorer.
void OpenFile()
{
    if (Explore_CountWindows() > 0)
        Explore_WindowMenu(CMainFrame::Get());
    else
        Explore_Open();
}

class FileDropTarget : public wxFileDropTarget {
public:
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString &files) override
    {
        for (const wxString &file : files)
            CProgDoc::OpenByPath(file.utf8_str().data(), true);
        return true;
    }
};

// Key-down events carry letters as capitals whether or not Shift is held, so the capital alone is
// enough here. Keys without a case become Other, and the modifiers are passed to MapClipboardKey
// separately.
EditKey ToEditKey(int code)
{
    switch (code) {
    case WXK_INSERT: return EditKey::Insert;
    case WXK_DELETE: return EditKey::Delete;
    case WXK_BACK: return EditKey::Backspace;
    case 'C': return EditKey::C;
    case 'V': return EditKey::V;
    case 'X': return EditKey::X;
    case 'Z': return EditKey::Z;
    default: return EditKey::Other;
    }
}

bool IsModifierKey(int code)
{
    return code == WXK_SHIFT || code == WXK_CONTROL || code == WXK_RAW_CONTROL || code == WXK_ALT ||
           code == WXK_CAPITAL;
}

// None leaves the control untouched; FilterEvent has already turned that case away.
void RunClipboardOp(wxTextEntry *edit, ClipboardOp op)
{
    switch (op) {
    case ClipboardOp::Copy: edit->Copy(); break;
    case ClipboardOp::Paste: edit->Paste(); break;
    case ClipboardOp::Cut: edit->Cut(); break;
    case ClipboardOp::Undo: edit->Undo(); break;
    case ClipboardOp::None: break;
    }
}

// The toolkit's own assertions are logged; they never stop the IDE with a dialog.
void LogToolkitAssert(const wxString &file, int line, const wxString &func, const wxString &cond,
                      const wxString &msg)
{
    Diag_Trace('S', 0, "wxWidgets assertion \"%s\" failed in %s(): %s (%s:%d)",
               cond.utf8_str().data(), func.utf8_str().data(), msg.utf8_str().data(),
               file.utf8_str().data(), line);
}

}  // namespace

// The persistent state the application owns from start-up to exit.
struct CKsApp::Settings {
    Config master;
    CfgMruFiles recent;
    CfgBreakpoints breakpoints;
    CfgExplore explore;
    HistoryList findHistory{"FindHistory"};
    HistoryList replaceHistory{"ReplaceHistory"};
};

// The settings object exists before the workbench is installed, so a window that asks for the
// settings through it finds them, though they hold no loaded values until LoadSettings has run.
CKsApp::CKsApp() : m_settings(std::make_unique<Settings>())
{
    m_settings->master.SetPersistent(true);
    Workbench::Install(this);
}

// Takes the workbench pointer back before the members go, so that nothing reaches a half-destroyed
// application through it.
CKsApp::~CKsApp()
{
    Workbench::Install(nullptr);
}

// Both programs that hold the application (kestide and the gui tests' one) make its object.
CKsApp &wxGetApp()
{
    // The cast is unchecked: the program's application object must be a CKsApp or derive from it,
    // and must already exist.
    return *static_cast<CKsApp *>(wxApp::GetInstance());
}

// ---- start-up

bool CKsApp::OnInit()
{
    // The services come before ServicesReady, because a derived application relies on them in its
    // override. No window has been made at this point.
    MsgBoxSink_Install();
    SrvWnd_Install();
    FeatureLinks_Install();
    ServicesReady();
    wxSetAssertHandler(LogToolkitAssert);
    // Has to precede InitDiagnostics and LoadSettings, which read the settings. Otherwise a first
    // start after the move would read a profile that is still empty.
    MigrateProfile();
    m_productTitle = "Kestrel IDE";
    SetAppDisplayName(m_productTitle);
    SetVendorName("Vandrell");
    SetAppName("Kestrel Development Environment");
    // The base class parses the command line here and calls OnInitCmdLine and OnCmdLineParsed,
    // which fill m_files. The test for the splash window below depends on that. A false, as after
    // a bad option or a help request, ends the program before any window is made.
    if (!wxApp::OnInit())  // the command line
        return false;
    // With files to open there is no splash window. m_splashShown stays true after the window has
    // gone, so it tells that one was made, not that one is visible.
    if (m_files.empty()) {
        m_splash = new CSplashWnd(nullptr);
        m_splashShown = true;
    }
    InitDiagnostics();
    Sys_InitCharsetMaps();
    LoadSettings();
    // The main frame takes the document manager in its Create, so the manager and the templates
    // must exist before it.
    CreateProgramTemplate();
    Callstack_InitTemplate();
    Variables_InitTemplate();

    auto *frame = new CMainFrame;
    // A frame whose Create failed is still a wxWidgets window, so it is released with Destroy and
    // not with delete.
    if (!frame->Create(m_docManager, m_productTitle)) {
        frame->Destroy();
        return false;
    }
    SetTopWindow(frame);
    PropServerPage_Register();
    PluginID::Initialize();
    DlgEdit_InstallHost();
    // The frame owns the drop target from here on and deletes it.
    frame->SetDropTarget(new FileDropTarget);

    SessionEnd_Install(*this);
    Bind(wxEVT_IDLE, &CKsApp::OnIdle, this);
    // Each entry pairs a command with its action. The explorer entry has a second function that
    // tells when the command is enabled: while fewer than Explore_MaxWindows explorers are open.
    Commands_Bind(*this, {
                             {ID_FILE_NEW, [] { CMainFrame::Get()->ShowFileNewPopup(); }},
                             {ID_FILE_OPEN, [] { OpenFile(); }},
                             {ID_FILE_PAGE_SETUP, [] { PageSetup_Run(CMainFrame::Get()); }},
                             {ID_FILE_PRINT_SETUP, [] { PageSetup_RunPrinter(CMainFrame::Get()); }},
                             {ID_EXPLORE_NEW, Explore_Open,
                              [] { return Explore_CountWindows() < Explore_MaxWindows; }},
                             {ID_APP_ABOUT, [this] { ShowAbout(); }},
                         });
    // The ranges of the recent files and of the open explorers.
    Bind(wxEVT_MENU, &CKsApp::OnRecentFile, this, ID_RECENT_FIRST, ID_RECENT_LAST);
    Bind(wxEVT_UPDATE_UI, &CKsApp::OnUpdateRecentFile, this, ID_RECENT_FIRST, ID_RECENT_LAST);
    Bind(wxEVT_MENU, &CKsApp::OnExplorerWindow, this, ID_EXPLORE_WINDOW_FIRST,
         ID_EXPLORE_WINDOW_LAST);

    // The files open while the frame is still hidden, so it first appears with its documents in
    // place.
    OpenCommandLineFiles();
    frame->Show();
    frame->Update();
    // From here on FilterEvent lets keys through; until now it swallowed all but the modifier
    // keys.
    m_started = true;
    // Put off until the event loop runs, so the offer comes after OnInit has returned and the main
    // window is up.
    CallAfter([] { SessionRestore_OfferUntitled(); });
    Started(*frame);
    return true;
}

// The base class adds its standard options first. The file parameter may be absent or repeated, so
// several files can be opened by one command.
void CKsApp::OnInitCmdLine(wxCmdLineParser &parser)
{
    wxApp::OnInitCmdLine(parser);
    parser.AddParam("file", wxCMD_LINE_VAL_STRING,
                    wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE);
}

// The names are only collected here, since neither the templates nor the main window exist yet.
// OpenCommandLineFiles uses them later.
bool CKsApp::OnCmdLineParsed(wxCmdLineParser &parser)
{
    for (size_t i = 0; i < parser.GetParamCount(); ++i)
        m_files.push_back(parser.GetParam(i));
    return wxApp::OnCmdLineParsed(parser);
}

// A profile of the former maker moves to the current one, once; it is deleted only after a
// complete copy, so a failed copy loses nothing.
void CKsApp::MigrateProfile()
{
    // The current root is created even when there is no old profile. If the copy fails, the old
    // key remains and the next start tries again.
    SettingsStore &user = SettingsStore::Hive(SettingsHive::CurrentUser);
    if (!user.KeyExists(Cfg_ProfileRoot))
        user.CreateKey(Cfg_ProfileRoot);
    if (!user.KeyExists(kOldProfile))
        return;
    if (Sys_RegCopyTree(SettingsHive::CurrentUser, kOldProfile, SettingsHive::CurrentUser,
                        Cfg_ProfileRoot) == SettingsStatus::Ok)
        Sys_RegDeleteTree(SettingsHive::CurrentUser, kOldProfile);
}

void CKsApp::InitDiagnostics()
{
    const std::string flags = Cfg_GetString("Diagnostics", "LogFlags");
    const std::string log_file = Cfg_GetString("Diagnostics", "LogFile");
    // Without a file name no file is opened and Diag_Init gets a null log.
    std::FILE *log = log_file.empty() ? nullptr : Diag_OpenTraceFile(log_file.c_str());
    Diag_Init(flags.c_str(), log);
}

void CKsApp::LoadSettings()
{
    const wxSize screen = wxGetDisplaySize();
    // The screen size goes along with the load of the master settings, so it must be known before
    // they are read.
    m_settings->master.Load({screen.x, screen.y});
    m_settings->recent.Load();
    m_settings->breakpoints.Load();
    m_settings->explore.Load();
    m_settings->findHistory.Load();
    m_settings->replaceHistory.Load();
}

void CKsApp::CreateProgramTemplate()
{
    auto *manager = new KsDocManager;
    manager->DisableUnhandledViewCommands();
    m_docManager = manager;
    // The template registers itself with the manager, which also deletes it. m_progTemplate is a
    // plain pointer for ProgramTemplate and for files that match no template, and must not be
    // deleted separately.
    m_progTemplate =
        new wxDocTemplate(m_docManager, "Kestrel Programs (*.prog)", "*.prog", "", "prog", "Prog",
                          "Kestrel Program", wxCLASSINFO(CProgDoc), wxCLASSINFO(CEditorView));
}

void CKsApp::OpenCommandLineFiles()
{
    for (const wxString &file : m_files)
        CProgDoc::OpenByPath(file.utf8_str().data(), true);
}

// ---- exit

void CKsApp::SaveSettings()
{
    {
        // The other settings parts are written when the user changes them.
        CfgWriteBatch batch;
        m_settings->master.windowPositions.Save();
        m_settings->recent.Save();
        m_settings->breakpoints.Save();
        m_settings->explore.Save();
        m_settings->findHistory.Save();
        m_settings->replaceHistory.Save();
    }
    // The batch object has gone out of scope with the block above, so the report comes after it
    // has ended.
    Config_ReportLockedProfile();
}

// The order matters. The settings are saved while the documents and their windows still exist,
// pending windows go before the manager they call, and the manager takes the documents with it
// before the plug-ins are unloaded.
int CKsApp::OnExit()
{
    SrvWnd_Uninstall();
    SaveSettings();
    // Windows still waiting to be destroyed reach the document manager as they go.
    DeletePendingObjects();
    delete m_docManager;
    m_docManager = nullptr;
    PluginID::UnloadAll();  // after the documents, which may hold the plug-ins' objects
    FeatureLinks_Remove();
    return wxApp::OnExit();
}

// ---- idle time and keys

void CKsApp::OnIdle(wxIdleEvent &event)
{
    // The whole queue is taken and appended in one call. The busy cursor appears only from
    // kBusyLines lines upwards and ends with this block, once the text has been added.
    if (m_pendingOutput.HasText()) {
        std::unique_ptr<wxBusyCursor> busy;
        if (m_pendingOutput.LineCount() >= PendingOutput::kBusyLines)
            busy = std::make_unique<wxBusyCursor>();
        Output_AppendText(kDebugTab, m_pendingOutput.Take().c_str(), 0);
    }
    // A negative number means that no tab was asked for. The tab is shown after the append, so it
    // opens with the new text already in it.
    const int tab = m_pendingOutput.TakeShowTab();
    if (tab >= 0)
        Output_ShowTab(tab);
    AppHelp_OnIdle();
    event.Skip();
}

// Event_Skip lets an event go on its normal way and Event_Processed stops it here. The dialog
// focus filter sees every event first, before the tests for keys return early.
int CKsApp::FilterEvent(wxEvent &event)
{
    DialogFocus_Filter(event);
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_KEY_DOWN && type != wxEVT_KEY_UP)
        return Event_Skip;
    auto &key = static_cast<wxKeyEvent &>(event);
    if (IsModifierKey(key.GetKeyCode()))
        return Event_Skip;
    // Keys wait until the main window is up, and do not disturb a drag.
    if (!m_started || wxWindow::GetCapture())
        return Event_Processed;
    if (type != wxEVT_KEY_DOWN)
        return Event_Skip;
    const ClipboardOp op = MapClipboardKey(ToEditKey(key.GetKeyCode()), key.RawControlDown(),
                                           key.ShiftDown(), key.AltDown());
    // The window that got the key may be of any class. Only one that is also a text entry has the
    // clipboard calls; for the others the key goes on unchanged.
    auto *edit = dynamic_cast<wxTextEntry *>(event.GetEventObject());
    if (op == ClipboardOp::None || !edit)
        return Event_Skip;
    RunClipboardOp(edit, op);
    // Stops the key, so that the control does not carry out the same operation a second time.
    return Event_Processed;
}

// ---- settings the windows use

Config &CKsApp::MasterConfig()
{
    return m_settings->master;
}

HistoryList &CKsApp::FindHistory()
{
    return m_settings->findHistory;
}

HistoryList &CKsApp::ReplaceHistory()
{
    return m_settings->replaceHistory;
}

CfgMruFiles &CKsApp::RecentFiles()
{
    return m_settings->recent;
}

CfgBreakpoints &CKsApp::Breakpoints()
{
    return m_settings->breakpoints;
}

CfgExplore &CKsApp::ExploreSettings()
{
    return m_settings->explore;
}

void CKsApp::AddRecentFile(const std::string &path)
{
    m_settings->recent.AddItem(std::make_unique<CfgMruItem>(path));
}

// The texts come in list order from index 0, and OnRecentFile turns a command id back into the
// same index. The order here and the order of the menu ids must therefore stay alike.
std::vector<std::string> CKsApp::RecentMenuTexts()
{
    wxWindow *measurer = GetTopWindow();
    const DirTextMeasure measure = [measurer](const std::string &text) {
        // Before there is a main window to measure with, a text counts as 8 pixels a byte, so one
        // of 10 bytes is taken as 80 wide.
        return measurer ? measurer->GetTextExtent(wxString::FromUTF8(text)).GetWidth()
                        : static_cast<int>(text.size()) * 8;
    };
    std::vector<std::string> texts;
    for (int n = 0; n < m_settings->recent.Count(); ++n)
        texts.push_back(m_settings->recent.GetItem(n).GetMenuText(measure));
    return texts;
}

int CKsApp::NewFileMode() const
{
    return m_settings->master.general.newFileMode;
}

void CKsApp::SetNewFileMode(int mode)
{
    m_settings->master.general.newFileMode = mode;
}

void CKsApp::RemoveAllBreakpoints()
{
    m_settings->breakpoints.RemoveAll();
    m_settings->breakpoints.SetModified(true);  // saved, and sent again to the runtime
}

bool CKsApp::BrowseBarVisible() const
{
    // True goes into the call as the starting value, so the bar counts as visible unless the
    // setting says otherwise.
    bool visible = true;
    Cfg_GetBool(kWindowPositions, "BrowseBarVisible", visible);
    return visible;
}

void CKsApp::SetBrowseBarVisible(bool visible)
{
    Cfg_WriteBoolTrueFalse(kWindowPositions, "BrowseBarVisible", visible);
}

void CKsApp::WinHelp(unsigned long context)
{
    AppHelp_WinHelp(context);
}

void CKsApp::CallKeywordHelp(const std::string &word)
{
    AppHelp_CallKeywordHelp(word.c_str());
}

// ---- the workbench

wxAuiMDIParentFrame *CKsApp::MainFrame()
{
    return CMainFrame::Get();
}

StatusBar *CKsApp::Status()
{
    // Null while there is no main frame, so callers must test the result during start-up and exit.
    return CMainFrame::Get() ? CMainFrame::GetKsStatusBar() : nullptr;
}

wxMenuBar *CKsApp::MenuBarOf(MenuKind kind)
{
    return CMainFrame::Get() ? CMainFrame::Get()->MenuBarOf(kind) : nullptr;
}

void CKsApp::RefreshMenuBar()
{
    CMainFrame::RefreshMenuBar();
}

void CKsApp::ShowPaneMenuBar(wxMenuBar *bar)
{
    if (CMainFrame *frame = CMainFrame::Get())
        frame->ShowPaneMenuBar(bar);
}

// Gives null for a document that is not a CEditorDoc, and for any document while there is no main
// frame.
DocID *CKsApp::AddDocument(wxDocument *doc)
{
    CMainFrame *frame = CMainFrame::Get();
    auto *editor_doc = dynamic_cast<CEditorDoc *>(doc);
    return frame && editor_doc ? frame->GetDocID(editor_doc) : nullptr;
}

void CKsApp::ReleaseDocument(DocID *id)
{
    if (CMainFrame *frame = CMainFrame::Get())
        frame->ReleaseDocID(id);
}

int CKsApp::ShowProperties(const std::string &title, Config &config, unsigned page_mask)
{
    return PropertiesSheet_Run(CMainFrame::Get(), title.c_str(), config, page_mask);
}

void CKsApp::CloseSplash()
{
    // A top-level window is destroyed with a delay, so m_splash is not cleared here; SplashGone
    // does that when the window really goes.
    if (m_splash)
        m_splash->Destroy();
}

// ---- application commands

void CKsApp::OnRecentFile(wxCommandEvent &event)
{
    // The distance from the first id is the list index: ID_RECENT_FIRST + 2 opens item 2, the
    // third in the list. An id beyond the end of the list does nothing.
    const int n = event.GetId() - ID_RECENT_FIRST;
    if (n < m_settings->recent.Count())
        CProgDoc::OpenByPath(m_settings->recent.GetItem(n).FileName().c_str(), true);
}

void CKsApp::OnUpdateRecentFile(wxUpdateUIEvent &event)
{
    event.Enable(m_settings->recent.Count() > 0);
}

void CKsApp::OnExplorerWindow(wxCommandEvent &event)
{
    Explore_ActivateWindow(event.GetId() - ID_EXPLORE_WINDOW_FIRST);
}

void CKsApp::ShowAbout()
{
    wxAboutDialogInfo info;
    info.SetName(m_productTitle);
    info.SetVersion(kest_version);
    info.SetDescription("Development environment for business BASIC programs");
    info.SetIcon(AppIcon_Bundle().GetIcon(wxSize(64, 64)));
    wxAboutBox(info, CMainFrame::Get());
}
