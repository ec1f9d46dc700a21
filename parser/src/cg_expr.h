// The expression part of the code generator: the operand stack, expression nodes and the
// closers that complete an expression for the place it stands in.
//
// An expression is stored as nodes in evaluation order. A node is an operator word followed
// by its operands: a symbol (a temporary symbol until flush), an inline text block, or a
// reference CG_NODE_REF + 4 k to the k-th node since the last statement-level separator.
#pragma once

#include "codewords.h"

#include <cstdint>

constexpr int CG_MAX_NODES = 40;      // nodes of one expression
constexpr int CG_MAX_STACK = 60;      // operand-stack entries
constexpr int CG_MAX_COUNTS = 20;     // open counters
constexpr int CG_MAX_DIMENSIONS = 6;  // subscripts or declared dimensions

// Numeric or string operand.
enum CgValueKind { CG_NUM, CG_STR };
// A simple variable or a whole array (parameters, traced variables).
enum CgShape { CG_SCALAR, CG_ARRAY };

// Clears the operand stack, the node counter and the count stack (at every statement-level
// separator and at the start of a statement).
void cg_expr_reset();

// ---- Operands -------------------------------------------------------------------------------

void cg_push_const(const std::uint8_t packed[8]);
void cg_push_iconst(long value);  // an integer constant (0 ... 32767) becomes a packed constant too
void cg_push_string(const char *text, int length);
void cg_push_var(const char *name);                      // simple numeric variable
void cg_push_svar(const char *name);                     // simple string variable
void cg_push_array(const char *name, CgValueKind kind);  // an array named as a whole
void cg_push_struct(const char *name);

// ---- Nodes -----------------------------------------------------------------------------------

// A node of the top n operands, deepest first.
void cg_dump(int n, std::uint32_t op);
// A node of the operands counted by the innermost counter, which it closes: the operator,
// the count word, the operands.
void cg_dump_count(std::uint32_t op);

// Array elements, named by the innermost counter's subscripts: [array][count][subscripts].
void cg_element(const char *name, CgValueKind kind);
// name$[range] on the range node on top.
void cg_substring_var(const char *name);
// Structure members: [structure][member]; with subscripts an element node on the member.
void cg_member(const char *structure, const char *member, CgValueKind kind);
void cg_member_element(const char *structure, const char *member, CgValueKind kind);
void cg_member_substring(const char *structure, const char *member);
// name(*) and name$(*), also of members.
void cg_whole_array(const char *name, CgValueKind kind);
void cg_whole_member_array(const char *structure, const char *member, CgValueKind kind);
// STRUCT name (in parentheses: the by-value form).
enum CgParens { CG_BARE, CG_PARENTHESISED };
void cg_struct_operand(const char *name, CgParens parens);
void cg_is_a(const char *structure, const char *type);
// FN name(args) and CALL name(args) over the arguments of the innermost counter.
void cg_fn_call(const char *name, CgValueKind kind);
void cg_sub_call(const char *name);

// Assignments: the target below the value on top.
void cg_assign(CgValueKind kind);
void cg_assign_var(const char *name, CgValueKind kind);  // the target is a simple variable
void cg_struct_assign(const char *target, const char *source);

// ---- Counters -----------------------------------------------------------------------------------

void cg_count_open();
void cg_count_inc();
int cg_count_close();

// ---- Closers
// --------------------------------------------------------------------------------------

void cg_fix_expr();            // numeric expression
void cg_fix_pexpr();           // print item
void cg_fix_sexpr();           // string expression
void cg_fix_call_expr();       // numeric argument in parentheses (by value)
void cg_fix_call_sexpr();      // string argument in parentheses (by value)
void cg_fix_call_ref();        // argument without parentheses (by reference)
void cg_fix_let_expr();        // assignment target on top
void cg_fix_let_expr_below();  // assignment target below the value on top
void cg_fix_target();          // READ, INPUT and other list targets

// ---- For tests
// -----------------------------------------------------------------------------------

int cg_stack_depth();
