// The lister: turns one program line of a segment back into source text (line number,
// label, indentation, statement keyword and operands, trailing comment), with the markup of
// list_ctrl and converted to the lister's output character set.
#pragma once

#include "listctrl.h"
#include "progseg.h"

#include <string>
#include <string_view>

// Flags of list_line.
constexpr int LIST_NO_NUMBER = 1;   // omit the line number (the statement keeps its column)
constexpr int LIST_PROTECTED = 2;   // list a line of a secured segment all the same
constexpr int LIST_NO_CONVERT = 4;  // no character-set conversion
// Walk the line for the symbol hook alone (a cross-reference): the same symbols, in the same
// declaration contexts and up to the same failure, but no text is made; the result is empty.
constexpr int LIST_SILENT = 8;

// Error codes of the listing: a token of an extension group that this lister does not list,
// and a token that is not in the tables or a malformed line.
constexpr int LIST_MISSING_DROM = 1;
constexpr int LIST_BAD_LINE = 1004;

// The text of the line at lp, a line inside the segment's code. The text lives until the next
// call. A damaged line lists as its number and "* ERROR 1004"; it never reads outside the
// segment's code and symbol table.
const char *list_line(const Segment *seg, const word_t *lp, int flags);

// ---- The host's symbol hook -----------------------------------------------------------------

constexpr int LIST_SYMBOL_TEXT_SIZE = 64;

// Writes the printable name of a symbol id of the segment into buf (LIST_SYMBOL_TEXT_SIZE
// bytes); 1 for arrays and structures, 0 for other symbols, -1 when the id does not lead to
// a well-formed entry. Every host of the lister may set its own; the default is
// prog_symbol_text.
typedef int (*ListSymbolName)(const Segment *seg, unsigned id, char *buf);
extern ListSymbolName list_symbol_name;

// Where the names that the hook is asked for stand, so that a cross-reference can record
// declarations.
enum ListDeclContext {
    LIST_REFERENCE = 0,
    LIST_DEFINITION = 1,   // the line's label, SUB and DEF FN headers, the names of NEW
    LIST_COM = 2,          // COM
    LIST_DECLARATION = 3,  // the other declaration statements
};
ListDeclContext list_decl_context();

// ---- Markup -----------------------------------------------------------------------------------

// Text with the number of its markup bytes, which do not count as columns.
struct ListText {
    std::string text;
    int markup = 0;

    void add(const ListText &other);
    void add(std::string_view plain);
    int width() const { return int(text.size()) - markup; }
};

// The whole text, its blanks included, wrapped in the markers of a class (ListCtrlOp); the
// empty text stays empty.
ListText do_str(std::string_view text, int cls);
