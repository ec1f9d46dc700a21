// Debug > Edit Breakpoints over a breakpoint set with F9 in an open program and breakpoints
// of closed files: the columns, Go To refusing anything but one row, and Remove clearing the
// editor's mark at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/uiaction.h>

#include "DebugWindowsGui.h"
#include "IdeInProcess.h"
#include "InProcessDialogs.h"
#include "Screenshot.h"
#include "debug/ui/CBreakpointsDlg.h"
#include "shell/CfgBreakpoints.h"

namespace {

namespace fs = std::filesystem;
using ide_gui::RunUntil;

// Each row as "file;segment;line".
std::vector<std::string> Rows(CBreakpointList &list)
{
    std::vector<std::string> rows;
    for (long row = 0; row < list.GetItemCount(); ++row)
        rows.push_back(list.GetItemText(row, 0).utf8_string() + ";" +
                       list.GetItemText(row, 1).utf8_string() + ";" +
                       list.GetItemText(row, 2).utf8_string());
    return rows;
}

// Clicks the rows of the files whose names end in the words given, Ctrl held after the
// first; none given clears the selection with a click below the rows.
void SelectRows(CBreakpointList &list, const std::vector<std::string> &names)
{
    // The simulator sends real pointer and key events, so the list must be on screen and the test
    // goes through the list's own selection handling.
    wxUIActionSimulator input;
    bool first = true;
    for (long row = 0; row < list.GetItemCount(); ++row) {
        // Names are matched against the breakpoint's own file name, not the text in the column,
        // which may be shortened with "...". The match is case-sensitive.
        const std::string &file = list.Row(static_cast<int>(row))->FileName();
        bool chosen = false;
        for (const std::string &name : names)
            chosen = chosen || file.ends_with(name);
        if (!chosen)
            continue;
        wxRect rect;
        list.GetItemRect(row, rect);
        // The first click is plain, so it replaces whatever was selected before; Ctrl on the later
        // ones adds to it.
        if (!first)
            input.KeyDown(WXK_CONTROL);
        ide_gui::ClickAt(&list, rect.x + rect.width / 2, rect.y + rect.height / 2);
        if (!first)
            input.KeyUp(WXK_CONTROL);
        first = false;
    }
    if (names.empty()) {
        // Four pixels above the bottom edge is empty space only while the rows don't fill the
        // list.
        ide_gui::ClickAt(&list, list.GetClientSize().x / 2, list.GetClientSize().y - 4);
    }
    // Only the count is compared, so each name has to match exactly one row.
    EXPECT_TRUE(RunUntil([&] { return list.SelectedRows().size() == names.size(); }))
        << list.SelectedRows().size() << " rows selected";
}

// A missing button ends this helper only; the caller carries on with its next step.
void ClickButton(wxDialog &dialog, int id)
{
    wxWindow *button = dialog.FindWindow(id);
    ASSERT_NE(button, nullptr);
    ide_gui::ClickAt(button, button->GetClientSize().x / 2, button->GetClientSize().y / 2);
}

int MarkCount(CProgDoc &doc)
{
    int marks = 0;
    for (TextLine *line = doc.GetTextObj().FirstLine(); line; line = line->Next())
        marks += line->TestFlag(TextLine_BREAKPOINT) ? 1 : 0;
    return marks;
}

class BreakpointsGui : public ide_gui::IdeTest {};

TEST_F(BreakpointsGui, TheDialogListsGoesToOneRowAndRemoves)
{
    const fs::path dir = ide_gui::Home() / "breakpoints";
    CProgDoc *doc = debug_gui::OpenStoredProgram(dir, "open", "PRINT 1\nPRINT 2\n");
    ASSERT_NE(doc, nullptr);
    ASSERT_NO_FATAL_FAILURE(debug_gui::BreakpointWithF9(*doc, 1));

    // Breakpoints kept from files that are closed: one deep below long folder names.
    CfgBreakpoints &breakpoints = Workbench::Get().Breakpoints();
    // The two folder names alone add 120 characters, enough to make the file column shorten the
    // path.
    const std::string long_dir = (dir / std::string(60, 'd') / std::string(60, 'e')).string();
    // Segment 2 gets no name here, so its row shows "#2"; the next breakpoint has one and shows
    // "CALC" instead of "#3".
    breakpoints.Add(long_dir + "/closed.prog", 2, 5);
    breakpoints.Add((dir / "calc.prog").string(), 3, 7).SetSegmentName("CALC");

    std::vector<std::string> listed, after_remove;
    bool open_after_none = false, open_after_two = false;
    // No count can be -1, so the check for 0 fails if the actor never gets as far as Remove.
    int marks_after_remove = -1;
    bool resend = false;
    // The actor works while the command below is held in the modal dialog. It stores what it sees
    // in the locals above, and they are checked once the dialog has ended.
    ide_gui::DialogActor actor([&](wxDialog &dialog) {
        auto *breakpoints_dialog = dynamic_cast<CBreakpointsDlg *>(&dialog);
        ASSERT_NE(breakpoints_dialog, nullptr) << dialog.GetTitle().utf8_string();
        CBreakpointList &list = breakpoints_dialog->List();
        listed = Rows(list);
        Screenshot_Save(&dialog,
                        wxString::FromUTF8(ide_gui::OutputFile("breakpoints.png").string()));
        SelectRows(list, {});
        ClickButton(dialog, CBreakpointsDlg::IDC_GOTO);
        // The condition is never true, so this waits the full 300 ms and gives a wrongly accepted
        // Go To time to end the dialog.
        RunUntil([] { return false; }, std::chrono::milliseconds(300));
        open_after_none = dialog.IsModal();
        SelectRows(list, {"closed.prog", "calc.prog"});
        ClickButton(dialog, CBreakpointsDlg::IDC_GOTO);
        RunUntil([] { return false; }, std::chrono::milliseconds(300));
        open_after_two = dialog.IsModal();
        SelectRows(list, {"open.PROG"});
        // Setting the breakpoints up may already have asked for a resend; cleared here, the flag
        // read below comes from Remove.
        breakpoints.ClearResend();
        ClickButton(dialog, CBreakpointsDlg::IDC_REMOVE);
        // Three rows less the removed one leaves two.
        RunUntil([&] { return list.GetItemCount() == 2; }, std::chrono::seconds(5));
        after_remove = Rows(list);
        marks_after_remove = MarkCount(*doc);
        resend = breakpoints.NeedsResend();
        ide_gui::ClickAndEnd(dialog, wxID_CANCEL);
    });
    ide_gui::Command(ID_DEBUG_BREAKPOINTS);
    ASSERT_EQ(listed.size(), 3U) << "the dialog did not come";
    // Joined into one string, the rows can be searched without relying on their order.
    const std::string all = ::testing::PrintToString(listed);
    EXPECT_NE(all.find("calc.prog;CALC;7"), std::string::npos) << all;
    EXPECT_NE(all.find("/closed.prog;#2;5"), std::string::npos) << all;
    EXPECT_NE(all.find("..."), std::string::npos) << "the long path is shortened: " << all;
    EXPECT_NE(all.find("open.PROG;"), std::string::npos) << all;
    EXPECT_TRUE(open_after_none) << "Go To without a row ended the dialog";
    EXPECT_TRUE(open_after_two) << "Go To with two rows ended the dialog";
    EXPECT_EQ(::testing::PrintToString(after_remove).find("open.PROG"), std::string::npos)
        << ::testing::PrintToString(after_remove);
    EXPECT_EQ(marks_after_remove, 0) << "the mark is gone at once";
    EXPECT_TRUE(resend) << "the next run resends";
    // The list belongs to the Workbench, not to this test, and still holds the two closed files'
    // breakpoints.
    breakpoints.RemoveAll();
}

}  // namespace
