// Every command that a window kind's menus carry is handled there: with a window of the kind
// active, the frame's update of the command's menu row reaches a handler. The commands kept
// disabled on purpose (no window handles them; the document manager greys them) are listed
// per situation, and the test says when one of them becomes answered. Then, per window kind,
// a table says which commands are enabled in a stated situation, and each enabled one, sent
// through the frame as its menu sends it, shows its effect.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/aui/tabmdi.h>
#include <wx/clipbrd.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "IdeInProcess.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CXrefWnd.h"
#include "debug/ui/CCallstackFrame.h"
#include "dialog/DlgAnchor.h"
#include "dialog/ui/CDlgPaletDoc.h"
#include "dialog/ui/CDlgPropDoc.h"
#include "dialog/ui/DlgEditDoc.h"
#include "dialog/ui/DlgEditView.h"
#include "editor/TextLine.h"
#include "editor/TextObj.h"
#include "editor/ui/CEditorDoc.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "editor/ui/CFindDlg.h"
#include "editor/ui/COutputDoc.h"
#include "editor/ui/COutputFrame.h"
#include "editor/ui/Output.h"
#include "explore/ui/CExploreFrame.h"
#include "explore/ui/CFileView.h"
#include "platform/SettingsStore.h"
#include "shell/CfgRegistry.h"
#include "shell/ui/CommandTable.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/ToolPane.h"

namespace {

namespace fs = std::filesystem;

// The in-tree test plug-in is the IDE's dialog plug-in, and a dialog file of it is the first
// recent file: the dialog window kinds open as a user opens them.
constexpr const char *kDialogFile = "dialog Main Dialog\n"
                                    "  width = 300\n"
                                    "  height = 200\n"
                                    "  child A Button\n"
                                    "  end\n"
                                    "end\n";

fs::path DialogPath()
{
    return ide_gui::Home() / "form.tdlg";
}

[[maybe_unused]] const bool g_prepared = ide_gui::BeforeStart([](const fs::path &home) {
    const fs::path etc = home / "etc-dir";
    fs::create_directories(etc);
    std::ofstream(etc / "dlp-test.tdlg") << kDialogFile;
    std::ofstream(home / "form.tdlg") << kDialogFile;
    SettingsStore user((home / "config" / "kestrel").string(), SettingsStore::Access::ReadWrite);
    const std::string dirs = "SOFTWARE\\Vandrell\\Kestrel\\Directories";
    const char *binary_dir = getenv("KEST_BINARY_DIR");
    user.SetValue(
        dirs, "lib",
        SettingsValue::String(std::string(binary_dir ? binary_dir : ".") + "/tests/dialog-lib"));
    user.SetValue(dirs, "etc", SettingsValue::String(etc.string()));
    // A profile of the current layout keeps its recent files.
    const std::string profile = Cfg_ProfileRoot;
    user.SetValue(profile + "\\Version", "Configuration", SettingsValue::Dword(11));
    user.SetString(profile + "\\Recent File List", "1", (home / "form.tdlg").string());
    user.SetValue(profile + "\\Recent File List", "Total", SettingsValue::Dword(1));
});

std::string DialogFileText()
{
    std::stringstream text;
    text << std::ifstream(DialogPath()).rdbuf();
    return text.str();
}

using ide_gui::ClipboardText;
using ide_gui::Command;
using ide_gui::Enabled;
using ide_gui::Frame;
using ide_gui::RunUntil;
using ide_gui::WorkWindow;

wxView *ActiveView()
{
    return wxDocManager::GetDocumentManager()->GetCurrentView();
}

// Whether a handler answers the command's menu row as the frame updates it. The document
// manager disables a document view's command that reaches it: no view answered it.
bool Answered(const CommandDef &command)
{
    bool reached_manager = false;
    const auto reach = [&](wxUpdateUIEvent &event) {
        reached_manager = true;
        event.Skip();
    };
    wxDocManager *manager = wxDocManager::GetDocumentManager();
    manager->Bind(wxEVT_UPDATE_UI, reach, command.id);
    wxUpdateUIEvent update(command.id);
    update.SetEventObject(Frame());
    const bool handled = Frame()->ProcessWindowEvent(update);
    manager->Unbind(wxEVT_UPDATE_UI, reach, command.id);
    return handled && !(command.view && ActiveView() && reached_manager);
}

// The carried commands whose menu row no handler answers while a window of the kind is active.
std::set<int> Unanswered(MenuKind kind)
{
    std::set<int> unanswered;
    for (const CommandDef &command : Commands_All())
        if ((command.kinds & MenuKindBit(kind)) && (command.text || command.tip) &&
            !Answered(command))
            unanswered.insert(command.id);
    return unanswered;
}

struct Situation {
    const char *what;
    MenuKind kind;
    int opens;  // the command that makes a window of the kind active; 0: none
    std::function<bool()> active;
    std::set<int> known_gaps;
};

// Clicks into the window, as a user starts to work there.
void WorkIn(wxWindow *child)
{
    const wxSize size = child->GetClientSize();
    ide_gui::ClickAt(child, size.x / 2, size.y / 2);
    RunUntil([&] { return child->IsDescendant(wxWindow::FindFocus()); }, std::chrono::seconds(3));
}

// Runs the command that opens a window and clicks into the window that became the one worked
// in, as a user starts to work there.
void Open(int command)
{
    wxWindow *before = WorkWindow();
    Command(command);
    ASSERT_TRUE(RunUntil([&] {
        wxWindow *child = WorkWindow();
        return child && child != before && child->IsShownOnScreen();
    }));
    WorkIn(WorkWindow());
}

template <typename Frame>
bool ActiveChildIs()
{
    return dynamic_cast<Frame *>(WorkWindow()) != nullptr;
}

class CommandsGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Frame())
            GTEST_SKIP() << "no display (run under xvfb-run)";
    }
};

