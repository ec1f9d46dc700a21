#include "progseg.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

Segment *seg_chain = nullptr;

// The lookup index of a segment's symbol table: open addressing over entry offsets, compared
// with sym_same against the table itself. It covers the entries in [0, indexed) and stops
// before a damaged one, as sym_find does; of entries naming the same symbol it keeps the first.
struct SymIndex {
    static constexpr std::int32_t EMPTY = -1;
    const word_t *table = nullptr;    // the block indexed, to notice a replaced one
    int indexed = 0;                  // words of the table taken in
    int used = 0;                     // filled slots
    std::vector<std::int32_t> slots;  // entry offsets or EMPTY; a power of two of them
};

namespace {

// Whether the index is in step with the table block, so that a move of the block by realloc
// only has to be passed on (seg_symindex_moved).
bool seg_symindex_follows(const Segment *seg)
{
    return seg->symindex != nullptr && seg->symindex->table == seg->symtab;
}

void seg_symindex_moved(Segment *seg)
{
    seg->symindex->table = seg->symtab;
}

}  // namespace

// ---- Segments ------------------------------------------------------------------------

Segment *seg_alloc()
{
    auto *seg = static_cast<Segment *>(std::calloc(1, sizeof(Segment)));
    if (seg == nullptr)
        return nullptr;
    static std::uint32_t last_serial = 0;
    seg->magic = SEGMENT_MAGIC;
    seg->charset = CHARSET_ROMAN8;
    seg->serial = ++last_serial;
    Segment **link = &seg_chain;
    while (*link != nullptr)
        link = &(*link)->next;
    *link = seg;
    return seg;
}

void seg_release(Segment *seg)
{
    assert(seg->magic == SEGMENT_MAGIC);
    std::free(seg->code);
    std::free(seg->symtab);
    std::free(seg->extra);
    std::free(seg->extra2);
    delete seg->symindex;
    std::free(seg);
}

namespace {

// Grows a word block to exactly size words; false (block unchanged) when that fails.
bool resize_words(word_t **block, int size)
{
    void *grown = std::realloc(*block, sizeof(word_t) * size);
    if (grown == nullptr)
        return false;
    *block = static_cast<word_t *>(grown);
    return true;
}

}  // namespace

int seg_insert_code(Segment *seg, int pos, const word_t *words, int count)
{
    assert(seg->magic == SEGMENT_MAGIC);
    assert(pos >= 0 && pos <= seg->codesz && count >= 0);
    const int size = seg->codesz + count;
    if (size > SEG_MAX_CODE)
        return SEG_TOO_BIG;
    if (count == 0)
        return 0;
    if (size > seg->codemax) {
        // Doubling keeps the cost of a program stored line by line linear in its size.
        const int capacity = std::min(std::max(size, 2 * seg->codemax), SEG_MAX_CODE);
        if (!resize_words(&seg->code, capacity))
            return SEG_NO_MEMORY;
        seg->codemax = capacity;
    }
    if (pos < seg->codesz)  // lines are mostly appended: nothing to move
        std::memmove(seg->code + pos + count, seg->code + pos,
                     sizeof(word_t) * (seg->codesz - pos));
    std::memcpy(seg->code + pos, words, sizeof(word_t) * count);
    seg->codesz = size;
    return 0;
}

int seg_append_symtab(Segment *seg, const word_t *words, int count)
{
    assert(seg->magic == SEGMENT_MAGIC);
    assert(count >= 0);
    if (count == 0)
        return 0;
    const int size = seg->symsz + count;
    if (size > SEG_MAX_SYMTAB)
        return SEG_TOO_BIG;
    const bool indexed = seg_symindex_follows(seg);
    if (!resize_words(&seg->symtab, size))
        return SEG_NO_MEMORY;
    if (indexed)
        seg_symindex_moved(seg);
    std::memcpy(seg->symtab + seg->symsz, words, sizeof(word_t) * count);
    seg->symsz = size;
    return 0;
}

// ---- Program lines ---------------------------------------------------------------------

int seg_line_length(const Segment *seg, int pos)
{
    assert(seg->magic == SEGMENT_MAGIC);
    if (pos < 0 || pos + 2 > seg->codesz)
        return 0;
    const int length = pl_length(seg->code + pos);
    return length >= 2 && length <= seg->codesz - pos ? length : 0;
}

// ---- Symbol-table entries ----------------------------------------------------------------

