// A small dialog plug-in for the document tests: a saving file type ".tdlg" and an
// import-only ".tform". The ".tdlg" format, one statement a line:
//   # text                      kept comment (also after a statement on its line); blank
//                               lines are kept too
//   dialog NAME CLASS [from T]  a new dialog;  child NAME CLASS [from T]  a child
//   template NAME CLASS         a dialog that is only a template;  end  ends the object
//   PROP = VALUE                a value: digits, "text", or a word (a constant's name, else
//                               itself); PROP may name a part: Part.Child.caption
//   const GROUP NAME VALUE      a constant;  include FILE  a file read at nesting + 1
// ".tform": "field NAME W H" lines become Text objects of one dialog Untitled1.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ks_plugin.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

const class_rec kClasses[] = {
    {"Dialog", 0, 0, 0},
    {"Panel", 0, 0, 0},
    {"Button", CLASS_F_AMPERSAND, 2, 3},
    {"Text", 0, 0, 0},
};

bool IsContainer(const char *cls)
{
    return std::strcmp(cls, "Dialog") == 0 || std::strcmp(cls, "Panel") == 0;
}

const class_rec *ClassOf(const std::string &name)
{
    for (const class_rec &rec : kClasses) {
        if (name == rec.name)
            return &rec;
    }
    return nullptr;
}

const prop_def kDefs[] = {
    {"width", "Geometry", PKIND_NATIVE, PTYPE_INT, 0, 0, NATIVE_WIDTH, nullptr, 0, -1, nullptr},
    {"height", "Geometry", PKIND_NATIVE, PTYPE_INT, 0, 0, NATIVE_HEIGHT, nullptr, 0, -1, nullptr},
    {"caption", "Text", PKIND_ATTR, PTYPE_STRING, PDEF_LOOKUP, 0, 0, nullptr, 0, -1, nullptr},
    {"ident", "Text", PKIND_ATTR, PTYPE_IDENT, 0, 5, 0, nullptr, 0, -1, nullptr},
    {"align", "Layout", PKIND_ATTR, PTYPE_INT, 0, 7, 0, nullptr, 0, -1, nullptr},
    {"style", "Layout", PKIND_ATTR, PTYPE_INT, PDEF_CONST_LINK, 7, 0, nullptr, 0, -1, nullptr},
    // The place too, so that what the editor moves is written back.
    {"x", "Geometry", PKIND_NATIVE, PTYPE_INT, 0, 0, NATIVE_XLEFT, nullptr, 0, -1, nullptr},
    {"y", "Geometry", PKIND_NATIVE, PTYPE_INT, 0, 0, NATIVE_YTOP, nullptr, 0, -1, nullptr},
};
constexpr int kNumDefs = int(sizeof kDefs / sizeof kDefs[0]);

const prop_def *DefOf(const std::string &name)
{
    for (const prop_def &def : kDefs) {
        if (name == def.name)
            return &def;
    }
    return nullptr;
}

// ---- Reader ----

struct Reader {
    pload *ctx;
    // paths and objects grow and shrink together in Begin and End: paths[i] is the full dotted
    // path of objects[i].
    std::vector<std::string> paths;  // open objects, innermost last
    std::vector<void *> objects;
};

// Splits at spaces but keeps a quoted run as one word with its quote marks on, which is how
// ValueOf and Constant later tell text from a name. So caption = "OK now" gives three words. Tabs
// do not separate words.
std::vector<std::string> Words(const std::string &text)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i >= text.size())
            break;
        std::size_t end = text[i] == '"' ? text.find('"', i + 1) : text.find(' ', i);
        // A quoted word ends one past its closing quote, a plain one at the space: for "ab" c the
        // quote is found at 3 and end becomes 4. When nothing is found, the word runs to the end
        // of the text.
        end = end == std::string::npos ? text.size() : end + (text[i] == '"');
        words.push_back(text.substr(i, end - i));
        i = end;
    }
    return words;
}

int Fail(Reader &r, const std::string &what)
{
    r.ctx->Error(r.ctx, "%s", what.c_str());
    return -1;
}

// Tries the forms in a fixed order: a leading digit or minus makes an integer, a leading quote a
// string, then the word is looked up as a constant, and if that fails it becomes a string itself.
// So 40 is a number but "40" in quotes is text. A string value points into store, which the caller
// must keep alive as long as val; chdl is written only by the lookup.
prop_val ValueOf(Reader &r, const prop_def &def, const std::string &word, int32_t &chdl,
                 std::string &store)
{
    prop_val val{};
    if (!word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-')) {
        val.type = VAL_INT;
        val.value.num = std::atoi(word.c_str());
        return val;
    }
    if (!word.empty() && word[0] == '"') {
        // Drops both quote marks: "OK" has 4 characters, so 2 are taken from position 1. A lone
        // quote mark gets a count of 0, since 1 - 2 would wrap round to a huge unsigned number.
        store = word.substr(1, word.size() >= 2 ? word.size() - 2 : 0);
        val.type = VAL_STRING;
        val.value.str = store.data();
        return val;
    }
    chdl = r.ctx->FindSymbol(r.ctx, def.id, word.c_str(), &val);
    if (chdl >= 0)
        return val;
    store = word;
    val.type = VAL_STRING;
    val.value.str = store.data();
    return val;
}

