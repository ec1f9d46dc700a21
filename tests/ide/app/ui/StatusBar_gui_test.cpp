// The status bar of the IDE started by the test program, as a user meets it: the caret
// fields of a program, the line field that Ctrl+G reaches, the coloured message of a search
// that found nothing and what a plain message and a long open do to it, and the coordinate
// fields of the dialog editor, and the tool tips over its fields.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <wx/docview.h>
#include <wx/uiaction.h>

#include "IdeInProcess.h"
#include "Screenshot.h"
#include "app/ui/CIndicatorPos.h"
#include "app/ui/CKsStatusBar.h"
#include "app/ui/CMainFrame.h"
#include "dialog/ui/DlgEditDoc.h"
#include "dialog/ui/DlgEditView.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "editor/ui/CProgDoc.h"
#include "shell/ui/KsIds.h"

namespace {

namespace fs = std::filesystem;
using ide_gui::ClickAt;
using ide_gui::ClickInto;
using ide_gui::Frame;
using ide_gui::RunUntil;

constexpr const char *kStatusDialogFile = "dialog Main Dialog\n"
                                          "  width = 200\n"
                                          "  height = 120\n"
                                          "  child Ok Button\n"
                                          "  end\n"
                                          "end\n";

[[maybe_unused]] const bool g_status_file_written = ide_gui::BeforeStart([](const fs::path &home) {
    ide_gui::UseTestPlugin(home);
    std::ofstream(home / "status.tdlg") << kStatusDialogFile;
});

CKsStatusBar &Bar()
{
    return *CMainFrame::GetKsStatusBar();
}

std::string Message()
{
    return Bar().PaneText(Slot_Message).utf8_string();
}

bool HasFocus(wxWindow *window)
{
    return wxWindow::FindFocus() == window;
}

// A new program of the lines typed, the caret at the end of the last.
CEditorView *ProgramOf(const std::vector<std::string> &lines)
{
    CEditorView *view = ide_gui::NewProgram();
    if (!view)
        return nullptr;
    wxUIActionSimulator keys;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        if (at)
            keys.Char(WXK_RETURN);
        keys.Text(lines[at].c_str());
    }
    RunUntil([&] { return ide_gui::AllText(*view).find(lines.back()) != std::string::npos; });
    return view;
}

// Searches the word with the Edit bar's find box, as a user types it there and presses Enter.
void FindWithTheBox(const char *word)
{
    wxWindow *box = Frame()->FindWindow(ID_EDIT_FIND_BOX);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(RunUntil([&] { return box->IsEnabled(); })) << "the find box stays grey";
    ClickInto(box);
    wxUIActionSimulator keys;
    keys.Char('A', wxMOD_CONTROL);
    keys.Text(word);
    keys.Char(WXK_RETURN);
}

class StatusBarGui : public ide_gui::IdeTest {};

TEST_F(StatusBarGui, TheCaretFieldsShowWithAProgram)
{
    ASSERT_NE(ide_gui::NewProgram(), nullptr);
    // The bar shows them at its idle time, when the active view claims them.
    ASSERT_TRUE(RunUntil([] { return Bar().IsPaneActive(Slot_Line); }));
    EXPECT_TRUE(RunUntil([] { return Bar().Field(Field_Line)->GetValue() == "1"; }))
        << Bar().Field(Field_Line)->GetValue();
    EXPECT_EQ(Bar().Field(Field_Col)->GetValue(), "1");
    EXPECT_TRUE(Bar().Field(Field_Col)->IsShownOnScreen());
    const fs::path picture = ide_gui::OutputFile("status/caret-fields.png");
    Screenshot_WriteClient(&Bar(), wxString(picture.string()));
    EXPECT_TRUE(fs::exists(picture));
}

