#include "scanner.h"

#include "cg_line.h"
#include "decnum.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <string>

using namespace term;

namespace {

struct Pushed {
    int token;
    ScanValue value;
};

struct Scanner {
    const char *line = nullptr;         // start of the source line
    const char *pos = nullptr;          // current position
    const char *end = nullptr;          // one past the last character
    const char *token_start = nullptr;  // the default error position
    ScanTextMode text_mode = SCAN_TOKENS;
    int context = SCAN_NO_CONTEXT;
    ScanValue *value = nullptr;  // of the token being scanned: the caller's, filled in place
    const t_PKEYWORD *keyword = nullptr;
    bool space_dependent = false;
};

Scanner sc;

// Kept apart from the scanner so that a line's reset only sets the count: a slot is always
// written before it is read.
struct Pushback {
    Pushed slots[SCAN_PUSHBACK_DEPTH];
    int count = 0;
};

Pushback pushback;

// The state scan_mark saved.
struct Mark {
    Scanner scanner;
    Pushback pushback;
};

Mark mark;

constexpr int MAX_ICONST = 32767;
constexpr int SKIPPED = -1;  // the format scan passed over a character that yields no token

// A word the token scan matches like a keyword, and the terminal it yields.
struct WordTerminal {
    const char *text;
    int terminal;
};

// Order matters: the first match wins.
// clang-format off
constexpr WordTerminal operators[] = {
    {">=", GE},  {">", GT},     {"<>", NE},   {"<=", LE},   {"<", LT},    {"**", '^'},
    {"+", '+'},  {"-", '-'},    {"*", '*'},   {"/", '/'},   {"^", '^'},   {"OR", OR},
    {"EXOR", EXOR}, {"AND", AND}, {"NOT", NOT}, {"DIV", DIV}, {"MOD", MOD},
};
// clang-format on

constexpr WordTerminal type_words[] = {
    {"REAL", REAL},         {"INTEGER", INTEGER}, {"SHORT", SHORT},
    {"DINTEGER", DINTEGER}, {"NUMERIC", NUMERIC}, {"STRUCT", STRUCT},
};

constexpr WordTerminal delimiter_words[] = {
    {"END", END},   {"TO", TO},       {"OF", OF},     {"ON", ON}, {"THEN", THEN}, {"STEP", STEP},
    {"GOTO", GOTO}, {"GOSUB", GOSUB}, {"CALL", CALL}, {"AS", AS}, {"IS A", IS_A},
};

// A word list chained by first character, in list order, so that a match at a non-blank
// character tries only the words starting with it. No listed word starts with a blank.
template <std::size_t N>
struct WordIndex {
    static constexpr std::uint8_t NONE = 0xFF;
    const WordTerminal (&words)[N];
    std::array<std::uint8_t, 128> first{};
    std::array<std::uint8_t, N> next{};

    constexpr explicit WordIndex(const WordTerminal (&list)[N]) : words(list)
    {
        static_assert(N < NONE);
        first.fill(NONE);
        for (std::size_t i = N; i-- > 0;) {
            const int c = words[i].text[0] & 0x7F;
            next[i] = first[c];
            first[c] = std::uint8_t(i);
        }
    }
};

constexpr WordIndex operator_index{operators};
constexpr WordIndex type_word_index{type_words};
constexpr WordIndex delimiter_word_index{delimiter_words};

// Whether any word the token scan tries (the lists above, the function words and the words of
// the context table, if one is selected) may start at a place with a given lead, worked out
// when the lead is first met in that context and kept. Most places are names, operands and
// punctuation that start no word, and pass over all the lists at once.
class WordLeads {
public:
    bool may_start(int context, KeywordLead lead)
    {
        std::uint8_t &cell =
            m_cells[slot_of(context)][static_cast<unsigned char>(lead.first) * LEAD_CHARS +
                                      static_cast<unsigned char>(lead.second)];
        if (cell == UNKNOWN)
            cell = any_word_may_start(context, lead) ? YES : NO;
        return cell == YES;
    }

private:
    static constexpr std::size_t LEAD_CHARS = 256;
    static constexpr std::uint8_t UNKNOWN = 0, NO = 1, YES = 2;

