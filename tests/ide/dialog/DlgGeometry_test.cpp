/*
 * Checks how dialog objects turn canvas rectangles, stored coordinate properties and raster units
 * into their own rectangles, and back again. The fixture builds a model with one root dialog of
 * 100 by 80 and a context scope that puts it at canvas point 10, 20. A test adds children, sets
 * units and attachment flags, and then calls the placing, converting or moving method, since these
 * read the flags at the moment of the call. Child rectangles are relative to the parent, while the
 * rectangles passed to placing and resizing are on the canvas.
 */
#include <gtest/gtest.h>

#include "DlgFakes.h"
#include "MsgBoxCapture.h"
#include "dialog/DlgEdit.h"

namespace {

using dlgfake::Model;

// Canvas position of the root dialog while the fixture's scope is alive. Tests add it to
// parent-relative numbers to get canvas rectangles, so a drop 13 pixels into the dialog has its
// left edge at 23.
constexpr DlgPoint kOrigin{10, 20};

class GeometryTest : public ::testing::Test {
protected:
    // The initializers follow the order of the member declarations: the anchor comes from the
    // model, the dialog from the anchor, and the scope needs the anchor. Reordering the members
    // would bind references to things not yet built.
    GeometryTest()
        : m_anchor(m_model.NewDialog("Dlg", {0, 0, 100, 80})), m_dlg(*m_anchor.root_obj),
          m_scope(m_anchor, &kOrigin)
    {
    }

    // An xleft that a plug-in's definition lets be text.
    void SetTextXLeft(DlgObject &obj)
    {
        // The definition is a changed copy of an ordinary one, so the plug-in's own list stays as
        // it was. Its native kind makes the geometry code take it for xleft although its value is
        // text.
        prop_def odd = m_model.doc.plugin.Def("anything");
        odd.name = "odd";
        odd.kind = PKIND_NATIVE;
        odd.native = NATIVE_XLEFT;
        DlgEdit_StoreValue(obj, odd, PropVal::String("12"), -1);
    }

