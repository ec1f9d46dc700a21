// The dialog editor view on a new document of the test plug-in, driven with the display's
// mouse and keys and the main window's commands: buttons A and B side by side and a panel P
// with a raster of 8, in a dialog of 300 by 200 (rectangles are left,top,right,bottom
// relative to the parent).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/uiaction.h>

#include "MsgBoxCapture.h"
#include "Screenshot.h"
#include "TestPluginDialogs.h"
#include "WaitUntil.h"
#include "app/ui/CIndicatorPos.h"
#include "app/ui/CKsStatusBar.h"
#include "dialog/DlgRoot.h"
#include "dialog/DlgSelItem.h"
#include "dialog/DlgTracker.h"
#include "dialog/ui/CDlgPaletDoc.h"
#include "dialog/ui/CDlgPaletTree.h"
#include "dialog/ui/CDlgPropDoc.h"
#include "dialog/ui/CDlgPropList.h"
#include "dialog/ui/PaletteDrag.h"
#include "editor/ui/CEditorView.h"

namespace {

using dialog_gui::Child;
using ide_gui::Command;
using ide_gui::RunUntil;

constexpr int kPanelRaster = 8;
// The display's longest pause between the clicks of a double click, with a margin.
constexpr auto kDoubleClick = std::chrono::milliseconds(600);
// How far apart two presses are no double click, with a margin.
constexpr int kDoubleClickDistance = 6;
constexpr auto kInputBound = std::chrono::seconds(5);

std::string RectText(const DlgRect &r)
{
    std::ostringstream text;
    text << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom;
    return text.str();
}

// The smallest rectangle holding every pixel of the area in which the two pictures differ;
// empty when they are the same there.
wxRect Differing(const wxImage &a, const wxImage &b, const wxRect &area)
{
    if (a.GetSize() != b.GetSize())
        return wxRect(a.GetSize());
    const wxRect within = area.Intersect(wxRect(a.GetSize()));
    wxRect differ;
    for (int y = within.GetTop(); y <= within.GetBottom(); ++y) {
        for (int x = within.GetLeft(); x <= within.GetRight(); ++x) {
            const long at = 3L * (static_cast<long>(y) * a.GetWidth() + x);
            if (std::memcmp(a.GetData() + at, b.GetData() + at, 3) != 0)
                differ.Union(wxRect(x, y, 1, 1));
        }
    }
    return differ;
}

// Expects the canvas pictures to be the same in the area; where they are not, both are left as
// <name>-<what>.png to be looked at.
void ExpectSamePictures(const wxImage &seen, const wxImage &fresh, const wxRect &area,
                        const std::string &name, const char *seen_what)
{
    const wxRect differ = Differing(seen, fresh, area);
    const std::string seen_file = name + "-" + seen_what + ".png";
    EXPECT_TRUE(differ.IsEmpty()) << "the canvas " << seen_what
                                  << " differs from a fresh painting in " << differ.x << ","
                                  << differ.y << " " << differ.width << "x" << differ.height
                                  << "; see " << seen_file;
    if (differ.IsEmpty())
        return;
    Screenshot_WriteBitmap(wxBitmap(seen),
                           wxString::FromUTF8(ide_gui::OutputFile(seen_file).string()));
    Screenshot_WriteBitmap(wxBitmap(fresh),
                           wxString::FromUTF8(ide_gui::OutputFile(name + "-fresh.png").string()));
}

void Settle()
{
    RunUntil([] { return false; }, std::chrono::milliseconds(150));
}

// What the canvas receives of the display's input, seen before the view handles it: each
// step of a test waits until the canvas got its event.
class InputWatch : public wxEvtHandler {
public:
    InputWatch()
    {
        Bind(wxEVT_MOTION, [this](wxMouseEvent &event) { Saw(event, last_motion); });
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent &event) { Saw(event, presses); });
        Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent &event) { Saw(event, presses); });
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent &event) { Saw(event, releases); });
    }
    wxPoint last_motion = wxDefaultPosition;
    int presses = 0;
    int releases = 0;

private:
    void Saw(wxMouseEvent &event, wxPoint &at)
    {
        at = event.GetPosition();
        event.Skip();
    }
    void Saw(wxMouseEvent &event, int &count)
    {
        ++count;
        event.Skip();
    }
};

