/*
 * Turns everything reachable from a root into indented text that can be compared as a string:
 * first the root, constants, fonts and text lines, then the dialogs with their objects depth
 * first, properties ahead of children. Dumper gathers the lines in m_out as it goes, so the order
 * of the calls is the order of the output. Without ids, id numbers and the handles of known
 * constants are left out, which lets two trees match that differ just in numbering.
 */
#include "DlgDump.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "dialog/DlgAnchor.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"

namespace {

// What undo ran and dropped, and whether the palette was built, is no content of the file.
constexpr std::uint32_t kHistoryFlags =
    DlgRoot::F_UNDOING | DlgRoot::F_HISTORY_CUT | DlgRoot::F_PALETTE;

std::string Hex(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

// The quotes keep an empty text visible and apart from the bare "-" that stands for an absent one.
// Quotes inside the text are not escaped; the output is for comparing and reading, not for parsing
// back.
std::string Quoted(const std::string &text)
{
    return "\"" + text + "\"";
}

// Prints the four edges, not width and height.
std::string RectText(const DlgRect &r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

std::string ValueText(const PropVal &value)
{
    switch (value.Type()) {
    case VAL_STRING: return Quoted(value.Str());
    case VAL_INT: return std::to_string(value.Num());
    default: return "<none>";
    }
}

// Keeps a reference to the root, which must outlive the dumper, and reads the tree without
// changing it.
class Dumper {
public:
    Dumper(const DlgRoot &root, bool with_ids) : m_root(root), m_ids(with_ids) {}

    // Appends to m_out without clearing it, so a second call would return both dumps in one
    // string.
    std::string Run()
    {
        // The history bits are masked out, so a tree reached through undo can match one that was
        // not.
        Line(0, "root raster=" + std::to_string(m_root.raster_x) + "x" +
                    std::to_string(m_root.raster_y) +
                    " flags=" + Hex(m_root.flags & ~kHistoryFlags) +
                    " load=" + std::to_string(m_root.load_word));
        Constants();
        Fonts();
        TextLines();
        for (DlgAnchor *anchor = m_root.head; anchor; anchor = anchor->next) {
            Line(0, "dialog" + Id(anchor->id) + " flags=" + Hex(anchor->flags));
            if (anchor->root_obj)
                Object(*anchor->root_obj, 1);
        }
        return m_out;
    }

private:
    void Line(int depth, const std::string &text)
    {
        m_out += std::string(2 * depth, ' ') + text + "\n";
    }
    // The leading blank belongs to the id, so nothing is left in the line when ids are off.
    std::string Id(unsigned long id) const { return m_ids ? " id=" + std::to_string(id) : ""; }

    void Constants()
    {
        for (DlgConstGroup *group = m_root.consts.head; group; group = group->next) {
            for (DlgConst *c = group->head; c; c = c->next) {
                Line(0, "const group=" + std::to_string(group->id) + " " + c->name + " = " +
                            ValueText(c->Value()) + " req=" + std::to_string(c->requested) +
                            " line=" + std::to_string(c->line) + " flags=" + Hex(c->flags) +
                            (m_ids ? " handle=" + std::to_string(c->handle) : ""));
            }
        }
    }

    void Fonts()
    {
        for (DlgFont *font = m_root.fonts.head; font; font = font->next) {
            // The cast keeps a negative id at 32 bits: -1 prints as 4294967295 instead of being
            // extended to a wider unsigned long.
            Line(0, "font" + Id(std::uint32_t(font->id)) + " key=" + Quoted(font->key) + " size=" +
                        std::to_string(font->size) + " style=" + std::to_string(font->style) +
                        " cell=" + std::to_string(font->cellw) + "x" + std::to_string(font->cellh) +
                        " flags=" + Hex(font->flags));
        }
    }

    void TextLines()
    {
        for (DlgTextLine *line = m_root.text_lines.head; line; line = line->next) {
            Line(0, "text line=" + std::to_string(line->line) +
                        " blanks=" + std::to_string(line->blanks) + " flags=" + Hex(line->flags) +
                        " " + Quoted(line->text));
        }
    }

    // Names the font by its key, so the object line does not depend on font numbering. 0 means no
    // font; an id that is not in the list shows as "?" and the number.
    std::string FontName(std::int32_t id) const
    {
        if (id == 0)
            return "-";
        const DlgFont *font = m_root.fonts.FindById(id);
        return font ? Quoted(font->key) : "?" + std::to_string(id);
    }

    // Negative means no constant, so 0 is a handle like others. The number follows the name when
    // ids are wanted, and also when no constant is found, as in "?#7", where it is the one clue
    // left.
    std::string ChdlText(std::int32_t chdl) const
    {
        if (chdl < 0)
            return "-";
        const DlgConst *c = m_root.consts.FindByHandle(chdl);
        std::string text = c ? c->name : "?";
        return m_ids || !c ? text + "#" + std::to_string(chdl) : text;
    }

    void Object(const DlgObject &obj, int depth)
    {
        std::string text = obj.name + Id(obj.id) + " class=" + obj.ClassName() +
                           " flags=" + Hex(obj.flags) + " rect=" + RectText(obj.rect);
        if (obj.IsContainer())
            text += " raster=" + std::to_string(obj.GetRasterX()) + "x" +
                    std::to_string(obj.GetRasterY());
        // Style and extended style are printed just for objects with a window class, so a change
        // of them elsewhere does not show in the dump.
        if (obj.wndclass)
            text += " wc=" + Quoted(*obj.wndclass) + " style=" + Hex(obj.style) +
                    " exstyle=" + Hex(obj.exstyle);
        text += " font=" + FontName(obj.font_id);
        if (obj.text)
            text += " text=" + Quoted(*obj.text);
        text += " lines=" + std::to_string(obj.first_line) + ".." + std::to_string(obj.last_line);
        // The path identifies the template without its id and so holds with ids off.
        if (obj.tmpl_obj)
            text += " tmpl=" + obj.tmpl_obj->GetPath();
        Line(depth, text);
        Props(obj, depth + 1);
        for (const DlgObject *child = obj.GetHead(); child; child = child->next)
            Object(*child, depth + 1);
    }

    void Props(const DlgObject &obj, int depth)
    {
        // Sorts pointers in a separate vector, which leaves the object's own list in its order.
        std::vector<const DlgProp *> entries;
        for (const DlgProp *prop = obj.props.head; prop; prop = prop->next)
            entries.push_back(prop);
        // Orders by name, then by index as a number, so [2] comes before [10]. The order in which
        // properties were added therefore does not show, except between entries equal in both,
        // which the stable sort keeps as they were.
        std::stable_sort(entries.begin(), entries.end(), [](const DlgProp *a, const DlgProp *b) {
            int order = std::string(a->Def().Name()).compare(b->Def().Name());
            return order != 0 ? order < 0 : a->Def().Def().index < b->Def().Def().index;
        });
        for (const DlgProp *prop : entries) {
            const prop_def &def = prop->Def().Def();
            // Five decimal numbers of up to 11 characters, two hex numbers of up to 8 and 27
            // characters of fixed text make at most 98, so nothing is cut.
            char numbers[160];
            std::snprintf(numbers, sizeof numbers, " line=%d flags=0x%x def=%d/%d/0x%x/%d/%d/",
                          prop->line, prop->flags, def.kind, def.type, unsigned(def.flags), def.id,
                          def.native);
            std::string text = "." + std::string(def.name) + "[" + std::to_string(def.index) +
                               "] = " + ValueText(prop->Val()) + " chdl=" + ChdlText(prop->Chdl());
            text += numbers;
            text += def.section ? def.section : "-";
            text += "/" + std::to_string(def.count) + "/";
            // An absent default prints as - and an empty one as a pair of quotes, since the
            // definitions tell the two apart.
            text += def.defval ? Quoted(def.defval) : "-";
            text += " ";
            text += def.category;
            Line(depth, text);
        }
    }

    const DlgRoot &m_root;
    bool m_ids;
    std::string m_out;
};

}  // namespace

// A new Dumper for each call starts with empty output, so calls do not affect one another.
std::string DlgDump(const DlgRoot &root, bool with_ids)
{
    return Dumper(root, with_ids).Run();
}
