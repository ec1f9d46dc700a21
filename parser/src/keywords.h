// Keyword tables: the primary table of statement keywords (pkeywd) and the sixteen secondary
// tables (skeywd) of functions, operators and context words, their token and letter indexes,
// and keyword matching against source text.
#pragma once

#include "terminals.h"

#include <cctype>
#include <cstdint>
#include <string>

// ---- Records --------------------------------------------------------------------------------

// Primary flags.
constexpr std::uint32_t PK_KEYWORD = 0x80;       // every real keyword
constexpr std::uint32_t PK_DECLARATION = 0x40;   // declaration statement
constexpr std::uint32_t PK_COMMAND = 0x20;       // command, not allowed in a program line
constexpr std::uint32_t PK_NO_IMMEDIATE = 0x10;  // refused unnumbered in command mode
constexpr std::uint32_t PK_PROGRAM_ONLY = 0x08;  // refused unnumbered in command mode
constexpr std::uint32_t PK_BLOCK_OPEN = 0x04;
constexpr std::uint32_t PK_BLOCK_CLOSE = 0x02;  // ELSE and CASE open and close
constexpr std::uint32_t PK_UNSUPPORTED = PK_COMMAND | PK_NO_IMMEDIATE;  // both bits together

// Tokens.
constexpr std::uint32_t PK_IMPLIED_LET = 0x06B4;  // the statement when no keyword matches
constexpr std::uint32_t PK_EXTENSION = 0x8000;    // extension token; bits 10-14 its group

inline bool keyword_is_extension(std::uint32_t token)
{
    return (token & PK_EXTENSION) != 0;
}
// The DROM group of an extension token, 0 for the others.
inline int keyword_drom(std::uint32_t token)
{
    return keyword_is_extension(token) ? int((token >> 10) & 0x1F) : 0;
}

// The lister routine that prints a statement after its keyword.
enum PListHandler : std::uint8_t {
    PL_NONE,          // not a statement (the escape record)
    PL_KEYWORD_ONLY,  // nothing; also the comment statements (their text block follows)
    PL_EXPR_LIST,     // expressions with their separators
    PL_USING,
    PL_ASSIGN_FILE,  // ASSIGN #, XASSIGN #
    PL_ASSIGN,
    PL_DECLARATION,
    PL_NEW,
    PL_REDIM,
    PL_RESTORE,
    PL_SECURE_DEL,
    PL_SUB_DEF_FN,
    PL_FREE_TEXT,  // DATA, IMAGE
    PL_NAME_FIRST,
    PL_FOR,
    PL_SINGLE_SYMBOL,
    PL_IF,
    PL_ON_KEY,
    PL_OPTION_BASE,
    PL_TYPE,
    PL_DATABASE,
    PL_TRACE,
    PL_TRACE_VARIABLES,
    PL_MAT,
    PL_MAT_LIST,
    PL_TOTALS,
    PL_LOAD_DLL,
};

