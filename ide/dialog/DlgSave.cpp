/*
 * Writes the dialogs of a file through the plug-in's callbacks, weaving the kept source lines back
 * in where they were read. SaveWalk goes through the anchors and their objects: before an object's
 * begin, a property or an end it puts the pending lines that belong earlier, then hands over the
 * line the item came from as its header. The WRITTEN flag on each line is the shared state that
 * stops it from being put twice. The plug-in answers through WriteLine and Error, which reach the
 * output by way of the active DlgSaveContext. The first failing callback ends the walk.
 */
#include "dialog/DlgSave.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "dialog/DlgAnchor.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"
#include "platform/Diag.h"

namespace {

constexpr std::size_t kMessageSize = 8192;

// The innermost living context. Each one remembers its predecessor, so they must be destroyed in
// reverse order of creation.
DlgSaveContext *g_active = nullptr;

// Both ends are inclusive; the default takes in every line.
struct LineRange {
    int lo = INT_MIN;
    int hi = INT_MAX;
};

// Pending lines up to one before `line`, limited to the lines of `limit` when it has some.
LineRange Before(int line, const DlgObject *limit)
{
    LineRange range{INT_MIN, line - 1};
    if (limit && limit->first_line > 0) {
        range.lo = limit->first_line;
        range.hi = std::min(range.hi, limit->last_line);
    }
    return range;
}

class SaveWalk {
public:
    SaveWalk(DlgRoot &root, const PluginFileType &type, psave &ctx)
        : m_root(root), m_type(type), m_ctx(ctx)
    {
    }

    bool Run()
    {
        // Flags left by an earlier save would suppress the lines in this one.
        m_root.text_lines.ClearFlag(DlgTextLine_WRITTEN);
        // The real root object that starts earliest in the source, which need not be the first in
        // the chain. Text above it goes out before anything else.
        const DlgObject *first = nullptr;
        for (DlgAnchor *anchor = m_root.head; anchor; anchor = anchor->next) {
            const DlgObject *obj = anchor->root_obj;
            if (obj && obj->Test(DlgObject::F_REAL) && obj->first_line > 0 &&
                (!first || obj->first_line < first->first_line))
                first = obj;
        }
        // Without such an object the range is unlimited and all text outside objects is put here.
        if (!WritePending(false, first ? Before(first->first_line, nullptr) : LineRange{}, first))
            return false;
        for (DlgAnchor *anchor = m_root.head; anchor; anchor = anchor->next) {
            if (anchor->root_obj && !WriteObject(*anchor->root_obj))
                return false;
        }
        // What is left outside objects, such as text after the last dialog, is put at the end.
        return WritePending(false, LineRange{});
    }

private:
    bool Put(const char *text) { return m_type.PutText(&m_ctx, text) == 0; }

    bool WriteOne(DlgTextLine &line)
    {
        if (line.flags & DlgTextLine_WRITTEN)
            return true;
        for (int i = 0; i < line.blanks; ++i) {
            if (!Put(""))
                return false;
        }
        // The blanks in front are already out by now. The flag is set even if the put fails, but
        // then the whole walk stops.
        line.flags |= DlgTextLine_WRITTEN;
        return Put(line.text.c_str());
    }

    // The line and the lines that directly followed it, up to stop.
    bool WriteWithFollowers(DlgTextLine *line, const DlgTextLine *stop)
    {
        // The first line is put whether or not it is a follower itself; after it the chain ends at
        // the first line without the FOLLOWS flag.
        do {
            if (!WriteOne(*line))
                return false;
            line = line->next;
        } while (line && line != stop && (line->flags & DlgTextLine_FOLLOWS));
        return true;
    }

    // Before `head` when given: text before a later object's head on its line waits for that.
    bool WritePending(bool nested, LineRange range, const DlgObject *head = nullptr)
    {
        // Scans from the head each time, relying on the flags to pass over finished lines.
        for (DlgTextLine *line = m_root.text_lines.head; line; line = line->next) {
            // Text before an object's head or end, or a value, on its line comes before what
            // that line holds, and after what the lines before it hold: inside an object
            // whose head is on that line too.
            const int at = line->line - ((line->flags & DlgTextLine_BEFORE_OBJECT) ? 1 : 0);
            // With two heads on one source line, text read after the second object's head must not
            // go out with the first: its head_after is larger than the first object's id.
            const bool later_head =
                head && line->line == head->first_line && line->head_after > head->id;
            if ((line->flags & DlgTextLine_WRITTEN) ||
                ((line->flags & DlgTextLine_IN_OBJECT) != 0) != nested || line->line < range.lo ||
                at > range.hi || later_head)
                continue;
            // Followers come along even when their own line lies outside the range.
            if (!WriteWithFollowers(line, nullptr))
                return false;
        }
        return true;
    }

