// Geometry of dialog objects: units and rasters, placing with snapping, coordinates from
// and to the coordinate properties, attachments when a parent is resized, moves.
#include <algorithm>
#include <cstdint>

#include "dialog/DlgAnchor.h"
#include "dialog/DlgEdit.h"
#include "dialog/DlgHost.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"
#include "dialog/DlgUndo.h"
#include "platform/Diag.h"

// The rows must stay in CoordIndex order, because CoordsToProps pairs row i with values[i].
const DlgCoordProp kDlgCoordProps[6] = {
    {NATIVE_XLEFT, DlgObject::F_XLEFT, "xleft"},
    {NATIVE_YTOP, DlgObject::F_YTOP, "ytop"},
    {NATIVE_XRIGHT, DlgObject::F_XRIGHT, "xright"},
    {NATIVE_YBOTTOM, DlgObject::F_YBOTTOM, "ybottom"},
    {NATIVE_WIDTH, DlgObject::F_WIDTH, "width"},
    {NATIVE_HEIGHT, DlgObject::F_HEIGHT, "height"},
};

namespace {

enum CoordIndex { XLEFT, YTOP, XRIGHT, YBOTTOM, WIDTH, HEIGHT };

// Coordinates come from files; pixels stay far inside the int range whatever they say.
constexpr std::int64_t kMaxPixel = 1 << 24;

// The product is formed in 64 bits and clamped afterwards, so a huge value from a file cannot
// overflow. Adding two results also stays well within int.
int ToPixels(std::int64_t value, int unit)
{
    return int(std::clamp<std::int64_t>(value * unit, -kMaxPixel, kMaxPixel));
}

// Which coordinates an attachment keeps and which it drops.
struct CoordSet {
    std::uint32_t attach;
    std::uint32_t given;
    std::uint32_t dropped;
};

// Two coordinates per axis are enough to fix an object, and the third is dropped so that it cannot
// contradict them. An attachment without a row here falls to the "other" set, which keeps the near
// edge and the size.
constexpr CoordSet kHorizontalSets[] = {
    {DlgObject::F_HATTACH_RIGHT, DlgObject::F_XRIGHT | DlgObject::F_WIDTH, DlgObject::F_XLEFT},
    {DlgObject::F_HATTACH_BOTH, DlgObject::F_XLEFT | DlgObject::F_XRIGHT, DlgObject::F_WIDTH},
};
constexpr CoordSet kHorizontalOther = {0, DlgObject::F_XLEFT | DlgObject::F_WIDTH,
                                       DlgObject::F_XRIGHT};
constexpr CoordSet kVerticalSets[] = {
    {DlgObject::F_VATTACH_BOTTOM, DlgObject::F_YBOTTOM | DlgObject::F_HEIGHT, DlgObject::F_YTOP},
    {DlgObject::F_VATTACH_BOTH, DlgObject::F_YTOP | DlgObject::F_YBOTTOM, DlgObject::F_HEIGHT},
};
constexpr CoordSet kVerticalOther = {0, DlgObject::F_YTOP | DlgObject::F_HEIGHT,
                                     DlgObject::F_YBOTTOM};

template <std::size_t N>
const CoordSet &SetFor(const CoordSet (&sets)[N], const CoordSet &other, std::uint32_t attach)
{
    for (const CoordSet &set : sets) {
        if (set.attach == attach)
            return set;
    }
    return other;
}

const CoordSet &HorizontalSet(std::uint32_t attach)
{
    return SetFor(kHorizontalSets, kHorizontalOther, attach & DlgObject::F_HATTACH);
}

const CoordSet &VerticalSet(std::uint32_t attach)
{
    return SetFor(kVerticalSets, kVerticalOther, attach & DlgObject::F_VATTACH);
}

// Moves the left edge to the nearest multiple of the unit, or to the one below when the
// right edge would pass the limit.
bool SnapPosition(int &low, int &high, int unit, int limit)
{
    // Half a unit is added before the division to round to the nearest multiple: 13 with unit 8
    // gives (13 + 4) / 8 * 8 = 16.
    int snapped = (low + unit / 2) / unit * unit;
    if (snapped == low)
        return false;
    // The object keeps its size while moving, so rounding up may push the far edge out. For 13 to
    // 33 with unit 8 and limit 34, the far edge would reach 36, so the object goes to 8 to 28
    // instead.
    if (high + snapped - low > limit)
        snapped = low - low % unit;
    int shift = snapped - low;
    low += shift;
    high += shift;
    return shift != 0;
}

// Rounds the size with the low edge held still. Size 13 with unit 8 becomes 16, or 8 if 16 would
// pass the limit. The result tells whether high changed.
bool SnapSize(int low, int &high, int unit, int limit)
{
    int size = high - low;
    int snapped = unit * ((unit / 2 + size) / unit);
    if (low + snapped > limit)
        snapped = unit * (size / unit);
    if (snapped == size)
        return false;
    high = low + snapped;
    return true;
}

// A child's canvas rectangle after its parent went from old to new, by its attachment.
DlgRect Attached(DlgRect r, std::uint32_t attach, const DlgRect &old_rect, const DlgRect &new_rect)
{
    // If the parent's right edge moves by 20 and its left edge stays, a right attachment shifts
    // the child by 20, attachment to both sides widens it by 20, and a left attachment leaves it
    // alone. With no attachment bits the child keeps its canvas position even when the parent's
    // origin moves.
    int dl = new_rect.left - old_rect.left;
    int dr = new_rect.right - old_rect.right;
    int dt = new_rect.top - old_rect.top;
    int db = new_rect.bottom - old_rect.bottom;
    switch (attach & DlgObject::F_HATTACH) {
    case DlgObject::F_HATTACH_RIGHT: r.left += dr, r.right += dr; break;
    case DlgObject::F_HATTACH_BOTH: r.left += dl, r.right += dr; break;
    case DlgObject::F_HATTACH_LEFT: r.left += dl, r.right += dl; break;
    default: break;
    }
    switch (attach & DlgObject::F_VATTACH) {
    case DlgObject::F_VATTACH_BOTTOM: r.top += db, r.bottom += db; break;
    case DlgObject::F_VATTACH_BOTH: r.top += dt, r.bottom += db; break;
    case DlgObject::F_VATTACH_TOP: r.top += dt, r.bottom += dt; break;
    default: break;
    }
    return r;
}

bool DragsSide(int handle, std::initializer_list<int> handles)
{
    return std::find(handles.begin(), handles.end(), handle) != handles.end();
}

// The coordinates are numbered (CoordIndex) as their native numbers run.
constexpr bool NumberedAsNatives()
{
    const int natives[] = {NATIVE_XLEFT,   NATIVE_YTOP,  NATIVE_XRIGHT,
                           NATIVE_YBOTTOM, NATIVE_WIDTH, NATIVE_HEIGHT};
    const int indexes[] = {XLEFT, YTOP, XRIGHT, YBOTTOM, WIDTH, HEIGHT};
    for (int i = 0; i < 6; ++i) {
        if (natives[i] - NATIVE_XLEFT != indexes[i])
            return false;
    }
    return true;
}
// CoordIndexOf relies on this: it tests a range of native numbers and subtracts the first to get
// an index.
static_assert(NumberedAsNatives());

// The CoordIndex of a coordinate property, -1 for any other.
int CoordIndexOf(const prop_def &def)
{
    if (def.kind != PKIND_NATIVE || def.native < NATIVE_XLEFT || def.native > NATIVE_HEIGHT)
        return -1;
    return def.native - NATIVE_XLEFT;
}

// The six coordinate properties' integer values along the template chain, each list walked
// once: the nearest object that has the property decides, and anything but an integer from
// a plug-in counts as missing.
void CoordsFromChain(const DlgObject &obj, std::int32_t (&values)[6], bool (&found)[6])
{
    const DlgProp *nearest[6] = {};
    int missing = 6;
    for (const DlgObject *at = &obj; at && missing; at = at->Template()) {
        for (const DlgProp *prop = at->props.head; prop && missing; prop = prop->next) {
            const int index = CoordIndexOf(prop->Def().Def());
            // The first hit is kept whatever its type, so a non-integer on a nearer object hides
            // an integer further up the chain. Among duplicates in one list the earlier one wins.
            if (index >= 0 && !nearest[index]) {
                nearest[index] = prop;
                --missing;
            }
        }
    }
    for (int i = 0; i < 6; ++i) {
        found[i] = nearest[i] && nearest[i]->Val().Type() == VAL_INT;
        values[i] = found[i] ? nearest[i]->Val().Num() : 0;
    }
}

}  // namespace