    // The function words are never a context, so their slot serves the scan without one.
    static std::size_t slot_of(int context)
    {
        return context == SCAN_NO_CONTEXT ? std::size_t(SK_FUNCTIONS) : std::size_t(context);
    }

    static bool any_in_table(int table, KeywordLead lead)
    {
        for (const t_SKEYWORD *sk = skeywd[table]; sk->token != 0; ++sk)
            if (keyword_may_start(sk->text, lead))
                return true;
        return false;
    }

    static bool any_word_may_start(int context, KeywordLead lead)
    {
        const auto listed = [&](const WordTerminal &word) {
            return keyword_may_start(word.text, lead);
        };
        return std::any_of(std::begin(operators), std::end(operators), listed) ||
               std::any_of(std::begin(type_words), std::end(type_words), listed) ||
               std::any_of(std::begin(delimiter_words), std::end(delimiter_words), listed) ||
               any_in_table(SK_FUNCTIONS, lead) ||
               (context != SCAN_NO_CONTEXT && any_in_table(context, lead));
    }

    std::array<std::array<std::uint8_t, LEAD_CHARS * LEAD_CHARS>, SK_OPERATORS> m_cells{};
};

WordLeads word_leads;

// ---- Characters -----------------------------------------------------------------------------

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}
bool is_upper(char c)
{
    return c >= 'A' && c <= 'Z';
}
bool is_lower(char c)
{
    return c >= 'a' && c <= 'z';
}
char to_upper(char c)
{
    return is_lower(c) ? char(c - 'a' + 'A') : c;
}
char to_lower(char c)
{
    return is_upper(c) ? char(c - 'A' + 'a') : c;
}
bool is_printable(char c)
{
    return static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) <= 127;
}

// A character that starts no token outside strings and free text: a control or 8-bit
// character, or in the default mode a lower-case letter.
bool is_improper(char c)
{
    return !is_printable(c) || (!sc.space_dependent && is_lower(c));
}

bool starts_symbol(char c)
{
    return is_upper(c) || (sc.space_dependent && is_lower(c));
}

bool continues_symbol(char c)
{
    return is_lower(c) || is_digit(c) || c == '_' || (sc.space_dependent && is_upper(c));
}

const char *next_nonblank(const char *p)
{
    while (p < sc.end && *p == ' ')
        ++p;
    return p;
}

void skip_blanks()
{
    sc.pos = next_nonblank(sc.pos);
}

bool at(const char *p, char c)
{
    return p < sc.end && *p == c;
}

// Length of [p, stop) without its trailing blanks.
int trimmed_length(const char *p, const char *stop)
{
    while (stop > p && stop[-1] == ' ')
        --stop;
    return int(stop - p);
}

int column_of(const char *p)
{
    return int(p - sc.line);
}

// ---- Traces ---------------------------------------------------------------------------------

void trace_keyword(const char *kind, std::uint32_t token, const char *text)
{
    if (!cg_trace())
        return;
    std::printf("%s token = ", kind);
    if (keyword_is_extension(token))
        std::printf("<DROM #%d> ", keyword_drom(token));
    std::printf("%04x %s\n", unsigned(token), token == PK_IMPLIED_LET ? "(IMPLIED LET)" : text);
}

void trace_text(const char *kind, const char *text, int length)
{
    if (cg_trace())
        std::printf("%s: (%d) '%.*s'\n", kind, length, length, text);
}

void trace_word(const char *kind, const char *text)
{
    if (cg_trace())
        std::printf("%s: %s\n", kind, text);
}

// ---- Push-back stack ------------------------------------------------------------------------