class DialogViewGui : public ide_gui::IdeTest {
protected:
    void SetUp() override
    {
        IdeTest::SetUp();
        if (IsSkipped())
            return;
        m_view = dialog_gui::NewTestDialog();
        ASSERT_NE(m_view, nullptr);
        ASSERT_TRUE(m_view->Anchor() && m_view->Anchor()->root_obj);
        m_anchor = m_view->Anchor();
        m_root = m_anchor->root_obj;
        m_a = Child(*m_root, "A");
        m_b = Child(*m_root, "B");
        m_panel = Child(*m_root, "P");
        ASSERT_TRUE(m_a && m_b && m_panel) << "the template's scene is incomplete";
        Place();
        m_canvas = m_view->Canvas();
        m_canvas->PushEventHandler(m_watch = new InputWatch);
        ASSERT_NO_FATAL_FAILURE(ClickIntoCanvas());
    }

    void TearDown() override
    {
        for (const MsgBoxRequest &box : m_boxes.shown)
            ADD_FAILURE() << "a box came: " << box.text;
        if (m_canvas)
            m_canvas->PopEventHandler(true);
        if (m_view)
            m_view->GetDocument()->Modify(false);
        IdeTest::TearDown();
    }

    // The scene's places and looks, which the template cannot say, with nothing selected.
    void Place()
    {
        DlgContextScope scope(*m_anchor, m_view->Origin());
        m_anchor->ClearSelection();
        m_root->rect = {0, 0, 300, 200};
        m_a->rect = {20, 20, 80, 44};
        m_b->rect = {84, 20, 144, 44};
        m_panel->rect = {20, 80, 220, 180};
        m_panel->SetUnit(kPanelRaster, kPanelRaster);
        m_a->SetWindowClass("BUTTON");
        m_a->SetText("&First");
        m_b->SetWindowClass("BUTTON");
        m_b->style = 0x03;  // a check box
        m_b->flags |= DlgObject::F_CHECK;
        m_b->SetText("Second");
        m_a->flags |= DlgObject::F_POSUNITS;
        m_view->RenderAll();
        m_view->Canvas()->Refresh();
    }

    // A click on the canvas away from the dialog makes the view active, with the focus.
    void ClickIntoCanvas()
    {
        ASSERT_TRUE(RunUntil([&] { return m_canvas->IsShownOnScreen(); }));
        Click({m_canvas->GetClientSize().x - 4, m_canvas->GetClientSize().y - 4});
        ASSERT_TRUE(RunUntil([&] {
            return ide_gui::Frame()->GetActiveChild() == m_view->GetFrame() &&
                   wxWindow::FindFocus() == m_canvas;
        })) << "the click did not activate the dialog's window";
    }

