// The browse tree of the IDE started by the test program, with a dialog file of the in-tree
// test plug-in opened as a user opens it: its dialog nodes, whose objects' nodes come when
// the user opens one (Right arrow), an object's node activated with Enter (its view selects
// the object), the node dragged onto a container's node never opened (the object moves there,
// its node shown), Edit > Undo in the dialog (it moves back), and a name typed in the tree
// finding an object of a dialog never opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/docview.h>
#include <wx/uiaction.h>

#include "IdeInProcess.h"
#include "Screenshot.h"
#include "app/ui/CXrefWnd.h"
#include "app/ui/Xref.h"
#include "dialog/DlgAnchor.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"
#include "dialog/DlgSelItem.h"
#include "dialog/ui/DlgEditDoc.h"
#include "dialog/ui/DlgEditView.h"
#include "shell/ui/KsIds.h"

namespace {

namespace fs = std::filesystem;
using ide_gui::ClickAt;
using ide_gui::RunUntil;

constexpr const char *kFile = "# the browse tree's dialogs\n"
                              "dialog Main Dialog\n"
                              "  width = 200\n"
                              "  height = 120\n"
                              "  child Ok Button\n"
                              "  end\n"
                              "  child Box Panel\n"
                              "    child Inner Button\n"
                              "    end\n"
                              "  end\n"
                              "  child Cancel Button\n"
                              "  end\n"
                              "end\n"
                              "dialog Other Dialog\n"
                              "  child Far Text\n"
                              "  end\n"
                              "end\n";

// Each node as "<depth blanks><text>|<image>": dialogs 7, containers 9, simple objects 11.
// The dialogs' objects have no nodes until a dialog is opened.
const std::vector<std::string> kOpened = {"browse.tdlg|6", " Main|7", " Other|7"};
const std::vector<std::string> kMainOpened = {
    "browse.tdlg|6", " Main|7", "  Ok|11", "  Box|9", "  Cancel|11", " Other|7",
};
// The move modifies the document: its node carries the mark. The box shows the moved node.
const std::vector<std::string> kDropped = {
    "browse.tdlg *|6", " Main|7", "  Box|9", "   Ok|11", "   Inner|11", "  Cancel|11", " Other|7",
};
const std::vector<std::string> kUndone = {
    "browse.tdlg|6", " Main|7", "  Ok|11", "  Box|9", "   Inner|11", "  Cancel|11", " Other|7",
};

fs::path DialogFile()
{
    return ide_gui::Home() / "browse.tdlg";
}

[[maybe_unused]] const bool g_browse_file_written = ide_gui::BeforeStart([](const fs::path &home) {
    ide_gui::UseTestPlugin(home);
    std::ofstream(home / "browse.tdlg") << kFile;
});

void AddNodes(std::vector<std::string> &lines, const wxTreeCtrl &tree, const wxTreeItemId &parent,
              int depth)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(parent, cookie); item.IsOk();
         item = tree.GetNextChild(parent, cookie)) {
        lines.push_back(std::string(depth, ' ') + tree.GetItemText(item).utf8_string() + "|" +
                        std::to_string(tree.GetItemImage(item)));
        AddNodes(lines, tree, item, depth + 1);
    }
}

// The nodes of the dialog file's document and below it.
std::vector<std::string> FileNodes()
{
    const wxTreeCtrl &tree = *CXrefWnd::Get()->Tree();
    std::vector<std::string> all;
    AddNodes(all, tree, tree.GetRootItem(), 0);
    std::vector<std::string> lines;
    for (const std::string &line : all)
        if (line.rfind("browse.tdlg", 0) == 0 || (!lines.empty() && line[0] == ' '))
            lines.push_back(line);
        else if (!lines.empty())
            break;
    return lines;
}

CDlgEditDoc *BrowseDialogDoc()
{
    for (wxDocument *doc : wxDocManager::GetDocumentManager()->GetDocumentsVector())
        if (auto *dialog = dynamic_cast<CDlgEditDoc *>(doc);
            dialog && fs::path(dialog->Logic().Path()).filename() == "browse.tdlg")
            return dialog;
    return nullptr;
}

// The middle of the object's node label on the screen (a root object's: its dialog's).
wxPoint NodePoint(const DlgObject &object)
{
    CXrefTree &tree = *CXrefWnd::Get()->Tree();
    const wxTreeItemId item(reinterpret_cast<void *>(
        object.IsRootObject() ? object.anchor->xref_item : object.xref_item));
    tree.EnsureVisible(item);
    wxRect rect;
    EXPECT_TRUE(RunUntil([&] { return tree.GetBoundingRect(item, rect, true); }));
    return rect.GetPosition() + rect.GetSize() / 2;
}

// Drags with the display's mouse from one point of the window to another, in small steps as
// a hand moves.
void Drag(wxWindow *window, wxPoint from, wxPoint to)
{
    wxUIActionSimulator mouse;
    mouse.MouseMove(window->ClientToScreen(from));
    RunUntil([] { return false; }, std::chrono::milliseconds(100));
    mouse.MouseDown();
    constexpr int steps = 10;
    for (int step = 1; step <= steps; ++step) {
        mouse.MouseMove(window->ClientToScreen(from + (to - from) * step / steps));
        RunUntil([] { return false; }, std::chrono::milliseconds(30));
    }
    mouse.MouseUp();
}

