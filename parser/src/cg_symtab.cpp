#include "cg_symtab.h"

#include "cg_line.h"
#include "scanner.h"

#include <cassert>
#include <cstdio>
#include <cstring>

namespace {

struct CgFlush {
    Segment *segment = nullptr;
    word_t line[CG_MAX_CODE];
    int line_size = 0;
    word_t symbols[CG_MAX_TMPSYMS * MAX_SYMBOL_WORDS];  // words the line adds to the table
    int symbols_size = 0;
};

CgFlush fl;

// The segment symbols that lines found, by temporary symbol: lines name the same few
// variables and constants again and again, and a hit spares building the table entry and
// searching the segment's index. A segment only appends to its table, so an offset found
// holds while the segment (its serial) stays and its table is not cut back.
class FoundSymbols {
public:
    // Forgets what was found in another segment, or in a table since cut back. Before each
    // line's lookups: the table does not change while they run.
    void follow(const Segment &seg)
    {
        if (seg.serial != m_serial || seg.symsz < m_symsz) {
            m_serial = seg.serial;
            ++m_generation;
        }
        m_symsz = seg.symsz;
    }

    int find(const CgTmpSym &sym, int line_offset) const
    {
        const Key key = key_of(sym, line_offset);
        const Slot &slot = m_slots[slot_of(key)];
        return slot.generation == m_generation && slot.key == key ? slot.offset : -1;
    }

    void keep(const CgTmpSym &sym, int line_offset, int offset)
    {
        const Key key = key_of(sym, line_offset);
        m_slots[slot_of(key)] = {key, m_generation, offset};
    }

private:
    // Room for a segment's symbols many times over: every page of a larger table is a fresh
    // page to fault in, which costs more than the lookups its misses send to the segment.
    static constexpr std::size_t SLOTS = 1024;

    // The symbol's data as two words, its type, sub-type and the line offset.
    struct Key {
        std::uint64_t low;
        std::uint64_t high;
        int type;
        int subtype;
        int line_offset;
        bool operator==(const Key &) const = default;
    };

    struct Slot {
        Key key;
        std::uint32_t generation;  // 0: empty
        int offset;
    };

    static Key key_of(const CgTmpSym &sym, int line_offset)
    {
        static_assert(CG_TMPSYM_DATA == 2 * sizeof(std::uint64_t));
        Key key{0, 0, sym.type, sym.subtype, line_offset};
        std::memcpy(&key.low, sym.data, sizeof key.low);
        std::memcpy(&key.high, sym.data + sizeof key.low, sizeof key.high);
        return key;
    }

    static std::size_t slot_of(const Key &key)
    {
        constexpr std::uint64_t MIX = 0x9E3779B97F4A7C15u;
        const std::uint64_t kind = std::uint64_t(std::uint32_t(key.type)) << 32 ^
                                   std::uint64_t(std::uint32_t(key.subtype)) ^
                                   std::uint64_t(std::uint32_t(key.line_offset)) << 16;
        const std::uint64_t h = (((key.low ^ kind) * MIX) ^ key.high) * MIX;
        return std::size_t(h >> 52) & (SLOTS - 1);
    }

