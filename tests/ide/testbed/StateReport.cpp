#include "StateReport.h"

#include <csignal>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/docview.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "ProbeSupport.h"
#include "Screenshot.h"
#include "app/ui/CBrowseBar.h"
#include "app/ui/CKsStatusBar.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CSplashWnd.h"
#include "app/ui/MainMenu.h"
#include "app/ui/MainToolBars.h"
#include "debug/Callstack.h"
#include "debug/Debugger.h"
#include "debug/Variables.h"
#include "editor/ui/Output.h"
#include "platform/MsgBox.h"
#include "platform/SysUtil.h"
#include "server/SrvQueue.h"
#include "shell/ui/KsIds.h"

namespace {

// How often a probe looks whether the state its next step needs has come.
constexpr int kPollMilliseconds = 10;
constexpr int kMenuGiveUpMilliseconds = 3000;
const wxPoint kFirstMenuItemOffset(24, 10);  // below-right of the mouse: a menu opened there

class RecordingSink final : public MsgBoxSink {
public:
    int Show(const MsgBoxRequest &box) override
    {
        const int result = MsgBox_DefaultResult(box.style);
        std::string line = box.caption + "|" + std::to_string(result) + "|" + box.text;
        for (char &c : line)
            if (c == '\n')
                c = ' ';
        std::lock_guard guard(m_mutex);
        m_lines.push_back(std::move(line));
        return result;
    }
    int ShowForThread(const MsgBoxRequest &box) override { return Show(box); }

