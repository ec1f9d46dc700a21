// The ASCII dialog text: its reader drives the editor's load context statement by statement,
// its writer turns the editor's save walk into lines. The file is in QX Roman-8, the editor
// holds ISO 8859-1.
#include "ascii_format.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <strings.h>
#include <vector>

#include "dlp_chars.h"
#include "dlp_load.h"
#include "dlp_settings.h"

namespace {

constexpr int max_depth = 8;
constexpr int max_include_nesting = 2;
constexpr int charset_roman8 = 0;
constexpr int charset_iso = 1;
constexpr std::string_view ide_marker = "#__IDE__# ";
constexpr const char *template_list = "TemplateFiles";

enum class Tok { End, String, Int, Ident, Char };

struct Token {
    Tok kind = Tok::End;
    std::string text;  // String, Ident
    int32_t number = 0;
    char ch = 0;  // the token's first character
    const char *start = nullptr;

    // An End token; the text keeps its storage for the next token.
    void Reset()
    {
        kind = Tok::End;
        text.clear();
        number = 0;
        ch = 0;
        start = nullptr;
    }
};

bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

bool IsIdentChar(char c)
{
    return Dlp_CharIs(c, dlp_word);
}

// Both character sets extend ASCII, so only text with a byte from 0x80 up needs converting.
bool ToIso(std::string &text)
{
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        return true;
    const PluginDesc &desc = Dlp_Desc();
    return !desc.ConvertCharset || desc.ConvertCharset(charset_roman8, charset_iso, text.data(),
                                                       static_cast<int32_t>(text.size())) == 0;
}

// One open file: the scan position in the context's buffer.
class Lexer {
public:
    explicit Lexer(pload *ctx) : m_ctx(ctx), m_pos(ctx->data), m_end(ctx->data + ctx->length) {}

    // The next token; 0, or -1 after the message.
    int Next(Token &token);
    const char *Pos() const { return m_pos; }

private:
    int Retain(const std::string &text, bool count_only);
    const char *LineEnd() const;
    void TakeLineEnd();
    int StartLine(bool &again);
    int ReadString(Token &token);
    int ReadNumber(Token &token);
    int ReadIdent(Token &token);
    int Fail(const char *message);

    pload *m_ctx;
    const char *m_pos;
    const char *m_end;
    bool m_line_start = true;
    const char *m_token_end = nullptr;
    const char *m_line_begin = nullptr;
};

// The code shown for a token where another was expected.
unsigned TokenCode(const Token &token)
{
    return token.kind == Tok::End ? 0 : static_cast<unsigned char>(token.ch);
}

int Lexer::Fail(const char *message)
{
    Dlp_Report(m_ctx, message);
    return -1;
}

int Lexer::Retain(const std::string &text, bool count_only)
{
    return Dlp_KeepLine(m_ctx, text, count_only);
}

const char *Lexer::LineEnd() const
{
    const char *p = m_pos;
    while (p < m_end && !IsLineEnd(*p))
        ++p;
    return p;
}

void Lexer::TakeLineEnd()
{
    const bool cr = m_pos < m_end && *m_pos == '\r';
    if (m_pos < m_end)
        ++m_pos;
    if (cr && m_pos < m_end && *m_pos == '\n')
        ++m_pos;
    ++m_ctx->line;
    m_line_start = true;
}

// At a line's start: takes blank, comment and lone marker lines whole (again set), or
// steps over the marker of a statement line.
int Lexer::StartLine(bool &again)
{
    m_line_start = false;
    again = false;
    m_line_begin = m_pos;
    const char *line = m_pos;
    const char *first = line;
    while (first < m_end && Dlp_IsBlank(*first))
        ++first;
    // A statement line: nothing to take, and no need to find the line's end.
    if (first < m_end && !IsLineEnd(*first) && *first != '#') {
        m_pos = first;
        return 0;
    }
    const char *end = LineEnd();
    const std::string_view rest(first, static_cast<std::size_t>(end - first));
    if (rest.starts_with(ide_marker.substr(0, ide_marker.size() - 1))) {
        const char *after = first + ide_marker.size() - 1;
        while (after < end && Dlp_IsBlank(*after))
            ++after;
        // A comment after the marker keeps the whole line: kept from the comment on, it
        // would begin with the marker and read back as a statement line.
        if (after == end || (rest.starts_with(ide_marker) && *after != '#')) {
            m_pos = after;
            again = after == end;
            if (again && m_pos < m_end)
                TakeLineEnd();
            return 0;
        }
    }
    if (first != end && *first != '#')
        return 0;
    if (first == end && end == m_end)
        return 0;
    again = true;
    m_pos = end;
    const int result = Retain(std::string(line, end), first == end);
    TakeLineEnd();
    return result;
}

int Lexer::ReadString(Token &token)
{
    const char *close = static_cast<const char *>(
        std::memchr(m_pos + 1, '"', static_cast<std::size_t>(LineEnd() - m_pos - 1)));
    if (!close)
        return Fail("Missing quote");
    token.kind = Tok::String;
    token.text.assign(m_pos + 1, close);
    m_pos = close + 1;
    if (token.text.size() > dlp_max_string)
        return Fail("String constant is too long");
    return ToIso(token.text) ? 0 : Fail("Character set conversion failed");
}

// The value of a plain decimal number of up to 10 digits, optionally negative, without a
// leading zero; false for any other text.
bool PlainDecimal(std::string_view text, long long &value)
{
    const bool negative = text.starts_with('-');
    const std::string_view digits = text.substr(negative ? 1 : 0);
    const bool plain =
        !digits.empty() && digits.size() <= 10 && (digits[0] != '0' || digits.size() == 1) &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return Dlp_CharIs(c, dlp_digit); });
    if (!plain)
        return false;
    value = 0;
    for (const char digit : digits)
        value = value * 10 + (digit - '0');
    value = negative ? -value : value;
    return true;
}