// The lister routine of a secondary word: how it reads its node or prints itself.
enum SListHandler : std::uint8_t {
    SL_NONE,             // never listed (escape, unsupported words)
    SL_FN_NO_ARG,        // name
    SL_FN_ONE_ARG,       // name(a)
    SL_FN_TWO_ARGS,      // name(a,b)
    SL_FN_COUNT_ARGS,    // name(a1,...,an) after a count word
    SL_FN_USER,          // FN name with a count and arguments
    SL_ON_EVENT,         // ON event GOTO/GOSUB/CALL: one reference or SUB name
    SL_NAME_PAREN_EXPR,  // TAB(e), WIDTH(e), IV(e) ...
    SL_NAME_EXPR,        // IF# e ...
    SL_WORD,             // context word: prints itself
    SL_SEPARATOR,        // ends the expression and prints itself
    SL_EOL,
    SL_THEN,
    SL_CALL,
    SL_UNARY_OP,  // operators; their binding levels are the lister's (list_nodes.cpp)
    SL_POWER_OP,
    SL_MUL_OP,
    SL_ADD_OP,
    SL_REL_OP,
    SL_AND_OP,
    SL_OR_OP,
    SL_ASSIGN,
    SL_STRING_CONST,
    SL_ARRAY_ELEMENT,
    SL_ELEMENT_BY_VALUE,
    SL_PAREN_OPERAND,
    SL_RANGE,
    SL_SUBSTRING,
    SL_WHOLE_ARRAY,
    SL_STRUCT_MEMBER,
    SL_STRUCT,
    SL_STRUCT_ASSIGN,
    SL_CLOSER,
    SL_FILE_ARGUMENT,
    SL_LINE_REF_OR_NUMBER,
    SL_NUMBER_WORD,  // text and the number word that follows
    SL_DECL_WORD,    // declaration word alone
    SL_END,          // END: a blank before it unless TO stands there
    SL_SKIP_COUNT,   // "n X" skip item: the count word follows the word
    SL_TYPED,        // name AS type, name:type
    SL_LENGTH,       // "[n]"
    SL_BOUND,        // text and a bound: a 0 word flags a negative magnitude
    SL_FILE_NUMBER,  // "#n"
    SL_CASE_NUMBER,  // a signed 16-bit number
    SL_ON_JUMP,      // ON expr GOTO/GOSUB: a count and that many references
    SL_HANDLER_COUNT,
};

struct t_PKEYWORD {
    std::uint32_t token;  // 16-bit token word
    const char *text;     // capitals; a trailing blank ends the match and separates operands
    std::uint32_t flags;  // PK_*
    int ptoken;           // grammar terminal (term::Rx...)
    PListHandler list;
};

struct t_SKEYWORD {
    std::uint32_t token;
    const char *text;
    int ptoken;  // grammar terminal (signature or alternative); -1 unsupported, 0 never matched
    SListHandler list;
};

// ---- Tables ---------------------------------------------------------------------------------

constexpr int PKEYWD_COUNT = 344;
extern const t_PKEYWORD pkeywd[PKEYWD_COUNT + 1];  // ends with a record of token 0

enum SkTable {
    SK_FUNCTIONS,
    SK_ON_CALL,          // GOSUB, GOTO, CALL after ON
    SK_ON_KEY,           // GOTO, GOSUB after ON KEY
    SK_PRINT_FUNCTIONS,  // TAB, LIN, SPA, PAGE
    SK_PRINTER_IS,
    SK_DISPLAY_ATTRIBUTES,
    SK_FILE_TYPES,
    SK_OPEN_MODES,
    SK_EXTENDS,
    SK_SORT_FIND,
    SK_REPORT_WRITER,
    SK_DATABASE,
    SK_MAT_FUNCTIONS,
    SK_XPACK,
    SK_DLG_CALL,
    SK_OPERATORS,  // operators and internal code words: never matched
    SK_TABLE_COUNT,
};
extern const t_SKEYWORD *const skeywd[SK_TABLE_COUNT];  // each ends with a record of token 0

// ---- Indexes ----------------------------------------------------------------------------------

// Build the token buckets and first-letter chains; each runs once, later calls do nothing.
void pkeywd_init();
void skeywd_init();

// The record with exactly this token, or null.
const t_PKEYWORD *pkeywd_find(std::uint32_t token);
const t_SKEYWORD *skeywd_find(std::uint32_t token);

// ---- Matching ---------------------------------------------------------------------------------
//
// Source text is [pos, end), not NUL-terminated. Each match returns the record and sets
// *match_end one past the last source character the keyword took (a trailing blank of the
// keyword ends the match without taking anything).

