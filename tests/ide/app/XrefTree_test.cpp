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

#include "DlgFakes.h"
#include "FakeProgDocHost.h"

namespace {

// The tree control: items on the heap, the handle is the item's address.
class FakeTree : public XrefTreeCtrl {
public:
    struct Item {
        Item *parent = nullptr;
        std::vector<Item *> children;
        std::unique_ptr<XrefItem> node;
        bool expanded = false;
        std::string text;
        int image = -1;
    };

    XrefHandle InsertNode(XrefHandle parent, XrefHandle after,
                          std::unique_ptr<XrefItem> node) override
    {
        auto item = std::make_unique<Item>();
        item->parent = ItemOf(parent);
        item->text = node->GetText();
        item->image = node->GetImage();
        item->node = std::move(node);
        std::vector<Item *> &siblings = Children(item->parent);
        auto at = after ? std::find(siblings.begin(), siblings.end(), ItemOf(after)) + 1
                        : siblings.begin();
        siblings.insert(at, item.get());
        m_items.push_back(std::move(item));
        return m_items.back().get();
    }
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
        for (Item *child : std::vector<Item *>(item->children))
            RemoveItem(child);
        std::erase(Children(item->parent), item);
        if (m_selection == item)
            m_selection = nullptr;
        std::erase_if(m_items, [&](const auto &kept) { return kept.get() == item; });
    }
    XrefHandle ParentOf(XrefHandle item) const override { return ItemOf(item)->parent; }
    std::vector<XrefHandle> ChildrenOf(XrefHandle parent) const override
    {
        const std::vector<Item *> &children = parent ? ItemOf(parent)->children : m_top;
        return {children.begin(), children.end()};
    }
    XrefHandle Selected() const override { return m_selection; }
    void Select(XrefHandle item) override { m_selection = ItemOf(item); }
    bool IsOpen(XrefHandle item) const override { return ItemOf(item)->expanded; }
    void Open(XrefHandle item, bool expand) override { ItemOf(item)->expanded = expand; }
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

private:
    std::vector<Item *> &Children(Item *parent) { return parent ? parent->children : m_top; }

    std::vector<std::unique_ptr<Item>> m_items;
    std::vector<Item *> m_top;
    Item *m_selection = nullptr;
};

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
    void MoveObject(DlgObject &obj, DlgObject *new_parent, DlgObject *sibling) override
    {
        calls.push_back("move " + obj.name + " " + NameOf(new_parent) + " " + NameOf(sibling));
        if (moved && obj.MoveInTree(new_parent, sibling))
            moved(obj);
    }

    std::vector<std::string> calls;
    std::function<void(DlgObject &)> moved;
};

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

class XrefTreeTest : public ::testing::Test {
protected:
    XrefHandle DocItem(const FakeDoc &doc) const
    {
        for (XrefHandle item : m_tree.ChildrenOf(nullptr))
            if (m_tree.GetNode(item)->Document() == &doc)
                return item;
        return nullptr;
    }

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
    EXPECT_EQ(m_tree.Texts(nullptr), (std::vector<std::string>{"a.prog", "b.prog", "B2.prog"}))
        << "no node for an empty title; case does not decide the order";
    EXPECT_EQ(m_tree.Selected(), DocItem(upper));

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
    m_browser.AddDoc(&doc);
    EXPECT_EQ(m_tree.Texts(nullptr), (std::vector<std::string>{"n.prog", "z.prog"}));
    const XrefHandle item = DocItem(doc);
    EXPECT_EQ(m_tree.Texts(item), (std::vector<std::string>{"main", "Calc"}));
    EXPECT_TRUE(m_tree.IsOpen(item));
    EXPECT_EQ(m_tree.Selected(), item);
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
    EXPECT_EQ(m_browser.GetSelectedIndex(&doc), 1);
    EXPECT_EQ(m_browser.SelectDoc(&doc)->Handle(), DocItem(doc));
    EXPECT_EQ(m_tree.Selected(), calc->Handle()) << "a selected child stays selected";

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

    // The activation row has the node's text; the others show their command's (Collapse
    // for Expand while the node is open).
    using Row = std::tuple<int, std::string, bool>;
    const auto rows = [&](XrefHandle of) {
        std::vector<Row> out;
        for (const XrefMenuEntry &entry : m_browser.ContextMenu(of))
            out.emplace_back(entry.id, entry.text, entry.undoes);
        return out;
    };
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
    m_browser.MenuCommand(segment, c);
    EXPECT_EQ(doc.went_to, (std::vector<std::uint16_t>{40}));
    m_browser.MenuCommand(item, c + 2);
    EXPECT_EQ(doc.closed, 1);
    m_browser.Activate(item);
    EXPECT_EQ(doc.activated, 1);

