// The browse tree's logic: one node record per tree item (documents, their program
// segments, a dialog document's dialogs and objects) and the operations that documents, the
// debugger and the tree's own keys and menus perform on it. A dialog node makes the items of
// its objects only when it is first opened (the user expands it, or an object under it must
// be shown): until then the dialog model alone knows them, and the node shows an expander. The tree
// control itself is reached through XrefTreeCtrl, so that the rules (sorting, replacing a node with
// its children, lookups by index and line) run without a display.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/MenuEntry.h"

// A tree item; null is "no item" (and, as a parent, the top level).
using XrefHandle = void *;

class DlgAnchor;
class DlgObject;
class DlgRoot;

// What the dialog nodes ask of a dialog document's views. Each call finds the view of the
// object's dialog (opening one when none shows it) and activates it.
class XrefDlgViews {
public:
    virtual ~XrefDlgViews() = default;
    virtual void SelectObject(DlgObject &obj) = 0;
    // Removed through the view, as its Delete command does.
    virtual void DeleteObject(DlgObject &obj) = 0;
    // Toggled in the view, then the visible state stored in the object's properties.
    virtual void ToggleVisible(DlgObject &obj) = 0;
    virtual void ShowProperties(DlgObject &obj) = 0;
    virtual void ShowPalette(DlgAnchor &dialog) = 0;
    virtual void MoveObject(DlgObject &obj, DlgObject *new_parent, DlgObject *sibling) = 0;
};

// What the browse tree asks of a document.
class XrefDocument {
public:
    virtual ~XrefDocument() = default;
    virtual std::string XrefTitle() const = 0;
    virtual bool XrefModified() const = 0;
    // 0 text mode, 1 program mode, 6 dialog document.
    virtual int XrefImage() const = 0;
    // Every frame that shows the document to the front, in view order.
    virtual void XrefActivate() = 0;
    // The caret to the program line, the document's window activated.
    virtual void XrefGoToLine(std::uint16_t prog_line) = 0;
    // A close request to every frame that shows the document.
    virtual void XrefClose() = 0;
    // A dialog document's views; null for other documents.
    virtual XrefDlgViews *XrefDialogViews() { return nullptr; }
};

// A context-menu row; id 0 is a separator. A row without a text of its own shows the
// command's text (its undo text when 'undoes').
struct XrefMenuEntry {
    int id = 0;
    std::string text = {};
    bool enabled = true;
    bool checked = false;
    bool undoes = false;
};

// The context menu's first command id.
inline constexpr int kXrefFirstMenuId = KsCommandId(59424);

class XrefTreeCtrl;
struct ProgSegment;

class XrefItem {
public:
    enum Kind { KindDoc = 0, KindSegment = 1, KindDlgAnchor = 2, KindDlgObject = 3 };

    XrefItem(XrefDocument *doc, int image) : m_doc(doc), m_image(image) {}
    virtual ~XrefItem() = default;
    XrefItem(const XrefItem &) = delete;
    XrefItem &operator=(const XrefItem &) = delete;

    virtual int Identify() const = 0;
    virtual void SetHandle(XrefHandle item) { m_item = item; }
    virtual std::string GetText() const = 0;
    virtual int GetImage() const { return m_image; }
    virtual int GetExpandedImage() const { return GetImage(); }
    // The sibling to insert after under the parent; null inserts first.
    virtual XrefHandle GetInsertPosition(const XrefTreeCtrl &tree, XrefHandle parent) const;
    virtual void Activate() = 0;
    virtual void AppendMenu(const XrefTreeCtrl &tree, std::vector<XrefMenuEntry> &menu,
                            int &first_id) const;
    virtual std::string GetActivateText() const = 0;
    virtual bool OnMenuCommand(XrefTreeCtrl &tree, int id, int &first_id);
    virtual bool CanDrag() const { return false; }
    virtual bool CanDrop(const XrefItem &) const { return false; }
    virtual void Drop(XrefItem &) {}

