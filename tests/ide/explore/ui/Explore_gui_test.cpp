// The explorer windows in the IDE started by the test program, browsing the fake runtime
// server: opened from the main window's commands, driven with the display's own mouse and
// keys, their message boxes answered by the test.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "FakeRuntime.h"
#include "IdeInProcess.h"
#include "Screenshot.h"
#include "WaitUntil.h"
#include "app/ui/CKsApp.h"
#include "app/ui/CKsStatusBar.h"
#include "app/ui/CMainFrame.h"
#include "debug/Variables.h"
#include "editor/TextObj.h"
#include "editor/ui/CEditorDoc.h"
#include "editor/ui/CProgDoc.h"
#include "explore/ui/CDriveView.h"
#include "explore/ui/CExploreBars.h"
#include "explore/ui/CExploreDoc.h"
#include "explore/ui/CExploreFrame.h"
#include "explore/ui/CFileView.h"
#include "explore/ui/Explore.h"
#include "explore/ui/FileCombos.h"
#include "platform/MsgBox.h"
#include "server/PswdCipher.h"
#include "server/ServerInfo.h"
#include "server/SrvConn.h"
#include "shell/CfgExplore.h"
#include "shell/CfgRegistry.h"
#include "shell/FileNewMenu.h"
#include "shell/PluginID.h"
#include "shell/StatusPanes.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/ToolPane.h"
#include "shell/ui/Workbench.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using ide_gui::ClickAt;
using ide_gui::Command;
using ide_gui::Frame;
using ide_gui::RunUntil;
using ide_gui::WhileRunning;

constexpr const char *kKeyTable = "0123456789ABCDEF23456789ABCDEF01456789ABCDEF0123";
constexpr const char *kLogin = "alice";
constexpr const char *kPassword = "s3cret!";
constexpr const char *kServer = "localhost";

// Records every box as "caption|text" and answers with the next queued answer, else with the
// default button.
class AnsweringBoxes final : public MsgBoxSink {
public:
    AnsweringBoxes() : m_previous(MsgBox_SetSink(this)) {}
    ~AnsweringBoxes() override { MsgBox_SetSink(m_previous); }
    AnsweringBoxes(const AnsweringBoxes &) = delete;
    AnsweringBoxes &operator=(const AnsweringBoxes &) = delete;

