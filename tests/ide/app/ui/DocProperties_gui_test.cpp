// A document's Properties in the IDE started by the test program: Alt+Enter in a program or
// text document opens its sheet, which follows the file mode chosen there and applies to the
// document's own settings; a program password set, changed and removed there by typing
// protects the saved file as list sees it; a dialog document's sheet shows its File page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/ctrlsub.h>
#include <wx/docview.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "IdeInProcess.h"
#include "InProcessDialogs.h"
#include "app/ui/CAppPropertySheet.h"
#include "app/ui/CMainFrame.h"
#include "dialog/ui/CDlgPaletDoc.h"
#include "dialog/ui/CDlgPaletTree.h"
#include "dialog/ui/DlgEditDoc.h"
#include "dialog/ui/DlgEditView.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "editor/ui/CPasswdDlg.h"
#include "editor/ui/CProgDoc.h"
#include "platform/SettingsStore.h"
#include "run_tool.h"
#include "shell/Config.h"
#include "shell/PropPages.h"
#include "shell/ui/KsIds.h"

namespace {

using ide_gui::ClickAndEnd;
using ide_gui::ClickAt;
using ide_gui::ClickInto;
using ide_gui::Command;
using ide_gui::DialogActor;
using ide_gui::Frame;
using ide_gui::RunUntil;
using ide_gui::Tabs;
using ide_gui::TypeInto;

CEditorView *ActiveEditor()
{
    return dynamic_cast<CEditorView *>(wxDocManager::GetDocumentManager()->GetCurrentView());
}

// Clicks the tab of the document window in the main window's notebook, as a user brings a
// document forward that another window covers.
void ClickTabOf(wxWindow *document)
{
    wxWindow *child = document;
    while (child->GetParent() && !dynamic_cast<wxAuiNotebook *>(child->GetParent()))
        child = child->GetParent();
    ASSERT_NE(child->GetParent(), nullptr) << "the document is no notebook page";
    for (wxWindow *window : child->GetParent()->GetChildren()) {
        auto *tabs = dynamic_cast<wxAuiTabCtrl *>(window);
        const int y = tabs ? tabs->GetClientSize().y / 2 : 0;
        for (int x = 2; tabs && x < tabs->GetClientSize().x; x += 4) {
            wxWindow *hit = nullptr;
            if (tabs->TabHitTest(x, y, &hit) && hit == child) {
                ClickAt(tabs, x, y);
                ASSERT_TRUE(RunUntil([&] { return document->IsShownOnScreen(); }));
                return;
            }
        }
    }
    ADD_FAILURE() << "no tab shows the document";
}

// Clicks into the editor (on its tab first when another window covers it), presses the key
// and lets the IDE work until 'done' holds.
bool PressInEditor(CEditorView *view, int key, int modifiers, const std::function<bool()> &done)
{
    if (!view)
        return false;
    if (!view->Window()->IsShownOnScreen())
        ClickTabOf(view->Window());
    ClickInto(view->Window());
    wxUIActionSimulator().Char(key, modifiers);
    return RunUntil(done, std::chrono::seconds(60));
}

// Opens the sheet with Alt+Enter in the editor and runs 'act' on it; false when no sheet
// came.
bool AltEnter(CEditorView *view, const std::function<void(wxDialog &)> &act)
{
    bool opened = false;
    bool ended = false;
    DialogActor driver([&](wxDialog &dialog) {
        if (dynamic_cast<CAppPropertySheet *>(&dialog))
            opened = true;
        act(dialog);
        ended = ended || dynamic_cast<CAppPropertySheet *>(&dialog);
    });
    return PressInEditor(view, WXK_RETURN, wxMOD_ALT, [&] { return ended; }) && opened;
}

wxButton *PasswordButton(CAppPropertySheet &sheet)
{
    wxWindow *file = sheet.FindPage(AppPropPage_File);
    if (!file)
        return nullptr;
    for (wxWindow *child : file->GetChildren())
        if (auto *button = dynamic_cast<wxButton *>(child);
            button && button->GetLabel().Contains("Password"))
            return button;
    return nullptr;
}

void TypeField(wxDialog &dialog, int id, const std::string &text)
{
    auto *field = dynamic_cast<wxTextCtrl *>(dialog.FindWindow(id));
    ASSERT_NE(field, nullptr) << "no field " << id;
    EXPECT_TRUE(field->HasFlag(wxTE_PASSWORD)) << "field " << id << " shows the password";
    if (!text.empty())
        TypeInto(field, text);
}

// No file the IDE wrote (settings, auto-save copies, traces) holds a password in clear.
void ExpectNoFileHolds(const std::vector<std::string> &passwords)
{
    for (const auto &entry : std::filesystem::recursive_directory_iterator(ide_gui::Home())) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        for (const std::string &password : passwords)
            EXPECT_EQ(bytes.find(password), std::string::npos) << entry.path();
    }
}

class DocPropertiesGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Frame())
            GTEST_SKIP() << "no display (run under xvfb-run)";
    }
};

// The pages of a program and of a text document, each made with File > New.
// The field that has the keyboard focus, by its label: the static text made before it, or
// its own (a check box); a read-only field is named so.
std::string FocusedField()
{
    wxWindow *focus = wxWindow::FindFocus();
    if (!focus)
        return "(none)";
    if (auto *entry = dynamic_cast<wxTextEntry *>(focus); entry && !entry->IsEditable())
        return "(read-only field)";
    if (!dynamic_cast<wxStaticText *>(focus) && !focus->GetLabel().empty() &&
        !dynamic_cast<wxControlWithItems *>(focus))
        return wxStripMenuCodes(focus->GetLabel()).utf8_string();
    wxWindow *label = focus->GetPrevSibling();
    return label ? wxStripMenuCodes(label->GetLabel()).BeforeLast(':').utf8_string() : "(none)";
}

// The sheet opens with the focus in the File page's first setting, not in its read-only
// information texts.
TEST_F(DocPropertiesGui, AltEnterShowsTheDocumentsPages)
{
    struct Case {
        const char *what;
        int newCommand;  // with the A.06.00 program format as the new-file mode
        std::vector<std::string> tabs;
        const char *focus;  // the label before the field the sheet opens in
    };
    const Case cases[] = {
        {"program", ID_NEW_FIRST, {"File", "Edit", "Program"}, "Mode"},
        {"text", ID_NEW_FIRST + 3, {"File", "Edit"}, "Mode"},
    };
    for (const Case &c : cases) {
        CEditorView *before = ActiveEditor();
        Command(c.newCommand);
        ASSERT_TRUE(RunUntil([&] { return ActiveEditor() && ActiveEditor() != before; })) << c.what;
        std::vector<std::string> tabs;
        std::string focus;
        EXPECT_TRUE(AltEnter(ActiveEditor(), ide_gui::OnSheet([&](CAppPropertySheet &sheet) {
                                 tabs = Tabs(sheet);
                                 focus = FocusedField();
                                 ide_gui::Escape(sheet);
                             })))
            << c.what;
        EXPECT_EQ(tabs, c.tabs) << c.what;
        EXPECT_EQ(focus, c.focus) << c.what;
    }
}

// The page's first control of the type: each page builds its form in a fixed order.
template <typename Control>
Control *FirstControl(CAppPropertySheet &sheet, AppPropPageMask page)
{
    wxWindow *shown = sheet.FindPage(page);
    for (wxWindow *child : shown ? shown->GetChildren() : wxWindowList())
        if (auto *control = dynamic_cast<Control *>(child))
            return control;
    return nullptr;
}

// Moves the choice to the row with the arrow keys, as a user does with the focus on it.
void ChooseRow(wxChoice *choice, int row)
{
    ASSERT_NE(choice, nullptr);
    choice->SetFocus();
    ASSERT_TRUE(RunUntil([&] { return choice->HasFocus(); })) << "the choice took no focus";
    wxUIActionSimulator keys;
    for (int step = 0; step < 10 && choice->GetSelection() != row; ++step) {
        const int before = choice->GetSelection();
        keys.Char(before < row ? WXK_DOWN : WXK_UP);
        RunUntil([&] { return choice->GetSelection() != before; }, std::chrono::seconds(2));
    }
    ASSERT_EQ(choice->GetSelection(), row) << "the keys moved no row";
}

