// The IDM dialog text. The reader understands objects, attributes, variables, class
// defaults and the definitions attribute values name; every other statement goes to the
// editor as kept source text, which the writer puts back at its place. IDM text is not
// converted between character sets; the writer escapes bytes from 0x80 up.
#include "idm_format.h"

#include <array>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dlp_chars.h"
#include "dlp_load.h"

namespace {

// Reader::Object tests this before it opens a body: with eight bodies open, a ninth object is an
// error.
constexpr int max_depth = 8;
// Compared with the reader's import depth, which is 0 for the file being loaded. The limit also
// stops a module that imports itself.
constexpr int max_imports = 8;
constexpr std::size_t max_ident = 32;
constexpr const char *unnamed_prefix = "_Unnamed_";

// The names the writer leaves out: "_Unnamed_" and digits, which a load gives an object
// without a name.
bool IsUnnamed(std::string_view name)
{
    // The prefix alone is an ordinary name, and so is "_Unnamed_1a"; "_Unnamed_12" is one the
    // writer leaves out.
    const std::string_view prefix = unnamed_prefix;
    if (!name.starts_with(prefix) || name.size() == prefix.size())
        return false;
    for (const char c : name.substr(prefix.size())) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// Ids from 1000 up are data types: ScanLower tells the two token kinds apart by that bound alone,
// so a new keyword must stay below it. kw_constant has no entry in the keyword table; ScanLower
// gives it to a word found in the "Constants" section.
enum Keyword {
    kw_accelerator = 0,
    kw_application = 1,
    kw_bold = 2,
    kw_callback = 3,
    kw_child = 4,
    kw_color = 5,
    kw_constant = 6,
    kw_cursor = 7,
    kw_format = 8,
    kw_formatfunc = 9,
    kw_default = 10,
    kw_dialog = 11,
    kw_export = 12,
    kw_font = 13,
    kw_function = 14,
    kw_import = 15,
    kw_interface = 16,
    kw_italic = 17,
    kw_model = 18,
    kw_module = 19,
    kw_of = 20,
    kw_tile = 21,
    dt_integer = 1009,
    dt_string = 1013,
};

struct KeywordEntry {
    std::string_view text;
    int id;
};

// A text must begin with a lower-case letter and have at most longest_keyword characters, because
// keyword_starts is indexed by the length and shifted by the letter. FindKeyword compares the
// texts in this order, and each text stands here once.
constexpr KeywordEntry keywords[] = {
    {"accelerator", kw_accelerator},
    {"application", kw_application},
    {"bold", kw_bold},
    {"callback", kw_callback},
    {"child", kw_child},
    {"color", kw_color},
    {"cursor", kw_cursor},
    {"format", kw_format},
    {"formatfunc", kw_formatfunc},
    {"default", kw_default},
    {"dialog", kw_dialog},
    {"export", kw_export},
    {"font", kw_font},
    {"function", kw_function},
    {"import", kw_import},
    {"interface", kw_interface},
    {"italic", kw_italic},
    {"model", kw_model},
    {"module", kw_module},
    {"of", kw_of},
    {"tile", kw_tile},
    {"anyvalue", 1001},
    {"attribute", 1002},
    {"boolean", 1003},
    {"datatype", 1004},
    {"class", 1005},
    {"enum", 1006},
    {"event", 1007},
    {"index", 1008},
    {"integer", dt_integer},
    {"method", 1010},
    {"object", 1011},
    {"pointer", 1012},
    {"string", dt_string},
    {"void", 1014},
};

// The resource statements: keyword, symbol group, what the name message calls it.
struct ResourceKind {
    int keyword;
    int32_t group;
    const char *what;
};

const ResourceKind resources[] = {
    {kw_accelerator, 1, "accelerator"},
    {kw_color, 3, "color"},
    {kw_cursor, 4, "cursor"},
    {kw_tile, 10, "tile"},
};

constexpr int32_t group_format = 6;
constexpr int32_t group_callback = 7;
constexpr int32_t group_formatfunc = 8;
constexpr int32_t group_font = 5;

enum class Tok {
    End,
    Ident,
    Path,
    Keyword,
    DataType,
    Class,
    Word,
    Int,
    String,
    Attr,
    Char,
    Assign
};

// The scanner's result and the storage behind it. The reader hands text.data() to the editor as
// the value of a string or name, so a token must stay alive and unchanged until the call that uses
// the value has returned.
struct Token {
    Tok kind = Tok::End;
    std::string text;
    int id = -1;         // keyword or data type id
    int32_t index = -1;  // array index of an identifier or attribute
    int32_t number = 0;
    char ch = 0;
    const CfgClass *klass = nullptr;  // the class a Class token names
    const char *start = nullptr;
    int32_t line = 0;
    // Where the white space and comments before the token began.
    const char *space = nullptr;
    int32_t space_line = 0;

    // An End token at the position; the text keeps its storage for the next token.
    void Reset(const char *at, int32_t at_line)
    {
        kind = Tok::End;
        text.clear();
        id = -1;
        index = -1;
        number = 0;
        ch = 0;
        klass = nullptr;
        start = at;
        line = at_line;
    }
};

using CharSet = std::array<bool, 256>;

// The characters of the set and NUL: a NUL byte ends a word and scans as a character.
constexpr CharSet MakeCharSet(std::string_view chars)
{
    CharSet set{};
    set[0] = true;
    for (const char c : chars)
        set[static_cast<unsigned char>(c)] = true;
    return set;
}

// What ends a word or an attribute name. The '.' is missing, so a path such as "A.B" is scanned as
// one word; '/' and '!' are missing too, and the scanners test for these themselves.
constexpr CharSet delimiters = MakeCharSet(";,:=\"(){}[] \t\r\n");
// The characters that become a Char token. A '[' is not among them, since a subscript is read only
// directly after a name, by ScanIndex.
constexpr CharSet punctuation = MakeCharSet("%*+,-/:;{}");

bool IsDelimiter(char c)
{
    return delimiters[static_cast<unsigned char>(c)];
}

bool IsWordChar(char c)
{
    return Dlp_CharIs(c, dlp_word);
}

// For each keyword length, the first letters of the keywords of that length (bit 0 'a').
constexpr std::size_t longest_keyword = 11;
// Built at compile time from the table: "font" sets bit 5 of the mask for length 4, and "of" sets
// bit 14 of the mask for length 2.
constexpr std::array<uint32_t, longest_keyword + 1> keyword_starts = [] {
    std::array<uint32_t, longest_keyword + 1> starts{};
    for (const KeywordEntry &entry : keywords)
        starts[entry.text.size()] |= 1U << (entry.text[0] - 'a');
    return starts;
}();

// Most words of a file are told apart from keywords by one bit test. The masks for length 4 hold
// the letters b, e, f, t and v, so "name" is turned away without a single comparison. Null means
// the word is no keyword.
const KeywordEntry *FindKeyword(std::string_view text)
{
    // The order counts: the length is checked before it indexes the masks, and the letter is known
    // to be lower case before it becomes a shift from 0 to 25.
    const bool possible = !text.empty() && text.size() <= longest_keyword &&
                          Dlp_CharIs(text[0], dlp_lower) &&
                          (keyword_starts[text.size()] >> (text[0] - 'a') & 1U) != 0;
    if (!possible)
        return nullptr;
    for (const KeywordEntry &entry : keywords) {
        if (entry.text == text)
            return &entry;
    }
    return nullptr;
}

// The lines the editor is given: the save writes every object head, object end and value on
// a line of its own, with the text kept after it on its line. So the second of these on one
// source line is given a line of its own, and kept text stays before or after it as it stood.
// Messages name the source line.
class EditorLines {
public:
    int32_t Item(int32_t source)
    {
        m_added += source == m_last ? 1 : 0;
        m_last = source;
        return source + m_added;
    }
    // Kept text does not open a line itself, but it is remembered as the last thing on its line,
    // so an item that follows on the same source line is given a new one.
    int32_t Kept(int32_t source)
    {
        m_last = source;
        return source + m_added;
    }

private:
    int32_t m_added = 0;  // lines added before the current one
    int32_t m_last = 0;   // the source line of the last item or kept line
};

void ReportAtSourceLine(pload *ctx, const char *format, ...) __attribute__((format(printf, 2, 3)));

// One open file: scanning, the mark of text not yet accounted for, and kept text.
class Lexer {
public:
    // Takes over the context's error hook and private pointer for as long as the lexer lives; the
    // file must be open already, since data and length are read here. The context of an import is
    // a copy that still carries the outer lexer's hook. In that case the outer lexer's saved
    // reporter is taken, so a message goes straight to the editor and does not pass through two
    // lexers. This works because the initialisers read ctx->priv before the body replaces it.
    explicit Lexer(pload *ctx)
        : m_ctx(ctx), m_pos(ctx->data), m_end(ctx->data + ctx->length),
          m_constants(Dlp_Table().File().Find("Constants")), m_priv(ctx->priv),
          m_report(ctx->Error == ReportAtSourceLine ? static_cast<Lexer *>(ctx->priv)->m_report
                                                    : ctx->Error)
    {
        ctx->line = 1;
        ctx->priv = this;
        ctx->Error = ReportAtSourceLine;
        while (m_text_end > m_pos && std::isspace(static_cast<unsigned char>(m_text_end[-1])))
            --m_text_end;
        Mark();
    }
    // Puts back what the constructor found, so the context can be used after the lexer is gone.
    ~Lexer()
    {
        m_ctx->Error = m_report;
        m_ctx->priv = m_priv;
    }
    Lexer(const Lexer &) = delete;
    Lexer &operator=(const Lexer &) = delete;

    // Runs an editor call that records an object's head or end or a value of the current
    // statement.
    template <typename Call>
    auto Item(Call call)
    {
        // The editor sees the shifted line during the call, but a message raised inside it must
        // name the source line. So that line is put in m_call_line for Report, and both are
        // restored afterwards. The line is shifted even when the call fails, which does no harm as
        // a failure ends the load.
        const int32_t source = m_ctx->line;
        m_ctx->line = m_lines.Item(source);
        m_call_line = source;
        const auto result = call();
        m_call_line = 0;
        m_ctx->line = source;
        return result;
    }
    // Outside an editor call m_call_line is 0 and the line already in the context is used, which
    // Fail has set.
    void Report(const char *text)
    {
        if (m_call_line > 0)
            m_ctx->line = m_call_line;
        m_report(m_ctx, "%s", text);
    }

    int Next(Token &token);
    // Holds one token of look-ahead: a second Push before the next call of Next would overwrite
    // the first. The scan position is not moved back, so RetainToHere and SkipOver have to look at
    // the pushed token themselves.
    void Push(const Token &token)
    {
        m_pushed = token;
        m_has_pushed = true;
    }
    // Kept comments and blank lines are handed over only between statements at level 0.
    void SetBetween(bool between) { m_between = between; }
    // A counter that switches keeping off while it is not 0. A default block or a model raises it
    // at its start, so its statements and comments are not handed over one by one, and lowers it
    // at its end, when the whole block is kept from the mark.
    void SetQuiet(int delta) { m_quiet += delta; }

    void Mark();
    void MarkAt(const Token &token);
    // Hands the text from the mark to the scan position (and a directly following line end)
    // to the editor; 0, or -1 after the message.
    int RetainToHere();
    // Skips the rest of a statement, then keeps its text.
    int SkipAndRetain();
    int32_t Line() const { return m_line; }
    pload *Ctx() const { return m_ctx; }

private:
    int Fail(const std::string &message);
    int Keep(const char *from, const char *to, int32_t line);
    int KeepLine(int32_t line, const std::string &text, bool count_only);
    int SkipSpace();
    bool AtComment() const;
    int SkipComment(bool &skipped);
    void TakeLineEnd();
    int Scan(Token &token);
    int ScanNumber(Token &token);
    int ScanWord(Token &token);
    int ScanLower(Token &token);
    int ScanIndex(Token &token);
    int ScanString(Token &token);
    // From after a string's opening quote past its closing one; the value decoded into
    // 'value' when given.
    int PassString(std::string *value);
    int ScanAttr(Token &token);
    int SkipOver();

    pload *m_ctx;
    const char *m_pos;
    const char *m_end;
    const char *m_text_end = m_end;  // before the white space that ends the file
    const CfgSection *m_constants;   // looked up once per file, not per word
    int32_t m_line = 1;
    // True from a line end until a token or comment is met; blanks leave it true, so a line of
    // blanks counts as empty.
    bool m_line_start = true;
    // Start of the source text that has neither become an item nor been handed to the editor.
    const char *m_mark = nullptr;
    int32_t m_mark_line = 1;
    const char *m_token_end = nullptr;
    int32_t m_token_end_line = 0;
    bool m_between = false;
    int m_quiet = 0;
    Token m_pushed;
    bool m_has_pushed = false;
    bool m_comment_open = false;  // a block comment runs to the end of the file
    std::string m_statement_end;  // what ends a skipped statement cut off by the file's end
    // Set once the closing text has been inserted, so it is not added a second time by a later
    // call that reaches the end of the file.
    bool m_closed_at_end = false;
    const char *m_last_line_comment = nullptr;  // a '//' or '!!' comment that ends the file
    void *m_priv;
    decltype(pload::Error) m_report;
    EditorLines m_lines;
    int32_t m_call_line = 0;  // the source line of the item an editor call records
};

// The context's error hook while a lexer is alive, so ctx->priv must point to that lexer. The text
// is formatted here first, cut off at 8191 characters, and Report then passes it on through "%s",
// so a '%' in a name or path is not read as a format again.
void ReportAtSourceLine(pload *ctx, const char *format, ...)
{
    char text[8192];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    static_cast<Lexer *>(ctx->priv)->Report(text);
}

// Reports at the line the scan has reached and returns -1, which the callers pass up unchanged
// until the load ends.
int Lexer::Fail(const std::string &message)
{
    m_ctx->line = m_line;
    Dlp_Report(m_ctx, message);
    return -1;
}

// Hands over one piece of source text without its trailing white space. At the end of the file it
// may have to add what closes an open comment or statement: for "abc { // note" the closing text
// is "}" and the comment ends the file, so the line kept is "abc { }// note". Appended at the end,
// the brace would be part of the comment.
int Lexer::Keep(const char *from, const char *to, int32_t line)
{
    std::string trimmed(from, to);
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back())))
        trimmed.pop_back();
    // Closed in the kept text, so that what the save writes after it is neither comment nor
    // part of the skipped statement.
    // Before a comment that ends the line, which would hide it.
    if (to >= m_text_end && !m_closed_at_end) {
        const std::string closing = (m_comment_open ? "*/" : "") + m_statement_end;
        // The comment lies inside this piece only if it starts at or after 'from'. Its offset is
        // still valid after the trimming, since a comment begins with two characters that are not
        // white space.
        const bool before_comment = m_last_line_comment && m_last_line_comment >= from;
        trimmed.insert(before_comment ? static_cast<std::size_t>(m_last_line_comment - from)
                                      : trimmed.size(),
                       closing);
        m_closed_at_end = !closing.empty();
    }
    return KeepLine(line, trimmed, trimmed.empty());
}