// Opens an object in the host and puts it on the stacks, so that later statements apply to it. A
// child needs an open parent and builds its path on it: child Ok Button inside Dlg becomes Dlg.Ok.
// A dialog or template gets a null parent even when another object is open.
int Begin(Reader &r, const std::vector<std::string> &w, bool child, intptr_t flags)
{
    if (w.size() < 3 || (child && r.objects.empty()) || !ClassOf(w[2]))
        return Fail(r, "Bad object statement");
    create_info info{};
    std::string path = child ? r.paths.back() + "." + w[1] : w[1];
    info.name = w[1].c_str();
    info.path = path.c_str();
    info.parent.data = child ? r.objects.back() : nullptr;
    info.classrec = ClassOf(w[2]);
    info.flags = flags | (IsContainer(w[2].c_str()) ? CREATE_CONTAINER : 0);
    if (w.size() >= 5 && w[3] == "from") {
        info.tmpl.data = r.ctx->FindObject(r.ctx, w[4].c_str(), nullptr);
        if (!info.tmpl.data)
            return Fail(r, "Unknown template " + w[4]);
    }
    void *obj = r.ctx->BeginObject(r.ctx, &info);
    if (!obj)
        return -1;
    // Pushed only once BeginObject has succeeded, so the stacks hold just the objects that End
    // must close.
    r.paths.push_back(path);
    r.objects.push_back(obj);
    return 0;
}

int End(Reader &r)
{
    if (r.objects.empty())
        return Fail(r, "end without object");
    int result = r.ctx->EndObject(r.ctx, r.paths.back().c_str());
    r.paths.pop_back();
    r.objects.pop_back();
    return result;
}

int Assign(Reader &r, const std::vector<std::string> &w)
{
    if (r.objects.empty() || w.size() < 3)
        return Fail(r, "Bad assignment");
    hndl obj{r.objects.back()};
    std::string path = r.paths.back();
    std::string name = w[0];
    // Each turn takes one part off the front of the name and goes down to it: in Dlg,
    // Part.Child.caption finds Part, then Child under Part, and leaves caption as the property
    // with path Dlg.Part.Child. The object found is the scope of the next search. The path grows
    // before the null test so that the error names the missing part.
    for (std::size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.')) {
        obj.data = r.ctx->FindObject(r.ctx, name.substr(0, dot).c_str(), &obj);
        path += "." + name.substr(0, dot);
        name = name.substr(dot + 1);
        if (!obj.data)
            return Fail(r, "Unknown part " + path);
    }
    const prop_def *def = DefOf(name);
    if (!def)
        return Fail(r, "Unknown property " + name);
    int32_t chdl = -1;
    std::string store;
    prop_val val = ValueOf(r, *def, w[2], chdl, store);
    attr_info info{};
    info.obj = obj;
    info.path = path.c_str();
    info.def = def;
    info.value = &val;
    info.chdl = chdl >= 0 ? &chdl : nullptr;
    // The place and size pointers are set only for an integer, whether written as digits or found
    // as a constant. They point into val, so val must live until SetProperty returns.
    if (val.type == VAL_INT && def->native == NATIVE_XLEFT)
        info.xleft = &val.value.num;
    if (val.type == VAL_INT && def->native == NATIVE_YTOP)
        info.ytop = &val.value.num;
    if (val.type == VAL_INT && def->native == NATIVE_WIDTH)
        info.width = &val.value.num;
    if (val.type == VAL_INT && def->native == NATIVE_HEIGHT)
        info.height = &val.value.num;
    return r.ctx->SetProperty(r.ctx, &info);
}

int Constant(Reader &r, const std::vector<std::string> &w)
{
    if (w.size() < 4)
        return Fail(r, "Bad constant");
    prop_val val{};
    std::string store;
    if (w[3][0] == '"') {
        store = w[3].substr(1, w[3].size() - 2);
        val.type = VAL_STRING;
        val.value.str = store.data();
    } else {
        val.type = VAL_INT;
        val.value.num = std::atoi(w[3].c_str());
    }
    return r.ctx->DefineSymbol(r.ctx, std::atoi(w[1].c_str()), w[2].c_str(), &val, -1, 0);
}

