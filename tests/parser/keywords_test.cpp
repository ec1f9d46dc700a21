/*
 * Checks the statement keyword table and the secondary tables of functions, context words and
 * operators, both for consistency and through the functions that search them. The table tests walk
 * the records up to the one with token 0, look them up by token, and feed the text of statement,
 * function and context words back to the matchers in both scanning modes. They share tables that
 * the fixture initialises once for the suite, and this must happen before any lookup. The
 * text-matching cases hand their keyword straight to keyword_text_match and so need no tables. The
 * last tests turn a mode and a record's flags into the refusal message a user would see.
 */
#include "keywords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

class KeywordTables : public testing::Test {
protected:
    // Runs once before the suite's first test, not before each test, so state that a matcher keeps
    // between calls also carries from one test to the next.
    static void SetUpTestSuite()
    {
        pkeywd_init();
        skeywd_init();
    }
};

// Token 0 ends a table and is not counted.
int count_records(const t_SKEYWORD *table)
{
    int n = 0;
    while (table[n].token != 0)
        ++n;
    return n;
}

// Gathers pointers into the tables themselves, so a lookup result can be compared by address. The
// operators are included.
std::vector<const t_SKEYWORD *> all_secondary()
{
    std::vector<const t_SKEYWORD *> all;
    for (int t = 0; t < SK_TABLE_COUNT; ++t)
        for (const t_SKEYWORD *sk = skeywd[t]; sk->token != 0; ++sk)
            all.push_back(sk);
    return all;
}

