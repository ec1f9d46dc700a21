// The code words: what the code generator writes into a line and the lister reads back,
// kept in one place as a compiler keeps its opcodes. The values are the tokens of the
// keyword records that list them (keyword_tables.cpp).
#pragma once

#include "progseg.h"

#include <cstdint>

enum CgWord : std::uint32_t {
    // ---- Expression nodes: the operator word, then its operands ----
    CG_NEG = 0x086A,
    CG_SUB = 0x086E,
    CG_ADD = 0x0872,
    CG_MUL = 0x0876,
    CG_DIV = 0x087A,
    CG_LT = 0x087E,
    CG_LE = 0x0882,
    CG_GT = 0x0886,
    CG_GE = 0x088A,
    CG_EQ = 0x088E,
    CG_NE = 0x0892,
    CG_LET = 0x0896,
    CG_POW = 0x089A,
    CG_IDIV = 0x06E0,
    CG_MOD = 0x0785,
    CG_NOT = 0x078C,
    CG_AND = 0x06C2,
    CG_OR = 0x07A8,
    CG_EXOR = 0x070D,
    CG_SNE = 0x089E,
    CG_SLT = 0x08A2,
    CG_SEQ = 0x08A6,
    CG_SGT = 0x08AA,
    CG_SGE = 0x08AE,
    CG_SLE = 0x08B2,
    CG_SLET = 0x08B6,
    CG_CONCAT = 0x08BA,
    CG_STRING_CONST = 0x08BD,
    CG_STRING_ELEMENT = 0x08D7,
    CG_ELEMENT_VALUE = 0x08DA,
    CG_ELEMENT = 0x08DD,
    CG_ELEMENT_BY_VALUE = 0x08E0,
    CG_STRING_VAR = 0x08E3,
    CG_NUM_VAR = 0x08E6,
    CG_NUM_OPERAND = 0x08E9,
    CG_VAR_BY_VALUE = 0x08EC,
    CG_RANGE_FROM = 0x08EF,
    CG_RANGE_TO = 0x08F2,
    CG_RANGE_LENGTH = 0x08F5,
    CG_SUBSTRING = 0x08F8,
    CG_ELEMENT_SUBSTRING = 0x08FB,
    CG_STRING_BY_VALUE = 0x08FE,
    CG_WHOLE_ARRAY = 0x0901,
    CG_WHOLE_STRING_ARRAY = 0x0904,
    CG_FILE_ARG = 0x0A00,
    CG_FN = 0x071A,
    CG_CALL = 0x06D1,
    CG_MEMBER = 0x2005,
    CG_STRUCT = 0x2006,
    CG_STRUCT_PAREN = 0x2007,
    CG_IS_A = 0x2008,
    CG_STRUCT_LET = 0x2010,
    CG_MAT_DOT = 0xB49B,

    // ---- Statement level ----
    CG_EOL = EOL,
    CG_COMMA = 0x08D0,
    CG_SEMICOLON = 0x08C8,
    CG_COLON = 0x08C4,
    CG_RPAREN = 0x08CC,
    CG_RBRACKET = 0x08D4,
    CG_LPAREN = 0x9FED,  // statement-level "(" of DLG CALL arguments and CURSOR positions
    CG_ON = 0x07A1,
    CG_TO = 0x0825,
    CG_END = 0x06EF,
    CG_STEP = 0x0816,
    CG_THEN = 0x081E,
    CG_FN_ASSIGN = 0x09FC,  // "=" of a one-line DEF FN
    CG_COMMA_RUN = 0x0968,  // each comma of a run of commas in PRINT
    CG_ON_GOTO = 0x09E9,    // ON expr GOTO: a count and that many references follow
    CG_ON_GOSUB = 0x09F1,
    CG_EVENT_GOSUB = 0x072A,  // ON event GOSUB, GOTO and CALL: one reference or SUB name
    CG_EVENT_GOTO = 0x0737,
    CG_EVENT_CALL = 0x09F8,
    CG_LINE_REF_PREFIX = 0x0907,
    CG_DECL_OPEN = 0x090A,        // "(" of expression bounds
    CG_SUB_LENGTH_OPEN = 0x0913,  // "[" of an expression string length
    CG_BOUNDS_OPEN = 0x0916,      // constant bounds: "(" low ":" high "," ... ")"
    CG_BOUNDS_RANGE = 0x091C,
    CG_BOUNDS_NEXT = 0x091F,
    CG_BOUNDS_CLOSE = 0x0922,
    CG_LENGTH_OPEN = 0x0919,      // "[" of a constant string length
    CG_WHOLE_COM_ARRAY = 0x090D,  // "(*)" of COM in SUB and FN segments
    CG_CASE_NUMBER = 0x0B44,
    CG_CASE_GT = 0x0B40,
    CG_CASE_LT = 0x0B3B,
    CG_SKIP_X = 0x8430,   // "n X" skip items: the count word follows
    CG_EXTENDS = 0x2002,  // TYPE name EXTENDS base

