// Random code words and symbol tables listed line by line: every line lists as text or as an
// error form, and nothing is read outside the segment. The words are drawn mostly from what
// program lines hold (keyword tokens, symbol ids of the table, node references, counts, text
// blocks), so that the listing gets past the first word.
#include "keywords.h"
#include "lister.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Turns the input bytes into a symbol table and code words, lays a Segment over both and lists it
// line by line, trapping on a missing or wrongly empty text. The first byte gives the output
// settings, listing flags and segment options; the next bytes build the table and the rest become
// lines. The table comes first because code words refer to entry offsets collected while it is
// built. Drained input reads as zeros, so the builders draw bytes without checking.
struct Input {
    const std::uint8_t *data;
    std::size_t size;

    std::uint8_t byte() { return size > 0 ? (--size, *data++) : 0; }
    word_t word() { return word_t(byte() << 8 | byte()); }
};

struct Tokens {
    std::vector<word_t> primary;
    std::vector<word_t> secondary;

    Tokens()
    {
        for (const t_PKEYWORD *k = pkeywd; k->token != 0; ++k)
            primary.push_back(word_t(k->token));
        for (const t_SKEYWORD *table : skeywd)
            for (const t_SKEYWORD *k = table; k->token != 0; ++k)
                secondary.push_back(word_t(k->token));
    }
};

void set_output(std::uint8_t choice)
{
    // list_ctrl is given no object to hold the settings, so this reset keeps one input's choices
    // from reaching the next.
    list_ctrl(LIST_RESET, nullptr);
    int iso = CHARSET_ISO8859_1;
    if (choice & 1)
        list_ctrl(LIST_SET_CHARSET, &iso);
    if (choice & 2)
        list_ctrl(LIST_SET_MARKUP,
                  const_cast<ListMarkup *>(choice & 4 ? &list_markup_tags : &list_markup_colours));
}

// A symbol table of entries of every kind, mostly well formed; the offsets of its entries.
std::vector<word_t> symbol_table(Input &in, std::vector<int> &starts)
{
    std::vector<word_t> table;
    const int count = in.byte() % 24;
    for (int i = 0; i < count; ++i) {
        starts.push_back(int(table.size()));
        const std::uint8_t kind = in.byte();
        // With bit 7 set the stated length is anything from 0 to 15, and 0 or 1 is less than the
        // two words pushed below. Otherwise it is 6, or 3 to 10.
        const int length =
            kind & 0x80 ? in.byte() % 16 : 2 + (kind % 8 == 0 ? 4 : 1 + in.byte() % 8);
        table.push_back(0);
        // Kind byte 1, second byte 3 and length 5 give 0x1000 | 0x0600 | 5 = 0x1605.
        table.push_back(word_t((kind % 9) << 12 | (in.byte() % 8) << 9 | length));
        for (int w = 2; w < length; ++w)
            table.push_back(kind % 9 == 0 ? word_t(in.byte() << 8)
                                          : word_t(0x4100 | in.byte() % 26));
    }
    return table;
}

word_t code_word(Input &in, const Tokens &tokens, const std::vector<int> &starts)
{
    const std::uint8_t kind = in.byte();
    const std::uint8_t pick = in.byte();
    switch (kind % 10) {
    case 0: return tokens.primary[pick % tokens.primary.size()];
    case 1:
    // One byte would reach just the first 256 tokens, so a second one supplies the high half of
    // the index.
    case 2: return tokens.secondary[(pick | in.byte() << 8) % tokens.secondary.size()];
    case 3:
    case 4: return starts.empty() ? SYMTAB_ID : symtab_id(starts[pick % starts.size()]);
    case 5: return word_t(0x79ED + 4 * (pick % 8));
    case 6: return word_t(pick % 8);
    case 7: return pick % 2 ? EOL : word_t(TEXT_BLOCK | pick % 16);
    case 8: return pick % 2 ? EXT_PKEYWORD : EXT_SKEYWORD;
    default: return word_t(pick << 8 | in.byte());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const Tokens tokens;
    Input in{data, size};
    const std::uint8_t options = in.byte();
    set_output(options);
    const int flags = (options >> 3) & 7;

    std::vector<int> starts;
    std::vector<word_t> symtab = symbol_table(in, starts);
    std::vector<word_t> code;
    // The limit is tested between lines, so the last line may run past 2048 words by up to 25.
    while (in.size > 0 && code.size() < 2048) {
        const int length = 3 + in.byte() % 24;
        code.push_back(word_t(10 + code.size()));
        code.push_back(pl_head_word(length, in.byte()));
        // Input that runs out here leaves the last line shorter than the length its head word was
        // made with.
        for (int i = 2; i < length && in.size > 0; ++i)
            code.push_back(code_word(in, tokens, starts));
    }

    Segment seg{};
    seg.magic = SEGMENT_MAGIC;
    seg.charset = (options & 0x40) ? CHARSET_NOT_SET : CHARSET_ROMAN8;
    seg.flags = (options & 0x80) ? SEG_SECURED : 0;
    // The segment borrows the vectors' storage, so neither may grow from here on.
    seg.symtab = symtab.data();
    seg.symsz = int(symtab.size());
    seg.code = code.data();
    seg.codesz = int(code.size());

    for (int pos = 0; pos < seg.codesz;) {
        const char *text = list_line(&seg, seg.code + pos, flags);
        if (text == nullptr || (!(flags & LIST_NO_NUMBER) && *text == '\0'))
            __builtin_trap();
        const int length = seg_line_length(&seg, pos);
        // A zero length would leave pos where it is and the loop would never end.
        if (length == 0)
            break;
        pos += length;
    }
    return 0;
}