// Line 0 is no line: Enter there keeps the caret and the focus; Escape goes back to the
// program.
TEST_F(StatusBarGui, LineZeroMovesNothingAndEscapeGoesBack)
{
    CEditorView *view = ProgramOf({"10 REM A", "20 REM B"});
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(RunUntil([&] { return view->Model().Caret().line == 1; }));
    CPositionField *line = Bar().Field(Field_Line);
    wxUIActionSimulator keys;
    keys.Char('g', wxMOD_CONTROL);
    ASSERT_TRUE(RunUntil([&] { return HasFocus(line); })) << "Ctrl+G left the focus elsewhere";
    keys.Text("0");
    ASSERT_TRUE(RunUntil([&] { return line->GetValue() == "0"; })) << line->GetValue();
    keys.Char(WXK_RETURN);
    RunUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(view->Model().Caret().line, 1U) << "line 0 moved the caret";
    EXPECT_TRUE(HasFocus(line)) << "line 0 took the focus away from the field";
    keys.Char(WXK_ESCAPE);
    EXPECT_TRUE(RunUntil([&] { return HasFocus(view->Window()); }))
        << "Escape did not go back to the program";
}

// A search that finds nothing shows its error coloured; the next plain message (an undo's)
// shows plain.
TEST_F(StatusBarGui, APlainMessageAfterAnErrorIsNotColoured)
{
    CEditorView *view = ProgramOf({"10 REM A"});
    ASSERT_NE(view, nullptr);
    FindWithTheBox("NOWHERE");
    ASSERT_TRUE(RunUntil([] { return Bar().GetMessageKind() == Message_Error; })) << Message();
    EXPECT_EQ(Message(), "Cannot find the string \"NOWHERE\".");
    EXPECT_TRUE(Bar().ShowsColouredMessage());
    const fs::path picture = ide_gui::OutputFile("status/error-message.png");
    Screenshot_WriteClient(&Bar(), wxString(picture.string()));
    EXPECT_TRUE(fs::exists(picture));

    ClickInto(view->Window());
    wxUIActionSimulator().Char('Z', wxMOD_CONTROL);
    EXPECT_TRUE(RunUntil([] { return Message() == "Undo completed."; })) << Message();
    EXPECT_EQ(Bar().GetMessageKind(), Message_Plain);
    EXPECT_FALSE(Bar().ShowsColouredMessage());
}

// While a long program opens, its progress takes the place of the error shown before; after
// it no coloured message is left.
TEST_F(StatusBarGui, AnOpenHidesTheErrorWhileItReadsAndShowsItPlainAfter)
{
    const fs::path program = ide_gui::Home() / "long.txt";
    {
        std::ofstream text(program);
        for (int line = 1; line <= 9000; ++line)
            text << line * 10 << " PRINT \"line " << line << "\"\n";
    }
    ASSERT_NE(ProgramOf({"10 REM A"}), nullptr);
    FindWithTheBox("NOWHERE");
    ASSERT_TRUE(RunUntil([] { return Bar().GetMessageKind() == Message_Error; })) << Message();

    struct Seen {
        std::string message;
        bool coloured;
        int percent;
    };
    std::vector<Seen> seen;
    const fs::path picture = ide_gui::OutputFile("status/progress.png");
    CProgDoc::SetProgressHook([&](std::int64_t) {
        seen.push_back({Message(), Bar().ShowsColouredMessage(), Bar().ProgressPercent()});
        if (seen.size() == 2)
            Screenshot_WriteClient(&Bar(), wxString(picture.string()));
    });
    const bool opened = ide_gui::OpenFile(program);
    CProgDoc::SetProgressHook(nullptr);
    ASSERT_TRUE(opened);
    ASSERT_GE(seen.size(), 2U) << "no progress showed";
    for (const Seen &s : seen) {
        EXPECT_EQ(s.message, " ");
        EXPECT_FALSE(s.coloured);
        EXPECT_GE(s.percent, 0);
        EXPECT_LE(s.percent, 100);
    }
    EXPECT_TRUE(fs::exists(picture));
    EXPECT_EQ(Bar().ProgressPercent(), -1) << "the progress outlived the open";
    EXPECT_EQ(Bar().GetMessageKind(), Message_Plain);
    EXPECT_FALSE(Bar().ShowsColouredMessage());
}