    m_browser.ToggleExpand(segment);
    EXPECT_FALSE(m_tree.IsOpen(segment)) << "a node without children does not open";
    m_browser.ToggleExpand(item);
    EXPECT_FALSE(m_tree.IsOpen(item));
}

TEST_F(XrefTreeTest, DropIsRefusedInsideTheSourcesSubtree)
{
    FakeDoc doc("a.dlg", 6);
    m_browser.AddDoc(&doc);
    const XrefHandle top = DocItem(doc);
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

    m_browser.Drop(source, grandchild);
    EXPECT_EQ(static_cast<DraggableNode *>(m_tree.GetNode(grandchild))->dropped, 0);
    m_browser.Drop(source, sibling);
    EXPECT_EQ(static_cast<DraggableNode *>(m_tree.GetNode(sibling))->dropped, 1);

    m_browser.DeleteAll();
    EXPECT_EQ(m_tree.ItemCount(), 0u);
}

// A dialog document with the dialogs Main (Ok, Box with Inner, Cancel) and Other (Far).
class XrefDialogTest : public XrefTreeTest {
protected:
    XrefDialogTest()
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
    void AddTree(DlgObject &obj, Announce announce)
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
    // The node's item as the model keeps it (a root object: its dialog's).
    static XrefHandle Item(const DlgObject &obj)
    {
        return reinterpret_cast<XrefHandle>(obj.IsRootObject() ? obj.anchor->xref_item
                                                               : obj.xref_item);
    }
    // Every item below the document as "<depth blanks><text>|<image>".
    std::vector<std::string> Outline() const
    {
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

    FakeDoc m_doc{"a.dlg", 6};
    dlgfake::Model m_model;
    DlgAnchor &m_main = m_model.NewDialog("Main", {0, 0, 200, 100});
    DlgObject &m_ok = m_model.NewChild(*m_main.root_obj, "Ok", {});
    DlgObject &m_box = m_model.NewChild(*m_main.root_obj, "Box", {}, true);
    DlgObject &m_inner = m_model.NewChild(m_box, "Inner", {});
    DlgObject &m_cancel = m_model.NewChild(*m_main.root_obj, "Cancel", {});
    DlgAnchor &m_other = m_model.NewDialog("Other", {0, 0, 100, 50});
    DlgObject &m_far = m_model.NewChild(*m_other.root_obj, "Far", {});
};

TEST_F(XrefDialogTest, NodesShowNamesAndImagesByKindAndVisibility)
{
    m_inner.flags &= ~DlgObject::F_VISIBLE;
    AddAll();
    EXPECT_EQ(Outline(), (std::vector<std::string>{"Main|7", " Ok|11", " Box|9", "  Inner|12",
                                                   " Cancel|11", "Other|7", " Far|11"}));

    // A visibility change shows once the node is redrawn, its ancestors opened.
    m_main.root_obj->flags &= ~DlgObject::F_VISIBLE;
    m_box.flags &= ~DlgObject::F_VISIBLE;
    m_browser.RedrawDlgObject(&m_doc, *m_main.root_obj);
    m_browser.RedrawDlgObject(&m_doc, m_box);
    EXPECT_EQ(Outline()[0], "Main|8");
    EXPECT_EQ(Outline()[2], " Box|10");
    EXPECT_TRUE(m_tree.IsOpen(Item(*m_main.root_obj)));

    auto *empty = new DlgAnchor(m_model.root);
    const XrefDlgAnchor untitled(&m_doc, *empty);
    EXPECT_EQ(untitled.GetText(), "Untitled");
    EXPECT_EQ(untitled.GetImage(), 8);
    EXPECT_EQ(untitled.Identify(), XrefItem::KindDlgAnchor);
    EXPECT_EQ(XrefDlgObject(&m_doc, m_ok).Identify(), XrefItem::KindDlgObject);
}

TEST_F(XrefDialogTest, DialogsAndObjectsTakeTheirPlacesWhateverTheOrderOfAdding)
{
    DlgAnchor &second = m_model.NewDialog("Second", {});
    second.root_obj->flags |= DlgObject::F_SECROOT;
    m_model.NewDialog("Last", {});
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
    for (const Case &c : cases) {
        m_browser.ClearSegments(&m_doc);
        for (const char *name : c.order)
            m_browser.AddDlgObject(&m_doc, *objects.at(name));
        EXPECT_EQ(Dialogs(), c.dialogs) << c.order.front();
        EXPECT_EQ(m_tree.Texts(Item(*m_main.root_obj)), c.main_children) << c.order.front();
    }

    // An object without a real predecessor goes after the nearest one with an item.
    m_browser.ClearSegments(&m_doc);
    m_box.flags &= ~DlgObject::F_REAL;
    for (DlgObject *obj : {m_main.root_obj, &m_cancel, &m_box, &m_ok})
        m_browser.AddDlgObject(&m_doc, *obj);
    EXPECT_EQ(m_tree.Texts(Item(*m_main.root_obj)), (std::vector<std::string>{"Ok", "Cancel"}));
    m_browser.AddDlgObject(&m_doc, m_inner);
    EXPECT_EQ(m_inner.xref_item, 0) << "no node without the parent's";
}

TEST_F(XrefDialogTest, ReAddingAnObjectKeepsItsSubtreeAndTheModelsHandles)
{
    AddAll();
    const std::vector<std::string> before = Outline();
    const std::size_t items = m_tree.ItemCount();
    m_tree.Open(Item(m_box), true);
    const XrefHandle old_box = Item(m_box);

    m_browser.AddDlgObject(&m_doc, m_box);
    m_browser.AddDlgObject(&m_doc, *m_main.root_obj);
    EXPECT_EQ(Outline(), before);
    EXPECT_EQ(m_tree.ItemCount(), items) << "the old items are gone";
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

    FakeDoc second("b.dlg", 6);
    m_browser.AddDoc(&second);
    m_browser.RemoveDlgObject(&second, m_ok);
    EXPECT_EQ(m_tree.ParentOf(Item(m_ok)), Item(*m_main.root_obj))
        << "another document's object is left alone";

    m_browser.RemoveDlgObject(&m_doc, *m_main.root_obj);
    EXPECT_EQ(Dialogs(), (std::vector<std::string>{"Other"}));
    for (const DlgObject *obj : {&m_ok, &m_box, &m_inner})
        EXPECT_EQ(obj->xref_item, 0) << obj->name;
    EXPECT_EQ(m_main.xref_item, 0);
    EXPECT_EQ(m_browser.GetFirstAnchor(&m_doc), &m_other);

    m_ok.flags &= ~DlgObject::F_REAL;
    m_browser.AddDlgObject(&m_doc, *m_main.root_obj);
    m_browser.AddDlgObject(&m_doc, m_ok);
    EXPECT_EQ(m_tree.Texts(Item(*m_main.root_obj)), std::vector<std::string>{})
        << "an object that is not real gets no node";
}

// Showing the document's objects after a load keeps the nodes the load made (their texts and
// images brought up to date) and adds the ones it could not.
TEST_F(XrefDialogTest, ShowingObjectsKeepsTheirNodesAndAddsTheMissing)
{
    for (DlgObject *obj : {m_main.root_obj, &m_ok, &m_box, &m_inner})
        m_browser.AddDlgObject(&m_doc, *obj);
    const std::size_t items = m_tree.ItemCount();
    const XrefHandle main = Item(*m_main.root_obj);
    const XrefHandle box = Item(m_box);
    m_box.name = "Frame";
    m_box.flags &= ~DlgObject::F_VISIBLE;

    AddAll(&XrefBrowser::ShowDlgObject);
    EXPECT_EQ(Item(*m_main.root_obj), main);
    EXPECT_EQ(Item(m_box), box);
    EXPECT_EQ(m_tree.ItemCount(), items + 3) << "Cancel, Other and Far added";
    EXPECT_EQ(Outline(), (std::vector<std::string>{"Main|7", " Ok|11", " Frame|10", "  Inner|11",
                                                   " Cancel|11", "Other|7", " Far|11"}));
}

TEST_F(XrefDialogTest, DropRulesAndTheMovesTheyAskFor)
{
    AddAll();
    m_doc.views.moved = nullptr;  // the model stays as it is for every case
    const XrefHandle main = Item(*m_main.root_obj);
    const XrefHandle other = Item(*m_other.root_obj);
    struct Case {
        XrefHandle source;
        XrefHandle target;
        const char *move;  // null: refused
    };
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
        EXPECT_EQ(m_browser.CanDrop(c.source, c.target), c.move != nullptr) << text;
        m_doc.views.calls.clear();
        m_browser.Drop(c.source, c.target);
        EXPECT_EQ(m_doc.views.calls,
                  c.move ? std::vector<std::string>{c.move} : std::vector<std::string>{})
            << text;
    }