    XrefHandle Handle() const { return m_item; }
    XrefDocument *Document() const { return m_doc; }
    // Whether the items of the node's children are in the tree; only a dialog node's wait.
    bool ChildrenMade() const { return m_children_made; }
    void SetChildrenMade(bool made) { m_children_made = made; }

private:
    XrefDocument *m_doc;
    int m_image;
    XrefHandle m_item = nullptr;
    bool m_children_made = true;
};

class XrefDoc : public XrefItem {
public:
    explicit XrefDoc(XrefDocument *doc) : XrefItem(doc, doc->XrefImage()) {}
    int Identify() const override { return KindDoc; }
    // The title, " *" while modified.
    std::string GetText() const override;
    // Sorted by text.
    XrefHandle GetInsertPosition(const XrefTreeCtrl &tree, XrefHandle parent) const override;
    void Activate() override { Document()->XrefActivate(); }
    std::string GetActivateText() const override { return "Ac&tivate"; }
};

class XrefSegment : public XrefItem {
public:
    enum Image { ImageMain = 2, ImageSub = 3, ImageFn = 4, ImageFnString = 5 };

    // The name as the program library gives it: "SUB ", "FN  " or "FN$ " ahead of a
    // function's name (any case), the main program's kept whole.
    XrefSegment(XrefDocument *doc, const std::string &name, int index, std::uint16_t first_line);
    int Identify() const override { return KindSegment; }
    std::string GetText() const override { return m_name; }
    void Activate() override { Document()->XrefGoToLine(m_first_line); }
    std::string GetActivateText() const override { return "Go &To"; }

    // The name with its kind's prefix ("SUB ", "FN ", "FN$ ").
    std::string GetName() const;
    int SegmentIndex() const { return m_index; }
    std::uint16_t FirstProgLine() const { return m_first_line; }

private:
    std::string m_name;
    int m_index;
    std::uint16_t m_first_line;
};

// The nodes of a dialog document's dialogs and objects. The model keeps each node's item (in
// the dialog or the object); a node deleted after its replacement leaves the new item there.
class XrefDlgNode : public XrefItem {
public:
    // The hidden variant of each is the next index.
    enum Image { ImageDialog = 7, ImageContainer = 9, ImageSimple = 11 };

    explicit XrefDlgNode(XrefDocument *doc) : XrefItem(doc, ImageDialog) { SetChildrenMade(false); }
    // The object the node stands for (a dialog's root object); null when there is none.
    virtual DlgObject *Object() const = 0;
    virtual DlgAnchor *Dialog() const = 0;

    // Also in the model: the dialog's or the object's item.
    void SetHandle(XrefHandle item) override;
    void Activate() override;
    std::string GetActivateText() const override { return "Selec&t"; }
    // The base menu, then Delete, Visible, Properties and Object Palette.
    void AppendMenu(const XrefTreeCtrl &tree, std::vector<XrefMenuEntry> &menu,
                    int &first_id) const override;
    bool OnMenuCommand(XrefTreeCtrl &tree, int id, int &first_id) override;

protected:
    // Where the model keeps the node's item; null once the dialog or object is gone.
    virtual std::intptr_t *KeptHandle() const = 0;
    bool ReadOnly() const;
    // Visible wants a real object of a document that can change; Delete also one that is
    // not part of a template's copy.
    bool CanToggle(const DlgObject *obj) const;
    bool CanDelete(const DlgObject *obj) const;
    // The source's object when it is another object node of this dialog and the document
    // can change; else null.
    DlgObject *DroppedObject(const XrefItem &source) const;
};