// Calls the editor with the shifted line and then sets the source line again, in the same way as
// Item, but through Kept, which adds no line.
int Lexer::KeepLine(int32_t line, const std::string &text, bool count_only)
{
    m_ctx->line = m_lines.Kept(line);
    m_call_line = line;
    const int result = Dlp_KeepLine(m_ctx, text, count_only);
    m_call_line = 0;
    m_ctx->line = line;
    return result;
}

// Counts "\r\n", a lone '\n' and a lone '\r' as one line end each. SkipComment and RetainToHere
// count in the same way; if one of them differed, the lines of messages and of kept text would
// drift apart. The scan position must stand on a line end.
void Lexer::TakeLineEnd()
{
    const bool cr = *m_pos == '\r';
    ++m_pos;
    if (cr && m_pos < m_end && *m_pos == '\n')
        ++m_pos;
    ++m_line;
    m_line_start = true;
}

void Lexer::Mark()
{
    m_mark = m_pos;
    m_mark_line = m_line;
}

// A statement that begins its line is kept with the blanks that indent it.
void Lexer::MarkAt(const Token &token)
{
    // For "  a; b;" the mark of the first statement goes back to the start of the line, while that
    // of 'b' stays on the letter, as the blank before it does not begin a line.
    const char *from = token.start;
    while (from > m_ctx->data && (from[-1] == ' ' || from[-1] == '\t'))
        --from;
    const bool line_begins = from == m_ctx->data || from[-1] == '\n' || from[-1] == '\r';
    m_mark = line_begins ? from : token.start;
    m_mark_line = token.line;
}

