#include "keywords.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

// ---- Indexes ----------------------------------------------------------------------------------
//
// Chains are kept as record indexes: a head per bucket or letter and a next index per record
// (-1 ends a chain), so that the tables themselves stay constant data.

namespace {

constexpr int PK_BUCKETS = 512;
constexpr int SK_BUCKETS = 256;
constexpr int LETTER_CHAINS = 32;
constexpr int SK_RECORDS = 312;
constexpr int NONE = -1;

// The first non-blank characters of a text, a byte each from the lowest, and the mask of the
// bytes that hold one. A match takes the keyword's non-blank characters in turn from the
// source's non-blank characters, in either mode: a keyword whose prefix the source's does not
// hold cannot match.
struct Prefix {
    static constexpr int LENGTH = 8;

    // No member initializers: the index that holds prefixes stays constant-initialized.
    std::uint64_t chars;
    std::uint64_t mask;
    int length;

    void add(char c)
    {
        chars |= std::uint64_t(static_cast<unsigned char>(c)) << 8 * length;
        mask |= std::uint64_t(0xFF) << 8 * length;
        ++length;
    }
    bool full() const { return length == LENGTH; }
    bool may_hold(const Prefix &keyword) const { return (chars & keyword.mask) == keyword.chars; }
};

// The prefix of [pos, end), upper-cased for the space-dependent mode.
Prefix prefix_of(const char *pos, const char *end, bool upper)
{
    Prefix prefix{};
    for (; pos < end && !prefix.full(); ++pos)
        if (*pos != ' ')
            prefix.add(upper ? char(std::toupper(static_cast<unsigned char>(*pos))) : *pos);
    return prefix;
}

// Candidates beyond this many are first ruled out by their prefix; fewer are matched at
// once, as working out the source's prefix would cost more.
constexpr std::size_t FEW_CANDIDATES = 3;

struct KeywordIndex {
    bool pk_built = false;
    int pk_bucket[PK_BUCKETS];
    int pk_token_next[PKEYWD_COUNT];
    int pk_letter[LETTER_CHAINS];
    int pk_letter_next[PKEYWD_COUNT];
    Prefix pk_prefix[PKEYWD_COUNT];  // worked out when first needed: start-up counts
    bool pk_prefix_known[PKEYWD_COUNT];
    bool pk_longer[PKEYWD_COUNT];  // more non-blank characters than the prefix holds

    bool sk_built = false;
    const t_SKEYWORD *sk_record[SK_RECORDS];  // every secondary record, tables in index order
    int sk_bucket[SK_BUCKETS];
    int sk_token_next[SK_RECORDS];
    int fn_letter[LETTER_CHAINS];  // function table only
    int fn_letter_next[SK_RECORDS];
    int table_start[SK_TABLE_COUNT + 1];  // each secondary table's first record
    // Each context table's records in the order they are tried, chained at its first use.
    bool context_chained[SK_TABLE_COUNT];
    int context_head[SK_TABLE_COUNT];
    int context_next[SK_RECORDS];
};

KeywordIndex index;

// The records of a first-letter chain that may match at a place, by the place's lead (its
// first two characters): the chain's records that pass the caller's filter, in chain order,
// worked out when a lead is first met and kept. Every name in a program tries the function
// words, and most records of a letter's chain fail on the second character.
class LeadCandidates {
public:
    using Filter = bool (*)(int record, KeywordLead lead);

    // The candidates of the chain that starts at head.
    std::span<const std::int16_t> of(KeywordLead lead, int head, const int *next, Filter passes)
    {
        const auto first = static_cast<unsigned char>(lead.first);
        const auto second = static_cast<unsigned char>(lead.second);
        if (first >= LEAD_CHARS || second >= LEAD_CHARS || !have_cells()) {  // not kept
            m_scratch.clear();
            collect(lead, head, next, passes, m_scratch);
            return m_scratch;
        }
        Cell &cell = m_cells[first * LEAD_CHARS + second];
        if (!cell.known) {
            cell.start = std::int32_t(m_pool.size());
            collect(lead, head, next, passes, m_pool);
            cell.count = std::int32_t(m_pool.size()) - cell.start;
            cell.known = true;
        }
        return {m_pool.data() + cell.start, std::size_t(cell.count)};
    }

private:
    static constexpr unsigned LEAD_CHARS = 128;