// A dialog: its root object's name, "Untitled" without one.
class XrefDlgAnchor : public XrefDlgNode {
public:
    XrefDlgAnchor(XrefDocument *doc, DlgAnchor &anchor);
    int Identify() const override { return KindDlgAnchor; }
    std::string GetText() const override;
    int GetImage() const override;
    // A secondary root last; else after the nearest preceding primary dialog with an item.
    XrefHandle GetInsertPosition(const XrefTreeCtrl &tree, XrefHandle parent) const override;
    bool CanDrop(const XrefItem &source) const override;
    // The source becomes the root object's first child.
    void Drop(XrefItem &source) override;
    DlgObject *Object() const override;
    DlgAnchor *Dialog() const override;

private:
    std::intptr_t *KeptHandle() const override;
    // Looked up by id, so that a node outliving its dialog finds nothing.
    DlgRoot &m_root;
    std::uint32_t m_id;
};

class XrefDlgObject : public XrefDlgNode {
public:
    XrefDlgObject(XrefDocument *doc, DlgObject &obj) : XrefDlgNode(doc), m_obj(&obj) {}
    int Identify() const override { return KindDlgObject; }
    std::string GetText() const override;
    int GetImage() const override;
    // After the nearest preceding sibling with an item; else first.
    XrefHandle GetInsertPosition(const XrefTreeCtrl &tree, XrefHandle parent) const override;
    bool CanDrag() const override { return Object() && !ReadOnly(); }
    bool CanDrop(const XrefItem &source) const override { return DroppedObject(source); }
    // Into a container of another parent as its first child; else right after this object.
    void Drop(XrefItem &source) override;
    // Null once the object is gone.
    DlgObject *Object() const override;
    DlgAnchor *Dialog() const override;

private:
    std::intptr_t *KeptHandle() const override;
    DlgObject *m_obj;
};

// The tree control as the operations see it. The tree owns the node records on its items.
class XrefTreeCtrl {
public:
    virtual ~XrefTreeCtrl() = default;
    // Under the parent (null: top level) after the sibling (null: first); text and images
    // come from the node.
    virtual XrefHandle InsertNode(XrefHandle parent, XrefHandle after,
                                  std::unique_ptr<XrefItem> node) = 0;
    // The item's node, the item left without one.
    virtual std::unique_ptr<XrefItem> TakeNode(XrefHandle item) = 0;
    virtual XrefItem *GetNode(XrefHandle item) const = 0;
    // The item and everything below it, in one pass (the item's siblings searched once).
    virtual void RemoveItem(XrefHandle item) = 0;
    // Everything below the item.
    virtual void RemoveChildren(XrefHandle item) = 0;
    // Null for a top-level item.
    virtual XrefHandle ParentOf(XrefHandle item) const = 0;
    virtual std::vector<XrefHandle> ChildrenOf(XrefHandle parent) const = 0;
    virtual XrefHandle Selected() const = 0;
    virtual void Select(XrefHandle item) = 0;
    virtual bool IsOpen(XrefHandle item) const = 0;
    // Opening an item that shows an expander first lets the browser make its children
    // (XrefBrowser::MakeChildren), as the user's expanding does.
    virtual void Open(XrefHandle item, bool expand) = 0;
    // Whether the item has children or shows the expander of children not made yet.
    virtual bool HasChildren(XrefHandle item) const = 0;
    // The expander shown without children; once hidden, the children alone decide.
    virtual void ShowExpander(XrefHandle item, bool shown) = 0;
    // Text and images again from the node.
    virtual void Repaint(XrefHandle item) = 0;
};

// The operations on the tree. Calls for documents without a node do nothing and return
// null or -1.
class XrefBrowser {
public:
    explicit XrefBrowser(XrefTreeCtrl &tree) : m_tree(tree) {}

    void AddDoc(XrefDocument *doc);
    void RemoveDoc(XrefDocument *doc);
    XrefDoc *SelectDoc(XrefDocument *doc);
    void ExpandDoc(XrefDocument *doc);
    void RedrawDoc(XrefDocument *doc);
    XrefHandle AddSegment(XrefDocument *doc, const std::string &name, int index,
                          std::uint16_t first_line);
    void ClearSegments(XrefDocument *doc);
    // A program's segments after a compile or an open replace the node's children; the node
    // is expanded when it has any.
    void ShowSegments(XrefDocument *doc, const std::vector<ProgSegment> &segments);
    XrefSegment *FindSegment(XrefDocument *doc, int index) const;
    XrefSegment *FindSegmentByLine(XrefDocument *doc, unsigned line) const;
    XrefSegment *SelectSegment(XrefDocument *doc, int index);
    int GetSelectedIndex(XrefDocument *doc) const;