// With a pushed token the text ends where that token starts, so the token is left for the next
// statement. Without one, blanks and a line end directly after the scan position are taken along,
// which keeps the line end from being read as an empty line later. While keeping is switched off,
// the call does nothing and leaves the mark, so that the end of the enclosing block can hand over
// everything at once.
int Lexer::RetainToHere()
{
    if (m_quiet)
        return 0;
    const char *end = m_has_pushed ? m_pushed.start : m_pos;
    if (!m_has_pushed) {
        const char *after = m_pos;
        while (after < m_end && (*after == ' ' || *after == '\t'))
            ++after;
        if (after < m_end && (*after == '\n' || *after == '\r')) {
            m_pos = after;
            TakeLineEnd();
            end = m_pos;
        }
    }
    int32_t line = m_mark_line;
    const char *from = m_mark;
    while (from < end) {
        const char *stop = from;
        while (stop < end && *stop != '\n' && *stop != '\r')
            ++stop;
        if (Keep(from, stop, line) != 0)
            return -1;
        if (stop < end && *stop == '\r' && stop + 1 < end && stop[1] == '\n')
            ++stop;
        from = stop + 1;
        ++line;
    }
    m_mark = end;
    m_mark_line = m_line;
    m_token_end = end;
    // A comment after the kept text on its line is the rest of that line (the statement may
    // have run over several lines, so whether a line just began is told by the text itself).
    const bool line_begins = end == m_ctx->data || end[-1] == '\n' || end[-1] == '\r';
    m_token_end_line = line_begins ? 0 : m_line;
    return 0;
}

