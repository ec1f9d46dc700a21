// The dialog editor as a new user meets it, in the IDE started by the test program with the
// real ASCII plug-in: File New shows the new dialog; objects come from the Object Palette
// onto the canvas by press-move-release and by click-then-click; a must-be-root entry makes a
// new dialog; a modified document is marked; and what was saved opens again the same.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <glib.h>

#include "DialogGuiFind.h"
#include "IdeInProcess.h"
#include "MsgBoxCapture.h"
#include "WaitUntil.h"
#include "app/ui/CKsStatusBar.h"
#include "app/ui/CMainFrame.h"
#include "dialog/DlgAnchor.h"
#include "dialog/DlgEdit.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgPropRows.h"
#include "dialog/DlgRoot.h"
#include "dialog/DlgSelItem.h"
#include "dialog/DlgTracker.h"
#include "dialog/ui/CDlgPaletDoc.h"
#include "dialog/ui/CDlgPaletTree.h"
#include "dialog/ui/CDlgPropList.h"
#include "dialog/ui/DlgEditDoc.h"
#include "dialog/ui/DlgEditView.h"
#include "dialog/ui/PaletteDrag.h"
#include "editor/EditorViewModel.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CProgDoc.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/Workbench.h"

namespace {

using dialog_gui::EntryPoint;
using dialog_gui::FileNewEntry;
using ide_gui::Command;
using ide_gui::Frame;
using ide_gui::RunUntil;

// The view of the dialog document opened last.
CDlgEditView *NewestDialogView()
{
    CDlgEditView *newest = nullptr;
    for (wxDocument *doc : wxDocManager::GetDocumentManager()->GetDocumentsVector()) {
        if (dynamic_cast<CDlgEditDoc *>(doc))
            newest = dynamic_cast<CDlgEditView *>(doc->GetFirstView());
    }
    return newest;
}

std::string RootName(const CDlgEditView *view)
{
    const DlgAnchor *anchor = view ? view->Anchor() : nullptr;
    return anchor && anchor->root_obj ? anchor->root_obj->name : std::string();
}

// Lets the toolkit deliver what the display sent.
void Settle()
{
    RunUntil([] { return false; }, std::chrono::milliseconds(150));
}

// The objects of the dialog's root object as class and name, in order.
std::vector<std::string> Objects(const CDlgEditView &view)
{
    std::vector<std::string> objects;
    const DlgObject *root = view.Anchor() ? view.Anchor()->root_obj : nullptr;
    for (const DlgObject *obj = root ? root->GetHead() : nullptr; obj; obj = obj->next)
        objects.push_back(std::string(obj->ClassName()) + " " + obj->name);
    return objects;
}

// The names of the dialogs a user edits, in order.
std::vector<std::string> Dialogs(const DlgRoot &root)
{
    std::vector<std::string> names;
    for (const DlgAnchor *anchor = root.head; anchor; anchor = anchor->next)
        if (anchor->IsUserDialog())
            names.push_back(anchor->root_obj->name);
    return names;
}

// The objects' places and sizes in their own units.
std::map<std::string, std::vector<int>> Places(const CDlgEditView &view)
{
    std::map<std::string, std::vector<int>> places;
    const DlgObject *root = view.Anchor() ? view.Anchor()->root_obj : nullptr;
    for (const DlgObject *obj = root ? root->GetHead() : nullptr; obj; obj = obj->next) {
        const DlgCoords at = obj->GetRect();
        places[obj->name] = {at.x, at.y, at.w, at.h};
    }
    return places;
}

// The palette's pane beside the canvas.
void ShowPaletteBeside(wxWindow &canvas)
{
    CDlgPaletTree *tree = DlgPalet_Tree();
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(RunUntil([&] { return tree->IsShownOnScreen() && canvas.IsShownOnScreen(); }))
        << "palette and canvas are not shown together";
    Settle();
}

void MoveInSteps(wxUIActionSimulator &mouse, wxPoint from, wxPoint to)
{
    constexpr int kSteps = 6;
    for (int step = 1; step <= kSteps; ++step) {
        mouse.MouseMove(from + (to - from) * step / kSteps);
        Settle();
    }
}

void PressMoveRelease(wxWindow &from, wxPoint from_point, wxWindow &to, wxPoint to_point)
{
    wxUIActionSimulator mouse;
    const wxPoint start = from.ClientToScreen(from_point);
    mouse.MouseMove(start);
    Settle();
    mouse.MouseDown();
    Settle();
    MoveInSteps(mouse, start, to.ClientToScreen(to_point));
    mouse.MouseUp();
    Settle();
}

void ClickThenClick(wxWindow &first, wxPoint first_point, wxWindow &second, wxPoint second_point)
{
    wxUIActionSimulator mouse;
    mouse.MouseMove(first.ClientToScreen(first_point));
    Settle();
    mouse.MouseClick();
    Settle();
    MoveInSteps(mouse, first.ClientToScreen(first_point), second.ClientToScreen(second_point));
    mouse.MouseClick();
    Settle();
}

// A point inside the dialog's root object, right and down from its top left by (dx, dy).
wxPoint InDialog(CDlgEditView &view, int dx, int dy)
{
    DlgContextScope scope(*view.Anchor(), view.Origin());
    const DlgRect canvas = view.Anchor()->root_obj->CanvasRect();
    return {canvas.left + dx, canvas.top + dy};
}

// The middle of an object, and of the bottom-right handle of its tracker while it is selected.
wxPoint Middle(const DlgRect &rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

DlgObject *Named(const CDlgEditView &view, const std::string &name)
{
    DlgObject *root = view.Anchor() ? view.Anchor()->root_obj : nullptr;
    for (DlgObject *obj = root ? root->GetHead() : nullptr; obj; obj = obj->next)
        if (obj->name == name)
            return obj;
    ADD_FAILURE() << "no object " << name << " among " << ::testing::PrintToString(Objects(view));
    return nullptr;
}

wxPoint ObjectMiddle(CDlgEditView &view, const DlgObject &obj)
{
    DlgContextScope scope(*view.Anchor(), view.Origin());
    return Middle(obj.CanvasRect());
}

wxPoint ResizeHandle(const DlgObject &obj)
{
    if (!obj.sel) {
        ADD_FAILURE() << obj.name << " is not selected";
        return {};
    }
    return Middle(DlgTracker_HandleRect(obj.sel->tracker, DlgHit_BOTTOMRIGHT, obj.sel->style));
}

// A click on the canvas away from the dialog makes its window the active one, with the focus.
void ClickIntoCanvas(CDlgEditView &view)
{
    wxWindow &canvas = *view.Canvas();
    ASSERT_TRUE(RunUntil([&] { return canvas.IsShownOnScreen(); }));
    ide_gui::ClickAt(&canvas, canvas.GetClientSize().x - 4, canvas.GetClientSize().y - 4);
    ASSERT_TRUE(RunUntil([&] {
        return Frame()->GetActiveChild() == view.GetFrame() && wxWindow::FindFocus() == &canvas;
    })) << "the click did not activate the dialog's window";
}

// Edit > Object Palette of the dialog view, once a click made it active; shown beside its
// canvas. The command closes an open palette, so a palette left open by an earlier test is
// kept: the activation has already filled it for this view.
CDlgPaletTree *PaletteBeside(CDlgEditView &view)
{
    ClickIntoCanvas(view);
    if (::testing::Test::HasFatalFailure())
        return nullptr;
    if (!DlgPalet_IsVisible())
        Command(ID_EDIT_OBJECT_PALETTE);
    if (!RunUntil([] { return DlgPalet_Tree() && DlgPalet_Tree()->GetCount() > 0; })) {
        ADD_FAILURE() << "Edit > Object Palette showed no palette";
        return nullptr;
    }
    ShowPaletteBeside(*view.Canvas());
    return ::testing::Test::HasFatalFailure() ? nullptr : DlgPalet_Tree();
}

// A Button by press, move and release, then an Edit by click, then click.
void PlaceButtonAndEdit(CDlgEditView &view, CDlgPaletTree &tree)
{
    wxWindow &canvas = *view.Canvas();
    PressMoveRelease(tree, EntryPoint(tree, "Button"), canvas, InDialog(view, 16, 16));
    ASSERT_TRUE(RunUntil([&] { return Objects(view).size() == 1; }, std::chrono::seconds(5)))
        << "press, move and release placed nothing";
    ClickThenClick(tree, EntryPoint(tree, "Edit"), canvas, InDialog(view, 16, 80));
    ASSERT_TRUE(RunUntil([&] { return Objects(view).size() == 2; }, std::chrono::seconds(5)))
        << "click, then click placed nothing";
    EXPECT_EQ(Objects(view), (std::vector<std::string>{"Button Untitled1", "Edit Untitled2"}));
}

// The property list among the main window's panes, once shown.
CDlgPropList *PropertyList(wxWindow *window)
{
    if (auto *list = dynamic_cast<CDlgPropList *>(window))
        return list->IsShownOnScreen() ? list : nullptr;
    for (wxWindow *child : window->GetChildren())
        if (CDlgPropList *list = PropertyList(child))
            return list;
    return nullptr;
}

void DoubleClickValue(CDlgPropList &list, DlgPropItem &row)
{
    list.EnsureVisible(list.ItemOf(row));
    Settle();
    const wxRect cell = list.GetItemRect(list.ItemOf(row), list.GetColumn(CDlgPropList::COL_VALUE));
    wxUIActionSimulator input;
    input.MouseMove(list.ClientToScreen(cell.GetPosition() + wxPoint(8, cell.height / 2)));
    Settle();
    input.MouseDblClick();
}

// A double click on the value of the row opens its editor.
void OpenEditor(CDlgPropList &list, DlgPropItem &row)
{
    DoubleClickValue(list, row);
    ASSERT_TRUE(RunUntil([&] { return list.Editor() != nullptr; }, std::chrono::seconds(5)))
        << "no editor opened on the value of " << row.Title();
    Settle();
}

// A double click on the value of a row of constants drops their names down; Down and Enter
// choose the first.
void ChooseFirstConstant(CDlgPropList &list, DlgPropItem &row)
{
    int step = 0;
    wxTimer keys;
    keys.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        if (!list.Choices() || step == 2)
            return;
        wxUIActionSimulator().Char(step++ == 0 ? WXK_DOWN : WXK_RETURN);
    });
    keys.Start(100);
    DoubleClickValue(list, row);
    ASSERT_TRUE(RunUntil([&] { return step == 2 && !list.Choices(); }, std::chrono::seconds(10)))
        << "the names of " << row.Title() << " did not drop down and go";
}

