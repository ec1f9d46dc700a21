#include "grammar.h"

#include "cg_expr.h"
#include "cg_line.h"
#include "cg_symtab.h"
#include "grammar_parser.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool trace_requested = false;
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
    cg_expr_reset();  // a line that failed may have left operands behind
    return yyparse() == 0 ? 0 : 1;
}

void parse_set_trace(bool on)
{
    trace_requested = on;
    environment_level = read_environment_level();
}

// A parse covers one line, so the token after T_EOL ends the parser's input.
int grammar_lex()
{
    if (line_ended)
        return 0;
    const int token = scan_token(&yylval);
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
