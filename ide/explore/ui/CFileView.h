// The explorer's right pane: the entries of one directory, local or on a server, or the
// children of a tree node. Selecting files fills the explorer's file-name field; the column
// widths and the display style are remembered.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <wx/listctrl.h>

#include "files/FileAccess.h"
#include "files/FileViewRules.h"

class CExploreFrame;
class wxMenu;

class CFileView : public wxListCtrl {
public:
    CFileView(wxWindow *parent, CExploreFrame *frame);
    ~CFileView() override;

    int InitList(const std::string &directory);
    int FillList();
    void SelectName(const std::string &name);
    void ActivateRow(long row);

    const std::string &Directory() const { return m_directory; }
    // The rows shown may be wrong: the directory could not be listed (the failure was shown),
    // or it is on a server and no connection is open any more.
    bool ListingStale() const;
    // The directory rows now shown, in row order.
    std::vector<const DirEntry *> DirectoryEntries() const;
    // 0 large icons, 1 details, 2 small icons, 3 list.
    void SetDisplayStyle(unsigned style);
    unsigned DisplayStyle() const { return m_style; }
    // The context menu (the four display styles), its checks left to the frame's updates.
    static std::unique_ptr<wxMenu> CreateContextMenu();

private:
    void MakeColumns();
    void WidenColumns();
    void SaveColumnWidths();
    void AddNodeRows();
    bool AddRow(std::unique_ptr<DirEntry> entry, int image);
    void ListDirectory();
    void SortBy(int column);
    DirEntry *EntryAt(long row) const;
    void RebuildNames();

    void OnSelectionChanged(wxListEvent &event);
    void OnActivated(wxListEvent &event);
    void OnColumnClick(wxListEvent &event);
    void OnColumnSized(wxListEvent &event);
    void OnKeyDown(wxKeyEvent &event);
    void OnContextMenu(wxContextMenuEvent &event);

    CExploreFrame *m_frame;
    int m_mode;
    unsigned m_style;
    std::string m_directory;
    std::vector<std::unique_ptr<DirEntry>> m_entries;
    bool m_listingFailed = false;
    // The columns without a stored width, widened to their texts until the user sizes them.
    std::array<bool, FileViewColumn_Count> m_fitted{};
};