// A C integer constant (decimal, octal or hex) from INT32_MIN to UINT32_MAX; values above
// INT32_MAX wrap around.
int Lexer::ReadNumber(Token &token)
{
    const char *start = m_pos;
    m_pos += *m_pos == '-' ? 1 : 0;
    while (m_pos < m_end && Dlp_CharIs(*m_pos, dlp_alnum))
        ++m_pos;
    const std::string_view text(start, static_cast<std::size_t>(m_pos - start));
    long long value = 0;
    if (!PlainDecimal(text, value)) {
        const std::string copy(text);
        char *stop = nullptr;
        value = std::strtoll(copy.c_str(), &stop, 0);
        if (*stop != '\0' || copy == "-")
            return Fail("Integer constant expected");
    }
    if (value < INT32_MIN || value > UINT32_MAX)
        return Fail("Integer constant expected");
    token.kind = Tok::Int;
    token.number = static_cast<int32_t>(value);
    return 0;
}

int Lexer::ReadIdent(Token &token)
{
    const char *start = m_pos;
    while (m_pos < m_end && IsIdentChar(*m_pos))
        ++m_pos;
    token.kind = Tok::Ident;
    token.text.assign(start, m_pos);
    // Identifiers are plain ASCII: there is nothing to convert.
    return token.text.size() > dlp_max_path ? Fail("Identifier is too long") : 0;
}

int Lexer::Next(Token &token)
{
    token.Reset();
    for (;;) {
        if (m_line_start) {
            bool again = false;
            if (StartLine(again) != 0)
                return -1;
            if (again)
                continue;
        }
        while (m_pos < m_end && Dlp_IsBlank(*m_pos))
            ++m_pos;
        if (m_pos >= m_end)
            return 0;
        if (IsLineEnd(*m_pos)) {
            TakeLineEnd();
            continue;
        }
        if (*m_pos != '#')
            break;
        const char *from = m_token_end && m_token_end >= m_line_begin ? m_token_end : m_pos;
        m_pos = LineEnd();
        if (Retain(std::string(from, m_pos), false) != 0)
            return -1;
    }
    const char c = *m_pos;
    token.ch = c;
    token.start = m_pos;
    int result = 0;
    if (c == '"')
        result = ReadString(token);
    else if (Dlp_CharIs(c, dlp_digit) || c == '-')
        result = ReadNumber(token);
    else if (Dlp_CharIs(c, dlp_alpha))
        result = ReadIdent(token);
    else {
        token.kind = Tok::Char;
        ++m_pos;
    }
    m_token_end = m_pos;
    return result;
}