    DlgRect Canvas(const DlgObject &obj) const
    {
        DlgContextScope scope(*m_anchor, m_view->Origin());
        return obj.CanvasRect();
    }
    // The canvas from its top-left corner to two handles' widths past the dialog: what the
    // dialog, its objects and their trackers paint. The toolkit shades the canvas's outermost
    // pixels.
    wxRect Surroundings() const
    {
        const DlgRect dialog = Canvas(*m_root);
        const int margin = 2 * kDlgHandleSize;
        return wxRect(wxPoint(1, 1), wxPoint(dialog.right + margin, dialog.bottom + margin));
    }
    wxPoint Centre(const DlgObject &obj) const
    {
        const DlgRect r = Canvas(obj);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    void MoveTo(wxPoint at)
    {
        m_input.MouseMove(m_canvas->ClientToScreen(at));
        EXPECT_TRUE(RunUntil([&] { return m_watch->last_motion == at; }, kInputBound))
            << "the canvas saw no motion to " << at.x << "," << at.y;
    }
    // A press near the last one waits for the double click's time to pass.
    void Press()
    {
        const wxPoint at = m_watch->last_motion;
        if (std::abs(at.x - m_lastPress.x) <= kDoubleClickDistance &&
            std::abs(at.y - m_lastPress.y) <= kDoubleClickDistance)
            RunUntil(
                [&] { return std::chrono::steady_clock::now() > m_lastPressTime + kDoubleClick; });
        const int presses = m_watch->presses;
        m_input.MouseDown();
        EXPECT_TRUE(RunUntil([&] { return m_watch->presses > presses; }, kInputBound));
        m_lastPress = at;
        m_lastPressTime = std::chrono::steady_clock::now();
    }
    void Release()
    {
        const int releases = m_watch->releases;
        m_input.MouseUp();
        EXPECT_TRUE(RunUntil([&] { return m_watch->releases > releases; }, kInputBound));
    }
    void Click(wxPoint at, int modifier = 0)
    {
        MoveTo(at);
        if (modifier)
            m_input.KeyDown(modifier);
        Press();
        Release();
        if (modifier)
            m_input.KeyUp(modifier);
    }
    // Selects the object with a click beside its centre, where a drag would not start: the
    // drag's press is then no double click.
    void Select(const DlgObject &obj, int modifier = 0)
    {
        Click(Centre(obj) - wxPoint(2 * kDoubleClickDistance, 0), modifier);
    }
    // Presses at 'from', moves through the steps (offsets from 'from'), releases at the last.
    void Drag(wxPoint from, const std::vector<wxPoint> &steps)
    {
        MoveTo(from);
        Press();
        for (const wxPoint &step : steps)
            MoveTo(from + step);
        Release();
    }
    void Key(int key)
    {
        m_input.Char(key);
        Settle();
    }

    // The status bar's X, Y, Width and Height fields, or "hidden" while they do not show.
    std::string Fields()
    {
        CKsStatusBar *bar = CMainFrame::GetKsStatusBar();
        Settle();
        std::string text;
        for (PositionField field : {Field_X, Field_Y, Field_Width, Field_Height}) {
            CPositionField *edit = bar->Field(field);
            if (!bar->IsPaneActive(kPositionFields[field].slot) || !edit->IsShown())
                return "hidden";
            text += (text.empty() ? "" : " ") + edit->GetValue().utf8_string();
        }
        return text;
    }
    // Clicks into a geometry field, replaces its text by typing and presses Enter there;
    // 'shown' is what the field takes of the typed text.
    void TypeField(PositionField field, const std::string &typed, std::string shown = "")
    {
        CPositionField *edit = CMainFrame::GetKsStatusBar()->Field(field);
        ide_gui::ClickAt(edit, edit->GetClientSize().x / 2, edit->GetClientSize().y / 2);
        ASSERT_TRUE(RunUntil([&] { return edit->HasFocus(); }, kInputBound))
            << "the click put no focus in the field";
        m_input.Char('A', wxMOD_CONTROL);
        m_input.Text(typed.c_str());
        shown = shown.empty() ? typed : shown;
        EXPECT_TRUE(RunUntil([&] { return edit->GetValue().utf8_string() == shown; }, kInputBound))
            << edit->GetValue().utf8_string();
        Key(WXK_RETURN);
    }
    std::string StatusText()
    {
        return CMainFrame::GetKsStatusBar()->GetStatusText(0).utf8_string();
    }
    std::string ParentOfA() const { return m_a->parent ? m_a->parent->name : ""; }

    MsgBoxCapture m_boxes;
    wxUIActionSimulator m_input;
    CDlgEditView *m_view = nullptr;
    wxWindow *m_canvas = nullptr;
    InputWatch *m_watch = nullptr;
    DlgAnchor *m_anchor = nullptr;
    DlgObject *m_root = nullptr;
    DlgObject *m_a = nullptr;
    DlgObject *m_b = nullptr;
    DlgObject *m_panel = nullptr;
    wxPoint m_lastPress = wxDefaultPosition;
    std::chrono::steady_clock::time_point m_lastPressTime;
};

struct DragCase {
    const char *what;
    std::vector<wxPoint> steps;
    const char *rect;
    bool records;  // whether the drag is a step that undo takes back
};

TEST_F(DialogViewGui, DraggingASelectedObject)
{
    const DragCase cases[] = {
        {"2 pixels do nothing", {{1, 1}, {2, -2}}, "20,20,80,44", false},
        {"3 pixels drag", {{3, 0}}, "23,20,83,44", true},
        {"a drag stops at the dialog's left edge", {{-10, 0}, {-60, 0}}, "0,20,60,44", true},
        {"release at the start leaves the place",
         {{15, 10}, {30, 20}, {0, 0}},
         "20,20,80,44",
         false},
    };
    for (const DragCase &c : cases) {
        Place();
        const wxPoint at = Centre(*m_a);
        Select(*m_a);
        ASSERT_TRUE(m_a->IsSelected()) << c.what;
        const int actions = m_root->Root().action_count;
        Drag(at, c.steps);
        EXPECT_EQ(RectText(m_a->rect), c.rect) << c.what;
        EXPECT_EQ(m_root->Root().action_count != actions, c.records) << c.what;
    }
}

TEST_F(DialogViewGui, ADropIntoThePanelReparentsSnapsAndUndoes)
{
    Select(*m_a);
    // A's top-left lands 13 by 7 pixels inside the panel.
    const DlgRect panel = Canvas(*m_panel);
    const DlgRect a = Canvas(*m_a);
    const wxPoint by{panel.left + 13 - a.left, panel.top + 7 - a.top};
    Drag(Centre(*m_a), {by / 2, by});
    EXPECT_EQ(ParentOfA(), "P");
    EXPECT_EQ(RectText(m_a->rect), "16,8,76,32") << "13 by 7 snaps to 16 by 8 (raster 8)";
    EXPECT_EQ(Fields(), "2 1 60 24") << "the fields count in the panel's raster units";
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(ParentOfA(), "Main");
    EXPECT_EQ(RectText(m_a->rect), "20,20,80,44");
}

// The panel's bottom-right handle, pressed just outside its corner, dragged by 13 by 9.
TEST_F(DialogViewGui, TheCornerHandleResizes)
{
    Select(*m_panel);
    const DlgRect panel = Canvas(*m_panel);
    Drag({panel.right + 2, panel.bottom + 2}, {{6, 4}, {13, 9}});
    EXPECT_EQ(RectText(m_panel->rect), "20,80,233,189");
    EXPECT_EQ(Fields(), "20 80 213 109");
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(RectText(m_panel->rect), "20,80,220,180");
}

TEST_F(DialogViewGui, SelectAllAndTheDeleteKey)
{
    Command(ID_EDIT_SELECT_ALL);
    std::string names;
    for (DlgSelItem *item = m_anchor->sel_oldest; item; item = item->newer)
        names += (names.empty() ? "" : " ") + item->object->name;
    EXPECT_EQ(names, "A B P") << "the children, not the root";
    Command(ID_EDIT_DESELECT_ALL);
    Key(WXK_DELETE);
    EXPECT_NE(Child(*m_root, "B"), nullptr) << "Delete without a selection deletes nothing";
    Select(*m_b);
    Key(WXK_DELETE);
    EXPECT_EQ(Child(*m_root, "B"), nullptr) << "Delete removes the selected object";
    Command(ID_EDIT_UNDO);
    EXPECT_NE(Child(*m_root, "B"), nullptr) << "undo brings it back";
}

// The geometry fields follow the newest selected object; typing into them moves it.
TEST_F(DialogViewGui, TheStatusBarGeometryFields)
{
    EXPECT_EQ(Fields(), "hidden") << "no selection, no fields";
    Select(*m_a);
    EXPECT_EQ(Fields(), "20 20 60 24");
    Drag(Centre(*m_a), {{3, 0}});
    EXPECT_EQ(Fields(), "23 20 60 24") << "the fields follow a drag";
    TypeField(Field_X, "40");
    EXPECT_EQ(RectText(m_a->rect), "40,20,100,44");
    EXPECT_EQ(Fields(), "40 20 60 24");
    EXPECT_EQ(StatusText(), "Main.A: X set to 40.");
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(RectText(m_a->rect), "23,20,83,44") << "undo restores the typed change";
    EXPECT_EQ(Fields(), "23 20 60 24");
    Select(*m_b, WXK_SHIFT);
    EXPECT_EQ(Fields(), "84 20 60 24") << "the newest selected object shows";
    Screenshot_Save(CMainFrame::GetKsStatusBar(),
                    wxString::FromUTF8(ide_gui::OutputFile("dialog-status-geometry.png").string()));
    Command(ID_EDIT_DESELECT_ALL);
    EXPECT_EQ(Fields(), "hidden");
}

// The field takes no minus sign: what a user types as -1 is 1.
TEST_F(DialogViewGui, ANegativeWidthCannotBeTyped)
{
    Select(*m_a);
    ASSERT_EQ(Fields(), "20 20 60 24");
    TypeField(Field_Width, "-1", "1");
    EXPECT_EQ(RectText(m_a->rect), "20,20,21,44");
    EXPECT_EQ(StatusText(), "Main.A: Width set to 1.");
}

// Another window made active takes the fields from the view; an open property list shows the
// object the user clicks once the view is active again.
TEST_F(DialogViewGui, TheFieldsAndPropertiesFollowTheActiveView)
{
    Select(*m_a);
    ASSERT_NE(ide_gui::NewProgram(), nullptr);
    EXPECT_EQ(CMainFrame::GetKsStatusBar()->DlgView(), nullptr);
    EXPECT_EQ(Fields(), "hidden");
    ide_gui::ClickTab(m_view->GetFrame());
    ASSERT_NO_FATAL_FAILURE(ClickIntoCanvas());
    Select(*m_a);
    Command(ID_EDIT_OBJECT_PROPERTIES);
    ASSERT_TRUE(RunUntil([] { return DlgProp_List() && DlgProp_List()->Object(); }))
        << "Edit > Object Properties showed no property list";
    Select(*m_b);
    EXPECT_TRUE(RunUntil([&] { return DlgProp_List()->Object() == m_b; }))
        << "the property list shows " << DlgProp_List()->Object()->name;
    DlgProp_Show(false);
}

// Palette entries dropped on the canvas: a drop places a copy that undo removes; with Ctrl
// held the next drag starts at once, so the next click places another copy and ends it.
TEST_F(DialogViewGui, PaletteDrops)
{
    if (!DlgPalet_IsVisible())
        Command(ID_EDIT_OBJECT_PALETTE);
    CDlgPaletTree *tree = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        return (tree = DlgPalet_Tree()) && tree->GetCount() > 0 && tree->IsShownOnScreen();
    })) << "Edit > Object Palette showed no palette";
    Settle();
    const wxPoint entry = tree->ClientToScreen(dialog_gui::EntryPoint(*tree, "Tpl"));
    ASSERT_FALSE(HasFailure());
    const DlgRect root = Canvas(*m_root);
    const auto drop = [&](wxPoint at, int modifier) {
        m_input.MouseMove(entry);
        Settle();
        m_input.MouseDown();
        Settle();
        const wxPoint to = m_canvas->ClientToScreen(at);
        for (int step = 1; step <= 6; ++step) {
            m_input.MouseMove(entry + (to - entry) * step / 6);
            Settle();
        }
        if (modifier)
            m_input.KeyDown(modifier);
        m_input.MouseUp();
        Settle();
        if (modifier)
            m_input.KeyUp(modifier);
    };

    drop({root.left + 240, root.top + 30}, 0);
    DlgObject *made = Child(*m_root, "Untitled1");
    ASSERT_NE(made, nullptr) << "a palette drop placed nothing";
    EXPECT_EQ(made->parent, m_root);
    EXPECT_FALSE(PaletteDrag::Active()) << "a plain drop ends the drag";
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(Child(*m_root, "Untitled1"), nullptr) << "undo removes the dropped object";

    drop({root.left + 240, root.top + 30}, WXK_CONTROL);
    EXPECT_TRUE(RunUntil([] { return PaletteDrag::Active(); }, std::chrono::seconds(2)))
        << "a Ctrl drop goes on dragging";
    m_input.MouseMove(m_canvas->ClientToScreen(wxPoint(root.left + 240, root.top + 100)));
    Settle();
    m_input.MouseClick();
    Settle();
    EXPECT_NE(Child(*m_root, "Untitled1"), nullptr);
    EXPECT_NE(Child(*m_root, "Untitled2"), nullptr) << "the click after a Ctrl drop placed none";
    EXPECT_FALSE(PaletteDrag::Active()) << "a plain drop ends the drag";
    Command(ID_EDIT_OBJECT_PALETTE);
}