// Ctrl+A, the text and Enter in the open editor.
void TypeIntoEditor(const char *text)
{
    wxUIActionSimulator input;
    input.Char('A', wxMOD_CONTROL);
    input.Text(text);
    input.Char(WXK_RETURN);
}

// Types the text into the value of the property list's row of that native property.
void TypeProperty(CDlgPropList &list, std::int32_t native, const char *text)
{
    DlgPropItem *row = list.Rows().FindNative(native);
    ASSERT_NE(row, nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenEditor(list, *row));
    TypeIntoEditor(text);
    Settle();
}

// The row of the property list with that title, wherever it stands.
DlgPropItem *RowTitled(const std::vector<std::unique_ptr<DlgPropItem>> &rows,
                       const std::string &title)
{
    for (const std::unique_ptr<DlgPropItem> &row : rows) {
        if (row->Title() == title)
            return row.get();
        if (auto *group = dynamic_cast<DlgPropContainer *>(row.get()))
            if (DlgPropItem *found = RowTitled(group->Children(), title))
                return found;
    }
    return nullptr;
}

// The value text of the row's property as the object holds it.
std::string ValueOf(CDlgPropList &list, const std::string &title)
{
    DlgPropItem *row = RowTitled(list.Rows().Top(), title);
    if (!row || !row->Def() || !list.Object())
        return "<no row " + title + ">";
    return DlgEdit_GetPropText(*list.Object(), row->Def()->Def(), nullptr);
}