    int Show(const MsgBoxRequest &box) override
    {
        shown.push_back(box.caption + "|" + box.text);
        if (!answers.empty()) {
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        if ((box.style & MsgBox_ButtonMask) == MsgBox_YesNo)
            return box.style & MsgBox_DefButton2 ? MsgBox_IdNo : MsgBox_IdYes;
        return MsgBox_IdOk;
    }
    int ShowForThread(const MsgBoxRequest &box) override { return Show(box); }

    std::vector<std::string> shown;
    std::deque<int> answers;

private:
    MsgBoxSink *m_previous;
};

// A dialog the explorer tests do not expect is a failure, and is cancelled.
class NoDialogs final : public wxModalDialogHook {
public:
    NoDialogs() { Register(); }
    ~NoDialogs() override { Unregister(); }

protected:
    int Enter(wxDialog *dialog) override
    {
        ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle().utf8_string();
        return wxID_CANCEL;
    }
    void Exit(wxDialog *) override {}
};

wxDocManager *Documents()
{
    return wxDocManager::GetDocumentManager();
}

// The explorer made last (the Save As one while it runs).
CExploreFrame *Current()
{
    CExploreFrame *last = nullptr;
    for (wxDocument *doc : Documents()->GetDocumentsVector())
        if (auto *explore = dynamic_cast<CExploreDoc *>(doc))
            last = explore->GetFrame();
    return last;
}

CProgDoc *LastProgDoc()
{
    CProgDoc *last = nullptr;
    for (wxDocument *doc : Documents()->GetDocumentsVector())
        if (auto *prog = dynamic_cast<CProgDoc *>(doc))
            last = prog;
    return last;
}

// The open documents' titles, in the order they opened.
std::string DocumentNames()
{
    std::string names;
    for (wxDocument *doc : Documents()->GetDocumentsVector())
        if (auto *editor = dynamic_cast<CEditorDoc *>(doc))
            names += (names.empty() ? "" : ",") + editor->GetTitle().utf8_string();
    return names;
}

// The last program document's title, file mode and read-only state.
std::string DocState()
{
    CProgDoc *doc = LastProgDoc();
    if (!doc)
        return "(none)";
    return doc->GetTitle().utf8_string() + " " + std::to_string(doc->GetFileMode()) + " " +
           (doc->GetTextObj().TestFlag(TextObj_READONLY) ? "1" : "0");
}

std::string Title()
{
    return Current()->GetExploreDoc()->GetTitle().utf8_string();
}

wxTextCtrl *NameField()
{
    return Current()->BottomBar()->GetWndFileName();
}

std::string Names()
{
    return NameField()->GetValue().utf8_string();
}

std::string Rows()
{
    CFileView *list = Current()->GetFileView();
    std::string rows;
    for (long row = 0; row < list->GetItemCount(); ++row)
        rows += (row ? "," : "") + list->GetItemText(row).utf8_string();
    return rows;
}

bool ReportView()
{
    return Current()->GetFileView()->InReportView();
}

// Lets the explorer finish what the server still answers and the display draw it.
void Settle()
{
    EXPECT_TRUE(RunUntil([] { return !SrvConn::IsAnyBusy(); }));
    EXPECT_TRUE(WaitUntilQuiet());
}

// Opens a new explorer with the main window's command.
void OpenExplorer()
{
    const int before = Explore_CountWindows();
    Command(ID_EXPLORE_NEW);
    ASSERT_TRUE(RunUntil([&] { return Explore_CountWindows() > before && Current(); }));
    ASSERT_TRUE(RunUntil([] { return Current()->IsShownOnScreen(); }));
    Settle();
}

// Brings the explorer in front again, as its Window menu row does, once a document it opened
// covers it.
void ShowExplorer()
{
    if (Current()->IsShownOnScreen())
        return;
    Command(ID_EXPLORE_WINDOW_FIRST + Explore_CountWindows() - 1);
    ASSERT_TRUE(RunUntil([] { return Current()->IsShownOnScreen(); }));
}

// Clicks the rows with the names, the later ones with Ctrl held as a user adds to a selection.
void SelectRows(const std::vector<std::string> &names)
{
    CFileView *list = Current()->GetFileView();
    wxUIActionSimulator keys;
    for (std::size_t at = 0; at < names.size(); ++at) {
        const long row = list->FindItem(-1, wxString::FromUTF8(names[at]));
        ASSERT_GE(row, 0) << names[at];
        wxRect rect;
        ASSERT_TRUE(list->GetItemRect(row, rect, wxLIST_RECT_LABEL));
        if (at)
            keys.KeyDown(WXK_CONTROL);
        ClickAt(list, rect.x + rect.width / 2, rect.y + rect.height / 2);
        if (at)
            keys.KeyUp(WXK_CONTROL);
        EXPECT_TRUE(RunUntil([&] { return list->GetItemState(row, wxLIST_STATE_SELECTED); }))
            << names[at] << " took no click";
    }
    Settle();
}

void TypeName(const std::string &text)
{
    ShowExplorer();
    ide_gui::TypeInto(NameField(), text);
}

void ClickOk()
{
    wxButton *ok = Current()->BottomBar()->GetWndOkBN();
    ASSERT_TRUE(RunUntil([&] { return ok->IsEnabled(); })) << "OK stays grey";
    ClickAt(ok, ok->GetClientSize().x / 2, ok->GetClientSize().y / 2);
    Settle();
}

// Chooses the row of one of the explorer's drop-down choices with the arrow keys, each key
// one row.
void ChooseRow(wxComboBox *choice, int row)
{
    ShowExplorer();
    // A chosen row hands the focus on: the user tabs back for the next key.
    for (int keys = 0; choice->GetSelection() != row && keys < 20; ++keys) {
        choice->SetFocus();
        ASSERT_TRUE(RunUntil([&] { return choice->HasFocus(); }));
        const int before = choice->GetSelection();
        wxUIActionSimulator().Char(before < row ? WXK_DOWN : WXK_UP);
        RunUntil([&] { return choice->GetSelection() != before; }, std::chrono::seconds(2));
    }
    ASSERT_EQ(choice->GetSelection(), row) << "the keys moved no row";
    Settle();
}

std::optional<wxPoint> TreePoint(CDriveView *tree, const wxTreeItemId &item, int part)
{
    wxRect rect;
    if (!tree->GetBoundingRect(item, rect))
        return std::nullopt;
    for (int x = 0; x < rect.GetRight(); ++x) {
        int flags = 0;
        const wxPoint at(x, rect.y + rect.height / 2);
        if (tree->HitTest(at, flags) == item && (flags & part))
            return at;
    }
    return std::nullopt;
}

wxTreeItemId TreeItem(const std::string &path)
{
    DriveNode *node = Current()->GetDriveView()->GetNodeFromPath(path);
    return node ? wxTreeItemId(node->item) : wxTreeItemId();
}

// The text the tree shows for the path's node.
std::string NodeText(const std::string &path)
{
    const wxTreeItemId item = TreeItem(path);
    return item.IsOk() ? Current()->GetDriveView()->GetItemText(item).utf8_string() : "none";
}

// Clicks the part of the path's node: its label selects it, its button opens or closes it.
void ClickNode(const std::string &path, int part)
{
    CDriveView *tree = Current()->GetDriveView();
    const wxTreeItemId item = TreeItem(path);
    ASSERT_TRUE(item.IsOk()) << path << " is not in the tree";
    const std::optional<wxPoint> at = TreePoint(tree, item, part);
    ASSERT_TRUE(at) << path << ": no such part on the screen";
    ClickAt(tree, at->x, at->y);
    Settle();
}

// Clicks the node's button, which opens or closes it (a node found empty loses its button).
void ToggleNode(const std::string &path)
{
    ClickNode(path, wxTREE_HITTEST_ONITEMBUTTON);
}

std::string ChildrenCount(const std::string &path)
{
    const wxTreeItemId item = TreeItem(path);
    return item.IsOk() ? std::to_string(Current()->GetDriveView()->GetChildrenCount(item, false))
                       : "none";
}

// Clicks the file list's column header.
void ClickColumn(int column)
{
    CFileView *list = Current()->GetFileView();
    wxWindow *header = nullptr;
    for (wxWindow *child : list->GetChildren())
        if (child->GetPosition().y == 0 && (!header || child->GetSize().y < header->GetSize().y))
            header = child;
    ASSERT_NE(header, nullptr);
    int x = 0;
    for (int before = 0; before < column; ++before)
        x += list->GetColumnWidth(before);
    ClickAt(header, x + list->GetColumnWidth(column) / 2, header->GetClientSize().y / 2);
    Settle();
}

// The list's context menu with its checks, as the explorer updates it before it shows.
std::string ContextMenu()
{
    std::unique_ptr<wxMenu> menu = CFileView::CreateContextMenu();
    menu->UpdateUI(Current());
    std::string items;
    for (const wxMenuItem *item : menu->GetMenuItems())
        items += (items.empty() ? "" : ",") + item->GetItemLabelText().utf8_string() +
                 (item->IsChecked() ? "*" : "");
    return items;
}

void Shot(const std::string &name)
{
    Screenshot_Save(Frame(), wxString(ide_gui::OutputFile("explore/" + name + ".png").string()));
}

// Runs the active document's Save As and carries out 'meanwhile' in its explorer; should that
// leave the explorer open, it is closed so that the Save As ends.
void SaveAsExplorer(const std::function<void()> &meanwhile)
{
    WhileRunning([] { Command(ID_FILE_SAVE_AS); },
                 [&] {
                     const bool shown = RunUntil([] {
                         return Current() && Current()->Mode() == ExploreMode_SaveAs &&
                                Current()->IsShownOnScreen();
                     });
                     EXPECT_TRUE(shown) << "no Save As explorer";
                     if (shown) {
                         Settle();
                         meanwhile();
                     }
                     if (Current() && Current()->Mode() == ExploreMode_SaveAs)
                         Current()->Close();
                 });
}

class ExploreGui : public ::testing::Test {
protected:
    // The fake's scripted answers.
    virtual std::string FakeScript() const { return {}; }
    // The service of the server "localhost".
    virtual std::string ServerPort() const { return m_fake->Port(); }

