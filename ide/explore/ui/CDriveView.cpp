/*
 * Mirrors the DriveTree model in a tree control and has the frame's file view list the current
 * node. Each node holds its item's id and each item below the root links back to its node, so both
 * sides change together, in InsertNode and DeleteChildNodes. A placeholder child gives a node its
 * expand button before its directories are known; expanding replaces it with them, and collapsing
 * discards them again. m_current is the node the file view lists, and OnSelChanged ignores a
 * selection that is already current.
 */
#include "explore/ui/CDriveView.h"
#include "shell/ui/Workbench.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <wx/imaglist.h>
#include <wx/utils.h>

#include "explore/ui/CExploreDoc.h"
#include "explore/ui/CExploreFrame.h"
#include "explore/ui/CFileView.h"
#include "explore/ui/ExploreImages.h"
#include "files/FileAccess.h"
#include "platform/MsgBox.h"
#include "platform/PathUtil.h"
#include "server/ServerInfo.h"
#include "shell/CfgExplore.h"
#include "shell/ui/TreeButtons.h"

namespace {

constexpr int kTreeImageSize = 16;

// The tree item's link to its node; the nodes belong to the model.
class NodeLink : public wxTreeItemData {
public:
    explicit NodeLink(DriveNode *linked) : node(linked) {}
    DriveNode *node;
};

std::string ReadMounts()
{
    // Files under /proc report a size of zero, so the text is streamed to its end. If the file
    // cannot be opened, the result is empty.
    std::ifstream in("/proc/self/mounts");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string HomeDirectory()
{
    const char *home = std::getenv("HOME");
    return home ? home : "";
}

void Warn(const std::string &text, const char *caption)
{
    MsgBox_Show(text.c_str(), caption, MsgBox_Ok | MsgBox_IconWarning);
}

}  // namespace

CDriveView::CDriveView(wxWindow *parent, CExploreFrame *frame)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE),
      m_frame(frame)
{
    AssignImageList(Explore_CreateImageList(kTreeImageSize));
    TreeButtons_Install(*this);
    // The hidden root stands for the model's top node and must exist before Fill, which hangs its
    // items below it. It gets no NodeLink.
    m_tree.Top().item = AddRoot(wxEmptyString).GetID();
    Fill();
    // Bound after Fill, so that building the tree reaches none of these handlers.
    Bind(wxEVT_TREE_ITEM_EXPANDING, &CDriveView::OnExpanding, this);
    Bind(wxEVT_TREE_ITEM_COLLAPSING, &CDriveView::OnCollapsing, this);
    Bind(wxEVT_TREE_SEL_CHANGED, &CDriveView::OnSelChanged, this);
    Bind(wxEVT_LEFT_DOWN, &CDriveView::OnLeftDown, this);
    Bind(wxEVT_SIZE, &CDriveView::OnSize, this);
}

CDriveView::~CDriveView()
{
    // Deleting items can move the selection; with the flag set, OnSelChanged does not start a
    // listing while the window goes away.
    m_destroying = true;
    DeleteAllItems();
}

void CDriveView::Fill()
{
    wxBusyCursor wait;
    DriveNode &computer = *m_tree.MyComputer();
    computer.item = AppendItem(ItemOf(m_tree.Top()), computer.name, computer.image, computer.image,
                               new NodeLink(&computer))
                        .GetID();
    for (const DriveMount &mount : DriveTree_ParseMounts(ReadMounts(), HomeDirectory())) {
        DriveNode &drive = InsertNode(computer, mount.path, {}, DriveNode_Drive, mount.image);
        // Just a probed mount is opened here, to see whether it deserves a button. Any other gets
        // one unseen, so Fill does not wait for it; expanding it may then find nothing.
        if (mount.Probed())
            SetButtonState(drive);
        else
            InsertPlaceholder(drive);
    }
    // Servers get their button from the list alone; their directories are first asked for when the
    // node is used.
    for (const ServerINFO &server : ServerList_Load())
        InsertPlaceholder(InsertNode(m_tree.Top(), server.name, server.title, DriveNode_Server,
                                     DriveImage_Network));
}

void CDriveView::ShowMyComputer()
{
    DriveNode &computer = *m_tree.MyComputer();
    SelectNode(computer, false);
    // Expanding runs AddChildren, which selects the node again; as it is already current, that
    // does not list it a second time.
    Expand(ItemOf(computer));
}

DriveNode &CDriveView::InsertNode(DriveNode &parent, const std::string &name,
                                  const std::string &display_name, int type, int image)
{
    // The model comes first: the node's place among its siblings gives the item's position, which
    // keeps both trees in the same order.
    DriveNode &node = m_tree.Add(parent, name, display_name, type, image);
    const int selected = type == DriveNode_Dir ? DriveImage_DirOpen : image;
    node.item = InsertItem(ItemOf(parent), DriveTree::IndexOf(node),
                           wxString::FromUTF8(node.Text()), image, selected, new NodeLink(&node))
                    .GetID();
    return node;
}

