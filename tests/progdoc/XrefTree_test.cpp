// The browse tree's rules over an in-memory tree: segment kinds, documents sorted and marked
// modified, a re-added document keeping its children, lookups by index and line, the
// context menu, and drops refused inside the dragged node's own subtree.
#include "shell/XrefTree.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "FakeProgDocHost.h"

namespace {

// The tree control: items on the heap, the handle is the item's address.
class FakeTree : public XrefTreeCtrl {
public:
    // The m_items vector owns the items; parent and children are plain pointers, so an item must
    // be unlinked from its siblings before it is freed. A null parent means a top-level item,
    // whose siblings are in m_top.
    struct Item {
        Item *parent = nullptr;
        std::vector<Item *> children;
        // Owned by the item until TakeNode moves it out; after that GetNode gives null for an item
        // that is still in the tree.
        std::unique_ptr<XrefItem> node;
        bool expanded = false;
        // Text and image are copies taken at insertion and renewed only by Repaint, so a label
        // that was not redrawn stays visibly out of date.
        std::string text;
        int image = -1;
    };

    // Puts the node right after the given sibling, or first when that is null. The sibling must be
    // a child of the same parent, because the + 1 relies on find succeeding.
    XrefHandle InsertNode(XrefHandle parent, XrefHandle after,
                          std::unique_ptr<XrefItem> node) override
    {
        auto item = std::make_unique<Item>();
        item->parent = ItemOf(parent);
        item->text = node->GetText();
        item->image = node->GetImage();
        // The move comes after the text and image are read, since it leaves the parameter null.
        item->node = std::move(node);
        std::vector<Item *> &siblings = Children(item->parent);
        auto at = after ? std::find(siblings.begin(), siblings.end(), ItemOf(after)) + 1
                        : siblings.begin();
        siblings.insert(at, item.get());
        m_items.push_back(std::move(item));
        // The handle stays valid while m_items grows, because the vector moves only the owning
        // pointers and not the items.
        return m_items.back().get();
    }
    // The item stays in place without its node, so the node can be put under a new item and
    // survives the removal of the old one.
    std::unique_ptr<XrefItem> TakeNode(XrefHandle item) override
    {
        return std::move(ItemOf(item)->node);
    }
    XrefItem *GetNode(XrefHandle item) const override
    {
        return item ? ItemOf(item)->node.get() : nullptr;
    }
    void RemoveItem(XrefHandle handle) override
    {
        Item *item = ItemOf(handle);
        // Walks a copy, because each recursive call erases the child from item->children.
        for (Item *child : std::vector<Item *>(item->children))
            RemoveItem(child);
        std::erase(Children(item->parent), item);
        // Without this, Selected would return the address of a freed item. A selected descendant
        // was already handled by the recursive call.
        if (m_selection == item)
            m_selection = nullptr;
        // Has to be last: it frees the item together with any node it still holds.
        std::erase_if(m_items, [&](const auto &kept) { return kept.get() == item; });
    }
    XrefHandle ParentOf(XrefHandle item) const override { return ItemOf(item)->parent; }
    // Returns a copy, so a caller can insert or remove items while going through the result.
    std::vector<XrefHandle> ChildrenOf(XrefHandle parent) const override
    {
        const std::vector<Item *> &children = parent ? ItemOf(parent)->children : m_top;
        return {children.begin(), children.end()};
    }
    XrefHandle Selected() const override { return m_selection; }
    // Only records the item. Ancestors are not opened here, so a test that finds them open has
    // seen the browser do it.
    void Select(XrefHandle item) override { m_selection = ItemOf(item); }
    bool IsOpen(XrefHandle item) const override { return ItemOf(item)->expanded; }
    void Open(XrefHandle item, bool expand) override { ItemOf(item)->expanded = expand; }
    // Opening an item does not change its image by itself; the expanded image appears only after
    // this call.
    void Repaint(XrefHandle handle) override
    {
        Item *item = ItemOf(handle);
        item->text = item->node->GetText();
        item->image = item->expanded ? item->node->GetExpandedImage() : item->node->GetImage();
    }

    // An unchecked cast that keeps null as null, which InsertNode needs for top-level items and
    // Select for clearing the selection.
    static Item *ItemOf(XrefHandle handle) { return static_cast<Item *>(handle); }
    std::vector<std::string> Texts(XrefHandle parent) const
    {
        std::vector<std::string> texts;
        for (XrefHandle child : ChildrenOf(parent))
            texts.push_back(ItemOf(child)->text);
        return texts;
    }
    // Counts the items at every level, so old items left behind by a move or removal show up.
    std::size_t ItemCount() const { return m_items.size(); }

private:
    std::vector<Item *> &Children(Item *parent) { return parent ? parent->children : m_top; }

