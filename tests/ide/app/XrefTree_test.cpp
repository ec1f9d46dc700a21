// The browse tree's rules over an in-memory tree: segment kinds, documents sorted and marked
// modified, a re-added document keeping its children, lookups by index and line, the
// context menu, drops refused inside the dragged node's own subtree, and a dialog
// document's dialog and object nodes (labels, images, placement, menus, drops).
#include "app/XrefTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <tuple>
#include <unordered_map>

#include "DlgFakes.h"
#include "FakeProgDocHost.h"

namespace {

// The tree control: items on the heap, the handle is the item's address. As the toolkit's
// tree, it keeps an item's siblings in an array: inserting after another than the last and
// removing an item search and move its siblings, which 'sibling_work' counts; removing an
// item takes its subtree along; opening an item that shows an expander calls 'expanding'
// first.
class FakeTree : public XrefTreeCtrl {
public:
    // A null parent marks a top-level item, which is listed in m_top. The node belongs to the item
    // until TakeNode moves it out. text and image are copies made at insertion and by Repaint, so
    // a change in a document or object that the browser does not pass on shows up as a stale
    // label.
    struct Item {
        Item *parent = nullptr;
        std::vector<Item *> children;
        std::unique_ptr<XrefItem> node;
        bool expanded = false;
        bool expander = false;
        std::string text;
        int image = -1;
    };

    // Inserts behind 'after', or first when it is null. Appending behind the last sibling costs
    // nothing; any other place adds the present number of siblings to sibling_work, so putting a
    // node between two others adds 2, and the first child of an empty item adds 0. Text and image
    // are read before the node is moved into the item.
    XrefHandle InsertNode(XrefHandle parent, XrefHandle after,
                          std::unique_ptr<XrefItem> node) override
    {
        auto item = std::make_unique<Item>();
        item->parent = ItemOf(parent);
        item->text = node->GetText();
        item->image = node->GetImage();
        item->node = std::move(node);
        std::vector<Item *> &siblings = Children(item->parent);
        if (after && !siblings.empty() && siblings.back() == after) {
            siblings.push_back(item.get());
        } else {
            sibling_work += siblings.size();
            // A non-null 'after' must be a child of the same parent: the position found is
            // advanced by one without a check for the end.
            siblings.insert(after ? std::find(siblings.begin(), siblings.end(), ItemOf(after)) + 1
                                  : siblings.begin(),
                            item.get());
        }
        // The raw pointer is taken first because the unique_ptr is empty after the move. It serves
        // as the map's key and as the handle given out.
        Item *made = item.get();
        m_items.emplace(made, std::move(item));
        return made;
    }
    // Ownership passes to the caller. The item stays in the tree with a null node, so it must not
    // be repainted before it is removed.
    std::unique_ptr<XrefItem> TakeNode(XrefHandle item) override
    {
        return std::move(ItemOf(item)->node);
    }
    XrefItem *GetNode(XrefHandle item) const override
    {
        return item ? ItemOf(item)->node.get() : nullptr;
    }
    // Counts the whole sibling list, the removed item included, as the cost of the search. The
    // item has to leave that list before Destroy frees it, because Destroy does not touch the
    // parent's list.
    void RemoveItem(XrefHandle handle) override
    {
        Item *item = ItemOf(handle);
        std::vector<Item *> &siblings = Children(item->parent);
        sibling_work += siblings.size();
        std::erase(siblings, item);
        Destroy(item);
    }
    // Drops all children at once and leaves sibling_work alone, so a test can tell this from
    // removing the same children one by one. The list may be walked while its items are freed, as
    // Destroy changes no parent's list; the freed pointers go with the clear at the end.
    void RemoveChildren(XrefHandle handle) override
    {
        std::vector<Item *> &children = Children(ItemOf(handle));
        for (Item *child : children)
            Destroy(child);
        children.clear();
    }
    XrefHandle ParentOf(XrefHandle item) const override { return ItemOf(item)->parent; }
    // Returns a copy that does not follow later insertions or removals. Its length is added to
    // listed, which makes repeated listing of a long child list visible to the tests. A null
    // parent lists the top level.
    std::vector<XrefHandle> ChildrenOf(XrefHandle parent) const override
    {
        const std::vector<Item *> &children = parent ? ItemOf(parent)->children : m_top;
        listed += children.size();
        return {children.begin(), children.end()};
    }
    XrefHandle Selected() const override { return m_selection; }
    // Records the selection and opens nothing. Where a test finds the ancestors of a selected item
    // open, the browser has opened them.
    void Select(XrefHandle item) override { m_selection = ItemOf(item); }
    bool IsOpen(XrefHandle item) const override { return ItemOf(item)->expanded; }
    // Opening does nothing for an item that is already open or has neither children nor an
    // expander. Otherwise 'expanding' runs before the flag is set, so the browser can make the
    // children while the item still counts as closed. Closing keeps the children and calls
    // nothing.
    void Open(XrefHandle handle, bool expand) override
    {
        Item *item = ItemOf(handle);
        if (expand && (item->expanded || !HasChildren(handle)))
            return;
        if (expand && expanding)
            expanding(handle);
        item->expanded = expand;
    }
    // A node whose children have not been made yet has only its expander to show that it can be
    // opened.
    bool HasChildren(XrefHandle item) const override
    {
        return ItemOf(item)->expander || !ItemOf(item)->children.empty();
    }
    void ShowExpander(XrefHandle item, bool shown) override { ItemOf(item)->expander = shown; }
    // Fetches text and image from the node again; the image depends on whether the item is open
    // now. The node must still be in the item.
    void Repaint(XrefHandle handle) override
    {
        Item *item = ItemOf(handle);
        item->text = item->node->GetText();
        item->image = item->expanded ? item->node->GetExpandedImage() : item->node->GetImage();
    }

    static Item *ItemOf(XrefHandle handle) { return static_cast<Item *>(handle); }
    std::vector<std::string> Texts(XrefHandle parent) const
    {
        std::vector<std::string> texts;
        for (XrefHandle child : ChildrenOf(parent))
            texts.push_back(ItemOf(child)->text);
        return texts;
    }
    std::size_t ItemCount() const { return m_items.size(); }

    std::function<void(XrefHandle)> expanding;
    std::size_t sibling_work = 0;
    mutable std::size_t listed = 0;  // children handed out by ChildrenOf

private:
    std::vector<Item *> &Children(Item *parent) { return parent ? parent->children : m_top; }
    // Frees the subtree from the leaves up. A selection inside it is cleared on the way, so
    // m_selection never points to a freed item. Erasing the map entry deletes the item and
    // therefore comes last.
    void Destroy(Item *item)
    {
        for (Item *child : item->children)
            Destroy(child);
        if (m_selection == item)
            m_selection = nullptr;
        m_items.erase(item);
    }

