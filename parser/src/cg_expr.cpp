#include "cg_expr.h"

#include "cg_line.h"
#include "decnum.h"
#include "progseg.h"
#include "scanner.h"

#include <array>
#include <cassert>
#include <cstring>

namespace {

// Kinds of operand-stack entries; the numbers are the ones the trace of the code generator
// has always shown.
enum CgeKind {
    CGE_NODE = 0,
    CGE_NUM_CONST = 1,
    CGE_STR_CONST = 2,
    CGE_NUM_VAR = 3,
    CGE_STR_VAR = 4,
    CGE_STRUCT = 7,
    CGE_LABEL = 8,  // an FN or SUB name, below the arguments of its call
};

struct CgeEntry {
    CgeKind kind;
    int seq;    // node: sequence number
    int oppos;  // node: buffer position of its operator word
    int dims;   // variable: dimension count; label: its sub-type
    std::uint8_t packed[PACKED_CONST_BYTES];
    const char *text;  // string constant, inside the source line
    int length;
    char name[MAX_SYMBOL_NAME + 1];
};

struct CgExpr {
    CgeEntry stack[CG_MAX_STACK];
    int depth = 0;
    int nodes = 0;
    int counts[CG_MAX_COUNTS];
    int count_depth = 0;
};

CgExpr cge;

[[noreturn]] void fail(const char *message)
{
    cg_error(scan_token_column(), message);
}

CgeEntry &top(int below = 0)
{
    assert(below < cge.depth && "cg: Illegal CG-Stack");
    return cge.stack[cge.depth - 1 - below];
}

// A new entry of the kind on top of the stack, its other fields zero; made in its place, as
// every operand and node of a line goes through here.
CgeEntry &push(CgeKind kind)
{
    if (cge.depth == CG_MAX_STACK)
        fail("CGE-STACK OVERFLOW");
    CgeEntry &e = cge.stack[cge.depth++];
    e = CgeEntry{};
    e.kind = kind;
    return e;
}

// An entry that names a symbol: the name NUL-padded to the end of its field (copied by hand:
// names are short, and a library call costs more than the copy).
void push_name(CgeKind kind, const char *name, int dims)
{
    CgeEntry &e = push(kind);
    e.dims = dims;
    for (int i = 0; i < MAX_SYMBOL_NAME && name[i] != '\0'; ++i)
        e.name[i] = name[i];
}

void check_dimensions(int dims)
{
    if (dims > CG_MAX_DIMENSIONS)
        fail("TOO MANY DIMENSIONS");
}

void push_named(CgeKind kind, const char *name, int dims)
{
    check_dimensions(dims);
    push_name(kind, name, dims);
}

// The name field is NUL-padded, so it serves whole as the symbol's data.
void emit_named_operand(int type, const CgeEntry &e)
{
    static_assert(sizeof e.name == CG_TMPSYM_DATA);
    cg_emit(cg_add_tmpsym(type, e.dims, e.name, sizeof e.name));
}

// The symbol type of each kind of entry that names a symbol, 0 for the others: one test
// sends every named operand the same way.
constexpr std::array<std::uint8_t, CGE_LABEL + 1> NAMED_TYPE = [] {
    std::array<std::uint8_t, CGE_LABEL + 1> types{};
    types[CGE_NUM_VAR] = SYM_REAL;
    types[CGE_STR_VAR] = SYM_STRING;
    types[CGE_STRUCT] = SYM_STRUCT;
    types[CGE_LABEL] = SYM_LABEL;
    return types;
}();

void emit_operand(const CgeEntry &e)
{
    if (const int type = NAMED_TYPE[e.kind])
        emit_named_operand(type, e);
    else if (e.kind == CGE_NODE)
        cg_emit(CG_NODE_REF + 4u * unsigned(e.seq));
    else if (e.kind == CGE_NUM_CONST)
        cg_emit(cg_add_tmpsym(SYM_CONST, 0, e.packed, PACKED_CONST_BYTES));
    else
        cg_emit_text(e.text, e.length);
}

// Emits the operator of a node of the top total entries; returns its buffer position.
int open_node(int total, std::uint32_t op)
{
    if (total > cge.depth)
        fail("CGE-STACK UNDERFLOW");
    if (cge.nodes == CG_MAX_NODES)
        fail("EXPRESSION TOO COMPLEX");
    cg_emit_skeyword(op);
    return cg_code_size() - 1;
}

// Replaces the top total entries by their node.
void close_node(int total, int oppos)
{
    cge.depth -= total;
    CgeEntry &node = push(CGE_NODE);
    node.seq = cge.nodes++;
    node.oppos = oppos;
}

void emit_operands(int from, int to)
{
    for (int i = from; i < to; ++i)
        emit_operand(cge.stack[i]);
}

// The node of the top total entries: the operator, the first nfirst of them, the extra
// words, then the rest.
void dump_split(int total, int nfirst, std::uint32_t op, const std::uint32_t *extra, int nextra)
{
    const int oppos = open_node(total, op);
    const int base = cge.depth - total;
    emit_operands(base, base + nfirst);
    for (int i = 0; i < nextra; ++i)
        cg_emit(extra[i]);
    emit_operands(base + nfirst, cge.depth);
    close_node(total, oppos);
}

// The node of a base operand, pushed last, and the n entries under it (its subscripts,
// arguments or value): the base stands first, and the count word after it when counted.
void dump_base_first(std::uint32_t op, int n, bool counted)
{
    const int oppos = open_node(n + 1, op);
    emit_operand(top());
    if (counted)
        cg_emit(std::uint32_t(n));
    emit_operands(cge.depth - 1 - n, cge.depth - 1);
    close_node(n + 1, oppos);
}

void dump_counted(std::uint32_t op, int count)
{
    dump_base_first(op, count, true);
}

std::uint32_t assign_op(CgValueKind kind)
{
    return kind == CG_NUM ? CG_LET : CG_SLET;
}

bool is_node_of(const CgeEntry &e, std::uint32_t op)
{
    return e.kind == CGE_NODE && cg_code_at(e.oppos) == op;
}

void retag_node(const CgeEntry &e, std::uint32_t from, std::uint32_t to)
{
    if (is_node_of(e, from))
        cg_code_set(e.oppos, to);
}

void emit_member(const char *structure, const char *member, CgValueKind kind, int dims)
{
    push_named(CGE_STRUCT, structure, 0);
    push_named(kind == CG_NUM ? CGE_NUM_VAR : CGE_STR_VAR, member, dims);
    cg_dump(2, CG_MEMBER);
}

}  // namespace

