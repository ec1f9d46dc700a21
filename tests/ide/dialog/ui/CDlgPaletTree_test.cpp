// The Object Palette on the display: its listing, and drags from it onto a window that stands
// in for a dialog view and records the drops it takes.
#include "dialog/ui/CDlgPaletTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "DlgFakes.h"
#include "ModalDriver.h"
#include "WaitUntil.h"
#include "dialog/DlgPaletList.h"
#include "dialog/ui/PaletteDrag.h"

namespace {

using dlgfake::Model;

// client is in the coordinates of the window dropped on, not of the tree that gets the mouse
// events.
struct Drop {
    std::uint32_t id;
    wxPoint client;
    bool ctrl;
};

class FakeDropWindow final : public wxWindow, public PaletteDropTarget {
public:
    FakeDropWindow(wxWindow *parent, const DlgRoot &root) : wxWindow(parent, wxID_ANY), m_root(root)
    {
        SetBackgroundColour(*wxWHITE);
    }
    bool CanDropPaletteObject(const PaletteDragData &data, wxPoint) const override
    {
        // Compares addresses: only a drag from the very root given at construction is taken,
        // wherever the pointer is.
        return data.root == &m_root;
    }
    // Like the dialog view, a drop with Ctrl goes on from the palette when one is given.
    void DropPaletteObject(const PaletteDragData &data, wxPoint client, bool ctrl) override
    {
        drops.push_back({data.objectId, client, ctrl});
        if (ctrl && go_on_from)
            PaletteDrag::StartWhenReleased(*go_on_from, data);
    }
    std::vector<Drop> drops;
    wxWindow *go_on_from = nullptr;

private:
    const DlgRoot &m_root;
};

class PaletTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GuiToolkit::started);
        // The model gets a template dialog with a button to drag, a template that must be a root,
        // class defaults, and Main, which is not offered and keeps the flags it was made with.
        DlgAnchor &tmpl = m_model.NewDialog("Templates", {0, 0, 100, 100});
        Offer(*tmpl.root_obj, DlgObject::F_TEMPLATE | DlgObject::F_MAYBEROOT);
        m_button = &m_model.NewChild(*tmpl.root_obj, "OkButton", {});
        Offer(*m_button, DlgObject::F_TEMPLATE);
        DlgAnchor &dlg = m_model.NewDialog("NewDialog", {0, 0, 100, 100});
        m_new_dialog = dlg.root_obj;
        Offer(*m_new_dialog,
              DlgObject::F_TEMPLATE | DlgObject::F_MAYBEROOT | DlgObject::F_MUSTBEROOT);
        DlgAnchor &dflt = m_model.NewDialog("Defaults", {0, 0, 100, 100});
        Offer(*dflt.root_obj, DlgObject::F_CLASSDEFAULT);
        Offer(m_model.NewChild(*dflt.root_obj, "~Button", {}), DlgObject::F_CLASSDEFAULT);
        m_main = &m_model.NewDialog("Main", {0, 0, 100, 100});

        m_frame = new wxFrame(nullptr, wxID_ANY, "Palette test", wxPoint(0, 0), wxSize(500, 300));
        m_tree = new CDlgPaletTree(m_frame);
        m_target = new FakeDropWindow(m_frame, m_model.root);
        auto *sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(m_tree, 0, wxEXPAND);
        sizer->Add(m_target, 1, wxEXPAND);
        m_tree->SetMinSize(wxSize(192, -1));
        m_frame->SetSizer(sizer);
        m_frame->Show();
        m_frame->Layout();
        // Filled only after all the flags are set. The two waits that follow matter because
        // ItemPoint and OverTarget need item rectangles and screen positions that are real.
        m_tree->Rebuild(m_model.root, m_main);
        ASSERT_TRUE(WaitUntil([this] { return m_frame->IsShownOnScreen(); }));
        ASSERT_TRUE(WaitUntilQuiet()) << "the display never drew the palette";
    }
    void TearDown() override
    {
        // Cancelled first, so a test that failed in mid-drag leaves no drag tied to a tree about
        // to go. m_frame is null when SetUp stopped at its first assertion, as TearDown runs even
        // then.
        PaletteDrag::Cancel();
        // A hidden frame leaves the screen to the next test's screenshot.
        if (m_frame) {
            m_frame->Hide();
            m_frame->Destroy();
        }
        WaitUntilQuiet();
    }

    // Swaps F_REAL for the given bits and leaves the other flags as they are.
    static void Offer(DlgObject &obj, std::uint32_t bits)
    {
        obj.flags = (obj.flags & ~DlgObject::F_REAL) | bits;
    }
    wxPoint ItemPoint(const DlgObject &obj)
    {
        const wxTreeItemId item = m_tree->FindItem(obj);
        EXPECT_TRUE(item.IsOk()) << obj.name;
        wxRect rect;
        // With true the rectangle covers just the label, so its centre is a point on the item
        // itself.
        m_tree->GetBoundingRect(item, rect, true);
        return rect.GetPosition() + rect.GetSize() / 2;
    }
    // A point of the stand-in view in the tree's coordinates (the tree holds the capture).
    wxPoint OverTarget(const wxPoint &in_target)
    {
        return m_tree->ScreenToClient(m_target->ClientToScreen(in_target));
    }
    // Handled at once and only inside the program: the display's own button and pointer don't
    // move. That is why a drag can go on at once after a Ctrl drop made this way, and why the test
    // of the waiting drag needs the simulator.
    void Mouse(wxEventType type, const wxPoint &point, bool ctrl = false)
    {
        wxMouseEvent event(type);
        event.SetPosition(point);
        event.SetControlDown(ctrl);
        event.SetLeftDown(type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK);
        event.SetEventObject(m_tree);
        m_tree->GetEventHandler()->ProcessEvent(event);
    }
    void Key(int code)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(m_tree);
        m_tree->GetEventHandler()->ProcessEvent(event);
    }

    Model m_model;
    DlgObject *m_button = nullptr;
    DlgObject *m_new_dialog = nullptr;
    DlgAnchor *m_main = nullptr;
    wxFrame *m_frame = nullptr;
    CDlgPaletTree *m_tree = nullptr;
    FakeDropWindow *m_target = nullptr;
};