void push(int token, const ScanValue &value)
{
    if (pushback.count == SCAN_PUSHBACK_DEPTH)
        scan_error(nullptr, "PB-Stack overflow");
    pushback.slots[pushback.count++] = {token, value};
}

// Pushes a statement keyword's terminal, then T_STMT, so that the grammar reads T_STMT first.
void push_statement(const t_PKEYWORD *keyword)
{
    ScanValue value{};
    value.token = keyword->token;
    value.ptoken = keyword->ptoken;
    sc.keyword = keyword;
    push(keyword->ptoken, value);
    push(T_STMT, value);
}

// ---- Symbols --------------------------------------------------------------------------------

struct SymbolText {
    const char *end;  // one past its last character; the start when no symbol starts there
    int count;        // characters, also those past MAX_SYMBOL_NAME
    char name[MAX_SYMBOL_NAME + 1];
};

// The symbol name at p: a first letter, then letters (lower case only in the default mode,
// where blanks inside the name are skipped), digits and '_'. Stored with a capital first
// letter and the others in lower case.
SymbolText read_symbol(const char *p)
{
    SymbolText s{p, 0, {}};
    if (p == sc.end || !starts_symbol(*p))
        return s;
    s.name[s.count++] = to_upper(*p++);
    for (;;) {
        for (; p < sc.end && continues_symbol(*p); ++p, ++s.count)
            if (s.count < MAX_SYMBOL_NAME)
                s.name[s.count] = to_lower(*p);
        // Blanks inside a name are skipped in the default mode.
        const char *q = sc.space_dependent ? p : next_nonblank(p);
        if (q == p || q == sc.end || !continues_symbol(*q))
            break;
        p = q;
    }
    s.end = p;
    return s;
}

bool starts_with_fn(const char *p)
{
    return sc.end - p >= 2 && to_upper(p[0]) == 'F' && to_upper(p[1]) == 'N';
}

// Where a symbol starting at p ends, for the space-dependent rule that a keyword ending inside
// a longer name is no keyword; p itself in the default mode and for FN names.
const char *symbol_end_for_keywords(const char *p)
{
    if (!sc.space_dependent || starts_with_fn(p))
        return p;
    return read_symbol(p).end;
}

int scan_symbol()
{
    const SymbolText s = read_symbol(sc.pos);
    if (s.count > MAX_SYMBOL_NAME)
        scan_error(nullptr, "SYMBOL TOO LONG");
    std::memcpy(sc.value->name, s.name, sizeof s.name);
    sc.pos = s.end;
    if (cg_trace())
        std::printf("symbol: '%s'\n", s.name);
    return T_SYM;
}

// ---- Statement keywords ---------------------------------------------------------------------

// The statement keyword at the current position (implied LET when none). In the
// space-dependent mode a name longer than the keyword is an assignment (PRINTX=1).
const t_PKEYWORD *match_statement_keyword(const char **match_end)
{
    const t_PKEYWORD *keyword = pkeywd_match(sc.pos, sc.end, sc.space_dependent, match_end);
    if (keyword->token != PK_IMPLIED_LET && symbol_end_for_keywords(sc.pos) > *match_end) {
        keyword = pkeywd_find(PK_IMPLIED_LET);
        *match_end = sc.pos;
    }
    trace_keyword("Primary", keyword->token, keyword->text);
    return keyword;
}

void refuse_if_not_allowed(const t_PKEYWORD *keyword, std::uint32_t refused_flags)
{
    const std::string refusal = pkeywd_refusal(keyword, refused_flags);
    if (!refusal.empty())
        scan_error(nullptr, refusal.c_str());
}

// ---- Line head ------------------------------------------------------------------------------

