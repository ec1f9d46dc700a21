// Where the dialog editor's gui tests find what a user clicks: a File New entry of the File
// menu and an entry of the Object Palette.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include <wx/menu.h>

#include "dialog/ui/CDlgPaletTree.h"
#include "shell/ui/KsIds.h"

namespace dialog_gui {

// The File New entry whose text names the kind, as the menu offers it; 0 when none.
inline int FileNewEntry(wxMenu &menu, const wxString &kind)
{
    for (wxMenuItem *item : menu.GetMenuItems()) {
        if (wxMenu *sub = item->GetSubMenu()) {
            if (const int id = FileNewEntry(*sub, kind))
                return id;
        } else if (item->GetId() >= ID_NEW_FIRST && item->GetId() <= ID_NEW_LAST &&
                   item->GetItemLabelText().Contains(kind)) {
            return item->GetId();
        }
    }
    return 0;
}

// The palette's entry with that text, in the tree's client coordinates.
inline wxPoint EntryPoint(CDlgPaletTree &tree, const wxString &text)
{
    std::vector<wxTreeItemId> pending = {tree.GetRootItem()};
    while (!pending.empty()) {
        const wxTreeItemId item = pending.back();
        pending.pop_back();
        wxRect rect;
        if (item != tree.GetRootItem() && tree.GetItemText(item) == text) {
            tree.EnsureVisible(item);
            if (tree.GetBoundingRect(item, rect, true))
                return {rect.x + rect.width / 2, rect.y + rect.height / 2};
        }
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk();
             child = tree.GetNextChild(item, cookie))
            pending.push_back(child);
    }
    ADD_FAILURE() << "the palette has no entry " << text;
    return {};
}

}  // namespace dialog_gui
