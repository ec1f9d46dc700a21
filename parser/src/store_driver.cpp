#include "store_driver.h"

#include "cg_line.h"
#include "cg_symtab.h"
#include "grammar.h"
#include "lister.h"
#include "proglib.h"
#include "scanner.h"
#include "seg_chain.h"

#include <algorithm>
#include <cassert>

namespace {

// The chain being built. Lines stay in ascending order across the whole chain, so a line above
// the highest number so far goes to the end of the last segment without a search.
struct LineDriver {
    Segment *tail = nullptr;  // last segment of the chain
    int highest = 0;          // highest line number stored
    int last = 0;             // last line number used
    int increment = 1;
    bool hex = false;
    const char *fatal = nullptr;
};

LineDriver drv;

// What ends the program rather than the line.
struct StoreFatal {
    const char *message;
};

struct InsertPoint {
    Segment *seg;
    int pos;         // word offset in the segment's code
    bool duplicate;  // the line at pos has the same number
};

bool at_chain_end(const InsertPoint &at)
{
    return at.seg == drv.tail && at.pos == at.seg->codesz;
}

// The first line of the chain whose number is at least number; when there is none, or when it
// begins a segment with another number, the end of the segment before (the start of the root
// when that is the root's first line).
InsertPoint insertion_point(int number)
{
    if (number > drv.highest)
        return {drv.tail, drv.tail->codesz, false};
    Segment *prev = nullptr;
    for (Segment *seg = seg_chain; seg != nullptr; prev = seg, seg = seg->next) {
        for (int pos = 0, length; (length = seg_line_length(seg, pos)) > 0; pos += length) {
            const int found = pl_number(seg->code + pos);
            if (found < number)
                continue;
            if (pos == 0 && found != number && prev != nullptr)
                return {prev, prev->codesz, false};
            return {seg, pos, found == number};
        }
    }
    return {drv.tail, drv.tail->codesz, false};
}

// 0-based column of the line's first character that is not a blank.
int first_column(const char *text, int length)
{
    int column = 0;
    while (column < length && text[column] == ' ')
        ++column;
    return column;
}

// The number of the line the scanner has started, written into its head word.
int assign_number(int head, const char *text, int length)
{
    if (head == SCAN_UNNUMBERED) {
        drv.last = std::min(drv.last + drv.increment, MAX_LINE_NUMBER + 1);
        if (drv.last > MAX_LINE_NUMBER)
            cg_error(-1, "IMPROPER LINE NUMBER");
        cg_code_set(0, std::uint32_t(drv.last));
        return drv.last;
    }
    const int number = int(cg_code_at(0));
    if (number < drv.last)
        cg_error(first_column(text, length), "LINE NUMBERS NOT IN ORDER");
    drv.last = number;
    return number;
}

void trace_words(const word_t *words, int count)
{
    for (int i = 0; i < count; ++i)
        std::printf("%04x ", unsigned(words[i]));
    std::printf("\n");
}

// Puts the flushed line at pos of seg and the symbols it created at the end of the segment's
// table. The flush has made sure both fit.
void insert_line(Segment *seg, int pos)
{
    const int count = cg_line_word_count();
    const int inserted = seg_insert_code(seg, pos, cg_line_words(), count);
    if (inserted == SEG_TOO_BIG)
        cg_error(-1, "Code size exceeds maximum");
    if (inserted != 0)
        throw StoreFatal{"Unable to (re-)allocate code area"};
    if (drv.hex)
        trace_words(cg_line_words(), count);
    if (seg_append_symtab(seg, cg_new_symbol_words(), cg_new_symbol_word_count()) != 0)
        throw StoreFatal{"Unable to (re-)allocate symbol table"};
}

// A SUB or DEF FN header: a new segment at the end of the chain.
Segment *open_segment(const InsertPoint &at)
{
    if (!at_chain_end(at))
        cg_error(int(cg_code_at(1) >> 8) - 1, "SEGMENT CHANGE NOT ALLOWED HERE");
    Segment *seg = seg_alloc();
    if (seg == nullptr)
        throw StoreFatal{"Unable to allocate segment"};
    drv.tail = seg;
    return seg;
}

int compile_line(const char *text, int length)
{
    cg_reset_line();
    const int head = scan_statement(SCAN_PROGRAM_LINE, text, length);
    if (head == SCAN_EMPTY)
        return STORE_LINE_EMPTY;
    if (head == SCAN_NUMBER_ONLY)
        cg_error(-1, "SYNTAX ERROR");
    const int number = assign_number(head, text, length);
    const InsertPoint at = insertion_point(number);
    if (at.duplicate)
        cg_error(head == SCAN_NUMBERED ? first_column(text, length) : -1, "DUPLICATE LINE NUMBER");
    cg_set_segment(at.seg);
    if (parse() != 0)
        return STORE_LINE_ERROR;
    // A header leaves no current segment: its line is flushed as the first of an empty one.
    const bool opens_segment = cg_segment() == nullptr;
    cg_flush();
    Segment *seg = opens_segment ? open_segment(at) : at.seg;
    insert_line(seg, opens_segment ? 0 : at.pos);
    drv.highest = std::max(drv.highest, number);
    return STORE_LINE_STORED;
}

}  // namespace

bool store_begin()
{
    drv = LineDriver{};
    const bool ok = seg_create_root();
    drv.tail = seg_chain;
    cg_set_segment(seg_chain);
    return ok;
}

void store_end()
{
    seg_free_all();
    drv.tail = nullptr;
    cg_set_segment(nullptr);
}

void cg_set_numbering(int first_line, int increment)
{
    assert(first_line > 0 && increment > 0 && "line_no > 0 && inc > 0");
    drv.last = first_line - increment;
    drv.increment = increment;
}

void store_set_hex_trace(bool on)
{
    drv.hex = on;
}

int store_line(const char *text, int length)
{
    assert(drv.tail != nullptr);
    drv.fatal = nullptr;
    try {
        return compile_line(text, length);
    } catch (const CgLineError &) {
        return STORE_LINE_ERROR;
    } catch (const StoreFatal &fatal) {
        drv.fatal = fatal.message;
        return STORE_LINE_FATAL;
    }
}

const char *store_fatal_message()
{
    return drv.fatal;
}

// ---- Segment list -------------------------------------------------------------------------------

void store_print_segment_list()
{
    for (const Segment *seg = seg_chain; seg != nullptr; seg = seg->next) {
        std::printf("\n");
        for (int pos = 0, length; (length = seg_line_length(seg, pos)) > 0; pos += length)
            std::printf("%s\n", list_line(seg, seg->code + pos, LIST_PROTECTED));
    }
    std::printf("\nSEGMENT-LIST");
    std::printf("\nType/Name            Address    Line  Code  Sym\n");
    std::printf("-------------------- ---------- ----- ----- -----\n");
    for (const Segment *seg = seg_chain; seg != nullptr; seg = seg->next) {
        const int first = seg_line_length(seg, 0) > 0 ? pl_number(seg->code) : 0;
        std::printf("%-20s %8p %5d %5d %5d\n", segname(seg), static_cast<const void *>(seg), first,
                    2 * seg->codesz, 2 * seg->symsz);
    }
    std::printf("\n");
}

// ---- Values of options and directives --------------------------------------------------------

const StoreRange STORE_TAB_WIDTH = {0, 20, "Bad tab width"};
const StoreRange STORE_FIRST_LINE = {1, MAX_LINE_NUMBER, "Bad line number"};
const StoreRange STORE_INCREMENT = {1, 100, "Bad line increment"};
const StoreRange STORE_REVISION = {0, 2, "Bad file format revision"};
