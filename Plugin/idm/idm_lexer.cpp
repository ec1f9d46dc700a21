#include "idm_lexer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string_view>
#include <utility>

#include "dlp_chars.h"
#include "dlp_load.h"

namespace idm {

namespace {

constexpr std::size_t max_ident = 32;

struct KeywordEntry {
    std::string_view text;
    int id;
};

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

constexpr CharSet delimiters = MakeCharSet(";,:=\"(){}[] \t\r\n");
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
constexpr std::array<uint32_t, longest_keyword + 1> keyword_starts = [] {
    std::array<uint32_t, longest_keyword + 1> starts{};
    for (const KeywordEntry &entry : keywords)
        starts[entry.text.size()] |= 1U << (entry.text[0] - 'a');
    return starts;
}();

const KeywordEntry *FindKeyword(std::string_view text)
{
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

const char *TextEnd(const pload *ctx)
{
    const char *end = ctx->data + ctx->length;
    while (end > ctx->data && std::isspace(static_cast<unsigned char>(end[-1])))
        --end;
    return end;
}

}  // namespace

Lexer::Lexer(pload *ctx)
    : m_ctx(ctx), m_pos(ctx->data), m_end(ctx->data + ctx->length), m_text_end(TextEnd(ctx)),
      m_constants(Dlp_Table().File().Find("Constants")), m_kept(ctx, m_text_end)
{
    ctx->line = 1;
    Mark();
}

int Lexer::Fail(const std::string &message)
{
    m_ctx->line = m_line;
    Dlp_Report(m_ctx, message);
    return -1;
}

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
    const char *from = token.start;
    while (from > m_ctx->data && Dlp_IsBlank(from[-1]))
        --from;
    const bool line_begins = from == m_ctx->data || from[-1] == '\n' || from[-1] == '\r';
    // After kept text on its line, the blanks that kept text left to it go with it as well.
    m_mark = line_begins || from == m_mark ? from : token.start;
    m_mark_line = token.line;
}

int Lexer::RetainToHere()
{
    if (m_quiet)
        return 0;
    // Up to a token read ahead: the blanks before it go with that token's statement, which
    // keeps them (kept here, they would be cut off as the end of a line).
    const char *end = m_has_pushed ? m_pushed.start : m_pos;
    while (m_has_pushed && end > m_mark && Dlp_IsBlank(end[-1]))
        --end;
    if (!m_has_pushed) {
        const char *after = m_pos;
        while (after < m_end && Dlp_IsBlank(*after))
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
        if (m_kept.Keep(from, stop, line) != 0)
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
    int braces = 0;
    bool seen_line_end = false;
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
    m_kept.SetStatementEnd(braces > 0 ? std::string(static_cast<std::size_t>(braces), '}')
                           : seen_line_end || !EndsStatementLine(last) ? ";"
                                                                       : "");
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
        m_kept.SetCommentOpen(!close);
        for (; m_pos < stop; ++m_pos) {
            const bool lone_cr = *m_pos == '\r' && (m_pos + 1 == m_end || m_pos[1] != '\n');
            m_line += *m_pos == '\n' || lone_cr ? 1 : 0;
        }
    } else {
        while (m_pos < m_end && *m_pos != '\n' && *m_pos != '\r')
            ++m_pos;
        m_kept.SetLastLineComment(m_pos >= m_text_end ? start : nullptr);
    }
    if (!m_between || m_quiet)
        return 0;
    const bool trailing = m_token_end && m_token_end_line == line;
    const char *line_start = start;
    while (line_start > m_ctx->data && line_start[-1] != '\n' && line_start[-1] != '\r')
        --line_start;
    // Text up to the mark is kept already: an earlier comment on this line.
    const char *from = std::max(trailing ? m_token_end : line_start, m_mark);
    const int result = m_kept.Keep(from, m_pos, line);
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
            const bool empty_line = m_line_start;
            const int32_t line = m_line;
            TakeLineEnd();
            // An empty line is kept as a line of its own: as a count before the next kept
            // line it would be lost before an object.
            if (empty_line && m_between && !m_quiet) {
                if (m_kept.Blank(line) != 0)
                    return -1;
                Mark();
            }
            continue;
        }
        if (Dlp_IsBlank(c)) {
            ++m_pos;
            continue;
        }
        if (!AtComment())
            return 0;
        bool skipped = false;
        if (SkipComment(skipped) != 0)
            return -1;
        m_line_start = false;
    }
}

int Lexer::Next(Token &token)
{
    if (m_has_pushed) {
        token = std::move(m_pushed);
        m_has_pushed = false;
        return 0;
    }
    const char *space = m_pos;
    const int32_t space_line = m_line;
    if (SkipSpace() != 0)
        return -1;
    token.Reset(m_pos, m_line);
    token.space = space;
    token.space_line = space_line;
    m_line_start = false;
    if (m_between && !m_quiet)
        Mark();
    const int result = m_pos >= m_end ? 0 : Scan(token);
    m_token_end = m_pos;
    m_token_end_line = m_line;
    return result;
}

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
    while (m_pos < m_end && !IsDelimiter(*m_pos) && !AtComment()) {
        if (!IsWordChar(*m_pos))
            return Fail(Dlp_Format("Identifier contains invalid character '%c'", *m_pos));
        ++m_pos;
    }
    token.text.assign(start, m_pos);
    if (token.text.find('.') != std::string::npos) {
        token.kind = Tok::Path;
        return token.text.size() > dlp_max_path ? Fail("Identifier is too long") : 0;
    }
    token.kind = Tok::Ident;
    if (token.text.size() > max_ident)
        return Fail("Identifier is too long");
    return ScanIndex(token);
}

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
    token.kind = token.text == "options" ? Tok::Word : Tok::Attr;
    return ScanIndex(token);
}

}  // namespace idm
