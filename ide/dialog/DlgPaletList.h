// What the Object Palette lists: the template and class default objects that new dialog
// objects are made from, as a tree in the order of the dialog file.
#pragma once

#include <string>
#include <vector>

class DlgAnchor;
class DlgObject;
class DlgRoot;

// The palette's pictures, by their place in its image list.
enum DlgPaletImage : int {
    DlgPalet_IMAGE_ROOT = 0,  // may be a dialog's root object
    DlgPalet_IMAGE_CONTAINER = 1,
    DlgPalet_IMAGE_CLASSDEFAULT = 2,
    DlgPalet_IMAGE_TEMPLATE = 3,
    DlgPalet_IMAGE_COUNT = 4,
};

struct DlgPaletEntry {
    DlgObject *object;
    int parent;  // index of the parent's entry, -1 at the top
    int image;
    std::string label;
    bool expand;
};

int DlgPalet_Image(const DlgObject &obj);
// The name, without the tilde that marks a class default object.
std::string DlgPalet_Label(const DlgObject &obj);

// The entries, parents before their children, for the dialogs before the given one (every
// dialog when the root offers all, or without a dialog). The first listing of a root expands
// the root objects that are no real objects; later ones follow the objects' expanded flags.
std::vector<DlgPaletEntry> DlgPalet_List(DlgRoot &root, const DlgAnchor *dialog);

// Which root, and up to which dialog, the palette shows; the palette is listed again only
// when that changes.
class DlgPaletShown {
public:
    bool Changes(const DlgRoot &root, const DlgAnchor &dialog) const;
    // Remembers the root and the dialog (none when the root offers every dialog).
    void Set(DlgRoot &root, const DlgAnchor &dialog);
    void Forget();
    DlgRoot *Root() const { return m_root; }
    const DlgAnchor *Dialog() const { return m_dialog; }

private:
    DlgRoot *m_root = nullptr;
    const DlgAnchor *m_dialog = nullptr;
};
