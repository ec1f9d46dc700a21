// Objects of a dialog: plain objects and containers, their tree, names, geometry in pixels
// and units, selection and drawing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "dialog/DlgCanvas.h"
#include "dialog/DlgProp.h"
#include "dialog/DlgRect.h"
#include "dialog/DlgSelItem.h"
#include "ks_plugin.h"

class DlgAnchor;
class DlgRoot;
class DlgObject;

// x, y, width and height in an object's units.
struct DlgCoords {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const DlgCoords &) const = default;
};

// The six coordinate properties, in the order they are written back.
struct DlgCoordProp {
    std::int32_t native;
    std::uint32_t flag;
    const char *name;
};
extern const DlgCoordProp kDlgCoordProps[6];

class DlgObject {
public:
    enum : std::uint32_t {
        F_HATTACH = 0x03,
        F_HATTACH_RIGHT = 0x01,
        F_HATTACH_BOTH = 0x02,
        F_HATTACH_LEFT = 0x03,
        F_VATTACH = 0x0C,
        F_VATTACH_BOTTOM = 0x04,
        F_VATTACH_BOTH = 0x08,
        F_VATTACH_TOP = 0x0C,
        F_XLEFT = 1u << 4,
        F_YTOP = 1u << 5,
        F_XRIGHT = 1u << 6,
        F_YBOTTOM = 1u << 7,
        F_WIDTH = 1u << 8,
        F_HEIGHT = 1u << 9,
        F_LINKED = 1u << 10,
        F_REDRAW = 1u << 12,
        F_COORDS = 1u << 13,
        F_TEMPORARY = 1u << 14,
        F_REAL = 1u << 15,
        F_MAYBEROOT = 1u << 16,
        F_MUSTBEROOT = 1u << 17,
        F_SECROOT = 1u << 18,
        F_TEMPLATE = 1u << 19,
        F_PART = 1u << 20,
        F_CLASSDEFAULT = 1u << 21,
        F_GREYBOX = 1u << 22,
        F_VCENTER = 1u << 23,
        F_EXPANDED = 1u << 24,
        F_GUICHANGED = 1u << 25,
        F_VISIBLE = 1u << 26,
        F_POSUNITS = 1u << 27,
        F_SIZEUNITS = 1u << 28,
        F_CHECK = 1u << 29,
        F_INDETERMINATE = 1u << 30,
    };

    enum LinkMode { LINK_FIRST = 0, LINK_LAST = 1, LINK_BEFORE = 2, LINK_AFTER = 3 };

    DlgObject(DlgAnchor *anchor, DlgObject *target, int mode, const char *name);
    virtual ~DlgObject();
    DlgObject(const DlgObject &) = delete;
    DlgObject &operator=(const DlgObject &) = delete;

    // The virtual operations, in the order the editor's parts rely on.
    virtual void SetAnchor(DlgAnchor *new_anchor);
    virtual DlgObject *Clone(DlgAnchor *new_anchor, DlgObject *target, int mode,
                             const char *new_name) const;
    virtual void CloneChildren(DlgAnchor *new_anchor, DlgObject *copy) const;
    virtual DlgObject *GetHead() const { return nullptr; }
    virtual DlgObject *GetTail() const { return nullptr; }
    virtual void SetHead(DlgObject *obj);
    virtual void SetTail(DlgObject *obj);
    virtual bool IsContainer() const { return false; }
    virtual void MoveTo(const DlgRect &canvas);
    virtual int GetRasterX() const { return 1; }
    virtual int GetRasterY() const { return 1; }
    virtual void SetUnit(int x, int y);
    virtual void CoordsFromProps(bool recurse);
    virtual void DestroyCtrlWnds();
    virtual void Draw(const DlgDrawContext &context, const DlgRect &canvas, const DlgRect &clip);
    virtual DlgObject *FindPath(const char *path, const char **rest);
    virtual DlgObject *HitTest(const DlgRect &canvas, DlgPoint point);
    virtual DlgObject *FindId(std::uint32_t wanted);
    virtual DlgObject *FindDropTarget(const DlgRect &canvas, const DlgObject *dragged,
                                      const DlgRect &rect);
    virtual void SelectInRect(const DlgRect *rect);
    virtual void Deselect();
    virtual int DeleteSelected();
    virtual void ApplyResize();
    virtual int DeletePending();
    virtual void NotifyXref();
    virtual void SetFlag(std::uint32_t bits);
    virtual void ClearFlag(std::uint32_t bits);