    m_model.root.flags |= DlgRoot::F_READONLY;
    EXPECT_FALSE(m_tree.GetNode(Item(m_ok))->CanDrag());
    EXPECT_FALSE(m_browser.CanDrop(Item(m_ok), Item(m_box)));
    EXPECT_FALSE(m_browser.CanDrop(Item(m_ok), main));
}

TEST_F(XrefDialogTest, DroppingAButtonOnAGroupBoxMovesModelAndNodes)
{
    AddAll();
    m_browser.Drop(Item(m_cancel), Item(m_box));
    EXPECT_EQ(m_cancel.parent, &m_box);
    EXPECT_EQ(m_box.GetHead(), &m_cancel);
    EXPECT_EQ(m_tree.Texts(Item(m_box)), (std::vector<std::string>{"Cancel", "Inner"}));
    EXPECT_EQ(m_tree.Selected(), Item(m_cancel));
    EXPECT_TRUE(m_tree.IsOpen(Item(m_box)));

    m_browser.Drop(Item(m_cancel), Item(m_ok));
    EXPECT_EQ(m_tree.Texts(Item(*m_main.root_obj)),
              (std::vector<std::string>{"Ok", "Cancel", "Box"}));
    EXPECT_EQ(m_tree.Texts(Item(m_box)), (std::vector<std::string>{"Inner"}));
}