// The open files, innermost last, with the objects being read.
class Reader {
public:
    Reader(pload *ctx, int32_t font) : m_font(font) { m_files.push_back({ctx, Lexer(ctx)}); }
    ~Reader();

    // The statement loop; 0, or -1 after the message.
    int Run();

private:
    struct File {
        pload *ctx;
        Lexer lexer;
    };

    pload *Ctx() { return m_files.back().ctx; }
    int Fail(const std::string &message);
    int Next(Token &token) { return m_files.back().lexer.Next(token); }
    int EndOfFile(bool &done);
    int Include();
    int Statement(Token &token);
    int Define(const Token &name);
    int Keep(const std::string &text);
    int Value(Token &token, prop_val &value, int32_t &chdl, const char *expected);
    int BeginObject(const std::string &cls, const std::string &name);
    int Attribute();
    int EndObject();

    std::vector<File> m_files;
    std::vector<std::unique_ptr<pload>> m_includes;
    std::string m_path;
    std::vector<std::size_t> m_level_ends;  // path length before each open object
    int32_t m_font;
    // Where the last statement was kept.
    const pload *m_kept_ctx = nullptr;
    int32_t m_kept_line = 0;
};

Reader::~Reader()
{
    while (m_files.size() > 1) {
        Ctx()->CloseFile(Ctx());
        m_files.pop_back();
    }
}

int Reader::Fail(const std::string &message)
{
    Dlp_Report(Ctx(), message);
    return -1;
}

int Reader::Run()
{
    for (;;) {
        Token token;
        if (Next(token) != 0)
            return -1;
        if (token.kind == Tok::End) {
            bool done = false;
            if (EndOfFile(done) != 0)
                return -1;
            if (done)
                return 0;
            continue;
        }
        if (Statement(token) != 0)
            return -1;
    }
}

int Reader::EndOfFile(bool &done)
{
    if (m_files.size() > 1) {
        pload *inner = Ctx();
        inner->CloseFile(inner);
        m_files.pop_back();
        Ctx()->depth = inner->depth;
        return 0;
    }
    done = true;
    if (!m_level_ends.empty())
        return Fail(Dlp_Format("Missing '}', level = %d", static_cast<int>(m_level_ends.size())));
    return 0;
}

int Reader::Include()
{
    Token name;
    if (Next(name) != 0)
        return -1;
    if (name.kind != Tok::String)
        return Fail("include: File name expected");
    if (m_files.size() > max_include_nesting)
        return Fail("include: File nesting too deep");
    pload *outer = Ctx();
    // The kept line holds the name as the source spells it: the converted name would be
    // converted once more by every load of the saved file.
    if (Keep("include " + std::string(name.start, m_files.back().lexer.Pos())) != 0)
        return -1;
    const bool optional = name.text.starts_with('?');
    const std::string file = optional ? name.text.substr(1) : name.text;
    auto inner = std::make_unique<pload>(*outer);
    inner->data = nullptr;
    inner->length = 0;
    inner->nesting = outer->nesting + 1;
    if (inner->OpenFile(inner.get(), file.c_str()) != 0) {
        return optional ? 0 : Fail(Dlp_Format("Unable to open include file:\n%s", file.c_str()));
    }
    inner->line = 1;
    m_files.push_back({inner.get(), Lexer(inner.get())});
    m_includes.push_back(std::move(inner));
    return 0;
}

int Reader::Statement(Token &token)
{
    if (token.kind == Tok::Char && token.ch == '.')
        return m_level_ends.empty() ? Fail("Not inside object") : Attribute();
    if (token.kind == Tok::Char && token.ch == '}')
        return m_level_ends.empty() ? Fail("Extra '}'") : EndObject();
    if (token.kind != Tok::Ident)
        return Fail(Dlp_Format("Identifier expected:\nUnexpected token 0x%02x", TokenCode(token)));
    if (token.text.size() == 7 && strcasecmp(token.text.c_str(), "include") == 0)
        return Include();
    Token next;
    if (Next(next) != 0)
        return -1;
    if (next.kind == Tok::Char && next.ch == '=')
        return Define(token);
    if (next.kind == Tok::Ident && next.text.find('.') == std::string::npos)
        return BeginObject(token.text, next.text);
    return Fail(Dlp_Format("Object name expected:\nUnexpected token 0x%02x", TokenCode(next)));
}