    // The map owns the items. m_top, the children lists and the parent pointers only refer to
    // them.
    std::unordered_map<Item *, std::unique_ptr<Item>> m_items;
    std::vector<Item *> m_top;
    Item *m_selection = nullptr;
};

// The "-" stands for a missing object in the recorded calls: "move Ok Box -" is a move into Box
// with no sibling given.
std::string NameOf(const DlgObject *obj)
{
    return obj ? obj->name : "-";
}

// The dialog views as the nodes see them: each request recorded; a move is carried out in
// the model and handed to 'moved', as the dialog view re-adds the moved node.
class RecordingViews : public XrefDlgViews {
public:
    void SelectObject(DlgObject &obj) override { calls.push_back("select " + obj.name); }
    void DeleteObject(DlgObject &obj) override { calls.push_back("delete " + obj.name); }
    void ToggleVisible(DlgObject &obj) override { calls.push_back("visible " + obj.name); }
    void ShowProperties(DlgObject &obj) override { calls.push_back("properties " + obj.name); }
    void ShowPalette(DlgAnchor &dialog) override
    {
        calls.push_back("palette " + NameOf(dialog.root_obj));
    }
    // The request is recorded even if nothing comes of it. With an empty 'moved' the model stays
    // untouched, since the condition is tested from the left, and 'moved' is called only when
    // MoveInTree reports success.
    void MoveObject(DlgObject &obj, DlgObject *new_parent, DlgObject *sibling) override
    {
        calls.push_back("move " + obj.name + " " + NameOf(new_parent) + " " + NameOf(sibling));
        if (moved && obj.MoveInTree(new_parent, sibling))
            moved(obj);
    }

    std::vector<std::string> calls;
    std::function<void(DlgObject &)> moved;
};

// The tests change the title and the modified flag directly. The tree learns of it only when the
// browser is told through AddDoc or RedrawDoc. Requests from the nodes are counted or recorded for
// the checks.
class FakeDoc : public XrefDocument {
public:
    explicit FakeDoc(std::string title, int image = 1) : title(std::move(title)), image(image) {}
    std::string XrefTitle() const override { return title; }
    bool XrefModified() const override { return modified; }
    int XrefImage() const override { return image; }
    void XrefActivate() override { ++activated; }
    void XrefGoToLine(std::uint16_t prog_line) override { went_to.push_back(prog_line); }
    void XrefClose() override { ++closed; }
    XrefDlgViews *XrefDialogViews() override { return &views; }

    std::string title;
    int image;
    bool modified = false;
    int activated = 0;
    int closed = 0;
    std::vector<std::uint16_t> went_to;
    RecordingViews views;
};

// A node that can be dragged anywhere that accepts any node: the tree's own check alone
// keeps it out of its subtree.
class DraggableNode : public XrefItem {
public:
    explicit DraggableNode(XrefDocument *doc) : XrefItem(doc, 11) {}
    int Identify() const override { return KindDlgObject; }
    std::string GetText() const override { return "object"; }
    void Activate() override {}
    std::string GetActivateText() const override { return "Selec&t"; }
    bool CanDrag() const override { return true; }
    bool CanDrop(const XrefItem &) const override { return true; }
    void Drop(XrefItem &) override { ++dropped; }
    int dropped = 0;
};

// The fake tree with the browser on it, which makes a node's children when it opens.
struct BrowsedTree {
    BrowsedTree()
    {
        // The hook captures this, so the structure must stay where it was built; a copy or a move
        // would leave the hook pointing at the old one.
        m_tree.expanding = [this](XrefHandle item) { m_browser.MakeChildren(item); };
    }
    // Searches the top level by the document's identity, not its title, so it still finds the node
    // after a rename. The result is null for a document without a node.
    XrefHandle DocItem(const FakeDoc &doc) const
    {
        for (XrefHandle item : m_tree.ChildrenOf(nullptr))
            if (m_tree.GetNode(item)->Document() == &doc)
                return item;
        return nullptr;
    }

    // Declared before m_browser, which is constructed from it, and so also destroyed after it.
    FakeTree m_tree;
    XrefBrowser m_browser{m_tree};
};

class XrefTreeTest : public ::testing::Test, protected BrowsedTree {};

TEST(XrefSegmentTest, NameGivesKindTextAndBackTheName)
{
    FakeDoc doc("a.prog");
    struct Case {
        const char *name;
        int image;
        const char *text;
        const char *back;
    };
    // The recognised prefixes are four characters wide: "SUB ", "FN$ " and "FN" with two blanks.
    // Hence "FN  X" is a function with image 4, while "FN X" with one blank stays plain text with
    // image 2. The letter case of "sub calc" does not matter, but GetName gives the prefix back in
    // capitals, and the two blanks after FN become one.
    for (const Case &c : {Case{"SUB Calc", 3, "Calc", "SUB Calc"}, Case{"FN  X", 4, "X", "FN X"},
                          Case{"FN$ X", 5, "X", "FN$ X"}, Case{"main", 2, "main", "main"},
                          Case{"sub calc", 3, "calc", "SUB calc"}, Case{"FN", 2, "FN", "FN"},
                          Case{"FN X", 2, "FN X", "FN X"}}) {
        const XrefSegment segment(&doc, c.name, 2, 100);
        EXPECT_EQ(segment.Identify(), XrefItem::KindSegment);
        EXPECT_EQ(segment.GetImage(), c.image) << c.name;
        EXPECT_EQ(segment.GetText(), c.text) << c.name;
        EXPECT_EQ(segment.GetName(), c.back) << c.name;
    }
}

TEST_F(XrefTreeTest, CompiledProgramListsItsSegmentsAndFindsThemByLine)
{
    FakeProgDocHost host;
    ProgDocCore core(host);
    SetLines(core, CfgFileMode_BinaryPROGv6,
             {"CALL Calc", "PRINT FNX$", "STOP", "SUB Calc", "PRINT 1", "PRINT 2", "SUBEND",
              "DEF FNX$", "RETURN \"x\"", "FNEND"});
    ASSERT_TRUE(core.Compile(false)) << ::testing::PrintToString(host.build);

    FakeDoc doc("calc.prog");
    m_browser.AddDoc(&doc);
    m_browser.ShowSegments(&doc, core.Segments());
    const XrefHandle item = DocItem(doc);
    // The entries follow the order of the program: the lines before the first SUB are "main", and
    // FNX$ appears as "X", its kind being told by the image (5) alone.
    EXPECT_EQ(m_tree.Texts(item), (std::vector<std::string>{"main", "Calc", "X"}));
    std::vector<int> images;
    for (XrefHandle child : m_tree.ChildrenOf(item))
        images.push_back(m_tree.GetNode(child)->GetImage());
    EXPECT_EQ(images, (std::vector<int>{2, 3, 5}));
    EXPECT_TRUE(m_tree.IsOpen(item));

    // Lines 40..70 are Calc's ("PRINT 2" is line 60).
    XrefSegment *calc = m_browser.FindSegmentByLine(&doc, 60);
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->GetName(), "SUB Calc");
    // The index comes from the compile, so the test reads it from the node instead of assuming a
    // number, and then looks the same node up by it.
    EXPECT_EQ(m_browser.FindSegment(&doc, calc->SegmentIndex()), calc);
    EXPECT_EQ(m_browser.FindSegmentByLine(&doc, 10)->GetText(), "main");
    EXPECT_EQ(m_browser.FindSegmentByLine(&doc, 65535)->GetText(), "X");

    // A second compile replaces the children instead of adding to them.
    m_browser.ShowSegments(&doc, core.Segments());
    EXPECT_EQ(m_tree.ChildrenOf(item).size(), 3u);
}

TEST_F(XrefTreeTest, LineBeforeTheFirstSegmentFindsNothing)
{
    FakeDoc doc("a.prog");
    m_browser.AddDoc(&doc);
    m_browser.AddSegment(&doc, "main", 1, 100);
    m_browser.AddSegment(&doc, "SUB A", 2, 200);
    EXPECT_EQ(m_browser.FindSegmentByLine(&doc, 99), nullptr);
    EXPECT_EQ(m_browser.FindSegmentByLine(&doc, 200)->GetText(), "A");
    EXPECT_EQ(m_browser.FindSegment(&doc, 3), nullptr);
}