// A change in one window of the document repaints exactly the changed rectangles in its
// other window.
TEST_F(DialogViewGui, ASecondWindowRepaintsExactlyTheChangedRectangles)
{
    wxDocument &doc = *m_view->GetDocument();
    Command(ID_WINDOW_NEW);
    ASSERT_TRUE(RunUntil([&] { return doc.GetViewsVector().size() == 2; }));
    auto *second = dynamic_cast<CDlgEditView *>(doc.GetViewsVector()[1]);
    ASSERT_NE(second, nullptr);
    ide_gui::ClickTab(m_view->GetFrame());
    ASSERT_NO_FATAL_FAILURE(ClickIntoCanvas());
    Settle();
    second->ClearRepaints();
    const DlgRect old_rect = m_a->rect;
    Select(*m_a);
    TypeField(Field_X, "40");
    ASSERT_NE(RectText(m_a->rect), RectText(old_rect)) << "typing X moved nothing";
    const DlgPoint o = *second->Origin();
    std::string got;
    for (const DlgRect &r : second->Repaints())
        got += RectText(r.Less(o)) + ";";
    EXPECT_EQ(got, RectText(old_rect) + ";" + RectText(m_a->rect) + ";");
}

// Two selected buttons whose trackers overlap dragged in small steps: the canvas at the end of
// the drag equals a fresh painting of the objects at their new places.
TEST_F(DialogViewGui, TwoObjectsDraggedAcrossEachOtherStayIntact)
{
    m_a->flags &= ~DlgObject::F_POSUNITS;
    Select(*m_a);
    Select(*m_b, WXK_SHIFT);
    const wxPoint at = Centre(*m_b);
    MoveTo(at);
    Press();
    for (int step = 1; step <= 12; ++step)
        MoveTo({at.x + 3 * step, at.y + step});
    const wxImage during = m_view->Backing().ConvertToImage();
    Release();
    EXPECT_EQ(RectText(m_a->rect), "56,32,116,56");
    EXPECT_EQ(RectText(m_b->rect), "120,32,180,56");
    m_view->RenderAll();
    const wxImage after = m_view->Backing().ConvertToImage();
    ExpectSamePictures(during, after, wxRect(during.GetSize()), "dialog-drag", "during");
}