TEST_F(CommandsGui, EveryCarriedCommandIsAnswered)
{
    // Kept disabled: nothing in the IDE keeps bookmarks or finds in files.
    const std::set<int> no_bookmarks = {ID_EDIT_FIND_IN_FILES,   ID_EDIT_BOOKMARK,
                                        ID_EDIT_TOGGLE_BOOKMARK, ID_EDIT_NEXT_BOOKMARK,
                                        ID_EDIT_PREV_BOOKMARK,   ID_EDIT_CLEAR_BOOKMARKS};
    // Kept disabled in an explorer, whose tool bars and Program menu carry them: it holds no
    // text or program, and opens no second window of itself.
    const std::set<int> explorer_gaps = {ID_EDIT_FIND_IN_FILES,      ID_EDIT_TOGGLE_BOOKMARK,
                                         ID_EDIT_NEXT_BOOKMARK,      ID_EDIT_PREV_BOOKMARK,
                                         ID_EDIT_CLEAR_BOOKMARKS,    ID_PROG_COMPILE,
                                         ID_DEBUG_TOGGLE_BREAKPOINT, ID_DEBUG_RUN_TO_CURSOR,
                                         ID_VIEW_LINE_WRAP,          ID_VIEW_AUTO_SCROLL,
                                         ID_VIEW_CLEAR_OUTPUT,       ID_EDIT_COPY,
                                         ID_EDIT_SELECT_ALL,         ID_WINDOW_NEW};
    const Situation situations[] = {
        {"no document", MenuKind::MainFrame, 0, [] { return true; }, {}},
        {"a new program", MenuKind::ProgramEditor, ID_NEW_FIRST,
         [] { return dynamic_cast<CEditorView *>(ActiveView()) != nullptr; }, no_bookmarks},
        {"the Output window", MenuKind::Output, ID_VIEW_OUTPUT, ActiveChildIs<COutputFrame>,
         no_bookmarks},
        {"an explorer", MenuKind::Explorer, ID_EXPLORE_NEW, ActiveChildIs<CExploreFrame>,
         explorer_gaps},
    };
    for (const Situation &s : situations) {
        if (s.opens)
            Open(s.opens);
        ASSERT_TRUE(RunUntil(s.active)) << s.what;
        const std::set<int> unanswered = Unanswered(s.kind);
        for (int id : s.known_gaps)
            EXPECT_TRUE(unanswered.count(id)) << s.what << ": " << id << " is answered now";
        std::string names;
        for (int id : unanswered)
            if (!s.known_gaps.count(id)) {
                const CommandDef *def = Commands_Find(id, s.kind);
                names += std::string(" ") +
                         (def && def->text ? def->text
                          : def            ? def->tip
                                           : "?") +
                         " (" + std::to_string(id) + ")";
            }
        EXPECT_EQ(names, "") << s.what << ": carried, answered by nobody"
                             << "; current view: "
                             << (ActiveView() ? ActiveView()->GetClassInfo()->GetClassName()
                                              : L"none")
                             << " pane " << (void *)CToolPane::Focused() << " child "
                             << (Frame()->GetActiveChild()
                                     ? Frame()->GetActiveChild()->GetClassInfo()->GetClassName()
                                     : L"none");
    }
}

