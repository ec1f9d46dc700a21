/*
 * Replays a browse-tree session on one dialog document and records the tree and the model after
 * each stage. Handlers are driven by events sent straight to the tree control and the view, so no
 * real mouse input is needed. Each stage works on what the one before left: the undo reverts the
 * drop, and the later tree dumps only mean something in that order. Whole trees go to files of
 * their own, single facts to one results stream that stays open for the run.
 */
#include "BrowseProbe.h"

#include <filesystem>
#include <fstream>

#include <wx/app.h>

#include "Screenshot.h"
#include "StateReport.h"
#include "app/ui/CXrefWnd.h"
#include "app/ui/Xref.h"
#include "dialog/DlgAnchor.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"
#include "dialog/DlgSelItem.h"
#include "dialog/ui/DlgEditDoc.h"
#include "dialog/ui/DlgEditView.h"
#include "shell/PluginID.h"
#include "shell/ui/KsIds.h"

namespace {

// Each item as "<depth blanks><text>|<image>", in tree order.
void WriteTree(std::ofstream &out, const wxTreeCtrl &tree, const wxTreeItemId &parent, int depth)
{
    // The cookie carries the position from one sibling to the next; each level of the recursion
    // has its own, so walking the children doesn't disturb the walk above.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(parent, cookie); item.IsOk();
         item = tree.GetNextChild(parent, cookie)) {
        // An item "Ok" with image 5 at depth 2 gives "  Ok|5". The item first passed in is not
        // written itself, only what lies below it.
        out << std::string(depth, ' ') << tree.GetItemText(item).utf8_string() << '|'
            << tree.GetItemImage(item) << '\n';
        WriteTree(out, tree, item, depth + 1);
    }
}

// The scenario on the dialog document opened from browse.tdlg.
class DialogScenario {
public:
    // Opening the stream here empties the results of an earlier run, even when the document then
    // fails to open.
    explicit DialogScenario(const std::string &dir) : m_dir(dir), m_out(dir + "/browse-results.txt")
    {
    }
    void Run();

private:
    bool Open();
    void Settle();
    void WriteTreeTo(const char *name);
    void SendTreeEvent(wxEventType type, const DlgObject &obj);
    CDlgEditView *ViewOf(const DlgAnchor &anchor) const;
    void Put(const char *key, const std::string &value) { m_out << key << '=' << value << '\n'; }
    static std::string NameOf(const DlgObject *obj) { return obj ? obj->name : "-"; }

    std::string m_dir;
    std::ofstream m_out;
    CDlgEditDoc *m_doc = nullptr;
};

bool DialogScenario::Open()
{
    std::ifstream in(m_dir + "/plugin.txt");
    std::string ident;
    in >> ident;
    PluginID *plugin = PluginID::Find(ident.c_str());
    const std::string path = m_dir + "/browse.tdlg";
    // The count is tested before the first file type is taken, as a plug-in may have none.
    if (!plugin || plugin->Plugin()->nfiletypes < 1 ||
        !plugin->OpenDocument(path.c_str(), &plugin->Plugin()->filetypes[0]))
        return false;
    // The opened document is looked up by its file name among all documents of the manager; the
    // cast skips other kinds, and the last match wins.
    for (wxDocument *doc : DlgEdit_GetTemplate()->GetDocumentManager()->GetDocumentsVector()) {
        auto *dialog_doc = dynamic_cast<CDlgEditDoc *>(doc);
        if (dialog_doc &&
            std::filesystem::path(dialog_doc->Logic().Path()).filename() == "browse.tdlg")
            m_doc = dialog_doc;
    }
    return m_doc != nullptr;
}

// Lets the calls the tree posts to itself (the drop) run.
void DialogScenario::Settle()
{
    // A call run in one round may post another, which a later round picks up. Five is a fixed
    // number of rounds, not a test that nothing is left.
    for (int round = 0; round < 5; ++round)
        wxYield();
}

