// The IDM dialog text. The reader understands objects, attributes, variables, class
// defaults and the definitions attribute values name; every other statement goes to the
// editor as kept source text, which the writer puts back at its place.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dlp_load.h"
#include "idm_format.h"
#include "idm_lexer.h"
#include "idm_names.h"

namespace {

using namespace idm;

// An object statement is refused when this many bodies are already open, so an eighth level opens
// and a ninth does not. The body of a default block takes one of the eight.
constexpr int max_depth = 8;
// The reader Idm_Load starts has depth 0 and each import adds one. A reader at depth 8 refuses its
// import statements, so a chain can reach eight files below the first one.
constexpr int max_imports = 8;

// The resource statements: keyword, symbol group, what the name message calls it.
struct ResourceKind {
    // KeywordStatement compares this with the keyword's token id, and a match sends the statement
    // to Resource.
    int keyword;
    int32_t group;
    const char *what;
};

// These kinds are all read alike: the name becomes a symbol of the group and the rest of the
// statement stays source text. Fonts, formats and functions have more to read and so have methods
// of their own.
const ResourceKind resources[] = {
    {kw_accelerator, 1, "accelerator"},
    {kw_color, 3, "color"},
    {kw_cursor, 4, "cursor"},
    {kw_tile, 10, "tile"},
};

// Groups for the definitions that are not in the table above. They go to DefineSymbol just as the
// table's numbers do, so the same name can be defined in one group without Define mixing it with
// another.
constexpr int32_t group_format = 6;
constexpr int32_t group_callback = 7;
constexpr int32_t group_formatfunc = 8;
constexpr int32_t group_font = 5;

// One open body on the stack. The path is the full dotted one, so a child's path is its parent's
// path, a dot and its own name.
struct Frame {
    std::string path;
    // Set as well for the body of a default block, since no object is created there either.
    // CloseObject reads it to know whether OpenBody lowered the depth.
    bool skipped;  // an existing object taken from an import
    // Found at the body's first attribute or variable, with its class.
    hndl object{nullptr};
    // Stays null when the path names no object. Body fills it together with the object, so it is
    // meaningful only after a call of Body.
    const CfgClass *klass = nullptr;
};

// The statement loop over one file; imports run a loop of their own.
class Reader {
public:
    Reader(pload *ctx, int import_depth) : m_lex(ctx), m_ctx(ctx), m_import_depth(import_depth) {}

    // Returns 0 at the end of the text with all blocks closed, or -1 as soon as one statement
    // fails; nothing is resumed after an error.
    int Run();
    int Models() const { return m_models; }
    void SetModels(int models) { m_models = models; }
    // Asked by the importing reader once Run is over, to decide whether the import's context needs
    // a Purge.
    bool MadeTemporary() const { return m_temporary_made; }

private:
    // Reports at the lexer's current line, which may lie below the line the statement began on. It
    // returns -1 so that callers can end with "return Fail(...)".
    int Fail(const std::string &message)
    {
        m_ctx->line = m_lex.Line();
        Dlp_Report(m_ctx, message);
        return -1;
    }
    int Next(Token &token) { return m_lex.Next(token); }
    int Expect(char c, const char *message);
    // True in an imported file for anything not under "export". Import gives a file a nesting one
    // above its importer's, so with nesting 0 nothing is temporary, and with nesting 1 an object
    // is temporary unless m_export is set.
    bool Temporary() const { return m_ctx->nesting > 0 && !m_export; }
    // Inside a default block or a model the whole block is kept. An application block is
    // kept statement by statement, its head and end as lines of their own, so that the
    // objects inside it are written once, by the save, in their place.
    bool InBlock() const { return m_in_default || m_models > 0; }
    int Statement(Token &token);
    int TopStatement(Token &token);
    int BodyStatement(Token &token);
    int KeywordStatement(Token &token);
    int Object(Token &token, bool child, bool model);
    // What an object statement's class word names: a class of the table, or else an object
    // that serves as template (none: the statement is kept as text).
    struct Origin {
        const CfgClass *klass;
        hndl tmpl;
    };
    Origin OriginOf(const Token &cls);
    int CreateObject(const std::string &path, const Origin &origin, bool model, bool &created);
    int OpenBody(std::string path, bool created);
    int CloseObject();
    Frame &Body();
    void *ClassDefault(const CfgClass &klass);
    int Attribute(const Token &attr);
    int AttrValue(Token &token, const prop_def &def, prop_val &value, int32_t &chdl);
    int Variable(const Token &type);
    // Callers take 0 as success and anything else as failure.
    int SetAttr(hndl obj, const std::string &path, const prop_def &def, const prop_val &value,
                int32_t chdl)
    {
        return m_lex.Kept().Item(
            [&] { return Dlp_Desc().SetAttr(m_ctx, obj, path.c_str(), &def, &value, chdl); });
    }
    int Default();
    int DialogBlock();
    int Application();
    int Resource(const ResourceKind &kind);
    int Format();
    int Function();
    int Font();
    int FontDefinition(font_info &font, std::string &spec, std::string &wexpr, std::string &hexpr);
    int FontRule(std::string &wexpr, std::string &hexpr);
    int Import();
    int ReadImport(pload *ctx);
    int Define(int32_t group, const std::string &name, const prop_val &value);
    int DefineNamed(int32_t group, Token &name);
    int EndBlock();