// A minus can only start a coordinate: typed behind "12" it is refused, typed over the whole
// text it replaces it.
TEST_F(StatusBarGui, AMinusOnlyReplacesTheWholeCoordinate)
{
    ASSERT_TRUE(ide_gui::OpenFile(ide_gui::Home() / "status.tdlg"));
    auto *dialog =
        dynamic_cast<CDlgEditView *>(wxDocManager::GetDocumentManager()->GetCurrentView());
    ASSERT_NE(dialog, nullptr) << "the dialog is not the active view";
    // A click on the dialog selects it, and the fields show where it is.
    ClickAt(dialog->Canvas(), 40, 40);
    ASSERT_TRUE(RunUntil([] { return Bar().IsPaneActive(Slot_X); }))
        << "the dialog shows no coordinate fields";
    CPositionField *x = Bar().Field(Field_X);
    ClickInto(x);
    wxUIActionSimulator keys;
    keys.Char('A', wxMOD_CONTROL);
    keys.Text("12");
    ASSERT_TRUE(RunUntil([&] { return x->GetValue() == "12"; })) << x->GetValue();
    keys.Char(WXK_END);
    keys.Char('-');
    RunUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(x->GetValue(), "12") << "a minus behind the digits";
    keys.Char('A', wxMOD_CONTROL);
    keys.Char('-');
    EXPECT_TRUE(RunUntil([&] { return x->GetValue() == "-"; }))
        << "a minus over the whole text: " << x->GetValue();
    keys.Char(WXK_ESCAPE);
}

// The text of the shown labels inside the widget.
void CollectLabels(GtkWidget *widget, gpointer text)
{
    if (!gtk_widget_get_visible(widget))
        return;
    if (GTK_IS_LABEL(widget))
        *static_cast<std::string *>(text) += gtk_label_get_text(GTK_LABEL(widget));
    else if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), CollectLabels, text);
}

// The text of the tool tip on the screen; none while no tip shows.
std::optional<std::string> ShownTip()
{
    std::optional<std::string> tip;
    GList *windows = gtk_window_list_toplevels();
    for (GList *at = windows; at; at = at->next) {
        GtkWindow *window = GTK_WINDOW(at->data);
        if (gtk_widget_get_mapped(GTK_WIDGET(window)) &&
            gtk_window_get_type_hint(window) == GDK_WINDOW_TYPE_HINT_TOOLTIP) {
            tip.emplace();
            CollectLabels(GTK_WIDGET(window), &*tip);
        }
    }
    g_list_free(windows);
    return tip;
}

// The mouse resting on each field of the bar shown after the start brings up no empty tip
// window: the network light shows its tip, every other field none (the blank of the empty
// message pane is no text for one). A tip comes half a second after the mouse stopped; a
// field without one is watched for twice that.
TEST_F(StatusBarGui, NoFieldShowsAnEmptyTip)
{
    constexpr auto kTipDelay = std::chrono::milliseconds(500);
    wxUIActionSimulator mouse;
    const wxPoint away =
        Frame()->GetClientWindow()->GetScreenRect().GetPosition() + wxPoint(40, 40);
    for (int slot = 0; slot < Slot_Count; ++slot) {
        wxRect field;
        if (!Bar().IsPaneActive(slot) || !Bar().GetFieldRect(Bar().PaneIdx(slot), field))
            continue;
        SCOPED_TRACE("the field of slot " + std::to_string(slot));
        mouse.MouseMove(away);
        ASSERT_TRUE(RunUntil([] { return !ShownTip(); })) << "the last tip stays";
        const wxPoint middle = Bar().ClientToScreen(field.GetPosition() + field.GetSize() / 2);
        mouse.MouseMove(middle);
        mouse.MouseMove(middle + wxPoint(1, 0));
        RunUntil([] { return ShownTip().has_value(); }, 2 * kTipDelay);
        if (slot == Slot_Network)
            EXPECT_EQ(ShownTip(), std::optional<std::string>("Network Status: INACTIVE"));
        else
            EXPECT_EQ(ShownTip(), std::nullopt) << "a tip window shows";
    }
    mouse.MouseMove(away);
}

}  // namespace