TEST_F(PaletTreeTest, ListsTheOffersWithClassDefaultsUnderTheirClassNames)
{
    const wxTreeItemId dflt = m_tree->FindItem(*m_model.root.FindObject("Defaults"));
    ASSERT_TRUE(dflt.IsOk());
    wxTreeItemIdValue cookie;
    const wxTreeItemId child = m_tree->GetFirstChild(dflt, cookie);
    // The object is named ~Button; the palette shows it without the tilde.
    EXPECT_EQ(m_tree->GetItemText(child), "Button");
    EXPECT_EQ(m_tree->GetItemImage(child), DlgPalet_IMAGE_CLASSDEFAULT);
    EXPECT_TRUE(m_tree->IsExpanded(dflt));
    // Folding is written to the object's F_EXPANDED flag, not just to the tree control.
    m_tree->Collapse(dflt);
    EXPECT_FALSE(m_model.root.FindObject("Defaults")->Test(DlgObject::F_EXPANDED));
    m_tree->Expand(dflt);
    EXPECT_TRUE(m_model.root.FindObject("Defaults")->Test(DlgObject::F_EXPANDED));
}

TEST_F(PaletTreeTest, ClickAndClickDropsAtTheSecondClick)
{
    Mouse(wxEVT_LEFT_DOWN, ItemPoint(*m_button));
    Mouse(wxEVT_LEFT_UP, ItemPoint(*m_button));
    // A press and release on one spot start a drag that follows the pointer with no button held;
    // the next press ends it.
    ASSERT_TRUE(PaletteDrag::Active());
    Mouse(wxEVT_MOTION, OverTarget({40, 30}));
    EXPECT_TRUE(PaletteDrag::Active());
    Mouse(wxEVT_LEFT_DOWN, OverTarget({40, 30}));
    EXPECT_FALSE(PaletteDrag::Active());
    ASSERT_EQ(m_target->drops.size(), 1u);
    EXPECT_EQ(m_target->drops[0].id, m_button->id);
    EXPECT_EQ(m_target->drops[0].client, wxPoint(40, 30));
    EXPECT_FALSE(m_target->drops[0].ctrl);
    EXPECT_FALSE(m_tree->HasCapture());
}

TEST_F(PaletTreeTest, TwoPixelsAreAClickThreeStartADragThatDropsOnRelease)
{
    const wxPoint press = ItemPoint(*m_button);
    Mouse(wxEVT_LEFT_DOWN, press);
    // Both offsets count from the press: 2 pixels on each axis are still a click, 3 on one axis
    // are a drag.
    Mouse(wxEVT_MOTION, press + wxPoint(2, -2));
    EXPECT_FALSE(PaletteDrag::Active());
    Mouse(wxEVT_MOTION, press + wxPoint(0, 3));
    ASSERT_TRUE(PaletteDrag::Active());
    // With the button held, another press is no drop: the release is.
    Mouse(wxEVT_LEFT_UP, OverTarget({15, 25}), true);
    EXPECT_FALSE(PaletteDrag::Active());
    ASSERT_EQ(m_target->drops.size(), 1u);
    EXPECT_EQ(m_target->drops[0].client, wxPoint(15, 25));
    EXPECT_TRUE(m_target->drops[0].ctrl);
}