std::string FileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a text document's sheet showed while the user worked in it.
struct TextSheetSeen {
    std::vector<std::string> opened;
    std::string category;
    bool category_enabled = true;
    std::vector<std::string> program_mode;
    std::vector<std::string> text_mode;
};

// Looks at the Edit page, chooses a program mode and a text mode again on the File page, and
// applies a tab size of 7.
void WorkInTextSheet(CAppPropertySheet &sheet, TextSheetSeen &seen)
{
    seen.opened = Tabs(sheet);
    ide_gui::ChooseTab(sheet, "Edit");
    auto *category = FirstControl<wxChoice>(sheet, AppPropPage_Edit);
    ASSERT_NE(category, nullptr);
    seen.category = category->GetStringSelection().utf8_string();
    seen.category_enabled = category->IsEnabled();
    ide_gui::ChooseTab(sheet, "File");
    auto *mode = FirstControl<wxChoice>(sheet, AppPropPage_File);
    ChooseRow(mode, CfgFileMode_BinaryPROGv6 - 1);
    seen.program_mode = Tabs(sheet);
    ChooseRow(mode, CfgFileMode_Text_CRLF - 1);
    seen.text_mode = Tabs(sheet);
    ide_gui::ChooseTab(sheet, "Edit");
    auto *tab_size = FirstControl<wxTextCtrl>(sheet, AppPropPage_Edit);
    ASSERT_NE(tab_size, nullptr);
    TypeInto(tab_size, "7");
    wxWindow *apply = sheet.FindWindow(wxID_APPLY);
    ASSERT_NE(apply, nullptr);
    ASSERT_TRUE(RunUntil([&] { return apply->IsEnabled(); })) << "Apply stays grey";
    ClickAt(apply, apply->GetClientSize().x / 2, apply->GetClientSize().y / 2);
    EXPECT_TRUE(RunUntil([&] { return !apply->IsEnabled(); })) << "Apply took no click";
}

// A text document's sheet fixes the Edit page on the text category; a program mode chosen on
// its File page adds the Program page and a text mode takes it away again. Apply reaches the
// document's own settings, even when the sheet is cancelled after it, and never the user's
// settings file.
TEST_F(DocPropertiesGui, ATextDocumentsSheetFollowsItsModeAndAppliesToItsOwnSettings)
{
    CEditorView *before = ActiveEditor();
    Command(ID_NEW_FIRST + 3);
    ASSERT_TRUE(RunUntil([&] { return ActiveEditor() && ActiveEditor() != before; }));
    CEditorView *view = ActiveEditor();
    const std::string store = SettingsStore::Hive(SettingsHive::CurrentUser).FilePath();
    const std::string stored = FileBytes(store);
    TextSheetSeen seen;
    EXPECT_TRUE(AltEnter(view, ide_gui::OnSheet([&](CAppPropertySheet &sheet) {
                             WorkInTextSheet(sheet, seen);
                             ClickAndEnd(sheet, wxID_CANCEL);
                         })));
    EXPECT_EQ(seen.opened, (std::vector<std::string>{"File", "Edit"}));
    EXPECT_EQ(seen.category, "Text Files");
    EXPECT_FALSE(seen.category_enabled) << "a document's own kind fixes the category";
    EXPECT_EQ(seen.program_mode, (std::vector<std::string>{"File", "Edit", "Program"}));
    EXPECT_EQ(seen.text_mode, (std::vector<std::string>{"File", "Edit"}));
    EXPECT_EQ(view->GetEditorDoc()->GetDocConfig().edit.items[1].tabSize, 7);
    EXPECT_EQ(FileBytes(store), stored) << "a document's sheet wrote the user's settings";
}

// One change of the program's password through the File page: the old one (empty: none),
// the new one (empty: none), and what list then accepts and refuses.
struct PasswordStep {
    const char *oldPassword;
    const char *newPassword;
    const char *button;  // the button's caption before the change
};