    // Tree.
    void Link(DlgObject *target, int mode);
    void Unlink();
    void AttachRoot(DlgAnchor *new_anchor);
    bool IsInSubtreeOf(const DlgObject *top) const;
    DlgRoot &Root() const;
    bool IsRootObject() const;
    // The object a plug-in's handle names while it is alive; null for anything else.
    static DlgObject *FromLiveHandle(const void *handle);
    // Counts the changes that can end an object's place in its tree (destroyed, unlinked,
    // moved to another anchor, renamed): while it stands still, an object found before is
    // still alive at the same place.
    static std::uint64_t TreeChanges();

    // Identity and contents.
    std::string GetPath() const;
    bool SetName(const char *new_name);
    bool NameTaken(const char *new_name) const;
    bool NameEquals(const char *a, std::size_t length, const char *b) const;
    const char *ClassName() const { return classrec && classrec->name ? classrec->name : ""; }
    // The object this one is made from (its values show through), or null.
    DlgObject *Template() const { return m_tmpl; }
    // Makes the object from tmpl (null: from none). The link is known at both ends: an object
    // that goes hands the objects made from it on to its own template.
    void SetTemplate(DlgObject *tmpl);
    // Whether an object outside top's subtree is made from this object or one inside it.
    bool LendsTemplateOutside(const DlgObject &top) const;
    void SetClassRec(const class_rec *rec);
    void SetWindowClass(const char *wndclass);
    void SetText(const char *new_text);
    void DestroyCtrlWnd() { ctrl_created = false; }
    void ApplyGuiInfo(const gui_info &gui);
    DlgProp *FindNativeProp(std::int32_t native, bool follow_templates) const;
    bool Test(std::uint32_t bits) const { return (flags & bits) != 0; }

    // Geometry (DlgGeometry.cpp).
    DlgPoint Origin() const;
    DlgRect CanvasRect() const;
    int PosUnitX() const;
    int PosUnitY() const;
    int SizeUnitX() const;
    int SizeUnitY() const;
    bool PlaceRect(DlgRect &canvas, const DlgRect *extra);
    void SetRect(int x, int y, int w, int h);
    DlgCoords GetRect() const;
    // The size in pixels an object gets where no value (or 0) gives one.
    int DefaultWidth() const;
    int DefaultHeight() const { return SizeUnitY(); }
    void CoordsToProps();
    void Invalidate(const DlgRect *canvas);
    void GeometryChanged();
    bool ShownChain() const;
    void ResizeTo(const DlgRect &canvas);
    bool ResizeCheck(DlgRect &proposed, int handle) const;
    bool MoveInTree(DlgObject *new_parent, DlgObject *sibling);
    // Attachment bits as the file format honours them; 0 without attachment support.
    std::uint32_t Attachments() const;
    std::uint32_t GivenCoords() const;
    std::uint32_t DroppedCoords() const;
    // xleft, ytop, xright, ybottom, width, height in units, as they are written back.
    void CoordValues(std::int32_t values[6]) const;
    void DropCoord(const DlgCoordProp &coord);

    // Selection.
    bool Select();
    bool IsSelected() const { return sel != nullptr; }

