// Tree buttons drawn from pictures, on the display: a tree with them shows its collapsed and
// expanded buttons pixel for pixel as a tree whose buttons the toolkit draws.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

#include "Screenshot.h"
#include "WaitUntil.h"
#include "shell/ui/TreeButtons.h"

namespace {

// A hidden root over an item with a collapsed child, one expanded and a leaf, at both
// levels; counts its paints.
wxTreeCtrl *AddTree(wxWindow *parent, int &paints)
{
    auto *tree = new wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(160, 140),
                                wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT);
    const wxTreeItemId root = tree->AddRoot("root");
    tree->AppendItem(tree->AppendItem(root, "collapsed"), "hidden");
    const wxTreeItemId open = tree->AppendItem(root, "expanded");
    tree->AppendItem(tree->AppendItem(open, "inner"), "hidden");
    tree->AppendItem(open, "leaf");
    tree->Expand(open);
    tree->Bind(wxEVT_PAINT, [&paints](wxPaintEvent &event) {
        ++paints;
        event.Skip();
    });
    return tree;
}

TEST(TreeButtonsGui, LookAsTheToolkitDrawsThem)
{
    auto *frame = new wxFrame(nullptr, wxID_ANY, "tree buttons", wxPoint(0, 0));
    auto *sizer = new wxBoxSizer(wxHORIZONTAL);
    // Takes the keyboard, so that neither tree draws a focus frame.
    sizer->Add(new wxButton(frame, wxID_ANY, "focus"));
    int drawn_paints = 0;
    int pictured_paints = 0;
    wxTreeCtrl *drawn = AddTree(frame, drawn_paints);
    wxTreeCtrl *pictured = AddTree(frame, pictured_paints);
    TreeButtons_Install(*pictured);
    ASSERT_NE(pictured->GetButtonsImageList(), nullptr);
    sizer->Add(drawn);
    sizer->Add(pictured);
    frame->SetSizerAndFit(sizer);
    frame->Show();
    ASSERT_TRUE(WaitUntil([&] { return drawn_paints > 0 && pictured_paints > 0; }));
    ASSERT_TRUE(WaitUntilQuiet());
    const wxImage expected = Screenshot_Client(drawn).ConvertToImage();
    const wxImage shown = Screenshot_Client(pictured).ConvertToImage();
    ASSERT_EQ(shown.GetSize(), expected.GetSize());
    int differing = 0;
    for (int y = 0; y < shown.GetHeight(); ++y) {
        for (int x = 0; x < shown.GetWidth(); ++x) {
            differing += shown.GetRed(x, y) != expected.GetRed(x, y) ||
                         shown.GetGreen(x, y) != expected.GetGreen(x, y) ||
                         shown.GetBlue(x, y) != expected.GetBlue(x, y);
        }
    }
    EXPECT_EQ(differing, 0);
    frame->Destroy();
}

}  // namespace
