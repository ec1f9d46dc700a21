#include "BrowseProbe.h"

#include <fstream>

#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>

#include "Screenshot.h"
#include "app/ui/CBrowseBar.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CXrefWnd.h"
#include "editor/ui/CChildFrame.h"
#include "editor/ui/CEditorView.h"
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

}  // namespace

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