    // Members are laid out so that no padding lies between them: a load makes thousands.
    std::uint32_t id;
    std::uint32_t flags = 0;
    DlgAnchor *anchor = nullptr;
    DlgObject *parent = nullptr;
    DlgObject *prev = nullptr;
    DlgObject *next = nullptr;
    DlgSelItem *sel = nullptr;
    std::string name;
    const class_rec *classrec = nullptr;
    DlgPropList props;
    DlgRect rect;  // pixels relative to the parent; a root object's left and top: position
    std::optional<std::string> wndclass;
    std::uint32_t style = 0;
    std::uint32_t exstyle = 0;
    std::int32_t font_id = 0;
    bool ctrl_created = false;
    std::optional<std::string> text;
    std::int32_t first_line = 0;
    std::int32_t last_line = 0;
    std::intptr_t xref_item = 0;

protected:
    DlgObject(const DlgObject &source, DlgAnchor *new_anchor, DlgObject *target, int mode,
              const char *new_name);
    void DrawSelf(const DlgDrawContext &context, const DlgRect &canvas, const DlgRect &clip);
    bool SelectAllowed(const DlgRect *rect, const DlgRect &canvas) const;
    bool IsInvisibleChild() const { return parent && !(flags & F_VISIBLE); }

private:
    void AdjustChildren(const DlgRect &old_canvas, const DlgRect &new_canvas);
    void ChildShortfall(const DlgRect &old_canvas, const DlgRect &new_canvas, int &short_x,
                        int &short_y) const;
    bool WriteCoordProp(const DlgCoordProp &coord, std::int32_t value);

    DlgObject *m_tmpl = nullptr;
    DlgObject *m_first_user = nullptr;  // the objects made from this one, linked through
    DlgObject *m_next_user = nullptr;   // m_next_user and m_prev_user
    DlgObject *m_prev_user = nullptr;
};

class DlgContainer : public DlgObject {
public:
    DlgContainer(DlgAnchor *anchor, DlgObject *target, int mode, const char *name)
        : DlgObject(anchor, target, mode, name)
    {
    }
    ~DlgContainer() override;

    void SetAnchor(DlgAnchor *new_anchor) override;
    DlgObject *Clone(DlgAnchor *new_anchor, DlgObject *target, int mode,
                     const char *new_name) const override;
    void CloneChildren(DlgAnchor *new_anchor, DlgObject *copy) const override;
    DlgObject *GetHead() const override { return m_head; }
    DlgObject *GetTail() const override { return m_tail; }
    void SetHead(DlgObject *obj) override { m_head = obj; }
    void SetTail(DlgObject *obj) override { m_tail = obj; }
    bool IsContainer() const override { return true; }
    int GetRasterX() const override { return m_raster_x; }
    int GetRasterY() const override { return m_raster_y; }
    void SetUnit(int x, int y) override;
    void CoordsFromProps(bool recurse) override;
    void DestroyCtrlWnds() override;
    void Draw(const DlgDrawContext &context, const DlgRect &canvas, const DlgRect &clip) override;
    DlgObject *FindPath(const char *path, const char **rest) override;
    DlgObject *HitTest(const DlgRect &canvas, DlgPoint point) override;
    DlgObject *FindId(std::uint32_t wanted) override;
    DlgObject *FindDropTarget(const DlgRect &canvas, const DlgObject *dragged,
                              const DlgRect &rect) override;
    void SelectInRect(const DlgRect *rect) override;
    void Deselect() override;
    int DeleteSelected() override;
    void ApplyResize() override;
    int DeletePending() override;
    void NotifyXref() override;
    void SetFlag(std::uint32_t bits) override;
    void ClearFlag(std::uint32_t bits) override;

private:
    DlgContainer(const DlgContainer &source, DlgAnchor *new_anchor, DlgObject *target, int mode,
                 const char *new_name)
        : DlgObject(source, new_anchor, target, mode, new_name), m_raster_x(source.m_raster_x),
          m_raster_y(source.m_raster_y)
    {
    }
    DlgRect ChildCanvas(const DlgObject &child, const DlgRect &canvas) const;
    template <typename Visit>
    void ForEachChildThatMayGo(Visit visit);

    DlgObject *m_head = nullptr;
    DlgObject *m_tail = nullptr;
    int m_raster_x = 1;
    int m_raster_y = 1;
};