// The toolkit's warnings and criticals while it lives, as "<domain>: <message>".
class ToolkitComplaints final {
public:
    ToolkitComplaints()
    {
        for (const char *domain : kDomains)
            m_handlers.push_back(g_log_set_handler(domain, kLevels, Record, this));
    }
    ~ToolkitComplaints()
    {
        for (size_t i = 0; i < m_handlers.size(); ++i)
            g_log_remove_handler(kDomains[i], m_handlers[i]);
    }
    ToolkitComplaints(const ToolkitComplaints &) = delete;
    ToolkitComplaints &operator=(const ToolkitComplaints &) = delete;

    std::vector<std::string> heard;

private:
    static constexpr const char *kDomains[] = {"Gtk", "Gdk", "GLib-GObject"};
    static constexpr auto kLevels =
        GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL | G_LOG_FLAG_FATAL);

    static void Record(const gchar *domain, GLogLevelFlags, const gchar *message, gpointer self)
    {
        static_cast<ToolkitComplaints *>(self)->heard.push_back(std::string(domain) + ": " +
                                                                message);
    }

    std::vector<guint> m_handlers;
};

// The paints of dialog windows while it lives, and those of them that showed no dialog.
class DialogPaints final : public wxEventFilter {
public:
    DialogPaints() { wxEvtHandler::AddFilter(this); }
    ~DialogPaints() override { wxEvtHandler::RemoveFilter(this); }
    DialogPaints(const DialogPaints &) = delete;
    DialogPaints &operator=(const DialogPaints &) = delete;

    int FilterEvent(wxEvent &event) override
    {
        if (event.GetEventType() != wxEVT_PAINT)
            return Event_Skip;
        for (wxDocument *doc : wxDocManager::GetDocumentManager()->GetDocumentsVector())
            for (wxView *view : doc->GetViewsVector())
                if (auto *dialog = dynamic_cast<CDlgEditView *>(view);
                    dialog && dialog->Canvas() == event.GetEventObject()) {
                    ++paints;
                    empty += dialog->Anchor() == nullptr;
                }
        return Event_Skip;
    }