int ReadFile(pload *ctx, const char *file);

int Include(Reader &r, const std::vector<std::string> &w)
{
    if (w.size() < 2)
        return Fail(r, "Bad include");
    // The included file works on a copy of the context, so its data and nesting leave the caller's
    // alone, while capabilities and load_word carry over. ReadFile also gives it a new Reader: an
    // end in it can't close an object of the including file.
    pload sub = *r.ctx;
    sub.data = nullptr;
    sub.nesting = r.ctx->nesting + 1;
    return ReadFile(&sub, w[1].c_str());
}

int Statement(Reader &r, const std::string &text)
{
    std::string body = text;
    std::size_t hash = text.find('#');
    if (hash != std::string::npos)
        body = text.substr(0, hash);
    std::vector<std::string> w = Words(body);
    int result = 0;
    if (w.empty())
        result = 0;
    else if (w[0] == "dialog" || w[0] == "child")
        result = Begin(r, w, w[0] == "child", 0);
    else if (w[0] == "template")
        result = Begin(r, w, false, CREATE_TEMPLATE_ONLY);
    else if (w[0] == "end")
        result = End(r);
    else if (w[0] == "const")
        result = Constant(r, w);
    else if (w[0] == "include")
        result = Include(r, w);
    else if (w.size() >= 2 && w[1] == "=")
        result = Assign(r, w);
    else
        result = Fail(r, "Unknown statement");
    // The comment follows its statement, and only if that succeeded. With nothing before the # the
    // line is passed whole, indent included; after a statement just the part from the # goes on,
    // so "end # done" passes "# done".
    if (result == 0 && hash != std::string::npos)
        result = r.ctx->AddTextLine(r.ctx, text.c_str() + (w.empty() ? 0 : hash), 0);
    return result;
}

// Opens the file and hands each line to the statement reader until one fails.
template <typename ReadLine>
int ReadLines(pload *ctx, const char *file, ReadLine read_line)
{
    if (ctx->OpenFile(ctx, file) != 0)
        return -1;
    Reader r{ctx, {}, {}};
    std::string data(ctx->data, std::size_t(ctx->length));
    int result = 0;
    // A last line without a line feed is read too, and a final line feed adds no empty line:
    // "a\nb" and "a\nb\n" both give two lines.
    for (std::size_t start = 0; start < data.size() && result == 0;) {
        std::size_t end = data.find('\n', start);
        end = end == std::string::npos ? data.size() : end;
        ++ctx->line;
        result = read_line(r, data.substr(start, end - start));
        start = end + 1;
    }
    ctx->CloseFile(ctx);
    return result;
}

int ReadFile(pload *ctx, const char *file)
{
    return ReadLines(ctx, file, [ctx](Reader &r, const std::string &line) {
        if (line.find_first_not_of(' ') == std::string::npos)
            return ctx->AddTextLine(ctx, "", 0);
        return Statement(r, line);
    });
}

// Sets the context up once for the outermost file; included files go to ReadFile directly and get
// these values through the copy in Include.
int LoadDlg(pload *ctx, const char *file)
{
    ctx->capabilities = CAP_REDEFINE_CONST | CAP_FIRST_CONST_WINS | CAP_RECORDED;
    ctx->load_word = 1;
    return ReadFile(ctx, file);
}

// ---- Import-only form files ----

int FormField(Reader &r, const std::string &line)
{
    std::vector<std::string> w = Words(line);
    if (w.size() < 4 || w[0] != "field")
        return 0;
    // The first field line opens the dialog and leaves it on the stack, where later ones find it.
    // Each field then opens, sizes and closes its own Text child: "field Name 40 12" makes
    // Untitled1.Name, 40 wide and 12 high. A failure skips the steps after it.
    int result = r.objects.empty() ? Begin(r, {"dialog", "Untitled1", "Dialog"}, false, 0) : 0;
    if (result == 0)
        result = Begin(r, {"child", w[1], "Text"}, true, 0);
    if (result == 0)
        result = Assign(r, {"width", "=", w[2]});
    if (result == 0)
        result = Assign(r, {"height", "=", w[3]});
    return result == 0 ? End(r) : result;
}

// The dialog ends with the file: its end is the last line's.
int LoadForm(pload *ctx, const char *file)
{
    // Carries the dialog's pointer out of ReadLines, whose Reader is gone when it returns. It
    // stays null for a file without a field line, and then there is no object to end.
    void *dialog = nullptr;
    int result = ReadLines(ctx, file, [&dialog](Reader &r, const std::string &line) {
        int field = FormField(r, line);
        if (!r.objects.empty())
            dialog = r.objects.front();
        return field;
    });
    if (result == 0 && dialog)
        result = ctx->EndObject(ctx, "Untitled1");
    return result;
}

