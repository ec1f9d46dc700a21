// The statement part of the code generator: separators, line references, counts and
// placeholders, the statement tokens that the code generator changes, declarations,
// parameter lists, CASE items, MAT and the other statement-level words.
//
// Every statement writes the operand groups of its syntax in order: expressions closed for
// their place, separator words for the source's separators, context words as their tokens.
// The layouts that a reader of the words has to know beyond that:
// - ON expr GOTO/GOSUB: CG_ON_GOTO/CG_ON_GOSUB, a count, the references. The ON event
//   statements (ON ERROR, ON KEY # ...): CG_EVENT_GOTO/GOSUB and one reference, or
//   CG_EVENT_CALL and a SUB name; neither form has EOL.
// - TRACE PAUSE: an optional reference, optionally "," and an expression, always EOL.
//   DEL, SECURE, TRACE, TRACE ALL VARIABLES: a count (0..2) and that many references, no
//   EOL. TRACE VARIABLES: a count (1..5) and the variables, no EOL. TOTALS ON: a count of
//   its expressions first.
// - Print functions (TAB ...), display attributes (IV, IF# ...) and the PRINTER IS options
//   WIDTH and SIZE are nodes over their closed expression; PAGE, PALL, TRANSPARENT and the
//   other words without an operand are nodes of their own.
// - CURSOR (x,y) and the arguments of DLG CALL stand between CG_LPAREN and CG_RPAREN; the
//   "(" of the database statements is not stored.
// - ON KEY # items ",#" expr: CG_COMMA, the word '#' (35), the expression; the key label
//   ":" sexpr: CG_COLON and the string expression.
// - "n X" skip items of PACKFMT and IN DATA SET LIST: the word X (CG_SKIP_X) and n; SKP n:
//   the SKP token and n.
// - ASSIGN and XASSIGN "*": the word '*' (42).
// - REDIM and the MAT lists: the array symbol, CG_DECL_OPEN, the bounds as expressions
//   (":" CG_COLON, "," CG_COMMA), CG_RPAREN.
// - NEW STRUCT a=b: the structure assignment node; TYPE: the type symbol, optionally the
//   EXTENDS word and the base type symbol, EOL.
// - LOAD DLL: the library symbol (a numeric variable), CG_COMMA, the rest; DEL DLL: the
//   symbol, no EOL.
// - Commands: numbers of REN, AUTO, LIST ...;n and RCS as plain words; line references of
//   commands, of RUN and of the line-reference places of SAVE, GET, RE-SAVE and LOAD behind
//   CG_LINE_REF_PREFIX.
// - Node numbers count from 0 after every statement-level separator or context word.
#pragma once

#include "cg_expr.h"
#include "codewords.h"

#include <cstdint>

// Type codes of parameter and declaration words.
enum CgTypeCode {
    CG_TYPE_NONE = 0,
    CG_TYPE_REAL,
    CG_TYPE_SHORT,
    CG_TYPE_INTEGER,
    CG_TYPE_DINTEGER,
    CG_TYPE_NUMERIC,
    CG_TYPE_STRING,
    CG_TYPE_STATEMENT,  // the type of the declaration statement (REAL, SHORT ...)
};

// Skip items: "n X" of PACKFMT and IN DATA SET.
enum CgSkip { CG_PACK_SKIP, CG_DSET_SKIP };

// ---- Statement frame --------------------------------------------------------------------------

// After the statement token of the line head; clears the statement's state.
void cg_stmt_begin();
// After THEN: the second statement's token (from the scanner's keyword match).
void cg_second_statement();
// " THEN " followed by an assignment: the implied-LET token.
void cg_implied_let();
// A separator word; the next expression starts afresh.
void cg_sep(std::uint32_t word);
void cg_eol();
// The line's trailing comment and the free text of DATA and IMAGE.
void cg_trailing_text();
void cg_free_text();
// A context word of a secondary table, at statement level.
void cg_context_word(std::uint32_t token);
// A plain number word.
void cg_number_word(long value);

// Statement tokens that the code generator changes.
void cg_block_if();
void cg_store_option();  // RE-STORE, STORE and LOAD with their options

// ---- Symbols at statement level ----------------------------------------------------------------

void cg_emit_var(const char *name, int kind, int dims);
void cg_emit_struct(const char *name);
void cg_emit_label_name(const char *name, int label_kind);
// A line reference alone, or behind CG_LINE_REF_PREFIX (commands and their line-reference
// places).
enum CgRefForm { CG_REF_PLAIN, CG_REF_PREFIXED };
void cg_line_ref(long number, CgRefForm form);
void cg_label_ref(const char *name, CgRefForm form);
// A label of a command: the line that carries it, as a line reference.
void cg_command_label(const char *name);
// A string constant as a closed string expression.
void cg_string_item(const char *text, int length);
void cg_list_search(const char *text, int length);

// ---- Counted statements -------------------------------------------------------------------------

void cg_for_begin();
void cg_for_to();
void cg_on_jump(std::uint32_t word);
void cg_count_inc_word();   // one more reference of ON expr GOTO / GOSUB
void cg_ref_count_begin();  // DEL, SECURE, TRACE
void cg_ref_count_inc();
void cg_totals_begin();
void cg_totals_item();
void cg_trace_vars_begin();
void cg_trace_var(const char *name, CgValueKind kind, CgShape shape);
// One more item of a statement's list (SORT BY, DLG CALL arguments); more than limit fails
// with message.
void cg_list_item(int limit, const char *message);
constexpr int CG_MAX_SORT_ITEMS = 10;    // SORT BY keys
constexpr int CG_MAX_DLG_ARGUMENTS = 8;  // DLG CALL arguments
void cg_option_base(long value);
// ASSIGN open modes and PRINTER IS options: each alternative once.
void cg_option_word(std::uint32_t token, int alternative);
void cg_printer_option(std::uint32_t token, int alternative, int operands);

// ---- SUB, DEF FN and declarations
// ----------------------------------------------------------------

void cg_new_segment();
void cg_param_count();
void cg_param_inc();
void cg_param_var(const char *name, long type_code, CgShape shape);
void cg_param_svar(const char *name, CgShape shape);
void cg_param_struct(const char *name);
void cg_file_number(CgFileNumber where, long number);
void cg_typed_struct(const char *name, CgTyping typing, const char *type);

void cg_com_type(long type_code);
void cg_com_whole_array(const char *name, long type_code);
void cg_decl_var(const char *name, long type_code);
void cg_decl_array(const char *name, long type_code);
void cg_redim_array(const char *name, long type_code);
void cg_bound(long value);  // a constant bound of the main segment
void cg_bound_range(long low, long high);
void cg_bound_next();
void cg_bounds_close();  // ")" of constant bounds
void cg_bound_expr();    // one expression bound
void cg_bounds_end();    // after ")" of expression bounds
void cg_string_length(long length);

// ---- CASE, packing, IMAGE ---------------------------------------------------------------------

void cg_case_number(long value);
void cg_case_word(std::uint32_t word);
void cg_skip_item(CgSkip where, long count, const char *name);
void cg_skip_count(std::uint32_t token, long count, const char *message);
void cg_image_field();
void cg_image_group_open();
void cg_image_group_close();
void cg_image_sign();

// ---- MAT
// -------------------------------------------------------------------------------------------

void cg_mat_target(const char *name, CgValueKind kind);
void cg_mat(CgMatMode mode);
void cg_mat_mode(CgMatMode mode);
void cg_mat_array(const char *name, CgValueKind kind);
void cg_mat_op(long op);
void cg_mat_string_fill(std::uint32_t token);