void CDriveView::InsertPlaceholder(DriveNode &parent)
{
    InsertNode(parent, {}, {}, DriveNode_Placeholder, DriveImage_Dir);
}

void CDriveView::DeleteChildNodes(DriveNode &node)
{
    // A current node below this one is about to be freed, so m_current moves up to node. With node
    // /a and m_current at /a/b/c, the walk passes /a/b and stops mattering at /a.
    if (m_current && m_current != &node) {
        for (const DriveNode *up = m_current->parent; up; up = up->parent)
            if (up == &node)
                m_current = &node;
    }
    // Items go before nodes: their links point at the nodes, and a selection event during the
    // deletion may still follow one.
    DeleteChildren(ItemOf(node));
    m_tree.RemoveChildren(node);
}

DriveNode *CDriveView::NodeOf(const wxTreeCtrl &tree, const wxTreeItemId &item)
{
    // An invalid item and the hidden root, which has no link, both give null.
    auto *link = item.IsOk() ? static_cast<NodeLink *>(tree.GetItemData(item)) : nullptr;
    return link ? link->node : nullptr;
}

wxTreeItemId CDriveView::ItemOf(const DriveNode &node)
{
    return wxTreeItemId(node.item);
}

std::string CDriveView::PathOf(const DriveNode &node) const
{
    // A node type without a path brings up a message, and the caller goes on with an empty path.
    std::optional<std::string> path = DriveTree::GetPathFromNode(node);
    if (!path)
        Warn("Node type not handled.", "GetPathFromNode()");
    return path.value_or(std::string());
}

// Call this on a node without children: the placeholder is added without a look for an earlier
// one. One directory found is enough, and a path that cannot be opened counts as having none.
void CDriveView::SetButtonState(DriveNode &node)
{
    const std::string path = PathOf(node);
    m_frame->SetBusy(true);
    std::unique_ptr<DirList> list =
        DirList::Open(path, {}, DirListMode_FirstDir, m_frame->GetExploreDoc());
    const bool has_dir = list && list->Next();
    m_frame->SetBusy(false);
    if (has_dir)
        InsertPlaceholder(node);
}

void CDriveView::SelectNode(DriveNode &node, bool relist)
{
    // Must be worked out before m_current is overwritten; it spares a node already shown a new
    // listing unless relist asks for one.
    const bool changed = m_current != &node;
    m_current = &node;  // the selection event that follows finds it listed
    EnsureVisible(ItemOf(node));
    SelectItem(ItemOf(node));
    if (changed || relist)
        ShowNode(node);
}

std::vector<std::unique_ptr<DirEntry>> CDriveView::ListDirectories(const DriveNode &node)
{
    // A node that cannot be opened gives an empty vector, which AddChildren cannot tell from one
    // without subdirectories.
    std::vector<std::unique_ptr<DirEntry>> dirs;
    m_frame->SetBusy(true);
    if (std::unique_ptr<DirList> list =
            DirList::Open(PathOf(node), {}, DirListMode_Dirs, m_frame->GetExploreDoc()))
        while (std::unique_ptr<DirEntry> entry = list->Next())
            dirs.push_back(std::move(entry));
    m_frame->SetBusy(false);
    return dirs;
}

bool CDriveView::AddChildren(DriveNode &node, bool select)
{
    // Fill put the drives here for good, so there is nothing to read.
    if (node.type == DriveNode_MyComputer) {
        if (select)
            SelectNode(node, false);
        return true;
    }
    // Already filled, perhaps by a path lookup that selected nothing; the children are kept.
    if (node.HasRealChildren()) {
        if (select)
            SelectNode(node, false);
        return true;
    }
    DeleteChildNodes(node);
    wxBusyCursor wait;
    std::vector<std::unique_ptr<DirEntry>> listed;
    std::vector<const DirEntry *> dirs;
    // When the node is selected as well, the file view has to list it anyway, so its entries are
    // borrowed and the directory is read once. relist is true so that even the current node is
    // read afresh. Otherwise listed owns the entries, and dirs merely points into it.
    if (select) {
        SelectNode(node, true);
        dirs = m_frame->GetFileView()->DirectoryEntries();
    } else {
        listed = ListDirectories(node);
        for (const auto &entry : listed)
            dirs.push_back(entry.get());
    }
    for (const DirEntry *dir : dirs) {
        DriveNode &child =
            InsertNode(node, dir->name, dir->GetDisplayName() ? dir->GetDisplayName() : "",
                       DriveNode_Dir, DriveImage_Dir);
        // The entry's flag decides the button, so the child itself need not be opened.
        if (dir->mode & DirEntry_HAS_SUBDIRS)
            InsertPlaceholder(child);
    }
    if (!dirs.empty())
        return true;
    // A drive or server without directories gets its placeholder back and can be expanded again
    // later; a plain directory loses its button. The false result makes OnExpanding veto the
    // expansion.
    if (node.type != DriveNode_Dir)
        InsertPlaceholder(node);
    return false;
}

