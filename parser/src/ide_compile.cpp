#include "ide_compile.h"

#include "cg_line.h"
#include "cg_symtab.h"
#include "grammar.h"
#include "scanner.h"
#include "seg_chain.h"

#include <cstring>

namespace {

// The last check's line and symbol words, which its result segment points at.
struct CheckResult {
    word_t code[CG_MAX_CODE];
    word_t symbols[CG_MAX_TMPSYMS * MAX_SYMBOL_WORDS];
};

CheckResult checked;

// Steps shared by both entries: reset the line, set the scanner's mode and scan the line
// head. false for an empty line.
bool start_line(const char *text, int length, bool space_dependent)
{
    cg_reset_line();
    scan_set_space_dependent(space_dependent);
    const int head = scan_statement(SCAN_PROGRAM_LINE, text, length);
    if (head == SCAN_EMPTY)
        return false;
    if (head == SCAN_NUMBER_ONLY)
        cg_error(-1, "SYNTAX ERROR");
    return true;
}

// The editor renumbers lines, so a line number in a statement could never stay right.
void refuse_line_references()
{
    for (int i = 0; i < cg_tmpsym_count(); ++i) {
        const CgTmpSym &sym = cg_tmpsym(i);
        if (sym.type == SYM_LABEL && sym.subtype == CG_LABEL_LINE_NUMBER)
            cg_error(-1, "LINE REFERENCE NOT ALLOWED IN IDE MODE");
    }
}

// Runs fn inside the line's recovery point: a failure anywhere in it gives IDE_LINE_ERROR.
template <typename Fn>
int recover(Fn fn)
{
    try {
        return fn();
    } catch (const CgLineError &) {
        return IDE_LINE_ERROR;
    }
}

int check_line(const char *text, int length, bool space_dependent, Segment *result)
{
    if (!start_line(text, length, space_dependent))
        return IDE_LINE_EMPTY;
    cg_set_segment(nullptr);
    if (parse() != 0)
        return IDE_LINE_ERROR;
    refuse_line_references();
    cg_flush();
    std::memcpy(checked.code, cg_line_words(), sizeof(word_t) * cg_line_word_count());
    std::memcpy(checked.symbols, cg_new_symbol_words(),
                sizeof(word_t) * cg_new_symbol_word_count());
    *result = Segment{};
    result->magic = SEGMENT_MAGIC;
    result->code = checked.code;
    result->codesz = result->codemax = cg_line_word_count();
    result->symtab = checked.symbols;
    result->symsz = cg_new_symbol_word_count();
    result->charset = CHARSET_NOT_SET;
    return IDE_LINE_DONE;
}

// The segment the line goes into: the last one, made the root when there is no chain yet.
Segment *current_segment()
{
    if (Segment *last = ide_last_segment())
        return last;
    Segment *root = seg_alloc();
    if (root == nullptr)
        ide_error("Unable to allocate segment");
    return root;
}

// A new segment at the end of the chain for a SUB or DEF FN header.
Segment *open_segment()
{
    Segment *seg = seg_alloc();
    if (seg == nullptr)
        ide_error("Unable to allocate segment");
    return seg;
}

// Appends the flushed line and its new symbols; on a failure the segment is left as it was.
int append_line(Segment *seg)
{
    const int pos = ide_add_code(seg, cg_line_words());
    try {
        ide_add_symtab(seg, cg_new_symbol_words(), cg_new_symbol_word_count());
    } catch (const CgLineError &) {
        seg->codesz = pos;
        throw;
    }
    return pos;
}

int store_line(const char *text, int length, bool space_dependent, Segment **seg_out, int *line_out)
{
    if (!start_line(text, length, space_dependent))
        return IDE_LINE_EMPTY;
    Segment *seg = current_segment();
    cg_set_segment(seg);
    if (parse() != 0)
        return IDE_LINE_ERROR;
    refuse_line_references();
    const bool opens_segment = cg_segment() == nullptr;
    if (opens_segment) {
        seg = open_segment();
        cg_set_segment(seg);
    }
    try {
        cg_flush();
        *line_out = append_line(seg);
    } catch (const CgLineError &) {
        if (opens_segment)
            seg_free(seg);
        throw;
    }
    *seg_out = seg;
    return IDE_LINE_DONE;
}

}  // namespace

int cg_ide_check_line(const char *text, int length, bool space_dependent, Segment *result)
{
    return recover([&] { return check_line(text, length, space_dependent, result); });
}

int cg_ide_store_line(const char *text, int length, bool space_dependent, Segment **seg_out,
                      int *line_out)
{
    return recover([&] { return store_line(text, length, space_dependent, seg_out, line_out); });
}

Segment *ide_last_segment()
{
    Segment *seg = seg_chain;
    while (seg != nullptr && seg->next != nullptr)
        seg = seg->next;
    return seg;
}

int ide_add_code(Segment *seg, const word_t *line)
{
    const int pos = seg->codesz;
    switch (seg_insert_code(seg, pos, line, pl_length(line))) {
    case SEG_TOO_BIG: ide_error("Code size exceeds maximum");
    case SEG_NO_MEMORY: ide_error("Unable to (re-)allocate code area");
    default: return pos;
    }
}

void ide_add_symtab(Segment *seg, const word_t *words, int count)
{
    switch (seg_append_symtab(seg, words, count)) {
    case SEG_TOO_BIG: ide_error("Symbol table size exceeds maximum");
    case SEG_NO_MEMORY: ide_error("Unable to (re-)allocate symbol table");
    default: return;
    }
}

void ide_error(const char *message)
{
    cg_error(0, message);
}

int ks__prog_store_image(ProgHdr *hdr, void *buffer, std::size_t size)
{
    // Sizing again catches a program that grew after its image was sized, which would
    // otherwise be built past the end of the buffer.
    ProgHdr now;
    if (ks__prog_init_store(&now, &hdr->info) != 0) {
        hdr->error = now.error;
        return -1;
    }
    if (ks__prog_image_size(&now) != ks__prog_image_size(hdr))
        return PROG_FAIL(hdr, PROG_ERR_FORMAT, "Program changed since its image was sized");
    if (size < ks__prog_image_size(hdr))
        return PROG_FAIL(hdr, PROG_ERR_MEMORY, "Image buffer too small");
    hdr->mem = static_cast<std::uint8_t *>(buffer);
    ks__prog_build_image(hdr);
    hdr->mem = nullptr;
    return 0;
}