    struct Cell {
        std::int32_t start;
        std::int32_t count : 31;
        bool known : 1;
    };

    struct FreeCells {
        void operator()(Cell *cells) const { std::free(cells); }
    };

    // The cells come zeroed at the first lookup, not with the program: a table of them is
    // larger than a short program's whole work, and most are never used.
    bool have_cells()
    {
        if (m_cells == nullptr)
            m_cells.reset(static_cast<Cell *>(std::calloc(LEAD_CHARS * LEAD_CHARS, sizeof(Cell))));
        return m_cells != nullptr;
    }

    static void collect(KeywordLead lead, int head, const int *next, Filter passes,
                        std::vector<std::int16_t> &out)
    {
        for (int i = head; i != NONE; i = next[i])
            if (passes(i, lead))
                out.push_back(std::int16_t(i));
    }

    std::unique_ptr<Cell[], FreeCells> m_cells;
    std::vector<std::int16_t> m_pool;
    std::vector<std::int16_t> m_scratch;
};

LeadCandidates statement_candidates;
LeadCandidates function_candidates;
// A context table is tried at every token while it is selected (MAT, PRINT, file modes ...).
LeadCandidates context_candidates[SK_TABLE_COUNT];

int pk_bucket_of(std::uint32_t token)
{
    return int((token >> 2) & 0x1FF);
}
int sk_bucket_of(std::uint32_t token)
{
    return int(token & 0xFF);
}
int letter_of(char c)
{
    return c & 0x1F;
}

// Appends record i to the chain that starts at head and ends at tail (both NONE when empty).
void chain_append(int &head, int &tail, int *next, int i)
{
    next[i] = NONE;
    if (head == NONE)
        head = i;
    else
        next[tail] = i;
    tail = i;
}

}  // namespace

void pkeywd_init()
{
    if (index.pk_built)
        return;
    int bucket_tail[PK_BUCKETS];
    int letter_tail[LETTER_CHAINS];
    std::fill(std::begin(index.pk_bucket), std::end(index.pk_bucket), NONE);
    std::fill(std::begin(index.pk_letter), std::end(index.pk_letter), NONE);
    int implied_let = NONE;
    for (int i = 0; i < PKEYWD_COUNT; ++i) {
        const int b = pk_bucket_of(pkeywd[i].token);
        chain_append(index.pk_bucket[b], bucket_tail[b], index.pk_token_next, i);
        if (pkeywd[i].token == PK_IMPLIED_LET)
            implied_let = i;
    }
    // Extension keywords first, so that they win over a plain keyword of the same start. The
    // escape record (empty text) is no statement and stays out; implied LET ends every chain.
    for (bool extension : {true, false})
        for (int i = 0; i < PKEYWD_COUNT; ++i) {
            const t_PKEYWORD &kw = pkeywd[i];
            if (keyword_is_extension(kw.token) != extension || kw.text[0] == '\0')
                continue;
            const int c = letter_of(kw.text[0]);
            chain_append(index.pk_letter[c], letter_tail[c], index.pk_letter_next, i);
        }
    index.pk_letter_next[implied_let] = NONE;
    for (int c = 0; c < LETTER_CHAINS; ++c) {
        if (index.pk_letter[c] == NONE)
            index.pk_letter[c] = implied_let;
        else
            index.pk_letter_next[letter_tail[c]] = implied_let;
    }
    index.pk_built = true;
}