// Decimal digits with blanks between them skipped, from p; the value saturates above max.
const char *read_digits(const char *p, long max, long *value)
{
    *value = 0;
    for (;;) {
        const char *q = next_nonblank(p);
        if (q == sc.end || !is_digit(*q))
            return p;
        *value = std::min(*value * 10 + (*q - '0'), max + 1);
        p = q + 1;
    }
}

int read_line_number()
{
    long number = 0;
    const char *p = sc.pos;
    // Reading stops at the first digit that takes the number past the limit.
    for (;;) {
        const char *q = next_nonblank(p);
        if (q == sc.end || !is_digit(*q) || number > MAX_LINE_NUMBER)
            break;
        number = number * 10 + (*q - '0');
        p = q + 1;
    }
    if (number == 0 || number > MAX_LINE_NUMBER || at(next_nonblank(p), '.'))
        scan_error(nullptr, "IMPROPER LINE NUMBER");
    sc.pos = p;
    return int(number);
}

// A name followed by ':' starts a labelled statement; returns the label's temporary symbol
// entry, or 0.
std::uint32_t read_label()
{
    // Most lines have no ':' at all, and a search costs less than reading the name.
    if (std::memchr(sc.pos, ':', std::size_t(sc.end - sc.pos)) == nullptr)
        return 0;
    const SymbolText s = read_symbol(sc.pos);
    const char *colon = next_nonblank(s.end);
    if (s.count == 0 || !at(colon, ':'))
        return 0;
    sc.token_start = sc.pos;
    if (s.count > MAX_SYMBOL_NAME)
        scan_error(nullptr, "SYMBOL TOO LONG");
    const std::uint32_t label = cg_add_named_tmpsym(SYM_LABEL, CG_LABEL_NAMED, s.name);
    sc.pos = colon + 1;
    skip_blanks();
    if (sc.pos == sc.end)
        scan_error(sc.pos, "IMPROPER STATEMENT");
    return label;
}

void reset(const char *text, int length)
{
    const bool space_dependent = sc.space_dependent;
    sc = Scanner{};
    sc.space_dependent = space_dependent;
    pushback.count = 0;
    sc.line = sc.pos = sc.token_start = text;
    sc.end = text + length;
}

// ---- Token scan -----------------------------------------------------------------------------

// '!' and the rest of the line: a trailing comment for the code generator; the grammar reads
// '!' and then the end of the line.
int trailing_comment()
{
    const char *bang = sc.pos;
    const int length = trimmed_length(bang, sc.end);
    cg_set_comment(bang, length, column_of(bang) + 1);
    if (cg_trace())
        std::printf("comment: '%.*s'\n", length, bang);
    sc.pos = sc.end;
    push(T_EOL, ScanValue{});
    return '!';
}

// One past the closing quote of the string that opens at p.
const char *string_end(const char *p)
{
    const void *close = std::memchr(p + 1, '"', std::size_t(sc.end - p - 1));
    if (close == nullptr)
        scan_error(p, "MISSING QUOTE");
    return static_cast<const char *>(close) + 1;
}

int scan_string()
{
    const char *close = string_end(sc.pos);
    sc.value->text = sc.pos + 1;
    sc.value->length = int(close - sc.pos - 2);
    sc.pos = close;
    trace_text("string", sc.value->text, sc.value->length);
    return T_STRING;
}

bool starts_number(const char *p)
{
    if (is_digit(*p))
        return true;
    const char *q = next_nonblank(p + 1);
    return *p == '.' && q < sc.end && is_digit(*q);
}

// Appends the digits from p (blanks between them skipped) to text; returns where they end.
const char *copy_digits(const char *p, std::string &text)
{
    for (;;) {
        const char *q = next_nonblank(p);
        if (q == sc.end || !is_digit(*q))
            return p;
        text += *q;
        p = q + 1;
    }
}