const word_t *sym_entry_at(const word_t *table, int size, int pos)
{
    if (pos < 0 || pos + SYM_HEAD_WORDS > size)
        return nullptr;
    const word_t *entry = table + pos;
    const int length = sym_length(entry);
    return length >= SYM_HEAD_WORDS && length <= size - pos ? entry : nullptr;
}

const word_t *seg_symbol(const Segment *seg, unsigned id)
{
    assert(seg->magic == SEGMENT_MAGIC);
    assert(is_symtab_id(id));
    return sym_entry_at(seg->symtab, seg->symsz, symtab_offset(id));
}

int prog_pack_name(word_t *words, const char *name)
{
    const std::size_t len = std::strlen(name);
    assert(len <= MAX_SYMBOL_NAME);
    const int count = int(len + 1) / 2;
    for (int i = 0; i < count; ++i) {
        const unsigned high = static_cast<unsigned char>(name[2 * i]);
        const unsigned low = 2 * i + 1 < int(len) ? static_cast<unsigned char>(name[2 * i + 1]) : 0;
        words[i] = word_t(high << 8 | low);
    }
    return count;
}

void sym_get_packed(const word_t *entry, std::uint8_t packed[PACKED_CONST_BYTES])
{
    for (int i = 0; i < PACKED_CONST_BYTES / 2; ++i) {
        packed[2 * i] = std::uint8_t(entry[SYM_HEAD_WORDS + i] >> 8);
        packed[2 * i + 1] = std::uint8_t(entry[SYM_HEAD_WORDS + i]);
    }
}

void sym_put_packed(word_t *entry, const std::uint8_t packed[PACKED_CONST_BYTES])
{
    for (int i = 0; i < PACKED_CONST_BYTES / 2; ++i)
        entry[SYM_HEAD_WORDS + i] = word_t(packed[2 * i] << 8 | packed[2 * i + 1]);
}

int sym_build_const(word_t *out, const std::uint8_t packed[PACKED_CONST_BYTES])
{
    out[0] = 0;
    out[1] = SYM_CONST_KIND_WORD;
    sym_put_packed(out, packed);
    return SYM_CONST_WORDS;
}

int sym_build_line_ref(word_t *out, int line_number)
{
    assert(line_number > 0 && line_number <= MAX_LINE_NUMBER);
    const int length = SYM_HEAD_WORDS + 1;
    out[0] = SYM_UNBOUND;
    out[1] = sym_kind_word(SYM_LABEL, SYM_LINE_NUMBER, length);
    out[2] = word_t(line_number);
    return length;
}

int sym_build_named(word_t *out, int kind, int subkind, const char *name)
{
    assert(kind == SYM_LABEL ? subkind != SYM_LINE_NUMBER
                             : kind >= SYM_DINTEGER && kind <= SYM_STRUCT);
    assert(subkind >= 0 && subkind <= 7);
    const int length = SYM_HEAD_WORDS + prog_pack_name(out + SYM_HEAD_WORDS, name);
    out[0] = kind == SYM_LABEL ? SYM_UNBOUND : 0;
    out[1] = sym_kind_word(kind, subkind, length);
    return length;
}

// ---- Symbol identity ---------------------------------------------------------------------

namespace {

bool is_numeric_variable(int kind)
{
    return kind == SYM_DINTEGER || kind == SYM_REAL || kind == SYM_SHORT || kind == SYM_INTEGER;
}

bool same_data(const word_t *a, const word_t *b)
{
    return sym_length(a) == sym_length(b) &&
           std::memcmp(a + SYM_HEAD_WORDS, b + SYM_HEAD_WORDS,
                       sizeof(word_t) * (sym_length(a) - SYM_HEAD_WORDS)) == 0;
}

// Kinds that share a name space: the numeric variables count as one.
bool same_name_space(int kind_a, int kind_b)
{
    return kind_a == kind_b || (is_numeric_variable(kind_a) && is_numeric_variable(kind_b));
}

}  // namespace

bool sym_same(const word_t *a, const word_t *b)
{
    const int kind_a = sym_kind(a), kind_b = sym_kind(b);
    if (!same_name_space(kind_a, kind_b))
        return false;
    switch (kind_a) {
    case SYM_CONST:
        // Constants read from a file keep other bits in their kind word: compare the value.
        return sym_length(a) == SYM_CONST_WORDS && sym_length(b) == SYM_CONST_WORDS &&
               std::memcmp(a + SYM_HEAD_WORDS, b + SYM_HEAD_WORDS, PACKED_CONST_BYTES) == 0;
    case SYM_LABEL: return sym_subkind(a) == sym_subkind(b) && same_data(a, b);
    case SYM_DINTEGER:
    case SYM_STRING:
    case SYM_REAL:
    case SYM_SHORT:
    case SYM_INTEGER:
    case SYM_STRUCT: return (sym_subkind(a) == 0) == (sym_subkind(b) == 0) && same_data(a, b);
    default: return false;
    }
}

