// The Variables window's Edit commands as a user reaches them, against the fake runtime
// server: with the focus in the list, the frame's Edit menu offers Copy, Find and Find Next;
// the keys Ctrl+C, Ctrl+F and F3 and the menu commands sent to the frame copy the selected row
// as text and find a row by its name or value.
#include <gtest/gtest.h>

#include <string>

#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/uiaction.h>

#include "IdeInProcess.h"
#include "VariablesSession.h"
#include "app/ui/CMainFrame.h"
#include "editor/ui/CFindDlg.h"
#include "shell/ui/KsIds.h"

namespace {

using debug_gui::Control;
using debug_gui::GoToRow;
using debug_gui::Row;
using ide_gui::ClipboardText;
using ide_gui::Command;
using ide_gui::Enabled;
using ide_gui::RunUntil;

// The first stop with I, the record R and S$.
std::string IRAndSScript()
{
    return debug_gui::FirstStop() +
           "on 8\nreply i16 0 i32 7 i16 3 i16 0 str I i8 73 str 1 i16 1 str R i8 84 str \"\" "
           "i16 2 str S$ i8 88 str \"hello world\"\n";
}

bool OnlySelected(const char *name)
{
    wxDataViewItemArray selected;
    Control()->GetSelections(selected);
    return selected.size() == 1 && selected[0] == wxDataViewItem(Row(name));
}

wxComboBox *FindField()
{
    auto *field = dynamic_cast<wxComboBox *>(wxWindow::FindWindowById(IDC_FIND_WHAT));
    return field && field->IsShownOnScreen() ? field : nullptr;
}

class VariablesCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ide_gui::Frame())
            GTEST_SKIP() << "no display";
        m_boxes.Register();
        debug_gui::UseFakeServer(m_fake);
        Command(ID_DEBUG_STEP_INTO);
        ASSERT_TRUE(RunUntil(debug_gui::DebuggerIdle)) << m_fake.Log();
        if (!Variables_IsVisible())
            Command(ID_VIEW_VARIABLES);
        ASSERT_TRUE(RunUntil([] { return Control() && Row("S$"); })) << m_fake.Log();
    }

    void TearDown() override
    {
        if (wxWindow *field = FindField())
            wxGetTopLevelParent(field)->Close();
        Command(ID_VIEW_VARIABLES);
        Command(ID_DEBUG_STOP);
        RunUntil([] { return !debug_gui::DebuggerIdle(); });
        m_boxes.Unregister();
    }

    FakeRuntime m_fake{(ide_gui::Home() / "fake-commands").string(), IRAndSScript()};
    debug_gui::AnswerBoxes m_boxes;
};

TEST_F(VariablesCommands, CopyPutsTheSelectedRowOnTheClipboard)
{
    GoToRow(2);
    for (int id : {ID_EDIT_COPY, ID_EDIT_FIND, ID_EDIT_FIND_NEXT})
        EXPECT_TRUE(RunUntil([id] { return Enabled(id); })) << id << " is greyed";
    Command(ID_EDIT_COPY);
    EXPECT_TRUE(RunUntil([] { return ClipboardText() == "S$\tSTRING\thello world\n"; }))
        << ClipboardText();

    {
        wxClipboardLocker lock;
        wxTheClipboard->Clear();
    }
    wxUIActionSimulator().Char('c', wxMOD_CONTROL);
    EXPECT_TRUE(RunUntil([] { return ClipboardText() == "S$\tSTRING\thello world\n"; }))
        << ClipboardText();
}

TEST_F(VariablesCommands, FindSelectsTheRowThatHoldsTheText)
{
    GoToRow(0);
    wxUIActionSimulator keys;
    keys.Char('f', wxMOD_CONTROL);
    wxComboBox *field = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (field = FindField()) != nullptr; }));
    EXPECT_EQ(field->GetValue(), "I") << "the dialog starts with the row's name";
    ide_gui::ClickAt(field, field->GetClientSize().x / 4, field->GetClientSize().y / 2);
    keys.Char('a', wxMOD_CONTROL);
    keys.Text("WORLD");
    ASSERT_TRUE(RunUntil([&] { return field->GetValue() == "WORLD"; }));
    keys.Char(WXK_RETURN);  // Find Next, the dialog's default button
    EXPECT_TRUE(RunUntil([] { return OnlySelected("S$"); }));
    wxGetTopLevelParent(field)->Close();
    ASSERT_TRUE(RunUntil([] { return FindField() == nullptr; }));

    // F3 in the list searches again for the same text, round the end.
    GoToRow(1);
    keys.Char(WXK_F3);
    EXPECT_TRUE(RunUntil([] { return OnlySelected("S$"); }));
    GoToRow(0);
    Command(ID_EDIT_FIND_NEXT);
    EXPECT_TRUE(RunUntil([] { return OnlySelected("S$"); }));
}

}  // namespace