// A constant, or the name of a defined constant (chdl its handle).
int Reader::Value(Token &token, prop_val &value, int32_t &chdl, const char *expected)
{
    chdl = -1;
    if (token.kind == Tok::String) {
        value.type = VAL_STRING;
        value.value.str = token.text.data();
        return 0;
    }
    if (token.kind == Tok::Int) {
        value.type = VAL_INT;
        value.value.num = token.number;
        return 0;
    }
    if (token.kind != Tok::Ident)
        return Fail(expected);
    chdl = Ctx()->FindSymbol(Ctx(), 0, token.text.c_str(), &value);
    if (chdl < 0)
        return Fail(Dlp_Format("Symbolic value not found:\n%s", token.text.c_str()));
    return 0;
}

// Kept text at level 0, so that the writer reproduces the statement.
// Kept statements of one line join into one text line: a blank keeps them apart. Text after
// another statement of its line is that statement's trailing text, which the writer sets
// apart.
int Reader::Keep(const std::string &text)
{
    const bool same_line = m_kept_ctx == Ctx() && m_kept_line == Ctx()->line;
    m_kept_ctx = Ctx();
    m_kept_line = Ctx()->line;
    return Dlp_KeepLine(Ctx(), same_line ? " " + text : text, false);
}

// The save walk writes no constants, so a define is kept as one line of text, like an
// include.
int Reader::Define(const Token &name)
{
    Token token;
    if (Next(token) != 0)
        return -1;
    prop_val value{};
    int32_t chdl = -1;
    if (Value(token, value, chdl, "define: Constant or symbolic value expected") != 0)
        return -1;
    if (Ctx()->DefineSymbol(Ctx(), value.type, name.text.c_str(), &value, chdl, 0) != 0)
        return Fail(Dlp_Format("Unable to define symbolic value:\n%s", name.text.c_str()));
    const std::string value_text(token.start, m_files.back().lexer.Pos());
    return Keep(std::string(name.start, name.text.size()) + " = " + value_text);
}

int Reader::BeginObject(const std::string &cls, const std::string &name)
{
    if (m_level_ends.size() >= max_depth)
        return Fail(Dlp_Format("Nesting to deep, MAX_DEPTH is %d", max_depth));
    Token brace;
    if (Next(brace) != 0)
        return -1;
    if (brace.kind != Tok::Char || brace.ch != '{')
        return Fail("'{' expected");
    m_level_ends.push_back(m_path.size());
    m_path.append(m_path.empty() ? "" : ".").append(name);
    return Dlp_CreateObject(Ctx(), {cls.c_str(), m_path, m_font, false, true}) == 0 ? 0 : -1;
}

int Reader::Attribute()
{
    Token token;
    if (Next(token) != 0)
        return -1;
    if (token.kind != Tok::Ident)
        return Fail("Attribute expected");
    std::string attr_path = m_path + "." + token.text;
    int32_t index = -1;
    if (Next(token) != 0)
        return -1;
    if (token.kind == Tok::Char && token.ch == '[') {
        if (Next(token) != 0)
            return -1;
        if (token.kind != Tok::Int)
            return Fail("Attribute index expected");
        index = token.number;
        if (Next(token) != 0)
            return -1;
        if (token.kind != Tok::Char || token.ch != ']')
            return Fail("']' expected");
        attr_path += "[]";
        if (Next(token) != 0)
            return -1;
    }
    if (token.kind != Tok::Char || token.ch != '=')
        return Fail("'=' expected");
    if (Next(token) != 0)
        return -1;
    prop_val value{};
    int32_t chdl = -1;
    if (Value(token, value, chdl, "Constant or symbolic value expected") != 0)
        return -1;
    return Dlp_SetAttribute(Ctx(), attr_path, index, value, chdl);
}