    // ---- Type words of parameter lists (REAL ... NUMERIC) and of COM (REAL ... DINTEGER) ----
    CG_PARAM_REAL = 0x0A0C,
    CG_PARAM_SHORT = 0x0A13,
    CG_PARAM_INTEGER = 0x0A1B,
    CG_PARAM_DINTEGER = 0x9FE4,
    CG_PARAM_NUMERIC = 0x9FE5,
    CG_COM_REAL = 0x07C5,
    CG_COM_SHORT = 0x07F9,
    CG_COM_INTEGER = 0x074C,
    CG_COM_DINTEGER = 0x9FE6,
};

// A reference to the k-th node since the last statement-level separator: CG_NODE_REF + 4 k.
constexpr std::uint32_t CG_NODE_REF = 0x79ED;

// Structure typing words.
enum CgTyping { CG_AS = 0x2003, CG_OF_TYPE = 0x2004 };

// Where a '#' n file number stands.
enum CgFileNumber { CG_PARAM_FILE = 0x0A05, CG_COM_FILE = 0x09E2 };

// Statement tokens that the code generator writes in place of the keyword's own.
constexpr std::uint32_t CG_BLOCK_IF = 0x0ABF;  // IF ... THEN with nothing after THEN

// MAT ZER, the one fill that string arrays take.
constexpr std::uint32_t CG_MAT_ZER = 0xB46D;

// ---- MAT ----------------------------------------------------------------------------------------

// The mode word after the MAT token: which form of MAT target = ... follows.
enum CgMatMode : std::uint32_t {
    CG_MAT_COPY,              // a = b
    CG_MAT_EXPR_OP,           // a = (expr) op b
    CG_MAT_OP_EXPR,           // a = b op (expr)
    CG_MAT_OP,                // a = b op c
    CG_MAT_PRODUCT,           // a = b * c
    CG_MAT_FILL,              // a = a fill word (ZER ...), optionally with new bounds
    CG_MAT_FUNCTION,          // a = function(b)
    CG_MAT_EXPR,              // a = (expr)
    CG_MAT_NUMERIC_FUNCTION,  // a = function of an extension group (b)
    CG_MAT_MODES,
};

// ---- Labels -------------------------------------------------------------------------------------

// Sub-types of temporary label symbols (type SYM_LABEL): the kind word of their entry, which
// carries the label's kind where the lister reads it (sym_subkind).
constexpr int cg_label(SymLabelKind kind)
{
    return SYM_LABEL << 12 | kind << 9;
}
constexpr int CG_LABEL_LINE_NUMBER = cg_label(SYM_LINE_NUMBER);
constexpr int CG_LABEL_NAMED = cg_label(SYM_NAMED_LABEL);
constexpr int CG_LABEL_FN = cg_label(SYM_FN);
constexpr int CG_LABEL_FN_STRING = cg_label(SYM_FN_STRING);
constexpr int CG_LABEL_SUB = cg_label(SYM_SUB);