// ---- Units ----

DlgPoint DlgObject::Origin() const
{
    // The context supplies the canvas position of the parentless object and must be set before
    // canvas coordinates are asked for.
    KS_ASSERT(anchor->Context());
    return *anchor->Context();
}

// A child's rect is relative to its parent, so the offsets add up along the parent chain. A
// parentless object takes its position from the origin and just its size from rect.
DlgRect DlgObject::CanvasRect() const
{
    if (parent) {
        DlgRect frame = parent->CanvasRect();
        return rect.Offset(frame.left, frame.top);
    }
    DlgPoint origin = Origin();
    return {origin.x, origin.y, origin.x + rect.Width(), origin.y + rect.Height()};
}

// Without F_POSUNITS positions are plain pixels, hence unit 1. A parentless object uses the root's
// raster, raised to at least 1 because callers divide by the result.
int DlgObject::PosUnitX() const
{
    if (!(flags & F_POSUNITS))
        return 1;
    return parent ? parent->GetRasterX() : std::max(Root().raster_x, 1);
}

int DlgObject::PosUnitY() const
{
    if (!(flags & F_POSUNITS))
        return 1;
    return parent ? parent->GetRasterY() : std::max(Root().raster_y, 1);
}

// Sizes follow the parent's raster as positions do, but a parentless object measures its size in
// its own raster rather than the root's.
int DlgObject::SizeUnitX() const
{
    if (!(flags & F_SIZEUNITS))
        return 1;
    return parent ? parent->GetRasterX() : GetRasterX();
}

