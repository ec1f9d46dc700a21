// The list-column fit with a list control on the display: the column takes what the others
// leave of the rectangle, and never less than nothing.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/listctrl.h>

#include "shell/ui/GuiUtil.h"

namespace {

TEST(GuiUtilGui, FitColumnTakesTheRestAndNeverGoesBelowZero)
{
    auto *frame = new wxFrame(nullptr, wxID_ANY, "fit");
    auto *list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 100), wxLC_REPORT);
    list->AppendColumn("fit", wxLIST_FORMAT_LEFT, 60);
    list->AppendColumn("a", wxLIST_FORMAT_LEFT, 100);
    list->AppendColumn("b", wxLIST_FORMAT_LEFT, 250);
    const struct {
        int width;
        int fitted;
    } cases[] = {{300, 0}, {500, 150}};
    for (const auto &c : cases) {
        const wxRect rect(0, 0, c.width, 100);
        GUI_FitListColumn(list, 0, &rect);
        EXPECT_EQ(list->GetColumnWidth(0), c.fitted) << c.width;
    }
    frame->Destroy();
}

}  // namespace