TEST_F(XrefTreeTest, DocumentsSortAndShowTheirModifiedMark)
{
    FakeDoc b("b.prog"), a("a.prog"), upper("B2.prog"), untitled("");
    for (FakeDoc *doc : {&b, &a, &upper, &untitled})
        m_browser.AddDoc(doc);
    // With case ignored, "b.prog" comes before "B2.prog" because '.' sorts before '2'. A plain
    // byte comparison would put "B2.prog" first of all, since capitals come before small letters.
    EXPECT_EQ(m_tree.Texts(nullptr), (std::vector<std::string>{"a.prog", "b.prog", "B2.prog"}))
        << "no node for an empty title; case does not decide the order";
    // AddDoc selects the node it adds. The untitled document came last but got no node, so the
    // selection stays on the one before it.
    EXPECT_EQ(m_tree.Selected(), DocItem(upper));

    // Changing the flag alone leaves the label as it is; RedrawDoc has to fetch it again, both to
    // add the mark and to take it away.
    a.modified = true;
    m_browser.RedrawDoc(&a);
    EXPECT_EQ(m_tree.Texts(nullptr).front(), "a.prog *");
    a.modified = false;
    m_browser.RedrawDoc(&a);
    EXPECT_EQ(m_tree.Texts(nullptr).front(), "a.prog");

    m_browser.RemoveDoc(&b);
    EXPECT_EQ(m_tree.Texts(nullptr), (std::vector<std::string>{"a.prog", "B2.prog"}));
}

TEST_F(XrefTreeTest, ReAddingADocumentKeepsItsChildrenAndExpansion)
{
    FakeDoc doc("m.prog"), other("n.prog");
    m_browser.AddDoc(&doc);
    m_browser.AddDoc(&other);
    m_browser.AddSegment(&doc, "main", 1, 10);
    m_browser.AddSegment(&doc, "SUB Calc", 2, 40);
    m_browser.ExpandDoc(&doc);

    doc.title = "z.prog";  // saved under another name
    // "z.prog" belongs behind "n.prog", so the node has to change its place. The checks below
    // cover what must come along: the children in their order, the open state, the selection and
    // each node's own handle.
    m_browser.AddDoc(&doc);
    EXPECT_EQ(m_tree.Texts(nullptr), (std::vector<std::string>{"n.prog", "z.prog"}));
    const XrefHandle item = DocItem(doc);
    EXPECT_EQ(m_tree.Texts(item), (std::vector<std::string>{"main", "Calc"}));
    EXPECT_TRUE(m_tree.IsOpen(item));
    EXPECT_EQ(m_tree.Selected(), item);
    // Four items are two documents and two segments; a leftover of the move would raise the count.
    EXPECT_EQ(m_tree.ItemCount(), 4u) << "the old items are gone";
    XrefSegment *calc = m_browser.FindSegment(&doc, 2);
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(m_tree.ParentOf(calc->Handle()), item) << "the moved node knows its new item";
}

// Opening a large file sets the document's path more than once: a title that leaves the node
// where it is keeps the item, and its subtree is not rebuilt.
TEST_F(XrefTreeTest, ReAddingADocumentInItsPlaceKeepsItsItem)
{
    struct Case {
        const char *title;
        bool keeps_item;
        std::vector<std::string> order;
    };
    // The neighbours are a.prog and z.prog. "B.prog" still falls between them when case is
    // ignored, so the item stays. "0.prog" sorts before a.prog and "zz.prog" after z.prog ('.' is
    // less than 'z'), so those two need a new place and get a new item.
    const Case cases[] = {
        {"m.prog", true, {"a.prog", "m.prog", "z.prog"}},
        {"B.prog", true, {"a.prog", "B.prog", "z.prog"}},
        {"0.prog", false, {"0.prog", "a.prog", "z.prog"}},
        {"zz.prog", false, {"a.prog", "z.prog", "zz.prog"}},
    };
    for (const Case &c : cases) {
        FakeDoc first("a.prog"), doc("m.prog"), last("z.prog");
        for (FakeDoc *each : {&first, &doc, &last})
            m_browser.AddDoc(each);
        m_browser.AddSegment(&doc, "main", 1, 10);
        const XrefHandle item = DocItem(doc);

        doc.title = c.title;
        m_browser.AddDoc(&doc);
        EXPECT_EQ(DocItem(doc) == item, c.keeps_item) << c.title;
        EXPECT_EQ(m_tree.Texts(nullptr), c.order) << c.title;
        EXPECT_EQ(m_tree.Texts(DocItem(doc)), (std::vector<std::string>{"main"})) << c.title;
        EXPECT_EQ(m_tree.Selected(), DocItem(doc)) << c.title;
        EXPECT_EQ(m_tree.ItemCount(), 4u) << c.title;
        // The documents are locals of this round and the nodes point to them, so the tree has to
        // be emptied before they go out of scope. It also lets the next round begin with an item
        // count of 0.
        m_browser.DeleteAll();
    }
}

TEST_F(XrefTreeTest, SelectingSegmentsAndDocuments)
{
    FakeDoc doc("a.prog"), none("none.prog");
    m_browser.AddDoc(&doc);
    m_browser.AddSegment(&doc, "main", 1, 10);
    m_browser.AddSegment(&doc, "SUB Calc", 2, 40);

    XrefSegment *calc = m_browser.SelectSegment(&doc, 2);
    ASSERT_NE(calc, nullptr);
    EXPECT_TRUE(m_tree.IsOpen(DocItem(doc))) << "the ancestors are opened";
    EXPECT_EQ(m_tree.Selected(), calc->Handle());
    // The result is the zero-based place among the document's children, not the segment index:
    // Calc was added with index 2 and is the second child, hence 1.
    EXPECT_EQ(m_browser.GetSelectedIndex(&doc), 1);
    EXPECT_EQ(m_browser.SelectDoc(&doc)->Handle(), DocItem(doc));
    EXPECT_EQ(m_tree.Selected(), calc->Handle()) << "a selected child stays selected";

    // The title is unchanged, so the node keeps its place, but adding it again moves the selection
    // from Calc to the document, which is no child and gives -1.
    m_browser.AddDoc(&doc);
    EXPECT_EQ(m_browser.GetSelectedIndex(&doc), -1) << "the document itself is selected";
    EXPECT_EQ(m_browser.SelectSegment(&doc, 9), nullptr);
    EXPECT_EQ(m_browser.SelectDoc(&none), nullptr);
    EXPECT_EQ(m_browser.GetSelectedIndex(&none), -1);

    // Removes the children only. The document's own node stays, and it is closed because nothing
    // is left to show below it.
    m_browser.ClearSegments(&doc);
    EXPECT_TRUE(m_tree.ChildrenOf(DocItem(doc)).empty());
    EXPECT_FALSE(m_tree.IsOpen(DocItem(doc)));
}