    std::vector<std::string> Lines()
    {
        std::lock_guard guard(m_mutex);
        return m_lines;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

RecordingSink g_boxes;
int g_holds = 0;  // probes that keep the report waiting

wxString ReportDirectory()
{
    wxString dir;
    return wxGetEnv("KESTIDE_STATE_REPORT", &dir) ? dir : wxString();
}

// The menu titles of the bar shown, joined with ','.
std::string MenuTitles(wxMenuBar *menus)
{
    std::string titles;
    for (size_t i = 0; i < menus->GetMenuCount(); ++i)
        titles += (i ? "," : "") + menus->GetMenuLabel(i).utf8_string();
    return titles;
}

// The help contents: the number of items, and the pictures of the first book (closed and
// open) and of its first page.
void WriteHelpContents(std::ostream &out, const wxTreeCtrl &contents)
{
    out << "help_items=" << contents.GetCount() << '\n';
    wxTreeItemIdValue cookie;
    const wxTreeItemId book = contents.GetFirstChild(contents.GetRootItem(), cookie);
    if (!book.IsOk())
        return;
    const wxTreeItemId page = contents.GetFirstChild(book, cookie);
    out << "help_images=" << contents.GetItemImage(book) << '/'
        << contents.GetItemImage(book, wxTreeItemIcon_Expanded) << '/'
        << (page.IsOk() ? contents.GetItemImage(page) : -1) << '\n';
}

// The Browse bar's shown tab, and its help contents.
void WriteBrowseTabs(std::ostream &out, wxWindow *browse_bar)
{
    for (wxWindow *child : browse_bar->GetChildren()) {
        auto *tabs = wxDynamicCast(child, wxNotebook);
        if (!tabs)
            continue;
        out << "browse_tab=" << tabs->GetPageText(tabs->GetSelection()).utf8_string() << '\n';
        if (auto *contents = wxDynamicCast(tabs->GetPage(CBrowseBar::TabHelp), wxTreeCtrl))
            WriteHelpContents(out, *contents);
    }
}

// The items of the File > New menu as the bar shows them, joined with '|'.
std::string FileNewItems(wxMenuBar *menus)
{
    std::string items;
    for (const wxMenuItem *item : MainMenu_FileNewMenu(menus)->GetMenuItems())
        items += (items.empty() ? "" : "|") + item->GetItemLabelText().utf8_string();
    return items;
}

// "pictured/buttons": the tool-bar buttons that have a picture.
std::string ToolPictures(CMainFrame *frame)
{
    int buttons = 0, pictured = 0;
    for (const ToolBarDef &def : kMainToolBars) {
        auto *bar = static_cast<wxAuiToolBar *>(frame->Panes().GetPane(def.title).window);
        for (size_t i = 0; i < bar->GetToolCount(); ++i) {
            wxAuiToolBarItem *tool = bar->FindToolByIndex(static_cast<int>(i));
            if (tool->GetKind() != wxITEM_NORMAL && tool->GetKind() != wxITEM_CHECK)
                continue;
            ++buttons;
            pictured += tool->GetBitmapBundle().IsOk();
        }
    }
    return std::to_string(pictured) + "/" + std::to_string(buttons);
}

// Pixels of the splash texts' colours in the picture's right margin: text that ran past it.
int SplashMarginInk()
{
    const wxImage picture = CSplashWnd::Picture().ConvertToImage();
    constexpr int k_text_red = 150;  // the sky's red stays far below, the texts' far above
    int ink = 0;
    for (int x = picture.GetWidth() - CSplashWnd::kRightMargin + 4; x < picture.GetWidth(); ++x)
        for (int y = 0; y < picture.GetHeight(); ++y)
            ink += picture.GetRed(x, y) > k_text_red;
    return ink;
}

// Catches the New command without showing its pop-up.
class NewCommandCatcher : public wxEvtHandler {
public:
    NewCommandCatcher()
    {
        Bind(
            wxEVT_MENU, [this](wxCommandEvent &) { reached = true; }, ID_FILE_NEW);
    }
    bool reached = false;
};

// Ctrl+N typed over the frame, as the user does.
// The catcher stays on the frame until the report is written: on a loaded display the key
// can come through again while a later check lets the toolkit run, and File New's pop-up
// would then wait for a click that never comes.
bool CtrlNReachesFileNew(CMainFrame *frame, NewCommandCatcher &catcher)
{
    frame->PushEventHandler(&catcher);
    frame->SetFocus();
    wxUIActionSimulator typing;
    typing.MouseMove(frame->GetScreenRect().GetPosition() + frame->GetSize() / 2);
    typing.Char('N', wxMOD_CONTROL);
    return WaitUntil([&catcher] { return catcher.reached; });
}

// Catches the tool-bar menu the frame opens on a right-click and, once the display has put it
// up, clicks just below-right of the mouse, where that menu's first item lies when it opens
// at the mouse; a menu opened anywhere else is dismissed by that click. The command the click
// gave is kept, not run.
class ToolBarMenuClicker : public wxEvtHandler {
public:
    ToolBarMenuClicker()
    {
        Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent &event) {
            if (event.IsPopup() && !m_opened) {
                m_opened = true;
                m_click.Start(kPollMilliseconds);
            }
            event.Skip();
        });
        Bind(wxEVT_MENU_CLOSE, [this](wxMenuEvent &event) {
            closed = m_opened;
            event.Skip();
        });
        Bind(wxEVT_MENU, [this](wxCommandEvent &event) { command = event.GetId(); });
        // Timers run inside the menu's own loop, where the report's code waits.
        m_click.Bind(wxEVT_TIMER, [this](wxTimerEvent &) {
            if (!DisplayAtRest())
                return;
            m_click.Stop();
            wxUIActionSimulator mouse;
            mouse.MouseMove(wxGetMousePosition() + kFirstMenuItemOffset);
            mouse.MouseClick();
            m_giveUp.StartOnce(kMenuGiveUpMilliseconds);
        });
        m_giveUp.Bind(wxEVT_TIMER, [](wxTimerEvent &) { wxUIActionSimulator().Char(WXK_ESCAPE); });
    }
    bool closed = false;
    int command = 0;

private:
    bool m_opened = false;
    wxTimer m_click, m_giveUp;
};

// The bar the first item of the Edit bar's right-click menu toggled, as the user reaches it
// next to the mouse; "nothing" when the click missed the menu.
std::string ToolBarMenuFirstItem(CMainFrame *frame)
{
    auto *bar = static_cast<wxAuiToolBar *>(frame->Panes().GetPane("Edit").window);
    const wxRect tool = bar->GetToolRect(ID_EDIT_TOGGLE_BOOKMARK);
    auto *clicker = new ToolBarMenuClicker;
    frame->PushEventHandler(clicker);
    wxUIActionSimulator mouse;
    mouse.MouseMove(bar->ClientToScreen(tool.GetPosition() + tool.GetSize() / 2));
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    WaitUntil([clicker] { return clicker->closed; });
    const int command = clicker->command;
    frame->PopEventHandler(true);
    for (const ToolBarDef &def : kMainToolBars)
        if (def.id == command)
            return def.title;
    return "nothing";
}

// The RUN pane's text as the bar draws it: ellipsised to the field less its margins and, in
// the last field, less the size grip's square.
std::string RunPaneDrawn()
{
    CKsStatusBar *bar = CMainFrame::GetKsStatusBar();
    const int field = bar->PaneIdx(Slot_Run);
    wxRect rect;
    bar->GetFieldRect(field, rect);
    constexpr int k_text_margin = 2;
    int room = rect.width - 2 * k_text_margin;
    if (field == bar->GetFieldsCount() - 1)
        room -= bar->GetClientSize().y - 2;
    wxClientDC dc(bar);
    dc.SetFont(bar->GetFont());
    return wxControl::Ellipsize(bar->PaneText(Slot_Run), dc, wxELLIPSIZE_END, room).utf8_string();
}

// The RUN pane while a debug session exists and after it ended, as the frame shows it at idle
// from the debugger's session queue (lent for the moment, with no connection).
std::string RunPaneDuringSession()
{
    auto pane_after_idle = [] {
        WaitUntilQuiet();
        return CMainFrame::GetKsStatusBar()->PaneText(Slot_Run).utf8_string();
    };
    SrvQueue session(nullptr);
    DebugQueue = &session;
    const std::string during = pane_after_idle() + "|" + RunPaneDrawn();
    DebugQueue = nullptr;
    return during + "|" + pane_after_idle();
}

// The tool windows by their View menu keys.
struct ToolWindowKey {
    const char *name;
    const char *pane;  // its pane's name
    char digit;        // with Alt
    bool (*visible)();
};

const ToolWindowKey kToolWindowKeys[] = {
    {"Output", "OutputWindow", '2', Output_IsVisible},
    {"Variables", "VariableWindow", '4', Variables_IsVisible},
    {"Callstack", "CallstackWindow", '5', Callstack_IsVisible},
};

// The tool windows the IDE opens again at its start come once the frame has its size.
void AwaitToolWindows(const wxString &list)
{
    std::ifstream in(list.fn_str());
    for (std::string name; std::getline(in, name);)
        for (const ToolWindowKey &window : kToolWindowKeys)
            if (name == window.name)
                WaitUntil(window.visible);
}

// Opens the tool windows named in the file, one a line, with their keys typed over the frame.
void OpenToolWindows(CMainFrame *frame, const wxString &list)
{
    std::ifstream in(list.fn_str());
    for (std::string name; std::getline(in, name);)
        for (const ToolWindowKey &window : kToolWindowKeys)
            if (name == window.name && !window.visible()) {
                frame->SetFocus();
                wxUIActionSimulator().Char(window.digit, wxMOD_ALT);
                WaitUntil(window.visible);
            }
    // The caption follows the window opened last at idle.
    WaitUntil([frame] { return frame->GetTitle() != "Kestrel IDE"; });
}

void WriteState(CMainFrame *frame, const wxString &dir, bool splash_shown)
{
    std::ofstream out((dir + "/state.txt").fn_str());
    out << "title=" << frame->GetTitle().utf8_str() << '\n';
    out << "icons=" << frame->GetIcons().GetIconCount() << '\n';
    const char *bin = Sys_GetBinDir();
    out << "bindir=" << (bin ? bin : "(none)") << '\n';
    const bool whole = wxDisplay(frame).GetGeometry().Contains(frame->GetScreenRect());
    out << "on_screen=" << (whole ? "whole" : "clipped") << '\n';
    out << "splash=" << (splash_shown ? "shown" : "none") << '\n';
    for (const ToolBarDef &def : kMainToolBars)
        out << "pane." << def.title << '=' << (frame->IsPaneShown(def.title) ? "shown" : "hidden")
            << '\n';
    out << "pane.Browse=" << (frame->IsPaneShown("Browse") ? "shown" : "hidden") << '\n';
    for (const ToolWindowKey &window : kToolWindowKeys) {
        out << "tool." << window.name << '=' << (window.visible() ? "shown" : "hidden") << '\n';
        if (auto *pane = frame->Panes().GetPane(window.pane).window)
            out << "tool_size." << window.name << '=' << pane->GetSize().x << 'x'
                << pane->GetSize().y << '\n';
    }
    const wxAuiPaneInfo &browse = frame->Panes().GetPane("Browse");
    const wxSize browse_size = browse.window->GetSize();
    out << "browse=" << (browse.IsFloating() ? "floating " : "docked ") << browse_size.x << 'x'
        << browse_size.y << '\n';
    for (wxDocument *doc : frame->GetDocumentManager()->GetDocumentsVector())
        out << "document=" << doc->GetFilename().utf8_str() << '\n';
    // The recent-file items as drawn, before any update pass.
    wxMenuBar *menus = frame->GetMenuBar();
    wxMenu *file = menus->GetMenu(0);
    for (int id = ID_RECENT_FIRST; id <= ID_RECENT_LAST; ++id)
        if (wxMenuItem *item = file->FindChildItem(id))
            out << "recent=" << item->GetItemLabel().utf8_str()
                << (item->IsEnabled() ? "" : " (disabled)") << '\n';
    out << "menus=" << MenuTitles(menus) << '\n';
    out << "file_new=" << FileNewItems(menus) << '\n';
    WriteBrowseTabs(out, frame->Panes().GetPane("Browse").window);
    out << "help_resource=" << MainMenu_HelpResource(frame->ShownMenus()) << '\n';
    out << "tool_pictures=" << ToolPictures(frame) << '\n';
    out << "splash_margin_ink=" << SplashMarginInk() << '\n';
    out << "run_pane=" << CMainFrame::GetKsStatusBar()->PaneText(Slot_Run).utf8_str() << '\n';
    NewCommandCatcher file_new;
    out << "ctrl_n=" << (CtrlNReachesFileNew(frame, file_new) ? "File New" : "nothing") << '\n';
    out << "run_pane_session=" << RunPaneDuringSession() << '\n';
    out << "tool_bar_menu_first=" << ToolBarMenuFirstItem(frame) << '\n';
    menus->UpdateMenus();  // as when the user opens the menus
    out << "remove_breakpoints="
        << (menus->IsEnabled(ID_DEBUG_REMOVE_BREAKPOINTS) ? "enabled" : "disabled") << '\n';
    for (const std::string &line : g_boxes.Lines())
        out << "box=" << line << '\n';
    frame->PopEventHandler();
}

}  // namespace

