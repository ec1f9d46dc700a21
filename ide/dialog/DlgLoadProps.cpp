// SetProperty of the load context: one attr_info applied to an object in ten steps, each
// of which may stop the rest.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "dialog/DlgAnchor.h"
#include "dialog/DlgEdit.h"
#include "dialog/DlgHost.h"
#include "dialog/DlgLoadState.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"
#include "platform/Diag.h"

namespace {

// FromEdge computes in 64 bits, and its quotient may not fit the int it goes into. Out-of-range
// results stop at the nearest limit instead of wrapping: 3000000000 becomes 2147483647.
int Clamp(std::int64_t value)
{
    return int(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// One SetProperty call: what it was given and what it changed so far.
class PropertyChange {
public:
    PropertyChange(pload *ctx, const attr_info &info, DlgObject &obj)
        : m_ctx(ctx), m_info(info), m_obj(obj), m_root(obj.Root()), m_loading(DlgLoad_IsLoading())
    {
    }

    // The order matters: Font sets the raster pointers that Raster reads, and FindView sets the
    // view that Geometry, NameTextVisible and Finish use. A step that fails ends the call with -1;
    // what earlier steps changed on the object stays, and Finish does not run.
    int Run()
    {
        if (!Font())
            return -1;
        FindView();
        if (!Raster())
            return -1;
        Units();
        if (!Geometry())
            return -1;
        Attachments();
        NameTextVisible();
        if (!Template() || !Value())
            return -1;
        Finish();
        return 0;
    }

private:
    // Returns false in every case, so that a step can report and stop in one return statement.
    bool Fail(const char *message)
    {
        DlgLoad_Error(m_ctx, "%s\nPath=\"%.80s\"", message, m_info.path);
        return false;
    }

    // A font handle overrides the raster values of the record: both then come from the font's cell
    // size. Without one, the record's pointers are taken as they are, and either may be null.
    bool Font()
    {
        m_raster_x = m_info.raster_x;
        m_raster_y = m_info.raster_y;
        if (!m_info.font)
            return true;
        DlgFont *font = m_root.fonts.FindById(std::int32_t(m_info.font));
        if (!font) {
            DlgLoad_Error(m_ctx, "Reference font not found");
            return false;
        }
        m_font_x = font->cellw;
        m_font_y = font->cellh;
        // These point into this object, so a copy of it would still read the original's members.
        m_raster_x = &m_font_x;
        m_raster_y = &m_font_y;
        return true;
    }

    // During a load the view stays null, so later steps change the object itself and not through a
    // view.
    void FindView()
    {
        if (!m_loading && m_root.doc)
            m_view = m_root.doc->ShowAnchor(*m_obj.anchor, false);
    }

    bool Raster()
    {
        if (!m_raster_x && !m_raster_y)
            return true;
        if (!m_obj.IsContainer())
            return Fail("Unable to set raster properties for a non-container object.");
        // When only one direction is given, the other is set again to what the object already has.
        m_obj.SetUnit(m_raster_x ? *m_raster_x : m_obj.GetRasterX(),
                      m_raster_y ? *m_raster_y : m_obj.GetRasterY());
        m_raster = true;
        return true;
    }

    void Units()
    {
        const struct {
            const int32_t *given;
            std::uint32_t flag;
        } units[] = {{m_info.pos_units, DlgObject::F_POSUNITS},
                     {m_info.size_units, DlgObject::F_SIZEUNITS}};
        // A null pointer leaves the flag alone, zero clears it and any other value sets it. The
        // change is noted even when the flag already had that state.
        for (const auto &unit : units) {
            if (!unit.given)
                continue;
            m_obj.flags = *unit.given ? m_obj.flags | unit.flag : m_obj.flags & ~unit.flag;
            m_units = true;
        }
    }

    bool Geometry()
    {
        const attr_info &i = m_info;
        if (!i.xleft && !i.ytop && !i.xright && !i.ybottom && !i.width && !i.height)
            return true;
        m_geometry = true;
        // A load does not compute the rectangle here: DlgLoad_BeginObject derives a parent's
        // before its child is made, and DlgLoad_EndObject derives the object's own once its values
        // are read.
        if (m_loading) {
            if (m_obj.Test(DlgObject::F_CLASSDEFAULT))
                m_obj.flags &= ~DlgObject::F_COORDS;
            return true;
        }
        DlgCoords c = m_obj.GetRect();
        c.x = i.xleft ? *i.xleft : c.x;
        c.y = i.ytop ? *i.ytop : c.y;
        c.w = i.width ? *i.width : c.w;
        c.h = i.height ? *i.height : c.h;
        // Far edges are measured from the parent, so without one xright and ybottom have no
        // effect. With a fixed size the edge is applied last and replaces a given xleft or ytop.
        if (m_obj.parent) {
            FromEdge(i.xright, i.width || m_obj.Test(DlgObject::F_WIDTH),
                     m_obj.parent->rect.Width(), m_obj.PosUnitX(), m_obj.SizeUnitX(), c.x, c.w);
            FromEdge(i.ybottom, i.height || m_obj.Test(DlgObject::F_HEIGHT),
                     m_obj.parent->rect.Height(), m_obj.PosUnitY(), m_obj.SizeUnitY(), c.y, c.h);
        }
        // Checked after the edges, since they can make a size negative: parent width 100, position
        // 120 pixels, edge 0 and size unit 1 give -20. The rectangle has not been touched yet.
        if (c.w < 0 || c.h < 0)
            return Fail("Unable to set negative object dimension.");
        if (m_view)
            m_view->SetObjectRect(m_obj, c.x, c.y, c.w, c.h);
        else
            m_obj.SetRect(c.x, c.y, c.w, c.h);
        return true;
    }

    // The distance from the parent's far edge decides the position when the size is fixed,
    // else the size.
    static void FromEdge(const int32_t *edge, bool size_fixed, int parent_size, int pos_unit,
                         int size_unit, int &pos, int &size)
    {
        if (!edge)
            return;
        const std::int64_t edge_px = std::int64_t(*edge) * pos_unit;
        // With a parent of 200 pixels, position unit 4, size unit 2 and edge 5 (20 pixels), a
        // fixed size of 30 gives position (200 - 20 - 60) / 4 = 30. With the size free and
        // position 10, the size is (200 - 40 - 20) / 2 = 70.
        if (size_fixed)
            pos = Clamp((parent_size - edge_px - std::int64_t(size) * size_unit) / pos_unit);
        else
            size = Clamp((parent_size - std::int64_t(pos) * pos_unit - edge_px) / size_unit);
    }

    void Attachments()
    {
        if (m_info.hattach) {
            std::int32_t v = *m_info.hattach;
            m_obj.flags = (m_obj.flags & ~DlgObject::F_HATTACH) | (v < 0 ? 1u : v == 0 ? 2u : 3u);
        }
        if (m_info.vattach) {
            std::int32_t v = *m_info.vattach;
            // The same three codes as for hattach, two bits higher. An hattach of 0 and a vattach
            // of 5 together add 2 and 12, that is 14, so the two fields do not disturb each other.
            m_obj.flags = (m_obj.flags & ~DlgObject::F_VATTACH) | (v < 0 ? 4u : v == 0 ? 8u : 12u);
        }
        m_attach = m_info.hattach || m_info.vattach;
        if (!m_attach || m_loading)
            return;
        m_obj.CoordsToProps();
        DlgPropWindow *window = m_root.doc ? m_root.doc->PropWindow() : nullptr;
        if (window && !DlgEdit_ChangeRunning()) {
            window->RefreshNative(m_obj, NATIVE_HATTACH);
            window->RefreshNative(m_obj, NATIVE_VATTACH);
        }
    }

    void NameTextVisible()
    {
        if (m_info.name)
            m_obj.SetName(m_info.name);
        if (m_info.text)
            m_obj.SetText(m_info.text);
        // Both branches below flip the state rather than set it, so they may run only when the
        // wanted state differs from the present one. Any nonzero value counts as visible.
        if (!m_info.visible || (*m_info.visible != 0) == m_obj.Test(DlgObject::F_VISIBLE))
            return;
        m_visibility = true;
        if (m_view)
            m_view->ToggleVisible(m_obj);
        else
            m_obj.flags ^= DlgObject::F_VISIBLE;
    }

    bool Template()
    {
        if (!m_info.tmpl.data)
            return true;
        if (!m_loading) {
            DlgLoad_Error(m_ctx,
                          "The template of an object is only read from its file.\n"
                          "Path=\"%.80s\"",
                          m_info.path);
            return false;
        }
        DlgObject *tmpl = DlgLoad_Object(m_info.tmpl, "SetProperty");
        if (!tmpl)
            return false;
        // The records are compared by address, so both objects must share the same one.
        if (tmpl->classrec != m_obj.classrec) {
            DlgLoad_Error(m_ctx, "Unable to change object class\nfrom %s to %s.\nPath=\"%.80s\"",
                          m_obj.ClassName(), tmpl->ClassName(), m_info.path);
            return false;
        }
        // The walk starts at the new template itself, which also catches an object named as its
        // own template. If A already has template B, giving B the template A reaches B again and
        // is refused.
        for (const DlgObject *link = tmpl; link; link = link->Template()) {
            if (link == &m_obj)
                return Fail("An object cannot be its own template.");
        }
        m_obj.SetTemplate(tmpl);
        return true;
    }

    bool Value()
    {
        const prop_def *def = m_info.def;
        const prop_val *value = m_info.value;
        // The native template property is not stored as a value; the link is made by Template from
        // the record's handle.
        if (!def || !value || (def->kind == PKIND_NATIVE && def->native == NATIVE_TEMPLATE))
            return true;
        if (!def->name || (value->type == VAL_STRING && !value->value.str)) {
            DlgLoad_Refuse("SetProperty", !def->name ? "definition name" : "string value");
            return false;
        }
        std::int32_t chdl = m_info.chdl ? *m_info.chdl : -1;
        bool created = false;
        PropVal val = PropVal::From(*value);
        // Read before val is moved from. When no value was given, the trace shows an empty one and
        // not what the property holds.
        const bool given = !val.IsNone();
        DlgProp *prop =
            DlgEdit_StoreValue(m_obj, *def, std::move(val), chdl, &created, &DlgLoad_State().defs);
        if (!prop)
            return Fail("Property data type mismatch:");
        if (m_loading) {
            // Keeps the properties in the order in which they were last set: A, B, A ends as B, A.
            prop->MoveToEnd();
            // Only a property made by this call takes the line; one that existed before keeps its
            // own.
            if (created && m_ctx->nesting == 0) {
                // On the object's head line the text before the value follows the head.
                if (m_obj.first_line != m_ctx->line)
                    DlgLoad_MarkTextBefore(m_ctx->line);
                prop->line = m_ctx->line;
                DlgLoad_ResetText();
            }
        }
        // The flag is moved into m_gui_cleared for Finish, so that the next call does not see it
        // again.
        m_gui_cleared = m_obj.Test(DlgObject::F_GUICHANGED);
        m_obj.flags &= ~DlgObject::F_GUICHANGED;
        TraceValue(*def, given ? prop->Val() : PropVal(), prop->Chdl());
        return true;
    }

    void TraceValue(const prop_def &def, const PropVal &val, std::int32_t chdl) const
    {
        // Tested first, so that a load with tracing off builds no text for each property.
        if (!Diag_TraceOn('P', 3))
            return;
        std::string text = val.Type() == VAL_STRING ? "\"" + val.Str() + "\""
                           : val.Type() == VAL_INT  ? std::to_string(val.Num())
                                                    : "<unknown>";
        if (m_ctx->nesting == 0)
            text += ", line=" + std::to_string(m_ctx->line);
        if (chdl >= 0)
            text += ", chdl=" + std::to_string(chdl);
        DlgLoad_Trace(3, "Property \"%s\" val=%s", def.name, text.c_str());
    }

    void Finish()
    {
        if (m_loading || !m_root.doc)
            return;
        const bool named = m_info.name != nullptr;
        if (m_raster || m_units || m_geometry || m_attach || named || m_info.text || m_visibility)
            m_root.doc->SetModifiedFlag(true);
        // Geometry and visibility are not in this condition because, with a view, those changes
        // were already made through it.
        if (m_view && (m_raster || m_units || m_attach || m_info.text || m_gui_cleared))
            m_obj.Invalidate(nullptr);
        if ((named || m_visibility) && m_root.doc->BrowseTree())
            m_root.doc->BrowseTree()->RedrawObject(m_obj);
    }

    pload *m_ctx;
    // Held by reference, like the object: both must outlive Run, which they do as
    // DlgLoad_SetProperty uses this object within one expression.
    const attr_info &m_info;
    DlgObject &m_obj;
    DlgRoot &m_root;
    bool m_loading;
    DlgView *m_view = nullptr;
    std::int32_t m_font_x = 0;
    std::int32_t m_font_y = 0;
    const std::int32_t *m_raster_x = nullptr;
    const std::int32_t *m_raster_y = nullptr;
    bool m_raster = false;
    bool m_units = false;
    bool m_geometry = false;
    bool m_attach = false;
    bool m_visibility = false;
    bool m_gui_cleared = false;
};

}  // namespace

int DlgLoad_SetProperty(pload *ctx, const attr_info *info)
{
    if (!DlgLoad_Ready(ctx, "SetProperty"))
        return -1;
    // The path must be there before any step runs, as the error messages print it.
    if (!info || !info->path) {
        DlgLoad_Refuse("SetProperty", !info ? "record" : "path");
        return -1;
    }
    DlgObject *obj = DlgLoad_Object(info->obj, "SetProperty");
    return obj ? PropertyChange(ctx, *info, *obj).Run() : -1;
}