int DlgObject::SizeUnitY() const
{
    if (!(flags & F_SIZEUNITS))
        return 1;
    return parent ? parent->GetRasterY() : GetRasterY();
}

// Takes units and stores pixels: x = 3 with a position unit of 8 gives left = 24. An unchanged
// rectangle returns early, with no repaint and no coordinates stored.
void DlgObject::SetRect(int x, int y, int w, int h)
{
    int left = ToPixels(x, PosUnitX());
    int top = ToPixels(y, PosUnitY());
    DlgRect pixels{left, top, left + ToPixels(w, SizeUnitX()), top + ToPixels(h, SizeUnitY())};
    if (pixels == rect)
        return;
    // The old area has to be invalidated before rect is overwritten, and the new one after it.
    Invalidate(nullptr);
    rect = pixels;
    Invalidate(nullptr);
    GeometryChanged();
}

// The divisions drop remainders, so a left edge at pixel 13 with unit 8 reads back as 1. Passing
// the result to SetRect then moves an object that was off the raster.
DlgCoords DlgObject::GetRect() const
{
    return {rect.left / PosUnitX(), rect.top / PosUnitY(), rect.Width() / SizeUnitX(),
            rect.Height() / SizeUnitY()};
}

// ---- Repaints ----

void DlgObject::Invalidate(const DlgRect *canvas)
{
    DlgView *view = anchor ? anchor->view : nullptr;
    if (!view || IsInvisibleChild())
        return;
    // The view is given canvas coordinates, while the anchor collects the same area less the
    // origin. A null argument stands for the object's whole rectangle.
    DlgRect area = canvas ? *canvas : CanvasRect();
    view->InvalidateCanvas(area);
    anchor->AddUpdateRect(area.Less(Origin()));
}

void DlgObject::GeometryChanged()
{
    // Coordinates are stored while a view is attached; without one a change stays in rect.
    if (anchor && anchor->view)
        DlgEdit_StoreCoords(*this);
}

// The loop stops at the object without a parent, whose own F_VISIBLE is not tested.
bool DlgObject::ShownChain() const
{
    for (const DlgObject *obj = this; obj->parent; obj = obj->parent) {
        if (!(obj->flags & F_VISIBLE))
            return false;
    }
    return true;
}

// ---- Placing ----