int sym_find(const word_t *table, int size, const word_t *entry)
{
    for (int pos = 0; pos < size; pos += sym_length(table + pos)) {
        const word_t *candidate = sym_entry_at(table, size, pos);
        if (candidate == nullptr)
            return -1;
        if (sym_same(candidate, entry))
            return pos;
    }
    return -1;
}

// ---- Symbol index ------------------------------------------------------------------------

namespace {

// The name space and identity flag of an entry as sym_same sees them, or -1 for entries
// that never name the same symbol as another.
int identity_class(const word_t *entry)
{
    const int kind = sym_kind(entry);
    const bool array = sym_subkind(entry) != 0;
    switch (kind) {
    case SYM_CONST: return sym_length(entry) == SYM_CONST_WORDS ? 0 : -1;
    case SYM_LABEL: return 0x10 | sym_subkind(entry);
    case SYM_STRING:
    case SYM_STRUCT: return kind << 4 | int(array);
    default: return is_numeric_variable(kind) ? SYM_REAL << 4 | int(array) : -1;
    }
}

// Entries that sym_same calls the same hash alike: their class and data words.
std::uint32_t identity_hash(int identity, const word_t *entry)
{
    std::uint32_t h = (2166136261u ^ std::uint32_t(identity)) * 16777619u;
    for (int i = SYM_HEAD_WORDS; i < sym_length(entry); ++i)
        h = (h ^ entry[i]) * 16777619u;
    return h ^ (h >> 15);
}

// The slot that holds the entry's symbol, or the empty slot where it would go.
std::int32_t &probe(SymIndex &ix, int identity, const word_t *entry)
{
    const std::size_t mask = ix.slots.size() - 1;
    for (std::size_t i = identity_hash(identity, entry) & mask;; i = (i + 1) & mask) {
        std::int32_t &slot = ix.slots[i];
        if (slot == SymIndex::EMPTY || sym_same(ix.table + slot, entry))
            return slot;
    }
}

// Keeps the load at most one half.
void grow(SymIndex &ix)
{
    if (2 * (ix.used + 1) <= int(ix.slots.size()))
        return;
    std::vector<std::int32_t> old(std::max<std::size_t>(64, 2 * ix.slots.size()), SymIndex::EMPTY);
    old.swap(ix.slots);
    for (const std::int32_t offset : old)
        if (offset != SymIndex::EMPTY)
            probe(ix, identity_class(ix.table + offset), ix.table + offset) = offset;
}

void reset(SymIndex &ix, const word_t *table)
{
    ix.table = table;
    ix.indexed = 0;
    ix.used = 0;
    std::fill(ix.slots.begin(), ix.slots.end(), SymIndex::EMPTY);
}

// Takes in the entries appended since the last lookup. A damaged entry (cut off by the end
// of the table) is tried again next time, as a longer table may hold it whole.
void catch_up(SymIndex &ix, int size)
{
    while (ix.indexed < size) {
        const word_t *entry = sym_entry_at(ix.table, size, ix.indexed);
        if (entry == nullptr)
            break;
        const int identity = identity_class(entry);
        if (identity >= 0) {
            grow(ix);
            std::int32_t &slot = probe(ix, identity, entry);
            if (slot == SymIndex::EMPTY) {
                slot = ix.indexed;
                ++ix.used;
            }
        }
        ix.indexed += sym_length(entry);
    }
}

// The segment's index brought up to date, or null without memory for it.
SymIndex *synced_index(Segment *seg)
{
    try {
        if (seg->symindex == nullptr)
            seg->symindex = new SymIndex;
        SymIndex &ix = *seg->symindex;
        if (ix.table != seg->symtab || ix.indexed > seg->symsz)
            reset(ix, seg->symtab);
        catch_up(ix, seg->symsz);
        return &ix;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

}  // namespace

int seg_find_symbol(Segment *seg, const word_t *entry)
{
    assert(seg->magic == SEGMENT_MAGIC);
    SymIndex *ix = synced_index(seg);
    if (ix == nullptr || ix->slots.empty())
        return ix == nullptr ? sym_find(seg->symtab, seg->symsz, entry) : -1;
    const int identity = identity_class(entry);
    return identity < 0 ? -1 : probe(*ix, identity, entry);
}