    int paints = 0;
    int empty = 0;
};

class DialogEditorGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Frame())
            GTEST_SKIP() << "no display (run under xvfb-run)";
    }

    // File New of a dialog of the kind (the File New entry's text); its view once it is active.
    CDlgEditView *NewDialog(const char *kind)
    {
        int entry = 0;
        RunUntil([&] { return (entry = FileNewEntry(*Frame()->GetMenuBar()->GetMenu(0), kind)); },
                 std::chrono::seconds(10));
        EXPECT_NE(entry, 0) << "File New offers no " << kind << " dialog";
        if (!entry)
            return nullptr;
        CDlgEditView *before = NewestDialogView();
        Command(entry);
        EXPECT_TRUE(RunUntil([&] { return NewestDialogView() && NewestDialogView() != before; }));
        return NewestDialogView();
    }
    CDlgEditView *NewAsciiDialog() { return NewDialog("ASCII"); }

    // A new ASCII dialog with a Button and an Edit placed from the palette.
    CDlgEditView *NewDialogWithButtonAndEdit()
    {
        CDlgEditView *view = NewAsciiDialog();
        CDlgPaletTree *tree = view ? PaletteBeside(*view) : nullptr;
        if (!tree) {
            ADD_FAILURE() << "no new dialog with the palette beside it";
            return nullptr;
        }
        PlaceButtonAndEdit(*view, *tree);
        return view;
    }

    // The file opened from the recent-file list, as the File menu offers it.
    CDlgEditView *OpenRecent(const std::string &path)
    {
        Workbench::Get().AddRecentFile(path);
        CDlgEditView *before = NewestDialogView();
        Command(ID_RECENT_FIRST);
        EXPECT_TRUE(RunUntil([&] { return NewestDialogView() && NewestDialogView() != before; }))
            << path << " did not open";
        return NewestDialogView();
    }
};

TEST_F(DialogEditorGui, ANewDialogFileShowsItsDialog)
{
    CDlgEditView *view = NewAsciiDialog();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(RootName(view), "Untitled1") << "not the class defaults";
    EXPECT_EQ(view->GetFrame()->GetLabel().AfterFirst('[').BeforeFirst(']'), "Untitled1");
    EXPECT_FALSE(view->GetDocument()->IsModified());
}

TEST_F(DialogEditorGui, PaletteEntriesLandOnTheCanvas)
{
    CDlgEditView *view = nullptr;
    ASSERT_NO_FATAL_FAILURE(view = NewDialogWithButtonAndEdit());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(RunUntil([&] { return view->GetFrame()->GetLabel().EndsWith(" *"); }))
        << "the window's title has no mark: " << view->GetFrame()->GetLabel();
    EXPECT_TRUE(RunUntil([&] { return Frame()->GetTitle().EndsWith(" *"); }))
        << "the caption has no mark: " << Frame()->GetTitle();
}