    void SetUp() override
    {
        if (!Frame())
            GTEST_SKIP() << "no display (run under xvfb-run)";
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_home = ide_gui::Home() / ("explore-" + name);
        m_fake = std::make_unique<FakeRuntime>(
            (m_home / "fake").string(), std::string("key ") + kKeyTable + "\nuser " + kLogin + " " +
                                            kPassword + "\nchallenge ch4llenge\n" + FakeScript());
        const std::string root = m_fake->Root();
        fs::create_directories(root + "/usr/prog/sub");
        fs::create_directories(root + "/usr/prog/deep/more");
        for (const char *file : {"a.prog", "b.prog", "notes.txt"})
            std::ofstream(root + "/usr/prog/" + file) << "10 PRINT\n";
        WriteSettings();
    }

    void TearDown() override
    {
        if (!Frame())
            return;
        ide_gui::CloseAllDocuments();
        SrvConn::CloseAll();
    }

    // The user's settings: the fake as the server "localhost", and the explorer's remembered
    // open directory on it.
    void WriteSettings()
    {
        Cfg_WriteString("Security", "PswdKeyTable", kKeyTable);
        ServerList_Save({ServerINFO{"Fake server", kServer, ServerPort(), kLogin,
                                    PswdEncrypt(kPassword, kServer)}});
        Workbench::Get().ExploreSettings().SetOpenDirectory("localhost://usr/prog", false);
    }

