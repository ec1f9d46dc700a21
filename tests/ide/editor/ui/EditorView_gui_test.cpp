// The program editor's view in the IDE started by the test program, driven with keys and
// clicks: the gutter's marks, the selection past a line's end, the caret only where the user
// types, the clipboard's bytes, a second window on the same program and the right-click menu.
// The assertions read the picture the view paints of its rows.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "EditorGui.h"
#include "IdeInProcess.h"
#include "WaitUntil.h"
#include "app/ui/CMainFrame.h"
#include "editor/TextLine.h"
#include "editor/TextObj.h"
#include "editor/ui/CEditorDoc.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "shell/ui/ClipboardText.h"
#include "shell/ui/KsIds.h"

namespace {

using editor_gui::At;
using editor_gui::Cells;
using editor_gui::MoveCaret;
using editor_gui::Painted;
using editor_gui::Press;
using editor_gui::Type;
using ide_gui::RunUntil;

const wxColour kWhite(255, 255, 255);
const wxColour kBlack(0, 0, 0);
// The longest a blinking caret stays off, with a margin.
constexpr auto kBlinkCycle = std::chrono::milliseconds(700);

class EditorViewGui : public editor_gui::StoredProgramTest {
protected:
    EditorViewGui() : StoredProgramTest("marks", "PRINT 1\nLOOP\nA = 1\nEND LOOP\n") {}
    std::string Line(unsigned index) { return view->GetTextObj().Line(index)->Data(); }
    // Whether the caret shows at the cell's top within one blink of the caret.
    bool CaretShowsAt(unsigned col)
    {
        const Cells cells(*view);
        return RunUntil([&] { return At(Painted(*view), cells.X(col), 1) == kBlack; }, kBlinkCycle);
    }
};

TEST_F(EditorViewGui, GutterIsWhiteWithMarksOnlyWhereTheyBelong)
{
    ASSERT_TRUE(MoveCaret(*view, 1, 0));
    Press(WXK_F9);
    ASSERT_TRUE(RunUntil([&] { return view->GetTextObj().Line(1)->TestFlag(TextLine_BREAKPOINT); }))
        << "F9 set no breakpoint";
    view->GetEditorDoc()->SetExecLine(30);  // as the debugger does where the program stopped

    const wxImage marks = Painted(*view);
    const Cells cells(*view);
    EXPECT_EQ(At(marks, 14, cells.Middle(0)), kWhite);
    EXPECT_EQ(At(marks, 5, cells.Middle(0)), kWhite);
    EXPECT_EQ(At(marks, 12, cells.Middle(2)), wxColour(255, 255, 0)) << "exec arrow on 30";
    for (unsigned row : {0u, 1u, 3u})
        EXPECT_NE(At(marks, 12, cells.Middle(row)), wxColour(255, 255, 0)) << "row " << row;
    EXPECT_EQ(At(marks, 5, cells.Middle(1)), wxColour(255, 0, 0)) << "breakpoint diamond";
    const wxColour plain = At(marks, 5, cells.Middle(2));
    EXPECT_EQ(plain.Red(), plain.Green()) << "no diamond without a breakpoint";
}

TEST_F(EditorViewGui, SelectionTakesOneCellPastTheLineEnd)
{
    ASSERT_TRUE(MoveCaret(*view, 3, 0));
    Press(WXK_END);
    ASSERT_TRUE(RunUntil([&] { return view->Model().Caret().col > 2; }));
    const unsigned end = view->Model().Caret().col;
    Press(WXK_LEFT, wxMOD_NONE, 2);
    ASSERT_TRUE(RunUntil([&] { return view->Model().Caret().col == end - 2; }));
    Press(WXK_RIGHT, wxMOD_SHIFT, 3);  // the last two characters and the line's end
    ASSERT_TRUE(RunUntil([&] { return view->Model().Caret().line == 4; }));

    const wxImage sel = Painted(*view);
    const Cells cells(*view);
    const int top = 3 * cells.height + 1;
    const wxColour selected = At(sel, cells.X(end - 2) + 1, top);
    EXPECT_NE(selected, kWhite);
    EXPECT_EQ(At(sel, cells.X(end) + cells.width / 2, top), selected) << "the cell after the line";
    EXPECT_EQ(At(sel, cells.X(end + 1) + cells.width / 2, top), kWhite);
}

TEST_F(EditorViewGui, CaretOnlyWithFocusAndNoSelection)
{
    ASSERT_TRUE(MoveCaret(*view, 0, 2));
    EXPECT_TRUE(CaretShowsAt(2));

    editor_gui::ClickInto(ide_gui::Frame()->FindWindow(ID_EDIT_FIND_BOX));
    EXPECT_FALSE(CaretShowsAt(2)) << "a caret in a window without the focus";

    ASSERT_TRUE(MoveCaret(*view, 0, 0));  // the click brings the focus back
    Press(WXK_RIGHT, wxMOD_SHIFT, 3);
    ASSERT_TRUE(RunUntil([&] { return view->Model().Caret().col == 3; }));
    EXPECT_FALSE(CaretShowsAt(3)) << "a caret at the end of a selection";
}

// The editor's bytes are ISO 8859-1 characters on the clipboard, both ways.
TEST_F(EditorViewGui, ClipboardCarriesBytesAsLatin1)
{
    const wxString latin1 = wxString::FromUTF8("\xC2\x93\xC2\xAC");  // U+0093 U+00AC
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(latin1));  // as another program offers it
    wxTheClipboard->Close();
    ASSERT_TRUE(RunUntil([] { return ClipboardText::Offered(); }));