void cg_expr_reset()
{
    cge.depth = 0;
    cge.nodes = 0;
    cge.count_depth = 0;
}

int cg_stack_depth()
{
    return cge.depth;
}

// ---- Operands -------------------------------------------------------------------------------

void cg_push_const(const std::uint8_t packed[8])
{
    std::memcpy(push(CGE_NUM_CONST).packed, packed, PACKED_CONST_BYTES);
}

namespace {

// The packed form of each integer constant the scanner gives (0 ... 32767), packed when
// first met: programs use the same few numbers line after line.
class PackedIntegers {
public:
    const std::uint8_t *of(long value)
    {
        assert(value >= 0 && value < COUNT);
        Packed &known = m_packed[std::size_t(value)];
        if (!known.made) {
            decnum v;
            dec_from_int(std::int32_t(value), &v);
            dec_pack(&v, known.bytes, PACKED_CONST_BYTES);
            known.made = true;
        }
        return known.bytes;
    }

private:
    static constexpr long COUNT = 32768;
    struct Packed {
        std::uint8_t bytes[PACKED_CONST_BYTES];
        bool made;
    };
    std::array<Packed, COUNT> m_packed{};
};

PackedIntegers packed_integers;

}  // namespace

void cg_push_iconst(long value)
{
    cg_push_const(packed_integers.of(value));
}

void cg_push_string(const char *text, int length)
{
    CgeEntry &e = push(CGE_STR_CONST);
    e.text = text;
    e.length = length;
}

void cg_push_var(const char *name)
{
    push_named(CGE_NUM_VAR, name, 0);
}
void cg_push_svar(const char *name)
{
    push_named(CGE_STR_VAR, name, 0);
}
void cg_push_struct(const char *name)
{
    push_named(CGE_STRUCT, name, 0);
}

void cg_push_array(const char *name, CgValueKind kind)
{
    push_named(kind == CG_NUM ? CGE_NUM_VAR : CGE_STR_VAR, name, 1);
}

// ---- Nodes -----------------------------------------------------------------------------------

void cg_dump(int n, std::uint32_t op)
{
    dump_split(n, n, op, nullptr, 0);
}

void cg_dump_count(std::uint32_t op)
{
    const int count = cg_count_close();
    const std::uint32_t word = std::uint32_t(count);
    dump_split(count, 0, op, &word, 1);
}

void cg_element(const char *name, CgValueKind kind)
{
    const int count = cg_count_close();
    push_named(kind == CG_NUM ? CGE_NUM_VAR : CGE_STR_VAR, name, count);
    dump_counted(kind == CG_NUM ? CG_ELEMENT : CG_STRING_ELEMENT, count);
}

void cg_substring_var(const char *name)
{
    cg_push_svar(name);
    dump_base_first(CG_SUBSTRING, 1, false);
}

void cg_member(const char *structure, const char *member, CgValueKind kind)
{
    emit_member(structure, member, kind, 0);
}

void cg_member_element(const char *structure, const char *member, CgValueKind kind)
{
    const int count = cg_count_close();
    check_dimensions(count);
    emit_member(structure, member, kind, count);
    dump_counted(kind == CG_NUM ? CG_ELEMENT : CG_STRING_ELEMENT, count);
}