// Placed, moved and resized with the mouse, a property typed into the property list, saved
// with Ctrl+S, closed and opened again: the same objects at the same places and sizes.
TEST_F(DialogEditorGui, WhatTheMousePlacedIsSavedAndOpensTheSame)
{
    const std::string path = (ide_gui::Home() / "form.dlg").string();
    std::ofstream(path) << "# a form\n\nDialog Main {\n .w = 60\n .h = 20\n}\n";
    CDlgEditView *view = OpenRecent(path);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(RootName(view), "Main");
    CDlgPaletTree *tree = PaletteBeside(*view);
    ASSERT_NE(tree, nullptr);
    ASSERT_NO_FATAL_FAILURE(PlaceButtonAndEdit(*view, *tree));
    wxWindow &canvas = *view->Canvas();
    DlgObject *button = Named(*view, "Untitled1");
    DlgObject *edit = Named(*view, "Untitled2");
    ASSERT_TRUE(button && edit);

    const std::map<std::string, std::vector<int>> placed = Places(*view);
    for (const auto &[name, at] : placed)
        EXPECT_GT(at[2], 1) << name << " was placed too narrow to use";
    const wxPoint grip = ObjectMiddle(*view, *button);
    ide_gui::ClickAt(&canvas, grip.x, grip.y);
    ASSERT_TRUE(RunUntil([&] { return button->IsSelected(); }));
    PressMoveRelease(canvas, grip, canvas, grip + wxPoint(40, 24));
    EXPECT_TRUE(RunUntil([&] { return Places(*view)["Untitled1"] != placed.at("Untitled1"); }))
        << "the drag did not move the button";
    ide_gui::ClickAt(&canvas, ObjectMiddle(*view, *edit).x, ObjectMiddle(*view, *edit).y);
    ASSERT_TRUE(RunUntil([&] { return edit->IsSelected(); }));
    const wxPoint handle = ResizeHandle(*edit);
    PressMoveRelease(canvas, handle, canvas, handle + wxPoint(48, 16));
    EXPECT_TRUE(RunUntil([&] { return Places(*view)["Untitled2"] != placed.at("Untitled2"); }))
        << "the handle did not resize the edit";

    Command(ID_EDIT_OBJECT_PROPERTIES);
    CDlgPropList *list = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (list = PropertyList(Frame())) && list->Object() == edit; }))
        << "Edit > Object Properties showed no property list of the edit";
    constexpr std::int32_t kNativeText = 15;
    ASSERT_NO_FATAL_FAILURE(TypeProperty(*list, kNativeText, "Name"));
    EXPECT_TRUE(RunUntil([&] { return edit->text == std::optional<std::string>("Name"); }))
        << "the typed text did not reach the edit";

    const std::map<std::string, std::vector<int>> saved = Places(*view);
    ide_gui::ClickAt(&canvas, canvas.GetClientSize().x - 4, canvas.GetClientSize().y - 4);
    ASSERT_TRUE(RunUntil([&] { return wxWindow::FindFocus() == &canvas; }));
    wxUIActionSimulator().Char('S', wxMOD_CONTROL);
    ASSERT_TRUE(RunUntil([&] { return !view->GetDocument()->IsModified(); }));
    view->GetFrame()->Close();
    ASSERT_TRUE(RunUntil([&] { return !CDlgEditDoc::FindByPath(path, false, nullptr); }));

    CDlgEditView *reopened = OpenRecent(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Objects(*reopened), (std::vector<std::string>{"Button Untitled1", "Edit Untitled2"}));
    const DlgObject *edit_again = Named(*reopened, "Untitled2");
    ASSERT_NE(edit_again, nullptr);
    EXPECT_EQ(edit_again->text, std::optional<std::string>("Name"));
    EXPECT_EQ(Places(*reopened), saved) << "x, y, width and height of each object";
}

// The main window's editing keys act on the canvas, also after an undo or redo has brought
// the dialog's window forward.
TEST_F(DialogEditorGui, TheEditingKeysActOnTheCanvas)
{
    CDlgEditView *view = nullptr;
    ASSERT_NO_FATAL_FAILURE(view = NewDialogWithButtonAndEdit());
    ASSERT_NE(view, nullptr);
    ASSERT_NO_FATAL_FAILURE(ClickIntoCanvas(*view));
    const std::vector<std::string> both = Objects(*view);
    wxUIActionSimulator keys;
    keys.Char('A', wxMOD_CONTROL);
    EXPECT_TRUE(RunUntil([&] {
        return Named(*view, "Untitled1")->IsSelected() && Named(*view, "Untitled2")->IsSelected();
    })) << "Ctrl+A did not select both";

    const struct {
        const char *what;
        int key;
        int modifiers;
        std::vector<std::string> objects;
    } steps[] = {
        {"Delete", WXK_DELETE, wxMOD_NONE, {}},
        {"Ctrl+Z", 'Z', wxMOD_CONTROL, both},
        {"Ctrl+Y", 'Y', wxMOD_CONTROL, {}},
        {"Alt+Backspace", WXK_BACK, wxMOD_ALT, both},
    };
    for (const auto &step : steps) {
        keys.Char(step.key, step.modifiers);
        EXPECT_TRUE(
            RunUntil([&] { return Objects(*view) == step.objects; }, std::chrono::seconds(5)))
            << step.what << " left " << ::testing::PrintToString(Objects(*view));
    }
}

// Delete on the selected dialog asks first, as every box of the IDE does; No keeps it.
TEST_F(DialogEditorGui, DeletingTheDialogItselfAsksFirst)
{
    CDlgEditView *view = NewAsciiDialog();
    ASSERT_NE(view, nullptr);
    ASSERT_NO_FATAL_FAILURE(ClickIntoCanvas(*view));
    const wxPoint inside = InDialog(*view, 40, 40);
    ide_gui::ClickAt(view->Canvas(), inside.x, inside.y);
    ASSERT_TRUE(RunUntil([&] { return view->Anchor()->root_obj->IsSelected(); }));
    MsgBoxCapture boxes;
    boxes.answer = MsgBox_IdNo;
    wxUIActionSimulator().Char(WXK_DELETE);
    ASSERT_TRUE(RunUntil([&] { return !boxes.shown.empty(); })) << "no question";
    EXPECT_EQ(boxes.shown[0].text, "You are about to delete the dialog Untitled1\nand all its "
                                   "children.\n\nDo you want to continue?");
    Settle();
    EXPECT_EQ(Dialogs(view->Anchor()->Root()), std::vector<std::string>{"Untitled1"});
    EXPECT_FALSE(view->GetDocument()->IsModified());
}

