// The in-place editors over a list in the IDE started by the test program: only one of them
// lives at a time, and each goes with the window it edits over. No window of the IDE puts
// them up yet, so the test puts them over a list of its own.
#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/panel.h>

#include "IdeInProcess.h"
#include "app/ui/CMainFrame.h"
#include "shell/ui/CInPlaceEdit.h"
#include "shell/ui/KsEvents.h"

namespace {

class InPlaceEditGui : public ide_gui::IdeTest {};

TEST_F(InPlaceEditGui, ASecondEditorEndsTheFirstAndTheListsEndTheirs)
{
    auto *list = new wxPanel(ide_gui::Frame(), wxID_ANY, wxPoint(0, 0), wxSize(200, 100));
    int ends = 0;
    list->Bind(KS_EVT_INPLACE_END, [&ends](wxCommandEvent &) { ++ends; });
    ASSERT_TRUE((new CInPlaceEdit)->Create("first", wxRect(0, 0, 120, 24), list));
    wxString text;
    ASSERT_TRUE(CInPlaceEdit::GetText(text));
    EXPECT_EQ(text, "first");

    const wxString rows[] = {"one", "two"};
    ASSERT_TRUE((new CInPlaceEditCB)
                    ->Create("two", wxRect(0, 30, 120, 24), list, false, wxArrayString(2, rows)));
    EXPECT_EQ(ends, 1) << "the edit field said once that it goes";
    EXPECT_FALSE(CInPlaceEdit::GetText(text)) << "the edit field outlived the second editor";
    EXPECT_TRUE(text.empty());
    int index = -1;
    ASSERT_TRUE(CInPlaceEditCB::GetText(text, index));
    EXPECT_EQ(text, "two");
    EXPECT_EQ(index, 1);

    list->Destroy();
    EXPECT_FALSE(CInPlaceEditCB::GetText(text, index)) << "the drop-down outlived its list";
}

}  // namespace
