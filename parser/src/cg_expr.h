// The expression part of the code generator: the operand stack, expression nodes and the
// closers that complete an expression for the place it stands in.
//
// An expression is stored as nodes in evaluation order. A node is an operator word followed
// by its operands: a symbol (a temporary symbol until flush), an inline text block, or a
// reference CG_NODE_REF + 4 k to the k-th node since the last statement-level separator.
#pragma once

#include <cstdint>

// Node words.
enum CgNodeWord : std::uint32_t {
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
};

constexpr std::uint32_t CG_NODE_REF = 0x79ED;
constexpr int CG_MAX_NODES = 40;      // nodes of one expression
constexpr int CG_MAX_STACK = 60;      // operand-stack entries
constexpr int CG_MAX_COUNTS = 20;     // open counters
constexpr int CG_MAX_DIMENSIONS = 6;  // subscripts or declared dimensions

// Numeric or string operand.
enum CgValueKind { CG_NUM, CG_STR };

// Clears the operand stack, the node counter and the count stack (at every statement-level
// separator and at the start of a statement).
void cg_expr_reset();

// ---- Operands -------------------------------------------------------------------------------

void cg_push_const(const std::uint8_t packed[8]);
void cg_push_iconst(long value);  // an integer constant becomes a packed constant too
void cg_push_string(const char *text, int length);
void cg_push_var(const char *name);   // simple numeric variable
void cg_push_svar(const char *name);  // simple string variable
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
void cg_struct_operand(const char *name, int parenthesised);
void cg_is_a(const char *structure, const char *type);
// FN name(args) and CALL name(args) over the arguments of the innermost counter.
void cg_fn_call(const char *name, CgValueKind kind);
void cg_sub_call(const char *name);

// Assignments: the target below the value on top.
void cg_assign(CgValueKind kind);
void cg_assign_var(const char *name, int string);  // the target is a simple variable
void cg_struct_assign(const char *target, const char *source);

// ---- Counters -----------------------------------------------------------------------------------

void cg_count_open();
void cg_count_inc();
int cg_count_close();

// ---- Closers --------------------------------------------------------------------------------------

void cg_fix_expr();       // numeric expression
void cg_fix_pexpr();      // print item
void cg_fix_sexpr();      // string expression
void cg_fix_call_expr();  // numeric argument in parentheses (by value)
void cg_fix_call_sexpr(); // string argument in parentheses (by value)
void cg_fix_call_ref();   // argument without parentheses (by reference)
void cg_fix_let_expr();   // assignment target on top
void cg_fix_let_expr_below();  // assignment target below the value on top
void cg_fix_target();     // READ, INPUT and other list targets

// ---- For tests -----------------------------------------------------------------------------------

int cg_stack_depth();
