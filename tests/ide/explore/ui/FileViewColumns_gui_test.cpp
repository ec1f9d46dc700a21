// The explorer's file list opened from the frame's command: columns that nobody has sized
// show their headings and every row's text whole.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "IdeInProcess.h"
#include "app/ui/CMainFrame.h"
#include "explore/ui/CExploreFrame.h"
#include "explore/ui/CFileView.h"
#include "shell/CfgExplore.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/Workbench.h"

namespace {

using ide_gui::Command;
using ide_gui::RunUntil;

CFileView *ActiveFileView()
{
    auto *frame = dynamic_cast<CExploreFrame *>(ide_gui::Frame()->GetActiveChild());
    return frame ? frame->GetFileView() : nullptr;
}

wxString Heading(wxListCtrl *list, int column)
{
    wxListItem heading;
    heading.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(column, heading);
    return heading.GetText();
}

TEST(FileViewColumns, UnsizedColumnsShowTheirHeadingsAndTextsWhole)
{
    if (!ide_gui::Frame())
        GTEST_SKIP() << "no display";
    const std::string directory = ide_gui::Home().string();
    std::ofstream(directory + "/a-file-whose-name-is-longer-than-its-column-is-wide.txt") << "x";
    Workbench::Get().ExploreSettings().SetOpenDirectory(directory, false);
    // Tests before this one in the process may have left another style chosen; the style
    // nobody chose (0) is the details list.
    Workbench::Get().ExploreSettings().SetListStyle(0);
    Command(ID_EXPLORE_NEW);
    CFileView *view = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        view = ActiveFileView();
        return view && view->Directory() == directory && view->GetItemCount() > 0;
    }));
    ASSERT_EQ(view->GetColumnCount(), 6);
    for (int column = 0; column < view->GetColumnCount(); ++column) {
        SCOPED_TRACE(Heading(view, column).utf8_string());
        const int width = view->GetColumnWidth(column);
        EXPECT_GT(width, view->GetTextExtent(Heading(view, column)).x);
        for (long row = 0; row < view->GetItemCount(); ++row)
            EXPECT_GT(width, view->GetTextExtent(view->GetItemText(row, column)).x)
                << view->GetItemText(row, column);
    }
    ide_gui::Frame()->GetActiveChild()->Close();
}

}  // namespace