// ---- Writer ----

std::string Indent(const psave *ctx)
{
    return std::string(std::size_t(ctx->level > 0 ? ctx->level * 2 : 0), ' ');
}

std::string Tail(const char *header)
{
    return header ? std::string(" ") + header : std::string();
}

// The line end goes separately: WriteLine adds none of its own.
int Line(psave *ctx, const std::string &text)
{
    return ctx->WriteLine(ctx, text.c_str()) || ctx->WriteLine(ctx, "\n") ? -1 : 0;
}

int BeginObj(psave *ctx, const char *, const char *name, const char *cls, const char *tmpl,
             const char *header)
{
    std::string text = Indent(ctx) + (ctx->level ? "child " : "dialog ") + name + " " + cls;
    if (tmpl)
        text += std::string(" from ") + tmpl;
    return Line(ctx, text + Tail(header));
}

int EndObj(psave *ctx, const char *, const char *closing)
{
    return Line(ctx, Indent(ctx) + "end" + Tail(closing));
}

int PutAttr(psave *ctx, const char *name, const prop_def *, const prop_val *,
            const char *value_text, const char *header)
{
    // The spaces round = are part of the format: Statement knows an assignment by = being a word
    // of its own.
    return Line(ctx, Indent(ctx) + name + " = " + value_text + Tail(header));
}

int PutText(psave *ctx, const char *text)
{
    return Line(ctx, text);
}

// ---- Operations ----

int ValidateName(char *text, int32_t)
{
    // A space would split the name in Words, so a saved file would not read back the same. A null
    // text passes.
    return text && std::strchr(text, ' ') ? -1 : 0;
}

int SetAttr(pload *ctx, hndl obj, const char *path, const prop_def *def, const prop_val *value,
            int32_t chdl)
{
    attr_info info{};
    info.obj = obj;
    info.path = path;
    info.def = def;
    info.value = value;
    info.chdl = chdl >= 0 ? &chdl : nullptr;
    if (def && value && value->type == VAL_INT && def->native == NATIVE_WIDTH)
        info.width = &value->value.num;
    if (def && value && value->type == VAL_INT && def->native == NATIVE_HEIGHT)
        info.height = &value->value.num;
    return ctx->SetProperty(ctx, &info);
}

const char *GetDefaultValue(hndl, const prop_def *)
{
    return nullptr;
}

int GetMaxRootSize(int32_t *width, int32_t *height)
{
    *width = 400;
    *height = 300;
    return 1;
}

void GetDefaultSize(const char *, int32_t *width, int32_t *height)
{
    *width = 40;
    *height = 12;
}

int FirstPropDef(const char *, prop_def *def)
{
    *def = kDefs[0];
    return 1;
}

// state is the index of the row to give next. FirstPropDef gives row 0 and returns 1; the call
// with 7 gives the last row and returns 8, and the call with 8 returns 0 to end the walk.
int NextPropDef(const char *, int state, prop_def *def)
{
    if (state >= kNumDefs)
        return 0;
    *def = kDefs[state];
    return state + 1;
}

const PluginFileType kFileTypes[] = {
    {"Test Dialog", ".tdlg", 5, LoadDlg, BeginObj, EndObj, PutAttr, PutText},
    {"Test Form", ".tform", 6, LoadForm, nullptr, nullptr, nullptr, nullptr},
};

PluginDesc desc;

}  // namespace

EXPORT PluginDesc *GetPlugin()
{
    // desc has static storage, so the pointer outlives the call, and a second call just writes the
    // same values again. nfiletypes has to follow the number of rows in kFileTypes.
    desc.version = PLUGIN_VERSION;
    desc.order = 500;
    desc.category = "DLG";
    desc.ident = "dlp-test";
    desc.description = "Test Dialog Plug-In";
    desc.revision = "1.0";
    desc.date = "2026-12-16";
    desc.modpath = "";
    desc.filter = "Test Dialog Files (*.tdlg)|*.tdlg";
    desc.type_name = "Test Dialog File";
    desc.filetypes = kFileTypes;
    desc.nfiletypes = 2;
    desc.ValidatePath = ValidateName;
    desc.ValidateIdent = ValidateName;
    desc.SetAttr = SetAttr;
    desc.GetDefaultValue = GetDefaultValue;
    desc.GetMaxRootSize = GetMaxRootSize;
    desc.GetDefaultSize = GetDefaultSize;
    desc.FirstPropDef = FirstPropDef;
    desc.NextPropDef = NextPropDef;
    return &desc;
}

EXPORT int InitPlugin()
{
    return 0;
}

EXPORT void SetupPlugin() {}
