// The browse tree's logic: one node record per tree item (documents and their program
// segments) and the operations that documents, the debugger and the tree's own keys and menus
// perform on it. The tree control itself is reached through XrefTreeCtrl, so that the rules
// (sorting, replacing a node with its children, lookups by index and line) run without a
// display.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A tree item; null is "no item" (and, as a parent, the top level).
using XrefHandle = void *;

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
};

// A context-menu row; id 0 is a separator.
struct XrefMenuEntry {
    int id = 0;
    std::string text;
    bool enabled = true;
    bool checked = false;
};

// The context menu's first command id.
inline constexpr int kXrefFirstMenuId = 59424;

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

private:
    XrefDocument *m_doc;
    int m_image;
    XrefHandle m_item = nullptr;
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
    // The item and everything below it.
    virtual void RemoveItem(XrefHandle item) = 0;
    // Null for a top-level item.
    virtual XrefHandle ParentOf(XrefHandle item) const = 0;
    virtual std::vector<XrefHandle> ChildrenOf(XrefHandle parent) const = 0;
    virtual XrefHandle Selected() const = 0;
    virtual void Select(XrefHandle item) = 0;
    virtual bool IsOpen(XrefHandle item) const = 0;
    virtual void Open(XrefHandle item, bool expand) = 0;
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

    // Double click or Enter.
    void Activate(XrefHandle item);
    // Space: only an item with children.
    void ToggleExpand(XrefHandle item);
    std::vector<XrefMenuEntry> ContextMenu(XrefHandle item) const;
    void MenuCommand(XrefHandle item, int id);
    // The target's node accepts the source and does not lie in the source's own subtree.
    bool CanDrop(XrefHandle source, XrefHandle target) const;
    void Drop(XrefHandle source, XrefHandle target);
    // Deletes the item, its children first, each node told it has no item any more.
    void DeleteNode(XrefHandle item);
    void DeleteAll();

private:
    XrefHandle FindDoc(const XrefDocument *doc) const;
    XrefHandle Insert(XrefHandle parent, std::unique_ptr<XrefItem> node);
    void MoveChildren(XrefHandle from, XrefHandle to);
    void ShowAndSelect(XrefHandle item);

    XrefTreeCtrl &m_tree;
};