// A line end after this character ends a skipped statement.
bool EndsStatementLine(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Looks past line ends as well, so a statement whose '{' stands alone on the next line is still
// taken as one.
bool BraceFollows(const char *at, const char *end)
{
    while (at < end && std::isspace(static_cast<unsigned char>(*at)))
        ++at;
    return at < end && *at == '{';
}

// Skips characters up to the statement's end: a ';' outside braces, the '}' closing the
// first '{', or a line end after a word character not followed by '{'. A string must end on
// its line: one that does not would swallow the rest of the file unseen. 0, or -1 after the
// message.
int Lexer::SkipOver()
{
    // From the end of the token before a pushed one: a line end between them ends the
    // statement (the pushed token may be a '}' on the next line).
    if (m_has_pushed) {
        m_pos = m_pushed.space;
        m_line = m_pushed.space_line;
        m_has_pushed = false;
    }
    // Only the first line end met can end the statement. "abc Def" ends at its line end, which is
    // left unread for RetainToHere. "abc :=" does not, since '=' is no word character, and from
    // then on only a ';' or the closing '}' ends it, however the later lines look.
    int braces = 0;
    bool seen_line_end = false;
    // Starts with the character before the scan position, because a line end may follow directly
    // after the token that has already been read.
    char last = m_pos > m_ctx->data ? m_pos[-1] : 0;
    while (m_pos < m_end) {
        const char c = *m_pos;
        if (c == '\n' || c == '\r') {
            if (!seen_line_end && braces == 0 && EndsStatementLine(last) &&
                !BraceFollows(m_pos, m_end))
                return 0;
            seen_line_end = true;
            TakeLineEnd();
            continue;
        }
        // Comments are passed as a whole, so a brace, quote or ';' inside one does not count, and
        // 'last' stays at the character before it.
        bool skipped = false;
        if (SkipComment(skipped) != 0)
            return -1;
        if (skipped)
            continue;
        ++m_pos;
        if (c == '"') {
            if (PassString(nullptr) != 0)
                return -1;
        } else if (c == '{') {
            ++braces;
        } else if (c == '}' && --braces <= 0) {
            return 0;
        } else if (c == ';' && braces == 0) {
            return 0;
        }
        if (!std::isspace(static_cast<unsigned char>(c)))
            last = c;
    }
    // Cut off by the file's end: closed as it would be read back with more text after it.
    m_statement_end = braces > 0 ? std::string(static_cast<std::size_t>(braces), '}')
                      : seen_line_end || !EndsStatementLine(last) ? ";"
                                                                  : "";
    return 0;
}

int Lexer::SkipAndRetain()
{
    return SkipOver() != 0 ? -1 : RetainToHere();
}

bool Lexer::AtComment() const
{
    if (m_end - m_pos < 2 || (*m_pos != '/' && *m_pos != '!'))
        return false;
    const std::string_view two(m_pos, 2);
    return two == "//" || two == "!!" || two == "/*";
}

// A comment at the scan position is stepped over; one on a line of its own or after a
// statement is kept when the lexer is between statements.
int Lexer::SkipComment(bool &skipped)
{
    skipped = AtComment();
    if (!skipped)
        return 0;
    const std::string_view two(m_pos, 2);
    const char *start = m_pos;
    const int32_t line = m_line;
    if (two == "/*") {
        const char *close = static_cast<const char *>(
            memmem(m_pos + 2, static_cast<std::size_t>(m_end - m_pos - 2), "*/", 2));
        const char *stop = close ? close + 2 : m_end;
        m_comment_open = !close;
        for (; m_pos < stop; ++m_pos) {
            // A '\r' before a '\n' is not counted, because the '\n' is; otherwise "\r\n" would
            // count twice.
            const bool lone_cr = *m_pos == '\r' && (m_pos + 1 == m_end || m_pos[1] != '\n');
            m_line += *m_pos == '\n' || lone_cr ? 1 : 0;
        }
    } else {
        while (m_pos < m_end && *m_pos != '\n' && *m_pos != '\r')
            ++m_pos;
        m_last_line_comment = m_pos >= m_text_end ? start : nullptr;
    }
    if (!m_between || m_quiet)
        return 0;
    // A comment behind a token is kept from the end of that token, with the blanks between them;
    // one on its own line is kept from the start of the line, with its indentation.
    const bool trailing = m_token_end && m_token_end_line == line;
    const char *line_start = start;
    while (line_start > m_ctx->data && line_start[-1] != '\n' && line_start[-1] != '\r')
        --line_start;
    const int result = Keep(trailing ? m_token_end : line_start, m_pos, line);
    Mark();
    return result;
}

int Lexer::SkipSpace()
{
    for (;;) {
        if (m_pos >= m_end)
            return 0;
        const char c = *m_pos;
        if (c == '\n' || c == '\r') {
            // Read before TakeLineEnd, which sets m_line_start for the line that follows.
            const bool empty_line = m_line_start;
            const int32_t line = m_line;
            TakeLineEnd();
            // An empty line is kept as a line of its own: as a count before the next kept
            // line it would be lost before an object.
            if (empty_line && m_between && !m_quiet) {
                if (KeepLine(line, "", false) != 0)
                    return -1;
                Mark();
            }
            continue;
        }
        if (c == ' ' || c == '\t') {
            ++m_pos;
            continue;
        }
        if (!AtComment())
            return 0;
        bool skipped = false;
        if (SkipComment(skipped) != 0)
            return -1;
        // The rest of the line after a comment is not an empty line, even when nothing else stands
        // on it.
        m_line_start = false;
    }
}

// Fills the token with the pushed one or scans the next. The end of the file is not a failure: it
// gives a token of kind End and returns 0, so a caller that loops must test for it, while -1 means
// the message has been given.
int Lexer::Next(Token &token)
{
    if (m_has_pushed) {
        token = std::move(m_pushed);
        m_has_pushed = false;
        return 0;
    }
    // Remembered before the white space is skipped, so that SkipOver can go back over a pushed
    // token and still see the line end in front of it.
    const char *space = m_pos;
    const int32_t space_line = m_line;
    if (SkipSpace() != 0)
        return -1;
    token.Reset(m_pos, m_line);
    token.space = space;
    token.space_line = space_line;
    m_line_start = false;
    // What stood before the token has been handed over by SkipSpace by now, so the mark moves up
    // to the token.
    if (m_between && !m_quiet)
        Mark();
    const int result = m_pos >= m_end ? 0 : Scan(token);
    m_token_end = m_pos;
    m_token_end_line = m_line;
    return result;
}

// Chooses the scanner by the first character. Upper-case letters and '_' begin names, and
// lower-case letters begin keywords, classes and constants. A '-' begins a number only with a
// digit directly after it; alone it is a Char token. ":=" is tested before the single ':' would be
// taken.
int Lexer::Scan(Token &token)
{
    const char c = *m_pos;
    const bool digit_next = m_pos + 1 < m_end && Dlp_CharIs(m_pos[1], dlp_digit);
    if (Dlp_CharIs(c, dlp_upper) || c == '_')
        return ScanWord(token);
    if (Dlp_CharIs(c, dlp_lower))
        return ScanLower(token);
    if (Dlp_CharIs(c, dlp_digit) || (c == '-' && digit_next))
        return ScanNumber(token);
    if (c == '"')
        return ScanString(token);
    if (c == '.')
        return ScanAttr(token);
    if (c == ':' && m_pos + 1 < m_end && m_pos[1] == '=') {
        m_pos += 2;
        token.kind = Tok::Assign;
        return 0;
    }
    if (!punctuation[static_cast<unsigned char>(c)])
        return Fail(Dlp_Format("Unexpected token 0x%02x", static_cast<unsigned char>(c)));
    ++m_pos;
    token.kind = Tok::Char;
    token.ch = c;
    return 0;
}

// Digits with an optional '-', at most 11 characters, in the range of int32_t.
int Lexer::ScanNumber(Token &token)
{
    // Steps over the sign or the first digit without a test, as Scan has checked it. The length
    // limit fits "-2147483648" with its 11 characters and keeps the sum below far inside long
    // long; the range check then refuses "2147483648".
    const char *start = m_pos++;
    while (m_pos < m_end && Dlp_CharIs(*m_pos, dlp_digit))
        ++m_pos;
    if (m_pos - start > 11)
        return Fail("Numeric constant is too large");
    const bool negative = *start == '-';
    long long value = 0;
    for (const char *digit = negative ? start + 1 : start; digit < m_pos; ++digit)
        value = value * 10 + (*digit - '0');
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX)
        return Fail("Numeric constant is too large");
    token.kind = Tok::Int;
    token.number = static_cast<int32_t>(value);
    return 0;
}

int Lexer::ScanWord(Token &token)
{
    const char *start = m_pos;
    // A comment ends the word too, so "Abc//x" gives "Abc"; a single '/' goes on to the character
    // check.
    while (m_pos < m_end && !IsDelimiter(*m_pos) && !AtComment()) {
        if (!IsWordChar(*m_pos))
            return Fail(Dlp_Format("Identifier contains invalid character '%c'", *m_pos));
        ++m_pos;
    }
    token.text.assign(start, m_pos);
    // A '.' makes the word a path, which may be longer than a name and takes no subscript.
    if (token.text.find('.') != std::string::npos) {
        token.kind = Tok::Path;
        return token.text.size() > dlp_max_path ? Fail("Identifier is too long") : 0;
    }
    token.kind = Tok::Ident;
    if (token.text.size() > max_ident)
        return Fail("Identifier is too long");
    return ScanIndex(token);
}

// Without a '[' directly after the name the index stays -1, which the reader takes as "no
// subscript". An empty "[]" is an error.
int Lexer::ScanIndex(Token &token)
{
    if (m_pos >= m_end || *m_pos != '[')
        return 0;
    const char *start = ++m_pos;
    while (m_pos < m_end && *m_pos != ']') {
        if (!Dlp_CharIs(*m_pos, dlp_digit) || m_pos - start > 9)
            return Fail(Dlp_Format("Unexpected character 0x%02x in array index",
                                   static_cast<unsigned char>(*m_pos)));
        ++m_pos;
    }
    if (m_pos >= m_end || m_pos == start)
        return Fail("Unexpected character 0x5d in array index");
    token.index = std::atoi(std::string(start, m_pos).c_str());
    ++m_pos;
    return 0;
}