    Lexer m_lex;
    pload *m_ctx;
    int m_import_depth;
    // Innermost body last. Statement tells the top level from an object body by whether this is
    // empty.
    std::vector<Frame> m_frames;
    // The class default objects found so far.
    std::vector<std::pair<const CfgClass *, void *>> m_class_defaults;
    // Counts the unnamed objects over the whole file and not per parent. An imported file has its
    // own reader and so counts from zero.
    int m_unnamed = 0;
    // Holds from the "export" keyword to the end of the statement after it, including that
    // statement's whole body.
    bool m_export = false;
    // 0 or 1 in practice, because KeywordStatement refuses "application" while a block is open.
    int m_application = 0;
    // Above zero from the "model" keyword until its outermost body closes, so children within a
    // model count as part of it.
    int m_models = 0;
    bool m_in_default = false;
    bool m_temporary_made = false;
    std::vector<std::unique_ptr<pload>> m_contexts;
};

// The token is consumed even if it is the wrong one. That does no harm, since a mismatch ends the
// load.
int Reader::Expect(char c, const char *message)
{
    Token token;
    if (Next(token) != 0)
        return -1;
    return token.kind == Tok::Char && token.ch == c ? 0 : Fail(message);
}

// Each turn reads the first token of one statement and lets Statement read the remainder. An
// object's "{" ends its statement, so the lines of a body come back through this same loop, with
// m_frames remembering where they belong.
int Reader::Run()
{
    for (;;) {
        // On just for the first token of a statement; the tokens inside the statement are read
        // with it off.
        m_lex.SetBetween(true);
        Token token;
        if (Next(token) != 0)
            return -1;
        m_lex.SetBetween(false);
        if (token.kind == Tok::End)
            break;
        // The line the statement starts on. OpenBody compares it with the line of the next token
        // to tell a missing "{" from an object without a body.
        m_ctx->line = std::max(token.line, 1);
        // Kept text runs from this mark. Within a default block or model it must stay at the
        // block's first token, or RetainToHere at the closing brace would keep just the last
        // statement and not the whole block.
        if (!InBlock())
            m_lex.MarkAt(token);
        if (Statement(token) != 0)
            return -1;
    }
    // The message gives the number of bodies still open, for example "level = 2" when a dialog and
    // one of its children lack their braces.
    if (!m_frames.empty())
        return Fail(Dlp_Format("'}' expected, level = %d", static_cast<int>(m_frames.size())));
    // An open application block would leave the file without its text.
    if (m_application > 0)
        return Fail("'}' expected: application block not closed");
    return 0;
}

// The old flag is taken before the call because the "export" statement sets it itself. For
// "export" it was clear, so the new value survives; for the next statement it was set and is
// dropped once no body is open. If that statement opens a body, the flag lasts until the outermost
// "}".
int Reader::Statement(Token &token)
{
    const bool was_export = m_export;
    const int result = m_frames.empty() ? TopStatement(token) : BodyStatement(token);
    if (was_export && m_frames.empty())
        m_export = false;
    return result;
}

// An application block pushes no frame, so its contents are read here too, and a "}" at this level
// can belong only to such a block.
int Reader::TopStatement(Token &token)
{
    switch (token.kind) {
    case Tok::Class:
    case Tok::Ident:
    case Tok::Path: return Object(token, false, false);
    case Tok::Keyword: return KeywordStatement(token);
    case Tok::Char:
        return token.ch == '}' ? (m_application > 0 ? EndBlock() : Fail("'}' not expected"))
                               : Fail("Class name, identifier or keyword expected");
    case Tok::DataType: return Fail("Data type not expected outside object");
    case Tok::Attr: return Fail("Attribute not expected outside object");
    // A word the reader has no meaning for is no error; its statement is kept as source text.
    case Tok::Word: return m_lex.SkipAndRetain();
    default: return Fail("Class name, identifier or keyword expected");
    }
}

// The keywords allowed in an object body, and the message of the others.
int Reader::BodyStatement(Token &token)
{
    switch (token.kind) {
    case Tok::Attr: return Attribute(token);
    case Tok::DataType:
        // Variables of other data types are not created but keep their source text.
        if (token.id == dt_integer || token.id == dt_string)
            return Variable(token);
        return m_lex.SkipAndRetain();
    case Tok::Class:
    case Tok::Ident:
    case Tok::Path: return Object(token, true, false);
    case Tok::Char:
        return token.ch == '}' ? CloseObject()
                               : Fail("Keyword, attribute, data type or '}' expected");
    case Tok::Word: return m_lex.SkipAndRetain();
    case Tok::Keyword: break;
    default: return Fail("Keyword, attribute, data type or '}' expected");
    }
    // The keyword is optional: "child" before a class reads the same as the class alone, which is
    // handled above.
    if (token.id == kw_child) {
        Token cls;
        if (Next(cls) != 0)
            return -1;
        return Object(cls, true, false);
    }
    return Fail(Dlp_Format("Keyword '%s' not expected inside object", token.text.c_str()));
}

int Reader::KeywordStatement(Token &token)
{
    const int id = token.id;
    const bool definition = id == kw_font || id == kw_color || id == kw_cursor ||
                            id == kw_accelerator || id == kw_tile || id == kw_format ||
                            id == kw_function;
    // After "export" and in an application block only definitions and "model" pass, so "export
    // font" goes on and "export import" fails here. Object statements begin with a class or name
    // and do not come through this test.
    if ((m_export || m_application > 0) && !definition && id != kw_model)
        return Fail(Dlp_Format("Keyword '%s' not expected in this context", token.text.c_str()));
    for (const ResourceKind &kind : resources) {
        if (kind.keyword == id)
            return Resource(kind);
    }
    switch (id) {
    case kw_child: return Fail("Keyword 'child' not expected outside object");
    case kw_default: return Default();
    case kw_model: {
        Token cls;
        if (Next(cls) != 0)
            return -1;
        // "model" passed the test above so that it could follow "export"; an application block, or
        // a second "model" right after the first, is turned away here.
        if (m_application > 0 || (cls.kind == Tok::Keyword && cls.id == kw_model))
            return Fail("Keyword 'model' not expected in this context");
        // Taken back by one SetQuiet(-1): in Object if the class names nothing, otherwise in
        // CloseObject when the outermost body ends.
        m_lex.SetQuiet(1);
        return Object(cls, false, true);
    }
    case kw_dialog: return DialogBlock();
    case kw_application: return Application();
    case kw_format: return Format();
    case kw_function: return Function();
    case kw_font: return Font();
    case kw_import: return Import();
    case kw_export:
        // Nesting 0 means that the file was not opened by an import, so there is nobody to export
        // to.
        if (m_ctx->nesting == 0)
            return Fail("Keyword 'export' outside module not expected");
        // Returns with nothing more read: what is exported is the next statement, which comes
        // through Run as one of its own.
        m_export = true;
        return 0;
    case kw_module: return m_lex.SkipAndRetain();
    case kw_constant: return m_lex.SkipAndRetain();
    default: return Fail(Dlp_Format("Unexpected keyword '%s'", token.text.c_str()));
    }
}

// Settles what the class word stands for, then the name, then creates the object and opens its
// body. Its children are separate statements for Run, so nesting grows m_frames and not the call
// stack.
int Reader::Object(Token &cls, bool child, bool model)
{
    if (cls.kind != Tok::Class && cls.kind != Tok::Ident && cls.kind != Tok::Path)
        return Fail(child ? "Class name or identifier expected" : "Class name expected");
    // Raised before the object is created, because CreateObject is told "model" from this count;
    // that way the children of a model are created as templates as well.
    if (model)
        ++m_models;
    if (m_frames.size() >= max_depth)
        return Fail(Dlp_Format("Nesting to deep, MAX_DEPTH is %d", max_depth));
    // A class that names nothing makes the statement kept text, which ends where its own text
    // says: a name looked for on the next line would join that line to it.
    const Origin origin = OriginOf(cls);
    if (!origin.klass && !origin.tmpl.data) {
        // The statement turns into plain kept text, so the count and the quiet level raised for it
        // must go back now: no frame is pushed and CloseObject will not run for it.
        if (model) {
            --m_models;
            m_lex.SetQuiet(-1);
        }
        return m_lex.SkipAndRetain();
    }
    Token name;
    if (Next(name) != 0)
        return -1;
    // A name with a subscript does not count as an object name. Whatever is not a name goes back
    // to the lexer, as it may be the "{" or the start of the next statement.
    const bool named = name.kind == Tok::Ident && name.index < 0;
    if (!named)
        m_lex.Push(name);
    // A name of the form that the save leaves out is numbered anew, as the save's next load
    // numbers it.
    const bool unnamed = !named || IsUnnamed(name.text);
    std::string own =
        unnamed ? std::string(unnamed_prefix) + std::to_string(m_unnamed + 1) : name.text;
    // Two unnamed objects, one within the other, become "_Unnamed_1" and "_Unnamed_1._Unnamed_2".
    // A source name "_Unnamed_7" that comes third in the file is replaced by "_Unnamed_3".
    std::string path = m_frames.empty() ? std::move(own) : m_frames.back().path + "." + own;
    bool created = false;
    if (CreateObject(path, origin, m_models > 0, created) != 0)
        return -1;
    // Raised before the body is read, so a parent has a lower number than its unnamed children.
    m_unnamed += unnamed ? 1 : 0;
    return OpenBody(std::move(path), created);
}

Reader::Origin Reader::OriginOf(const Token &cls)
{
    // A class of the table wins over an object of the same name; the object is looked for only
    // when the table has no such class.
    Origin origin{cls.kind == Tok::Class ? cls.klass : Dlp_Table().FindClass(cls.text), {}};
    if (!origin.klass)
        origin.tmpl.data = m_ctx->FindObject(m_ctx, cls.text.c_str(), nullptr);
    return origin;
}

// Class default objects are made before the reader runs and are never temporary, so each
// is looked up once.
void *Reader::ClassDefault(const CfgClass &klass)
{
    for (const auto &[cls, object] : m_class_defaults) {
        if (cls == &klass)
            return object;
    }
    // The default object of a class has the class name with "~" in front, the same path that
    // Default opens. A lookup that finds nothing is not remembered.
    void *object = m_ctx->FindObject(m_ctx, ("~" + klass.name).c_str(), nullptr);
    if (object)
        m_class_defaults.emplace_back(&klass, object);
    return object;
}

// 0 with created set (or clear for an existing object of an import), -1 after the message.
int Reader::CreateObject(const std::string &path, const Origin &origin, bool model, bool &created)
{
    create_info info{};
    const CfgClass *klass = origin.klass;
    if (klass) {
        // An object starts from one of two sources: its class default, or a template object. With
        // a template the class is not in the statement and is taken from the template itself.
        info.class_default.data = ClassDefault(*klass);
        if (!info.class_default.data)
            return Dlp_CreationError(m_ctx, "Unable to locate object", "~" + klass->name);
    } else {
        info.tmpl = origin.tmpl;
        klass = Dlp_Where(m_ctx).ClassOf(info.tmpl);
        if (!klass)
            return Dlp_CreationError(
                m_ctx, "Internal failure, object does not have class data associated", path);
    }
    DlpPlacement place;
    if (const char *message = Dlp_PlacePath(m_ctx, path, false, place))
        return Dlp_CreationError(m_ctx, message, path);
    if (place.exists) {
        // In the first file a second object of the same path is an error. In an import it is taken
        // as already loaded: BeginObject is not called, the depth is raised by hand instead, and
        // created stays false, while the body is still read.
        if (m_ctx->nesting == 0)
            return Dlp_CreationError(m_ctx, "Object with same name does already exist", path);
        ++m_ctx->depth;
        return 0;
    }
    info.flags = Dlp_ClassFlags(*klass);
    const bool root = !place.parent.data;
    if ((info.flags & CREATE_MUSTBEROOT) && !root)
        return Dlp_CreationError(m_ctx, "Object must be root", path);
    // Root objects named in this configuration section get an extra flag. A missing section just
    // means that there are none.
    if (root) {
        const CfgSection *secondary = Dlp_Table().File().Find("SecondaryRootObjects");
        if (secondary && secondary->Find(place.name))
            info.flags |= CREATE_SECROOT;
    }
    // A model may stand at the root whatever its class allows, since it serves as a template.
    if (root && !model && !(info.flags & CREATE_MAYBEROOT))
        return Dlp_CreationError(m_ctx, "Invalid root object", path);
    info.flags |= (model ? CREATE_TEMPLATE_ONLY : 0) | (Temporary() ? CREATE_TEMPORARY : 0);
    // Stays set once it was set: a later exported object must not hide that there is something to
    // purge.
    m_temporary_made = m_temporary_made || Temporary();
    // Name and path are borrowed from place and path, which live until this method returns.
    info.name = place.name.c_str();
    info.path = path.c_str();
    info.parent = place.parent;
    info.classrec = &klass->head;
    // Here a false result is the failure, unlike the calls around it that give 0 for success.
    if (!m_lex.Kept().Item([&] { return m_ctx->BeginObject(m_ctx, &info); }))
        return -1;
    created = true;
    return 0;
}

int Reader::OpenBody(std::string path, bool created)
{
    // Takes a created object of a model out of the depth while its body is open. CloseObject puts
    // it back under the same condition before it ends the object, so the two must be changed
    // together.
    if (m_models > 0 && created)
        --m_ctx->depth;
    m_frames.push_back({std::move(path), !created});
    Token brace;
    if (Next(brace) != 0)
        return -1;
    if (brace.kind == Tok::Char && brace.ch == '{')
        return 0;
    if (brace.line == m_ctx->line && brace.kind != Tok::End)
        return Fail("'{' expected");
    m_lex.Push(brace);
    return CloseObject();
}

// Ends the innermost body, whether by its "}" or because it had none.
int Reader::CloseObject()
{
    // Moved out before the pop, since the path is still needed for Dlp_EndObject.
    const Frame frame = std::move(m_frames.back());
    m_frames.pop_back();
    if (m_models > 0 && !frame.skipped)
        ++m_ctx->depth;
    if (m_in_default)
        ++m_ctx->depth;
    if (m_lex.Kept().Item([&] { return Dlp_EndObject(m_ctx, frame.path.c_str()); }) != 0)
        return -1;
    if (!m_frames.empty())
        return 0;
    // The outermost body of a default block or model is done. Object bodies accept no keyword but
    // "child", so the two cannot be nested and one SetQuiet(-1) is enough. The text kept runs from
    // the mark Run set at the block's first token.
    if (m_in_default || m_models > 0) {
        m_in_default = false;
        m_models = 0;
        m_lex.SetQuiet(-1);
        return m_lex.RetainToHere();
    }
    return 0;
}

// The value of an attribute or variable, looked up in the definition's group when a name.
int Reader::AttrValue(Token &token, const prop_def &def, prop_val &value, int32_t &chdl)
{
    // Stays -1 unless the value was found as a symbol.
    chdl = -1;
    // A template attribute takes a name as it is written, without looking it up as a symbol.
    const bool literal = def.kind == PKIND_NATIVE && def.native == NATIVE_TEMPLATE;
    switch (token.kind) {
    case Tok::String:
        value.type = VAL_STRING;
        // Points into the token's text; no copy is made.
        value.value.str = token.text.data();
        return 0;
    case Tok::Int:
        value.type = VAL_INT;
        value.value.num = token.number;
        return 0;
    case Tok::Ident:
    case Tok::Path:
    case Tok::Keyword:
        // Of the keywords, "constant" alone may stand as a value here and is treated like a name;
        // the others end in the message below.
        if (token.kind == Tok::Keyword && token.id != kw_constant)
            break;
        // An attribute without a known definition has no symbol group to search, so its name is
        // stored as text.
        if (literal || (def.category && std::strcmp(def.category, "Unknown") == 0)) {
            value.type = VAL_STRING;
            value.value.str = token.text.data();
            return 0;
        }
        // The definition's id serves as the symbol group, so the same word can mean different
        // things for two attributes. A negative handle means not found.
        chdl = m_ctx->FindSymbol(m_ctx, def.id, token.text.c_str(), &value);
        if (chdl < 0)
            return Fail(Dlp_Format("Symbolic value not found:\n%s", token.text.c_str()));
        return 0;
    default: break;
    }
    return Fail("Constant or symbolic value expected");
}

// The innermost body with its object and class: objects stay in place while loading, so
// they are looked up once per body.
Frame &Reader::Body()
{
    // Needs an open body. An object that was not found is searched for again on the next call.
    Frame &frame = m_frames.back();
    if (!frame.object.data) {
        frame.object.data = m_ctx->FindObject(m_ctx, frame.path.c_str(), nullptr);
        frame.klass = frame.object.data ? Dlp_Where(m_ctx).ClassOf(frame.object) : nullptr;
    }
    return frame;
}

int Reader::Attribute(const Token &attr)
{
    Token token;
    if (Next(token) != 0)
        return -1;
    // The assignment sign is optional, so an attribute followed directly by its value is read the
    // same way.
    if (token.kind == Tok::Assign && Next(token) != 0)
        return -1;
    // Definitions of indexed attributes are listed with "[]" in their names: attribute a with
    // subscript 3 is looked up as "a[]", and the 3 goes into def.index below.
    const std::string name = attr.text + (attr.index >= 0 ? "[]" : "");
    const Frame &body = Body();
    const std::string &object_path = body.path;
    const hndl obj = body.object;
    if (!obj.data)
        return Dlp_CreationError(m_ctx, "Unable to locate object", object_path);
    prop_def def{};
    // Three sources in order: the configuration's entry for the class, the object's own property
    // definition, and last a catch-all of category "Unknown", which makes AttrValue accept a name
    // as plain text. An entry that exists but is malformed is an error and does not fall through.
    const CfgParsedDef *parsed = Dlp_Table().FindParsedDef(body.klass, name.c_str());
    if (parsed) {
        if (parsed->status != 0)
            return Fail(Dlp_Format("Unable to obtain attribute definition:\nThe configuration "
                                   "file seems to be inconsistent\n(entry \"%s=\" has illegal "
                                   "format).\nPath=\"%.80s\"",
                                   parsed->entry->key.c_str(), object_path.c_str()));
        def = parsed->def;
    } else if (m_ctx->GetPropertyDef(m_ctx, obj, name.c_str(), &def) == 0) {
        def.flags &= ~PDEF_LOOKUP;
    } else {
        def =
            prop_def{name.c_str(), "Unknown", PKIND_ATTR, PTYPE_ANY, PDEF_PLUS | PDEF_LOOKUP, 0, 0,
                     nullptr,      0,         -1,         nullptr};
    }
    // Must follow the choice above, which overwrites the whole definition.
    def.index = attr.index;
    prop_val value{};
    int32_t chdl = -1;
    if (AttrValue(token, def, value, chdl) != 0)
        return -1;
    // A string value points into token, which is left alone until this call is over; Expect reads
    // the ";" into a token of its own.
    if (SetAttr(obj, object_path, def, value, chdl) != 0)
        return -1;
    return Expect(';', "';' expected");
}

int Reader::Variable(const Token &type)
{
    Token name;
    if (Next(name) != 0)
        return -1;
    if (name.kind != Tok::Ident)
        return Fail("Identifier expected: variable name");
    const std::string &path = m_frames.back().path;
    const hndl obj = Body().object;
    if (!obj.data)
        return Dlp_CreationError(m_ctx, "Unable to locate object", path);
    // BodyStatement lets only integer and string through, so whatever is not integer is a string
    // here. The assign flag marks a definition that brings the variable into being.
    prop_def def{name.text.c_str(),
                 "Variables",
                 PKIND_ATTR,
                 type.id == dt_integer ? PTYPE_INT : PTYPE_STRING,
                 PDEF_PLUS | PDEF_LOOKUP | PDEF_ASSIGN,
                 0,
                 0,
                 nullptr,
                 0,
                 -1,
                 nullptr};
    Token token;
    if (Next(token) != 0)
        return -1;
    prop_val value{};
    int32_t chdl = -1;
    if (token.kind == Tok::Assign) {
        // A subscript on a declaration is the element count, not a position, so it cannot go with
        // an initial value.
        if (name.index >= 0)
            return Fail("Array subscript not expected in this context");
        if (Next(token) != 0 || AttrValue(token, def, value, chdl) != 0)
            return -1;
        if (Next(token) != 0)
            return -1;
    } else if (name.index >= 0) {
        // "integer n[5];" gives the array flag and a count of 5, and value stays zeroed.
        def.flags |= PDEF_ARRAY;
        def.count = name.index;
    }
    if (token.kind != Tok::Char || token.ch != ';')
        return Fail("';' expected");
    return SetAttr(obj, path, def, value, chdl) == 0 ? 0 : -1;
}

// Opens a body on a class default object that exists already. Later attributes find it through the
// path "~" plus class name, as in any other body.
int Reader::Default()
{
    Token cls;
    if (Next(cls) != 0)
        return -1;
    if (cls.kind != Tok::Class)
        return Fail("Class name expected");
    const std::string path = "~" + cls.klass->name;
    if (!m_ctx->FindObject(m_ctx, path.c_str(), nullptr))
        return Dlp_CreationError(m_ctx, "Unable to locate object", path);
    if (Expect('{', "'{' expected") != 0)
        return -1;
    m_in_default = true;
    m_lex.SetQuiet(1);
    // Marked as skipped because nothing was created. No BeginObject ran either, so CloseObject
    // adds one to the depth before it ends the block.
    m_frames.push_back({path, true});
    return 0;
}

// The block is kept whole as source text. It is read at all because its raster attributes set the
// reference font, which matters to the sizes of the objects that follow.
int Reader::DialogBlock()
{
    Token token;
    if (Next(token) != 0)
        return -1;
    // The name after the keyword is optional and is not used.
    if (token.kind == Tok::Ident && Next(token) != 0)
        return -1;
    if (token.kind != Tok::Char || token.ch != '{')
        return Fail("'{' expected");
    const CfgSection *section = Dlp_Table().File().Find("RootAttributes");
    for (;;) {
        if (Next(token) != 0)
            return -1;
        if (token.kind == Tok::Char && token.ch == '}')
            break;
        if (token.kind != Tok::Attr)
            return Fail("Attribute or '}' expected");
        // An attribute the section does not list is passed over: its value may be one token of
        // whatever kind, followed by ";".
        const CfgEntry *entry = section ? section->Find(token.text) : nullptr;
        Token value;
        if (Next(value) != 0 || (value.kind == Tok::Assign && Next(value) != 0))
            return -1;
        if (entry) {
            prop_def def;
            PropDefText text;
            if (Cfg_ParsePropDef(entry->key.c_str(), entry->value.c_str(), &def, text) != 0)
                return Fail(Dlp_Format("Unable to obtain attribute definition:\nThe "
                                       "configuration file seems to be inconsistent\n(entry "
                                       "\"%s=\" in section [%s] has illegal format).\n",
                                       entry->key.c_str(), "RootAttributes"));
            const bool raster = def.kind == PKIND_NATIVE &&
                                (def.native == NATIVE_RASTERX || def.native == NATIVE_RASTERY);
            if (raster) {
                prop_val number{};
                int32_t chdl = -1;
                if (AttrValue(value, def, number, chdl) != 0)
                    return -1;
                // A symbolic value can turn out to be a string, so the type is tested even after
                // AttrValue succeeded.
                if (number.type != VAL_INT)
                    return Fail("Data type mismatch");
                const bool x = def.native == NATIVE_RASTERX;
                // Each attribute sets one direction; the null pointer stands for the one not
                // given.
                m_ctx->SetReferenceFont(m_ctx, 0, x ? &number.value.num : nullptr,
                                        x ? nullptr : &number.value.num);
            }
        }
        if (Expect(';', "';' expected") != 0)
            return -1;
    }
    return m_lex.RetainToHere();
}

// Keeps just the head up to "{" as text and returns. The statements inside are then read as
// top-level ones, each with its own mark.
int Reader::Application()
{
    Token token;
    if (Next(token) != 0)
        return -1;
    if (token.kind == Tok::Ident && Next(token) != 0)
        return -1;
    if (token.kind != Tok::Char || token.ch != '{')
        return Fail("'{' expected");
    ++m_application;
    return m_lex.RetainToHere();
}

// Run has put the mark at the "}" itself, so the brace alone is kept here.
int Reader::EndBlock()
{
    --m_application;
    return m_lex.RetainToHere();
}

// Symbols defined while reading an import without "export" go again at its end.
int Reader::Define(int32_t group, const std::string &name, const prop_val &value)
{
    const bool temporary = Temporary();
    m_temporary_made = m_temporary_made || temporary;
    // The symbol's lifetime is decided by the last argument; a temporary one is removed by the
    // Purge in ReadImport.
    if (m_ctx->DefineSymbol(m_ctx, group, name.c_str(), &value, -1, temporary) != 0)
        return Fail(Dlp_Format("Unable to define symbolic value:\n%s", name.c_str()));
    return 0;
}

// A symbol whose value is the text of its name.
int Reader::DefineNamed(int32_t group, Token &name)
{
    prop_val value{VAL_STRING, {}};
    // Borrowed from the token, which has to outlive the Define call.
    value.value.str = name.text.data();
    return Define(group, name.text, value);
}

// A color statement with the name c defines symbol "c" in group 3 with the text "c" as its value.
// What the color looks like is not read, just kept.
int Reader::Resource(const ResourceKind &kind)
{
    Token name;
    if (Next(name) != 0)
        return -1;
    if (name.kind != Tok::Ident)
        return Fail(Dlp_Format("Identifier expected: %s name", kind.what));
    if (DefineNamed(kind.group, name) != 0)
        return -1;
    return m_lex.SkipAndRetain();
}

int Reader::Format()
{
    Token name;
    if (Next(name) != 0)
        return -1;
    // A format may be given by its string instead of a name; then the string is both the symbol's
    // name and its value.
    if (name.kind != Tok::Ident && name.kind != Tok::String)
        return Fail("Identifier or string constant expected: format name or format string");
    if (DefineNamed(group_format, name) != 0)
        return -1;
    return m_lex.SkipAndRetain();
}

int Reader::Function()
{
    Token kind;
    if (Next(kind) != 0)
        return -1;
    // Other kinds of function define no symbol and are merely kept as text.
    const bool named =
        kind.kind == Tok::Keyword && (kind.id == kw_callback || kind.id == kw_formatfunc);
    if (named) {
        Token name;
        if (Next(name) != 0)
            return -1;
        if (name.kind != Tok::Ident)
            return Fail("Identifier expected: function name");
        if (DefineNamed(kind.id == kw_callback ? group_callback : group_formatfunc, name) != 0)
            return -1;
    } else {
        // Given back so that the skipping starts from this token, which could already matter to
        // where the statement ends.
        m_lex.Push(kind);
    }
    return m_lex.SkipAndRetain();
}

// "x" or "y", ":=", "*", factor, "%", "+", offset: the cell size expression.
int Reader::FontRule(std::string &wexpr, std::string &hexpr)
{
    Token token;
    if (Next(token) != 0)
        return -1;
    const bool x = token.text == "x";
    // The two letters arrive as ordinary words, not keywords, which is why their text is compared.
    if (token.kind != Tok::Word || (!x && token.text != "y"))
        return Fail("'x' or 'y' expected");
    if (Next(token) != 0)
        return -1;
    if (token.kind != Tok::Assign)
        return Fail("':=' expected");
    int32_t factor = 0;
    int32_t offset = 0;
    if (Expect('*', "'*' expected") != 0 || Next(token) != 0)
        return -1;
    if (token.kind != Tok::Int)
        return Fail("Numeric constant expected: font size factor");
    factor = token.number;
    if (Expect('%', "'%' expected") != 0 || Expect('+', "'+' expected") != 0 || Next(token) != 0)
        return -1;
    if (token.kind != Tok::Int)
        return Fail("Numeric constant expected: font size offset");
    // With factor 120 and offset 3 an "x" rule gives "(w*120)/100+3", which makes 15 of a width of
    // 10. The text is stored, not the result, and a second rule for the same letter replaces the
    // first.
    offset = token.number;
    (x ? wexpr : hexpr) = Dlp_Format(x ? "(w*%d)/100+%d" : "(h*%d)/100+%d", factor, offset);
    return 0;
}

// A string, optionally ',' size, optionally ',' style ('+' style)..., cell rules, ';'.
int Reader::FontDefinition(font_info &font, std::string &spec, std::string &wexpr,
                           std::string &hexpr)
{
    Token token;
    if (Next(token) != 0)
        return -1;
    if (token.kind != Tok::String)
        return Fail("String constant expected");
    spec = token.text;
    // Means that no size was given.
    font.size = -1;
    if (Next(token) != 0)
        return -1;
    // The first comma must bring a size, so a style cannot follow the string directly.
    if (token.kind == Tok::Char && token.ch == ',') {
        if (Next(token) != 0)
            return -1;
        if (token.kind != Tok::Int)
            return Fail("Numeric constant expected: font size");
        font.size = token.number;
        if (Next(token) != 0)
            return -1;
    }
    // The first style comes after ",", further ones after "+". For "10, bold + italic" the loop
    // matches the comma, adds bold, now waits for "+", adds italic and stops at ";". A second
    // comma stops it as well and fails at the final test.
    for (char separator = ','; token.kind == Tok::Char && token.ch == separator; separator = '+') {
        Token style;
        if (Next(style) != 0)
            return -1;
        if (style.kind != Tok::Keyword || (style.id != kw_bold && style.id != kw_italic))
            return Fail("Keyword expected: 'bold' or 'italic'");
        font.style |= style.id == kw_bold ? FONT_BOLD : FONT_ITALIC;
        if (Next(token) != 0)
            return -1;
    }
    while (token.kind == Tok::Word) {
        // FontRule reads its letter itself, so the word goes back first.
        m_lex.Push(token);
        if (FontRule(wexpr, hexpr) != 0 || Next(token) != 0)
            return -1;
    }
    if (token.kind != Tok::Char || token.ch != ';')
        return Fail(font.style ? "'+' or ';' expected" : "',' or ';' expected");
    return 0;
}

// Reads either one plain definition or a braced list of numbered ones, creates the font for the
// active variant and makes its id known under the name.
int Reader::Font()
{
    Token name;
    if (Next(name) != 0)
        return -1;
    if (name.kind != Tok::Ident)
        return Fail("Identifier expected: font name");
    font_info chosen{};
    std::string spec;
    std::string wexpr;
    std::string hexpr;
    Token token;
    if (Next(token) != 0)
        return -1;
    const int variant = Idm_FontVariant();
    if (token.kind == Tok::Char && token.ch == '{') {
        for (;;) {
            if (Next(token) != 0)
                return -1;
            if (token.kind == Tok::Char && token.ch == '}')
                break;
            if (token.kind != Tok::Int)
                return Fail("Numeric constant expected");
            // Entries of other variants are still parsed in full, so a mistake in one of them
            // stops the load too. If a number occurs twice, the later entry counts.
            const bool used = token.number == variant;
            if (Expect(':', "':' expected") != 0)
                return -1;
            font_info entry{};
            std::string entry_spec;
            std::string entry_w;
            std::string entry_h;
            if (FontDefinition(entry, entry_spec, entry_w, entry_h) != 0)
                return -1;
            if (used) {
                chosen = entry;
                spec = entry_spec;
                wexpr = entry_w;
                hexpr = entry_h;
            }
        }
    } else {
        m_lex.Push(token);
        font_info plain{};
        std::string plain_spec;
        std::string plain_w;
        std::string plain_h;
        if (FontDefinition(plain, plain_spec, plain_w, plain_h) != 0)
            return -1;
        // A definition without braces belongs to variant 0. Under another variant it is checked
        // but not used, and the font is created without a spec.
        if (variant == 0) {
            chosen = plain;
            spec = plain_spec;
            wexpr = plain_w;
            hexpr = plain_h;
        }
    }
    // The pointers are set only now, after the strings have their final contents; assigning to the
    // strings later could leave the pointers dangling. Null tells CreateFont that a part is
    // absent.
    chosen.spec = spec.empty() ? nullptr : spec.data();
    chosen.sample = "X";
    chosen.wexpr = wexpr.empty() ? nullptr : wexpr.c_str();
    chosen.hexpr = hexpr.empty() ? nullptr : hexpr.c_str();
    // Nothing was chosen, so the size is still the zero of the initializer; -1 is what
    // FontDefinition uses for no size.
    if (spec.empty())
        chosen.size = -1;
    const bool temporary = Temporary();
    if (m_ctx->CreateFont(m_ctx, &chosen, temporary) != 0)
        return Fail(spec.empty()
                        ? Dlp_Format("Unable to create font:\nIdentifier=\"%s\"", name.text.c_str())
                        : Dlp_Format("Unable to create font:\n%s", spec.c_str()));
    // Read after CreateFont, which was handed chosen by pointer. Unlike the other definitions, the
    // symbol's value is a number.
    prop_val value{VAL_INT, {}};
    value.value.num = chosen.id;
    if (Define(group_font, name.text, value) != 0)
        return -1;
    // The statement has been read to its end already, so the text is kept up to here and there is
    // nothing to skip.
    return m_lex.RetainToHere();
}

// Works in two steps: the named interface file is opened just to learn the module's file name,
// then that module is read by a reader of its own.
int Reader::Import()
{
    Token name;
    Token file;
    if (Next(name) != 0)
        return -1;
    if (name.kind != Tok::Ident)
        return Fail("Identifier expected: module name");
    if (Next(file) != 0)
        return -1;
    if (file.kind != Tok::String)
        return Fail("String constant expected:\nmodule interface file name");
    if (Expect(';', "';' expected") != 0)
        return -1;
    if (m_import_depth >= max_imports)
        return Fail("import: File nesting too deep");
    // A copy shares the callbacks and settings of the importing context. Data and length are
    // cleared so that the copy does not refer to the text still being read here.
    pload iface = *m_ctx;
    iface.data = nullptr;
    iface.length = 0;
    iface.nesting = m_ctx->nesting + 1;
    if (iface.OpenFile(&iface, file.text.c_str()) != 0)
        return Fail(Dlp_Format("Unable to open interface file:\n%s", file.text.c_str()));
    std::string module_file;
    {
        Lexer lex(&iface);
        Token parts[5];
        bool ok = true;
        for (Token &part : parts)
            ok = ok && lex.Next(part) == 0;
        // The interface file must start with "interface of module", an identifier and a string;
        // what comes after these five tokens is not looked at. Reading stops at the first token
        // that fails.
        ok = ok && parts[0].id == kw_interface && parts[1].id == kw_of &&
             parts[2].id == kw_module && parts[3].kind == Tok::Ident &&
             parts[4].kind == Tok::String;
        iface.CloseFile(&iface);
        if (!ok)
            return Fail(Dlp_Format("Unable to open module file:\n%s\nSyntax error in interface "
                                   "file.",
                                   file.text.c_str()));
        module_file = parts[4].text;
    }
    // A fresh copy of the importing context, not of the interface's, again with its text cleared.
    auto module = std::make_unique<pload>(*m_ctx);
    module->data = nullptr;
    module->length = 0;
    module->nesting = m_ctx->nesting + 1;
    if (module->OpenFile(module.get(), module_file.c_str()) != 0)
        return Fail(Dlp_Format("Unable to open module file:\n%s", module_file.c_str()));
    const int result = ReadImport(module.get());
    if (result != 0)
        return -1;
    // What is kept in the importing file is the import statement itself.
    return m_lex.RetainToHere();
}

// Runs the nested reader and carries the results back, since the module's context is a copy and
// its changes do not reach the importer by themselves.
int Reader::ReadImport(pload *ctx)
{
    int result = 0;
    {
        Reader inner(ctx, m_import_depth + 1);
        inner.SetModels(m_models);
        result = inner.Run();
        // Closed whether the run succeeded or not. Purge then removes what was made without
        // "export", also after a failure.
        ctx->CloseFile(ctx);
        if (inner.MadeTemporary())
            ctx->Purge(ctx);
        m_models = inner.Models();
    }
    // Objects read from the module have moved the copy's depth; without this the importer would go
    // on with the old count.
    m_ctx->depth = ctx->depth;
    return result;
}

}  // namespace

int Idm_Load(pload *ctx, const char *file)
{
    if (!ctx || !file)
        return -1;
    ctx->capabilities =
        CAP_CASE_NAMES | CAP_REDEFINE_CONST | CAP_ALL_DIALOGS | CAP_RECORDED | CAP_ATTACHMENTS;
    ctx->load_word = 1;
    if (ctx->OpenFile(ctx, file) != 0)
        return -1;
    // Must come before the reader: CreateObject and Default look up the "~" objects and fail
    // without them. If this step fails the text is not read, but the file is still closed.
    int result = Dlp_DefineConstantsAndDefaults(ctx, 0, false);
    if (result == 0) {
        // The inner scope ends the reader and its lexer before the file they read from is closed.
        Reader reader(ctx, 0);
        result = reader.Run();
    }
    ctx->CloseFile(ctx);
    return result;
}