// --- what each window kind enables, and what its commands do --------------------------

CEditorView *FrontEditor()
{
    return dynamic_cast<CEditorView *>(ActiveView());
}

std::string ViewText(CEditorView &view)
{
    std::string text;
    for (TextLine *line = view.GetTextObj().FirstLine(); line; line = line->Next())
        text += std::string(line->Data() ? line->Data() : "") + "\n";
    return text;
}

bool ActiveTextHas(const char *word)
{
    CEditorView *view = FrontEditor();
    return view && ViewText(*view).find(word) != std::string::npos;
}

// A modal window the command opened is answered with Cancel and its title kept.
class ModalTitles final : public wxModalDialogHook {
public:
    ModalTitles() { Register(); }
    ~ModalTitles() override { Unregister(); }
    std::vector<wxString> titles;

protected:
    int Enter(wxDialog *dialog) override
    {
        titles.push_back(dialog->GetTitle());
        return wxID_CANCEL;
    }
    void Exit(wxDialog *) override {}
};

ModalTitles *g_modals = nullptr;

bool AModalOpened()
{
    return g_modals && !g_modals->titles.empty();
}

// One step of a window kind's table: the command is enabled or not; an enabled one is sent
// and 'done' must come to hold.
struct Step {
    int id;
    bool enabled;
    std::function<bool()> done = nullptr;
};

struct KindCase {
    const char *what;
    int opens;  // the command that makes a window of the kind active
    std::function<bool()> active;
    const char *typed;  // typed into the window once it is active; null: nothing
    std::vector<Step> steps;
    // A docked pane already open, which the user clicks into instead of sending 'opens' (the
    // pane's command would close it); null: none.
    std::function<wxWindow *()> open_pane = nullptr;
};

void Type(const char *text)
{
    wxUIActionSimulator keys;
    for (const char *line = text; *line;) {
        const char *end = strchr(line, '\n');
        keys.Text(std::string(line, end ? end - line : strlen(line)).c_str());
        if (!end)
            break;
        keys.Char(WXK_RETURN);
        line = end + 1;
    }
    keys.Char(WXK_HOME, wxMOD_CONTROL);
}

bool SelectionActive()
{
    return FrontEditor() && FrontEditor()->Model().SelectionActive();
}

template <long Style>
bool ExplorerShows()
{
    auto *explorer = dynamic_cast<CExploreFrame *>(Frame()->GetActiveChild());
    return explorer && explorer->GetFileView()->HasFlag(Style);
}

bool FindWindowShown()
{
    for (wxWindow *window : wxTopLevelWindows)
        if (dynamic_cast<CFindDlg *>(window) && window->IsShown())
            return true;
    return false;
}

void CloseFindWindow()
{
    for (wxWindow *window : wxTopLevelWindows)
        if (dynamic_cast<CFindDlg *>(window))
            window->Close();
    RunUntil([] { return !FindWindowShown(); });
}

CDlgEditView *ActiveDialogView()
{
    return dynamic_cast<CDlgEditView *>(ActiveView());
}

bool DialogShown()
{
    return ActiveDialogView() && ActiveDialogView()->Anchor();
}

CDlgEditDoc *DialogDoc()
{
    for (wxDocument *doc : wxDocManager::GetDocumentManager()->GetDocumentsVector())
        if (auto *dialog = dynamic_cast<CDlgEditDoc *>(doc))
            return dialog;
    return nullptr;
}

bool DialogModified()
{
    return DialogDoc() && DialogDoc()->IsModified();
}

bool DialogFileHasButton()
{
    return DialogFileText().find("child A") != std::string::npos;
}