std::string lower(std::string s)
{
    // The cast matters: std::tolower is undefined for a negative char.
    for (char &c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A keyword's own text, alone and followed by an operand, in both modes (lower case in the
// space-dependent one).
std::vector<std::pair<std::string, bool>> own_texts(const std::string &text, const char *operand)
{
    // The text must not be empty, because back() has no character to return then. The statement
    // test skips its empty records for this reason.
    const char last = text.back();
    // A blank goes in only where the keyword does not already end in a separator: "LIST" becomes
    // "LIST 1", while "PRINT #" becomes "PRINT #1".
    const std::string with_operand =
        text + (last == ' ' || last == '#' || last == '=' ? "" : " ") + operand;
    std::vector<std::pair<std::string, bool>> texts;
    for (const std::string &t : {text, with_operand}) {
        texts.emplace_back(t, false);
        texts.emplace_back(lower(t), true);
    }
    return texts;
}

// ---- Integrity --------------------------------------------------------------------------------

TEST_F(KeywordTables, EveryTableHasTheSizeOfItsDefinition)
{
    int primary = 0;
    while (pkeywd[primary].token != 0)
        ++primary;
    // PKEYWD_COUNT leaves out the terminating record, so loops that run to it see real keywords
    // only.
    EXPECT_EQ(primary, PKEYWD_COUNT);
    EXPECT_EQ(PKEYWD_COUNT, 344);

    // The sizes stand in table-index order, without the terminators. Adding or removing a record
    // means changing its number here.
    const int sizes[SK_TABLE_COUNT] = {121, 3, 2, 4, 7, 18, 17, 8, 1, 3, 7, 11, 7, 3, 3, 97};
    for (int t = 0; t < SK_TABLE_COUNT; ++t)
        EXPECT_EQ(count_records(skeywd[t]), sizes[t]) << "secondary table " << t;
}

TEST_F(KeywordTables, TokensAreUniqueAndEveryRecordIsFoundByItsToken)
{
    std::set<std::uint32_t> primary;
    for (int i = 0; i < PKEYWD_COUNT; ++i) {
        // insert reports false in second when the token is already in the set, which is how a
        // duplicate shows.
        EXPECT_TRUE(primary.insert(pkeywd[i].token).second) << std::hex << pkeywd[i].token;
        // Comparing addresses is stricter than comparing tokens: the lookup must return this very
        // record.
        EXPECT_EQ(pkeywd_find(pkeywd[i].token), &pkeywd[i]) << std::hex << pkeywd[i].token;
        EXPECT_LE(pkeywd[i].token, 0xFFFFu);
    }
    std::set<std::uint32_t> secondary;
    for (const t_SKEYWORD *sk : all_secondary()) {
        EXPECT_TRUE(secondary.insert(sk->token).second) << std::hex << sk->token;
        EXPECT_EQ(skeywd_find(sk->token), sk) << std::hex << sk->token;
        EXPECT_LE(sk->token, 0xFFFFu);
    }
    // Token 1 is in neither table, so the lookups must answer null and not a neighbouring record.
    EXPECT_EQ(pkeywd_find(0x0001), nullptr);
    EXPECT_EQ(skeywd_find(0x0001), nullptr);
}

TEST_F(KeywordTables, TerminalsAreStatementTerminalsSignaturesOrAlternatives)
{
    // Many keywords share a terminal: the 344 records come down to 157 different ones. The set is
    // compared by size, so a terminal that loses its last keyword is noticed.
    std::set<int> statements;
    for (int i = 0; i < PKEYWD_COUNT; ++i) {
        EXPECT_GE(pkeywd[i].ptoken, term::Rx0000) << pkeywd[i].text;
        EXPECT_LE(pkeywd[i].ptoken, term::Rx2001) << pkeywd[i].text;
        statements.insert(pkeywd[i].ptoken);
    }
    EXPECT_EQ(statements.size(), 157u) << "every statement terminal has a keyword";

    // A function carries the terminal of its argument signature, or -1 when it is recognised but
    // not supported.
    for (const t_SKEYWORD *sk = skeywd[SK_FUNCTIONS]; sk->token != 0; ++sk)
        EXPECT_TRUE(sk->ptoken == -1 || (sk->ptoken >= term::Rn__ && sk->ptoken <= term::Rsi_))
            << sk->text;
    // Words of the context tables carry one of the alternatives R0 to R8. The loop stops before
    // the operators, which this test leaves unchecked.
    for (int t = SK_ON_CALL; t < SK_OPERATORS; ++t)
        for (const t_SKEYWORD *sk = skeywd[t]; sk->token != 0; ++sk)
            EXPECT_TRUE(sk->ptoken >= term::R0 && sk->ptoken <= term::R8) << sk->text;
}

TEST_F(KeywordTables, FlagsOfTheRecordsTheOtherModulesRelyOn)
{
    struct Flags {
        std::uint32_t token;
        std::uint32_t flags;
    };
    // The whole flag value is compared, so an extra bit fails just as a missing one does.
    for (const Flags &f :
         {Flags{0x0932, 0x00}, Flags{0x06B4, 0x80}, Flags{0x05DA, 0xA0}, Flags{0x0AC6, 0x9E},
          Flags{0x029D, 0xD8}, Flags{0xA436, 0xB0}, Flags{0x0397, 0x94}, Flags{0x0466, 0x92}})
        EXPECT_EQ(pkeywd_find(f.token)->flags, f.flags) << std::hex << f.token;

    // Collected by text, so a new unsupported word fails this test until it is listed here.
    std::set<std::string> unsupported;
    for (const t_SKEYWORD *sk : all_secondary())
        if (sk->ptoken == -1)
            unsupported.insert(sk->text);
    EXPECT_EQ(unsupported, (std::set<std::string>{"LANGID", "MREAD$", "MSTAT", "DOT", "DET"}));
}

TEST_F(KeywordTables, ExtensionTokensCarryTheirGroup)
{
    // The expected groups agree with bits 10 to 14 of a token whose top bit is set: 0x9F2B gives
    // 7, 0xEC44 gives 27 and 0x8418 gives 1. 0x051D holds 1 in those bits, but its top bit is
    // clear and its group is 0.
    EXPECT_EQ(keyword_drom(0x9F2B), 7);   // HOP
    EXPECT_EQ(keyword_drom(0xEC44), 27);  // WAITOBE
    EXPECT_EQ(keyword_drom(0x8418), 1);   // PACK USING
    EXPECT_EQ(keyword_drom(0x051D), 0);   // PRINT is no extension
}

// ---- Every record matches its own text -------------------------------------------------------

// Records whose text another record shares: the scanner finds the lower token.
const std::map<std::uint32_t, std::uint32_t> designated = {
    {0x0ABF, 0x03C0}, {0x0564, 0x0563}, {0x0679, 0x0678}, {0x0433, 0x0432},  // IF, RE-STORE ...
    {0x0B99, 0x0B98}, {0x0B7E, 0x0B7D}, {0x0B76, 0x0B75},                    // SYSID$, DATE$ ...
};

// A token outside the map is expected to find itself. For 0x0ABF the answer is 0x03C0, the lower
// token with the same text.
std::uint32_t expected_token(std::uint32_t token)
{
    auto it = designated.find(token);
    return it == designated.end() ? token : it->second;
}

TEST_F(KeywordTables, EveryStatementKeywordMatchesItsOwnText)
{
    for (int i = 0; i < PKEYWD_COUNT; ++i) {
        const t_PKEYWORD &kw = pkeywd[i];
        if (kw.text[0] == '\0')
            continue;  // the escape record and implied LET: below
        // Each keyword is tried four ways: alone and with an operand, as written in the default
        // mode and in lower case in the space-dependent one.
        for (const auto &[text, sd] : own_texts(kw.text, "1")) {
            const char *end = nullptr;
            const t_PKEYWORD *found =
                pkeywd_match(text.data(), text.data() + text.size(), sd, &end);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->token, expected_token(kw.token))
                << "'" << text << "' found " << found->text << (sd ? " (space-dependent)" : "");
        }
    }
}

TEST_F(KeywordTables, EveryFunctionAndContextWordMatchesItsOwnText)
{
    for (int t = 0; t < SK_OPERATORS; ++t)
        for (const t_SKEYWORD *sk = skeywd[t]; sk->token != 0; ++sk)
            for (const auto &[text, sd] : own_texts(sk->text, "(1)")) {
                // The matchers are started at a word, so blanks at the front of a record's text
                // are stepped over first.
                const char *b = text.data() + text.find_first_not_of(' ');
                const char *e = text.data() + text.size();
                const char *end = nullptr;
                // Functions have a matcher of their own; for other words the caller must say which
                // context table applies.
                const t_SKEYWORD *found = t == SK_FUNCTIONS
                                              ? skeywd_match_function(b, e, sd, &end)
                                              : skeywd_match_context(SkTable(t), b, e, sd, &end);
                ASSERT_NE(found, nullptr) << "'" << text << "'";
                EXPECT_EQ(found->token, expected_token(sk->token))
                    << "'" << text << "' found " << found->text << (sd ? " (space-dependent)" : "");
            }
}

TEST_F(KeywordTables, NoKeywordMatchesAnAssignmentOrAStrayCharacter)
{
    for (const char *text : {"X=1", "@X", "`", "Total=1", ""}) {
        const char *end = nullptr;
        const t_PKEYWORD *found = pkeywd_match(text, text + std::strlen(text), false, &end);
        // With no keyword to find, pkeywd_match returns the implied LET record and not null. It
        // takes no characters, so end stays at the start and the assignment can be read from its
        // first character.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->token, PK_IMPLIED_LET) << text;
        EXPECT_EQ(end, text);
    }
}

// ---- Matching rules ---------------------------------------------------------------------------

struct MatchCase {
    const char *keyword;
    const char *source;
    bool space_dependent;
    int taken;  // source characters the match takes, -1 for no match
};

class KeywordText : public testing::TestWithParam<MatchCase> {};

TEST_P(KeywordText, MatchesAsTheModeSays)
{
    const MatchCase &c = GetParam();
    const char *end = c.source + std::strlen(c.source);
    const char *e = keyword_text_match(c.keyword, c.source, end, c.space_dependent);
    // Turns the returned end pointer into a count of source characters, with -1 for null.
    EXPECT_EQ(e == nullptr ? -1 : int(e - c.source), c.taken);
}

// A blank at the end of a keyword takes nothing from the source: "PRINT X" gives 5, not 6. Skipped
// blanks inside do count: "PRINT  # 1" gives 5 + 2 + 1 = 8, and "Print   Using A$" gives 5 + 3 + 5
// = 13.
INSTANTIATE_TEST_SUITE_P(
    Modes, KeywordText,
    testing::Values(
        // Default: capitals only; blanks of the source skipped inside the keyword.
        MatchCase{"PRINT ", "PRINT X", false, 5}, MatchCase{"PRINT ", "P RINT X", false, 6},
        MatchCase{"PRINT ", "print X", false, -1}, MatchCase{"PRINT ", "PRINTX", false, 5},
        MatchCase{"GOTO ", "GO TO 10", false, 5},
        MatchCase{"PRINT USING ", "PRINTUSING", false, 10},
        MatchCase{"PRINT #", "PRINT  # 1", false, 8}, MatchCase{"LIST", "LIS", false, -1},
        MatchCase{"LET ", "LET", false, 3},
        // Space-dependent: any case; a keyword blank takes any run of blanks, also none.
        MatchCase{"PRINT ", "print x", true, 5}, MatchCase{"PRINT ", "P RINT", true, -1},
        MatchCase{"PRINT USING ", "Print   Using A$", true, 13},
        MatchCase{"PRINT USING ", "printusing", true, 10},
        MatchCase{"ON ERROR", "on  error", true, 9}, MatchCase{"OFF KEY #", "off key#", true, 8},
        MatchCase{"IS A", "is a", true, 4}));

TEST_F(KeywordTables, LongerFormsWinOverTheirPrefixes)
{
    struct Case {
        const char *source;
        std::uint32_t token;
    };
    // The rows set a keyword against others that begin alike, such as PRINT, PRINT USING and
    // PRINTER IS. Stopping at the first fit would return the short form and leave the rest as an
    // operand.
    std::vector<Case> cases{{"PRINT USING A$", 0x0515},
                            {"PRINTER IS 8", 0x04FF},
                            {"PRINT X", 0x051D},
                            {"ENDIF", 0x0ACE},
                            {"END", 0x035F},
                            {"COMMAND A$", 0x04BB},
                            {"COM A", 0x029D},
                            {"SUBEND", 0x0680},
                            {"ON KEY #1", 0x04C4},
                            {"ON X GOTO 10", 0x04CB},
                            {"MAT PRINT #1;A", 0xB415},
                            {"MAT PRINT A", 0xB41F},
                            {"REQUEST #1", 0xC819},
                            {"REQUEST X", 0x05B8}};
    // Again in the other order: a source whose first characters an earlier one shared (MAT
    // PRINT) matches by its own text.
    for (const bool reversed : {false, true}) {
        if (reversed)
            std::reverse(cases.begin(), cases.end());
        for (const Case &c : cases) {
            const char *end = nullptr;
            const t_PKEYWORD *kw =
                pkeywd_match(c.source, c.source + std::strlen(c.source), false, &end);
            EXPECT_EQ(kw->token, c.token) << c.source << (reversed ? " (again)" : "");
        }
    }
    for (const char *fn : {"TYPEOF$(A)", "OLDCV$(A)", "TYP(1)", "OLDCV(1)"}) {
        const char *end = nullptr;
        const t_SKEYWORD *sk = skeywd_match_function(fn, fn + std::strlen(fn), false, &end);
        ASSERT_NE(sk, nullptr);
        // The match must reach the parenthesis. If TYP won over TYPEOF$, the text taken would be
        // three characters long and the comparison would fail.
        EXPECT_EQ(std::string(fn, end), std::string(fn, std::strchr(fn, '('))) << fn;
    }
}

// ---- Refusals ---------------------------------------------------------------------------------

TEST_F(KeywordTables, RefusedFlagsPerMode)
{
    // The result is the set of flags that bar a keyword. In mode 2 it depends on the line number:
    // a numbered line is held to the same rule as mode 3, an unnumbered one to a different set.
    EXPECT_EQ(pkeywd_refused_flags(3, true), PK_COMMAND);
    EXPECT_EQ(pkeywd_refused_flags(3, false), PK_COMMAND);
    EXPECT_EQ(pkeywd_refused_flags(2, true), PK_COMMAND);
    EXPECT_EQ(pkeywd_refused_flags(2, false), PK_NO_IMMEDIATE | PK_PROGRAM_ONLY);
    EXPECT_EQ(pkeywd_refused_flags(1, false), PK_COMMAND | PK_PROGRAM_ONLY);
}

TEST_F(KeywordTables, RefusalMessagesNameTheKeywordWithoutTrailingBlanks)
{
    struct Case {
        std::uint32_t token;
        int mode;
        bool numbered;
        const char *message;
    };
    // An empty message means the keyword is accepted. RUN shows the effect of a line number in
    // mode 2: accepted without one, refused with one. The unsupported keyword gets its own
    // message, whatever the mode.
    for (const Case &c :
         {Case{0x05DA, 3, true, "RUN NOT ALLOWED HERE"}, Case{0x05DA, 2, false, ""},
          Case{0x05DA, 2, true, "RUN NOT ALLOWED HERE"},
          Case{0x0367, 2, false, "ENTER NOT ALLOWED HERE"},  // 0x90
          Case{0x02D0, 2, false, "DATA NOT ALLOWED HERE"},   // 0x98
          Case{0x02D0, 1, false, "DATA NOT ALLOWED HERE"}, Case{0x051D, 1, false, ""},
          Case{0xA436, 3, true, "OFF OUTPUT #: UNSUPPORTED KEYWORD"},
          Case{0xA436, 2, false, "OFF OUTPUT #: UNSUPPORTED KEYWORD"}})
        EXPECT_EQ(pkeywd_refusal(pkeywd_find(c.token), pkeywd_refused_flags(c.mode, c.numbered)),
                  c.message)
            << std::hex << c.token << " mode " << c.mode;
    // Secondary words have no mode flags, so their message is made from the text alone.
    EXPECT_EQ(keyword_unsupported("MSTAT"), "MSTAT: UNSUPPORTED KEYWORD");
}

}  // namespace