void skeywd_init()
{
    if (index.sk_built)
        return;
    int bucket_tail[SK_BUCKETS];
    int letter_tail[LETTER_CHAINS];
    std::fill(std::begin(index.sk_bucket), std::end(index.sk_bucket), NONE);
    std::fill(std::begin(index.fn_letter), std::end(index.fn_letter), NONE);
    int n = 0;
    int functions_end = 0;
    for (int t = 0; t < SK_TABLE_COUNT; ++t) {
        index.table_start[t] = n;
        for (const t_SKEYWORD *sk = skeywd[t]; sk->token != 0; ++sk) {
            assert(n < SK_RECORDS);
            index.sk_record[n] = sk;
            const int b = sk_bucket_of(sk->token);
            chain_append(index.sk_bucket[b], bucket_tail[b], index.sk_token_next, n);
            ++n;
        }
        if (t == SK_FUNCTIONS)
            functions_end = n;
    }
    index.table_start[SK_TABLE_COUNT] = n;
    for (bool extension : {true, false})
        for (int i = 0; i < functions_end; ++i) {
            const t_SKEYWORD *sk = index.sk_record[i];
            if (keyword_is_extension(sk->token) != extension)
                continue;
            const int c = letter_of(sk->text[0]);
            chain_append(index.fn_letter[c], letter_tail[c], index.fn_letter_next, i);
        }
    index.sk_built = true;
}

const t_PKEYWORD *pkeywd_find(std::uint32_t token)
{
    for (int i = index.pk_bucket[pk_bucket_of(token)]; i != NONE; i = index.pk_token_next[i])
        if (pkeywd[i].token == token)
            return &pkeywd[i];
    return nullptr;
}

const t_SKEYWORD *skeywd_find(std::uint32_t token)
{
    for (int i = index.sk_bucket[sk_bucket_of(token)]; i != NONE; i = index.sk_token_next[i])
        if (index.sk_record[i]->token == token)
            return index.sk_record[i];
    return nullptr;
}

// ---- Matching ---------------------------------------------------------------------------------

namespace {

const Prefix &keyword_prefix(int record)
{
    if (!index.pk_prefix_known[record]) {
        const std::string_view text = pkeywd[record].text;
        index.pk_prefix[record] = prefix_of(text.data(), text.data() + text.size(), false);
        index.pk_longer[record] = std::count_if(text.begin(), text.end(),
                                                [](char c) { return c != ' '; }) > Prefix::LENGTH;
        index.pk_prefix_known[record] = true;
    }
    return index.pk_prefix[record];
}

}  // namespace

namespace {

// Whether a keyword may match, or not, by source text past the prefix (keyword_prefix first).
bool longer_than_prefix(int record)
{
    return index.pk_longer[record];
}

// Where the keyword's match at pos ends, or null.
const char *statement_match_end(const t_PKEYWORD &kw, const char *pos, const char *end,
                                bool space_dependent)
{
    return kw.token == PK_IMPLIED_LET ? pos
                                      : keyword_text_match(kw.text, pos, end, space_dependent);
}

// The statement keyword that matched at a source prefix, kept by a hash of the prefix. In the
// default mode a keyword no longer than the prefix matches, or not, by the prefix alone: a
// statement with the prefix of an earlier one matches the same keyword, where no longer one
// was tried. Lines of one kind of statement repeat their prefixes, and their lead may have a
// dozen keywords to try.
class StatementMemo {
public:
    int find(const Prefix &source) const
    {
        const Entry &entry = m_entries[slot_of(source)];
        return entry.known && entry.chars == source.chars && entry.length == source.length
                   ? entry.record
                   : NONE;
    }

    void keep(const Prefix &source, int record)
    {
        m_entries[slot_of(source)] = {source.chars, source.length, record, true};
    }

private:
    static constexpr int SLOT_BITS = 8;

    struct Entry {
        std::uint64_t chars;
        int length;
        int record;
        bool known;
    };

    static std::size_t slot_of(const Prefix &source)
    {
        constexpr std::uint64_t MIX = 0x9E3779B97F4A7C15u;
        return std::size_t(((source.chars ^ std::uint64_t(source.length)) * MIX) >>
                           (64 - SLOT_BITS));
    }

    Entry m_entries[std::size_t(1) << SLOT_BITS];
};

StatementMemo statement_memo;

}  // namespace

