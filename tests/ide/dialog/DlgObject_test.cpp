/*
 * Tests the tree of dialog objects: linking, paths, naming, hit testing, selection, deletion,
 * cloning, purging, templates, GUI modifiers and drawing. The tests share a fixture that holds a
 * fake model with one dialog, "Dlg"; each adds the children it needs, calls the object, its anchor
 * or the root, and then reads the state back. Calls that work in canvas coordinates need a
 * DlgContextScope alive around them, which supplies the origin that object rectangles are shifted
 * by. The drawing test replaces the canvas with one that writes its calls down as text, so order
 * and geometry are compared together.
 */
#include "dialog/DlgObject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DlgFakes.h"
#include "dialog/DlgEdit.h"

namespace {

using dlgfake::Model;
using ::testing::ElementsAre;

// Not zero and different in x and y, so a result that misses the origin or swaps the axes differs
// from the expected one.
constexpr DlgPoint kObjectOrigin{10, 20};

// Walks the sibling chain from the head through next, so it shows link order and direct children
// only; grandchildren need a call of their own.
std::vector<std::string> ChildNames(const DlgObject &parent)
{
    std::vector<std::string> names;
    for (DlgObject *child = parent.GetHead(); child; child = child->next)
        names.push_back(child->name);
    return names;
}

// The references point into m_model, which must therefore be declared first: members are
// initialised in declaration order, and m_dlg is read from m_anchor. The dialog is 200 by 100, a
// size the hit, selection and drawing tests count on.
class ObjectTest : public ::testing::Test {
protected:
    ObjectTest() : m_anchor(m_model.NewDialog("Dlg", {0, 0, 200, 100})), m_dlg(*m_anchor.root_obj)
    {
    }