// Classifies a lower-case word in a fixed order: keyword or data type, class of the configuration,
// constant, and last a plain word, whose statement is usually kept as text. The order settles
// clashes: a name that is both a class and a constant is read as the class.
int Lexer::ScanLower(Token &token)
{
    const char *start = m_pos;
    while (m_pos < m_end && (Dlp_CharIs(*m_pos, dlp_alnum) || *m_pos == '_'))
        ++m_pos;
    token.text.assign(start, m_pos);
    if (const KeywordEntry *entry = FindKeyword(token.text)) {
        token.kind = entry->id >= 1000 ? Tok::DataType : Tok::Keyword;
        token.id = entry->id;
        return 0;
    }
    // Looks one character past the word as well, but there only a '.' is refused. So "ab1" fails
    // at the '1' and "ab.c" at the '.', while "ab;" passes.
    for (const char *at = start; at <= m_pos && at < m_end; ++at) {
        const bool fits = Dlp_CharIs(*at, dlp_lower) || *at == '_';
        if (!fits && (at < m_pos || *at == '.'))
            return Fail(Dlp_Format("Keyword contains invalid character '%c'", *at));
    }
    if (token.text.size() > dlp_max_path)
        return Fail("Identifier is too long");
    token.klass = Dlp_Table().FindClass(token.text);
    if (token.klass)
        token.kind = Tok::Class;
    else if (m_constants && m_constants->Find(token.text)) {
        token.kind = Tok::Keyword;
        token.id = kw_constant;
    } else
        token.kind = Tok::Word;
    return 0;
}

int Lexer::ScanString(Token &token)
{
    token.kind = Tok::String;
    ++m_pos;
    return PassString(&token.text);
}

// A string may go on over line ends, which belong to its value. One left open names the
// line it began on.
int Lexer::PassString(std::string *value)
{
    const int32_t first_line = m_line;
    while (m_pos < m_end && *m_pos != '"') {
        const char *from = m_pos;
        std::string_view part(from, 1);
        char decoded = 0;
        if (*m_pos == '\n' || *m_pos == '\r') {
            TakeLineEnd();
            m_line_start = false;
            part = std::string_view(from, static_cast<std::size_t>(m_pos - from));
        } else if (const std::string_view rest(from, static_cast<std::size_t>(m_end - from));
                   rest.size() >= 4 && rest[0] == '\\' && rest[1] >= '0' && rest[1] <= '3' &&
                   rest[2] >= '0' && rest[2] <= '7' && rest[3] >= '0' && rest[3] <= '7') {
            // The first digit is at most 3, so the result fits a byte: "\101" gives 1*64 + 0*8 + 1
            // = 65, the letter 'A'. A '\' that begins neither this form nor '\"' stays in the
            // value as it is.
            decoded =
                static_cast<char>((rest[1] - '0') * 64 + (rest[2] - '0') * 8 + (rest[3] - '0'));
            part = std::string_view(&decoded, 1);
            m_pos += 4;
        } else if (rest.size() >= 2 && rest[0] == '\\' && rest[1] == '"') {
            part = rest.substr(1, 1);
            m_pos += 2;
        } else {
            ++m_pos;
        }
        if (!value)
            continue;
        value->append(part);
        if (value->size() > dlp_max_string)
            return Fail("String is too long");
    }
    if (m_pos >= m_end) {
        // The scan has reached the end of the file by now, so the line is set back for the
        // message.
        m_line = first_line;
        return Fail("Missing quote");
    }
    ++m_pos;
    return 0;
}

int Lexer::ScanAttr(Token &token)
{
    const char *start = ++m_pos;
    while (m_pos < m_end && !IsDelimiter(*m_pos) && *m_pos != '/' && *m_pos != '!') {
        if (!IsWordChar(*m_pos))
            return Fail(Dlp_Format("Attribute identifier contains invalid character '%c'", *m_pos));
        ++m_pos;
    }
    token.text.assign(start, m_pos);
    if (token.text.empty() || token.text.size() > max_ident)
        return Fail(token.text.empty() ? "Attribute expected" : "Identifier is too long");
    // As a Word, an ".options" statement goes to SkipAndRetain, both at the top and in an object's
    // body, and is kept as text.
    token.kind = token.text == "options" ? Tok::Word : Tok::Attr;
    return ScanIndex(token);
}

// ---- Reader ----

struct Frame {
    std::string path;
    // Also set for the body of a default block. In both cases no BeginObject call belongs to the
    // frame, which CloseObject must know to balance the depth.
    bool skipped;  // an existing object taken from an import
    // Found at the body's first attribute or variable, with its class.
    hndl object{nullptr};
    const CfgClass *klass = nullptr;
};

// The statement loop over one file; imports run a loop of their own.
class Reader {
public:
    Reader(pload *ctx, int import_depth) : m_lex(ctx), m_ctx(ctx), m_import_depth(import_depth) {}

    int Run();
    int Models() const { return m_models; }
    void SetModels(int models) { m_models = models; }
    bool MadeTemporary() const { return m_temporary_made; }

private:
    int Fail(const std::string &message)
    {
        m_ctx->line = m_lex.Line();
        Dlp_Report(m_ctx, message);
        return -1;
    }
    int Next(Token &token) { return m_lex.Next(token); }
    int Expect(char c, const char *message);
    // True for what an import defines without "export"; such objects and symbols are removed by
    // Purge when the import has been read.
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
    int SetAttr(hndl obj, const std::string &path, const prop_def &def, const prop_val &value,
                int32_t chdl)
    {
        return m_lex.Item(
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
    int EndBlock();

    Lexer m_lex;
    pload *m_ctx;
    int m_import_depth;
    std::vector<Frame> m_frames;
    // The class default objects found so far.
    std::vector<std::pair<const CfgClass *, void *>> m_class_defaults;
    int m_unnamed = 0;
    // Set by the word "export" and cleared by Statement after the statement that follows it.
    bool m_export = false;
    // At most 1, since KeywordStatement refuses an application block inside another.
    int m_application = 0;
    int m_models = 0;
    bool m_in_default = false;
    // Tells ReadImport whether a Purge is needed at the end.
    bool m_temporary_made = false;
    std::vector<std::unique_ptr<pload>> m_contexts;
};

int Reader::Expect(char c, const char *message)
{
    Token token;
    if (Next(token) != 0)
        return -1;
    return token.kind == Tok::Char && token.ch == c ? 0 : Fail(message);
}

// Reads one statement per turn. Comments and empty lines are handed over only while the first
// token of a statement is fetched; a comment further inside stays with its statement.
int Reader::Run()
{
    for (;;) {
        m_lex.SetBetween(true);
        Token token;
        if (Next(token) != 0)
            return -1;
        m_lex.SetBetween(false);
        if (token.kind == Tok::End)
            break;
        m_ctx->line = std::max(token.line, 1);
        // Inside a default block or model the mark must stay at the start of the block, because
        // CloseObject keeps the text from there.
        if (!InBlock())
            m_lex.MarkAt(token);
        if (Statement(token) != 0)
            return -1;
    }
    if (!m_frames.empty())
        return Fail(Dlp_Format("'}' expected, level = %d", static_cast<int>(m_frames.size())));
    // An open application block would leave the file without its text.
    if (m_application > 0)
        return Fail("'}' expected: application block not closed");
    return 0;
}

int Reader::Statement(Token &token)
{
    // Read before the statement runs, so the "export" statement does not clear the flag it has
    // just set. An exported object with a body leaves a frame open, so the flag holds for
    // everything inside it and goes with its closing '}'.
    const bool was_export = m_export;
    const int result = m_frames.empty() ? TopStatement(token) : BodyStatement(token);
    if (was_export && m_frames.empty())
        m_export = false;
    return result;
}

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
    // The word "child" is optional on reading: a class or name alone begins a child object as
    // well.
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
    // After "export" and inside an application block, definitions and "model" get past this point;
    // "model" in an application block is then refused in its own case below.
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
        if (m_application > 0 || (cls.kind == Tok::Keyword && cls.id == kw_model))
            return Fail("Keyword 'model' not expected in this context");
        // Raised before the object is read, so nothing inside the model is kept separately.
        // CloseObject lowers it at the end, or Object does when the class word names nothing.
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
        if (m_ctx->nesting == 0)
            return Fail("Keyword 'export' outside module not expected");
        m_export = true;
        return 0;
    case kw_module: return m_lex.SkipAndRetain();
    case kw_constant: return m_lex.SkipAndRetain();
    default: return Fail(Dlp_Format("Unexpected keyword '%s'", token.text.c_str()));
    }
}