bool DlgObject::PlaceRect(DlgRect &canvas, const DlgRect *extra)
{
    // Snapping works on coordinates relative to the parent's frame, whose width and height are the
    // limits. The snapped rectangle goes back through canvas, and the result tells whether
    // snapping changed anything.
    DlgRect frame = parent ? parent->CanvasRect() : CanvasRect();
    int rx = parent ? parent->GetRasterX() : std::max(Root().raster_x, 1);
    int ry = parent ? parent->GetRasterY() : std::max(Root().raster_y, 1);
    DlgRect r = canvas.Offset(-frame.left, -frame.top);
    bool snapped = false;
    if (flags & F_POSUNITS) {
        snapped |= SnapPosition(r.left, r.right, rx, frame.Width());
        snapped |= SnapPosition(r.top, r.bottom, ry, frame.Height());
    }
    // Position and size of a parentless object use different rasters, so they are switched between
    // the two snapping steps.
    if (!parent) {
        rx = GetRasterX();
        ry = GetRasterY();
    }
    if (flags & F_SIZEUNITS) {
        snapped |= SnapSize(r.left, r.right, rx, frame.Width());
        snapped |= SnapSize(r.top, r.bottom, ry, frame.Height());
    }
    // A parentless object keeps its stored left and top and takes over the new size alone, as its
    // canvas position comes from the origin.
    DlgRect stored =
        parent ? r : DlgRect{rect.left, rect.top, rect.left + r.Width(), rect.top + r.Height()};
    if (extra || stored != rect) {
        // This must be worked out before rect changes. A caller that has already relinked the
        // object passes its former area as extra, because CanvasRect would now add the new
        // parent's offset; extra also forces the store when the relative rectangle is the same.
        DlgRect old_area = extra ? *extra : (anchor->view ? CanvasRect() : DlgRect{});
        // With F_REDRAW set, the old area goes to the anchor's update rectangle without
        // invalidating the view. The flag is used up here or in the branch below.
        if ((flags & F_REDRAW) && anchor->view) {
            anchor->AddUpdateRect(old_area.Less(Origin()));
            flags &= ~F_REDRAW;
        } else {
            Invalidate(&old_area);
        }
        rect = stored;
        Invalidate(nullptr);
        GeometryChanged();
    } else if (flags & F_REDRAW) {
        Invalidate(nullptr);
        flags &= ~F_REDRAW;
    }
    canvas = r.Offset(frame.left, frame.top);
    return snapped;
}

// ---- Coordinates and properties ----

std::uint32_t DlgObject::Attachments() const
{
    // With attachments switched off for the root, zero selects the "other" sets and makes Attached
    // leave children where they are.
    return Root().Test(DlgRoot::F_ATTACH) ? flags & (F_HATTACH | F_VATTACH) : 0;
}

// For an object attached right and not to the bottom this gives xright, width, ytop and height;
// DroppedCoords then gives xleft and ybottom.
std::uint32_t DlgObject::GivenCoords() const
{
    std::uint32_t attach = Attachments();
    return HorizontalSet(attach).given | VerticalSet(attach).given;
}

std::uint32_t DlgObject::DroppedCoords() const
{
    std::uint32_t attach = Attachments();
    return HorizontalSet(attach).dropped | VerticalSet(attach).dropped;
}

void DlgObject::DropCoord(const DlgCoordProp &coord)
{
    delete props.FindNative(coord.native);
    flags &= ~coord.flag;
}