TEST_F(CommandsGui, EachWindowKindEnablesItsCommandsAndTheyAct)
{
    const auto has_program = [] {
        return FrontEditor() && FrontEditor()->GetDocConfig().file.IsProgramMode();
    };
    const auto has_text = [] {
        return FrontEditor() && !FrontEditor()->GetDocConfig().file.IsProgramMode();
    };
    const KindCase cases[] = {
        {"an untitled program with two typed lines",
         ID_NEW_FIRST,
         has_program,
         "10 REM ONE\n20 REM TWO",
         {
             {ID_EDIT_COPY, false},
             {ID_EDIT_CUT, false},
             {ID_EDIT_BOOKMARK, false},
             {ID_EDIT_SELECT_ALL, true, SelectionActive},
             {ID_EDIT_COPY, true,
              [] { return ClipboardText().find("REM TWO") != std::string::npos; }},
             {ID_EDIT_CUT, true, [] { return !ActiveTextHas("TWO"); }},
             {ID_EDIT_UNDO, true, [] { return ActiveTextHas("TWO"); }},
             {ID_EDIT_REDO, true, [] { return !ActiveTextHas("TWO"); }},
             {ID_EDIT_PASTE, true, [] { return ActiveTextHas("TWO"); }},
             {ID_FILE_SAVE, true},
             // The Build tab takes the compiler's report.
             {ID_PROG_COMPILE, true, [] { return !Output_IsTabEmpty(0); }},
         }},
        {"an untitled text",
         ID_NEW_FIRST + 3,
         has_text,
         "10 REM ONE",
         {
             {ID_PROG_COMPILE, false},
             {ID_DEBUG_TOGGLE_BREAKPOINT, false},
             {ID_DEBUG_RUN_TO_CURSOR, false},
             {ID_EDIT_SELECT_ALL, true, SelectionActive},
             {ID_EDIT_DELETE, true, [] { return !ActiveTextHas("ONE"); }},
             {ID_EDIT_UNDO, true, [] { return ActiveTextHas("ONE"); }},
         }},
        {"the Output window",
         ID_VIEW_OUTPUT,
         ActiveChildIs<COutputFrame>,
         nullptr,
         {
             {ID_EDIT_SELECT_ALL, true, SelectionActive},
         },
         // The program's compile opened it.
         [] { return static_cast<wxWindow *>(COutputDoc::Get()->Frame()); }},
        {"the recent dialog file, unchanged",
         ID_RECENT_FIRST,
         DialogShown,
         nullptr,
         {
             {ID_FILE_SAVE, false},
             {ID_EDIT_CUT, false},
             {ID_EDIT_COPY, false},
             {ID_EDIT_PASTE, false},
             {ID_EDIT_DELETE, false},
             {ID_EDIT_UNDO, false},
             {ID_EDIT_SELECT_ALL, true, [] { return Enabled(ID_EDIT_DESELECT_ALL); }},
             {ID_EDIT_DELETE, true, DialogModified},
             {ID_FILE_SAVE, true, [] { return !DialogFileHasButton(); }},
             {ID_EDIT_UNDO, true, DialogModified},
             {ID_EDIT_PROPERTIES, true, AModalOpened},
             {ID_EDIT_SELECT_ALL, true, [] { return Enabled(ID_EDIT_OBJECT_PROPERTIES); }},
         }},
        {"the property list of the changed dialog's button",
         ID_EDIT_OBJECT_PROPERTIES,
         ActiveChildIs<CDlgPropFrame>,
         nullptr,
         {
             {ID_FILE_SAVE, true, DialogFileHasButton},
             {ID_EDIT_REDO, true, DialogModified},
             {ID_EDIT_PROPERTIES, true, AModalOpened},
         }},
        {"the Object Palette of the changed dialog",
         ID_EDIT_OBJECT_PALETTE,
         ActiveChildIs<CDlgPaletFrame>,
         nullptr,
         {
             {ID_EDIT_REDO, false},
             {ID_EDIT_UNDO, true, [] { return Enabled(ID_EDIT_REDO); }},
             {ID_EDIT_PROPERTIES, true, AModalOpened},
         }},
        {"the Call Stack window",
         ID_VIEW_CALLSTACK,
         ActiveChildIs<CCallstackFrame>,
         nullptr,
         {
             {ID_EDIT_COPY, false},
             {ID_EDIT_FIND, true, FindWindowShown},
         }},
        {"an explorer",
         ID_EXPLORE_NEW,
         ActiveChildIs<CExploreFrame>,
         nullptr,
         {
             {ID_EXPLORE_NEW_FOLDER, false},
             {ID_EXPLORE_DETAILS, true, ExplorerShows<wxLC_REPORT>},
             {ID_EXPLORE_LIST, true, ExplorerShows<wxLC_LIST>},
         }},
    };
    ModalTitles modals;
    g_modals = &modals;
    for (const KindCase &c : cases) {
        modals.titles.clear();
        if (c.open_pane)
            WorkIn(c.open_pane());
        else
            Open(c.opens);
        ASSERT_TRUE(RunUntil(c.active)) << c.what;
        if (c.typed) {
            Type(c.typed);
            const std::string last = strrchr(c.typed, ' ') + 1;
            ASSERT_TRUE(RunUntil([&] { return ActiveTextHas(last.c_str()); })) << c.what;
        }
        for (const Step &step : c.steps) {
            const CommandDef *def = Commands_Find(step.id);
            const std::string name = def && def->text ? def->text : std::to_string(step.id);
            ASSERT_TRUE(
                RunUntil([&] { return Enabled(step.id) == step.enabled; }, std::chrono::seconds(3)))
                << c.what << ": " << name << (step.enabled ? " disabled" : " enabled");
            if (!step.done)
                continue;
            Command(step.id);
            EXPECT_TRUE(RunUntil(step.done, std::chrono::seconds(5)))
                << c.what << ": " << name << " did nothing";
        }
        // The Find window stays open over the main window until the user closes it.
        CloseFindWindow();
    }
    g_modals = nullptr;
}

}  // namespace

