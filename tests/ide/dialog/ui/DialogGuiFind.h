// Where the dialog editor's gui tests find what a user clicks: a File New entry of the File
// menu and an entry of the Object Palette.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include <wx/menu.h>

#include "PaletteEntry.h"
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
    if (const std::optional<wxPoint> point = PaletteEntry_Point(tree, text))
        return *point;
    ADD_FAILURE() << "the palette has no entry " << text;
    return {};
}

}  // namespace dialog_gui