TEST_F(PaletTreeTest, ACtrlDropGoesOnWithTheNextCopy)
{
    m_target->go_on_from = m_tree;
    Mouse(wxEVT_LEFT_DOWN, ItemPoint(*m_button));
    Mouse(wxEVT_LEFT_UP, ItemPoint(*m_button));
    Mouse(wxEVT_LEFT_DOWN, OverTarget({40, 30}), true);
    ASSERT_TRUE(PaletteDrag::Active()) << "the display's button is up: the next drag runs";
    EXPECT_TRUE(m_tree->HasCapture());
    Mouse(wxEVT_LEFT_UP, OverTarget({40, 30}));
    EXPECT_TRUE(PaletteDrag::Active()) << "the release of the dropping click ends nothing";
    Mouse(wxEVT_LEFT_DOWN, OverTarget({60, 50}));
    EXPECT_FALSE(PaletteDrag::Active());
    // The second dropping press had no Ctrl, so the chain stops at two drops, both of the same
    // button.
    ASSERT_EQ(m_target->drops.size(), 2u);
    EXPECT_EQ(m_target->drops[1].id, m_button->id);
    EXPECT_EQ(m_target->drops[1].client, wxPoint(60, 50));
}

// The display's own button: while it is held after a Ctrl drop the next drag waits.
TEST_F(PaletTreeTest, AfterACtrlDropTheNextDragWaitsForTheRelease)
{
    wxUIActionSimulator sim;
    sim.MouseMove(m_target->ClientToScreen(wxPoint(40, 30)));
    sim.MouseDown();
    // The press must have reached the display before StartWhenReleased is called, or there would
    // be nothing to wait for. Where no press gets through, the test is skipped, after letting go
    // of the button for the tests that follow.
    if (!WaitUntil([] { return wxGetMouseState().LeftIsDown(); })) {
        sim.MouseUp();
        GTEST_SKIP() << "the display took no press";
    }
    PaletteDrag::StartWhenReleased(*m_tree, PaletteDragData{&m_model.root, m_button->id});
    EXPECT_TRUE(PaletteDrag::Active());
    EXPECT_FALSE(m_tree->HasCapture()) << "no drag while the button is held";
    sim.MouseUp();
    // The wait lets events run. The capture shows that the drag has gone from waiting to running;
    // Active() is true in both states, so it could not tell them apart.
    EXPECT_TRUE(WaitUntil([this] { return m_tree->HasCapture(); }));
    EXPECT_TRUE(PaletteDrag::Active());
    EXPECT_TRUE(m_target->drops.empty());
}

TEST_F(PaletTreeTest, EscapeOrADropOnThePaletteDropsNothing)
{
    Mouse(wxEVT_LEFT_DOWN, ItemPoint(*m_button));
    Mouse(wxEVT_LEFT_UP, ItemPoint(*m_button));
    Key(WXK_ESCAPE);
    EXPECT_FALSE(PaletteDrag::Active());
    // After Escape a full click on the target must leave drops empty, which shows that the drag is
    // gone and not just paused.
    Mouse(wxEVT_LEFT_DOWN, OverTarget({40, 30}));
    Mouse(wxEVT_LEFT_UP, OverTarget({40, 30}));

    // Here the second press lands on the palette itself: it ends the drag without a drop.
    Mouse(wxEVT_LEFT_DOWN, ItemPoint(*m_button));
    Mouse(wxEVT_LEFT_UP, ItemPoint(*m_button));
    Mouse(wxEVT_LEFT_DOWN, ItemPoint(*m_button));
    EXPECT_FALSE(PaletteDrag::Active());
    EXPECT_TRUE(m_target->drops.empty());
}

TEST_F(PaletTreeTest, MustBeRootObjectMakesANewDialogOnDoubleClickOnly)
{
    std::vector<DlgObject *> created;
    m_tree->create_dialog = [&](DlgObject &obj) { created.push_back(&obj); };
    const wxPoint point = ItemPoint(*m_new_dialog);
    // The same click that starts a drag of OkButton starts none here, because this object carries
    // F_MUSTBEROOT.
    Mouse(wxEVT_LEFT_DOWN, point);
    Mouse(wxEVT_LEFT_UP, point);
    EXPECT_FALSE(PaletteDrag::Active());
    Mouse(wxEVT_LEFT_DCLICK, point);
    Mouse(wxEVT_LEFT_UP, point);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0], m_new_dialog);
    EXPECT_EQ(m_tree->ObjectOf(m_tree->GetSelection()), m_new_dialog);
    EXPECT_FALSE(PaletteDrag::Active());
}

TEST_F(PaletTreeTest, ForgettingTheRootEmptiesThePalette)
{
    m_tree->Forget();
    EXPECT_EQ(m_tree->Root(), nullptr);
    EXPECT_EQ(m_tree->GetCount(), 0u);
}

TEST_F(PaletTreeTest, Screenshot)
{
    // Selected so that the picture has a selected item in it. The size test is coarse: it tells
    // only that a file of more than 500 bytes is there.
    m_tree->SelectItem(m_tree->FindItem(*m_button));
    Screenshot(m_frame, "palette");
    const auto shot =
        std::filesystem::path(std::getenv("KEST_BINARY_DIR")) / "screenshots" / "palette.png";
    EXPECT_GT(std::filesystem::file_size(shot), 500u);
}

}  // namespace