// Turns coordinate properties into rect once; F_COORDS makes later calls return at once. The
// parent's rect must already be set when the object is attached right, bottom or to both sides,
// since those cases subtract from the parent's size.
void DlgObject::CoordsFromProps(bool)
{
    if (flags & F_COORDS)
        return;
    std::int32_t v[6] = {};
    bool found[6] = {};
    CoordsFromChain(*this, v, found);
    const int pos_x = PosUnitX();
    const int pos_y = PosUnitY();
    const int size_x = SizeUnitX();
    const int size_y = SizeUnitY();
    const int units[6] = {pos_x, pos_y, pos_x, pos_y, size_x, size_y};
    for (int i = 0; i < 6; ++i)
        v[i] = found[i] ? ToPixels(v[i], units[i]) : 0;
    // A missing or zero width is taken from the two edges, both counted as inside the object:
    // pixels 10 and 29 give 29 - 10 + 1 = 20. If either edge is missing, the default width is
    // used. Height works the same way.
    if (!found[WIDTH] || v[WIDTH] == 0)
        v[WIDTH] = found[XLEFT] && found[XRIGHT] ? v[XRIGHT] - v[XLEFT] + 1 : DefaultWidth();
    if (!found[HEIGHT] || v[HEIGHT] == 0)
        v[HEIGHT] = found[YTOP] && found[YBOTTOM] ? v[YBOTTOM] - v[YTOP] + 1 : DefaultHeight();
    std::uint32_t attach = Attachments();
    DlgRect frame = parent ? parent->rect : DlgRect{};
    switch (attach & F_HATTACH) {
    // For attached objects xright is the distance from the parent's right edge. In a parent 200
    // wide, width 50 and xright 10 give xleft = 200 - 50 - 10 = 140. This step needs the width
    // settled above.
    case F_HATTACH_RIGHT: v[XLEFT] = frame.Width() - v[WIDTH] - v[XRIGHT]; break;
    case F_HATTACH_BOTH: v[WIDTH] = frame.Width() - v[XLEFT] - v[XRIGHT]; break;
    default: break;
    }
    switch (attach & F_VATTACH) {
    case F_VATTACH_BOTTOM: v[YTOP] = frame.Height() - v[HEIGHT] - v[YBOTTOM]; break;
    case F_VATTACH_BOTH: v[HEIGHT] = frame.Height() - v[YTOP] - v[YBOTTOM]; break;
    default: break;
    }
    std::uint32_t given = GivenCoords();
    std::uint32_t dropped = DroppedCoords();
    for (const DlgCoordProp &coord : kDlgCoordProps) {
        if (given & coord.flag)
            flags |= coord.flag;
        else if (dropped & coord.flag)
            DropCoord(coord);
    }
    // SetRect multiplies by the units again, so the pixel values are divided first.
    SetRect(v[XLEFT] / pos_x, v[YTOP] / pos_y, v[WIDTH] / size_x, v[HEIGHT] / size_y);
    flags |= F_COORDS;
    GeometryChanged();
}

// The reverse of the attachment arithmetic: a parent 200 wide with a child at 140 of width 50
// gives xright (200 - 140 - 50) / unit. Without a parent xright and ybottom are 0.
void DlgObject::CoordValues(std::int32_t values[6]) const
{
    DlgCoords units = GetRect();
    values[XLEFT] = units.x;
    values[YTOP] = units.y;
    values[WIDTH] = units.w;
    values[HEIGHT] = units.h;
    values[XRIGHT] = values[YBOTTOM] = 0;
    if (parent) {
        values[XRIGHT] = (parent->rect.Width() - rect.left - rect.Width()) / PosUnitX();
        values[YBOTTOM] = (parent->rect.Height() - rect.top - rect.Height()) / PosUnitY();
    }
}

bool DlgObject::WriteCoordProp(const DlgCoordProp &coord, std::int32_t value)
{
    DlgDocument *doc = Root().doc;
    DlgPropDef def;
    // The definition is found and its type checked before storing, and the flag is set last, so a
    // failed write does not mark the coordinate as given.
    if (!doc || !DlgEdit_FindNativePropDef(*doc, *this, coord.native, def)) {
        Diag_GeneralFailure("Unable to locate property definition for \"%s\".", coord.name);
        return false;
    }
    if (def.Def().type != PTYPE_INT) {
        Diag_GeneralFailure("Invalid datatype for property definition of \"%s\".", coord.name);
        return false;
    }
    if (!DlgEdit_StoreValue(*this, def.Def(), PropVal::Int(value), -1)) {
        Diag_GeneralFailure("Unable to set value [%d] for property \"%s\".", value, coord.name);
        return false;
    }
    flags |= coord.flag;
    return true;
}

void DlgObject::CoordsToProps()
{
    DlgView *view = anchor->view;
    if (Root().Test(DlgRoot::F_ATTACH)) {
        std::int32_t values[6];
        CoordValues(values);
        std::uint32_t given = GivenCoords();
        std::uint32_t dropped = DroppedCoords();
        DlgPropWindow *window = Root().doc ? Root().doc->PropWindow() : nullptr;
        for (int i = 0; i < 6; ++i) {
            const DlgCoordProp &coord = kDlgCoordProps[i];
            if (given & coord.flag) {
                // The first failed write ends the loop, so the remaining coordinates are neither
                // stored nor dropped.
                if (!WriteCoordProp(coord, values[i]))
                    break;
            } else if (dropped & coord.flag) {
                DropCoord(coord);
            }
            // Refreshing after the store or the drop lets the window see the property's new state.
            if (window)
                window->RefreshNative(*this, coord.native);
        }
    }
    if (view)
        view->RepaintTracker(*this);
    if (Root().Test(DlgRoot::F_ATTACH))
        GeometryChanged();
}

