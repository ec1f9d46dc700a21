/*
 * Turns a model into text by walking it once: root line, constants, fonts, text lines, then each
 * dialog's object tree with properties before children. Each line goes through Print, which
 * appends to one output string. Ids that differ between loads are replaced by something stable, a
 * name for a constant handle or a list place for a font constant, unless the caller asks for ids.
 * Only property entries are sorted; the other lists are printed in the model's own order, so a
 * change of order there shows up in a comparison.
 */
#include "DlgDump.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <vector>

#include "dialog/DlgAnchor.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"

namespace {

// What undo ran and dropped, and whether the palette was built, is no content of the file.
constexpr std::uint32_t kHistoryFlags =
    DlgRoot::F_UNDOING | DlgRoot::F_HISTORY_CUT | DlgRoot::F_PALETTE;

// Strings are quoted so that the text "4" and the number 4 dump differently.
std::string ValueText(const PropVal &value)
{
    switch (value.Type()) {
    case VAL_STRING: return "\"" + value.Str() + "\"";
    case VAL_INT: return std::to_string(value.Num());
    default: return "<none>";
    }
}

// Good for one Run: the output string is never cleared, so a second call would append to the first
// result.
class Dumper {
public:
    Dumper(const DlgRoot &root, bool with_ids) : m_root(root), m_ids(with_ids) {}

    std::string Run()
    {
        // Bits in the mask are cleared before printing, so a model that was edited and undone can
        // still match a freshly loaded one.
        Print(0, "root raster=%dx%d flags=0x%x load=%u", m_root.raster_x, m_root.raster_y,
              m_root.flags & ~kHistoryFlags, m_root.load_word);
        Constants();
        Fonts();
        TextLines();
        for (DlgAnchor *anchor = m_root.head; anchor; anchor = anchor->next) {
            Print(0, "dialog%s flags=0x%x", Id(anchor->id).c_str(), anchor->flags);
            if (anchor->root_obj)
                Object(*anchor->root_obj, 1);
        }
        return m_out;
    }

private:
    // One line, indented two blanks per depth; texts of any length.
    __attribute__((format(printf, 3, 4))) void Print(int depth, const char *format, ...)
    {
        // Covers the usual line without a heap allocation. vsnprintf returns the full length even
        // when it cuts the text, so 511 characters fit with the terminator and 512 take the second
        // path.
        char buffer[512];
        std::va_list args;
        va_start(args, format);
        int length = std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        m_out.append(2 * std::size_t(depth), ' ');
        if (length >= 0 && std::size_t(length) < sizeof buffer) {
            m_out.append(buffer, std::size_t(length));
        } else if (length >= 0) {
            // One more than the length, for the terminator, which is then left out of the append.
            std::vector<char> large(std::size_t(length) + 1);
            // The first vsnprintf used up the argument list, so it has to be started again before
            // the second pass.
            va_start(args, format);
            std::vsnprintf(large.data(), large.size(), format, args);
            va_end(args);
            m_out.append(large.data(), std::size_t(length));
        }
        m_out += '\n';
    }

    // Carries its own leading blank, so that lines without ids show no gap.
    std::string Id(unsigned long id) const { return m_ids ? " id=" + std::to_string(id) : ""; }

    // The font's place in the document's list, 0 for none: font ids count on across the
    // documents of a run, so a document loaded again gives its fonts new ones.
    int FontPlace(std::int32_t id) const
    {
        int place = 1;
        for (const DlgFont *font = m_root.fonts.head; font; font = font->next, ++place) {
            if (font->id == id)
                return place;
        }
        return 0;
    }

    // A group of fonts holds the stock fonts' negative ids and those of the fonts the file
    // defines.
    bool HoldsFonts(const DlgConstGroup &group) const
    {
        bool stock = false;
        for (const DlgConst *c = group.head; c; c = c->next) {
            if (c->Value().Type() != VAL_INT)
                return false;
            const std::int32_t id = c->Value().Num();
            // A non-negative number that no font has shows that the group holds plain numbers.
            if (id >= 0 && !FontPlace(id))
                return false;
            stock = stock || id < 0;
        }
        // Matching font ids are not enough: a group with the single value 1 could hit a font's id
        // by chance. At least one negative id must be there too, which also rules out an empty
        // group.
        return stock;
    }

    std::string ConstText(const DlgConst &c, bool font) const
    {
        // Num is asked only when the group passed HoldsFonts, which has checked that its values
        // are integers. A stock id has no place in the list, so it gets 0 and prints as its
        // number.
        const int place = font ? FontPlace(c.Value().Num()) : 0;
        return place && !m_ids ? "font#" + std::to_string(place) : ValueText(c.Value());
    }

    void Constants()
    {
        for (DlgConstGroup *group = m_root.consts.head; group; group = group->next) {
            // Decided once for the whole group, since a single value can't tell a font id from
            // another number.
            const bool fonts = HoldsFonts(*group);
            for (DlgConst *c = group->head; c; c = c->next) {
                Print(0, "const group=%d %s = %s req=%d line=%d flags=0x%x%s", group->id,
                      c->name.c_str(), ConstText(*c, fonts).c_str(), c->requested, c->line,
                      c->flags, m_ids ? (" handle=" + std::to_string(c->handle)).c_str() : "");
            }
        }
    }