TEST_F(DialogEditorGui, ADoubleClickOnAMustBeRootEntryMakesANewDialog)
{
    CDlgEditView *view = NewAsciiDialog();
    ASSERT_NE(view, nullptr);
    CDlgPaletTree *tree = PaletteBeside(*view);
    ASSERT_NE(tree, nullptr);
    wxUIActionSimulator mouse;
    mouse.MouseMove(tree->ClientToScreen(EntryPoint(*tree, "Dialog")));
    Settle();
    mouse.MouseDblClick();
    const DlgRoot &root = view->Anchor()->Root();
    EXPECT_TRUE(RunUntil([&] { return Dialogs(root).size() == 2; }, std::chrono::seconds(5)));
    EXPECT_EQ(Dialogs(root), (std::vector<std::string>{"Untitled1", "Untitled2"}));
}

TEST_F(DialogEditorGui, ClosingTheSecondWindowOfADialogLeavesTheFirstUnnumbered)
{
    CDlgEditView *first = NewAsciiDialog();
    ASSERT_NE(first, nullptr);
    ASSERT_NO_FATAL_FAILURE(ClickIntoCanvas(*first));
    wxDocument &doc = *first->GetDocument();
    Command(ID_WINDOW_NEW);
    ASSERT_TRUE(RunUntil([&] { return doc.GetViewsVector().size() == 2; }));
    wxWindow *second = doc.GetViewsVector()[1]->GetFrame();
    const std::string title = doc.GetTitle().utf8_string() + " [Untitled1]";
    EXPECT_EQ(first->GetFrame()->GetLabel().utf8_string(), title + ":1");
    EXPECT_EQ(second->GetLabel().utf8_string(), title + ":2");
    second->Close();
    ASSERT_TRUE(RunUntil([&] { return doc.GetViewsVector().size() == 1; }));
    EXPECT_EQ(first->GetFrame()->GetLabel().utf8_string(), title);
}

// A document's window is a tab of the main window, not a window of its own: however it opens
// (the explorer of File Open is one too), the toolkit finds nothing to complain of (it did when
// a tab opened under the busy cursor).
TEST_F(DialogEditorGui, EveryWayATabOpensLeavesTheToolkitQuiet)
{
    const std::string path = (ide_gui::Home() / "quiet.dlg").string();
    std::ofstream(path) << "Dialog Main {\n .w = 60\n Button B1 {\n  .text = \"OK\"\n }\n}\n";
    // Each way, and whether the dialogs close after it (the next way needs one open).
    struct Way {
        const char *name;
        std::function<bool()> open;
        bool close_after;
    };
    const Way ways[] = {
        {"File New", [&] { return NewAsciiDialog() != nullptr; }, false},
        {"Window New",
         [&] {
             CDlgEditView *view = NewestDialogView();
             wxDocument *doc = view ? view->GetDocument() : nullptr;
             if (!doc)
                 return false;
             Command(ID_WINDOW_NEW);
             return RunUntil([&] { return doc->GetViewsVector().size() == 2; });
         },
         true},
        {"recent file", [&] { return OpenRecent(path) != nullptr; }, true},
        {"File Open", [&] { return ide_gui::OpenFile(path); }, true},
        {"File New program", [] { return ide_gui::NewProgram() != nullptr; }, true},
    };
    for (const Way &way : ways) {
        ToolkitComplaints complaints;
        EXPECT_TRUE(way.open()) << way.name;
        Settle();
        EXPECT_EQ(complaints.heard, std::vector<std::string>()) << way.name;
        if (way.close_after)
            ide_gui::CloseAllDocuments();
    }
}