    // The header line of source line n, its chain's earlier lines written first.
    bool TakeHeader(int n, DlgTextLine *&header)
    {
        // A null header with a true result means there is no line to hand over; false is kept for
        // a failed put.
        header = nullptr;
        if (n <= 0)
            return true;
        // Text after the unwritten text before another object's head on that line follows
        // that object's head, not this one's.
        for (DlgTextLine *line = m_root.text_lines.head; line && !header; line = line->next) {
            if (line->line != n || (line->flags & DlgTextLine_WRITTEN))
                continue;
            if (line->flags & DlgTextLine_BEFORE_OBJECT)
                return true;
            header = line;
        }
        if (!header)
            return true;
        // If the header is itself a follower, the chain is traced back to its start and the lines
        // in between are put first, keeping their order.
        DlgTextLine *start = header;
        while ((start->flags & DlgTextLine_FOLLOWS) && start->prev)
            start = start->prev;
        for (DlgTextLine *line = start; line != header; line = line->next) {
            if (!WriteOne(*line))
                return false;
        }
        // Marked without being put, because its text travels as an argument of the plug-in call
        // that comes next.
        header->flags |= DlgTextLine_WRITTEN;
        return true;
    }

    // Called after the item itself is written, so that the lines chained to its header land behind
    // it.
    bool Followers(const DlgTextLine *header)
    {
        if (!header || !header->next || !(header->next->flags & DlgTextLine_FOLLOWS))
            return true;
        return WriteWithFollowers(header->next, nullptr);
    }

    static const char *TextOf(const DlgTextLine *line)
    {
        return line ? line->text.c_str() : nullptr;
    }

    bool WriteObject(DlgObject &obj)
    {
        if (!obj.Test(DlgObject::F_REAL))
            return true;
        // A part has no begin and end in the output; its properties and children are written as if
        // they stood in the object around it.
        const bool own = !obj.Test(DlgObject::F_PART);
        if (own && !BeginObject(obj))
            return false;
        for (DlgProp *prop = obj.props.head; prop; prop = prop->next) {
            // Values that are only defaults are left out.
            if (!(prop->flags & DlgProp_DEFAULT) && !WriteProp(obj, *prop))
                return false;
        }
        for (DlgObject *child = obj.GetHead(); child; child = child->next) {
            if (!WriteObject(*child))
                return false;
        }
        return !own || EndObject(obj);
    }

    bool BeginObject(DlgObject &obj)
    {
        const std::string path = obj.GetPath();
        const std::string tmpl = obj.Template() ? obj.Template()->GetPath() : std::string();
        DlgTextLine *header = nullptr;
        if (obj.first_line > 0) {
            const bool nested = obj.parent != nullptr;
            // An object on one line: its line's text follows the close, where it was read.
            const bool one_line = obj.first_line == obj.last_line;
            // The pending text goes first, since taking the header marks a line that WritePending
            // would otherwise put as ordinary text.
            if (!WritePending(nested, Before(obj.first_line, obj.parent), &obj) ||
                (!one_line && !TakeHeader(obj.first_line, header)))
                return false;
        }
        if (m_type.BeginObj(&m_ctx, path.c_str(), obj.name.c_str(), obj.ClassName(),
                            obj.Template() ? tmpl.c_str() : nullptr, TextOf(header)) != 0 ||
            !Followers(header))
            return false;
        // Raised only once the begin is written, so properties and children see the deeper level.
        ++m_ctx.level;
        return true;
    }

    bool EndObject(DlgObject &obj)
    {
        // Lowered first, so EndObj sees the same level as BeginObj did.
        --m_ctx.level;
        DlgTextLine *closing = nullptr;
        if (obj.first_line > 0) {
            if (!WritePending(true, Before(obj.last_line, obj.parent)) ||
                !TakeHeader(obj.last_line, closing))
                return false;
        }
        return m_type.EndObj(&m_ctx, obj.GetPath().c_str(), TextOf(closing)) == 0 &&
               Followers(closing);
    }

