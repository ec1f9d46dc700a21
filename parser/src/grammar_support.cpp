#include "grammar.h"

#include "cg_expr.h"
#include "cg_line.h"
#include "cg_symtab.h"
#include "fast_line.h"
#include "grammar_parser.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// The values of a line's tokens. The parser's stacks hold pointers to them, which stay
// valid for the whole parse: slots are handed out in order and reused from the next line on.
class TokenValues {
public:
    void rewind() { m_used = 0; }

    ScanValue *take()
    {
        if (m_used == m_chunks.size() * CHUNK)
            add_chunk();
        const std::size_t at = m_used++;
        return &m_chunks[at / CHUNK][at % CHUNK];
    }

private:
    static constexpr std::size_t CHUNK = 256;

    void add_chunk()
    {
        try {
            m_chunks.push_back(std::make_unique_for_overwrite<ScanValue[]>(CHUNK));
        } catch (const std::bad_alloc &) {
            scan_error(nullptr, "MEMORY OVERFLOW");
        }
    }

    std::vector<std::unique_ptr<ScanValue[]>> m_chunks;
    std::size_t m_used = 0;
};

TokenValues token_values;
bool trace_requested = false;
bool fast_path = true;
bool line_ended = false;  // T_EOL was delivered: the parse sees the end of its input next
constexpr int ENVIRONMENT_UNREAD = -1;
// The digit in YYDEBUG, read at the first parse and whenever the trace is set: the
// environment lookup would otherwise cost every line as much as a short statement's parse.
int environment_level = ENVIRONMENT_UNREAD;

int read_environment_level()
{
    const char *env = std::getenv("YYDEBUG");
    return env != nullptr && *env >= '0' && *env <= '9' ? *env - '0' : 0;
}

// The parser's trace level: store -d, else the digit in YYDEBUG.
int trace_level()
{
    if (trace_requested)
        return 1;
    if (environment_level == ENVIRONMENT_UNREAD)
        environment_level = read_environment_level();
    return environment_level;
}

bool is_delimiter(int token)
{
    switch (token) {
    case '!':
    case ')':
    case ',':
    case ':':
    case ';':
    case term::T_EOL:
    case term::TO:
    case term::ON: return true;
    default: return false;
    }
}

}  // namespace

int parse()
{
    yydebug = trace_level();
    line_ended = false;
    token_values.rewind();
    cg_expr_reset();  // a line that failed may have left operands behind
    // The fast path is not traced: a traced line shows the grammar's steps.
    if (yydebug == 0 && !cg_trace() && fast_path && fast_line_parse())
        return 0;
    const int result = yydebug != 0 ? yyparse() : grammar_parse_untraced();
    return result == 0 ? 0 : 1;
}

void parse_set_fast_path(bool on)
{
    fast_path = on;
}

void parse_set_trace(bool on)
{
    trace_requested = on;
    environment_level = read_environment_level();
}

// A parse covers one line, so the token after T_EOL ends the parser's input.
int grammar_lex(ScanValue **value)
{
    if (line_ended)
        return 0;
    *value = token_values.take();
    const int token = scan_token(*value);
    line_ended = token == term::T_EOL;
    return token;
}

void grammar_error(const char *message)
{
    if (yydebug)
        std::fprintf(stderr, "yyerror: %s\n", message);
}

const char *grammar_message(const char *text)
{
    return std::strcmp(text, "memory exhausted") == 0 ? "yacc stack overflow" : text;
}

void grammar_improper(const char *what)
{
    const std::string message = std::string("IMPROPER ") + what;
    scan_error(nullptr, message.c_str());
}

void grammar_fail(const char *message)
{
    scan_error(nullptr, message);
}

void grammar_expect(int next_token, const char *expected)
{
    if (!is_delimiter(next_token))
        grammar_improper("EXPRESSION");
    const std::string message = std::string("IMPROPER DELIMITER: ") + expected + " EXPECTED";
    scan_error(nullptr, message.c_str());
}

void grammar_junk(int next_token)
{
    if (is_delimiter(next_token))
        scan_error(nullptr, "'!' OR EOL EXPECTED");
    grammar_improper("STATEMENT");
}

void grammar_context(int table)
{
    scan_set_context(table);
}
void grammar_free_text(ScanTextMode mode)
{
    scan_free_text(mode);
}
void grammar_comment()
{
    scan_comment();
}

void grammar_second_statement()
{
    scan_second_statement();
}

void grammar_segment_form()
{
    scan_push(cg_in_root() ? term::T_MAIN : term::T_SUB);
}