// A dialog file's window is made once the file is read: however the file opens, its window
// shows its dialog from its first paint, and a file that cannot be read makes no window (the
// error is told with none open).
TEST_F(DialogEditorGui, ADialogFileShowsItsWindowOnlyWithItsDialog)
{
    const std::string good = (ide_gui::Home() / "shown.dlg").string();
    std::ofstream(good) << "Dialog Main {\n .w = 60\n Button B1 {\n  .text = \"OK\"\n }\n}\n";
    const std::string bad = (ide_gui::Home() / "unread.dlg").string();
    std::ofstream(bad) << "Dialog Main {\n .w = 60\n .x = \n}\n";
    struct Way {
        const char *name;
        std::function<bool(const std::string &)> open;
    };
    const Way ways[] = {
        {"recent file", [&](const std::string &path) { return OpenRecent(path) != nullptr; }},
        {"File Open", [](const std::string &path) { return ide_gui::OpenFile(path); }},
    };
    for (const Way &way : ways) {
        DialogPaints paints;
        EXPECT_TRUE(way.open(good)) << way.name;
        Settle();
        EXPECT_GT(paints.paints, 0) << way.name;
        EXPECT_EQ(paints.empty, 0) << way.name << ": a paint without the dialog";
        ide_gui::CloseAllDocuments();
    }
    // The dialog windows open as each box shows.
    std::vector<size_t> windows;
    MsgBoxCapture boxes;
    boxes.answer = MsgBox_IdNo;
    boxes.on_show = [&](const MsgBoxRequest &) {
        size_t open = 0;
        for (wxDocument *doc : wxDocManager::GetDocumentManager()->GetDocumentsVector())
            for (wxView *view : doc->GetViewsVector())
                open += dynamic_cast<CDlgEditView *>(view) != nullptr;
        windows.push_back(open);
    };
    Workbench::Get().AddRecentFile(bad);
    Command(ID_RECENT_FIRST);
    ASSERT_TRUE(RunUntil([&] { return !windows.empty(); })) << "no word of the error";
    EXPECT_EQ(windows, std::vector<size_t>{0}) << "a window for a file not yet read";
    Settle();
    EXPECT_FALSE(CDlgEditDoc::FindByPath(bad, false, nullptr));
}

// A file the plug-in cannot read: Yes to editing its source opens it as text, at the line of
// the error.
TEST_F(DialogEditorGui, YesAfterALoadErrorOpensTheSourceAtTheErrorLine)
{
    const std::string path = (ide_gui::Home() / "broken.dlg").string();
    std::ofstream(path) << "Dialog Main {\n .w = 60\n .x = \n}\n";
    MsgBoxCapture boxes;
    boxes.answer = MsgBox_IdYes;
    Workbench::Get().AddRecentFile(path);
    Command(ID_RECENT_FIRST);
    CProgDoc *source = nullptr;
    ASSERT_TRUE(RunUntil([&] { return (source = CProgDoc::FindByName(path)) != nullptr; }))
        << "the source did not open";
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("line 4"), std::string::npos) << boxes.shown[0].text;
    auto *text = dynamic_cast<CEditorView *>(source->GetFirstView());
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(RunUntil([&] { return text->Model().Caret().line == 3; }))
        << "the caret is on line index " << text->Model().Caret().line;
    EXPECT_FALSE(CDlgEditDoc::FindByPath(path, false, nullptr)) << "the failed document stays";
}

// Each kind of property edited in the property list as a user edits it (typed, or chosen among
// the names of its constants), then Ctrl+Z and Ctrl+Y in the list: the old value comes back,
// then the new one.
TEST_F(DialogEditorGui, EachKindOfPropertyUndoesAndRedoesFromTheList)
{
    CDlgEditView *view = NewDialog("IDM");
    ASSERT_NE(view, nullptr);
    CDlgPaletTree *tree = PaletteBeside(*view);
    ASSERT_NE(tree, nullptr);
    ClickThenClick(*tree, EntryPoint(*tree, "pushbutton"), *view->Canvas(),
                   InDialog(*view, 24, 24));
    ASSERT_TRUE(RunUntil([&] { return Objects(*view).size() == 1; }, std::chrono::seconds(5)));
    DlgObject *button = Named(*view, "Untitled1");
    ASSERT_NE(button, nullptr);
    const wxPoint middle = ObjectMiddle(*view, *button);
    ide_gui::ClickAt(view->Canvas(), middle.x, middle.y);
    ASSERT_TRUE(RunUntil([&] { return button->IsSelected(); }));
    Command(ID_EDIT_OBJECT_PROPERTIES);
    CDlgPropList *list = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        return (list = PropertyList(Frame())) && list->Object() == button;
    })) << "Edit > Object Properties showed no property list of the button";

    const struct {
        const char *kind;
        const char *row;
        const char *typed;  // null: the first constant is chosen from the list's names
        const char *value;
    } kinds[] = {
        {"name", "name", "OkButton", "OkButton"},
        {"text", "text", "Ok", "Ok"},
        {"geometry", "x", "40", "40"},
        {"attachment", "hattach", "-1", "-1"},
        {"colour", "fgc", nullptr, "black"},
        {"font", "font", nullptr, "FixedFont"},
        {"constant typed by name", "cursor", "wait", "wait"},
    };
    wxUIActionSimulator keys;
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.kind);
        const std::string before = ValueOf(*list, kind.row);
        DlgPropItem *row = RowTitled(list->Rows().Top(), kind.row);
        ASSERT_NE(row, nullptr);
        if (kind.typed) {
            ASSERT_NO_FATAL_FAILURE(OpenEditor(*list, *row));
            TypeIntoEditor(kind.typed);
        } else {
            ASSERT_NO_FATAL_FAILURE(ChooseFirstConstant(*list, *row));
        }
        ASSERT_TRUE(RunUntil([&] { return ValueOf(*list, kind.row) == kind.value; },
                             std::chrono::seconds(5)))
            << "the edit left " << ValueOf(*list, kind.row);
        ASSERT_TRUE(RunUntil([&] { return !list->Editor(); }, std::chrono::seconds(5)));
        keys.Char('Z', wxMOD_CONTROL);
        EXPECT_TRUE(
            RunUntil([&] { return ValueOf(*list, kind.row) == before; }, std::chrono::seconds(5)))
            << "Ctrl+Z left " << ValueOf(*list, kind.row) << " in place of " << before;
        keys.Char('Y', wxMOD_CONTROL);
        EXPECT_TRUE(RunUntil([&] { return ValueOf(*list, kind.row) == kind.value; },
                             std::chrono::seconds(5)))
            << "Ctrl+Y left " << ValueOf(*list, kind.row);
    }
}