// The selection moved or changed in each way a user moves or changes it: the canvas as the
// screen shows it afterwards equals a fresh painting of the dialog and its surroundings, with no
// handle left where the selection was.
TEST_F(DialogViewGui, NoHandleIsLeftWhereTheSelectionWas)
{
    const auto drag_a = [&] { Drag(Centre(*m_a), {{4, 10}, {8, 24}}); };
    const auto resize_a = [&] {
        const DlgRect a = Canvas(*m_a);
        Drag({a.right + 2, a.bottom + 2}, {{6, 4}, {13, 9}});
    };
    const struct {
        const char *what;
        std::function<void()> change;
        const char *a_rect;
    } ways[] = {
        {"dragged, another clicked", [&] { drag_a(), Select(*m_b); }, "28,44,88,68"},
        {"dragged, undone", [&] { drag_a(), Command(ID_EDIT_UNDO); }, "20,20,80,44"},
        {"dragged, deselected with Escape", [&] { drag_a(), Key(WXK_ESCAPE); }, "28,44,88,68"},
        {"arrow keys, another clicked",
         [&] { Key(WXK_RIGHT), Key(WXK_DOWN), Key(WXK_LEFT), Key(WXK_UP), Select(*m_b); },
         "20,20,80,44"},
        {"X typed, another clicked", [&] { TypeField(Field_X, "40"), Select(*m_b); },
         "40,20,100,44"},
        {"resized, another clicked", [&] { resize_a(), Select(*m_b); }, "20,20,93,53"},
        {"resized, undone", [&] { resize_a(), Command(ID_EDIT_UNDO); }, "20,20,80,44"},
        {"another added with Shift", [&] { Select(*m_b, WXK_SHIFT); }, "20,20,80,44"},
        {"both dragged, one clicked",
         [&] {
             Select(*m_b, WXK_SHIFT), Drag(Centre(*m_b), {{4, 10}, {9, 20}}), Select(*m_a);
         },
         "29,40,89,64"},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.what);
        Place();
        ASSERT_TRUE(WaitUntilQuiet());
        Select(*m_a);
        ASSERT_TRUE(m_a->IsSelected());
        way.change();
        EXPECT_EQ(RectText(m_a->rect), way.a_rect);
        ASSERT_TRUE(WaitUntilQuiet());
        const wxImage shown = Screenshot_Client(m_canvas).ConvertToImage();
        m_view->RenderAll();
        const wxImage fresh = m_view->Backing().ConvertToImage();
        ExpectSamePictures(shown, fresh, Surroundings(), "dialog-selection", "shown");
    }
}

}  // namespace