std::string NameOf(const DlgObject *object)
{
    return object ? object->name : "-";
}

class BrowseTreeGui : public ide_gui::IdeTest {};

TEST_F(BrowseTreeGui, DialogNodesActivateMoveAndComeBackWithUndo)
{
    ASSERT_TRUE(ide_gui::OpenFile(DialogFile()));
    ASSERT_TRUE(RunUntil([] { return BrowseDialogDoc() != nullptr; })) << "no dialog document";
    CDlgEditDoc *doc = BrowseDialogDoc();
    CXrefTree *tree = CXrefWnd::Get()->Tree();
    ASSERT_TRUE(RunUntil([&] { return tree->IsShownOnScreen(); })) << "the Browse bar is hidden";
    EXPECT_TRUE(RunUntil([] { return FileNodes() == kOpened; }))
        << ::testing::PrintToString(FileNodes());
    EXPECT_EQ(NameOf(Xref_GetFirstAnchor(doc) ? Xref_GetFirstAnchor(doc)->root_obj : nullptr),
              "Main");

    DlgRoot &root = doc->Logic().Root();
    DlgObject *ok = root.FindObject("Main.Ok");
    DlgObject *box = root.FindObject("Main.Box");
    DlgObject *main = ok ? ok->anchor->root_obj : nullptr;
    ASSERT_TRUE(ok && box && main && main->anchor->xref_item) << "no node for Main";

    // Right on a closed node opens it, its objects' nodes made.
    const wxPoint main_node = NodePoint(*main);
    ClickAt(tree, main_node.x, main_node.y);
    ASSERT_TRUE(RunUntil([&] { return tree->HasFocus(); })) << "the tree took no click";
    wxUIActionSimulator().Char(WXK_RIGHT);
    EXPECT_TRUE(RunUntil([] { return FileNodes() == kMainOpened; }))
        << ::testing::PrintToString(FileNodes());
    ASSERT_TRUE(ok->xref_item && box->xref_item) << "the objects have no nodes";

    const wxPoint ok_node = NodePoint(*ok);
    ClickAt(tree, ok_node.x, ok_node.y);
    ASSERT_TRUE(RunUntil([&] { return tree->HasFocus(); })) << "the tree took no click";
    wxUIActionSimulator().Char(WXK_RETURN);
    EXPECT_TRUE(RunUntil([&] {
        const DlgSelItem *newest = ok->anchor->sel_newest;
        return newest && newest->object == ok;
    })) << "Enter on the node did not select the object in its view";

    Drag(tree, NodePoint(*ok), NodePoint(*box));
    EXPECT_TRUE(RunUntil([&] { return ok->parent == box; }))
        << "dropped under " << NameOf(ok->parent);
    EXPECT_EQ(NameOf(box->GetHead()), "Ok");
    EXPECT_EQ(tree->Selected(), reinterpret_cast<XrefHandle>(ok->xref_item))
        << "the moved node is selected";
    EXPECT_TRUE(RunUntil([] { return FileNodes() == kDropped; }))
        << ::testing::PrintToString(FileNodes());
    const fs::path picture = ide_gui::OutputFile("browse/tree.png");
    Screenshot_Save(CXrefWnd::Get(), wxString(picture.string()));
    EXPECT_GT(fs::file_size(picture), 500U);

    CDlgEditView *view = nullptr;
    for (wxView *each : doc->GetViewsVector())
        if (auto *dialog_view = dynamic_cast<CDlgEditView *>(each);
            dialog_view && dialog_view->Anchor() == ok->anchor)
            view = dialog_view;
    ASSERT_NE(view, nullptr);
    wxWindow *canvas = view->Canvas();
    ClickAt(canvas, canvas->GetClientSize().x - 4, canvas->GetClientSize().y - 4);
    ASSERT_TRUE(RunUntil([&] {
        return wxDocManager::GetDocumentManager()->GetCurrentView() == view;
    })) << "the dialog is not the view worked in";
    ide_gui::Command(ID_EDIT_UNDO);
    EXPECT_TRUE(RunUntil([&] { return NameOf(ok->parent) == "Main"; }))
        << "Undo left the object under " << NameOf(ok->parent);
    EXPECT_TRUE(RunUntil([] { return FileNodes() == kUndone; }))
        << ::testing::PrintToString(FileNodes());

    // Typing a name in the tree finds the object of a dialog never opened.
    DlgObject *far = root.FindObject("Other.Far");
    ASSERT_NE(far, nullptr);
    const wxPoint other_node = NodePoint(*far->anchor->root_obj);
    ClickAt(tree, other_node.x, other_node.y);
    ASSERT_TRUE(RunUntil([&] { return tree->HasFocus(); })) << "the tree took no click";
    wxUIActionSimulator().Char('f');
    EXPECT_TRUE(RunUntil([&] {
        return far->xref_item && tree->Selected() == reinterpret_cast<XrefHandle>(far->xref_item);
    })) << "typing did not reach Far";
}

}  // namespace
