#include "list_xref.h"

#include "proglib.h"
#include "seg_chain.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Appends to a table; a failed allocation ends the run with the table's name.
template <typename T>
void append(std::vector<T> &table, const T &item, const char *name)
{
    try {
        table.push_back(item);
    } catch (const std::bad_alloc &) {
        throw ListNoMemory{name};
    }
}

// The text and result of a symbol as prog_symbol_text gives them, and what an occurrence of
// it records: its cross-reference class and the kind bits of its key.
struct SymbolText {
    int result;
    unsigned xref_class;
    std::uint32_t kind_bits;
    char text[LIST_SYMBOL_TEXT_SIZE];
};

// The texts of the current segment's symbols, by table offset, each worked out when first
// asked for: a program names the same symbols on line after line, and a constant's text
// costs a decimal conversion.
class SymbolTexts {
public:
    void reset(const Segment *seg)
    {
        m_slot.assign(seg != nullptr ? std::size_t(seg->symsz) : 0, NONE);
        m_texts.clear();
    }

    // The number of the symbol's text: texts are numbered in the order first asked for.
    std::uint32_t number_of(const Segment *seg, unsigned id)
    {
        std::int32_t &slot = m_slot[std::size_t(symtab_offset(id))];
        if (slot == NONE) {
            append(m_texts, made_text(seg, id), "symbol_texts");
            slot = std::int32_t(m_texts.size() - 1);
        }
        return std::uint32_t(slot);
    }

    const SymbolText &operator[](std::uint32_t number) const { return m_texts[number]; }
    std::size_t size() const { return m_texts.size(); }

private:
    static SymbolText made_text(const Segment *seg, unsigned id);

    static constexpr std::int32_t NONE = -1;
    std::vector<std::int32_t> m_slot;  // index into m_texts, or NONE
    std::vector<SymbolText> m_texts;
};

struct ListTool {
    const Segment *cur_segment = nullptr;
    SymbolTexts texts;        // of cur_segment
    int cur_line = 0;         // number of the line being listed
    bool collecting = false;  // the cross-reference pass is running
    XrefOptions xref;
    std::vector<t_XREF> xref_syms;  // occurrences in the segment being collected
    std::vector<word_t> ref_lines;  // sorted, without repeats
};

ListTool lt;

// ---- Classes ------------------------------------------------------------------------------

constexpr char XREF_LETTERS[] = "lcvs";  // in the order of the XrefClass bits
constexpr char XREF_BY_NAME = 'o';

bool is_variable_kind(int kind)
{
    return kind >= SYM_DINTEGER && kind <= SYM_STRUCT;
}

unsigned class_of(int kind, int subkind)
{
    if (kind == SYM_CONST)
        return XREF_CONSTANTS;
    if (is_variable_kind(kind))
        return XREF_VARIABLES;
    if (kind != SYM_LABEL)
        return 0;
    switch (subkind) {
    case SYM_LINE_NUMBER:
    case SYM_NAMED_LABEL: return XREF_LABELS;
    case SYM_FN:
    case SYM_FN_STRING:
    case SYM_SUB: return XREF_SUBPROGRAMS;
    default: return 0;
    }
}

SymbolText SymbolTexts::made_text(const Segment *seg, unsigned id)
{
    SymbolText made{};
    made.result = prog_symbol_text(seg, id, made.text);
    if (const word_t *entry = seg_symbol(seg, id)) {
        const int kind = sym_kind(entry), subkind = sym_subkind(entry);
        made.xref_class = class_of(kind, subkind);
        made.kind_bits = std::uint32_t(kind) << 18 | std::uint32_t(subkind) << 22;
    }
    return made;
}

void record(std::uint32_t text_number)
{
    const SymbolText &symbol = lt.texts[text_number];
    if (!(symbol.xref_class & lt.xref.classes))
        return;
    const std::uint32_t key = std::uint32_t(lt.cur_line & 0xFFFF) |
                              std::uint32_t(list_decl_context()) << 16 | symbol.kind_bits;
    append(lt.xref_syms, t_XREF{key, text_number}, "xref_syms");
}