TEST_F(XrefTreeTest, ContextMenuOffersTheNodesCommands)
{
    FakeDoc doc("a.prog");
    m_browser.AddDoc(&doc);
    const XrefHandle item = DocItem(doc);
    const XrefHandle segment = m_browser.AddSegment(&doc, "SUB Calc", 2, 40);
    const int c = kXrefFirstMenuId;

    // The activation row has the node's text; the others show their command's (Collapse
    // for Expand while the node is open).
    using Row = std::tuple<int, std::string, bool>;
    // Asks for the menu anew at each call, so the rows show the state of the node at that moment.
    const auto rows = [&](XrefHandle of) {
        std::vector<Row> out;
        for (const XrefMenuEntry &entry : m_browser.ContextMenu(of))
            out.emplace_back(entry.id, entry.text, entry.undoes);
        return out;
    };
    // The commands are c to activate, c + 1 to expand and c + 2 to close. The row with id 0 and no
    // text only stands between them and carries no command. A segment without children offers
    // nothing but its activation.
    EXPECT_EQ(
        rows(item),
        (std::vector<Row>{
            {c, "Ac&tivate", false}, {c + 1, "", false}, {0, "", false}, {c + 2, "", false}}));
    EXPECT_EQ(rows(segment), (std::vector<Row>{{c, "Go &To", false}}));
    // The toolkit takes no menu id from 32767 on.
    for (const auto &[id, text, undoes] : rows(item))
        EXPECT_LT(id, SHRT_MAX) << text;

    m_browser.MenuCommand(item, c + 1);
    EXPECT_TRUE(std::get<2>(rows(item)[1])) << "Collapse for an open node";
    // Activating a segment sends its document to the segment's first line, 40, instead of raising
    // the document's own activation count.
    m_browser.MenuCommand(segment, c);
    EXPECT_EQ(doc.went_to, (std::vector<std::uint16_t>{40}));
    m_browser.MenuCommand(item, c + 2);
    EXPECT_EQ(doc.closed, 1);
    m_browser.Activate(item);
    EXPECT_EQ(doc.activated, 1);

    m_browser.ToggleExpand(segment);
    EXPECT_FALSE(m_tree.IsOpen(segment)) << "a node without children does not open";
    // The item has been open since the expand command above, so toggling closes it.
    m_browser.ToggleExpand(item);
    EXPECT_FALSE(m_tree.IsOpen(item));
}

TEST_F(XrefTreeTest, DropIsRefusedInsideTheSourcesSubtree)
{
    FakeDoc doc("a.dlg", 6);
    m_browser.AddDoc(&doc);
    const XrefHandle top = DocItem(doc);
    // Builds top > source > child > grandchild, with sibling next to source. The nodes go straight
    // into the tree, past the browser, because only the check on the ancestors of the drop target
    // matters here; the nodes themselves accept everything.
    const XrefHandle source =
        m_tree.InsertNode(top, nullptr, std::make_unique<DraggableNode>(&doc));
    const XrefHandle child =
        m_tree.InsertNode(source, nullptr, std::make_unique<DraggableNode>(&doc));
    const XrefHandle grandchild =
        m_tree.InsertNode(child, nullptr, std::make_unique<DraggableNode>(&doc));
    const XrefHandle sibling =
        m_tree.InsertNode(top, source, std::make_unique<DraggableNode>(&doc));

    EXPECT_FALSE(m_browser.CanDrop(source, source));
    EXPECT_FALSE(m_browser.CanDrop(source, child));
    EXPECT_FALSE(m_browser.CanDrop(source, grandchild));
    EXPECT_TRUE(m_browser.CanDrop(source, sibling));
    EXPECT_TRUE(m_browser.CanDrop(grandchild, source)) << "moving up is fine";
    EXPECT_FALSE(m_browser.CanDrop(top, sibling)) << "a document is not dragged";

    // CanDrop is not called first here: Drop has to make the same check itself, so the refused
    // target must not be reached.
    m_browser.Drop(source, grandchild);
    EXPECT_EQ(static_cast<DraggableNode *>(m_tree.GetNode(grandchild))->dropped, 0);
    m_browser.Drop(source, sibling);
    EXPECT_EQ(static_cast<DraggableNode *>(m_tree.GetNode(sibling))->dropped, 1);

    m_browser.DeleteAll();
    EXPECT_EQ(m_tree.ItemCount(), 0u);
}

// A dialog document with the dialogs Main (Ok, Box with Inner, Cancel) and Other (Far) in
// the browse tree.
struct DialogScene : BrowsedTree {
    // The document needs its node before objects are announced to it. 'moved' plays the part of
    // the dialog view after a move: it adds the object again at its new place and selects it. It
    // captures this, so a scene must not be copied or moved.
    DialogScene()
    {
        m_browser.AddDoc(&m_doc);
        m_doc.views.moved = [this](DlgObject &obj) {
            m_browser.AddDlgObject(&m_doc, obj);
            m_browser.SelectDlgObject(&m_doc, obj);
        };
    }

    // As the model announces a subtree: the object, then its children (added, or shown as
    // after a load).
    using Announce = void (XrefBrowser::*)(XrefDocument *, DlgObject &);
    // The parent is announced before its children because an object gets no item while its parent
    // has none. The recursion reaches every object of the subtree, also below a node whose
    // children are still waiting to be made.
    void AddTree(DlgObject &obj, Announce announce = &XrefBrowser::AddDlgObject)
    {
        (m_browser.*announce)(&m_doc, obj);
        for (DlgObject *child = obj.GetHead(); child; child = child->next)
            AddTree(*child, announce);
    }
    void AddAll(Announce announce = &XrefBrowser::AddDlgObject)
    {
        for (DlgAnchor *dialog = m_model.root.head; dialog; dialog = dialog->next)
            AddTree(*dialog->root_obj, announce);
    }
    // As a load announces the objects before the document shows its dialogs.
    void Load()
    {
        AddAll();
        for (DlgAnchor *dialog = m_model.root.head; dialog; dialog = dialog->next)
            m_browser.ShowDlgObject(&m_doc, *dialog->root_obj);
    }
    // Every node opened from the top down, as a user expands each in turn.
    void OpenAll()
    {
        // Opens an item before listing it, since the children are made by that very opening;
        // listing first would miss them and end the walk at the dialogs.
        const std::function<void(XrefHandle)> open = [&](XrefHandle item) {
            m_tree.Open(item, true);
            for (XrefHandle child : m_tree.ChildrenOf(item))
                open(child);
        };
        open(DocItem(m_doc));
    }
    // The node's item as the model keeps it (a root object: its dialog's).
    static XrefHandle Item(const DlgObject &obj)
    {
        // The model keeps the handle as an integer with 0 for none, so a null result means that
        // the object has no item. A root object has no node of its own: its handle is the
        // dialog's.
        return reinterpret_cast<XrefHandle>(obj.IsRootObject() ? obj.anchor->xref_item
                                                               : obj.xref_item);
    }
    // Every item below the document as "<depth blanks><text>|<image>".
    std::vector<std::string> Outline() const
    {
        // Dialogs stand at depth 0. Text and image are the tree's own copies, not fresh answers of
        // the nodes, so an item that was not repainted shows here.
        std::vector<std::string> lines;
        const std::function<void(XrefHandle, int)> walk = [&](XrefHandle parent, int depth) {
            for (XrefHandle child : m_tree.ChildrenOf(parent)) {
                const FakeTree::Item &item = *FakeTree::ItemOf(child);
                lines.push_back(std::string(depth, ' ') + item.text + "|" +
                                std::to_string(item.image));
                walk(child, depth + 1);
            }
        };
        walk(DocItem(m_doc), 0);
        return lines;
    }
    std::vector<std::string> Dialogs() const { return m_tree.Texts(DocItem(m_doc)); }
    // Each dialog's items against the model: a node whose children are made has one item
    // per real child, in order, kept by the child; one whose children wait has no items,
    // shows the expander when it has a real child, and its objects keep no item.
    void ExpectItemsFollowTheModel(const std::string &label) const
    {
        for (const DlgAnchor *dialog = m_model.root.head; dialog; dialog = dialog->next)
            ExpectItemsFollow(*dialog->root_obj, label);
    }
    void ExpectItemsFollow(const DlgObject &obj, const std::string &label) const
    {
        const XrefHandle item = Item(obj);
        // A failed ASSERT returns from this call only, so the other dialogs and objects are still
        // checked.
        ASSERT_NE(item, nullptr) << label << ": " << obj.name;
        // Objects without F_REAL get no node and are left out of the comparison.
        std::vector<const DlgObject *> real;
        for (const DlgObject *child = obj.GetHead(); child; child = child->next)
            if (child->Test(DlgObject::F_REAL))
                real.push_back(child);
        if (!m_tree.GetNode(item)->ChildrenMade()) {
            EXPECT_TRUE(m_tree.ChildrenOf(item).empty()) << label << ": " << obj.name;
            EXPECT_EQ(m_tree.HasChildren(item), !real.empty()) << label << ": " << obj.name;
            for (const DlgObject *child : real)
                EXPECT_EQ(child->xref_item, 0) << label << ": " << child->name;
            return;
        }
        std::vector<XrefHandle> want;
        for (const DlgObject *child : real)
            want.push_back(Item(*child));
        // Comparing the handles checks number, order and identity at once: an item that the model
        // does not know, or a handle left from an earlier item, makes the lists differ.
        EXPECT_EQ(m_tree.ChildrenOf(item), want) << label << ": " << obj.name;
        for (const DlgObject *child : real) {
            EXPECT_EQ(m_tree.GetNode(Item(*child))->GetText(), child->name) << label;
            ExpectItemsFollow(*child, label);
        }
    }

