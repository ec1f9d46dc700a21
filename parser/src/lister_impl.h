// What the parts of the lister share: the line being listed (its words and its output), the
// failure that abandons the line, symbol and text-block reading, and the entries of the
// statement and expression modules.
#pragma once

#include "codewords.h"
#include "keywords.h"
#include "lister.h"

#include <initializer_list>
#include <string>

namespace lister {

// The extension groups that this lister lists, as a bit mask over the group number.
constexpr std::uint32_t group_mask(std::initializer_list<int> groups)
{
    std::uint32_t bits = 0;
    for (int g : groups)
        bits |= 1u << g;
    return bits;
}

// Abandons the line: it lists as its number and the error form of the code.
struct ListFailure {
    int code;
};
[[noreturn]] void fail(int code = LIST_BAD_LINE);

// ---- The words of the line ----------------------------------------------------------------

const Segment *segment();
bool at_end();
word_t peek();  // fails at the end of the line
word_t next();  // fails at the end of the line
int words_left();
// Whether the rest of the line is exactly a text block and its column word: the trailing
// comment, which ends the statement part.
bool trailing_text_here();
// The bytes of the text block at the reading position.
std::string read_text_block();

// ---- Output -------------------------------------------------------------------------------

// Output, and every text made for it, is skipped while a line is walked silently.
bool silent();
void out(const ListText &text);
void out(std::string_view plain);
void out(std::string_view text, int cls);
// The text in the markers of its class (do_str); empty while the line is walked silently.
ListText styled(std::string_view text, int cls);
// Blanks up to the 1-based column; nothing when the text already reaches it.
void pad_to(int column);
void set_decl_context(ListDeclContext context);

// ---- Symbols and tokens -------------------------------------------------------------------

struct SymbolText {
    ListText text;  // in the class of its kind
    int kind;       // SymKind
    bool array;     // an array variable (not a structure)
    bool negative;  // a negative constant
};
// The name of a symbol id through the host's hook; fails on a damaged id or entry.
SymbolText symbol(word_t id);

// The secondary record of the token at the reading position (after the escape of an
// extension token, whose group must be listed). Fails on a token not in the tables.
const t_SKEYWORD *read_secondary();
// A code word that the code generator writes without the escape although its value has
// bit 15 set ("(", the DINTEGER and NUMERIC type words): its record when no symbol-table
// entry starts at the offset that the word would name, else null.
const t_SKEYWORD *raw_code_word(word_t word);

// ---- Statements (list_stmt.cpp) ------------------------------------------------------------

// Reads the statement token (after its escape), prints its keyword and lists its operands.
void list_statement();

// ---- Expressions (list_nodes.cpp) ---------------------------------------------------------

// Whether the record's handler reads an expression node.
bool is_node(const t_SKEYWORD *rec);
// Starts a new expression: the node stack is cleared.
void expr_reset();
// Reads the operands of the node whose operator (rec) was just read and stacks its text.
void expr_node(const t_SKEYWORD *rec);
// Prints the pending expression (its last node) and starts a new one.
void expr_flush();
// Inside MAT lists whole arrays list by name alone.
void expr_bare_arrays(bool on);

}  // namespace lister