std::string_view name_of(const t_XREF &x)
{
    return lt.texts[x.name].text;
}

// ---- Sort order -----------------------------------------------------------------------------

// Kind, then sub-kind, as one number.
unsigned class_order(std::uint32_t key)
{
    return (key >> 18 & 0xF) << 3 | (key >> 22 & 0x7);
}

// The row of every symbol that the entries name, by text number: rows go by class and name
// (with o by name and class), byte-wise, and symbols of the same class and text share a row.
// Sets rows to the number of rows.
std::vector<std::uint32_t> row_numbers(const std::vector<t_XREF> &entries, bool by_name,
                                       std::uint32_t *rows)
{
    constexpr std::uint32_t unseen = UINT32_MAX;
    std::vector<std::uint32_t> row_of(lt.texts.size(), unseen);
    std::vector<std::uint32_t> used;  // the text numbers the entries name, each once
    for (const t_XREF &x : entries)
        if (std::exchange(row_of[x.name], 0) == unseen)
            used.push_back(x.name);
    const auto cls = [](std::uint32_t number) { return class_order(lt.texts[number].kind_bits); };
    const auto text = [](std::uint32_t number) { return std::string_view(lt.texts[number].text); };
    std::sort(used.begin(), used.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (by_name)
            return std::pair(text(a), cls(a)) < std::pair(text(b), cls(b));
        return std::pair(cls(a), text(a)) < std::pair(cls(b), text(b));
    });
    std::uint32_t row = 0;
    for (std::size_t i = 0; i < used.size(); ++i) {
        const std::uint32_t at = used[i];
        if (i > 0 && (cls(at) != cls(used[i - 1]) || text(at) != text(used[i - 1])))
            ++row;
        row_of[at] = row;
    }
    *rows = used.empty() ? 0 : row + 1;
    return row_of;
}

bool by_line(const t_XREF &a, const t_XREF &b)
{
    return xref_line(a) < xref_line(b);
}