void DialogScenario::WriteTreeTo(const char *name)
{
    std::ofstream file(m_dir + "/" + name);
    const wxTreeCtrl &tree = *CXrefWnd::Get()->Tree();
    WriteTree(file, tree, tree.GetRootItem(), 0);
}

// The event the tree control sends for the object's node.
void DialogScenario::SendTreeEvent(wxEventType type, const DlgObject &obj)
{
    CXrefTree *tree = CXrefWnd::Get()->Tree();
    // The object keeps its node's id as a number, which is turned back into an item here. Run has
    // checked that it isn't zero.
    wxTreeEvent event(type, tree, wxTreeItemId(reinterpret_cast<void *>(obj.xref_item)));
    tree->ProcessWindowEvent(event);
}

CDlgEditView *DialogScenario::ViewOf(const DlgAnchor &anchor) const
{
    for (wxView *view : m_doc->GetViewsVector()) {
        auto *dialog_view = dynamic_cast<CDlgEditView *>(view);
        if (dialog_view && dialog_view->Anchor() == &anchor)
            return dialog_view;
    }
    return nullptr;
}

void DialogScenario::Run()
{
    // Without the tree window the document is not even opened.
    if (!CXrefWnd::Get() || !Open()) {
        Put("opened", "no");
        return;
    }
    Put("opened", "yes");
    Settle();
    WriteTreeTo("browse-tree.txt");
    DlgRoot &root = m_doc->Logic().Root();
    DlgObject *ok = root.FindObject("Main.Ok");
    DlgObject *box = root.FindObject("Main.Box");
    if (!ok || !box || !ok->xref_item || !box->xref_item) {
        Put("nodes", "missing");
        return;
    }
    Put("first_anchor",
        NameOf(Xref_GetFirstAnchor(m_doc) ? Xref_GetFirstAnchor(m_doc)->root_obj : nullptr));

    SendTreeEvent(wxEVT_TREE_ITEM_ACTIVATED, *ok);
    // Looked up only after the activation; the undo below goes to this same view.
    CDlgEditView *view = ViewOf(*ok->anchor);
    const DlgSelItem *newest = ok->anchor->sel_newest;
    Put("activated", NameOf(newest ? newest->object : nullptr));

    // Source and target arrive in two separate events, so the begin must come first. The drop
    // itself is posted, so the model is read only after settling.
    SendTreeEvent(wxEVT_TREE_BEGIN_DRAG, *ok);
    SendTreeEvent(wxEVT_TREE_END_DRAG, *box);
    Settle();
    Put("dropped_parent", NameOf(ok->parent));
    Put("dropped_first", NameOf(box->GetHead()));
    const bool node_selected =
        CXrefWnd::Get()->Tree()->Selected() == reinterpret_cast<void *>(ok->xref_item);
    Put("dropped_selected", node_selected ? "Ok" : "other");
    WriteTreeTo("browse-dropped.txt");

    // Without a view no undo is sent, and the "undone" results then show the state after the drop.
    if (view) {
        wxCommandEvent undo(wxEVT_MENU, ID_EDIT_UNDO);
        view->ProcessEvent(undo);
    }
    Put("undone_parent", NameOf(ok->parent));
    WriteTreeTo("browse-undone.txt");

    Screenshot_Save(CXrefWnd::Get(), wxString::FromUTF8(m_dir + "/browse-tree.png"));
    // The scenario's changes are not for keeping: kestide closes without asking.
    m_doc->Modify(false);
}

}  // namespace

bool BrowseProbe_RunDialog(const std::string &dir)
{
    if (!std::filesystem::exists(dir + "/browse-scenario"))
        return false;
    StateReport_Hold(true);
    // The temporary ends with this statement, which closes the results file before the state
    // report is let go.
    DialogScenario(dir).Run();
    StateReport_Hold(false);
    return true;
}