// The text of a decimal constant without its blanks; sets *stop to where it ends. An 'E'
// without exponent digits is not part of it.
std::string decimal_text(const char **stop)
{
    std::string text;
    const char *p = copy_digits(sc.pos, text);
    const char *q = next_nonblank(p);
    if (at(q, '.')) {
        text += '.';
        p = copy_digits(q + 1, text);
    }
    q = next_nonblank(p);
    if (at(q, 'E') || at(q, 'e')) {
        std::string exponent = "E";
        const char *r = next_nonblank(q + 1);
        if (at(r, '+') || at(r, '-'))
            exponent += *r++;
        const std::size_t sign_length = exponent.size();
        const char *after = copy_digits(r, exponent);
        if (exponent.size() > sign_length) {
            text += exponent;
            p = after;
        }
    }
    *stop = p;
    return text;
}

int scan_decimal()
{
    const char *stop = nullptr;
    std::string text;
    try {
        text = decimal_text(&stop);
    } catch (const std::bad_alloc &) {
        scan_error(nullptr, "MEMORY OVERFLOW");
    }
    decnum value;
    if (dec_from_text(text.data(), text.size(), &value) != DEC_OK ||
        dec_round(&value, DEC_SCAN_DECIMALS) != DEC_OK ||
        dec_pack(&value, sc.value->packed, PACKED_CONST_BYTES) != DEC_OK)
        scan_error(nullptr, "IMPROPER NUMBER");
    sc.pos = stop;
    if (cg_trace()) {
        char shown[DEC_TEXT_SIZE];
        dec_to_text(&value, DEC_SCAN_DECIMALS, shown, sizeof shown);
        std::printf("const: %s\n", shown);
    }
    return T_CONST;
}

int integer_constant(long number, const char *end)
{
    sc.value->number = number;
    sc.pos = end;
    if (cg_trace())
        std::printf("iconst: %ld\n", number);
    return T_ICONST;
}

// Where a run of digits without blanks ends, when nothing that would make it longer or a
// decimal follows (a blank, '.' or an exponent) and it is at most max; null otherwise. Most
// integers are such, and need none of the look-ahead of the general case.
const char *plain_integer_end(const char *p, long max, long *value)
{
    *value = 0;
    for (; p < sc.end && is_digit(*p); ++p) {
        *value = *value * 10 + (*p - '0');
        if (*value > max)
            return nullptr;
    }
    const bool plain = p == sc.end || (*p != ' ' && *p != '.' && *p != 'E' && *p != 'e');
    return plain ? p : nullptr;
}

// Digits of at most 32767 that no '.' or exponent follows are an integer constant.
int scan_number()
{
    long number = 0;
    if (is_digit(*sc.pos)) {
        if (const char *end = plain_integer_end(sc.pos, MAX_ICONST, &number))
            return integer_constant(number, end);
    }
    const char *p = read_digits(sc.pos, MAX_ICONST, &number);
    const char *next = next_nonblank(p);
    const bool decimal = at(next, '.') || at(next, 'E') || at(next, 'e');
    if (p == sc.pos || number > MAX_ICONST || decimal)
        return scan_decimal();
    return integer_constant(number, p);
}

// A word of the token scan that matched: a listed word or a secondary keyword.
struct WordMatch {
    int terminal = 0;  // 0: none
    const char *end = nullptr;
    const char *text = nullptr;
    const char *trace_kind = nullptr;
    const t_SKEYWORD *secondary = nullptr;
    bool function = false;
};

template <std::size_t N>
bool match_words(const WordIndex<N> &index, const char *trace_kind, KeywordLead lead, WordMatch &m)
{
    const auto try_word = [&](const WordTerminal &word) {
        if (!keyword_may_start(word.text, lead))
            return false;
        const char *e = keyword_text_match(word.text, sc.pos, sc.end, sc.space_dependent);
        if (e != nullptr)
            m = {word.terminal, e, word.text, trace_kind, nullptr, false};
        return e != nullptr;
    };
    if (lead.first == 0)
        return std::any_of(std::begin(index.words), std::end(index.words), try_word);
    for (int i = index.first[lead.first & 0x7F]; i != index.NONE; i = index.next[i])
        if (try_word(index.words[i]))
            return true;
    return false;
}