int DlgObject::DefaultWidth() const
{
    if (!text || text->empty())
        return 0;
    // Ampersands are taken off for classes that set CLASS_F_AMPERSAND. "&OK" then counts 2; with a
    // character offset of 2, a cell width of 8 and an edge offset of 2, the width is (2 + 2) * 8 +
    // 2 * 2 = 36 pixels.
    auto length = int(text->size());
    if (classrec && (classrec->flags & CLASS_F_AMPERSAND))
        length -= int(std::count(text->begin(), text->end(), '&'));
    int char_offset = classrec ? classrec->w_char_offset : 0;
    int edge_offset = classrec ? classrec->w_edge_offset : 0;
    std::int64_t pixels =
        std::int64_t(length + char_offset) * Root().fonts.CellFont(font_id).cellw +
        std::int64_t(edge_offset) * kDlgEdgeWidth;
    int unit = SizeUnitX();
    // Rounds up to a whole unit so that the text still fits: 36 with unit 8 gives (36 + 7) / 8 * 8
    // = 40.
    std::int64_t rounded = (pixels + unit - 1) / unit * unit;
    return int(std::clamp<std::int64_t>(rounded, -kMaxPixel, kMaxPixel));
}

// ---- Moves ----

void DlgObject::MoveTo(const DlgRect &canvas)
{
    // Both the undo record and the later repaint need the old position, which can't be computed
    // once the object has a new parent.
    DlgRect old_canvas = CanvasRect();
    DlgObject *container = nullptr;
    if (!IsRootObject()) {
        container = anchor->FindDropTarget(this, canvas);
        if (!container)
            container = anchor->root_obj;
    }
    bool reparent = container && container != parent;
    DlgRoot &root = Root();
    // The record is made before relinking, while parent and prev still describe the old place. The
    // redo place names the container's present last child, matching LINK_LAST below.
    if (root.CanRecord()) {
        DlgTreePlace undo_place;
        DlgTreePlace redo_place;
        if (reparent) {
            undo_place = {parent, prev};
            redo_place = {container, container->GetTail()};
        }
        DlgPoint origin = Origin();
        new DlgUndoItem_MOVE(root, *this, undo_place, redo_place, old_canvas.Less(origin),
                             canvas.Less(origin));
        root.MarkModified();
    }
    if (reparent) {
        Unlink();
        Link(container, LINK_LAST);
        if (anchor->view && root.doc && root.doc->BrowseTree())
            root.doc->BrowseTree()->ReAddAndSelect(*this);
    }
    DlgRect placed = canvas;
    // Placing follows linking, because PlaceRect makes the canvas rectangle relative to the
    // current parent and snaps to its raster.
    PlaceRect(placed, reparent ? &old_canvas : nullptr);
}

// A parent inside the object's own subtree would cut the subtree off into a cycle.
bool DlgObject::MoveInTree(DlgObject *new_parent, DlgObject *sibling)
{
    if (IsRootObject())
        return false;
    if (sibling) {
        // A sibling that is already the previous one would change nothing, so it is refused along
        // with one from another anchor or from the object's own subtree.
        if (sibling->anchor != anchor || sibling == prev || !sibling->parent ||
            sibling->IsInSubtreeOf(this))
            return false;
        new_parent = sibling->parent;
    } else if (!new_parent || new_parent->anchor != anchor || !new_parent->IsContainer() ||
               new_parent->IsInSubtreeOf(this) || (new_parent == parent && !prev)) {
        return false;
    }
    DlgRoot &root = Root();
    if (root.CanRecord()) {
        new DlgUndoItem_ORDER(root, *this, {parent, prev}, {new_parent, sibling});
        root.MarkModified();
        root.EndAction();
    }
    // The numbers in units are carried over, not the pixels: left 16 under a raster of 8 is 2
    // units and becomes 20 under a raster of 10. MoveTo, in contrast, aims to keep the given
    // canvas position.
    DlgCoords units = GetRect();
    Invalidate(nullptr);
    Unlink();
    if (sibling)
        Link(sibling, LINK_AFTER);
    else
        Link(new_parent, LINK_FIRST);
    SetRect(units.x, units.y, units.w, units.h);
    // SetRect does nothing when the relative pixels are unchanged, yet the new parent may lie
    // elsewhere on the canvas, so the new area is invalidated explicitly.
    Invalidate(nullptr);
    if (anchor->view && root.doc) {
        if (root.doc->BrowseTree())
            root.doc->BrowseTree()->ReAddAndSelect(*this);
        root.doc->SetModifiedFlag(true);
    }
    return true;
}

