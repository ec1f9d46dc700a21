// What travels when an object is dragged from the Object Palette onto a dialog view. The object
// goes as its id; a view resolves it in its own document and refuses objects of any other, so no
// object pointer crosses between windows.
#pragma once

#include <cstdint>

#include <wx/gdicmn.h>

class DlgRoot;

struct PaletteDragData {
    const DlgRoot *root = nullptr;  // identifies the palette's document; compared, never followed
    std::uint32_t objectId = 0;
};

// A window that accepts palette drops: the dialog editor view.
class PaletteDropTarget {
public:
    virtual ~PaletteDropTarget() = default;
    // Whether a drop at the client point would be taken (the view's own document only).
    virtual bool CanDropPaletteObject(const PaletteDragData &data, wxPoint client) const = 0;
    // Places a copy of the object at the client point; with ctrl held the drag goes on.
    virtual void DropPaletteObject(const PaletteDragData &data, wxPoint client, bool ctrl) = 0;
};