bool CDriveView::RemoveChildren(DriveNode &node)
{
    if (node.type == DriveNode_MyComputer) {
        SelectNode(node, false);
        return true;
    }
    // Read before the children go. A directory gets its placeholder back only if it had real
    // children, while drives and servers get one regardless. Collapsing /a with b and c below it
    // selects /a, frees both and leaves one placeholder, so the next expansion reads the disk
    // again.
    const bool had_children = node.HasRealChildren();
    SelectNode(node, false);
    DeleteChildNodes(node);
    if (node.type != DriveNode_Dir || had_children)
        InsertPlaceholder(node);
    return true;
}

DriveNode *CDriveView::GetNodeFromPath(const std::string &path)
{
    // The lookup may need nodes filled on its way down. They are filled with select false, which
    // leaves the selection and the file view where they are.
    DriveTree::Lookup found =
        m_tree.GetNodeFromPath(path, [this](DriveNode &node) { AddChildren(node, false); });
    if (!found.warning.empty())
        Warn(found.warning, "GetNodeFromPath()");
    return found.node;
}

bool CDriveView::SelectPath(const std::string &path, bool report)
{
    DriveNode *node = GetNodeFromPath(path);
    if (node) {
        SelectNode(*node, false);
        return true;
    }
    if (report)
        MsgBox_Show(
            ("The directory \"" + path + "\"\ndoes not exist or cannot be accessed.").c_str(),
            "Cannot Change Directory", MsgBox_Ok | MsgBox_IconError);
    return false;
}

bool CDriveView::CanNavigate(const std::string &path, bool select)
{
    // The lookup can add nodes to the tree even when select is false.
    DriveNode *node = GetNodeFromPath(path);
    if (node && select)
        SelectNode(*node, false);
    return node != nullptr;
}

bool CDriveView::CanGoUp() const
{
    // My Computer and the servers sit directly below the hidden top node, so going up ends there:
    // a drive leads to My Computer, and My Computer leads nowhere.
    return m_current && m_current->parent && m_current->parent != &m_tree.Top();
}

bool CDriveView::UpOneLevel()
{
    if (!CanGoUp())
        return false;
    SelectNode(*m_current->parent, false);
    return true;
}

bool CDriveView::SelectChild(const std::string &text)
{
    // With nothing current yet, the drives are searched. Just children already in the tree count,
    // and the first with that text wins.
    DriveNode *parent = m_current ? m_current : m_tree.MyComputer();
    for (const auto &child : parent->children)
        if (child->Text() == text) {
            SelectNode(*child, false);
            return true;
        }
    return false;
}

void CDriveView::ShowNode(DriveNode &node)
{
    m_current = &node;
    m_frame->GetFileView()->InitList(PathOf(node));
}

void CDriveView::OnExpanding(wxTreeEvent &event)
{
    if (DriveNode *node = NodeOf(*this, event.GetItem()); node && !AddChildren(*node, true))
        event.Veto();
}

void CDriveView::OnCollapsing(wxTreeEvent &event)
{
    if (DriveNode *node = NodeOf(*this, event.GetItem()); node && !RemoveChildren(*node))
        event.Veto();
}

void CDriveView::OnSelChanged(wxTreeEvent &event)
{
    if (m_destroying)
        return;
    if (DriveNode *node = NodeOf(*this, event.GetItem()); node && node != m_current)
        ShowNode(*node);
}

// A click on the node shown lists it again when its rows may be wrong (a server that did not
// answer, refused the login or went away), as the first click listed it.
void CDriveView::OnLeftDown(wxMouseEvent &event)
{
    // Skipped at once, so that the control still does its own selecting whichever way this handler
    // returns.
    event.Skip();
    int flags = 0;
    const wxTreeItemId item = HitTest(event.GetPosition(), flags);
    DriveNode *node = NodeOf(*this, item);
    if (!node || node != m_current ||
        !(flags & (wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMICON)) ||
        !m_frame->GetFileView()->ListingStale())
        return;
    // After the click is done with, so that no wait for the server runs inside it.
    CallAfter([this, item] {
        // The selection may have changed, or the node been freed, before this runs. So the node is
        // looked up anew from the selection, and the captured item serves for comparison alone.
        if (DriveNode *shown = NodeOf(*this, GetSelection());
            shown && shown == m_current && GetSelection() == item)
            ShowNode(*shown);
    });
}

void CDriveView::OnSize(wxSizeEvent &event)
{
    // A pane without width must not replace the stored tree width.
    if (GetSize().x > 0)
        Workbench::Get().ExploreSettings().SetTreeWidth(GetSize().x);
    event.Skip();
}
