#include "BrowseProbe.h"

#include <filesystem>
#include <fstream>

#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/utils.h>

#include "Screenshot.h"
#include "StateReport.h"
#include "app/ui/CBrowseBar.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CXrefWnd.h"
#include "app/ui/Xref.h"
#include "dialog/DlgAnchor.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"
#include "dialog/DlgSelItem.h"
#include "dialog/ui/DlgEditDoc.h"
#include "dialog/ui/DlgEditView.h"
#include "editor/ui/CChildFrame.h"
#include "editor/ui/CEditorView.h"
#include "shell/PluginID.h"
#include "shell/ui/GuiUtil.h"
#include "shell/ui/KsIds.h"

namespace {

// Each item as "<depth blanks><text>|<image>", in tree order.
void WriteTree(std::ofstream &out, const wxTreeCtrl &tree, const wxTreeItemId &parent, int depth)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(parent, cookie); item.IsOk();
         item = tree.GetNextChild(parent, cookie)) {
        out << std::string(depth, ' ') << tree.GetItemText(item).utf8_string() << '|'
            << tree.GetItemImage(item) << '\n';
        WriteTree(out, tree, item, depth + 1);
    }
}

// The width the fit gives the first of three columns (100, 250) over a 300- and a 500-pixel
// rectangle.
void WriteFit(std::ofstream &out)
{
    auto *list = new wxListCtrl(CMainFrame::Get(), wxID_ANY, wxDefaultPosition, wxSize(300, 100),
                                wxLC_REPORT);
    list->AppendColumn("fit", wxLIST_FORMAT_LEFT, 60);
    list->AppendColumn("a", wxLIST_FORMAT_LEFT, 100);
    list->AppendColumn("b", wxLIST_FORMAT_LEFT, 250);
    for (int width : {300, 500}) {
        const wxRect rect(0, 0, width, 100);
        GUI_FitListColumn(list, 0, &rect);
        out << list->GetColumnWidth(0) << '\n';
    }
    list->Destroy();
}

int BrowseTab()
{
    auto *tabs =
        CXrefWnd::Get() ? dynamic_cast<wxNotebook *>(CXrefWnd::Get()->GetParent()) : nullptr;
    return tabs ? tabs->GetSelection() : -1;
}

// The scenario on the dialog document opened from browse.tdlg.
class DialogScenario {
public:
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
    if (!plugin || plugin->Plugin()->nfiletypes < 1 ||
        !plugin->OpenDocument(path.c_str(), &plugin->Plugin()->filetypes[0]))
        return false;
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
    CDlgEditView *view = ViewOf(*ok->anchor);
    const DlgSelItem *newest = ok->anchor->sel_newest;
    Put("activated", NameOf(newest ? newest->object : nullptr));

    SendTreeEvent(wxEVT_TREE_BEGIN_DRAG, *ok);
    SendTreeEvent(wxEVT_TREE_END_DRAG, *box);
    Settle();
    Put("dropped_parent", NameOf(ok->parent));
    Put("dropped_first", NameOf(box->GetHead()));
    const bool node_selected =
        CXrefWnd::Get()->Tree()->Selected() == reinterpret_cast<void *>(ok->xref_item);
    Put("dropped_selected", node_selected ? "Ok" : "other");
    WriteTreeTo("browse-dropped.txt");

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
    DialogScenario(dir).Run();
    StateReport_Hold(false);
    return true;
}

bool BrowseProbe_Step(CEditorView &view, const std::string &dir, const std::string &verb,
                      std::istringstream &args)
{
    auto *frame = dynamic_cast<CChildFrame *>(view.GetFrame());
    const auto out = [&](const std::string &name) { return std::ofstream(dir + "/" + name); };
    std::string word;
    int n = 0;
    if (verb == "split" && frame) {
        frame->Activate();
        frame->Split();
    } else if (verb == "idle") {
        wxTheApp->ProcessIdle();
    } else if (verb == "captions-out" && args >> word) {
        std::ofstream file = out(word);
        for (wxView *each : view.GetDocument()->GetViewsVector())
            file << each->GetFrame()->GetLabel().utf8_string() << '\n';
        file << CMainFrame::Get()->GetTitle().utf8_string() << '\n';
    } else if (verb == "split-out" && args >> word && frame) {
        std::ofstream file = out(word);
        file << frame->IsSplit() << ' ' << view.GetDocument()->GetViewsVector().size();
        for (int pane = 0; pane < 2; ++pane)
            if (CEditorView *shown = frame->PaneView(pane))
                file << ' ' << shown->Model().LineWrap();
        file << '\n';
    } else if (verb == "lower-wrap" && frame && frame->PaneView(1)) {
        frame->PaneView(1)->Model().SetLineWrap(true);
    } else if (verb == "xref-out" && args >> word && CXrefWnd::Get()) {
        std::ofstream file = out(word);
        const wxTreeCtrl &tree = *CXrefWnd::Get()->Tree();
        WriteTree(file, tree, tree.GetRootItem(), 0);
    } else if (verb == "tab" && args >> n >> word) {
        CBrowseBar::ActivateTab(n);
        out(word) << BrowseTab() << '\n';
    } else if (verb == "fit-out" && args >> word) {
        std::ofstream file = out(word);
        WriteFit(file);
    } else if (verb == "unsplit" && frame) {
        frame->Unsplit();
    } else if (verb == "window-shot" && args >> word) {
        Screenshot_Save(CMainFrame::Get(), wxString::FromUTF8(dir + "/" + word + ".png"));
    } else {
        return false;
    }
    return true;
}
