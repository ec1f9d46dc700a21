// The grammar of one program line: parse() runs it over the tokens of the line that
// scan_statement has started. The other functions serve the grammar's actions.
#pragma once

#include "scanner.h"

// 0 when the line was accepted, 1 when it failed. A failure normally leaves through
// scan_error or cg_error (CgLineError) with its message; one that reaches the end of the
// parse keeps the message the scanner preset ("PARSER STACK OVERFLOW").
int parse();
// The same parser built without the trace, which parse() runs when no trace is on.
int grammar_parse_untraced();

// Whether parse() tries the hand-written parser of the common forms (fast_line.h) before
// the grammar; on by default. Off, every line takes the grammar, which the tests compare.
void parse_set_fast_path(bool on);

// The parser trace: bison's own lines on standard error. store -d switches it on; without
// that, the environment variable YYDEBUG set to a digit does (its value minus '0'), as it
// stands at the first parse or at the last call of this.
void parse_set_trace(bool on);

// ---- For the grammar's actions -------------------------------------------------------------

int grammar_lex(ScanValue **value);
void grammar_error(const char *message);

// "IMPROPER <what>" at the current token.
[[noreturn]] void grammar_improper(const char *what);
// A message of its own at the current token.
[[noreturn]] void grammar_fail(const char *message);
// The expected-delimiter report: "IMPROPER DELIMITER: <expected> EXPECTED" when the next
// token is a delimiter, else "IMPROPER EXPRESSION".
[[noreturn]] void grammar_expect(int next_token, const char *expected);
// A statement followed by junk: "'!' OR EOL EXPECTED" when the junk starts with a delimiter,
// else "IMPROPER STATEMENT".
[[noreturn]] void grammar_junk(int next_token);

// Scanner control, each called before the scanner reads the next token.
void grammar_context(int table);
void grammar_free_text(ScanTextMode mode);
void grammar_comment();
void grammar_second_statement();
// Pushes T_MAIN in the root segment, T_SUB in SUB and FN segments (DIM and declarations).
void grammar_segment_form();

// The parser's translation hook: bison's "memory exhausted" becomes "yacc stack overflow".
const char *grammar_message(const char *text);
