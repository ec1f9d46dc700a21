// Where an entry of the Object Palette is, for the tests and probes that press on it.
#pragma once

#include <optional>
#include <vector>

#include "dialog/ui/CDlgPaletTree.h"

// The middle of the palette's entry with that text, in the tree's client coordinates; the
// entry scrolled into view first.
inline std::optional<wxPoint> PaletteEntry_Point(CDlgPaletTree &tree, const wxString &text)
{
    std::vector<wxTreeItemId> pending = {tree.GetRootItem()};
    while (!pending.empty()) {
        const wxTreeItemId item = pending.back();
        pending.pop_back();
        wxRect rect;
        if (item != tree.GetRootItem() && tree.GetItemText(item) == text) {
            tree.EnsureVisible(item);
            if (tree.GetBoundingRect(item, rect, true))
                return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
        }
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk();
             child = tree.GetNextChild(item, cookie))
            pending.push_back(child);
    }
    return std::nullopt;
}