    std::uint32_t m_serial = 0;
    int m_symsz = 0;
    std::uint32_t m_generation = 1;
    Slot m_slots[SLOTS] = {};
};

FoundSymbols found_symbols;

int segment_symsz()
{
    return fl.segment ? fl.segment->symsz : 0;
}

// The entry a temporary symbol stands for; returns its length in words.
int build_entry(const CgTmpSym &sym, int line_offset, word_t *out)
{
    switch (sym.type) {
    case SYM_CONST: return sym_build_const(out, sym.data);
    case SYM_LABEL:
        if (sym.subtype == CG_LABEL_LINE_NUMBER) {
            std::uint16_t number;
            std::memcpy(&number, sym.data, sizeof number);
            const int shifted = number + line_offset;
            if (shifted < 1 || shifted > MAX_LINE_NUMBER)
                cg_error(-1, "IMPROPER LINE NUMBER");
            return sym_build_line_ref(out, shifted);
        }
        return sym_build_named(out, SYM_LABEL, (sym.subtype >> 9) & 7,
                               reinterpret_cast<const char *>(sym.data));
    default:
        return sym_build_named(out, sym.type, sym.subtype,
                               reinterpret_cast<const char *>(sym.data));
    }
}

void follow_segment()
{
    if (fl.segment)
        found_symbols.follow(*fl.segment);
}

word_t addsymbol(int idx, int line_offset)
{
    assert(idx < cg_tmpsym_count() && "idx < tmp_symcnt");
    const CgTmpSym &sym = cg_tmpsym(idx);
    if (fl.segment) {
        const int found = found_symbols.find(sym, line_offset);
        if (found >= 0)
            return symtab_id(found);
    }
    word_t entry[MAX_SYMBOL_WORDS];
    const int length = build_entry(sym, line_offset, entry);
    const int in_segment = fl.segment ? seg_find_symbol(fl.segment, entry) : -1;
    if (in_segment >= 0) {
        found_symbols.keep(sym, line_offset, in_segment);
        return symtab_id(in_segment);
    }
    const int in_line = sym_find(fl.symbols, fl.symbols_size, entry);
    if (in_line >= 0)
        return symtab_id(segment_symsz() + in_line);
    const int offset = segment_symsz() + fl.symbols_size;
    if (offset + length > SEG_MAX_SYMTAB)
        cg_error(-1, "Symbol table size exceeds maximum");
    std::memcpy(fl.symbols + fl.symbols_size, entry, sizeof(word_t) * std::size_t(length));
    fl.symbols_size += length;
    return symtab_id(offset);
}

void trace_buffer()
{
    for (int i = 0; i < cg_code_size(); ++i) {
        const std::uint32_t entry = cg_code_at(i);
        if (entry & CG_TMPSYM)
            std::printf("S#%02d ", int(entry & 0x7FFF));
        else
            std::printf("%04x ", unsigned(entry));
    }
    std::printf("\n");
}

void trace_words()
{
    for (int i = 0; i < fl.line_size; ++i)
        std::printf("%04x ", unsigned(fl.line[i]));
    std::printf("\n");
}

}  // namespace

void cg_set_segment(Segment *seg)
{
    fl.segment = seg;
}
Segment *cg_segment()
{
    return fl.segment;
}
bool cg_in_root()
{
    return fl.segment != nullptr && fl.segment == seg_chain;
}

word_t cg_addsymbol(int idx)
{
    follow_segment();
    return addsymbol(idx, 0);
}

void cg_flush(bool count_words, int line_offset)
{
    fl.line_size = 0;
    fl.symbols_size = 0;
    if (cg_trace())
        trace_buffer();
    follow_segment();
    // The count kept apart from fl: addsymbol writes to fl, which would make it reread.
    const int code_size = cg_code_size();
    for (int i = 0; i < code_size; ++i) {
        const std::uint32_t entry = cg_code_at(i);
        fl.line[i] =
            (entry & CG_TMPSYM) ? addsymbol(int(entry & 0x7FFF), line_offset) : word_t(entry);
    }
    fl.line_size = code_size;
    if (count_words) {
        assert(fl.line_size >= 2);
        fl.line[1] = word_t(fl.line[1] + fl.line_size);
    }
    const int codesz = fl.segment ? fl.segment->codesz : 0;
    if (codesz + fl.line_size > SEG_MAX_CODE) {
        fl.symbols_size = 0;
        cg_error(-1, "Code size exceeds maximum");
    }
    if (cg_trace())
        trace_words();
}

const word_t *cg_line_words()
{
    return fl.line;
}
int cg_line_word_count()
{
    return fl.line_size;
}
const word_t *cg_new_symbol_words()
{
    return fl.symbols;
}
int cg_new_symbol_word_count()
{
    return fl.symbols_size;
}

// ---- Labels of commands
// --------------------------------------------------------------------------

namespace {

// The number of the line that starts at code offset pos of seg, or 0.
int line_at(const Segment *seg, int pos)
{
    for (int at = 0; at < seg->codesz;) {
        const int length = seg_line_length(seg, at);
        if (length == 0)
            return 0;
        if (at == pos)
            return pl_number(seg->code + at);
        at += length;
    }
    return 0;
}

int label_line_in(Segment *seg, const word_t *wanted)
{
    const int at = seg_find_symbol(seg, wanted);
    if (at < 0)
        return 0;
    const word_t bound = seg->symtab[at];
    return bound == SYM_UNBOUND ? 0 : line_at(seg, bound);
}

}  // namespace

int cg_label_line(const char *name)
{
    word_t wanted[MAX_SYMBOL_WORDS];
    sym_build_named(wanted, SYM_LABEL, SYM_NAMED_LABEL, name);
    if (fl.segment && !cg_in_root()) {
        if (const int line = label_line_in(fl.segment, wanted))
            return line;
    }
    for (Segment *seg = seg_chain; seg; seg = seg->next) {
        if (const int line = label_line_in(seg, wanted))
            return line;
    }
    scan_error(nullptr, "LABEL NOT FOUND");
}
