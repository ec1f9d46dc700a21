// The scanner: reads one source line. scan_statement decodes the line head (line number,
// label, statement keyword) and emits the head of the program line; then the grammar takes
// the line's tokens one at a time from scan_token and steers the scanner through the calls
// below (context words, free text, comments, the statement after THEN).
//
// The line is given as a pointer and a length (not NUL-terminated) and must stay alive while
// it is compiled: token values and trailing texts point into it. All state is module-global
// and reset by scan_statement. Errors end the line through cg_error (CgLineError).
#pragma once

#include "keywords.h"
#include "progseg.h"

#include <cstdint>

// The value of a token; the grammar's semantic values point to these.
struct ScanValue {
    char name[MAX_SYMBOL_NAME + 1];           // T_SYM: first letter capital, others lower case
    long number;                              // T_ICONST
    std::uint8_t packed[PACKED_CONST_BYTES];  // T_CONST: rounded to 12 digits and packed
    const char *text;                         // T_STRING (inside the quotes), T_ANY
    int length;
    std::uint32_t token;  // T_STMT and its terminal: the statement token; T_SEC and its
    int ptoken;           // signature, context words: the secondary token; the terminal
};

// Scan modes.
constexpr int SCAN_PROGRAM_LINE = 3;  // the mode of the tools
constexpr int SCAN_COMMAND_LINE = 2;
constexpr int SCAN_STATEMENT = 1;       // a statement without line number or label
constexpr int SCAN_EXPRESSION = 0;      // head T_EXPR
constexpr int SCAN_VARIABLE_LIST = -1;  // head T_XPVAR

// Results of scan_statement.
constexpr int SCAN_EMPTY = 0;        // nothing but blanks
constexpr int SCAN_NUMBER_ONLY = 1;  // a line number alone (emitted as one word)
constexpr int SCAN_NUMBERED = 2;
constexpr int SCAN_UNNUMBERED = 3;

constexpr int SCAN_PUSHBACK_DEPTH = 10;
constexpr int SCAN_NO_CONTEXT = -1;

// Starts a line: decodes and emits its head and pushes the grammar's first tokens (T_STMT and
// the statement's terminal, or T_EXPR / T_XPVAR). Returns SCAN_EMPTY ... SCAN_UNNUMBERED.
int scan_statement(int mode, const char *text, int length);

// The grammar's lexer: the next terminal and its value (pushed-back tokens first).
int scan_token(ScanValue *value);

// Pushes a terminal back (the grammar's T_MAIN and T_SUB); the next scan_token returns it
// with value. More than SCAN_PUSHBACK_DEPTH is "PB-Stack overflow".
void scan_push(int token, const ScanValue *value = nullptr);

// Reports an error at the column of position (the start of the current token when null)
// through cg_error.
[[noreturn]] void scan_error(const char *position, const char *message);

// 0-based column of the current token's start, for errors of the code generator.
int scan_token_column();

// Selects the secondary table whose words the token scan returns as their terminals
// (R0 ... R8), or SCAN_NO_CONTEXT.
void scan_set_context(int table);

// How the scan reads the rest of the line: tokens, free-text items (DATA: T_ANY items) or
// format text (IMAGE).
enum ScanTextMode { SCAN_TOKENS, SCAN_DATA_ITEMS, SCAN_FORMAT_TEXT };

// Switches the rest of the line to free-text items or format text. Checks the quotes of the
// rest of the line and hands its text (up to a trailing comment, trailing blanks removed) to
// the code generator as the line's free text.
void scan_free_text(ScanTextMode mode);

// The text of a comment statement (REM, "! "): the rest of the line, leading and trailing
// blanks removed, goes to the code generator as the line's comment.
void scan_comment();

// After THEN: when a statement keyword follows, pushes its terminal and T_STMT and returns
// true; false for the end of the line, a comment, a line reference or an assignment.
bool scan_second_statement();

// The statement keyword of the line head or of the last second statement, or null.
const t_PKEYWORD *scan_keyword();

// A point of the line to scan again from: scan_rewind returns the scanner to where the last
// scan_mark left it (position, pushed-back tokens, context and text mode).
void scan_mark();
void scan_rewind();

// Space-dependent mode (store -s): any case, blanks separate words.
void scan_set_space_dependent(bool on);
bool scan_space_dependent();