    // Dialog documents. A real object gets a node (replacing its old one, whose children
    // move along): a root object its dialog's under the document, another object one under
    // its parent's once the parent's children are made; until then the parent only shows
    // its expander. Objects without a node under the document's are left alone.
    void AddDlgObject(XrefDocument *doc, DlgObject &obj);
    // A node as AddDlgObject makes it, but an object that has one keeps it, repainted with
    // the items made below it.
    void ShowDlgObject(XrefDocument *doc, DlgObject &obj);
    void RemoveDlgObject(XrefDocument *doc, DlgObject &obj);
    // Ancestors expanded (their children made), the node repainted.
    void RedrawDlgObject(XrefDocument *doc, DlgObject &obj);
    // Ancestors expanded (their children made), the node selected (a root object's: its
    // dialog's).
    void SelectDlgObject(XrefDocument *doc, DlgObject &obj);
    // A dialog node's children get their items, in the model's order, the first time it
    // opens; other nodes have theirs.
    void MakeChildren(XrefHandle item);
    // Every dialog node's children made, as a search through all items needs them.
    void MakeAllChildren();
    DlgAnchor *GetFirstAnchor(XrefDocument *doc) const;

    // Double click or Enter.
    void Activate(XrefHandle item);
    // Space: only an item with children.
    void ToggleExpand(XrefHandle item);
    std::vector<XrefMenuEntry> ContextMenu(XrefHandle item) const;
    void MenuCommand(XrefHandle item, int id);
    // The target's node accepts the source and does not lie in the source's own subtree.
    bool CanDrop(XrefHandle source, XrefHandle target) const;
    void Drop(XrefHandle source, XrefHandle target);
    // Deletes the item and everything below it, each node told it has no item any more; the
    // tree removes the whole subtree at once.
    void DeleteNode(XrefHandle item);
    void DeleteAll();

private:
    XrefHandle FindDoc(const XrefDocument *doc) const;
    // Whether a node made anew for the item's document would look the same and take the
    // item's place: then the item stays, and its subtree with it, its text renewed.
    bool DocNodeHolds(XrefHandle item) const;
    // The node's item in its place; a node whose children are not made shows the expander
    // when it has any.
    XrefHandle Insert(XrefHandle parent, std::unique_ptr<XrefItem> node);
    void MoveChildren(XrefHandle from, XrefHandle to);
    // Every node below the item, and the item's own, let go of its item.
    void ReleaseNodes(XrefHandle item);
    void RepaintSubtree(XrefHandle item);
    // The new item takes over the old one's children and expansion; the old one goes.
    void Replace(XrefHandle old, XrefHandle item);
    void ShowAndSelect(XrefHandle item);
    void ShowAncestors(XrefHandle item);
    // Whether the item lies below top (null: anywhere); never touches a stale handle.
    bool InSubtree(XrefHandle top, XrefHandle item) const;
    // The item the model keeps for the object (a root object: its dialog's), when it lies
    // under the document's item (another document's dialogs are not this one's).
    XrefHandle DlgItem(XrefHandle doc_item, const DlgObject &obj) const;
    // Whether a new object without a node of its own waits for its parent's node to open,
    // which shows its expander already: AddDlgObject would change nothing.
    bool WaitsForParent(const DlgObject &obj) const;
    // As DlgItem, but the children of the object's ancestors made first where they were not.
    XrefHandle MadeDlgItem(XrefHandle doc_item, const DlgObject &obj);

    XrefTreeCtrl &m_tree;
};