    void Fonts()
    {
        for (DlgFont *font = m_root.fonts.head; font; font = font->next) {
            // The id goes through 32 unsigned bits so that a negative one prints the same whether
            // long has 32 or 64 bits.
            Print(0, "font%s key=\"%s\" size=%d style=%d cell=%dx%d flags=0x%x",
                  Id(std::uint32_t(font->id)).c_str(), font->key.c_str(), font->size, font->style,
                  font->cellw, font->cellh, font->flags);
        }
    }

    void TextLines()
    {
        for (DlgTextLine *line = m_root.text_lines.head; line; line = line->next) {
            Print(0, "text line=%d blanks=%d flags=0x%x \"%s\"", line->line, line->blanks,
                  line->flags, line->text.c_str());
        }
    }

    // Gives "-" for no font, the quoted key for a known one and, for an id that isn't found, a
    // question mark with the id, as in "?12".
    std::string FontName(std::int32_t id) const
    {
        if (id == 0)
            return "-";
        const DlgFont *font = m_root.fonts.FindById(id);
        if (!font)
            return std::string("?").append(std::to_string(id));
        return "\"" + font->key + "\"";
    }

    // A negative handle means no constant. A handle that can't be resolved keeps its number even
    // without ids, as in "?#17", so that a dangling link is visible in the dump.
    std::string ChdlText(std::int32_t chdl) const
    {
        if (chdl < 0)
            return "-";
        const DlgConst *c = m_root.consts.FindByHandle(chdl);
        std::string text = c ? c->name : "?";
        return m_ids || !c ? text + "#" + std::to_string(chdl) : text;
    }

    // Prints one object, then its properties and children one level deeper, by recursion. Optional
    // parts are gathered in one string first and left out when absent, so an empty text and a
    // missing text differ.
    void Object(const DlgObject &obj, int depth)
    {
        std::string extra;
        if (obj.IsContainer())
            extra += " raster=" + std::to_string(obj.GetRasterX()) + "x" +
                     std::to_string(obj.GetRasterY());
        if (obj.wndclass) {
            // Two values of eight hex digits make 36 characters at most, so 64 leaves room.
            char styles[64];
            std::snprintf(styles, sizeof styles, " style=0x%x exstyle=0x%x", obj.style,
                          obj.exstyle);
            extra += " wc=\"" + *obj.wndclass + "\"" + styles;
        }
        extra += " font=" + FontName(obj.font_id);
        if (obj.text)
            extra += " text=\"" + *obj.text + "\"";
        const DlgRect &r = obj.rect;
        // The strings made in this argument list live until the call returns, which keeps their
        // c_str pointers valid. The rectangle is printed as its four edges, not as width and
        // height.
        Print(depth, "%s%s class=%s flags=0x%x rect=(%d,%d,%d,%d)%s lines=%d..%d%s%s",
              obj.name.c_str(), Id(obj.id).c_str(), obj.ClassName(), obj.flags, r.left, r.top,
              r.right, r.bottom, extra.c_str(), obj.first_line, obj.last_line,
              obj.Template() ? " tmpl=" : "",
              obj.Template() ? obj.Template()->GetPath().c_str() : "");
        Props(obj, depth + 1);
        for (const DlgObject *child = obj.GetHead(); child; child = child->next)
            Object(*child, depth + 1);
    }

    void Props(const DlgObject &obj, int depth)
    {
        // Pointers are sorted, not entries, so the model's own list keeps its order.
        std::vector<const DlgProp *> entries;
        for (const DlgProp *prop = obj.props.head; prop; prop = prop->next)
            entries.push_back(prop);
        // Stable, so entries with the same name and index stay in list order and the text doesn't
        // vary from run to run.
        std::stable_sort(entries.begin(), entries.end(), [](const DlgProp *a, const DlgProp *b) {
            int order = std::strcmp(a->Def().Name(), b->Def().Name());
            return order != 0 ? order < 0 : a->Def().Def().index < b->Def().Def().index;
        });
        for (const DlgProp *prop : entries) {
            const prop_def &def = prop->Def().Def();
            // The part after "def=" is the definition in the order kind, type, flags, id, native,
            // section, count, default, category. A default is quoted, which tells a default text
            // of "-" from the bare dash for none.
            Print(depth,
                  ".%s[%d] = %s chdl=%s line=%d flags=0x%x def=%d/%d/0x%x/%d/%d/%s/%d/%s%s%s %s",
                  def.name, def.index, ValueText(prop->Val()).c_str(),
                  ChdlText(prop->Chdl()).c_str(), prop->line, prop->flags, def.kind, def.type,
                  unsigned(def.flags), def.id, def.native, def.section ? def.section : "-",
                  def.count, def.defval ? "\"" : "", def.defval ? def.defval : "-",
                  def.defval ? "\"" : "", def.category);
        }
    }

    const DlgRoot &m_root;
    bool m_ids;
    std::string m_out;
};

}  // namespace

std::string DlgDump(const DlgRoot &root, bool with_ids)
{
    return Dumper(root, with_ids).Run();
}

// GoogleTest finds this overload by the argument's type when a comparison of two rectangles fails.
void PrintTo(const DlgCoords &coords, std::ostream *out)
{
    *out << coords.x << ',' << coords.y << ' ' << coords.w << 'x' << coords.h;
}