    bool WriteProp(const DlgObject &obj, const DlgProp &prop)
    {
        DlgTextLine *header = nullptr;
        if (prop.line > 0) {
            if (!WritePending(true, Before(prop.line, &obj)) || !TakeHeader(prop.line, header))
                return false;
        }
        const prop_def &def = prop.Def().Def();
        const std::string name = PropName(obj, def);
        const std::string text = ValueText(prop);
        prop_val value = prop.Val().C();
        return m_type.PutAttr(&m_ctx, name.c_str(), &def, &value, text.c_str(), TextOf(header)) ==
                   0 &&
               Followers(header);
    }

    // The part names of the object and its part ancestors, outermost first.
    static std::string PropName(const DlgObject &obj, const prop_def &def)
    {
        std::string name = def.name ? def.name : "";
        // Climbs until the first object that is not a part: "size" in part Font of part Item
        // becomes "Item.Font.size".
        for (const DlgObject *part = &obj; part && part->Test(DlgObject::F_PART);
             part = part->parent)
            name = part->name + "." + name;
        return name;
    }

    std::string ValueText(const DlgProp &prop) const
    {
        const prop_def &def = prop.Def().Def();
        const PropVal &val = prop.Val();
        // A constant is written by name, so the link survives reading back. With PDEF_CONST_LINK
        // set, or when the handle no longer finds a constant, the value itself is written.
        if (prop.Chdl() >= 0 && !(def.flags & PDEF_CONST_LINK)) {
            if (DlgConst *constant = m_root.consts.FindByHandle(prop.Chdl()))
                return constant->name;
        }
        if (val.Type() == VAL_INT)
            return std::to_string(val.Num());
        if (val.Type() != VAL_STRING)
            return "";
        // Paths and identifiers may stand without quotes, but only if the bare word would give the
        // same value when read; other strings are quoted.
        if ((def.type == PTYPE_PATH || def.type == PTYPE_IDENT) && ReadsBack(def, val.Str()))
            return val.Str();
        return "\"" + val.Str() + "\"";
    }

    // A bare word reads back as a constant's name: only one whose text is the word gives the
    // same value again.
    bool ReadsBack(const prop_def &def, const std::string &word) const
    {
        DlgConst *constant = m_root.consts.FindByName(def.id, word.c_str());
        return constant && constant->Value().Type() == VAL_STRING && constant->Text() == word;
    }

    DlgRoot &m_root;
    const PluginFileType &m_type;
    psave &m_ctx;
};

}  // namespace

// A progress counter of -1 means that no progress is reported. The new context becomes the active
// one until it is destroyed.
DlgSaveContext::DlgSaveContext(DlgSaveOutput &output, bool progress)
    : m_output(output), m_progress(progress ? 0 : -1), m_prev(g_active)
{
    m_ctx.WriteLine = WriteLine;
    m_ctx.Error = Error;
    g_active = this;
}

DlgSaveContext::~DlgSaveContext()
{
    g_active = m_prev;
}

// The plug-in passes back only a psave pointer, so the object is found through g_active and the
// address compared. A context that is not the innermost is refused, with a trace.
DlgSaveContext *DlgSaveContext::Active(const psave *ctx, const char *callback)
{
    if (!ctx || !g_active || ctx != &g_active->m_ctx) {
        Diag_Trace('P', 0, "%s: refused argument: context", callback);
        return nullptr;
    }
    return g_active;
}

// Returns 0 when the text was passed on and -1 for a refused context or a null text.
int DlgSaveContext::WriteLine(psave *ctx, const char *text)
{
    DlgSaveContext *self = Active(ctx, "WriteLine");
    if (!self || !text) {
        if (self)
            Diag_Trace('P', 0, "WriteLine: refused argument: text");
        return -1;
    }
    self->m_output.Append(text, std::strlen(text));
    // Steps count calls, starting at 1, not lines inside the text.
    if (self->m_progress >= 0)
        self->m_output.StepProgress(++self->m_progress);
    return 0;
}

void DlgSaveContext::Error(psave *ctx, const char *format, ...)
{
    DlgSaveContext *self = Active(ctx, "Error");
    if (!self || !format)
        return;
    char buffer[kMessageSize];
    std::va_list args;
    va_start(args, format);
    // A longer message is cut to 8191 characters and still terminated.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    self->m_output.ShowError(buffer);
}

int DlgSave_Walk(DlgRoot &root, const PluginFileType &type, psave &ctx)
{
    // Checked once here because SaveWalk calls all four without testing them. The result is 0 for
    // a missing callback as well as for a failed walk, and 1 for a complete one.
    if (!type.BeginObj || !type.EndObj || !type.PutAttr || !type.PutText)
        return 0;
    return SaveWalk(root, type, ctx).Run() ? 1 : 0;
}