bool match_secondary(const t_SKEYWORD *sk, const char *e, bool function, WordMatch &m)
{
    if (sk == nullptr)
        return false;
    m = {sk->ptoken, e, sk->text, nullptr, sk, function};
    return true;
}

// The match sets the end pointer, so it must run before the end is passed on.
bool match_context(WordMatch &m)
{
    if (sc.context == SCAN_NO_CONTEXT)
        return false;
    const char *e = nullptr;
    const t_SKEYWORD *sk =
        skeywd_match_context(SkTable(sc.context), sc.pos, sc.end, sc.space_dependent, &e);
    return match_secondary(sk, e, false, m);
}

bool match_function(WordMatch &m)
{
    const char *e = nullptr;
    const t_SKEYWORD *sk = skeywd_match_function(sc.pos, sc.end, sc.space_dependent, &e);
    return match_secondary(sk, e, true, m);
}

// Operators, type words, context words, function words and delimiter words, in this order;
// lead is the current position's.
WordMatch find_word(KeywordLead lead)
{
    WordMatch m;
    if (match_words(operator_index, "op", lead, m) ||
        match_words(type_word_index, "delim", lead, m) || match_context(m) || match_function(m) ||
        match_words(delimiter_word_index, "delim", lead, m))
        return m;
    return {};
}

// keyword_lead at the current position, a non-blank character; worked out here in the
// default mode, as every name passes through it.
KeywordLead lead_here()
{
    if (sc.space_dependent)
        return keyword_lead(sc.pos, sc.end, true);
    const char *next = next_nonblank(sc.pos + 1);
    return {*sc.pos, next < sc.end ? *next : char(0)};
}

// The operator of signs at the current position ('+', '>=' ...), or 0. Operators are tried
// before all other words, and a sign starts no name: the first operator that matches is the
// word, without the look-ups that other places need.
int scan_sign_operator()
{
    const char c = *sc.pos;
    if (is_upper(c) || is_lower(c))
        return 0;
    for (int i = operator_index.first[c & 0x7F]; i != operator_index.NONE;
         i = operator_index.next[i]) {
        const WordTerminal &word = operators[i];
        if (const char *e = keyword_text_match(word.text, sc.pos, sc.end, sc.space_dependent)) {
            trace_word("op", word.text);
            sc.pos = e;
            return word.terminal;
        }
    }
    return 0;
}

// The terminal of a word at the current position, or 0 when the text is no word (or, in the
// space-dependent mode, a word that ends inside a longer name).
int scan_word()
{
    if (const int terminal = scan_sign_operator())
        return terminal;
    // The first character alone (a lead without a second) rules out most places at once.
    const KeywordLead first{keyword_lead_char(*sc.pos, sc.space_dependent), 0};
    if (!word_leads.may_start(sc.context, first))
        return 0;
    const KeywordLead lead = lead_here();
    if (!word_leads.may_start(sc.context, lead))
        return 0;
    const char *symbol_end = symbol_end_for_keywords(sc.pos);
    const WordMatch m = find_word(lead);
    if (m.terminal == 0 || m.end < symbol_end)
        return 0;
    if (m.secondary == nullptr) {
        trace_word(m.trace_kind, m.text);
        sc.pos = m.end;
        return m.terminal;
    }
    trace_keyword("Secondary", m.secondary->token, m.secondary->text);
    if (m.terminal < 0)
        scan_error(nullptr, keyword_unsupported(m.text).c_str());
    sc.value->token = m.secondary->token;
    sc.value->ptoken = m.secondary->ptoken;
    sc.pos = m.end;
    if (!m.function)
        return m.terminal;
    push(m.terminal, *sc.value);
    return T_SEC;
}