// Sorts by row, declarations before references (the higher context first), line; entries
// that agree in all three keep their table order. Occurrences are collected line by line, so
// they normally come in line order already, and a stable bucket sort by row and context then
// finishes the work.
void sort_entries(std::vector<t_XREF> &entries, bool by_name)
{
    if (!std::is_sorted(entries.begin(), entries.end(), by_line))
        std::stable_sort(entries.begin(), entries.end(), by_line);
    std::uint32_t rows = 0;
    const std::vector<std::uint32_t> row_of = row_numbers(entries, by_name, &rows);
    const auto bucket = [&](const t_XREF &x) {
        return row_of[x.name] * 4 + std::uint32_t(LIST_DECLARATION - xref_context(x));
    };
    std::vector<std::uint32_t> starts(std::size_t(rows) * 4 + 1);
    for (const t_XREF &x : entries)
        ++starts[bucket(x) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    std::vector<t_XREF> sorted(entries.size());
    for (const t_XREF &x : entries)
        sorted[starts[bucket(x)]++] = x;
    entries.swap(sorted);
}

// Same kind, sub-kind and text.
bool same_symbol(const t_XREF &a, const t_XREF &b)
{
    return xref_kind(a) == xref_kind(b) && xref_subkind(a) == xref_subkind(b) &&
           (a.name == b.name || name_of(a) == name_of(b));
}

// ---- Rows -----------------------------------------------------------------------------------

constexpr int REFERENCES_PER_ROW = 8;

const char *const LABEL_TYPES[8] = {"LINE", "LABEL", "", "", "FN", "FN$", "", "SUB"};
const char VARIABLE_TYPES[] = "DXRSI";  // kinds SYM_DINTEGER ... SYM_INTEGER

// Appends text padded with blanks to width: on the right (left-aligned) or on the left.
void append_padded(std::string &row, std::string_view text, int width, bool left_aligned)
{
    const std::size_t pad = text.size() < std::size_t(width) ? std::size_t(width) - text.size() : 0;
    if (!left_aligned)
        row.append(pad, ' ');
    row.append(text);
    if (left_aligned)
        row.append(pad, ' ');
}

// A variable's type letter, with its dimensions when it is an array.
std::string variable_type(int kind, int dimensions)
{
    std::string type(1, VARIABLE_TYPES[kind - SYM_DINTEGER]);
    if (dimensions > 0)
        type.append("(").append(1, char('0' + dimensions)).append(")");
    return type;
}

void append_type(std::string &row, const t_XREF &x)
{
    const int kind = xref_kind(x), subkind = xref_subkind(x);
    std::string type = "STRCT";
    if (kind == SYM_CONST)
        type = "CONST";
    else if (kind == SYM_LABEL)
        type = LABEL_TYPES[subkind];
    else if (kind < SYM_STRUCT)
        type = variable_type(kind, subkind);
    append_padded(row, type, 5, true);
}

// Variables, structures and named labels should be declared once and used.
void append_declaration_notes(std::string &row, const t_XREF *first, const t_XREF *end)
{
    const int kind = xref_kind(*first);
    if (!is_variable_kind(kind) && !(kind == SYM_LABEL && xref_subkind(*first) == SYM_NAMED_LABEL))
        return;
    const long declarations = std::count_if(
        first, end, [](const t_XREF &x) { return xref_context(x) != LIST_REFERENCE; });
    const char *note = nullptr;
    if (declarations == 0)
        note = "referenced but undeclared";
    else if (declarations > 1)
        note = "declared multiple";
    else if (declarations == end - first && xref_context(*first) != LIST_COM)
        note = "declared but unreferenced";
    if (note == nullptr)
        return;
    row.append(" ** ").append(note).append("\n");
    row.append(21, ' ');
}

// A blank and the number right-aligned in six columns: a line number, declarations negative,
// takes at most six.
void append_reference(std::string &row, int number)
{
    constexpr std::size_t cell = 7;
    row.append(cell, ' ');
    char *digit = row.data() + row.size();
    unsigned magnitude = number < 0 ? unsigned(-number) : unsigned(number);
    do {
        *--digit = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0)
        *--digit = '-';
}

// Every declaration, and each reference on a line of its own; declarations negative.
void append_references(std::string &row, const t_XREF *first, const t_XREF *end)
{
    int printed = 0;
    int previous_line = -1;
    for (const t_XREF *x = first; x != end; ++x) {
        const bool declaration = xref_context(*x) != LIST_REFERENCE;
        const int line = xref_line(*x);
        if (!declaration && line == previous_line)
            continue;
        previous_line = line;
        if (printed > 0 && printed % REFERENCES_PER_ROW == 0)
            row.append("\n").append(22, ' ');
        append_reference(row, declaration ? -line : line);
        ++printed;
    }
}

// The row of one symbol, written whole.
void print_row(std::FILE *out, std::string &row, const t_XREF *first, const t_XREF *end)
{
    row.clear();
    row.push_back('\n');
    append_padded(row, name_of(*first), 16, true);
    row.push_back(' ');
    append_type(row, *first);
    append_declaration_notes(row, first, end);
    append_references(row, first, end);
    std::fwrite(row.data(), 1, row.size(), out);
}

int collect_line(Segment *seg, word_t *line, void *)
{
    lt.cur_line = pl_number(line);
    list_line(seg, line, LIST_NO_NUMBER | LIST_PROTECTED | LIST_NO_CONVERT | LIST_SILENT);
    return 0;
}

}  // namespace

char xref_parse_letters(const char *letters, XrefOptions *opt)
{
    for (const char *p = letters; p != nullptr && *p != '\0'; ++p) {
        if (*p == XREF_BY_NAME) {
            opt->by_name = true;
            continue;
        }
        const char *at = std::strchr(XREF_LETTERS, *p);
        if (at == nullptr)
            return *p;
        opt->classes |= 1u << (at - XREF_LETTERS);
    }
    return '\0';
}