    std::vector<std::unique_ptr<Item>> m_items;
    std::vector<Item *> m_top;
    Item *m_selection = nullptr;
};

// Title, image and modified flag are plain fields that a test changes directly; the calls from the
// browser are only counted or recorded. XrefClose therefore leaves the document's node in the
// tree.
class FakeDoc : public XrefDocument {
public:
    explicit FakeDoc(std::string title, int image = 1) : title(std::move(title)), image(image) {}
    std::string XrefTitle() const override { return title; }
    bool XrefModified() const override { return modified; }
    int XrefImage() const override { return image; }
    void XrefActivate() override { ++activated; }
    void XrefGoToLine(std::uint16_t prog_line) override { went_to.push_back(prog_line); }
    void XrefClose() override { ++closed; }

    std::string title;
    int image;
    bool modified = false;
    int activated = 0;
    int closed = 0;
    std::vector<std::uint16_t> went_to;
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
    // Called on the target with the dragged node as argument, so the count belongs to the node
    // that was dropped on.
    void Drop(XrefItem &) override { ++dropped; }
    int dropped = 0;
};

class XrefTreeTest : public ::testing::Test {
protected:
    // Searches the top level by document pointer, without using the browser's own lookup. Null
    // means the document has no node. Ask again after AddDoc, which can give the document a new
    // item.
    XrefHandle DocItem(const FakeDoc &doc) const
    {
        for (XrefHandle item : m_tree.ChildrenOf(nullptr))
            if (m_tree.GetNode(item)->Document() == &doc)
                return item;
        return nullptr;
    }