int Reader::EndObject()
{
    if (Dlp_EndObject(Ctx(), m_path.c_str()) != 0)
        return -1;
    m_path.resize(m_level_ends.back());
    m_level_ends.pop_back();
    return 0;
}

// Runs the statement loop over one file on the context (opened already).
int ReadFile(pload *ctx, int32_t font)
{
    ctx->line = 1;
    Reader reader(ctx, font);
    return reader.Run();
}

int ReadTemplates(pload *ctx, int32_t font)
{
    const int count = Dlp_ListCount(template_list);
    for (int index = 0; index < count; ++index) {
        const std::string name = Dlp_ListEntry(template_list, index);
        pload copy = *ctx;
        copy.data = nullptr;
        copy.length = 0;
        copy.nesting = 1;
        if (copy.OpenFile(&copy, name.c_str()) != 0) {
            Dlp_Report(ctx, Dlp_Format("Unable to open dialog template file\n%s", name.c_str()));
            return -1;
        }
        const int result = ReadFile(&copy, font);
        copy.CloseFile(&copy);
        if (result != 0)
            return -1;
    }
    return 0;
}

}  // namespace

int Ascii_Load(pload *ctx, const char *file)
{
    return Dlp_LoadRasterFile(ctx, file, [](pload *opened, int32_t font) {
        const int result = ReadTemplates(opened, font);
        return result == 0 ? ReadFile(opened, font) : result;
    });
}

// ---- Writer ----

namespace {

std::string Indentation(const psave *ctx)
{
    const int columns = ctx->level > 0 ? ctx->level * Ascii_Indent() : 0;
    return std::string(static_cast<std::size_t>(columns > 0 ? columns : 0), ' ');
}

int Write(psave *ctx, const std::string &line)
{
    return ctx->WriteLine(ctx, line.c_str());
}

// Text kept after a statement on its line, set apart from it: a number or name written
// before it would otherwise run on into it.
std::string Trailing(const char *text)
{
    if (!text || !*text)
        return "";
    return Dlp_IsBlank(*text) ? text : std::string(" ") + text;
}

}  // namespace

int Ascii_BeginObj(psave *ctx, const char *, const char *name, const char *class_name,
                   const char *tmpl_path, const char *header)
{
    for (int blank = 0; blank < Ascii_BlankLines(); ++blank) {
        if (const int result = Write(ctx, "\n"))
            return result;
    }
    return Write(ctx, Indentation(ctx) + (tmpl_path ? tmpl_path : class_name) + " " + name + " {" +
                          Trailing(header) + "\n");
}

int Ascii_EndObj(psave *ctx, const char *, const char *closing)
{
    return Write(ctx, Indentation(ctx) + "}" + Trailing(closing) + "\n");
}

int Ascii_PutAttr(psave *ctx, const char *prop_name, const prop_def *def, const prop_val *value,
                  const char *value_text, const char *header)
{
    if (def->kind == PKIND_NATIVE && def->native == NATIVE_NAME)
        return 0;
    std::string text = value_text ? value_text : "";
    if (value && value->type == VAL_STRING) {
        const PluginDesc &desc = Dlp_Desc();
        if (value->value.str && std::strchr(value->value.str, '"')) {
            ctx->Error(ctx, "A text value holding '\"' cannot be written:\n%s", prop_name);
            return -1;
        }
        if (desc.ConvertCharset && desc.ConvertCharset(charset_iso, charset_roman8, text.data(),
                                                       static_cast<int32_t>(text.size())) != 0) {
            ctx->Error(ctx, "Character set conversion failed");
            return -1;
        }
    }
    const char *marker = def->flags & PDEF_IDE_ONLY ? "#__IDE__# " : "";
    return Write(ctx, Indentation(ctx) + marker + "." + Dlp_ArrayName(prop_name, *def) + " = " +
                          text + Trailing(header) + "\n");
}

// A statement kept after another one of its line begins with the blank that sets it apart
// there. On a line of its own the blank would not read back: the reader skips blanks before a
// statement. Blanks before a comment are the comment's and stay.
int Ascii_PutText(psave *ctx, const char *text)
{
    std::string_view line = text;
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string_view::npos && line[first] != '#')
        line.remove_prefix(first);
    return Write(ctx, std::string(line) + "\n");
}