    Model m_model;
    DlgAnchor &m_anchor;
    DlgObject &m_dlg;
    DlgContextScope m_scope;
};

struct SnapCase {
    int width;
    int dropped_left;
    int placed_left;
};

TEST_F(GeometryTest, PositionSnapsToTheRasterOrBelowAtTheRightEdge)
{
    m_dlg.SetUnit(8, 8);
    // With a unit of 8 a left edge goes to the nearest multiple, and a tie goes up: 11 gives 8, 12
    // and 13 give 16. At width 86 the edge 16 would end at 102, past the dialog's 100, so the
    // multiple below is used and the child ends at 94.
    const SnapCase cases[] = {{20, 13, 16}, {86, 13, 8}, {20, 11, 8}, {20, 16, 16}, {20, 12, 16}};
    for (const SnapCase &c : cases) {
        DlgObject &child = m_model.NewChild(m_dlg, "Child", {0, 0, c.width, 8});
        child.flags |= DlgObject::F_POSUNITS;
        DlgRect canvas{kOrigin.x + c.dropped_left, kOrigin.y + 3,
                       kOrigin.x + c.dropped_left + c.width, kOrigin.y + 11};
        bool snapped = child.PlaceRect(canvas, nullptr);
        EXPECT_EQ(child.rect.left, c.placed_left) << c.width << "/" << c.dropped_left;
        EXPECT_EQ(child.rect.Width(), c.width);
        EXPECT_EQ(child.rect.top, 0) << "3 rounds down to the raster";
        EXPECT_TRUE(snapped) << "the top always snaps here";
        // The caller's rectangle is corrected as well as the child's, so that what is drawn on the
        // canvas agrees with what was stored.
        EXPECT_EQ(canvas.left, kOrigin.x + c.placed_left);
        // Removing the child gives the next case a dialog without leftovers from this one.
        delete &child;
    }
}

TEST_F(GeometryTest, SizeSnapsToTheRasterAndNothingSnapsWithoutUnits)
{
    m_dlg.SetUnit(8, 8);
    DlgObject &child = m_model.NewChild(m_dlg, "Child", {0, 0, 10, 8});
    // The rectangle is 13 by 9. Without unit flags it is stored as it is. With size units 13
    // rounds to 16 and 9 to 8, while the position stays at 5, 5 because F_POSUNITS is not set.
    // GetRect then mixes both: position in pixels, size as 2 by 1 units.
    DlgRect canvas{kOrigin.x + 5, kOrigin.y + 5, kOrigin.x + 18, kOrigin.y + 14};
    EXPECT_FALSE(child.PlaceRect(canvas, nullptr));
    EXPECT_EQ(child.rect, (DlgRect{5, 5, 18, 14}));
    child.flags |= DlgObject::F_SIZEUNITS;
    EXPECT_TRUE(child.PlaceRect(canvas, nullptr));
    EXPECT_EQ(child.rect, (DlgRect{5, 5, 21, 13}));
    EXPECT_EQ(child.GetRect(), (DlgCoords{5, 5, 2, 1}));
}

TEST_F(GeometryTest, RootObjectKeepsItsStoredPosition)
{
    // The stored position of a root object is kept apart from where the canvas shows it:
    // CanvasRect takes the scope's origin and only the size from here.
    m_dlg.rect = {50, 60, 150, 140};
    EXPECT_EQ(m_dlg.CanvasRect(), (DlgRect{10, 20, 110, 100}));
    // Placing takes just the size, 120 by 60, from this rectangle. The new left and top are
    // dropped, so the stored rectangle still starts at 50, 60 and ends at 170, 120.
    DlgRect canvas{30, 40, 150, 100};
    m_dlg.PlaceRect(canvas, nullptr);
    EXPECT_EQ(m_dlg.rect, (DlgRect{50, 60, 170, 120}));
    EXPECT_EQ(m_dlg.CanvasRect(), (DlgRect{10, 20, 130, 80}));
    m_dlg.ResizeTo({10, 20, 60, 70});
    EXPECT_EQ(m_dlg.rect, (DlgRect{50, 60, 100, 110}));
}

TEST_F(GeometryTest, UnitsConvertByTheParentsRasterAndTruncate)
{
    m_dlg.SetUnit(8, 16);
    // The root raster differs from the dialog's unit on both axes, so a conversion that used the
    // wrong one of the two would show in the numbers.
    m_model.root.SetRaster(5, 7);
    DlgObject &child = m_model.NewChild(m_dlg, "Child", {});
    child.flags |= DlgObject::F_POSUNITS | DlgObject::F_SIZEUNITS;
    child.SetRect(2, 3, 4, 1);
    EXPECT_EQ(child.rect, (DlgRect{16, 48, 48, 64}));
    // None of these edges lies on the 8 by 16 raster. The division drops the remainder: 17 / 8 is
    // 2, 50 / 16 is 3, the width 33 / 8 is 4 and the height 20 / 16 is 1.
    child.rect = {17, 50, 50, 70};
    EXPECT_EQ(child.GetRect(), (DlgCoords{2, 3, 4, 1}));
    m_dlg.flags |= DlgObject::F_POSUNITS | DlgObject::F_SIZEUNITS;
    // The position is 1 * 5 and 1 * 7, from the root raster. The size is 2 * 8 and 2 * 16, from
    // the dialog's own unit, which gives the right edge 21 and the bottom 39.
    m_dlg.SetRect(1, 1, 2, 2);
    EXPECT_EQ(m_dlg.rect, (DlgRect{5, 7, 21, 39}))
        << "a root's position in the root raster, size in its own";
    // Zero and negative units read back as 1, which keeps the divisions by the raster defined.
    m_dlg.SetUnit(0, -3);
    EXPECT_EQ(m_dlg.GetRasterX(), 1);
    EXPECT_EQ(m_dlg.GetRasterY(), 1);
}

// One set of stored coordinates with the rectangle they must give. The last two fields tell which
// coordinates count as given afterwards and whether the xright property survives.
struct PropsCase {
    const char *what;
    std::int32_t xleft, xright, width;  // -1: not given
    std::uint32_t attach;
    DlgRect expected;
    std::uint32_t given;
    bool xright_kept;
};

TEST_F(GeometryTest, CoordsFromPropsByAttachment)
{
    // The parent is 100 wide. Without attachments xright is the last column inside the child, so 5
    // to 30 is 26 wide and the edge is 31. With a right or both attachment it is the distance from
    // the parent's right edge, 100 - 10 = 90. There the width of 20 gives left 70, while with both
    // edges the stored width 40 is ignored.
    const PropsCase cases[] = {
        {"xleft and xright without width",
         5,
         30,
         -1,
         0,
         {5, 2, 31, 3},
         DlgObject::F_XLEFT | DlgObject::F_WIDTH,
         false},
        {"right attachment",
         -1,
         10,
         20,
         DlgObject::F_HATTACH_RIGHT,
         {70, 2, 90, 3},
         DlgObject::F_XRIGHT | DlgObject::F_WIDTH,
         true},
        {"both edges",
         5,
         10,
         40,
         DlgObject::F_HATTACH_BOTH,
         {5, 2, 90, 3},
         DlgObject::F_XLEFT | DlgObject::F_XRIGHT,
         true},
        {"left attachment",
         5,
         10,
         20,
         DlgObject::F_HATTACH_LEFT,
         {5, 2, 25, 3},
         DlgObject::F_XLEFT | DlgObject::F_WIDTH,
         false},
    };
    for (const PropsCase &c : cases) {
        DlgObject &child = m_model.NewChild(m_dlg, "Child", {});
        child.flags |= c.attach;
        // The height is left out, so it becomes one unit, here one pixel, and the expected bottoms
        // are 3.
        m_model.SetInt(child, "ytop", 2);
        if (c.xleft >= 0)
            m_model.SetInt(child, "xleft", c.xleft);
        if (c.xright >= 0)
            m_model.SetInt(child, "xright", c.xright);
        if (c.width >= 0)
            m_model.SetInt(child, "width", c.width);
        child.CoordsFromProps(false);
        EXPECT_EQ(child.rect, c.expected) << c.what;
        EXPECT_EQ(child.flags & (DlgObject::F_XLEFT | DlgObject::F_XRIGHT | DlgObject::F_WIDTH),
                  c.given)
            << c.what;
        // An xright that the attachment does not use is removed from the properties, so that it
        // cannot contradict the pair that is kept.
        EXPECT_EQ(child.props.FindNative(NATIVE_XRIGHT) != nullptr, c.xright_kept) << c.what;
        EXPECT_TRUE(child.Test(DlgObject::F_COORDS));
        delete &child;
    }
}

TEST_F(GeometryTest, AttachmentsAreIgnoredWhereTheFormatDoesNotKnowThem)
{
    // Without this root flag the right attachment set below has no effect: xleft 4 and width 6 are
    // read as plain left and width and give 4 to 10.
    m_model.root.flags &= ~DlgRoot::F_ATTACH;
    DlgObject &child = m_model.NewChild(m_dlg, "Child", {});
    child.flags |= DlgObject::F_HATTACH_RIGHT;
    m_model.SetInt(child, "xleft", 4);
    m_model.SetInt(child, "width", 6);
    child.CoordsFromProps(false);
    EXPECT_EQ(child.rect, (DlgRect{4, 0, 10, 1}));
}

TEST_F(GeometryTest, MissingSizesAndNonIntegerCoordinates)
{
    m_dlg.SetUnit(8, 16);
    DlgObject &child = m_model.NewChild(m_dlg, "Child", {});
    child.flags |= DlgObject::F_SIZEUNITS;
    // The text reads as a number, yet it is not parsed: a coordinate that is not an integer counts
    // as 0.
    SetTextXLeft(child);
    child.CoordsFromProps(false);
    EXPECT_EQ(child.rect, (DlgRect{0, 0, 0, 16})) << "no text: width 0; no height: one unit";
}

// Each coordinate comes from the nearest object along the template chain that has it, even
// when what it has there is not an integer.
TEST_F(GeometryTest, CoordinatesComeFromTheNearestTemplateThatHasThem)
{
    DlgObject &tmpl = m_model.NewChild(m_dlg, "Tmpl", {});
    m_model.SetInt(tmpl, "xleft", 7);
    m_model.SetInt(tmpl, "ytop", 4);
    m_model.SetInt(tmpl, "width", 9);
    DlgObject &child = m_model.NewChild(m_dlg, "Child", {});
    child.SetTemplate(&tmpl);
    m_model.SetInt(child, "ytop", 2);
    // This text hides the template's integer 7, so the left edge is 0 and not 7. The width 9 still
    // comes from the template because the child has none, and its own ytop 2 wins over 4.
    SetTextXLeft(child);
    child.CoordsFromProps(false);
    EXPECT_EQ(child.rect, (DlgRect{0, 2, 9, 3}));
}

TEST_F(GeometryTest, DefaultWidthCountsTextAmpersandsAndEdges)
{
    struct Case {
        const class_rec *cls;
        const char *text;
        bool size_units;
        int width;
    };
    m_dlg.SetUnit(5, 5);
    // The button class leaves the ampersand out of the count, and adds two characters and three
    // edge widths; the plain class counts all three characters at 8 pixels. With size units the
    // result is a whole number of units, 8 * 5 = 40. Empty or null text gives 0, without the extra
    // for edges.
    const Case cases[] = {
        {&dlgfake::kButtonClass, "&OK", false, (2 + 2) * 8 + 3 * kDlgEdgeWidth},
        {&dlgfake::kPlainClass, "&OK", false, 3 * 8},
        {&dlgfake::kButtonClass, "&OK", true, 40},
        {&dlgfake::kButtonClass, "", false, 0},
        {&dlgfake::kButtonClass, nullptr, false, 0},
    };
    for (const Case &c : cases) {
        auto *obj = new DlgObject(&m_anchor, &m_dlg, DlgObject::LINK_LAST, "B");
        obj->SetClassRec(c.cls);
        obj->SetText(c.text);
        if (c.size_units)
            obj->flags |= DlgObject::F_SIZEUNITS;
        // The null text is replaced for the message because streaming a null character pointer is
        // undefined.
        EXPECT_EQ(obj->DefaultWidth(), c.width) << c.cls->name << (c.text ? c.text : "<null>");
        delete obj;
    }
}

TEST_F(GeometryTest, ContainerResizedFromTheLeft)
{
    DlgObject &box = m_model.NewChild(m_dlg, "Box", {10, 10, 90, 70}, true);
    DlgObject &stays = m_model.NewChild(box, "Stays", {20, 10, 40, 20});
    DlgObject &follows = m_model.NewChild(box, "Follows", {20, 30, 40, 40});
    follows.flags |= DlgObject::F_HATTACH_LEFT;
    DlgObject &stretches = m_model.NewChild(box, "Stretches", {20, 45, 40, 50});
    stretches.flags |= DlgObject::F_HATTACH_BOTH;
    DlgObject &right = m_model.NewChild(box, "Right", {20, 52, 40, 58});
    right.flags |= DlgObject::F_HATTACH_RIGHT | DlgObject::F_VATTACH_BOTTOM;
    DlgRect canvas = box.CanvasRect();
    // The box grows by 10 on the left and 4 at the bottom. A child that keeps its canvas place
    // gets 10 added to its relative left. The one attached left keeps its numbers, the stretched
    // one gains 10 on its right edge, and the bottom-attached one moves down by 4.
    canvas.left -= 10;
    canvas.bottom += 4;
    box.ResizeTo(canvas);
    EXPECT_EQ(box.rect, (DlgRect{0, 10, 90, 74}));
    EXPECT_EQ(stays.rect, (DlgRect{30, 10, 50, 20})) << "stays where it is on the canvas";
    EXPECT_EQ(follows.rect, (DlgRect{20, 30, 40, 40})) << "moves with the left edge";
    EXPECT_EQ(stretches.rect, (DlgRect{20, 45, 50, 50}));
    EXPECT_EQ(right.rect, (DlgRect{30, 56, 50, 62}));
}

struct HandleCase {
    int handle;
    DlgRect proposed;  // relative to the container's canvas rectangle
    DlgRect enlarged;
    bool fits;
};

TEST_F(GeometryTest, ResizeCheckEnlargesTheDraggedSide)
{
    DlgObject &box = m_model.NewChild(m_dlg, "Box", {10, 10, 60, 50}, true);
    m_model.NewChild(box, "Inner", {5, 5, 45, 35});  // no attachment: stays on the canvas
    DlgRect base = box.CanvasRect();
    auto rel = [&](DlgRect r) { return r.Offset(base.left, base.top); };
    // The handle decides which edges may give way: 0 is left and top, 2 right and bottom, and 4,
    // 5, 6 and 7 are top, right, bottom and left. Inner covers 5, 5 to 45, 35, so a right edge
    // dragged to 30 goes back to 45. The result is false when the rectangle had to be enlarged.
    const HandleCase cases[] = {
        {2, {0, 0, 30, 25}, {0, 0, 45, 35}, false}, {5, {0, 0, 40, 40}, {0, 0, 45, 40}, false},
        {6, {0, 0, 50, 20}, {0, 0, 50, 35}, false}, {0, {10, 10, 50, 40}, {5, 5, 50, 40}, false},
        {7, {8, 0, 50, 40}, {5, 0, 50, 40}, false}, {4, {0, 8, 50, 40}, {0, 5, 50, 40}, false},
        {2, {0, 0, 60, 60}, {0, 0, 60, 60}, true},
    };
    for (const HandleCase &c : cases) {
        DlgRect proposed = rel(c.proposed);
        EXPECT_EQ(box.ResizeCheck(proposed, c.handle), c.fits) << c.handle;
        EXPECT_EQ(proposed, rel(c.enlarged)) << c.handle;
    }
}

TEST_F(GeometryTest, ResizeCheckKeepsChildrenAtLeastOneRasterUnit)
{
    DlgObject &box = m_model.NewChild(m_dlg, "Box", {0, 0, 60, 40}, true);
    box.SetUnit(8, 8);
    DlgObject &inner = m_model.NewChild(box, "Inner", {0, 0, 60, 40});
    inner.flags |= DlgObject::F_HATTACH_BOTH | DlgObject::F_VATTACH_BOTH | DlgObject::F_SIZEUNITS;
    DlgRect proposed = box.CanvasRect();
    // The child fills the box and stretches with it, so a box 4 wide would make it 4 wide too.
    // That is less than its unit of 8, and the dragged right side goes out to 8.
    proposed.right = proposed.left + 4;
    EXPECT_FALSE(box.ResizeCheck(proposed, 5));
    EXPECT_EQ(proposed.Width(), 8);
}

TEST_F(GeometryTest, CoordsToPropsWritesTheAttachmentsPairOrReportsWhatIsMissing)
{
    DlgObject &child = m_model.NewChild(m_dlg, "Child", {10, 5, 30, 15});
    child.flags |= DlgObject::F_HATTACH_RIGHT;
    m_model.SetInt(child, "xleft", 10);
    // The parent is 100 wide and the child ends at 30, so xright becomes 70. The old xleft has to
    // go, as left, right and width together would say the same thing twice.
    child.CoordsToProps();
    EXPECT_EQ(child.props.FindNative(NATIVE_XLEFT), nullptr);
    ASSERT_TRUE(child.props.FindNative(NATIVE_XRIGHT));
    EXPECT_EQ(child.props.FindNative(NATIVE_XRIGHT)->Val(), PropVal::Int(70));
    EXPECT_EQ(child.props.FindNative(NATIVE_WIDTH)->Val(), PropVal::Int(20));
    EXPECT_EQ(child.props.FindNative(NATIVE_HEIGHT)->Val(), PropVal::Int(10));
    EXPECT_TRUE(child.Test(DlgObject::F_XRIGHT | DlgObject::F_WIDTH));

    MsgBoxCapture boxes;
    // Two definitions are missing, but a single box appears, for ybottom. Writing stops at a
    // failure instead of showing one box after another.
    m_model.doc.plugin.Remove("ybottom");
    m_model.doc.plugin.Remove("width");
    child.flags = (child.flags & ~DlgObject::F_HATTACH) | DlgObject::F_VATTACH_BOTTOM;
    child.CoordsToProps();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "General Failure");
    EXPECT_EQ(boxes.shown[0].text, "Unable to locate property definition for \"ybottom\".");