// An entry chosen with a click whose next click misses the dialog: nothing is placed, the
// status bar says why, the palette lets go, and the editing keys act on the canvas clicked.
TEST_F(DialogEditorGui, AClickBesideTheDialogPlacesNothingAndSaysWhy)
{
    CDlgEditView *view = nullptr;
    ASSERT_NO_FATAL_FAILURE(view = NewDialogWithButtonAndEdit());
    ASSERT_NE(view, nullptr);
    CDlgPaletTree *tree = DlgPalet_Tree();
    ASSERT_NE(tree, nullptr);
    wxWindow &canvas = *view->Canvas();
    const std::vector<std::string> placed = Objects(*view);
    const wxPoint beside(canvas.GetClientSize().x - 4, canvas.GetClientSize().y - 4);
    ClickThenClick(*tree, EntryPoint(*tree, "Edit"), canvas, beside);
    EXPECT_TRUE(RunUntil([] {
        return CMainFrame::GetKsStatusBar()->GetStatusText(0).StartsWith("Nothing placed: Edit");
    })) << CMainFrame::GetKsStatusBar()->GetStatusText(0);
    EXPECT_FALSE(PaletteDrag::Active());
    EXPECT_EQ(Objects(*view), placed);
    wxUIActionSimulator().Char('A', wxMOD_CONTROL);
    EXPECT_TRUE(RunUntil([&] {
        return Named(*view, "Untitled1")->IsSelected() && Named(*view, "Untitled2")->IsSelected();
    })) << "Ctrl+A did not act on the canvas";
}

// Opened by a double click on an object while the palette is open, the property list shows the
// object's values whole in the part of the Value column it shows beside the titles.
TEST_F(DialogEditorGui, ThePropertyListShowsTypicalValuesWhole)
{
    const std::string path = (ide_gui::Home() / "customer.dlg").string();
    std::ofstream(path) << "Dialog Main {\n .w = 60\n .h = 20\n Button CustomerNumber {\n"
                           "  .x = 4\n  .y = 4\n  .w = 20\n  .text = \"Customer number\"\n }\n}\n";
    CDlgEditView *view = OpenRecent(path);
    ASSERT_NE(view, nullptr);
    DlgObject *button = Named(*view, "CustomerNumber");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(PaletteBeside(*view), nullptr);
    wxWindow &canvas = *view->Canvas();
    wxUIActionSimulator mouse;
    mouse.MouseMove(canvas.ClientToScreen(ObjectMiddle(*view, *button)));
    ASSERT_TRUE(WaitUntilQuiet());
    mouse.MouseDblClick();
    CDlgPropList *list = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        return (list = PropertyList(Frame())) && list->Object() == button;
    })) << "a double click on the button showed no property list of it";
    ASSERT_TRUE(WaitUntilQuiet());

    const wxRect top_value = list->GetItemRect(list->ItemOf(*list->Rows().Top().front()),
                                               list->GetColumn(CDlgPropList::COL_VALUE));
    const int shown = top_value.Intersect(wxRect(list->GetClientSize())).width;
    for (const char *row : {"name", "text"}) {
        const std::string value = ValueOf(*list, row);
        EXPECT_GE(shown, list->GetTextExtent(wxString::FromUTF8(value)).x)
            << "the " << row << " \"" << value << "\" does not fit into " << shown << " pixels";
    }
}

}  // namespace