    // Declared before the browser, which is built on it, so it is also destroyed after it.
    FakeTree m_tree;
    XrefBrowser m_browser{m_tree};
};

TEST(XrefSegmentTest, NameGivesKindTextAndBackTheName)
{
    FakeDoc doc("a.prog");
    struct Case {
        const char *name;
        int image;
        const char *text;
        const char *back;
    };
    // The prefix is matched without regard to case and written back in capitals: "sub calc" gives
    // "SUB calc". Without a $, a function needs two spaces: "FN  X" is function X and comes back
    // as "FN X", while "FN X" is an ordinary name kept whole. "FN" with nothing after it is an
    // ordinary name too.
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
    // The lines are numbered in tens, 10 to 100: main starts at 10, SUB Calc at 40 and DEF FNX$ at
    // 80.
    SetLines(core, CfgFileMode_BinaryPROGv6,
             {"CALL Calc", "PRINT FNX$", "STOP", "SUB Calc", "PRINT 1", "PRINT 2", "SUBEND",
              "DEF FNX$", "RETURN \"x\"", "FNEND"});
    ASSERT_TRUE(core.Compile(false)) << ::testing::PrintToString(host.build);

    FakeDoc doc("calc.prog");
    m_browser.AddDoc(&doc);
    m_browser.ShowSegments(&doc, core.Segments());
    const XrefHandle item = DocItem(doc);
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
    // Going from a line to a segment and back through its index must end at the same node object.
    EXPECT_EQ(m_browser.FindSegment(&doc, calc->SegmentIndex()), calc);
    EXPECT_EQ(m_browser.FindSegmentByLine(&doc, 10)->GetText(), "main");
    // 65535 is the largest 16-bit line number. The last segment has no upper limit, so it takes
    // every line after its start.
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
    // A segment reaches from its first line up to the next segment's. 99 lies before main's 100,
    // so nothing is found; 200 is A's own first line and so belongs to A, not main.
    EXPECT_EQ(m_browser.FindSegmentByLine(&doc, 99), nullptr);
    EXPECT_EQ(m_browser.FindSegmentByLine(&doc, 200)->GetText(), "A");
    // The lookup goes by the index given to AddSegment, here 1 and 2; an unused index gives null.
    EXPECT_EQ(m_browser.FindSegment(&doc, 3), nullptr);
}

TEST_F(XrefTreeTest, DocumentsSortAndShowTheirModifiedMark)
{
    FakeDoc b("b.prog"), a("a.prog"), upper("B2.prog"), untitled("");
    for (FakeDoc *doc : {&b, &a, &upper, &untitled})
        m_browser.AddDoc(doc);
    // By byte value B2.prog would come first, as capitals sort before small letters. Ignoring
    // case, "b." comes before "b2" because the dot sorts before the digit.
    EXPECT_EQ(m_tree.Texts(nullptr), (std::vector<std::string>{"a.prog", "b.prog", "B2.prog"}))
        << "no node for an empty title; case does not decide the order";
    // The last document with a title is selected; adding the untitled one afterwards does not
    // disturb that.
    EXPECT_EQ(m_tree.Selected(), DocItem(upper));

    a.modified = true;
    // Setting the flag does not touch the tree; the label changes only when the document is
    // redrawn.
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
    // The document is recognised by its pointer, not its title. Its new title sorts after n.prog,
    // so it has to change places and take its segments along.
    m_browser.AddDoc(&doc);
    EXPECT_EQ(m_tree.Texts(nullptr), (std::vector<std::string>{"n.prog", "z.prog"}));
    const XrefHandle item = DocItem(doc);
    EXPECT_EQ(m_tree.Texts(item), (std::vector<std::string>{"main", "Calc"}));
    EXPECT_TRUE(m_tree.IsOpen(item));
    EXPECT_EQ(m_tree.Selected(), item);
    // Two documents and two segments make four; old items left after the move would raise the
    // count.
    EXPECT_EQ(m_tree.ItemCount(), 4u) << "the old items are gone";
    XrefSegment *calc = m_browser.FindSegment(&doc, 2);
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(m_tree.ParentOf(calc->Handle()), item) << "the moved node knows its new item";
}

TEST_F(XrefTreeTest, SelectingSegmentsAndDocuments)
{
    FakeDoc doc("a.prog"), none("none.prog");
    m_browser.AddDoc(&doc);
    m_browser.AddSegment(&doc, "main", 1, 10);
    m_browser.AddSegment(&doc, "SUB Calc", 2, 40);

    // SelectSegment takes the index given to AddSegment, while GetSelectedIndex counts the
    // children from 0: Calc has index 2 and position 1.
    XrefSegment *calc = m_browser.SelectSegment(&doc, 2);
    ASSERT_NE(calc, nullptr);
    EXPECT_TRUE(m_tree.IsOpen(DocItem(doc))) << "the ancestors are opened";
    EXPECT_EQ(m_tree.Selected(), calc->Handle());
    EXPECT_EQ(m_browser.GetSelectedIndex(&doc), 1);
    EXPECT_EQ(m_browser.SelectDoc(&doc)->Handle(), DocItem(doc));
    EXPECT_EQ(m_tree.Selected(), calc->Handle()) << "a selected child stays selected";

    // Adding the document again moves the selection from the segment to the document, so no child
    // position can be reported.
    m_browser.AddDoc(&doc);
    EXPECT_EQ(m_browser.GetSelectedIndex(&doc), -1) << "the document itself is selected";
    EXPECT_EQ(m_browser.SelectSegment(&doc, 9), nullptr);
    EXPECT_EQ(m_browser.SelectDoc(&none), nullptr);
    EXPECT_EQ(m_browser.GetSelectedIndex(&none), -1);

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

    using Rows = std::vector<std::pair<int, std::string>>;
    // Asks for a new menu each time, so the rows follow the node's present state.
    const auto rows = [&](XrefHandle of) {
        Rows out;
        for (const XrefMenuEntry &entry : m_browser.ContextMenu(of))
            out.emplace_back(entry.id, entry.text);
        return out;
    };
    // Ids are handed out in a row from the first one. The separator has id 0 and uses up no
    // number, so Close gets c + 2.
    EXPECT_EQ(rows(item),
              (Rows{{c, "Ac&tivate"}, {c + 1, "&Expand\tSpace"}, {0, ""}, {c + 2, "Close"}}));
    EXPECT_EQ(rows(segment), (Rows{{c, "Go &To"}}));

    // Opening the document changes the row's text but not its id.
    m_browser.MenuCommand(item, c + 1);
    EXPECT_EQ(rows(item)[1].second, "Collaps&e\tSpace");
    m_browser.MenuCommand(segment, c);
    EXPECT_EQ(doc.went_to, (std::vector<std::uint16_t>{40}));
    m_browser.MenuCommand(item, c + 2);
    EXPECT_EQ(doc.closed, 1);
    m_browser.Activate(item);
    EXPECT_EQ(doc.activated, 1);

    m_browser.ToggleExpand(segment);
    EXPECT_FALSE(m_tree.IsOpen(segment)) << "a node without children does not open";
    // The menu command above left the document open, so this toggle closes it.
    m_browser.ToggleExpand(item);
    EXPECT_FALSE(m_tree.IsOpen(item));
}

TEST_F(XrefTreeTest, DropIsRefusedInsideTheSourcesSubtree)
{
    FakeDoc doc("a.dlg", 6);
    m_browser.AddDoc(&doc);
    const XrefHandle top = DocItem(doc);
    // Builds top > source > child > grandchild, with sibling placed after source under top.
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

    // Drop must check for itself, without a CanDrop call first: a refused drop leaves the target's
    // count at 0.
    m_browser.Drop(source, grandchild);
    EXPECT_EQ(static_cast<DraggableNode *>(m_tree.GetNode(grandchild))->dropped, 0);
    m_browser.Drop(source, sibling);
    EXPECT_EQ(static_cast<DraggableNode *>(m_tree.GetNode(sibling))->dropped, 1);

    m_browser.DeleteAll();
    EXPECT_EQ(m_tree.ItemCount(), 0u);
}

}  // namespace