    Model m_model;
    DlgAnchor &m_anchor;
    DlgObject &m_dlg;
};

TEST_F(ObjectTest, LinkModesAndUnlink)
{
    DlgObject &b = m_model.NewChild(m_dlg, "B", {});
    // The second argument depends on the link mode: for LINK_FIRST it is the parent, for
    // LINK_AFTER and LINK_BEFORE the sibling to link next to. From B alone the steps give A B,
    // then A B D, then A B C D.
    auto *a = new DlgObject(&m_anchor, &m_dlg, DlgObject::LINK_FIRST, "A");
    auto *d = new DlgObject(&m_anchor, &b, DlgObject::LINK_AFTER, "D");
    auto *c = new DlgObject(&m_anchor, d, DlgObject::LINK_BEFORE, "C");
    EXPECT_THAT(ChildNames(m_dlg), ElementsAre("A", "B", "C", "D"));
    EXPECT_EQ(m_dlg.GetTail(), d);
    c->Unlink();
    // A second Unlink must change nothing: the object has no place in the chain any more, and its
    // old neighbours B and D are now linked to each other.
    c->Unlink();
    EXPECT_THAT(ChildNames(m_dlg), ElementsAre("A", "B", "D"));
    EXPECT_FALSE(c->Test(DlgObject::F_LINKED));
    // An unlinked object belongs to the test, so it is deleted by hand. A is deleted while still
    // linked and has to take itself out of the chain; B and D are left to the model.
    delete c;
    delete a;
    EXPECT_THAT(ChildNames(m_dlg), ElementsAre("B", "D"));
    EXPECT_EQ(b.GetPath(), "Dlg.B");
}

// The search stops at an object that is no container and ignores the rest of the path, so
// "Dlg.Btn.More" gives Btn. In a container the rest must match: "Dlg.Box.Nope" gives null. A mere
// beginning of a name, as in "Dl", does not match either.
TEST_F(ObjectTest, FindPathResolvesSimpleObjectsWhateverFollows)
{
    DlgObject &btn = m_model.NewChild(m_dlg, "Btn", {});
    DlgObject &box = m_model.NewChild(m_dlg, "Box", {}, true);
    DlgObject &inner = m_model.NewChild(box, "Inner", {});
    struct Case {
        const char *path;
        bool with_case;
        DlgObject *found;
    };
    const Case cases[] = {
        {"Dlg.Btn.More", false, &btn},    {"Dlg", false, &m_dlg},
        {"Dlg.Box.Inner", false, &inner}, {"dlg.btn", false, &btn},
        {"dlg.btn", true, nullptr},       {"Dl", false, nullptr},
        {"Dlg.Nope", false, nullptr},     {"Dlg.Box.Nope", false, nullptr},
        {"Dlg.Box", false, &box},
    };
    for (const Case &c : cases) {
        // Sets or clears F_CASE for each case, so that no case depends on the one before it.
        m_model.root.flags = c.with_case ? m_model.root.flags | DlgRoot::F_CASE
                                         : m_model.root.flags & ~DlgRoot::F_CASE;
        EXPECT_EQ(m_model.root.FindObject(c.path), c.found) << c.path;
    }
}

// The scope of a child's name is its parent, and that of a root object's name is the set of
// dialogs. The same name under another parent is free.
TEST_F(ObjectTest, NamesCollideInTheirScope)
{
    DlgObject &ok = m_model.NewChild(m_dlg, "OK", {});
    DlgObject &other = m_model.NewChild(m_dlg, "Other", {});
    DlgAnchor &second = m_model.NewDialog("Second", {});
    EXPECT_FALSE(other.SetName("ok")) << "OK and ok collide without regard to case";
    EXPECT_FALSE(other.SetName("OK"));
    EXPECT_TRUE(ok.SetName("OK")) << "its own name is no collision";
    EXPECT_FALSE(second.root_obj->SetName("dlg"));
    // "Other" is already taken in Dlg, but X lives in Second, so the name is accepted there.
    EXPECT_TRUE(m_model.NewChild(*second.root_obj, "X", {}).SetName("Other"));
    // With F_CASE set, "ok" and "OK" are different names, and so are "dlg" and "Dlg": the two
    // renames refused above now succeed.
    m_model.root.flags |= DlgRoot::F_CASE;
    EXPECT_TRUE(other.SetName("ok"));
    EXPECT_TRUE(second.root_obj->SetName("dlg"));
    EXPECT_EQ(other.name, "ok");
}

// Later siblings lie on top. At offset 40,40 both Under (10 to 60) and Over (30 to 80) contain the
// point, and Over wins because it was linked last.
TEST_F(ObjectTest, HitTestTakesTheLastOfOverlappingSiblings)
{
    DlgContextScope scope(m_anchor, &kObjectOrigin);
    DlgObject &under = m_model.NewChild(m_dlg, "Under", {10, 10, 60, 60});
    DlgObject &over = m_model.NewChild(m_dlg, "Over", {30, 30, 80, 80});
    // Covers the whole dialog and is the last sibling, so it would win at the first three points
    // if invisible objects were not passed over.
    DlgObject &hidden = m_model.NewChild(m_dlg, "Hidden", {0, 0, 200, 100});
    hidden.flags &= ~DlgObject::F_VISIBLE;
    struct Case {
        DlgPoint point;
        DlgObject *hit;
    };
    // The right edge is exclusive: offset 200 in a dialog 200 wide is already outside and gives
    // null, as does one unit left of the origin. At 100,90 no visible child is hit, so the answer
    // is the root object itself.
    const Case cases[] = {
        {{kObjectOrigin.x + 40, kObjectOrigin.y + 40}, &over},
        {{kObjectOrigin.x + 15, kObjectOrigin.y + 15}, &under},
        {{kObjectOrigin.x + 100, kObjectOrigin.y + 90}, &m_dlg},
        {{kObjectOrigin.x + 200, kObjectOrigin.y + 5}, nullptr},
        {{kObjectOrigin.x - 1, kObjectOrigin.y}, nullptr},
    };
    for (const Case &c : cases)
        EXPECT_EQ(m_anchor.HitTest(c.point), c.hit) << c.point.x << "," << c.point.y;
}

// An object is selected only if it lies wholly inside the area, is visible and is real. Each of
// the other objects here breaks one of these conditions, so a failing line tells which check was
// lost.
TEST_F(ObjectTest, SelectInRectSkipsWhatSticksOutOrIsHidden)
{
    DlgContextScope scope(m_anchor, &kObjectOrigin);
    DlgObject &inside = m_model.NewChild(m_dlg, "Inside", {10, 10, 20, 20});
    // Its right edge, 120, lies beyond the area's 100, so overlapping the area is not enough.
    DlgObject &sticks = m_model.NewChild(m_dlg, "Sticks", {40, 10, 120, 20});
    DlgObject &hidden = m_model.NewChild(m_dlg, "Hidden", {10, 30, 20, 40});
    hidden.flags &= ~DlgObject::F_VISIBLE;
    DlgObject &box = m_model.NewChild(m_dlg, "Box", {30, 30, 90, 90}, true);
    box.flags &= ~DlgObject::F_VISIBLE;
    // Visible itself and within the area, but its container is hidden, which keeps the search from
    // reaching it.
    DlgObject &in_box = m_model.NewChild(box, "InBox", {1, 1, 5, 5});
    DlgObject &unreal = m_model.NewChild(m_dlg, "Unreal", {12, 12, 14, 14});
    unreal.flags &= ~DlgObject::F_REAL;
    // SelectInRect takes canvas coordinates, so the area is shifted by the same origin as the
    // objects.
    DlgRect area = DlgRect{0, 0, 100, 100}.Offset(kObjectOrigin);
    m_anchor.SelectInRect(&area);
    EXPECT_TRUE(inside.IsSelected());
    EXPECT_FALSE(sticks.IsSelected());
    EXPECT_FALSE(hidden.IsSelected());
    EXPECT_FALSE(box.IsSelected());
    EXPECT_FALSE(in_box.IsSelected());
    EXPECT_FALSE(unreal.IsSelected());
    EXPECT_FALSE(m_dlg.IsSelected()) << "the root object sticks out of the rectangle";
    EXPECT_EQ(m_anchor.sel_newest->object, &inside);
    // The selection record carries a tracker rectangle of its own, which starts out as the
    // object's canvas rectangle.
    EXPECT_EQ(m_anchor.sel_newest->tracker, inside.CanvasRect());
    EXPECT_TRUE(hidden.Select()) << "Select asks neither rectangle nor visibility";
    // False means that nothing changed, because the object was selected by the call before.
    EXPECT_FALSE(hidden.Select());
    // The root object is not selected itself, yet deselecting it also drops the selections below
    // it, here Inside and Hidden, until the list is empty.
    m_dlg.Deselect();
    EXPECT_EQ(m_anchor.sel_newest, nullptr);
    EXPECT_FALSE(inside.IsSelected());
}

// Deleting takes a selected object out of the tree without freeing it, as the undo record needs it
// to bring it back. That is why gone can still be read after the call. A part is left in place and
// stays selected.
TEST_F(ObjectTest, DeleteSelectedLeavesPartsAndHandsObjectsToTheUndoRecord)
{
    DlgObject &part = m_model.NewChild(m_dlg, "Part", {});
    part.flags |= DlgObject::F_PART;
    DlgObject &gone = m_model.NewChild(m_dlg, "Gone", {});
    part.Select();
    gone.Select();
    // The action must be open before DeleteSelected, so that its record has an action to belong
    // to. The && keeps BeginAction from running when PrepareAction fails.
    ASSERT_TRUE(m_model.root.PrepareAction() && m_model.root.BeginAction());
    m_anchor.DeleteSelected();
    m_model.root.EndAction();
    EXPECT_THAT(ChildNames(m_dlg), ElementsAre("Part"));
    EXPECT_TRUE(part.IsSelected());
    EXPECT_FALSE(gone.Test(DlgObject::F_LINKED));
    EXPECT_EQ(gone.anchor, nullptr);
    EXPECT_TRUE(m_model.doc.modified);
    // The tree view is told once, for Gone alone; the part that stays causes no removal.
    EXPECT_EQ(m_model.doc.tree.removed, 1);
    EXPECT_EQ(m_model.root.undo_list.tail->older->older, nullptr)
        << "one OBJECT record and its ACTION";
}

TEST_F(ObjectTest, CloneCopiesTheSubtreeAsParts)
{
    DlgObject &tmpl = m_model.NewChild(m_dlg, "Tmpl", {10, 10, 50, 40}, true);
    tmpl.SetText("T");
    tmpl.SetWindowClass("button");
    tmpl.style = 5;
    DlgObject &inner = m_model.NewChild(tmpl, "Inner", {1, 2, 3, 4}, true);
    m_model.NewChild(inner, "Deep", {});
    // The copy is built in three steps: Clone makes the object with its attributes, SetTemplate
    // ties it to its source, and CloneChildren fills in the subtree below it.
    DlgObject *copy = tmpl.Clone(&m_anchor, &m_dlg, DlgObject::LINK_LAST, "Copy");
    copy->SetTemplate(&tmpl);
    tmpl.CloneChildren(&m_anchor, copy);
    EXPECT_EQ(copy->rect, tmpl.rect);
    EXPECT_EQ(copy->text, tmpl.text);
    EXPECT_EQ(copy->wndclass, tmpl.wndclass);
    EXPECT_EQ(copy->style, 5u);
    EXPECT_EQ(copy->classrec, tmpl.classrec);
    // The id is the one attribute compared here that must differ, since FindId looks objects up by
    // it.
    EXPECT_NE(copy->id, tmpl.id);
    EXPECT_TRUE(copy->IsContainer());
    ASSERT_TRUE(copy->GetHead());
    DlgObject &inner_copy = *copy->GetHead();
    // Each cloned child has its counterpart in the source as template, not the source's root: the
    // copied Inner is made from Inner.
    EXPECT_EQ(inner_copy.Template(), &inner);
    EXPECT_TRUE(inner_copy.Test(DlgObject::F_PART | DlgObject::F_REAL));
    ASSERT_TRUE(inner_copy.GetHead());
    EXPECT_EQ(inner_copy.GetHead()->name, "Deep");
    // Children keep their names, so the same path works below the copy. Deep sits two levels down,
    // which shows that the copying goes on into containers.
    EXPECT_EQ(m_model.root.FindObject("Dlg.Copy.Inner.Deep"), inner_copy.GetHead());
}

// An object that is not real is left out of the count together with what it contains. Here Dlg, A
// and B count, Unreal and its child do not, which gives 3.
TEST_F(ObjectTest, CountsPurgeAndFindId)
{
    DlgObject &a = m_model.NewChild(m_dlg, "A", {}, true);
    DlgObject &b = m_model.NewChild(a, "B", {});
    DlgObject &unreal = m_model.NewChild(m_dlg, "Unreal", {}, true);
    unreal.flags &= ~DlgObject::F_REAL;
    m_model.NewChild(unreal, "Hidden", {});
    m_model.SetInt(b, "count", 3);
    m_model.SetInt(b, "xleft", 1);
    b.flags |= DlgObject::F_PART;
    m_model.root.text_lines.NewLine()->blanks = 2;
    EXPECT_EQ(m_model.root.CountReal(), 3);
    EXPECT_EQ(m_model.root.CountSaveSteps(), 3 + 2 + 2 + 2);
    EXPECT_EQ(m_model.root.FindAnchor(m_anchor.id), &m_anchor);
    EXPECT_EQ(m_dlg.FindId(b.id), &b);
    // B was made without the container argument, so Temp goes into A, where the purge must remove
    // it and leave B.
    m_model.NewChild(b.IsContainer() ? b : a, "Temp", {}).flags |= DlgObject::F_TEMPORARY;
    // Purging Unreal takes its child Hidden along, though the child does not carry the flag
    // itself.
    unreal.flags |= DlgObject::F_TEMPORARY;
    m_model.root.Purge();
    EXPECT_THAT(ChildNames(m_dlg), ElementsAre("A"));
    EXPECT_THAT(ChildNames(a), ElementsAre("B"));
}

// A temporary object that a lasting one is made from stays through the purge (a child of
// it lent to a clone keeps its container too); one that lends nothing goes.
TEST_F(ObjectTest, PurgeKeepsTemporaryTemplatesOfLastingObjects)
{
    DlgObject &lent = m_model.NewChild(m_dlg, "Lent", {}, true);
    lent.flags |= DlgObject::F_TEMPORARY;
    DlgObject &part = m_model.NewChild(lent, "Part", {});
    part.flags |= DlgObject::F_TEMPORARY;
    DlgObject &user = m_model.NewChild(m_dlg, "User", {});
    // User is lasting and made from Part, so Part stays, and Lent stays because it contains Part.
    user.SetTemplate(&part);
    DlgObject &alone = m_model.NewChild(m_dlg, "Alone", {}, true);
    alone.flags |= DlgObject::F_TEMPORARY;
    m_model.NewChild(alone, "Inner", {}).SetTemplate(&alone);  // lent inside only
    m_model.root.Purge();
    EXPECT_THAT(ChildNames(m_dlg), ElementsAre("Lent", "User"));
    EXPECT_THAT(ChildNames(lent), ElementsAre("Part"));
    EXPECT_EQ(user.Template(), &part);
}

// Whatever deletes an object (an undo record's end, a closed file), the objects made from it
// are made from its own template afterwards: no link is left to freed memory.
TEST_F(ObjectTest, ObjectsMadeFromADeletedOneTakeItsTemplate)
{
    DlgObject &base = m_model.NewChild(m_dlg, "Base", {});
    // Three generations: First and Second are made from Middle, and Middle from Base.
    auto *middle = new DlgObject(&m_anchor, &m_dlg, DlgObject::LINK_LAST, "Middle");
    middle->SetTemplate(&base);
    DlgObject &first = m_model.NewChild(m_dlg, "First", {});
    DlgObject &second = m_model.NewChild(m_dlg, "Second", {});
    first.SetTemplate(middle);
    second.SetTemplate(middle);
    // Leaving a template and taking it again must keep the links from Middle to its users intact,
    // since the deletion walks them to move both users to Base.
    first.SetTemplate(nullptr);
    first.SetTemplate(middle);
    delete middle;
    EXPECT_EQ(first.Template(), &base);
    EXPECT_EQ(second.Template(), &base);
    // The model's end deletes the rest with their links, in tree order.
}

TEST_F(ObjectTest, GuiModifiersChangeClassFontStylesAndFlags)
{
    DlgObject &obj = m_model.NewChild(m_dlg, "Obj", {});
    obj.style = 0x0F;
    obj.flags |= DlgObject::F_CHECK;
    obj.ctrl_created = true;
    // gui_info holds only pointers to the masks, so these locals must live until ApplyGuiInfo
    // returns.
    std::uint32_t clear_style = 0x03;
    std::uint32_t set_style = 0x30;
    std::uint32_t clear_flags = GUI_F_CHECK;
    std::uint32_t set_flags = GUI_F_GREYBOX | GUI_F_INDETERMINATE;
    gui_info gui{};
    gui.wndclass = "edit";
    gui.font = 7;
    gui.clrws = &clear_style;
    gui.setws = &set_style;
    gui.clrflags = &clear_flags;
    gui.setflags = &set_flags;
    obj.ApplyGuiInfo(gui);
    EXPECT_EQ(obj.wndclass, "edit");
    EXPECT_EQ(obj.font_id, 7);
    // 0x0F without the bits 0x03 is 0x0C, and with 0x30 added it is 0x3C. Bits named in neither
    // mask keep their value.
    EXPECT_EQ(obj.style, 0x3Cu);
    // A control created before the change no longer counts as created afterwards.
    EXPECT_FALSE(obj.ctrl_created);
    EXPECT_TRUE(
        obj.Test(DlgObject::F_GUICHANGED | DlgObject::F_GREYBOX | DlgObject::F_INDETERMINATE));
    EXPECT_FALSE(obj.Test(DlgObject::F_CHECK));
}

// ---- Drawing ----

class RecordingCanvas final : public DlgCanvas {
public:
    void RaisedEdge(const DlgRect &r, unsigned sides) override { Add("edge", r, sides); }
    void FillWhite(const DlgRect &r) override { Add("white", r, 0); }
    void GreyBox(const DlgRect &r) override { Add("grey", r, 0); }
    // Records the rectangle inside the recipe and not the second argument, so the expected text
    // shows where the control itself goes, after centring.
    void Control(const DlgControlRecipe &recipe, const DlgRect &) override
    {
        Add(std::string("control ") + recipe.wndclass + " \"" + recipe.text +
                "\" check=" + std::to_string(recipe.check),
            recipe.rect, 0);
    }
    std::vector<std::string> calls;

private:
    // The sides are written only when they are not zero; calls without edges pass 0 and so leave
    // them out.
    void Add(const std::string &what, const DlgRect &r, unsigned sides)
    {
        calls.push_back(what + " " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                        std::to_string(r.right) + "," + std::to_string(r.bottom) +
                        (sides ? " sides=" + std::to_string(sides) : ""));
    }
};

TEST_F(ObjectTest, DrawPaintsEdgesGreyBoxesAndControls)
{
    DlgContextScope scope(m_anchor, &kObjectOrigin);
    font_info info{};
    // The spec field is a plain char pointer, while the literal is constant and must not be
    // written to.
    info.spec = const_cast<char *>("10.Mono");
    info.size = -1;
    DlgFont *font = m_model.root.fonts.Define(info, false);
    m_model.NewChild(m_dlg, "Plain", {0, 0, 10, 10});
    DlgObject &grey = m_model.NewChild(m_dlg, "Grey", {20, 0, 30, 10});
    grey.SetWindowClass("edit");
    grey.flags |= DlgObject::F_GREYBOX;
    DlgObject &check = m_model.NewChild(m_dlg, "Check", {40, 0, 90, 60});
    check.SetWindowClass("button");
    check.SetText("On");
    check.font_id = font->id;
    // Both check flags are set, and the indeterminate one wins: the recipe says check=2.
    check.flags |= DlgObject::F_CHECK | DlgObject::F_INDETERMINATE | DlgObject::F_VCENTER;
    m_model.NewChild(m_dlg, "Hidden", {0, 0, 5, 5}).flags &= ~DlgObject::F_VISIBLE;
    // On the canvas this starts at 160,100, outside the clip rectangle 10,20,110,90, so no call
    // may appear for it.
    m_model.NewChild(m_dlg, "Away", {150, 80, 160, 90});
    RecordingCanvas canvas;
    DlgDrawContext context{&canvas, true};
    m_anchor.Draw(context, DlgRect{0, 0, 100, 70}.Offset(kObjectOrigin));
    // Check fills 50,20 to 100,80 on the canvas, 60 high. Its control is 25 high, and centring
    // leaves (60 - 25) / 2 = 17 above it, so it runs from 37 to 62.
    EXPECT_THAT(canvas.calls,
                ElementsAre("edge 10,20,210,120 sides=13", "edge 10,20,20,30 sides=15",
                            "grey 30,20,40,30", "control button \"On\" check=2 50,37,100,62"));
    grey.SetText("now");
    canvas.calls.clear();
    // With paint off, the background is filled white before anything else is drawn.
    context.paint = false;
    m_anchor.Draw(context, DlgRect{0, 0, 100, 70}.Offset(kObjectOrigin));
    EXPECT_THAT(canvas.calls,
                ElementsAre("white 10,20,210,120", "edge 10,20,210,120 sides=13",
                            "edge 10,20,20,30 sides=15", "control edit \"now\" check=0 30,20,40,30",
                            "control button \"On\" check=2 50,37,100,62"))
        << "children paint unless dragged images are being captured";
    // In capture mode only selected children are drawn: Plain and Grey vanish from the calls,
    // Check stays, and the dialog's own background and edge are still there.
    m_anchor.flags |= DlgAnchor::F_CAPTURE;
    check.Select();
    canvas.calls.clear();
    m_anchor.Draw(context, DlgRect{0, 0, 100, 70}.Offset(kObjectOrigin));
    EXPECT_THAT(canvas.calls, ElementsAre("white 10,20,210,120", "edge 10,20,210,120 sides=13",
                                          "control button \"On\" check=2 50,37,100,62"));
}

}  // namespace