// ---- Resizing ----

void DlgObject::ResizeTo(const DlgRect &canvas)
{
    DlgRect old_canvas = CanvasRect();
    DlgRect placed = canvas;
    PlaceRect(placed, nullptr);
    // CanvasRect is read again because snapping may have altered the requested size; children must
    // follow the rectangle that was really stored.
    AdjustChildren(old_canvas, CanvasRect());
}

void DlgObject::AdjustChildren(const DlgRect &old_canvas, const DlgRect &new_canvas)
{
    bool origin_moved = old_canvas.left != new_canvas.left || old_canvas.top != new_canvas.top;
    for (DlgObject *child = GetHead(); child; child = child->next) {
        // The parent's rect has already changed, so the child's former canvas position is rebuilt
        // from the parent's old one.
        DlgRect held = child->rect.Offset(old_canvas.left, old_canvas.top);
        DlgRect adjusted = Attached(held, child->Attachments(), old_canvas, new_canvas);
        // When the parent's origin moves, even a child that stays put on the canvas needs a new
        // relative rect: with the parent going from 100 to 90, a child at canvas 110 changes from
        // left 10 to left 20.
        if (adjusted == held && !origin_moved)
            continue;
        child->PlaceRect(adjusted, nullptr);
        child->AdjustChildren(held, child->CanvasRect());
    }
}

void DlgObject::ChildShortfall(const DlgRect &old_canvas, const DlgRect &new_canvas, int &short_x,
                               int &short_y) const
{
    // A trial run of AdjustChildren that stores nothing and does no snapping. It raises short_x
    // and short_y to the largest overshoot or lack of minimum size in the whole subtree, the
    // minimum being one raster unit.
    for (DlgObject *child = GetHead(); child; child = child->next) {
        DlgRect held = child->rect.Offset(old_canvas.left, old_canvas.top);
        DlgRect adjusted = Attached(held, child->Attachments(), old_canvas, new_canvas);
        bool parent_units = child->flags & F_SIZEUNITS;
        int min_w = parent_units ? GetRasterX() : child->GetRasterX();
        int min_h = parent_units ? GetRasterY() : child->GetRasterY();
        short_x = std::max({short_x, new_canvas.left - adjusted.left,
                            adjusted.right - new_canvas.right, min_w - adjusted.Width()});
        short_y = std::max({short_y, new_canvas.top - adjusted.top,
                            adjusted.bottom - new_canvas.bottom, min_h - adjusted.Height()});
        // The trial rectangle is passed down as the child's new canvas, so grandchildren are
        // tested against the size it would get.
        child->ChildShortfall(held, adjusted, short_x, short_y);
    }
}

bool DlgObject::ResizeCheck(DlgRect &proposed, int handle) const
{
    int short_x = 0;
    int short_y = 0;
    ChildShortfall(CanvasRect(), proposed, short_x, short_y);
    // The dragged side is moved outward by the shortfall. The handle sets put corners at 0 to 3
    // clockwise from top left, and sides at 4 to 7 clockwise from the top.
    if (short_x > 0) {
        if (DragsSide(handle, {0, 3, 7}))
            proposed.left -= short_x;
        else if (DragsSide(handle, {1, 2, 5}))
            proposed.right += short_x;
    }
    if (short_y > 0) {
        if (DragsSide(handle, {0, 1, 4}))
            proposed.top -= short_y;
        else if (DragsSide(handle, {2, 3, 6}))
            proposed.bottom += short_y;
    }
    // False means the proposal was too small as it came in, even though proposed may have been
    // enlarged since.
    return short_x <= 0 && short_y <= 0;
}

void DlgObject::ApplyResize()
{
    if (sel)
        ResizeTo(sel->tracker);
}

// A selected container is resized from its own tracker and the descent ends there, since ResizeTo
// adjusts its children by attachment. An unselected one passes the call on to look for selected
// objects below.
void DlgContainer::ApplyResize()
{
    if (sel) {
        DlgObject::ApplyResize();
        return;
    }
    for (DlgObject *child = GetHead(); child; child = child->next)
        child->ApplyResize();
}