void StateReport_CaptureBoxes()
{
    if (!ReportDirectory().empty())
        MsgBox_SetSink(&g_boxes);
}

void StateReport_Hold(bool hold)
{
    g_holds += hold ? 1 : -1;
}

void StateReport_Arm(CMainFrame *frame, bool splash_shown)
{
    const wxString dir = ReportDirectory();
    if (dir.empty())
        return;
    // The report waits for the frame on the screen, one idle pass (which arms the probes of the
    // views the start opened), no probe holding it and the display at rest.
    auto idled = std::make_shared<bool>(false);
    frame->Bind(wxEVT_IDLE, [idled](wxIdleEvent &event) {
        *idled = true;
        event.Skip();
    });
    auto *timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [=](wxTimerEvent &) {
        if (!*idled || g_holds > 0 || !frame->IsShownOnScreen() || !DisplayAtRest())
            return;
        timer->Stop();
        if (wxFileExists(dir + "/float-browse")) {
            frame->Panes().GetPane("Browse").Float();
            frame->Panes().Update();
        }
        frame->Raise();
        frame->Update();
        if (wxFileExists(dir + "/open-tool-windows"))
            OpenToolWindows(frame, dir + "/open-tool-windows");
        if (wxFileExists(dir + "/await-tool-windows"))
            AwaitToolWindows(dir + "/await-tool-windows");
        WriteState(frame, dir, splash_shown);
        Screenshot_Write(frame, dir + "/mainframe.png");
        // A test may ask for the ending a SIGTERM brings instead of the user's close.
        if (wxFileExists(dir + "/close-by-sigterm"))
            std::raise(SIGTERM);
        else
            frame->Close();
        wxTheApp->CallAfter([timer] { delete timer; });
    });
    timer->Start(kPollMilliseconds);
}