    static int Count(const std::string &text, const std::string &part)
    {
        int count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    fs::path m_home;
    std::unique_ptr<FakeRuntime> m_fake;
    AnsweringBoxes m_boxes;
    NoDialogs m_no_dialogs;
};

TEST_F(ExploreGui, OpenExplorerSelectsOpensAndNavigates)
{
    OpenExplorer();
    EXPECT_EQ(Title(), "Open [localhost://usr/prog]");
    EXPECT_EQ(Rows(), "deep,sub,a.prog,b.prog") << "directories first, the filter hides notes.txt";
    EXPECT_TRUE(ReportView()) << "explorers open in Details";
    SelectRows({"a.prog", "b.prog"});
    EXPECT_EQ(Names(), "a.prog; b.prog");
    Shot("open-explorer");
    ClickOk();
    const std::string log = m_fake->Log();
    EXPECT_NE(log.find("op 61 path=usr/prog pattern=a.prog mode=1"), std::string::npos) << log;
    EXPECT_NE(log.find("op 61 path=usr/prog pattern=b.prog mode=1"), std::string::npos) << log;

    TypeName("sub");
    ClickOk();
    EXPECT_EQ(Title(), "Open [localhost://usr/prog/sub]") << "a directory name navigates";
    EXPECT_EQ(Names(), "");

    TypeName("newprog");
    m_boxes.answers.push_back(MsgBox_IdNo);
    ClickOk();
    EXPECT_NE(std::find(m_boxes.shown.begin(), m_boxes.shown.end(),
                        "Open|localhost://usr/prog/sub/newprog.PROG\nThis file does not exist.\n"
                        "Do you want to create a new file?"),
              m_boxes.shown.end())
        << ::testing::PrintToString(m_boxes.shown);
    Command(*Current(), ID_EXPLORE_LARGE_ICONS);  // the style's tool-bar button
    EXPECT_FALSE(ReportView()) << "Large Icons in this explorer";

    OpenExplorer();
    EXPECT_TRUE(ReportView()) << "the next explorer opens in Details";
    EXPECT_EQ(Explore_CountWindows(), 2);
}

TEST_F(ExploreGui, ADocumentsSaveAsRunsTheExplorerWithItsProposedName)
{
    const fs::path saved = m_home / "saved.txt";
    Command(ID_NEW_FIRST);
    ASSERT_TRUE(RunUntil([] { return LastProgDoc(); }));
    std::string names;
    std::string title;
    std::string caption;
    std::string tree_text;
    const std::string document = LastProgDoc()->GetTitle().utf8_string();
    SaveAsExplorer([&] {
        names = Names();
        title = Title();
        tree_text = NodeText("localhost://usr");
        RunUntil([&] { return Frame()->GetTitle().EndsWith(wxString::FromUTF8(title)); });
        caption = Frame()->GetTitle().utf8_string();
        ChooseRow(Current()->TopBar()->SaveAs(), 3);
        TypeName(saved.string());
        ClickOk();
    });
    EXPECT_EQ(title.rfind("Save " + document + " [", 0), 0U) << title;
    EXPECT_NE(caption.find(" - " + title), std::string::npos) << "the main window names it";
    EXPECT_EQ(caption.find('*'), std::string::npos) << caption;
    EXPECT_EQ(tree_text, "[usr]") << "the server's display name, as in an Open explorer";
    EXPECT_EQ(names.rfind("Prog", 0), 0U) << names;
    ASSERT_GE(names.size(), 5U);
    EXPECT_EQ(names.substr(names.size() - 5), ".PROG") << "title and the mode's extension";
    EXPECT_EQ(Explore_CountWindows(), 0) << "saved: the explorer closed";
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_EQ(DocState(), "saved.txt 4 0")
        << "named after the file, in the mode chosen in the explorer";
}

// The server keeps its names in ISO 8859-1, the set the connection declares: a name with an
// accented letter is listed and opened (as text) under the same letters.
TEST_F(ExploreGui, AnAccentedNameIsListedAndOpenedUnderItsLetters)
{
    std::ofstream(m_fake->Root() + "/usr/prog/caf\xE9 1.prog") << "10 PRINT\n";
    OpenExplorer();
    EXPECT_EQ(Rows(), "deep,sub,a.prog,b.prog,caf\u00e9 1.prog");
    ChooseRow(Current()->TopBar()->OpenAs(), 2);
    SelectRows({"caf\u00e9 1.prog"});
    EXPECT_EQ(Names(), "caf\u00e9 1.prog");
    ClickOk();
    ASSERT_TRUE(RunUntil([] { return LastProgDoc(); })) << ::testing::PrintToString(m_boxes.shown);
    EXPECT_EQ(LastProgDoc()->GetFilename().utf8_string(), "localhost://usr/prog/caf\u00e9 1.prog");
    EXPECT_TRUE(m_boxes.shown.empty()) << ::testing::PrintToString(m_boxes.shown);
    EXPECT_NE(m_fake->Log().find("op 70 path=usr/prog/caf\xE9 1.prog\n"), std::string::npos);
}

TEST_F(ExploreGui, ADirectoryFoundEmptyLosesItsExpandButton)
{
    OpenExplorer();
    std::vector<std::string> children = {ChildrenCount("localhost://usr")};
    ToggleNode("localhost://usr");
    children.push_back(ChildrenCount("localhost://usr"));
    fs::remove_all(m_fake->Root() + "/usr/prog");
    ToggleNode("localhost://usr");
    children.push_back(ChildrenCount("localhost://usr"));
    EXPECT_EQ(children, (std::vector<std::string>{"1", "1", "0"}))
        << "prog, then the placeholder of a collapsed directory, then nothing";
    EXPECT_EQ(Rows(), "");
}

TEST_F(ExploreGui, ServerNodeListsItsTopAndListsAgainAfterCollapsing)
{
    OpenExplorer();
    ClickNode("localhost://", wxTREE_HITTEST_ONITEMLABEL);
    EXPECT_EQ(Rows(), "[usr]") << "the server's top-level entries, by display name";
    ToggleNode("localhost://usr");
    ToggleNode("localhost://usr");
    EXPECT_EQ(Rows(), "prog");
    const std::string log = m_fake->Log();
    EXPECT_GE(Count(log, "op 60\n"), 1) << log;
    EXPECT_GE(Count(log, "op 61 path=usr pattern= mode=0\n"), 2)
        << "collapse then expand lists the directory again\n"
        << log;
}

// A server that refuses the login: the box says why with the server's name, the status bar
// shows the connection closed, and another click on the server tries again.
TEST_F(ExploreGui, AFailedLoginShowsTheConnectionClosedAndAClickRetries)
{
    ServerList_Save({ServerINFO{"Fake server", kServer, ServerPort(), kLogin,
                                PswdEncrypt("not the password", kServer)}});
    OpenExplorer();
    m_boxes.shown.clear();
    const int refused = Count(m_fake->Log(), "login alice refused");
    std::vector<std::string> status;
    for (int click = 0; click < 2; ++click) {
        ClickNode("localhost://", wxTREE_HITTEST_ONITEMLABEL);
        ASSERT_TRUE(RunUntil([&] { return m_boxes.shown.size() > static_cast<size_t>(click); }))
            << "click " << click << " tried nothing";
        status.push_back(CMainFrame::GetKsStatusBar()->PaneText(Slot_Message).utf8_string());
    }
    EXPECT_EQ(Count(m_fake->Log(), "login alice refused"), refused + 2) << m_fake->Log();
    const std::string closed = "Connection to localhost:" + ServerPort() + " closed";
    EXPECT_EQ(status, (std::vector<std::string>{closed, closed}));
    EXPECT_FALSE(SrvConn::IsAnyActive()) << "the network light stays on";
    for (const std::string &box : m_boxes.shown) {
        EXPECT_NE(box.find("host=\"localhost\""), std::string::npos) << box;
        EXPECT_EQ(box.find("context="), std::string::npos) << box;
    }
}

// A server that goes away: the status bar shows the connection closed, and a click on the
// directory shown tries the server again.
TEST_F(ExploreGui, AServerThatGoesAwayShowsTheConnectionClosedAndAClickRetries)
{
    OpenExplorer();
    ASSERT_EQ(Title(), "Open [localhost://usr/prog]");
    const std::string port = ServerPort();
    m_fake.reset();
    ASSERT_TRUE(RunUntil([] { return !SrvConn::IsAnyActive(); })) << "the light stays on";
    EXPECT_EQ(CMainFrame::GetKsStatusBar()->PaneText(Slot_Message).utf8_string(),
              "Connection to localhost:" + port + " closed");
    m_boxes.shown.clear();
    ClickNode("localhost://usr/prog", wxTREE_HITTEST_ONITEMLABEL);
    ASSERT_TRUE(RunUntil([&] { return !m_boxes.shown.empty(); })) << "the click tried nothing";
    EXPECT_NE(m_boxes.shown[0].find("Connection refused"), std::string::npos) << m_boxes.shown[0];
}

// Size sorts directories first, then files by size; Name sorts back; the context menu checks
// the current style and switches it.
TEST_F(ExploreGui, ColumnClicksSortAndTheContextMenuSwitchesTheStyle)
{
    const std::string dir = m_fake->Root() + "/usr/prog/";
    std::ofstream(dir + "b.prog") << std::string(40, 'x');
    std::ofstream(dir + "c.prog") << "1";
    OpenExplorer();
    ClickColumn(1);
    const std::string by_size = Rows();
    EXPECT_TRUE(by_size == "deep,sub,c.prog,a.prog,b.prog" ||
                by_size == "sub,deep,c.prog,a.prog,b.prog")
        << by_size;
    ClickColumn(0);
    EXPECT_EQ(Rows(), "deep,sub,a.prog,b.prog,c.prog");
    std::vector<std::string> menus = {ContextMenu()};
    Command(*Current()->GetFileView(), ID_EXPLORE_LIST);  // as the context menu sends it
    menus.push_back(ContextMenu());
    EXPECT_EQ(menus, (std::vector<std::string>{"Large Icons,Small Icons,List,Details*",
                                               "Large Icons,Small Icons,List*,Details"}));
    EXPECT_FALSE(ReportView());
}

// A long program opened from the explorer shows its progress in the status bar while it is
// read: the picture is taken from within the open, at half the gauge.
TEST_F(ExploreGui, ALongProgramShowsItsProgressWhileItOpens)
{
    constexpr int lines = 9000;
    const fs::path program = m_home / "long.txt";
    {
        std::ofstream text(program);
        for (int line = 1; line <= lines; ++line)
            text << line * 10 << " PRINT \"line " << line << "\"\n";
    }
    const fs::path picture = ide_gui::OutputFile("explore/open-progress.png");
    fs::remove(picture);
    std::vector<int> shown;
    CProgDoc::SetProgressHook([&](std::int64_t) {
        CKsStatusBar *bar = CMainFrame::GetKsStatusBar();
        if (!shown.empty() || !bar || bar->ProgressPercent() < 50)
            return;
        shown.push_back(bar->ProgressPercent());
        Screenshot_Save(Frame(), wxString(picture.string()));
    });
    OpenExplorer();
    ChooseRow(Current()->TopBar()->OpenAs(), 2);
    TypeName(program.string());
    ClickOk();
    CProgDoc::SetProgressHook(nullptr);
    ASSERT_EQ(shown.size(), 1U) << "one picture, taken while the gauge showed";
    EXPECT_GE(shown[0], 50);
    EXPECT_LT(shown[0], 100);
    EXPECT_EQ(CMainFrame::GetKsStatusBar()->ProgressPercent(), -1) << "ended with the open";
    EXPECT_EQ(DocumentNames(), "long.txt");
    EXPECT_GT(fs::file_size(picture), 1000U);
}

// A second Save As while one runs is refused; the running one goes to a directory typed into
// it, asks before it replaces a file, refuses more than one name, and ends when the user closes the
// main window, which stays.
TEST_F(ExploreGui, SaveAsAsksBeforeReplacingAndRunsOnce)
{
    Command(ID_NEW_FIRST);
    ASSERT_TRUE(RunUntil([] { return LastProgDoc(); }));
    std::string title;
    std::string names;
    int explorers_after_no = -1;
    bool main_window_shown = false;
    SaveAsExplorer([&] {
        names = Names();
        TypeName("localhost://usr/prog");
        ClickOk();
        title = Title();
        Shot("saveas-explorer");
        TypeName("a.prog");
        m_boxes.answers.push_back(MsgBox_IdNo);
        ClickOk();
        explorers_after_no = Explore_CountWindows();
        TypeName("x.prog; y.prog");
        ClickOk();
        // A second program's Save As while this one waits.
        Command(ID_NEW_FIRST);
        ASSERT_TRUE(RunUntil([] { return DocumentNames().find(',') != std::string::npos; }));
        Command(ID_FILE_SAVE_AS);
        Command(ID_APP_EXIT);
        main_window_shown =
            RunUntil([] { return Explore_CountWindows() == 0; }) && Frame() && Frame()->IsShown();
    });
    EXPECT_EQ(title.rfind("Save ", 0), 0U) << title;
    EXPECT_NE(title.find(" [localhost://usr/prog]"), std::string::npos) << title;
    EXPECT_FALSE(names.empty()) << "a name is proposed";
    const std::vector<std::string> expected = {
        "Save As|localhost://usr/prog/a.prog\nThis file already exists.\nDo you want to "
        "replace the existing file?",
        "Save As|You specified more than one file name.\nA file cannot be saved with multiple "
        "names.\nPlease specify exactly one file name.",
        "Save As|You have already opened a \"Save As\" window.\nPlease close it first before "
        "trying another \"Save As\".",
    };
    for (const std::string &box : expected)
        EXPECT_NE(std::find(m_boxes.shown.begin(), m_boxes.shown.end(), box), m_boxes.shown.end())
            << box << "\nshown: " << ::testing::PrintToString(m_boxes.shown);
    EXPECT_EQ(explorers_after_no, 1) << "No keeps the explorer";
    EXPECT_TRUE(main_window_shown) << "closing the main window ends the Save As, not the IDE";
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Explore_CountWindows(), 0);
    EXPECT_NE(DocState().rfind("Prog", 0), std::string::npos)
        << "nothing was saved: " << DocState();
}

// Clicks the explorer's Read-only box until it shows the state.
void SetReadOnly(bool checked)
{
    ShowExplorer();
    wxCheckBox *box = Current()->TopBar()->ReadOnly();
    if (box->GetValue() == checked)
        return;
    ClickAt(box, box->GetClientSize().y / 2, box->GetClientSize().y / 2);
    ASSERT_TRUE(RunUntil([&] { return box->GetValue() == checked; })) << "the box took no click";
}

// Each state: title, file mode, read-only. The LF-ended a.prog opens as text (mode 5 by its
// separator) and read-only; the new file is named after its mode and is writable.
TEST_F(ExploreGui, OpenAsAndReadOnlyReachTheOpenedAndTheCreatedDocument)
{
    Command(ID_FILE_OPEN);
    ASSERT_TRUE(RunUntil([] { return Current() && Current()->IsShownOnScreen(); }));
    Settle();
    ChooseRow(Current()->TopBar()->OpenAs(), 2);
    SetReadOnly(true);
    SelectRows({"a.prog"});
    ClickOk();
    std::vector<std::string> states = {DocState()};
    ChooseRow(Current()->TopBar()->OpenAs(), 0);
    SetReadOnly(false);
    TypeName("newprog");
    m_boxes.answers.push_back(MsgBox_IdYes);
    ClickOk();
    states.push_back(DocState());
    EXPECT_EQ(states, (std::vector<std::string>{"a.prog 5 1", "newprog.PROG 1 0"}));
    const std::string log = m_fake->Log();
    EXPECT_NE(log.find("op 70"), std::string::npos) << "the new file is made on the server\n"
                                                    << log;
}

// The window's whole area is on the screen, inside the explorer and clear of the pane.
void ExpectWithinReach(wxWindow *control, const wxWindow *pane, const char *what)
{
    const wxRect rect = control->GetScreenRect();
    EXPECT_TRUE(control->IsShownOnScreen()) << what;
    EXPECT_TRUE(Current()->GetScreenRect().Contains(rect)) << what << " is cut off";
    EXPECT_FALSE(rect.Intersects(pane->GetScreenRect())) << what << " is under the pane";
}

// Clicks the drop-down choice as a user opens it; true once it answers: its list drops
// (closed again with Escape) or it takes the focus.
bool ClickChoice(wxComboBox *choice)
{
    bool dropped = false;
    bool closed = false;
    const auto drop = [&](wxCommandEvent &event) {
        dropped = true;
        event.Skip();
    };
    const auto close = [&](wxCommandEvent &event) {
        closed = true;
        event.Skip();
    };
    choice->Bind(wxEVT_COMBOBOX_DROPDOWN, drop);
    choice->Bind(wxEVT_COMBOBOX_CLOSEUP, close);
    ClickAt(choice, choice->GetClientSize().x / 2, choice->GetClientSize().y / 2);
    const bool answered = RunUntil([&] { return dropped || choice->HasFocus(); });
    if (dropped) {
        wxUIActionSimulator().Char(WXK_ESCAPE);
        EXPECT_TRUE(RunUntil([&] { return closed; })) << "the list stays dropped";
    }
    choice->Unbind(wxEVT_COMBOBOX_DROPDOWN, drop);
    choice->Unbind(wxEVT_COMBOBOX_CLOSEUP, close);
    return answered;
}

// With Variables docked beside the documents at the main window's default size, the
// explorer's bar wraps so that "Open as:" and "Read-only" stay where the mouse reaches them.
// The bar shows the four list styles with pictures of their own; the explorer's menu has no
// printing and its caption no modified mark.
TEST_F(ExploreGui, BesideADockedPaneTheBarKeepsEveryControlWithinReach)
{
    EXPECT_EQ(Frame()->GetSize(), Frame()->FromDIP(wxSize(1000, 720))) << "the default size";
    Frame()->SetFocus();
    wxUIActionSimulator keys;
    keys.Char('4', wxMOD_ALT);
    ASSERT_TRUE(RunUntil([] {
        wxWindow *pane = Frame()->Panes().GetPane(kVariablesPane.name).window;
        return Variables_IsVisible() && pane && pane->IsShownOnScreen();
    }));
    wxWindow *pane = Frame()->Panes().GetPane(kVariablesPane.name).window;
    keys.Char('O', wxMOD_CONTROL);
    ASSERT_TRUE(RunUntil([] { return Current() && Current()->IsShownOnScreen(); }));
    Settle();
    ASSERT_TRUE(RunUntil([&] {
        return Current()->GetScreenRect().Contains(
            Current()->TopBar()->ReadOnly()->GetScreenRect());
    })) << "the bar never made room";
    Shot("beside-variables");

    CExploreTopBar *bar = Current()->TopBar();
    ExpectWithinReach(bar->OpenAs(), pane, "Open as");
    ExpectWithinReach(bar->ReadOnly(), pane, "Read-only");
    EXPECT_TRUE(ClickChoice(bar->OpenAs())) << "Open as took no click";
    const int open_as = bar->OpenAs()->GetSelection();
    ChooseRow(bar->OpenAs(), open_as + 1);
    ChooseRow(bar->OpenAs(), open_as);
    SetReadOnly(true);
    SetReadOnly(false);

    std::vector<std::string> pictures;
    for (int id :
         {ID_EXPLORE_LARGE_ICONS, ID_EXPLORE_SMALL_ICONS, ID_EXPLORE_LIST, ID_EXPLORE_DETAILS}) {
        const wxImage image = bar->Buttons()->FindById(id)->GetNormalBitmap().ConvertToImage();
        const auto *bytes = reinterpret_cast<const char *>(image.GetData());
        pictures.emplace_back(bytes, bytes + image.GetWidth() * image.GetHeight() * 3);
    }
    std::sort(pictures.begin(), pictures.end());
    EXPECT_EQ(std::unique(pictures.begin(), pictures.end()), pictures.end())
        << "two list styles share a picture";

    wxMenu *file = Frame()->GetMenuBar()->GetMenu(Frame()->GetMenuBar()->FindMenu("File"));
    ASSERT_NE(file, nullptr);
    for (const wxMenuItem *item : file->GetMenuItems())
        EXPECT_EQ(item->GetItemLabelText().Find("Print"), wxNOT_FOUND)
            << item->GetItemLabelText().utf8_string();
    EXPECT_EQ(Current()->GetTitle(), "Open [localhost://usr/prog]");
    EXPECT_EQ(NodeText("localhost://usr"), "[usr]") << "the server's display name";
    ASSERT_TRUE(RunUntil([] {
        return Frame()->GetTitle().EndsWith("Open [localhost://usr/prog]");
    })) << Frame()->GetTitle().utf8_string();

    Frame()->SetFocus();
    keys.Char('4', wxMOD_ALT);
    EXPECT_TRUE(RunUntil([] { return !Variables_IsVisible(); }));
}

// The pane that has the focus, by the name a user sees it under.
std::string FocusedPane()
{
    const wxWindow *focus = wxWindow::FindFocus();
    if (focus == Current()->GetDriveView())
        return "tree";
    if (focus == Current()->GetFileView())
        return "list";
    return focus == NameField() ? "name" : "other";
}

// Tab walks tree, file list and name field and round again; Enter acts on the name field;
// Escape closes the explorer.
TEST_F(ExploreGui, KeysMoveTheFocusActAndClose)
{
    OpenExplorer();
    ClickNode("localhost://usr/prog", wxTREE_HITTEST_ONITEMLABEL);
    ASSERT_EQ(FocusedPane(), "tree");
    wxUIActionSimulator keys;
    std::vector<std::string> focused;
    for (int press = 0; press < 3; ++press) {
        const std::string before = FocusedPane();
        keys.Char(WXK_TAB);
        RunUntil([&] { return FocusedPane() != before; }, std::chrono::seconds(5));
        focused.push_back(FocusedPane());
    }
    EXPECT_EQ(focused, (std::vector<std::string>{"list", "name", "tree"}));
    TypeName("notes.txt");
    keys.Char(WXK_RETURN);
    EXPECT_TRUE(RunUntil([] { return DocumentNames() == "notes.txt"; })) << DocumentNames();
    ShowExplorer();
    ClickNode("localhost://usr/prog", wxTREE_HITTEST_ONITEMLABEL);
    const int explorers = Explore_CountWindows();
    keys.Char(WXK_ESCAPE);
    EXPECT_TRUE(RunUntil([&] { return Explore_CountWindows() == explorers - 1; }))
        << "Escape left the explorer open";
}

// A new dialog document of the plug-in (its row in File > New) saved under the name through
// its Save As explorer; the rows that explorer offered to save as.
std::string SaveNewDialog(const std::string &plugin_name, const fs::path &name)
{
    // The plug-ins' rows follow the six file modes in File > New, in the plug-ins' order.
    int command = ID_NEW_FIRST + 6;
    const PluginID *plugin = PluginID::First();
    for (; plugin && plugin_name != plugin->Plugin()->ident; plugin = plugin->next)
        ++command;
    EXPECT_NE(plugin, nullptr) << plugin_name << " is not loaded";
    if (!plugin)
        return {};
    const std::string before = DocumentNames();
    Command(command);
    EXPECT_TRUE(RunUntil([&] { return DocumentNames() != before; })) << "no dialog document came";
    std::string offered;
    SaveAsExplorer([&] {
        offered = wxJoin(Current()->TopBar()->SaveAs()->GetStrings(), ',').utf8_string();
        Shot("saveas-" + plugin_name);
        TypeName(name.string());
        ClickOk();
    });
    return offered;
}

// Dialog documents save through their plug-in's "Save as:" types: the IDM document under a
// name of the ASCII plug-in's type is renamed to its own type, the ASCII one offers its only
// savable type (its FORM type is load-only). In Auto mode a name with a plug-in's extension
// opens as that plug-in's document; the plug-in row names a new file with its extension.
TEST_F(ExploreGui, DialogDocumentsSaveAndOpenThroughTheirPlugins)
{
    fs::create_directories(m_home);
    fs::copy_file(fs::path(KEST_ETC_DIR) / "dlp-ascii.dlg", m_home / "claimed.dlg");
    const std::vector<std::string> offered = {SaveNewDialog("dlp-idm", m_home / "first.dlg"),
                                              SaveNewDialog("dlp-ascii", m_home / "second")};
    EXPECT_EQ(offered, (std::vector<std::string>{"IDM Dialog File", "ASCII DLG File"}));
    EXPECT_FALSE(fs::exists(m_home / "first.dlg"));
    ASSERT_TRUE(fs::exists(m_home / "first.idm")) << "the other plug-in's extension gives way";
    EXPECT_NE(read_bytes(m_home / "first.idm").find("window Untitled1\n{\n  .w 320;"),
              std::string::npos)
        << "written by the IDM plug-in";
    ASSERT_TRUE(fs::exists(m_home / "second.dlg"));
    EXPECT_NE(read_bytes(m_home / "second.dlg").find("Dialog Untitled1 {\n .w = 40"),
              std::string::npos)
        << "written by the ASCII plug-in";

    Command(ID_FILE_OPEN);
    ASSERT_TRUE(RunUntil([] { return Current() && Current()->IsShownOnScreen(); }));
    Settle();
    ChooseRow(Current()->TopBar()->OpenAs(), 0);
    TypeName((m_home / "claimed.dlg").string());
    ClickOk();
    ChooseRow(Current()->TopBar()->OpenAs(), 3);
    TypeName((m_home / "fresh").string());
    m_boxes.answers.push_back(MsgBox_IdYes);
    ClickOk();
    EXPECT_EQ(DocumentNames(), "first.idm,second.dlg,claimed.dlg,fresh.idm");
}

// The server refuses its first top-level listing.
class ExploreGuiRefused : public ExploreGui {
protected:
    std::string FakeScript() const override { return "on 60\nreply i16 1 str \"Access denied\"\n"; }
};

TEST_F(ExploreGuiRefused, AFailedListingShowsItsBoxAndTheExplorerStaysUsable)
{
    OpenExplorer();
    ASSERT_FALSE(m_boxes.shown.empty());
    EXPECT_NE(m_boxes.shown[0].find("Access denied"), std::string::npos) << m_boxes.shown[0];
    EXPECT_EQ(Title(), "Open") << "the remembered directory could not be listed";
    TypeName("localhost://usr/prog");
    ClickOk();
    EXPECT_EQ(Title(), "Open [localhost://usr/prog]");
    EXPECT_EQ(Rows(), "deep,sub,a.prog,b.prog");
}

// "localhost" is a port that takes no more connections: its queue is full, so a connect
// waits without an answer until its time runs out.
class ExploreGuiUnanswered : public ExploreGui {
protected:
    void SetUp() override
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ASSERT_EQ(bind(m_listener, reinterpret_cast<sockaddr *>(&address), length), 0);
        ASSERT_EQ(listen(m_listener, 0), 0);
        ASSERT_EQ(getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
        m_port = std::to_string(ntohs(address.sin_port));
        for (int &filler : m_fillers) {
            filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof address);
        }
        ExploreGui::SetUp();
    }
    void TearDown() override
    {
        ExploreGui::TearDown();
        for (int filler : m_fillers)
            close(filler);
        close(m_listener);
    }
    std::string ServerPort() const override { return m_port; }