int scan_normal()
{
    const char c = *sc.pos;
    if (is_improper(c))
        scan_error(nullptr, "IMPROPER CHARACTER");
    if (c == '"')
        return scan_string();
    if (starts_number(sc.pos))
        return scan_number();
    if (const int terminal = scan_word())
        return terminal;
    if (starts_symbol(c))
        return scan_symbol();
    if (cg_trace())
        std::printf("char: '%c'\n", c);
    ++sc.pos;
    return static_cast<unsigned char>(c);
}

// ---- Free text ------------------------------------------------------------------------------

// A DATA item: a quoted string, or the text up to the next ',' or '!' without trailing blanks.
int scan_item()
{
    if (*sc.pos == ',') {
        ++sc.pos;
        return ',';
    }
    const char *start = sc.pos;
    const char *stop = start;
    if (*start == '"') {
        stop = string_end(start);
    } else {
        while (stop < sc.end && *stop != ',' && *stop != '!')
            ++stop;
        stop = start + trimmed_length(start, stop);
    }
    sc.value->text = start;
    sc.value->length = int(stop - start);
    sc.pos = stop;
    trace_text("any", start, sc.value->length);
    return T_ANY;
}

// The characters an IMAGE repeat count may stand before.
bool is_repeatable(char c)
{
    return c != '\0' && std::strchr("(*/ADXZ", to_upper(c)) != nullptr;
}

// One token of IMAGE format text: strings and X are passed over, a repeat count yields only
// the character it repeats, another integer is T_ICONST, any other character comes upper-cased.
int scan_format()
{
    char c = *sc.pos;
    if (c == '"') {
        sc.pos = string_end(sc.pos);
        return SKIPPED;
    }
    if (!is_printable(c))
        scan_error(nullptr, "IMPROPER CHARACTER");
    if (is_digit(c)) {
        const char *p = sc.pos;
        long number = 0;
        for (; p < sc.end && is_digit(*p); ++p)
            number = std::min(number * 10 + (*p - '0'), long(MAX_ICONST) + 1);
        if (p == sc.end || !is_repeatable(*p)) {
            if (number > MAX_ICONST)
                scan_error(nullptr, "IMPROPER NUMBER");
            sc.value->number = number;
            sc.pos = p;
            return T_ICONST;
        }
        sc.pos = p;
        c = *p;
    }
    ++sc.pos;
    c = to_upper(c);
    return c == 'X' ? SKIPPED : c;
}

// Where free text ends: at the first '!' outside quotes, or the end of the line. A quote
// that is not closed is "MISSING QUOTE".
const char *free_text_end(const char *p)
{
    while (p < sc.end && *p != '!')
        p = *p == '"' ? string_end(p) : p + 1;
    return p;
}

int scan_next()
{
    for (;;) {
        skip_blanks();
        sc.token_start = sc.pos;
        *sc.value = ScanValue{};
        if (sc.pos == sc.end)
            return T_EOL;
        if (*sc.pos == '!')
            return trailing_comment();
        if (sc.text_mode == SCAN_DATA_ITEMS)
            return scan_item();
        if (sc.text_mode == SCAN_TOKENS)
            return scan_normal();
        const int terminal = scan_format();
        if (terminal != SKIPPED)
            return terminal;
    }
}

}  // namespace

// ---- Interface ------------------------------------------------------------------------------