// Whether the keyword text matches at pos: default mode (capitals only; blanks of the source
// and of the keyword skipped) or space-dependent mode (any case; a keyword blank takes any
// run of source blanks, also none; a source blank against a letter fails). Null when not.
// Inline: the scanner tries many keywords at each place, and most fail on their first
// characters, where a call would cost more than the comparison.
namespace keyword_matching {

inline bool is_trailing_blank(const char *k)
{
    return k[0] == ' ' && k[1] == '\0';
}

inline const char *match_default(const char *k, const char *pos, const char *end)
{
    for (; *k != '\0'; ++k) {
        if (*k == ' ') {
            if (is_trailing_blank(k))
                break;
            continue;
        }
        while (pos < end && *pos == ' ')
            ++pos;
        if (pos == end || *pos != *k)
            return nullptr;
        ++pos;
    }
    return pos;
}

inline const char *match_space_dependent(const char *k, const char *pos, const char *end)
{
    for (; *k != '\0'; ++k) {
        if (*k == ' ') {
            if (is_trailing_blank(k))
                break;
            while (pos < end && *pos == ' ')
                ++pos;
            continue;
        }
        if (pos == end || std::toupper(static_cast<unsigned char>(*pos)) != *k)
            return nullptr;
        ++pos;
    }
    return pos;
}

}  // namespace keyword_matching

inline const char *keyword_text_match(const char *keyword, const char *pos, const char *end,
                                      bool space_dependent)
{
    return space_dependent ? keyword_matching::match_space_dependent(keyword, pos, end)
                           : keyword_matching::match_default(keyword, pos, end);
}

// The first two characters a keyword must start with to match at pos, each 0 where a blank
// or the end of the text leaves it open. Default mode compares the keyword's characters with
// the source's non-blank characters in turn; space-dependent mode with the source characters
// upper-cased, where a source blank is left open (a keyword blank may take it). Lets a caller
// trying many keywords at one place pass over most of them without matching their text.
struct KeywordLead {
    char first = 0;
    char second = 0;
};

// The first character of a lead, as keyword_lead gives it.
inline char keyword_lead_char(char c, bool space_dependent)
{
    return space_dependent ? char(std::toupper(static_cast<unsigned char>(c))) : c;
}

inline KeywordLead keyword_lead(const char *pos, const char *end, bool space_dependent)
{
    if (pos == end || *pos == ' ')
        return {};
    if (space_dependent) {
        const auto upper = [](char c) { return keyword_lead_char(c, true); };
        return {upper(pos[0]), pos + 1 < end && pos[1] != ' ' ? upper(pos[1]) : char(0)};
    }
    const char *next = pos + 1;
    while (next < end && *next == ' ')
        ++next;
    return {pos[0], next < end ? *next : char(0)};
}

inline bool keyword_may_start(const char *keyword, KeywordLead lead)
{
    if (lead.first == 0 || keyword[0] == ' ' || keyword[0] == '\0')
        return true;
    if (keyword[0] != lead.first)
        return false;
    return lead.second == 0 || keyword[1] == ' ' || keyword[1] == '\0' || keyword[1] == lead.second;
}

// The first primary record of the chain of the character at pos whose text matches; the
// implied LET record (empty text, *match_end = pos) when none does. pkeywd_init first.
const t_PKEYWORD *pkeywd_match(const char *pos, const char *end, bool space_dependent,
                               const char **match_end);

// The first function word that matches, or null. skeywd_init first.
const t_SKEYWORD *skeywd_match_function(const char *pos, const char *end, bool space_dependent,
                                        const char **match_end);

// The first word of a context table that matches (its extension words first), or null.
const t_SKEYWORD *skeywd_match_context(SkTable table, const char *pos, const char *end,
                                       bool space_dependent, const char **match_end);

// ---- Refusals -------------------------------------------------------------------------------

// The flags that refuse a statement keyword in a scan mode (3 program line, 2 command line,
// others expression and second-statement scans); numbered: the line has a line number.
std::uint32_t pkeywd_refused_flags(int mode, bool numbered);

// Empty when the keyword may stand here; else its message: the text without trailing blanks
// and ": UNSUPPORTED KEYWORD" (both unsupported flags), or "<text> NOT ALLOWED HERE" (any of
// the refused flags).
std::string pkeywd_refusal(const t_PKEYWORD *keyword, std::uint32_t refused_flags);

// "<text>: UNSUPPORTED KEYWORD" with the text's trailing blanks removed.
std::string keyword_unsupported(const char *text);