    int m_listener = -1;
    int m_fillers[2] = {-1, -1};
    std::string m_port;
};

// The status bar's message and whether the wait cursor shows, once the time has passed (also
// while the IDE still waits for the server).
struct StatusLater {
    explicit StatusLater(int milliseconds)
    {
        timer.Bind(wxEVT_TIMER, [this](wxTimerEvent &) {
            CKsStatusBar *bar = CMainFrame::GetKsStatusBar();
            status = bar ? bar->PaneText(Slot_Message).utf8_string() : "(no status bar)";
            busy = wxIsBusy();
            taken = true;
        });
        timer.StartOnce(milliseconds);
    }
    wxTimer timer;
    std::string status;
    bool busy = false;
    bool taken = false;
};

// While the connect waits, the status bar names the server and the wait cursor shows; when
// the time is up, both end.
TEST_F(ExploreGuiUnanswered, ConnectingShowsTheServerAtOnce)
{
    StatusLater waiting(2000);
    Command(ID_EXPLORE_NEW);
    ASSERT_TRUE(waiting.taken) << "the open ended before the connect had waited";
    StatusLater after(100);
    ASSERT_TRUE(RunUntil([&] { return after.taken; }));
    EXPECT_EQ(waiting.status, "Trying to connect to localhost:" + m_port + "...");
    EXPECT_TRUE(waiting.busy);
    EXPECT_EQ(after.status, "For Help, press F1");
    EXPECT_FALSE(after.busy);
}

}  // namespace