// Reads the class word's meaning, then the name, creates the object and opens its body. The
// object's attributes are not read here: the frame pushed by OpenBody makes Run send the next
// statements to BodyStatement until the '}'.
int Reader::Object(Token &cls, bool child, bool model)
{
    if (cls.kind != Tok::Class && cls.kind != Tok::Ident && cls.kind != Tok::Path)
        return Fail(child ? "Class name or identifier expected" : "Class name expected");
    if (model)
        ++m_models;
    if (m_frames.size() >= max_depth)
        return Fail(Dlp_Format("Nesting to deep, MAX_DEPTH is %d", max_depth));
    // A class that names nothing makes the statement kept text, which ends where its own text
    // says: a name looked for on the next line would join that line to it.
    const Origin origin = OriginOf(cls);
    if (!origin.klass && !origin.tmpl.data) {
        if (model) {
            --m_models;
            m_lex.SetQuiet(-1);
        }
        return m_lex.SkipAndRetain();
    }
    Token name;
    if (Next(name) != 0)
        return -1;
    // A '{', a path or a name with a subscript is no name for the object and goes back to the
    // lexer, where OpenBody meets it.
    const bool named = name.kind == Tok::Ident && name.index < 0;
    if (!named)
        m_lex.Push(name);
    // A name of the form that the save leaves out is numbered anew, as the save's next load
    // numbers it.
    const bool unnamed = !named || IsUnnamed(name.text);
    // The number runs through the whole file and does not start again for each parent: if one
    // unnamed object has been read, the next one inside "Dlg" gets the path "Dlg._Unnamed_2". The
    // counter moves only after the object has been placed.
    std::string own = unnamed ? unnamed_prefix + std::to_string(m_unnamed + 1) : name.text;
    std::string path = m_frames.empty() ? std::move(own) : m_frames.back().path + "." + own;
    bool created = false;
    if (CreateObject(path, origin, m_models > 0, created) != 0)
        return -1;
    m_unnamed += unnamed ? 1 : 0;
    return OpenBody(std::move(path), created);
}

Reader::Origin Reader::OriginOf(const Token &cls)
{
    // A name or path is also tried as a class first; only if that fails is an object of that path
    // looked for as template.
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
    // The default object of a class is stored under the class name with a '~' in front. A failed
    // search is not remembered.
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
        if (m_ctx->nesting == 0)
            return Dlp_CreationError(m_ctx, "Object with same name does already exist", path);
        // No BeginObject runs for an object that exists already, yet CloseObject calls
        // Dlp_EndObject for it, so the depth is raised by hand. 'created' stays false and its body
        // is read into the existing object.
        ++m_ctx->depth;
        return 0;
    }
    info.flags = Dlp_ClassFlags(*klass);
    const bool root = !place.parent.data;
    if ((info.flags & CREATE_MUSTBEROOT) && !root)
        return Dlp_CreationError(m_ctx, "Object must be root", path);
    if (root) {
        const CfgSection *secondary = Dlp_Table().File().Find("SecondaryRootObjects");
        if (secondary && secondary->Find(place.name))
            info.flags |= CREATE_SECROOT;
    }
    // A model may stand at the root whatever its class is; another object needs a class or an
    // entry in the secondary list that allows it.
    if (root && !model && !(info.flags & CREATE_MAYBEROOT))
        return Dlp_CreationError(m_ctx, "Invalid root object", path);
    info.flags |= (model ? CREATE_TEMPLATE_ONLY : 0) | (Temporary() ? CREATE_TEMPORARY : 0);
    m_temporary_made = m_temporary_made || Temporary();
    // The record points into 'place' and 'path', which live until the call below has returned.
    info.name = place.name.c_str();
    info.path = path.c_str();
    info.parent = place.parent;
    info.classrec = &klass->head;
    if (!m_lex.Item([&] { return m_ctx->BeginObject(m_ctx, &info); }))
        return -1;
    created = true;
    return 0;
}

int Reader::OpenBody(std::string path, bool created)
{
    // Takes back one level for an object begun inside a model; CloseObject adds it again just
    // before the object ends, so the two tests must match.
    if (m_models > 0 && created)
        --m_ctx->depth;
    m_frames.push_back({std::move(path), !created});
    Token brace;
    if (Next(brace) != 0)
        return -1;
    if (brace.kind == Tok::Char && brace.ch == '{')
        return 0;
    // The context still holds the line on which the statement began. Another token on that line is
    // an error, while a token on a later line means that the object has no body: for "window A"
    // with "window B" below it, the second "window" is pushed back and A is closed at once.
    if (brace.line == m_ctx->line && brace.kind != Tok::End)
        return Fail("'{' expected");
    m_lex.Push(brace);
    return CloseObject();
}

// Ends the innermost object, with or without braces. The frame is taken off the stack first, so an
// empty stack afterwards means that the outermost object has ended and a default block or model is
// complete.
int Reader::CloseObject()
{
    const Frame frame = std::move(m_frames.back());
    m_frames.pop_back();
    if (m_models > 0 && !frame.skipped)
        ++m_ctx->depth;
    // A default block has begun no object, so the level that Dlp_EndObject ends is added here.
    if (m_in_default)
        ++m_ctx->depth;
    if (m_lex.Item([&] { return Dlp_EndObject(m_ctx, frame.path.c_str()); }) != 0)
        return -1;
    if (!m_frames.empty())
        return 0;
    if (m_in_default || m_models > 0) {
        m_in_default = false;
        m_models = 0;
        // Must come before RetainToHere, which does nothing while the counter is raised; the
        // block's text would not reach the editor.
        m_lex.SetQuiet(-1);
        return m_lex.RetainToHere();
    }
    return 0;
}