    FakeDoc m_doc{"a.dlg", 6};
    // The model has to come before the references below, which are bound to what its calls return.
    // Members are initialised in the order of declaration, and that order also makes the siblings
    // Ok, Box, Cancel, which the tests rely on.
    dlgfake::Model m_model;
    DlgAnchor &m_main = m_model.NewDialog("Main", {0, 0, 200, 100});
    DlgObject &m_ok = m_model.NewChild(*m_main.root_obj, "Ok", {});
    DlgObject &m_box = m_model.NewChild(*m_main.root_obj, "Box", {}, true);
    DlgObject &m_inner = m_model.NewChild(m_box, "Inner", {});
    DlgObject &m_cancel = m_model.NewChild(*m_main.root_obj, "Cancel", {});
    DlgAnchor &m_other = m_model.NewDialog("Other", {0, 0, 100, 50});
    DlgObject &m_far = m_model.NewChild(*m_other.root_obj, "Far", {});
};

class XrefDialogTest : public ::testing::Test, protected DialogScene {};

TEST_F(XrefDialogTest, NodesShowNamesAndImagesByKindAndVisibility)
{
    m_inner.flags &= ~DlgObject::F_VISIBLE;
    AddAll();
    EXPECT_EQ(Outline(), (std::vector<std::string>{"Main|7", "Other|7"}))
        << "the objects' items wait until their dialog opens";
    OpenAll();
    // The images come in pairs for visible and hidden: 7 and 8 for a dialog, 9 and 10 for Box, 11
    // and 12 for the other objects. Inner was hidden before it was added and so shows 12.
    EXPECT_EQ(Outline(), (std::vector<std::string>{"Main|7", " Ok|11", " Box|9", "  Inner|12",
                                                   " Cancel|11", "Other|7", " Far|11"}));

    // A visibility change shows once the node is redrawn, its ancestors opened.
    m_tree.Open(Item(*m_main.root_obj), false);
    m_main.root_obj->flags &= ~DlgObject::F_VISIBLE;
    m_box.flags &= ~DlgObject::F_VISIBLE;
    m_browser.RedrawDlgObject(&m_doc, *m_main.root_obj);
    m_browser.RedrawDlgObject(&m_doc, m_box);
    EXPECT_EQ(Outline()[0], "Main|8");
    EXPECT_EQ(Outline()[2], " Box|10");
    EXPECT_TRUE(m_tree.IsOpen(Item(*m_main.root_obj)));

    auto *empty = new DlgAnchor(m_model.root);
    // This node is never put into the tree, so the label and the image of a dialog that has only
    // just been made come from the node alone.
    const XrefDlgAnchor untitled(&m_doc, *empty);
    EXPECT_EQ(untitled.GetText(), "Untitled");
    EXPECT_EQ(untitled.GetImage(), 8);
    EXPECT_EQ(untitled.Identify(), XrefItem::KindDlgAnchor);
    EXPECT_EQ(XrefDlgObject(&m_doc, m_ok).Identify(), XrefItem::KindDlgObject);
}

TEST_F(XrefDialogTest, DialogsAndObjectsTakeTheirPlacesWhateverTheOrderOfAdding)
{
    DlgAnchor &second = m_model.NewDialog("Second", {});
    // The model's order is Main, Other, Second, Last. The flag puts Second behind the dialogs
    // without it, so the tree has to show Main, Other, Last, Second.
    second.root_obj->flags |= DlgObject::F_SECROOT;
    m_model.NewDialog("Last", {});
    // root.tail is the anchor of "Last" because that dialog was made just before; adding a dialog
    // in between would change what the name stands for.
    const std::map<std::string, DlgObject *> objects = {{"Main", m_main.root_obj},
                                                        {"Other", m_other.root_obj},
                                                        {"Second", second.root_obj},
                                                        {"Last", m_model.root.tail->root_obj},
                                                        {"Ok", &m_ok},
                                                        {"Box", &m_box},
                                                        {"Cancel", &m_cancel}};
    struct Case {
        std::vector<const char *> order;
        std::vector<std::string> dialogs;
        std::vector<std::string> main_children;
    };
    // In the first case Cancel arrives before its siblings, so Ok has to go in front of it and Box
    // between the two. The last case never adds Other, so Last follows Main directly.
    const Case cases[] = {
        {{"Last", "Other", "Second", "Main", "Cancel", "Ok", "Box"},
         {"Main", "Other", "Last", "Second"},
         {"Ok", "Box", "Cancel"}},
        {{"Second", "Main", "Last", "Other", "Box", "Cancel", "Ok"},
         {"Main", "Other", "Last", "Second"},
         {"Ok", "Box", "Cancel"}},
        // Only dialogs with an item count as predecessors; secondary roots never do.
        {{"Second", "Last", "Main"}, {"Main", "Last", "Second"}, {}},
    };
    // The objects come into Main's items once they are made: opened, its objects' items
    // taken away, and then added in the case's order.
    const auto main_opened = [&] {
        // Returns while Main has no item yet or is already open, which lets the loop call it after
        // every addition, at whichever step Main arrives. Opening makes the items of all three
        // objects; they are taken away again so that the case's own order of adding is what gets
        // tested.
        if (!Item(*m_main.root_obj) || m_tree.IsOpen(Item(*m_main.root_obj)))
            return;
        m_tree.Open(Item(*m_main.root_obj), true);
        for (const char *name : {"Ok", "Box", "Cancel"})
            m_browser.RemoveDlgObject(&m_doc, *objects.at(name));
    };
    for (const Case &c : cases) {
        // Empties the document's node, so no dialog of the case before can serve as a predecessor.
        m_browser.ClearSegments(&m_doc);
        for (const char *name : c.order) {
            m_browser.AddDlgObject(&m_doc, *objects.at(name));
            main_opened();
        }
        EXPECT_EQ(Dialogs(), c.dialogs) << c.order.front();
        EXPECT_EQ(m_tree.Texts(Item(*m_main.root_obj)), c.main_children) << c.order.front();
    }

    // An object without a real predecessor goes after the nearest one with an item.
    m_browser.ClearSegments(&m_doc);
    // Without F_REAL Box gets no item. Cancel is added first, so Ok must find its place in front
    // of it, and Box, added between the two, must leave no trace. Inner then has a parent without
    // a node.
    m_box.flags &= ~DlgObject::F_REAL;
    m_browser.AddDlgObject(&m_doc, *m_main.root_obj);
    main_opened();
    for (DlgObject *obj : {&m_cancel, &m_box, &m_ok})
        m_browser.AddDlgObject(&m_doc, *obj);
    EXPECT_EQ(m_tree.Texts(Item(*m_main.root_obj)), (std::vector<std::string>{"Ok", "Cancel"}));
    m_browser.AddDlgObject(&m_doc, m_inner);
    EXPECT_EQ(m_inner.xref_item, 0) << "no node without the parent's";
}