    // A text file: in a program the byte 0x93 switches the character set, and the editor
    // switches it back at the line's end.
    const auto file = ide_gui::Home() / "clip.txt";
    std::ofstream(file) << "A\n";
    CEditorView *plain = editor_gui::OpenProgram(file);
    ASSERT_NE(plain, nullptr);
    ASSERT_TRUE(MoveCaret(*plain, 0, 1));
    Press('V', wxMOD_CONTROL);
    const auto line = [&] { return std::string(plain->GetTextObj().Line(0)->Data()); };
    ASSERT_TRUE(RunUntil([&] { return line() == "A\x93\xAC"; })) << line();

    Press(WXK_LEFT, wxMOD_SHIFT, 2);
    ASSERT_TRUE(RunUntil([&] { return plain->Model().SelectionActive(); }));
    wxTheClipboard->Open();
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
    Press('C', wxMOD_CONTROL);
    wxString copied;
    const auto copied_back = [&] {
        wxTextDataObject text;
        if (!wxTheClipboard->Open())
            return false;
        const bool got = wxTheClipboard->GetData(text);
        wxTheClipboard->Close();
        copied = text.GetText();
        return got && !copied.empty();
    };
    ASSERT_TRUE(RunUntil(copied_back)) << "Ctrl+C left the clipboard empty";
    EXPECT_EQ(copied, latin1);
}

// A second window of the program repaints the rows typed into in the first.
TEST_F(EditorViewGui, SecondWindowFollowsTheFirst)
{
    CEditorView *first = view;
    ide_gui::Command(ID_WINDOW_NEW);
    ASSERT_TRUE(RunUntil([&] { return ide_gui::ActiveEditor() != first; }));
    CEditorView *second = ide_gui::ActiveEditor();
    ASSERT_TRUE(RunUntil([&] { return second->Window()->IsShownOnScreen(); }));
    const wxImage before = Painted(*second);

    ide_gui::ClickTab(first->GetFrame());
    ASSERT_TRUE(MoveCaret(*first, 0, 0));
    ASSERT_TRUE(Type(*first, "ZZZ"));
    const wxImage after = Painted(*second);

    const Cells cells(*second);
    bool changed = false;
    for (int x = cells.X(0); x < cells.X(3) && !changed; ++x)
        for (int y = 0; y < cells.height && !changed; ++y)
            changed = At(before, x, y) != At(after, x, y);
    EXPECT_TRUE(changed) << "typing in the first window shows in the second";
}

// Sees the right-click menu open and close, and presses Escape from the menu's own loop,
// where a timer runs and a queued call may not, once the display has put the menu up.
class MenuWatch final : public wxEvtHandler {
public:
    explicit MenuWatch(wxWindow *window) : m_window(window)
    {
        m_escape.Bind(wxEVT_TIMER, &MenuWatch::OnEscape, this);
        m_window->Bind(wxEVT_MENU_OPEN, &MenuWatch::OnOpen, this);
        m_window->Bind(wxEVT_MENU_CLOSE, &MenuWatch::OnClose, this);
    }
    ~MenuWatch() override
    {
        m_window->Unbind(wxEVT_MENU_OPEN, &MenuWatch::OnOpen, this);
        m_window->Unbind(wxEVT_MENU_CLOSE, &MenuWatch::OnClose, this);
    }