    // The horizontal attachment was cleared above, so xleft is needed again. Its wrong type is
    // reported before the ybottom that is still missing: the horizontal pair is handled first.
    for (prop_def &def : m_model.doc.plugin.defs) {
        if (def.native == NATIVE_XLEFT)
            def.type = PTYPE_STRING;
    }
    child.CoordsToProps();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].text, "Invalid datatype for property definition of \"xleft\".");
}

TEST_F(GeometryTest, MoveToDropsIntoTheInnermostContainer)
{
    ASSERT_TRUE(m_model.root.BeginAction());
    DlgObject &box = m_model.NewChild(m_dlg, "Box", {40, 40, 90, 70}, true);
    DlgObject &child = m_model.NewChild(m_dlg, "Child", {5, 5, 15, 10});
    // The target is 50, 45 inside the dialog, which falls in the box at 40, 40. The child
    // therefore changes parent and its position becomes 10, 5 relative to the box.
    DlgRect target{kOrigin.x + 50, kOrigin.y + 45, kOrigin.x + 60, kOrigin.y + 50};
    child.MoveTo(target);
    EXPECT_EQ(child.parent, &box);
    EXPECT_EQ(child.rect, (DlgRect{10, 5, 20, 10}));
    DlgRect outside{kOrigin.x + 1, kOrigin.y + 1, kOrigin.x + 11, kOrigin.y + 6};
    box.MoveTo(outside);
    EXPECT_EQ(box.parent, &m_dlg) << "never into its own subtree";
    m_model.root.EndAction();
    // Both moves were made between BeginAction and EndAction, so they count as one action.
    EXPECT_EQ(m_model.root.action_count, 1);
    EXPECT_TRUE(m_model.doc.modified);
}