TEST_F(XrefDialogTest, ReAddingAnObjectKeepsItsSubtreeAndTheModelsHandles)
{
    AddAll();
    OpenAll();
    const std::vector<std::string> before = Outline();
    const std::size_t items = m_tree.ItemCount();
    m_tree.Open(Item(m_box), true);
    const XrefHandle old_box = Item(m_box);

    // Box is added again first and then Main above it, so Inner's item is carried along twice and
    // its handle has to be right after both.
    m_browser.AddDlgObject(&m_doc, m_box);
    m_browser.AddDlgObject(&m_doc, *m_main.root_obj);
    EXPECT_EQ(Outline(), before);
    EXPECT_EQ(m_tree.ItemCount(), items) << "the old items are gone";
    // Adding the object again has made a new item although its place is the same. The model's
    // handles of Box and of Inner below it must follow, as an old one would name a freed item.
    EXPECT_NE(Item(m_box), old_box);
    EXPECT_TRUE(m_tree.IsOpen(Item(m_box)));
    EXPECT_EQ(m_tree.ParentOf(Item(m_inner)), Item(m_box));
    EXPECT_EQ(m_tree.ParentOf(Item(m_box)), Item(*m_main.root_obj));
    EXPECT_EQ(m_tree.GetNode(Item(m_inner))->GetText(), "Inner");
    EXPECT_EQ(m_browser.GetFirstAnchor(&m_doc), &m_main);

    m_browser.SelectDlgObject(&m_doc, m_inner);
    EXPECT_EQ(m_tree.Selected(), Item(m_inner));
    m_browser.SelectDlgObject(&m_doc, *m_other.root_obj);
    EXPECT_EQ(m_tree.Selected(), Item(*m_other.root_obj));

    // Handles are kept in the model, not per document, so a removal has to check that the object
    // belongs to the document it was asked for.
    FakeDoc second("b.dlg", 6);
    m_browser.AddDoc(&second);
    m_browser.RemoveDlgObject(&second, m_ok);
    EXPECT_EQ(m_tree.ParentOf(Item(m_ok)), Item(*m_main.root_obj))
        << "another document's object is left alone";

    // Removing a dialog takes the whole subtree, and each handle in it must go back to 0;
    // otherwise a later addition or lookup would take the leftover for a live item.
    m_browser.RemoveDlgObject(&m_doc, *m_main.root_obj);
    EXPECT_EQ(Dialogs(), (std::vector<std::string>{"Other"}));
    for (const DlgObject *obj : {&m_ok, &m_box, &m_inner})
        EXPECT_EQ(obj->xref_item, 0) << obj->name;
    EXPECT_EQ(m_main.xref_item, 0);
    EXPECT_EQ(m_browser.GetFirstAnchor(&m_doc), &m_other);

    // Covers both ways to an item: opening Main makes its children from the model, and the direct
    // addition afterwards names Ok itself. Neither may give it a node.
    m_ok.flags &= ~DlgObject::F_REAL;
    m_browser.AddDlgObject(&m_doc, *m_main.root_obj);
    m_tree.Open(Item(*m_main.root_obj), true);
    m_browser.AddDlgObject(&m_doc, m_ok);
    EXPECT_EQ(m_tree.Texts(Item(*m_main.root_obj)), (std::vector<std::string>{"Box", "Cancel"}))
        << "an object that is not real gets no node";
}

// Showing the document's dialogs after a load keeps the nodes the load made (their texts and
// images, and those of the items made below them, brought up to date) and adds the ones it
// could not.
TEST_F(XrefDialogTest, ShowingDialogsKeepsTheirNodesAndAddsTheMissing)
{
    // Only Main is announced, which leaves Other as the missing one. Opening Main and Box makes
    // all items below them, so the count taken next is 6: the document, Main, Ok, Box, Inner and
    // Cancel.
    m_browser.AddDlgObject(&m_doc, *m_main.root_obj);
    m_tree.Open(Item(*m_main.root_obj), true);
    m_tree.Open(Item(m_box), true);
    const std::size_t items = m_tree.ItemCount();
    const XrefHandle main = Item(*m_main.root_obj);
    const XrefHandle box = Item(m_box);
    // Name and flag change in the model without a word to the tree. Showing Main has to bring Box
    // up to date although only the root object is passed.
    m_box.name = "Frame";
    m_box.flags &= ~DlgObject::F_VISIBLE;

    for (DlgAnchor *dialog : {&m_main, &m_other})
        m_browser.ShowDlgObject(&m_doc, *dialog->root_obj);
    // Equal handles show that the items were kept and not made again, which the outline alone
    // could not tell.
    EXPECT_EQ(Item(*m_main.root_obj), main);
    EXPECT_EQ(Item(m_box), box);
    EXPECT_EQ(m_tree.ItemCount(), items + 1) << "Other added, Far waiting";
    EXPECT_EQ(Outline(), (std::vector<std::string>{"Main|7", " Ok|11", " Frame|10", "  Inner|11",
                                                   " Cancel|11", "Other|7"}));
    ExpectItemsFollowTheModel("shown");
}