TEST_F(XrefDialogTest, ContextMenuGreysByStateAndSendsCommandsToTheView)
{
    AddAll();
    const int c = kXrefFirstMenuId;
    using Row = std::tuple<int, std::string, bool, bool>;
    const auto rows = [&](const DlgObject &obj) {
        std::vector<Row> out;
        for (const XrefMenuEntry &entry : m_browser.ContextMenu(Item(obj)))
            out.emplace_back(entry.id, entry.text, entry.enabled, entry.checked);
        return out;
    };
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
    const Case cases[] = {
        {"plain", 0, 0, 0, true, true, true, true},
        {"hidden", DlgObject::F_VISIBLE, 0, 0, false, true, true, false},
        {"part", 0, DlgObject::F_PART, 0, true, false, true, true},
        {"not real", DlgObject::F_REAL, 0, 0, true, false, false, true},
        {"read-only", 0, 0, DlgRoot::F_READONLY, true, false, false, true},
    };
    for (const Case &k : cases) {
        const std::uint32_t flags = m_ok.flags;
        m_ok.flags = (flags & ~k.clear) | k.set;
        m_model.root.flags |= k.root;
        const std::vector<Row> menu = rows(m_ok);
        EXPECT_EQ(std::get<2>(menu[0]), k.select) << k.state;
        EXPECT_EQ(std::get<2>(menu[2]), k.remove) << k.state;
        EXPECT_EQ(std::get<2>(menu[4]), k.visible) << k.state;
        EXPECT_EQ(std::get<3>(menu[4]), k.checked) << k.state;
        // A greyed command does nothing when it comes anyway.
        m_doc.views.calls.clear();
        m_browser.MenuCommand(Item(m_ok), c + 3);
        m_browser.MenuCommand(Item(m_ok), c + 4);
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
    m_browser.MenuCommand(Item(m_box), c + 6);
    m_browser.MenuCommand(Item(m_box), c + 1);
    EXPECT_EQ(m_doc.views.calls,
              (std::vector<std::string>{"select Ok", "select Main", "select Main",
                                        "properties Main", "properties Box", "palette Main"}));
    EXPECT_TRUE(m_tree.IsOpen(Item(m_box)));
}

TEST_F(XrefDialogTest, ANodeWhoseObjectIsGoneAnswersNothing)
{
    AddAll();
    const XrefHandle item = Item(m_cancel);
    delete &m_cancel;  // without the model telling the tree
    XrefItem &node = *m_tree.GetNode(item);
    EXPECT_EQ(node.GetText(), "");
    EXPECT_FALSE(node.CanDrag());
    EXPECT_FALSE(m_browser.CanDrop(Item(m_ok), item));
    m_browser.Activate(item);
    m_browser.MenuCommand(item, kXrefFirstMenuId + 3);
    EXPECT_TRUE(m_doc.views.calls.empty());
    m_browser.DeleteNode(item);
    EXPECT_EQ(m_tree.Texts(Item(*m_main.root_obj)), (std::vector<std::string>{"Ok", "Box"}));
}

}  // namespace