int list_tool_symbol_name(const Segment *seg, unsigned id, char *buf)
{
    assert(seg == lt.cur_segment && "seg == cur_segment");
    assert(seg->magic == SEGMENT_MAGIC);
    assert(is_symtab_id(id));
    if (symtab_offset(id) >= seg->symsz)
        return prog_symbol_text(seg, id, buf);  // no entry there: -1
    const std::uint32_t number = lt.texts.number_of(seg, id);
    const SymbolText &known = lt.texts[number];
    std::memcpy(buf, known.text, sizeof known.text);
    if (known.result >= 0 && lt.collecting)
        record(number);
    return known.result;
}

void list_tool_set_segment(const Segment *seg)
{
    lt.cur_segment = seg;
    try {
        lt.texts.reset(seg);
    } catch (const std::bad_alloc &) {
        throw ListNoMemory{"symbol_texts"};
    }
}

// ---- Referenced line numbers ----------------------------------------------------------------

namespace {

const char *collect_segment_refs(const Segment *seg)
{
    for (int pos = 0; pos < seg->symsz;) {
        const word_t *entry = sym_entry_at(seg->symtab, seg->symsz, pos);
        if (entry == nullptr)
            return "Illegal symbol table entry";
        const int kind = sym_kind(entry), subkind = sym_subkind(entry);
        if (kind == SYM_LABEL && (subkind == 2 || subkind == 3 || subkind == 6))
            return "Illegal symbol table entry (LREF)";
        if (kind == 2 || kind > SYM_STRUCT)
            return "Illegal symbol table entry";
        if (kind == SYM_LABEL && subkind == SYM_LINE_NUMBER)
            append(lt.ref_lines, word_t(entry[SYM_HEAD_WORDS] & 0x7FFF), "ref_lines");
        pos += sym_length(entry);
    }
    return nullptr;
}

}  // namespace

const char *list_collect_ref_lines()
{
    lt.ref_lines.clear();
    for (const Segment *seg = seg_chain; seg != nullptr; seg = seg->next) {
        if (const char *message = collect_segment_refs(seg))
            return message;
    }
    std::sort(lt.ref_lines.begin(), lt.ref_lines.end());
    lt.ref_lines.erase(std::unique(lt.ref_lines.begin(), lt.ref_lines.end()), lt.ref_lines.end());
    return nullptr;
}

bool list_line_referenced(int line_number)
{
    return std::binary_search(lt.ref_lines.begin(), lt.ref_lines.end(), word_t(line_number));
}

// ---- Cross-reference ------------------------------------------------------------------------

const std::vector<t_XREF> &xref_collect(Segment *seg, const XrefOptions &opt)
{
    lt.xref = opt;
    if (lt.xref.classes == 0)
        lt.xref.classes = XREF_ALL;
    lt.xref_syms.clear();
    list_tool_set_segment(seg);
    lt.collecting = true;
    seg_for_each_line(collect_line, nullptr, seg);
    lt.collecting = false;
    try {
        sort_entries(lt.xref_syms, lt.xref.by_name);
    } catch (const std::bad_alloc &) {
        throw ListNoMemory{"xref_syms"};
    }
    return lt.xref_syms;
}

void xref_print(std::FILE *out, const Segment *seg, const std::vector<t_XREF> &entries)
{
    std::fprintf(out, "Segment: %s\n", segname(seg));
    std::fputs("Symbol           Type  References\n", out);
    std::fputs("---------------- ----- -------------------------------------------------------",
               out);
    std::string row;
    for (auto first = entries.begin(); first != entries.end();) {
        const auto end = std::find_if(first, entries.end(),
                                      [&](const t_XREF &x) { return !same_symbol(*first, x); });
        print_row(out, row, &*first, &*first + (end - first));
        first = end;
    }
    std::fputs("\n\n", out);
}