namespace {

// A command that runs for a while is a plain menu row: a check box there reads as an option
// that is off. Its tool-bar button shows it pressed while it runs.
TEST_F(CommandsGui, RunningCommandsArePlainMenuRowsAndToggleButtons)
{
    const wxMenuBar *bar = Frame()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    auto *program_bar = dynamic_cast<wxAuiToolBar *>(Frame()->FindWindow(ID_TOOLBAR_PROGRAM));
    ASSERT_NE(program_bar, nullptr);
    for (int id :
         {ID_DEBUG_RUN, ID_DEBUG_HALT, ID_DEBUG_STEP_INTO, ID_DEBUG_STEP_OVER, ID_DEBUG_STEP_OUT}) {
        const wxMenuItem *row = bar->FindItem(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_FALSE(row->IsCheckable()) << row->GetItemLabelText();
        const wxAuiToolBarItem *button = program_bar->FindTool(id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->GetKind(), wxITEM_CHECK) << row->GetItemLabelText();
    }
    ASSERT_NE(bar->FindItem(ID_DEBUG_TRACE), nullptr);
    EXPECT_TRUE(bar->FindItem(ID_DEBUG_TRACE)->IsCheckable()) << "Trace is an option";
}

// Ctrl+S in a dialog view with changes writes the file.
TEST_F(CommandsGui, CtrlSInAChangedDialogViewSavesTheFile)
{
    // The file opens afresh: the walk above leaves it open with windows of its own.
    if (CDlgEditDoc *doc = DialogDoc()) {
        doc->Modify(false);
        wxDocManager::GetDocumentManager()->CloseDocument(doc, true);
    }
    ASSERT_TRUE(RunUntil([] { return DialogDoc() == nullptr; }));
    Command(ID_RECENT_FIRST);
    ASSERT_TRUE(RunUntil(DialogShown));
    wxWindow *canvas = ActiveDialogView()->Canvas();
    ASSERT_TRUE(RunUntil([&] { return canvas->IsShownOnScreen(); }));
    ide_gui::ClickAt(canvas, canvas->GetClientSize().x - 2, canvas->GetClientSize().y - 2);
    ASSERT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == canvas; }));
    Command(ID_EDIT_SELECT_ALL);
    wxUIActionSimulator keys;
    keys.Char(WXK_DELETE);
    ASSERT_TRUE(RunUntil(DialogModified)) << "Delete changed nothing";
    const std::string before = DialogFileText();
    keys.Char('S', wxMOD_CONTROL);
    EXPECT_TRUE(RunUntil([] { return !DialogModified(); })) << "still modified";
    EXPECT_NE(DialogFileText(), before);
    EXPECT_FALSE(DialogFileHasButton());
}

}  // namespace