TEST_F(GeometryTest, MoveInTreeRefusesCyclesAndNoOps)
{
    // The tree is the dialog with A and D, B inside A, and C inside B. MoveInTree takes either a
    // new parent, whose first child the object becomes, or a sibling that it is to follow.
    DlgObject &a = m_model.NewChild(m_dlg, "A", {0, 0, 50, 50}, true);
    DlgObject &b = m_model.NewChild(a, "B", {0, 0, 20, 20}, true);
    DlgObject &c = m_model.NewChild(b, "C", {1, 1, 5, 5});
    DlgObject &d = m_model.NewChild(m_dlg, "D", {60, 0, 70, 10});
    EXPECT_FALSE(a.MoveInTree(&b, nullptr)) << "a parent inside the subtree";
    EXPECT_FALSE(a.MoveInTree(nullptr, &c)) << "a sibling inside the subtree";
    EXPECT_FALSE(a.MoveInTree(&a, nullptr));
    EXPECT_FALSE(d.MoveInTree(nullptr, &a)) << "already follows it";
    EXPECT_FALSE(a.MoveInTree(&m_dlg, nullptr)) << "already the first child";
    EXPECT_FALSE(c.MoveInTree(&d, nullptr)) << "not a container";
    EXPECT_FALSE(m_dlg.MoveInTree(&a, nullptr)) << "the root object stays";
    // A place after the root object would have no parent object, so it is refused like the cycles.
    EXPECT_FALSE(c.MoveInTree(nullptr, &m_dlg));
    EXPECT_TRUE(c.MoveInTree(nullptr, &a));
    EXPECT_EQ(c.parent, &m_dlg);
    EXPECT_EQ(a.next, &c);
    EXPECT_EQ(c.rect, (DlgRect{1, 1, 5, 5})) << "same place in its units";
    EXPECT_TRUE(d.MoveInTree(&b, nullptr));
    EXPECT_EQ(b.GetHead(), &d);
}

}  // namespace
