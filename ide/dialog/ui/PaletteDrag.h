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

class wxWindow;

// The palette's own drag, in process: started with the button held it drops where the button
// goes up; started without (click-and-click) it drops at the next press of any button. Esc or
// a lost capture cancels. It holds the source window's mouse capture meanwhile and drops on
// the PaletteDropTarget window under the pointer; a drop anywhere else does nothing.
class PaletteDrag {
public:
    static void Start(wxWindow &source, const PaletteDragData &data, bool button_held);
    // A drop made with Ctrl goes on: once the left button is up (at once when it is), a
    // click-and-click drag of the same object starts, so that several copies can be placed.
    static void StartWhenReleased(wxWindow &source, const PaletteDragData &data);
    // True from a start until the drop or cancel, including the wait for the release.
    static bool Active();
    static void Cancel();
};