const t_PKEYWORD *pkeywd_match(const char *pos, const char *end, bool space_dependent,
                               const char **match_end)
{
    const auto may_start = [](int i, KeywordLead lead) {
        return pkeywd[i].token == PK_IMPLIED_LET || keyword_may_start(pkeywd[i].text, lead);
    };
    const KeywordLead lead = keyword_lead(pos, end, space_dependent);
    const auto candidates = statement_candidates.of(lead, index.pk_letter[letter_of(lead.first)],
                                                    index.pk_letter_next, may_start);
    const bool by_prefix = candidates.size() > FEW_CANDIDATES;
    const Prefix source = by_prefix ? prefix_of(pos, end, space_dependent) : Prefix{};
    bool by_prefix_alone = by_prefix && !space_dependent;
    if (by_prefix_alone) {
        if (const int known = statement_memo.find(source); known != NONE) {
            *match_end = statement_match_end(pkeywd[known], pos, end, false);
            return &pkeywd[known];
        }
    }
    for (const int i : candidates) {
        if (by_prefix && !source.may_hold(keyword_prefix(i)))
            continue;
        const t_PKEYWORD &kw = pkeywd[i];
        by_prefix_alone = by_prefix_alone && !longer_than_prefix(i);
        if (const char *e = statement_match_end(kw, pos, end, space_dependent)) {
            if (by_prefix_alone)
                statement_memo.keep(source, i);
            *match_end = e;
            return &kw;
        }
    }
    return nullptr;  // only before pkeywd_init
}

namespace {

bool secondary_may_start(int record, KeywordLead lead)
{
    return keyword_may_start(index.sk_record[record]->text, lead);
}

// The first of the secondary records whose text matches at pos, or null.
const t_SKEYWORD *first_secondary_match(std::span<const std::int16_t> candidates, const char *pos,
                                        const char *end, bool space_dependent,
                                        const char **match_end)
{
    for (const int i : candidates) {
        const t_SKEYWORD *sk = index.sk_record[i];
        if (const char *e = keyword_text_match(sk->text, pos, end, space_dependent)) {
            *match_end = e;
            return sk;
        }
    }
    return nullptr;
}

}  // namespace

const t_SKEYWORD *skeywd_match_function(const char *pos, const char *end, bool space_dependent,
                                        const char **match_end)
{
    const KeywordLead lead = keyword_lead(pos, end, space_dependent);
    return first_secondary_match(function_candidates.of(lead,
                                                        index.fn_letter[letter_of(lead.first)],
                                                        index.fn_letter_next, secondary_may_start),
                                 pos, end, space_dependent, match_end);
}

namespace {

// The head of the table's chain: extension words first, each group in table order.
int context_chain(SkTable table)
{
    if (!index.context_chained[table]) {
        int tail = NONE;
        index.context_head[table] = NONE;
        for (bool extension : {true, false})
            for (int i = index.table_start[table]; i < index.table_start[table + 1]; ++i)
                if (keyword_is_extension(index.sk_record[i]->token) == extension)
                    chain_append(index.context_head[table], tail, index.context_next, i);
        index.context_chained[table] = true;
    }
    return index.context_head[table];
}

}  // namespace

const t_SKEYWORD *skeywd_match_context(SkTable table, const char *pos, const char *end,
                                       bool space_dependent, const char **match_end)
{
    const KeywordLead lead = keyword_lead(pos, end, space_dependent);
    return first_secondary_match(context_candidates[table].of(lead, context_chain(table),
                                                              index.context_next,
                                                              secondary_may_start),
                                 pos, end, space_dependent, match_end);
}

// ---- Refusals -------------------------------------------------------------------------------

std::uint32_t pkeywd_refused_flags(int mode, bool numbered)
{
    if (mode == 3)
        return PK_COMMAND;
    if (mode == 2)
        return numbered ? PK_COMMAND : PK_NO_IMMEDIATE | PK_PROGRAM_ONLY;
    return PK_COMMAND | PK_PROGRAM_ONLY;
}

namespace {

std::string trimmed(const char *text)
{
    std::string s(text);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

}  // namespace

std::string keyword_unsupported(const char *text)
{
    return trimmed(text) + ": UNSUPPORTED KEYWORD";
}

std::string pkeywd_refusal(const t_PKEYWORD *keyword, std::uint32_t refused_flags)
{
    if ((keyword->flags & PK_UNSUPPORTED) == PK_UNSUPPORTED)
        return keyword_unsupported(keyword->text);
    if ((keyword->flags & refused_flags) != 0)
        return trimmed(keyword->text) + " NOT ALLOWED HERE";
    return {};
}