class ProgramPasswordGui : public DocPropertiesGui {
protected:
    // Stores a protected-less program in the format that keeps a password, and opens it.
    void OpenProgram()
    {
        m_dir = ide_gui::Home() / "password";
        std::filesystem::create_directories(m_dir);
        std::ofstream(m_dir / "pw.src") << "10 PRINT \"hello\"\n20 END\n";
        const ToolRun stored = run_tool("store", {"-r", "2", "pw.src"}, m_dir);
        ASSERT_EQ(stored.exit_code, 0) << stored.err;
        ASSERT_TRUE(CProgDoc::OpenByPath((m_dir / "pw.PROG").c_str(), false));
        ASSERT_TRUE(RunUntil([&] { return ActiveEditor() != nullptr; }));
        // The sheet opens on the page it last showed: the user was last on the File page.
        PropSheetMemory::lastActivePage = AppPropPage_File;
        m_view = ActiveEditor();
        m_doc = dynamic_cast<CProgDoc *>(m_view->GetDocument());
        ASSERT_NE(m_doc, nullptr);
    }

    // Alt+Enter, the File page's password button, the Change Password dialog typed into,
    // OK; then Ctrl+S.
    void ChangePassword(const PasswordStep &step)
    {
        std::string caption;
        bool typed = false;
        const bool opened = AltEnter(m_view, [&](wxDialog &dialog) {
            if (auto *sheet = dynamic_cast<CAppPropertySheet *>(&dialog)) {
                wxButton *button = PasswordButton(*sheet);
                ASSERT_NE(button, nullptr);
                caption = button->GetLabel().utf8_string();
                ClickAt(button, button->GetClientSize().x / 2, button->GetClientSize().y / 2);
                EXPECT_TRUE(RunUntil([&] { return typed; })) << "no password dialog came";
                ClickAndEnd(*sheet, wxID_OK);
                return;
            }
            TypeField(dialog, IDC_PASSWD_OLD, step.oldPassword);
            TypeField(dialog, IDC_PASSWD_NEW, step.newPassword);
            TypeField(dialog, IDC_PASSWD_CONFIRM_NEW, step.newPassword);
            ClickAndEnd(dialog, wxID_OK);
            typed = true;
        });
        ASSERT_TRUE(opened);
        EXPECT_EQ(caption, step.button);
        ASSERT_TRUE(m_doc->IsModified()) << "a new password leaves the program to be saved";
        ASSERT_TRUE(PressInEditor(m_view, 'S', wxMOD_CONTROL, [&] { return !m_doc->IsModified(); }))
            << "Ctrl+S did not save";
    }

    ToolRun List(const char *password)
    {
        std::vector<std::string> args;
        if (*password)
            args = {"-p", password};
        args.push_back("pw.PROG");
        return run_tool("list", args, m_dir);
    }

    std::filesystem::path m_dir;
    CEditorView *m_view = nullptr;
    CProgDoc *m_doc = nullptr;
};

TEST_F(ProgramPasswordGui, APasswordSetChangedAndRemovedThereProtectsTheSavedProgram)
{
    OpenProgram();
    const PasswordStep steps[] = {
        {"", "Kestrel1", "Set &Password..."},
        {"Kestrel1", "Other2", "Change &Password..."},
        {"Other2", "", "Change &Password..."},
    };
    for (const PasswordStep &step : steps) {
        ChangePassword(step);
        const std::string what = std::string("after the change to \"") + step.newPassword + "\"";
        const ToolRun open = List("");
        if (!*step.newPassword) {
            EXPECT_EQ(open.exit_code, 0) << what << ": " << open.err;
            EXPECT_NE(open.out.find("hello"), std::string::npos) << what;
            continue;
        }
        EXPECT_NE(open.err.find("protected"), std::string::npos) << what << ": " << open.err;
        const ToolRun right = List(step.newPassword);
        EXPECT_EQ(right.exit_code, 0) << what << ": " << right.err;
        EXPECT_NE(right.out.find("hello"), std::string::npos) << what;
        if (*step.oldPassword) {
            const ToolRun old = List(step.oldPassword);
            EXPECT_NE(old.err.find("wrong password"), std::string::npos) << what;
        }
    }
    ExpectNoFileHolds({"Kestrel1", "Other2"});
}

