// The explorer's left pane: My Computer with the local file systems and the servers of the
// Server list, each with its directories below, made when a node is expanded and forgotten
// when it is collapsed. The nodes and the path rules live in DriveTree; this window mirrors
// them as tree items.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/treectrl.h>

#include "files/DriveTree.h"
#include "files/FileAccess.h"

class CExploreFrame;

class CDriveView : public wxTreeCtrl {
public:
    CDriveView(wxWindow *parent, CExploreFrame *frame);
    ~CDriveView() override;

    // Selects My Computer and shows its drives.
    void ShowMyComputer();
    // Selects the node of the path; when there is none and report is set, says so.
    bool SelectPath(const std::string &path, bool report);
    bool CanNavigate(const std::string &path, bool select);
    // My Computer, whose drives the file list shows as rows.
    const DriveNode &GetMyComputer() const { return *m_tree.MyComputer(); }
    bool UpOneLevel();
    bool CanGoUp() const;
    // Selects the child of the current node with that text (a node row of the file list).
    bool SelectChild(const std::string &text);

    DriveNode *GetNodeFromPath(const std::string &path);
    bool AddChildren(DriveNode &node, bool select);
    bool RemoveChildren(DriveNode &node);
    void SetButtonState(DriveNode &node);

private:
    void Fill();
    // The node's subdirectories, listed without showing them.
    std::vector<std::unique_ptr<DirEntry>> ListDirectories(const DriveNode &node);
    DriveNode &InsertNode(DriveNode &parent, const std::string &name,
                          const std::string &display_name, int type, int image);
    void InsertPlaceholder(DriveNode &parent);
    void DeleteChildNodes(DriveNode &node);
    // relist: the file list lists the node again even when it is the current one.
    void SelectNode(DriveNode &node, bool relist);
    void ShowNode(DriveNode &node);
    std::string PathOf(const DriveNode &node) const;
    static DriveNode *NodeOf(const wxTreeCtrl &tree, const wxTreeItemId &item);
    static wxTreeItemId ItemOf(const DriveNode &node);

    void OnExpanding(wxTreeEvent &event);
    void OnCollapsing(wxTreeEvent &event);
    void OnSelChanged(wxTreeEvent &event);
    void OnLeftDown(wxMouseEvent &event);
    void OnSize(wxSizeEvent &event);

    CExploreFrame *m_frame;
    DriveTree m_tree;
    DriveNode *m_current = nullptr;
    bool m_destroying = false;
};