// Each way an object reaches the tree, on a dialog whose node was never opened and on one
// the user opened: what shows after it, and the items that follow the model, before and
// after the user opens every node.
TEST(XrefDialogLazyTest, ObjectsReachTheTreeWhetherTheirDialogWasOpenedOrNot)
{
    using Lines = std::vector<std::string>;
    const Lines closed = {"Main|7", "Other|7"};
    // Opening Main makes its direct children only. Inner and Far stay out because Box and Other
    // have not been opened.
    const Lines opened = {"Main|7", " Ok|11", " Box|9", " Cancel|11", "Other|7"};
    const Lines inner_shown = {"Main|7", " Ok|11", " Box|9", "  Inner|11", " Cancel|11", "Other|7"};
    // The model unlinks a deleted object and keeps it for an undo.
    const auto remove_box = [](DialogScene &s) {
        s.m_browser.RemoveDlgObject(&s.m_doc, s.m_box);
        s.m_box.Unlink();
    };
    struct Case {
        const char *way;
        std::function<void(DialogScene &)> act;
        Lines never_opened;  // what shows after it when Main was never opened
        Lines was_opened;    // and when the user had opened Main
        const char *selected = nullptr;
    };
    const Case cases[] = {
        {"load", [](DialogScene &) {}, closed, opened},
        {"add from the palette",
         [](DialogScene &s) { s.AddTree(s.m_model.NewChild(*s.m_main.root_obj, "New", {})); },
         closed,
         {"Main|7", " Ok|11", " Box|9", " Cancel|11", " New|11", "Other|7"}},
        {"paste into a box never opened",
         [](DialogScene &s) { s.AddTree(s.m_model.NewChild(s.m_box, "Pasted", {})); }, closed,
         opened},
        {"select in the editor",
         [](DialogScene &s) { s.m_browser.SelectDlgObject(&s.m_doc, s.m_inner); }, inner_shown,
         inner_shown, "Inner"},
        {"rename",
         [](DialogScene &s) {
             // The redraw opens the ancestors of the renamed object, so Main's children show
             // afterwards even if it was never opened; both expected outlines are therefore the
             // same.
             s.m_ok.name = "Yes";
             s.m_browser.RedrawDlgObject(&s.m_doc, s.m_ok);
         },
         {"Main|7", " Yes|11", " Box|9", " Cancel|11", "Other|7"},
         {"Main|7", " Yes|11", " Box|9", " Cancel|11", "Other|7"}},
        {"delete",
         [&](DialogScene &s) {
             remove_box(s);
             // From here on m_box refers to a deleted object. The checks after the action walk the
             // model's own lists and do not use the scene's references to it.
             delete &s.m_box;
         },
         closed,
         {"Main|7", " Ok|11", " Cancel|11", "Other|7"}},
        {"delete the only object of a box never opened",
         [](DialogScene &s) {
             // Box now has nothing to open. When it has an item, that item must lose its expander,
             // although no item was ever made for Inner; ExpectItemsFollowTheModel checks this.
             s.m_browser.RemoveDlgObject(&s.m_doc, s.m_inner);
             delete &s.m_inner;
         },
         closed, opened},
        {"undo of the delete",
         [&](DialogScene &s) {
             remove_box(s);
             // Links Box behind Ok, where it stood before the delete, and then announces it with
             // Inner below it. The outline must end up as if nothing had happened.
             s.m_box.Link(&s.m_ok, DlgObject::LINK_AFTER);
             s.AddTree(s.m_box);
         },
         closed, opened},
        {"move into a box never opened",
         [](DialogScene &s) {
             // With no sibling given Cancel becomes the first child, before Inner. 'moved' then
             // adds and selects it, which opens Main and Box; opening Box also makes Inner's item,
             // so both show.
             s.m_cancel.MoveInTree(&s.m_box, nullptr);
             s.m_doc.views.moved(s.m_cancel);
         },
         {"Main|7", " Ok|11", " Box|9", "  Cancel|11", "  Inner|11", "Other|7"},
         {"Main|7", " Ok|11", " Box|9", "  Cancel|11", "  Inner|11", "Other|7"},
         "Cancel"},
    };
    for (const Case &c : cases) {
        for (const bool was_opened : {false, true}) {
            const std::string label = c.way + std::string(was_opened ? ", opened" : "");
            // Every run gets a scene of its own, because the actions delete, move and rename
            // objects.
            DialogScene scene;
            scene.Load();
            if (was_opened)
                scene.m_tree.Open(DialogScene::Item(*scene.m_main.root_obj), true);
            c.act(scene);
            EXPECT_EQ(scene.Outline(), was_opened ? c.was_opened : c.never_opened) << label;
            const XrefItem *selected = scene.m_tree.GetNode(scene.m_tree.Selected());
            // Without an expected name both sides are "" and the selection is not checked. With
            // one, a missing selection gives "" and fails.
            EXPECT_EQ(selected && c.selected ? selected->GetText() : "",
                      c.selected ? c.selected : "")
                << label;
            // Checked twice: first with some children still waiting to be made, then after
            // OpenAll, when an action that was missed while they waited would show as a missing or
            // surplus item.
            scene.ExpectItemsFollowTheModel(label);
            scene.OpenAll();
            scene.ExpectItemsFollowTheModel(label + ", all opened");
        }
    }
}

// A dialog of many objects: opening its node appends each item after the last, and closing
// the document takes its items away at once, without searching or moving their siblings.
TEST(XrefDialogLazyTest, ALargeDialogOpensAndClosesInOnePass)
{
    constexpr std::size_t kObjects = 2000;
    DialogScene scene;
    // The new objects join Ok, Box and Cancel below Main, which makes 2003 children there.
    for (std::size_t i = 0; i < kObjects; ++i)
        scene.m_model.NewChild(*scene.m_main.root_obj, ("B" + std::to_string(i)).c_str(), {});
    scene.Load();
    const std::size_t loaded = scene.m_tree.ItemCount();
    EXPECT_LT(loaded, 10u) << "a load makes no object items";

    // Both counters start from 0 here, so that the load is not counted with the opening.
    scene.m_tree.sibling_work = 0;
    scene.m_tree.listed = 0;
    scene.m_tree.Open(DialogScene::Item(*scene.m_main.root_obj), true);
    // The 3 are Ok, Box and Cancel. The load made 3 items (the document, Main and Other), so the
    // total is 3 + 2000 + 3 = 2006; Inner and Far still wait.
    EXPECT_EQ(scene.m_tree.ItemCount(), loaded + kObjects + 3);
    EXPECT_EQ(scene.m_tree.sibling_work, 0u);
    // The limit of 8000 allows a few passes over the children. Listing the siblings again for
    // every insertion would come to about two million.
    EXPECT_LT(scene.m_tree.listed, 4 * kObjects);

    scene.m_tree.listed = 0;
    scene.m_browser.ClearSegments(&scene.m_doc);  // as the closing document drops its dialogs
    scene.m_browser.RemoveDoc(&scene.m_doc);
    EXPECT_EQ(scene.m_tree.ItemCount(), 0u);
    // sibling_work was not reset, but it was 0 after the opening. Taking the 2003 objects away one
    // at a time would add 2003 + 2002 + ... + 1, about two million, while removing a few dialogs
    // and the document stays below 10.
    EXPECT_LT(scene.m_tree.sibling_work, 10u);
    EXPECT_LT(scene.m_tree.listed, 4 * kObjects);
    EXPECT_EQ(scene.m_main.xref_item, 0);
    // ASSERT stops at the first leftover handle instead of reporting up to 2003 of them.
    for (const DlgObject *obj = scene.m_main.root_obj->GetHead(); obj; obj = obj->next)
        ASSERT_EQ(obj->xref_item, 0) << obj->name;
}

TEST_F(XrefDialogTest, DropRulesAndTheMovesTheyAskFor)
{
    AddAll();
    OpenAll();
    m_doc.views.moved = nullptr;  // the model stays as it is for every case
    const XrefHandle main = Item(*m_main.root_obj);
    const XrefHandle other = Item(*m_other.root_obj);
    struct Case {
        XrefHandle source;
        XrefHandle target;
        const char *move;  // null: refused
    };
    // The text names the object, its new parent and the sibling it shall follow, with "-" for a
    // place before all other children. A container takes the object in, unless the object is
    // already directly inside it; then, as with a target that is no container, it goes behind the
    // target.
    const Case cases[] = {
        {Item(m_ok), Item(m_box), "move Ok Box -"},           // into a container
        {Item(m_ok), Item(m_cancel), "move Ok Main Cancel"},  // after a sibling
        {Item(m_inner), main, "move Inner Main -"},           // first child of the root
        {Item(m_inner), Item(m_box), "move Inner Main Box"},  // its own container: after it
        {Item(m_inner), Item(m_ok), "move Inner Main Ok"},    // out of its container
        {Item(m_ok), Item(m_far), nullptr},                   // another dialog
        {Item(m_ok), other, nullptr},                         // another dialog's node
        {Item(m_box), Item(m_inner), nullptr},                // its own subtree
        {Item(m_ok), Item(m_ok), nullptr},                    // itself
        {main, Item(m_ok), nullptr},                          // a dialog is not dragged
    };
    for (const Case &c : cases) {
        const std::string text =
            m_tree.GetNode(c.source)->GetText() + " onto " + m_tree.GetNode(c.target)->GetText();
        // Asking and dropping are tested with the same pair, so the two cannot disagree: where
        // CanDrop refuses, Drop must send nothing to the view.
        EXPECT_EQ(m_browser.CanDrop(c.source, c.target), c.move != nullptr) << text;
        m_doc.views.calls.clear();
        m_browser.Drop(c.source, c.target);
        EXPECT_EQ(m_doc.views.calls,
                  c.move ? std::vector<std::string>{c.move} : std::vector<std::string>{})
            << text;
    }

    // One flag on the model's root bars dragging in all its dialogs, so even pairs that were
    // allowed above are refused.
    m_model.root.flags |= DlgRoot::F_READONLY;
    EXPECT_FALSE(m_tree.GetNode(Item(m_ok))->CanDrag());
    EXPECT_FALSE(m_browser.CanDrop(Item(m_ok), Item(m_box)));
    EXPECT_FALSE(m_browser.CanDrop(Item(m_ok), main));
}