    bool opened = false;
    bool closed = false;

private:
    void OnOpen(wxMenuEvent &event)
    {
        opened = true;
        m_escape.Start(kPollMilliseconds);
        event.Skip();
    }
    void OnClose(wxMenuEvent &event)
    {
        closed = true;
        event.Skip();
    }
    void OnEscape(wxTimerEvent &)
    {
        if (!DisplayAtRest())
            return;
        m_escape.Stop();
        wxUIActionSimulator().Char(WXK_ESCAPE);
    }

    static constexpr int kPollMilliseconds = 10;

    wxWindow *m_window;
    wxTimer m_escape;
};

// A right-click menu once left its loop running after Escape, and the IDE never ended: the
// menu must close and the editor go on taking keys. The program's end checks the Exit.
TEST_F(EditorViewGui, EscapeClosesTheRightClickMenu)
{
    CEditorWnd *window = view->Window();
    {
        MenuWatch menu(window);
        wxUIActionSimulator mouse;
        mouse.MouseMove(window->ClientToScreen(wxPoint(60, 10)));
        mouse.MouseClick(wxMOUSE_BTN_RIGHT);
        const bool ended = RunUntil([&] { return menu.closed; });
        ASSERT_TRUE(menu.opened) << "the right click opened no menu";
        ASSERT_TRUE(ended) << "Escape left the menu open";
    }
    ASSERT_TRUE(MoveCaret(*view, 0, 0));
    EXPECT_TRUE(Type(*view, "Q"));
    EXPECT_TRUE(Line(0).starts_with("Q")) << Line(0);
}

// The Edit menu's attribute rows show whether the attribute is set where the selection
// starts: a word made inverse with Ctrl+1 (and so on) shows its row's mark, and only that one.
TEST_F(EditorViewGui, AttributeRowsShowTheAttributeOfTheSelection)
{
    const struct {
        int key;
        int id;
    } attributes[] = {{'1', ID_ATTR_INVERSE},
                      {'2', ID_ATTR_BLINK},
                      {'3', ID_ATTR_UNDERLINE},
                      {'4', ID_ATTR_HALFBRIGHT}};
    for (const auto &attribute : attributes) {
        SCOPED_TRACE(attribute.id);
        ASSERT_TRUE(MoveCaret(*view, 0, 0));
        Press(WXK_RIGHT, wxMOD_SHIFT, 5);  // the word PRINT
        ASSERT_TRUE(RunUntil([&] { return view->Model().SelEnd().col == 5; }));
        Press(attribute.key, wxMOD_CONTROL);
        std::map<int, bool> marks;
        const auto read = [&](wxMenuEvent &event) {
            event.Skip();
            wxMenu *menu = event.GetMenu();
            if (!menu || !menu->FindItem(ID_ATTR_INVERSE))
                return;
            wxTheApp->CallAfter([&marks, menu] {
                for (int id :
                     {ID_ATTR_INVERSE, ID_ATTR_BLINK, ID_ATTR_UNDERLINE, ID_ATTR_HALFBRIGHT})
                    marks[id] = menu->FindItem(id)->IsChecked();
                wxUIActionSimulator().Char(WXK_ESCAPE);
            });
        };
        ide_gui::Frame()->Bind(wxEVT_MENU_OPEN, read);
        Press('e', wxMOD_ALT);
        const bool shown = RunUntil([&] { return !marks.empty(); });
        ide_gui::Frame()->Unbind(wxEVT_MENU_OPEN, read);
        ASSERT_TRUE(shown) << "Alt+E opened no Edit menu";
        for (const auto &[id, checked] : marks)
            EXPECT_EQ(checked, id == attribute.id) << "row " << id;
        Press('z', wxMOD_CONTROL);  // the next attribute on a plain word again
        ASSERT_TRUE(RunUntil([&] { return !view->GetTextObj().CanUndo(); }));
    }
}

}  // namespace