// Opening a protected program asks for its password in a box whose title is shown whole:
// the box is at least as wide as its title drawn bold.
TEST_F(ProgramPasswordGui, ThePasswordBoxShowsItsWholeTitle)
{
    const std::filesystem::path dir = ide_gui::Home() / "asked";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "ask.src") << "10 PRINT \"hello\"\n";
    const ToolRun stored = run_tool("store", {"-r", "2", "-p", "Kestrel1", "ask.src"}, dir);
    ASSERT_EQ(stored.exit_code, 0) << stored.err;
    std::string title;
    int width = 0, title_width = 0;
    {
        DialogActor driver([&](wxDialog &dialog) {
            title = dialog.GetTitle().utf8_string();
            width = dialog.GetSize().x;
            const wxFont bold = dialog.GetFont().Bold();
            dialog.GetTextExtent(dialog.GetTitle(), &title_width, nullptr, nullptr, nullptr, &bold);
            auto *field = dynamic_cast<wxTextCtrl *>(dialog.FindWindow(IDC_PASSWD_PASSWORD));
            ASSERT_NE(field, nullptr);
            TypeInto(field, "Kestrel1");
            ClickAndEnd(dialog, wxID_OK);
        });
        EXPECT_TRUE(ide_gui::OpenFile(dir / "ask.PROG"));
    }
    ASSERT_FALSE(title.empty()) << "no password box came";
    EXPECT_GE(width, title_width) << title;
}

// A dialog document made with File > New through the build tree's first plug-in: the Object
// Palette shows its dialog, and the palette's Dialog Properties open the sheet on the
// dialog document's File page alone.
TEST_F(DocPropertiesGui, ADialogDocumentsSheetShowsItsFilePage)
{
    // The plug-ins' file types follow the six file modes in File > New.
    Command(ID_NEW_FIRST + 6);
    const auto dialog_frame = [] {
        auto *child = dynamic_cast<CDlgEditFrame *>(Frame()->GetActiveChild());
        return child && dynamic_cast<CDlgEditDoc *>(child->GetDocument()) ? child : nullptr;
    };
    ASSERT_TRUE(RunUntil([&] { return dialog_frame() != nullptr; })) << "no dialog document came";
    // The user goes to another tab and back, which makes the dialog's view the one the
    // commands go to, and works in the dialog's window.
    CDlgEditFrame *frame = dialog_frame();
    auto *notebook = dynamic_cast<wxAuiNotebook *>(frame->GetParent());
    ASSERT_NE(notebook, nullptr);
    for (size_t page = 0; page < notebook->GetPageCount(); ++page)
        if (notebook->GetPage(page) != frame) {
            ClickTabOf(notebook->GetPage(page));
            ClickTabOf(frame);
            break;
        }
    ClickInto(frame);
    Command(ID_EDIT_OBJECT_PALETTE);
    // The palette opens as a pane docked beside the canvas; the user clicks into it.
    ASSERT_TRUE(RunUntil([] { return DlgPalet_Tree() != nullptr; })) << "no palette opened";
    ClickInto(DlgPalet_Tree());
    ASSERT_TRUE(RunUntil([&] {
        return dynamic_cast<CDlgPaletFrame *>(ide_gui::WorkWindow()) != nullptr;
    })) << "the palette is not the window worked in";
    std::vector<std::string> tabs;
    std::string focus;
    bool ended = false;
    {
        DialogActor driver(ide_gui::OnSheet([&](CAppPropertySheet &sheet) {
            tabs = Tabs(sheet);
            focus = FocusedField();
            ide_gui::Escape(sheet);
            ended = true;
        }));
        Command(ID_EDIT_PROPERTIES);
        RunUntil([&] { return ended; });
    }
    EXPECT_EQ(tabs, std::vector<std::string>{"File"});
    EXPECT_EQ(focus, "Enable Auto-Save");
}

}  // namespace
