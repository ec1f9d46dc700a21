// The interfaces through which the dialog model reaches the rest of the IDE: the views of
// a dialog, the browse tree, the property window, the owning document and its plug-in.
// The window layer implements them; tests use fakes.
#pragma once

#include <cstdint>

#include "dialog/DlgRect.h"
#include "ks_plugin.h"

class DlgAnchor;
class DlgObject;
class DlgViewUpdate;

// One editor view that shows a dialog.
class DlgView {
public:
    virtual ~DlgView() = default;
    // The drawing origin of the dialog in the view's client area; the pointer stays valid
    // while the view lives.
    virtual const DlgPoint *Origin() const = 0;
    // Repaints a canvas rectangle at once, without erasing.
    virtual void InvalidateCanvas(const DlgRect &canvas) = 0;
    // Rectangles (dialog coordinates) that changed while another view was acting.
    virtual void OnDialogUpdate(const DlgViewUpdate &hint) = 0;
    virtual void RepaintTracker(DlgObject &obj) = 0;
    // Coordinate index 0 x, 1 y, 2 width, 3 height, value in the object's units.
    virtual bool SetCoord(DlgObject &obj, int index, std::int32_t value) = 0;
    virtual void SetObjectRect(DlgObject &obj, int x, int y, int w, int h) = 0;
    virtual void ToggleVisible(DlgObject &obj) = 0;
};

class DlgBrowseTree {
public:
    virtual ~DlgBrowseTree() = default;
    virtual void AddObject(DlgObject &obj) = 0;     // the node of one real object
    virtual void RemoveObject(DlgObject &obj) = 0;  // the node with its subtree
    virtual void ReAddAndSelect(DlgObject &obj) = 0;
    // The node shown again: the object's name or visibility changed.
    virtual void RedrawObject(DlgObject &obj) = 0;
};

class DlgPropWindow {
public:
    virtual ~DlgPropWindow() = default;
    virtual void Forget(DlgObject &obj) = 0;
    virtual void Show(DlgObject &obj) = 0;
    virtual void RefreshProp(DlgObject &obj, const prop_def &def) = 0;
    virtual void RefreshNative(DlgObject &obj, std::int32_t native) = 0;
};

// The plug-in operations the model uses. Results as the plug-in gives them.
class DlgPluginOps {
public:
    virtual ~DlgPluginOps() = default;
    // Enumeration state (non-zero) or 0 at the end; the state carries the position.
    virtual int FirstPropDef(const char *class_name, prop_def *def) = 0;
    virtual int NextPropDef(const char *class_name, int state, prop_def *def) = 0;
    virtual const char *GetDefaultValue(hndl obj, const prop_def *def) = 0;
    virtual void GetDefaultSize(const char *class_name, int *width, int *height) = 0;
    virtual int ValidatePath(char *text, int length) = 0;
    virtual int ValidateIdent(char *text, int length) = 0;
    // Hands one change to the plug-in in a load context at nesting 1; it comes back through
    // the context's SetProperty.
    virtual int SetAttr(DlgObject &obj, const char *path, const prop_def *def, const prop_val *val,
                        std::int32_t chdl) = 0;
};

// The dialog document that owns a DlgRoot.
class DlgDocument {
public:
    virtual ~DlgDocument() = default;
    virtual bool IsModified() const = 0;
    virtual void SetModifiedFlag(bool modified) = 0;
    // While suppressed, SetModifiedFlag changes nothing.
    virtual void SuppressModified(bool suppress) = 0;
    virtual bool IsLoading() const = 0;
    // While an object is being created from the palette, its geometry is not written back.
    virtual bool IsCreatingObject() const = 0;
    virtual void SetCreatingObject(bool creating) = 0;
    // The acting view of the dialog, activating it; with create, a new frame when none
    // shows it.
    virtual DlgView *ShowAnchor(DlgAnchor &anchor, bool create) = 0;
    // Another view of the document that shows the dialog, or null.
    virtual DlgView *OtherView(DlgAnchor &anchor, DlgView *except) = 0;
    virtual void CloseViews(DlgAnchor &anchor) = 0;
    // Hands the collected rectangles to every view but the sender.
    virtual void UpdateOtherViews(DlgView &sender, const DlgViewUpdate &hint) = 0;
    virtual DlgBrowseTree *BrowseTree() = 0;
    virtual DlgPropWindow *PropWindow() = 0;
    virtual DlgPluginOps &Plugin() = 0;
};
