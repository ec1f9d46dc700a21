// The IDM dialog text as the save writes it. IDM text is not converted between character
// sets; the writer escapes bytes from 0x80 up.
#include <cstring>
#include <string>

#include "dlp_load.h"
#include "idm_format.h"
#include "idm_names.h"

namespace {

std::string Indentation(const psave *ctx)
{
    return std::string(static_cast<std::size_t>(ctx->level > 0 ? 2 * ctx->level : 0), ' ');
}

int Write(psave *ctx, const std::string &line)
{
    return ctx->WriteLine(ctx, line.c_str());
}

// A string's value text with bytes from 0x80 up, and an inner '"', '\' or line end, as octal
// escapes: the value stays on the line of its attribute, with the text kept after it.
std::string Escaped(const std::string &text)
{
    const bool quoted = text.size() >= 2 && text.front() == '"' && text.back() == '"';
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        const bool inner = quoted && at > 0 && at + 1 < text.size();
        if (c >= 0x80 || (inner && (c == '"' || c == '\\' || c == '\n' || c == '\r')))
            out += Dlp_Format("\\%03o", c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

}  // namespace

int Idm_BeginObj(psave *ctx, const char *path, const char *name, const char *class_name,
                 const char *tmpl_path, const char *header)
{
    std::string line = Indentation(ctx) + (std::strchr(path, '.') ? "child " : "") +
                       (tmpl_path ? tmpl_path : class_name);
    if (!idm::IsUnnamed(name))
        line += std::string(" ") + name;
    // The header is what followed the '{' on the object's first line: it is read back as the
    // header only there (after the name it would join the name, or be lost as a comment).
    if (header)
        return Write(ctx, line + " {" + header + "\n");
    if (const int result = Write(ctx, line + "\n"))
        return result;
    return Write(ctx, Indentation(ctx) + "{\n");
}

int Idm_EndObj(psave *ctx, const char *, const char *closing)
{
    return Write(ctx, Indentation(ctx) + "}" + (closing ? closing : "") + "\n");
}

int Idm_PutAttr(psave *ctx, const char *prop_name, const prop_def *def, const prop_val *value,
                const char *value_text, const char *header)
{
    if (def->kind == PKIND_NATIVE && def->native == NATIVE_NAME)
        return 0;
    const bool variable = (def->flags & PDEF_LOOKUP) && !(def->flags & PDEF_CLASSCOORD) &&
                          (def->type == PTYPE_STRING || def->type == PTYPE_INT);
    const char *prefix = !variable ? "." : def->type == PTYPE_STRING ? "string " : "integer ";
    std::string line = Indentation(ctx) + prefix + Dlp_ArrayName(prop_name, *def);
    if (value && value->type != VAL_NONE) {
        const std::string text = value_text ? value_text : "";
        line += (def->flags & PDEF_ASSIGN ? " := " : " ") +
                (value->type == VAL_STRING ? Escaped(text) : text);
    }
    return Write(ctx, line + ";" + (header ? header : "") + "\n");
}

int Idm_PutText(psave *ctx, const char *text)
{
    return Write(ctx, std::string(text) + "\n");
}