TEST_F(XrefDialogTest, DroppingAButtonOnAGroupBoxMovesModelAndNodes)
{
    AddAll();
    OpenAll();
    // Box is a container, so Cancel becomes its first child, before Inner. The scene's 'moved'
    // hook adds the node again and selects it, which is why Box has to be open afterwards.
    m_browser.Drop(Item(m_cancel), Item(m_box));
    EXPECT_EQ(m_cancel.parent, &m_box);
    EXPECT_EQ(m_box.GetHead(), &m_cancel);
    EXPECT_EQ(m_tree.Texts(Item(m_box)), (std::vector<std::string>{"Cancel", "Inner"}));
    EXPECT_EQ(m_tree.Selected(), Item(m_cancel));
    EXPECT_TRUE(m_tree.IsOpen(Item(m_box)));

    // Ok is no container, so Cancel leaves Box and goes behind Ok as a child of Main, ahead of
    // Box.
    m_browser.Drop(Item(m_cancel), Item(m_ok));
    EXPECT_EQ(m_tree.Texts(Item(*m_main.root_obj)),
              (std::vector<std::string>{"Ok", "Cancel", "Box"}));
    EXPECT_EQ(m_tree.Texts(Item(m_box)), (std::vector<std::string>{"Inner"}));
}

TEST_F(XrefDialogTest, ContextMenuGreysByStateAndSendsCommandsToTheView)
{
    AddAll();
    // Only Main is opened, because an object needs an item before a menu can be asked for it.
    m_tree.Open(Item(*m_main.root_obj), true);
    const int c = kXrefFirstMenuId;
    using Row = std::tuple<int, std::string, bool, bool>;
    const auto rows = [&](const DlgObject &obj) {
        std::vector<Row> out;
        for (const XrefMenuEntry &entry : m_browser.ContextMenu(Item(obj)))
            out.emplace_back(entry.id, entry.text, entry.enabled, entry.checked);
        return out;
    };
    // c + 2, the close command of a document, is missing for a dialog. c + 1 is there because Main
    // has children, and c + 4 is checked because Main is visible.
    EXPECT_EQ(rows(*m_main.root_obj), (std::vector<Row>{{c, "Selec&t", true, false},
                                                        {c + 1, "", true, false},
                                                        {0, "", true, false},
                                                        {c + 3, "", true, false},
                                                        {0, "", true, false},
                                                        {c + 4, "", true, true},
                                                        {0, "", true, false},
                                                        {c + 5, "", true, false},
                                                        {c + 6, "", true, false}}));

    // Selec&t, &Delete and &Visible enabled (and Visible checked) by the object's state.
    struct Case {
        const char *state;
        std::uint32_t clear;
        std::uint32_t set;
        std::uint32_t root;
        bool select, remove, visible, checked;
    };
    // A hidden object cannot be selected but can still be deleted or shown again. A part cannot be
    // deleted on its own. An object that is not real, or one in a read-only model, can only be
    // selected.
    const Case cases[] = {
        {"plain", 0, 0, 0, true, true, true, true},
        {"hidden", DlgObject::F_VISIBLE, 0, 0, false, true, true, false},
        {"part", 0, DlgObject::F_PART, 0, true, false, true, true},
        {"not real", DlgObject::F_REAL, 0, 0, true, false, false, true},
        {"read-only", 0, 0, DlgRoot::F_READONLY, true, false, false, true},
    };
    for (const Case &k : cases) {
        const std::uint32_t flags = m_ok.flags;
        // The bits of 'clear' are taken away before those of 'set' are added. The object's flags
        // and the root's are put back at the end of each round, so the states do not add up.
        m_ok.flags = (flags & ~k.clear) | k.set;
        m_model.root.flags |= k.root;
        // Ok has no children, so the expand row that Main's menu has at index 1 is missing here.
        // That puts Select at row 0, Delete at row 2 and Visible at row 4.
        const std::vector<Row> menu = rows(m_ok);
        EXPECT_EQ(std::get<2>(menu[0]), k.select) << k.state;
        EXPECT_EQ(std::get<2>(menu[2]), k.remove) << k.state;
        EXPECT_EQ(std::get<2>(menu[4]), k.visible) << k.state;
        EXPECT_EQ(std::get<3>(menu[4]), k.checked) << k.state;
        // A greyed command does nothing when it comes anyway.
        m_doc.views.calls.clear();
        m_browser.MenuCommand(Item(m_ok), c + 3);
        m_browser.MenuCommand(Item(m_ok), c + 4);
        // Each enabled command leaves one recorded call: 2 for a plain or hidden object, 1 for a
        // part, 0 for the last two states.
        EXPECT_EQ(m_doc.views.calls.size(), std::size_t(k.remove) + std::size_t(k.visible))
            << k.state;
        m_ok.flags = flags;
        m_model.root.flags &= ~k.root;
    }

    m_doc.views.calls.clear();
    m_browser.Activate(Item(m_ok));
    m_browser.MenuCommand(Item(*m_main.root_obj), c);
    m_browser.MenuCommand(Item(*m_main.root_obj), c + 5);
    m_browser.MenuCommand(Item(m_box), c + 5);
    // The palette belongs to a dialog, so the command on Box is recorded with the name of its
    // dialog's root object, Main.
    m_browser.MenuCommand(Item(m_box), c + 6);
    // Expanding is done in the tree and sends nothing to the view, so it is checked by the open
    // state and must not appear among the calls.
    m_browser.MenuCommand(Item(m_box), c + 1);
    EXPECT_EQ(m_doc.views.calls,
              (std::vector<std::string>{"select Ok", "select Main", "select Main",
                                        "properties Main", "properties Box", "palette Main"}));
    EXPECT_TRUE(m_tree.IsOpen(Item(m_box)));
}

TEST_F(XrefDialogTest, ANodeWhoseObjectIsGoneAnswersNothing)
{
    AddAll();
    OpenAll();
    // The handle is taken while the object still exists; after the delete Item(m_cancel) would
    // read freed memory.
    const XrefHandle item = Item(m_cancel);
    delete &m_cancel;  // without the model telling the tree
    XrefItem &node = *m_tree.GetNode(item);
    // The node outlives its object and has to notice this: its text is empty, it cannot be dragged
    // or dropped on, and neither activation nor a command reaches the view.
    EXPECT_EQ(node.GetText(), "");
    EXPECT_FALSE(node.CanDrag());
    EXPECT_FALSE(m_browser.CanDrop(Item(m_ok), item));
    m_browser.Activate(item);
    m_browser.MenuCommand(item, kXrefFirstMenuId + 3);
    EXPECT_TRUE(m_doc.views.calls.empty());
    // Removal goes by the item's handle, because the object that RemoveDlgObject would need no
    // longer exists.
    m_browser.DeleteNode(item);
    EXPECT_EQ(m_tree.Texts(Item(*m_main.root_obj)), (std::vector<std::string>{"Ok", "Box"}));
}

}  // namespace