// The value of an attribute or variable, looked up in the definition's group when a name.
int Reader::AttrValue(Token &token, const prop_def &def, prop_val &value, int32_t &chdl)
{
    chdl = -1;
    const bool literal = def.kind == PKIND_NATIVE && def.native == NATIVE_TEMPLATE;
    switch (token.kind) {
    case Tok::String:
        value.type = VAL_STRING;
        value.value.str = token.text.data();
        return 0;
    case Tok::Int:
        value.type = VAL_INT;
        value.value.num = token.number;
        return 0;
    case Tok::Ident:
    case Tok::Path:
    case Tok::Keyword:
        if (token.kind == Tok::Keyword && token.id != kw_constant)
            break;
        // Template paths and the values of attributes without a known definition are not looked
        // up: the name itself becomes a string value.
        if (literal || (def.category && std::strcmp(def.category, "Unknown") == 0)) {
            value.type = VAL_STRING;
            value.value.str = token.text.data();
            return 0;
        }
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
    Frame &frame = m_frames.back();
    if (!frame.object.data) {
        frame.object.data = m_ctx->FindObject(m_ctx, frame.path.c_str(), nullptr);
        frame.klass = frame.object.data ? Dlp_Where(m_ctx).ClassOf(frame.object) : nullptr;
    }
    return frame;
}

// Reads one attribute with its value and the ';'. The ":=" is optional, so ".a 1;" and ".a := 1;"
// mean the same here.
int Reader::Attribute(const Token &attr)
{
    Token token;
    if (Next(token) != 0)
        return -1;
    if (token.kind == Tok::Assign && Next(token) != 0)
        return -1;
    // The definition is searched without the number: ".a[3]" is looked up as "a[]", and the 3 goes
    // into def.index further down. The string must stay alive until SetAttr has returned, as the
    // definition may point to it.
    const std::string name = attr.text + (attr.index >= 0 ? "[]" : "");
    const Frame &body = Body();
    const std::string &object_path = body.path;
    const hndl obj = body.object;
    if (!obj.data)
        return Dlp_CreationError(m_ctx, "Unable to locate object", object_path);
    prop_def def{};
    // Three sources in order: the class in the configuration, the object's own property, and
    // finally a made-up definition of category "Unknown" that accepts a value of any type. So an
    // attribute that nobody knows is still stored with the object and does not stop the load.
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
    def.index = attr.index;
    prop_val value{};
    int32_t chdl = -1;
    if (AttrValue(token, def, value, chdl) != 0)
        return -1;
    if (SetAttr(obj, object_path, def, value, chdl) != 0)
        return -1;
    return Expect(';', "';' expected");
}

// Takes three forms: "integer A;" and "integer A[4];" declare without a value, the second with 4
// as the array's count, and "integer A := 5;" assigns one. A subscript together with a value is
// refused.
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
        if (name.index >= 0)
            return Fail("Array subscript not expected in this context");
        // After a value the ';' is still to be read, while in the other forms the token at hand
        // must already be the ';'.
        if (Next(token) != 0 || AttrValue(token, def, value, chdl) != 0)
            return -1;
        if (Next(token) != 0)
            return -1;
    } else if (name.index >= 0) {
        def.flags |= PDEF_ARRAY;
        def.count = name.index;
    }
    if (token.kind != Tok::Char || token.ch != ';')
        return Fail("';' expected");
    return SetAttr(obj, path, def, value, chdl) == 0 ? 0 : -1;
}

// Opens the existing default object of a class as a body, so its attributes are read by the same
// code as those of an object. The frame is marked as skipped because nothing was begun, and the
// block is kept as one text when it closes.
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
    m_frames.push_back({path, true});
    return 0;
}

// Checks the whole block and keeps it as text. Just the attributes that the configuration maps to
// a horizontal or vertical raster take effect; the others need no more than an attribute, one
// value token and a ';'.
int Reader::DialogBlock()
{
    Token token;
    if (Next(token) != 0)
        return -1;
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
                if (number.type != VAL_INT)
                    return Fail("Data type mismatch");
                const bool x = def.native == NATIVE_RASTERX;
                // One direction is passed at a time, with null for the other.
                m_ctx->SetReferenceFont(m_ctx, 0, x ? &number.value.num : nullptr,
                                        x ? nullptr : &number.value.num);
            }
        }
        if (Expect(';', "';' expected") != 0)
            return -1;
    }
    return m_lex.RetainToHere();
}

int Reader::Application()
{
    Token token;
    if (Next(token) != 0)
        return -1;
    if (token.kind == Tok::Ident && Next(token) != 0)
        return -1;
    if (token.kind != Tok::Char || token.ch != '{')
        return Fail("'{' expected");
    // The head is kept at once as lines of its own. What follows is read by TopStatement as if no
    // block were open, until the '}' that leads to EndBlock.
    ++m_application;
    return m_lex.RetainToHere();
}

int Reader::EndBlock()
{
    --m_application;
    return m_lex.RetainToHere();
}

// Symbols defined while reading an import without "export" go again at its end.
int Reader::Define(int32_t group, const std::string &name, const prop_val &value)
{
    const bool temporary = Temporary();
    // Noted before the call, so the import is purged even when the definition fails.
    m_temporary_made = m_temporary_made || temporary;
    if (m_ctx->DefineSymbol(m_ctx, group, name.c_str(), &value, -1, temporary) != 0)
        return Fail(Dlp_Format("Unable to define symbolic value:\n%s", name.c_str()));
    return 0;
}

// The name is defined as a symbol whose value is the name itself, so an attribute that uses it is
// found by AttrValue. The statement's text is kept, name included, since the mark stands at its
// beginning.
int Reader::Resource(const ResourceKind &kind)
{
    Token name;
    if (Next(name) != 0)
        return -1;
    if (name.kind != Tok::Ident)
        return Fail(Dlp_Format("Identifier expected: %s name", kind.what));
    prop_val value{VAL_STRING, {}};
    value.value.str = name.text.data();
    if (Define(kind.group, name.text, value) != 0)
        return -1;
    return m_lex.SkipAndRetain();
}

int Reader::Format()
{
    Token name;
    if (Next(name) != 0)
        return -1;
    // A format may be given by its string alone; the string then serves as the symbol's name too.
    if (name.kind != Tok::Ident && name.kind != Tok::String)
        return Fail("Identifier or string constant expected: format name or format string");
    prop_val value{VAL_STRING, {}};
    value.value.str = name.text.data();
    if (Define(group_format, name.text, value) != 0)
        return -1;
    return m_lex.SkipAndRetain();
}

int Reader::Function()
{
    Token kind;
    if (Next(kind) != 0)
        return -1;
    // Of the functions, these two kinds can be named by an attribute and get a symbol; for another
    // kind the token goes back, and the statement is just kept.
    const bool named =
        kind.kind == Tok::Keyword && (kind.id == kw_callback || kind.id == kw_formatfunc);
    if (named) {
        Token name;
        if (Next(name) != 0)
            return -1;
        if (name.kind != Tok::Ident)
            return Fail("Identifier expected: function name");
        prop_val value{VAL_STRING, {}};
        value.value.str = name.text.data();
        if (Define(kind.id == kw_callback ? group_callback : group_formatfunc, name.text, value) !=
            0)
            return -1;
    } else {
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
    // Stands for "no size given".
    font.size = -1;
    if (Next(token) != 0)
        return -1;
    if (token.kind == Tok::Char && token.ch == ',') {
        if (Next(token) != 0)
            return -1;
        if (token.kind != Tok::Int)
            return Fail("Numeric constant expected: font size");
        font.size = token.number;
        if (Next(token) != 0)
            return -1;
    }
    // The first style follows a ',' and each further one a '+', as in "F",10,bold+italic. A style
    // needs a size before it, because the ',' after the string is taken above as the start of the
    // size.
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
        // FontRule reads its 'x' or 'y' itself, so the word goes back first.
        m_lex.Push(token);
        if (FontRule(wexpr, hexpr) != 0 || Next(token) != 0)
            return -1;
    }
    if (token.kind != Tok::Char || token.ch != ';')
        return Fail(font.style ? "'+' or ';' expected" : "',' or ';' expected");
    return 0;
}