void cg_member_substring(const char *structure, const char *member)
{
    emit_member(structure, member, CG_STR, 0);
    dump_base_first(CG_SUBSTRING, 1, false);
}

void cg_whole_array(const char *name, CgValueKind kind)
{
    cg_push_array(name, kind);
    cg_dump(1, kind == CG_NUM ? CG_WHOLE_ARRAY : CG_WHOLE_STRING_ARRAY);
}

void cg_whole_member_array(const char *structure, const char *member, CgValueKind kind)
{
    emit_member(structure, member, kind, 1);
    cg_dump(1, kind == CG_NUM ? CG_WHOLE_ARRAY : CG_WHOLE_STRING_ARRAY);
}

void cg_struct_operand(const char *name, CgParens parens)
{
    cg_push_struct(name);
    cg_dump(1, parens == CG_PARENTHESISED ? CG_STRUCT_PAREN : CG_STRUCT);
}

void cg_is_a(const char *structure, const char *type)
{
    cg_push_struct(structure);
    cg_push_struct(type);
    cg_dump(2, CG_IS_A);
}

void cg_fn_call(const char *name, CgValueKind kind)
{
    const int count = cg_count_close();
    push_name(CGE_LABEL, name, kind == CG_NUM ? CG_LABEL_FN : CG_LABEL_FN_STRING);
    dump_counted(CG_FN, count);
}

void cg_sub_call(const char *name)
{
    const int count = cg_count_close();
    push_name(CGE_LABEL, name, CG_LABEL_SUB);
    dump_counted(CG_CALL, count);
}

void cg_assign(CgValueKind kind)
{
    cg_dump(2, assign_op(kind));
}

void cg_assign_var(const char *name, CgValueKind kind)
{
    push_named(kind == CG_STR ? CGE_STR_VAR : CGE_NUM_VAR, name, 0);
    dump_base_first(assign_op(kind), 1, false);
}

void cg_struct_assign(const char *target, const char *source)
{
    cg_push_struct(target);
    cg_push_struct(source);
    cg_dump(2, CG_STRUCT_LET);
}

// ---- Counters -----------------------------------------------------------------------------------

void cg_count_open()
{
    if (cge.count_depth == CG_MAX_COUNTS)
        fail("CG-COUNT OVERFLOW");
    cge.counts[cge.count_depth++] = 0;
}

void cg_count_inc()
{
    if (cge.count_depth == 0)
        fail("CG-COUNT INVALID");
    ++cge.counts[cge.count_depth - 1];
}

int cg_count_close()
{
    if (cge.count_depth == 0)
        fail("CG-COUNT UNDERFLOW");
    return cge.counts[--cge.count_depth];
}

// ---- Closers
// --------------------------------------------------------------------------------------

void cg_fix_expr()
{
    const CgeEntry &e = top();
    if (e.kind == CGE_NUM_CONST || e.kind == CGE_NUM_VAR)
        cg_dump(1, CG_NUM_OPERAND);
}

void cg_fix_pexpr()
{
    const CgeEntry &e = top();
    if (e.kind == CGE_NUM_CONST)
        cg_dump(1, CG_NUM_OPERAND);
    else if (e.kind == CGE_NUM_VAR)
        cg_dump(1, CG_NUM_VAR);
    else
        retag_node(e, CG_ELEMENT, CG_ELEMENT_VALUE);
}

void cg_fix_sexpr()
{
    const CgeEntry &e = top();
    if (e.kind == CGE_STR_VAR)
        cg_dump(1, CG_STRING_VAR);
    else if (e.kind == CGE_STR_CONST)
        cg_dump(1, CG_STRING_CONST);
}

void cg_fix_call_expr()
{
    const CgeEntry &e = top();
    if (e.kind == CGE_NUM_VAR || is_node_of(e, CG_MEMBER))
        cg_dump(1, CG_VAR_BY_VALUE);
    else
        retag_node(e, CG_ELEMENT, CG_ELEMENT_BY_VALUE);
}

void cg_fix_call_sexpr()
{
    const CgeEntry &e = top();
    if (e.kind == CGE_STR_VAR || is_node_of(e, CG_STRING_ELEMENT) || is_node_of(e, CG_MEMBER))
        cg_dump(1, CG_STRING_BY_VALUE);
}

void cg_fix_call_ref()
{
    retag_node(top(), CG_ELEMENT, CG_ELEMENT_VALUE);
}

void cg_fix_let_expr()
{
    retag_node(top(), CG_ELEMENT, CG_ELEMENT_VALUE);
}

void cg_fix_let_expr_below()
{
    retag_node(top(1), CG_ELEMENT, CG_ELEMENT_VALUE);
}

void cg_fix_target()
{
    const CgeEntry &e = top();
    if (e.kind == CGE_NUM_VAR)
        cg_dump(1, CG_NUM_VAR);
    else if (e.kind == CGE_STR_VAR)
        cg_dump(1, CG_STRING_VAR);
    else
        retag_node(e, CG_ELEMENT, CG_ELEMENT_VALUE);
}