int scan_statement(int mode, const char *text, int length)
{
    assert(length >= 0);
    pkeywd_init();
    skeywd_init();
    reset(text, length);
    cg_preset_error("PARSER STACK OVERFLOW");

    skip_blanks();
    if (sc.pos == sc.end)
        return SCAN_EMPTY;
    sc.token_start = sc.pos;
    int line_number = 0;
    const bool numbered =
        (mode == SCAN_PROGRAM_LINE || mode == SCAN_COMMAND_LINE) && is_digit(*sc.pos);
    if (numbered) {
        line_number = read_line_number();
        skip_blanks();
        if (sc.pos == sc.end) {
            cg_emit(std::uint32_t(line_number));
            return SCAN_NUMBER_ONLY;
        }
    }
    const std::uint32_t label = numbered || mode == SCAN_PROGRAM_LINE ? read_label() : 0;

    if (mode == SCAN_EXPRESSION || mode == SCAN_VARIABLE_LIST) {
        push(mode == SCAN_EXPRESSION ? T_EXPR : T_XPVAR, ScanValue{});
        return SCAN_UNNUMBERED;
    }
    sc.token_start = sc.pos;
    if (is_improper(*sc.pos))
        scan_error(nullptr, "IMPROPER CHARACTER");
    const char *match_end = nullptr;
    const t_PKEYWORD *keyword = match_statement_keyword(&match_end);
    refuse_if_not_allowed(keyword, pkeywd_refused_flags(mode, numbered));
    push_statement(keyword);
    cg_emit_line_head(line_number, column_of(sc.pos), label, keyword->token);
    sc.pos = match_end;
    return numbered ? SCAN_NUMBERED : SCAN_UNNUMBERED;
}

int scan_token(ScanValue *value)
{
    if (pushback.count > 0) {
        const Pushed &top = pushback.slots[--pushback.count];
        *value = top.value;
        return top.token;
    }
    sc.value = value;
    return scan_next();
}

void scan_push(int token, const ScanValue *value)
{
    push(token, value != nullptr ? *value : ScanValue{});
}

void scan_error(const char *position, const char *message)
{
    const char *p = position != nullptr ? position : sc.token_start;
    cg_error(p != nullptr ? column_of(p) : -1, message);
}

int scan_token_column()
{
    return sc.token_start != nullptr ? column_of(sc.token_start) : -1;
}

void scan_set_context(int table)
{
    assert(table == SCAN_NO_CONTEXT || (table > SK_FUNCTIONS && table < SK_OPERATORS));
    sc.context = table;
}

void scan_free_text(ScanTextMode mode)
{
    assert(mode != SCAN_TOKENS);
    skip_blanks();
    sc.token_start = sc.pos;
    const char *stop = free_text_end(sc.pos);
    cg_set_free_text(sc.pos, trimmed_length(sc.pos, stop), column_of(sc.pos) + 1);
    sc.text_mode = mode;
}

void scan_comment()
{
    skip_blanks();
    sc.token_start = sc.pos;
    const int length = trimmed_length(sc.pos, sc.end);
    cg_set_comment(sc.pos, length, column_of(sc.pos) + 1);
    if (cg_trace())
        std::printf("comment: '%.*s'\n", length, sc.pos);
    sc.pos = sc.end;
}

bool scan_second_statement()
{
    skip_blanks();
    sc.token_start = sc.pos;
    if (sc.pos == sc.end || *sc.pos == '!')
        return false;
    const char *match_end = nullptr;
    const t_PKEYWORD *keyword = match_statement_keyword(&match_end);
    if (keyword->token == PK_IMPLIED_LET)
        return false;
    refuse_if_not_allowed(keyword, pkeywd_refused_flags(SCAN_STATEMENT, false));
    push_statement(keyword);
    sc.pos = match_end;
    return true;
}

void scan_mark()
{
    mark.scanner = sc;
    mark.pushback.count = pushback.count;
    std::copy_n(pushback.slots, pushback.count, mark.pushback.slots);
}

void scan_rewind()
{
    sc = mark.scanner;
    pushback.count = mark.pushback.count;
    std::copy_n(mark.pushback.slots, mark.pushback.count, pushback.slots);
}

const t_PKEYWORD *scan_keyword()
{
    return sc.keyword;
}

void scan_set_space_dependent(bool on)
{
    sc.space_dependent = on;
}
bool scan_space_dependent()
{
    return sc.space_dependent;
}