namespace {

// A new program with the text typed into it; 'last' is the text's last word.
CEditorView *NewProgram(const char *text, const char *last)
{
    Open(ID_NEW_FIRST);
    if (!RunUntil([] { return FrontEditor() != nullptr; }))
        return nullptr;
    Type(text);
    EXPECT_TRUE(RunUntil([&] { return ActiveTextHas(last); }));
    return FrontEditor();
}

// On a numbered line of a program never saved, a breakpoint can be set, but Run to cursor
// stays disabled: its stop travels in the breakpoint list, which names files only.
TEST_F(CommandsGui, RunToCursorNeedsASavedProgram)
{
    CEditorView *view = NewProgram("10 REM ONE\n20 REM TWO", "TWO");
    ASSERT_NE(view, nullptr);
    Command(ID_PROG_COMPILE);
    ASSERT_TRUE(RunUntil([&] { return view->GetTextObj().FirstLine()->prog_line != 0; }))
        << "the compile numbered no line";
    // The Build tab came to the front; the user goes back to the program's tab.
    dynamic_cast<wxAuiMDIChildFrame *>(view->GetFrame())->Activate();
    ASSERT_TRUE(RunUntil([&] { return view->Window()->IsShownOnScreen(); }));
    ide_gui::ClickAt(view->Window(), view->Window()->GetClientSize().x / 2, 4);
    ASSERT_TRUE(RunUntil([] { return Enabled(ID_DEBUG_TOGGLE_BREAKPOINT); }))
        << "the caret is on no numbered line";
    EXPECT_FALSE(Enabled(ID_DEBUG_RUN_TO_CURSOR));
}

}  // namespace

namespace {

// What a shown pop-up menu offered: its rows' texts ("-" a separator) and which were enabled.
struct ShownMenu {
    std::vector<std::string> rows;
    std::set<std::string> enabled;
    std::map<std::string, std::string> keys;  // the key shown beside a row
};

// Shift+F10 in the window (its focus given by a click first) opens a pop-up menu; it is read
// once the toolkit has updated its rows, while it is still open, and closed with Escape.
ShownMenu ShowContextMenu(wxWindow *window, const wxPoint &click)
{
    ShownMenu shown;
    const auto read = [&](wxMenuEvent &event) {
        event.Skip();
        wxMenu *menu = event.GetMenu();
        if (!menu)
            return;
        wxTheApp->CallAfter([&shown, menu] {
            for (const wxMenuItem *item : menu->GetMenuItems()) {
                const std::string text =
                    item->IsSeparator() ? "-" : item->GetItemLabelText().utf8_string();
                shown.rows.push_back(text);
                if (!item->IsSeparator() && item->IsEnabled())
                    shown.enabled.insert(text);
                if (const wxString key = item->GetItemLabel().AfterFirst('\t'); !key.empty())
                    shown.keys[text] = key.utf8_string();
            }
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
    };
    ide_gui::ClickAt(window, click.x, click.y);
    RunUntil([&] { return window->IsDescendant(wxWindow::FindFocus()); }, std::chrono::seconds(3));
    window->Bind(wxEVT_MENU_OPEN, read);
    wxTheApp->CallAfter([] { wxUIActionSimulator().Char(WXK_F10, wxMOD_SHIFT); });
    EXPECT_TRUE(RunUntil([&] { return !shown.rows.empty(); }, std::chrono::seconds(10)))
        << "no menu opened";
    window->Unbind(wxEVT_MENU_OPEN, read);
    return shown;
}

// A program's context menu holds the edit commands in menu order.
TEST_F(CommandsGui, ProgramContextMenuListsTheEditCommands)
{
    CEditorView *view = NewProgram("10 REM ONE", "ONE");
    ASSERT_NE(view, nullptr);
    const ShownMenu shown = ShowContextMenu(view->Window(), wxPoint(40, 4));
    const std::vector<std::string> expected = {
        "Undo",
        "Redo",
        "-",
        "Cut",
        "Copy",
        "Paste",
        "Delete",
        "Select All",
        "-",
        "Indent",
        "Outdent",
        "-",
        "Find...",
        "Find Next",
        "Replace...",
        "Go To Line...",
        "Bookmark...",
        "-",
        "Line Draw Characters...",
        "Inverse",
        "Blink",
        "Underline",
        "Halfbright",
        "-",
        "Properties...",
    };
    EXPECT_EQ(shown.rows, expected);
    // Typed text can be undone; nothing is selected; nothing keeps bookmarks.
    EXPECT_TRUE(shown.enabled.count("Undo"));
    EXPECT_TRUE(shown.enabled.count("Select All"));
    EXPECT_TRUE(shown.enabled.count("Find..."));
    for (const char *off : {"Cut", "Copy", "Delete", "Bookmark..."})
        EXPECT_FALSE(shown.enabled.count(off)) << off;
    // Each row shows the key that runs its command, as the menu bar does.
    const std::map<std::string, std::string> keys = {
        {"Undo", "Ctrl+Z"},
        {"Redo", "Ctrl+Y"},
        {"Cut", "Ctrl+X"},
        {"Copy", "Ctrl+C"},
        {"Paste", "Ctrl+V"},
        {"Select All", "Ctrl+A"},
        {"Find...", "Ctrl+F"},
        {"Find Next", "F3"},
        {"Replace...", "Ctrl+H"},
        {"Go To Line...", "Ctrl+G"},
        {"Line Draw Characters...", "Ctrl+L"},
        {"Inverse", "Ctrl+1"},
        {"Blink", "Ctrl+2"},
        {"Underline", "Ctrl+3"},
        {"Halfbright", "Ctrl+4"},
        {"Properties...", "Alt+Enter"},
    };
    for (const auto &[row, key] : keys)
        EXPECT_EQ(shown.keys.count(row) ? shown.keys.at(row) : "(none)", key) << row;
}

// Paste follows what the clipboard offers, and learns it without the frame's update of its
// row waiting on the clipboard's owner; text the program copies is offered at once.
TEST_F(CommandsGui, PasteFollowsTheClipboard)
{
    CEditorView *view = NewProgram("10 REM ONE", "ONE");
    ASSERT_NE(view, nullptr);
    {
        wxClipboardLocker lock;  // another program empties it
        wxTheClipboard->Clear();
    }
    EXPECT_TRUE(RunUntil([] { return !Enabled(ID_EDIT_PASTE); })) << "Paste with nothing to paste";
    // A timer due while the row is updated fires after it, not inside it.
    bool fired = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) { fired = true; });
    timer.StartOnce(1);
    wxMilliSleep(20);
    Enabled(ID_EDIT_PASTE);
    EXPECT_FALSE(fired) << "the update waited in a nested event loop";
    EXPECT_TRUE(RunUntil([&] { return fired; }));
    wxUIActionSimulator keys;
    keys.Char('a', wxMOD_CONTROL);
    keys.Char('c', wxMOD_CONTROL);
    EXPECT_TRUE(RunUntil([] { return Enabled(ID_EDIT_PASTE); })) << "copied text not offered";
    {
        wxClipboardLocker lock;
        wxTheClipboard->Clear();
    }
    EXPECT_TRUE(RunUntil([] { return !Enabled(ID_EDIT_PASTE); }));
    {
        wxClipboardLocker lock;
        wxTheClipboard->SetData(new wxTextDataObject("20 REM TWO"));
    }
    EXPECT_TRUE(RunUntil([] { return Enabled(ID_EDIT_PASTE); })) << "another's text not offered";
}

}  // namespace