// Reads a plain definition or a block of numbered ones, creates the font that fits the chosen
// variant and defines its name with the font's id as value. The statement is kept as text, so the
// variants not used are not lost on saving.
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
            // With variant 1, { 0: "A"; 1: "B",10; } gives "B" in size 10. The other entries are
            // read in full as well, because the scan has to get past them; if a number occurs
            // twice, the later entry counts.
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
        // A plain definition counts as variant 0. With another variant the font is created without
        // a specification, and its name can still be used.
        if (variant == 0) {
            chosen = plain;
            spec = plain_spec;
            wexpr = plain_w;
            hexpr = plain_h;
        }
    }
    // These pointers lead into the local strings, which must not change until CreateFont has
    // returned.
    chosen.spec = spec.empty() ? nullptr : spec.data();
    chosen.sample = "X";
    chosen.wexpr = wexpr.empty() ? nullptr : wexpr.c_str();
    chosen.hexpr = hexpr.empty() ? nullptr : hexpr.c_str();
    if (spec.empty())
        chosen.size = -1;
    const bool temporary = Temporary();
    if (m_ctx->CreateFont(m_ctx, &chosen, temporary) != 0)
        return Fail(spec.empty()
                        ? Dlp_Format("Unable to create font:\nIdentifier=\"%s\"", name.text.c_str())
                        : Dlp_Format("Unable to create font:\n%s", spec.c_str()));
    prop_val value{VAL_INT, {}};
    value.value.num = chosen.id;
    if (Define(group_font, name.text, value) != 0)
        return -1;
    return m_lex.RetainToHere();
}

// The file named in the statement is an interface file, read just for its first five tokens, which
// name the module file. That second file is then read by a reader of its own. Both use a copy of
// the context, so the data and position of the current file stay untouched, and a nesting one
// higher makes their definitions temporary.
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
        // The first failure stops the scan, as the remaining calls are skipped.
        for (Token &part : parts)
            ok = ok && lex.Next(part) == 0;
        ok = ok && parts[0].id == kw_interface && parts[1].id == kw_of &&
             parts[2].id == kw_module && parts[3].kind == Tok::Ident &&
             parts[4].kind == Tok::String;
        iface.CloseFile(&iface);
        if (!ok)
            return Fail(Dlp_Format("Unable to open module file:\n%s\nSyntax error in interface "
                                   "file.",
                                   file.text.c_str()));
        // Copied out of the token, since the tokens end with this block.
        module_file = parts[4].text;
    }
    auto module = std::make_unique<pload>(*m_ctx);
    module->data = nullptr;
    module->length = 0;
    module->nesting = m_ctx->nesting + 1;
    if (module->OpenFile(module.get(), module_file.c_str()) != 0)
        return Fail(Dlp_Format("Unable to open module file:\n%s", module_file.c_str()));
    const int result = ReadImport(module.get());
    if (result != 0)
        return -1;
    return m_lex.RetainToHere();
}

// Order matters: the import is read completely, its file is closed, and then what was defined
// without "export" is purged, so such names can be used throughout the module but not after it.
// This happens after a failed read too.
int Reader::ReadImport(pload *ctx)
{
    int result = 0;
    {
        Reader inner(ctx, m_import_depth + 1);
        inner.SetModels(m_models);
        result = inner.Run();
        ctx->CloseFile(ctx);
        if (inner.MadeTemporary())
            ctx->Purge(ctx);
        m_models = inner.Models();
    }
    // The import worked on a copy of the context, so the depth has to be carried back.
    m_ctx->depth = ctx->depth;
    return result;
}

}  // namespace

// Opens the file, defines constants and class defaults, and then reads the statements. The
// defaults must come first, because both objects and default blocks look up the '~' object of
// their class. Once the file is open it is closed on success and failure alike, after the reader
// has put the context's error hook back.
int Idm_Load(pload *ctx, const char *file)
{
    if (!ctx || !file)
        return -1;
    ctx->capabilities =
        CAP_CASE_NAMES | CAP_REDEFINE_CONST | CAP_ALL_DIALOGS | CAP_RECORDED | CAP_ATTACHMENTS;
    ctx->load_word = 1;
    if (ctx->OpenFile(ctx, file) != 0)
        return -1;
    int result = Dlp_DefineConstantsAndDefaults(ctx, 0, false);
    if (result == 0) {
        Reader reader(ctx, 0);
        result = reader.Run();
    }
    ctx->CloseFile(ctx);
    return result;
}

// ---- Writer ----

namespace {

// Two blanks per level: level 3 gives six, and level 0 or below gives none.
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
    // Only a text in quotes has inner characters to escape; its first and last quote stay as they
    // are.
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
    // A '.' in the path means that the object has a parent, which is written as "child". A
    // template's path takes the place of the class name, and the reader's OriginOf resolves
    // either.
    std::string line = Indentation(ctx) + (std::strchr(path, '.') ? "child " : "") +
                       (tmpl_path ? tmpl_path : class_name);
    if (!IsUnnamed(name))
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
    // The name is written in the object's head already.
    if (def->kind == PKIND_NATIVE && def->native == NATIVE_NAME)
        return 0;
    // Tells a variable from an attribute by its definition, as the reader's Variable sets it up:
    // looked up, and of type string or integer. The definition that Attribute makes up for an
    // unknown name has type PTYPE_ANY, and such a type gets the '.' prefix.
    const bool variable = (def->flags & PDEF_LOOKUP) && !(def->flags & PDEF_CLASSCOORD) &&
                          (def->type == PTYPE_STRING || def->type == PTYPE_INT);
    const char *prefix = !variable ? "." : def->type == PTYPE_STRING ? "string " : "integer ";
    std::string line = Indentation(ctx) + prefix + Dlp_ArrayName(prop_name, *def);
    if (value && value->type != VAL_NONE) {
        const std::string text = value_text ? value_text : "";
        // An attribute is read back with or without ":=", but a variable needs it, which is why
        // Variable sets PDEF_ASSIGN. Without a value just the name and the ';' are written.
        line += (def->flags & PDEF_ASSIGN ? " := " : " ") +
                (value->type == VAL_STRING ? Escaped(text) : text);
    }
    return Write(ctx, line + ";" + (header ? header : "") + "\n");
}

int Idm_PutText(psave *ctx, const char *text)
{
    // No indentation is added, because kept text carries its own blanks.
    return Write(ctx, std::string(text) + "\n");
}