namespace {

// A document's node in the browse tree offers Activate, Expand (or Collapse) and Close.
TEST_F(CommandsGui, BrowseTreeNodeMenuShowsTheTableTexts)
{
    Command(ID_RECENT_FIRST);
    ASSERT_TRUE(RunUntil(DialogShown));
    ASSERT_NE(CXrefWnd::Get(), nullptr);
    CXrefTree *tree = CXrefWnd::Get()->Tree();
    ASSERT_TRUE(RunUntil([&] { return tree->IsShownOnScreen(); })) << "the Browse bar is hidden";
    wxTreeItemIdValue cookie;
    wxTreeItemId node = tree->GetFirstChild(tree->GetRootItem(), cookie);
    while (node.IsOk() && tree->GetItemText(node) != "form.tdlg")
        node = tree->GetNextChild(tree->GetRootItem(), cookie);
    ASSERT_TRUE(node.IsOk()) << "no node for the dialog file";
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(node, rect, true));
    const ShownMenu shown = ShowContextMenu(tree, rect.GetPosition() + rect.GetSize() / 2);
    const std::vector<std::string> open = {"Activate", "Collapse", "-", "Close"};
    const std::vector<std::string> closed = {"Activate", "Expand", "-", "Close"};
    EXPECT_TRUE(shown.rows == open || shown.rows == closed) << ::testing::PrintToString(shown.rows);
}

}  // namespace
