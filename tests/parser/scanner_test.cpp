/*
 * Runs source lines through the scanner and compares what comes out: the terminals written as one
 * string, the words put in the compile buffer, and the debug trace. The scanner and the code
 * generator keep their state between calls, so a scan starts with cg_reset_line, then
 * scan_statement reads the line head, and scan_token delivers the rest. Some terminals need an
 * answer from the caller before the next token is read, and the harness gives it in place of the
 * grammar. Most cases are rows of a table fed to one parameterised test; the later tests look at
 * the buffer, limits and push-back directly.
 */
#include "scanner.h"

#include "cg_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// ---- Token-stream harness ---------------------------------------------------------------------
//
// Scans one line the way the grammar drives the scanner: after the statement terminal of DATA,
// IMAGE and the comment statements it switches to their text scans, after THEN it looks for a
// second statement, and it may select a context table. The result is the line head's result
// and the terminals with their values, or the error message and its column.

std::string hex(const std::uint8_t *bytes, int n)
{
    std::string s;
    char b[3];
    for (int i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02X", bytes[i]);
        s += b;
    }
    return s;
}

// Which member of the value is read depends on the terminal, so a terminal without a case here
// shows its name alone. String and free-text values are built from pointer and length, not as
// terminated strings, and the brackets make blanks at their ends visible.
std::string describe(int terminal, const ScanValue &v)
{
    std::string s = terminal_name(terminal);
    // The longest text is a colon, 8 hexadecimal digits of a 32-bit value and the terminator, 10
    // characters in all.
    char buf[16];
    switch (terminal) {
    case term::T_SYM: return s + ":" + v.name;
    case term::T_ICONST: return s + ":" + std::to_string(v.number);
    case term::T_CONST: return s + ":" + hex(v.packed, PACKED_CONST_BYTES);
    case term::T_STRING:
    case term::T_ANY: return s + ":[" + std::string(v.text, std::size_t(v.length)) + "]";
    case term::T_STMT:
    case term::T_SEC: std::snprintf(buf, sizeof buf, ":%04X", unsigned(v.token)); return s + buf;
    default:
        // R0 to R9 are tested as one continuous range of terminal numbers; these keywords carry a
        // token just as the statement ones do.
        if (terminal >= term::R0 && terminal <= term::R9) {
            std::snprintf(buf, sizeof buf, ":%04X", unsigned(v.token));
            return s + buf;
        }
        return s;
    }
}

// What the grammar does after a statement terminal.
void enter_statement(int terminal)
{
    if (terminal == term::Rxc74a)
        scan_free_text(SCAN_DATA_ITEMS);
    else if (terminal == term::Rxc687)
        scan_free_text(SCAN_FORMAT_TEXT);
    else if (terminal == term::Rxbd67)
        scan_comment();
}

// The defaults describe a program line scanned without space dependence and with no context table,
// so a table row names just what differs.
struct Line {
    int mode = SCAN_PROGRAM_LINE;
    bool space_dependent = false;
    int context = SCAN_NO_CONTEXT;
};

// Space-dependent scanning is a setting of the whole scanner: it is put back for the next test.
struct SpaceDependence {
    explicit SpaceDependence(bool on) { scan_set_space_dependent(on); }
    ~SpaceDependence() { scan_set_space_dependent(false); }
};

// The result begins with the line head's number: 0 for a blank line, 1 for a line number alone, 2
// for a numbered statement and 3 for text without a number. An error at the line head leaves no
// number in front, because the exception comes before the assignment; a later one follows the
// terminals already collected.
std::string scan(const std::string &text, Line how = {})
{
    cg_reset_line();
    // Being an object, it restores the setting on the early return below as well as at the end.
    const SpaceDependence space_dependence(how.space_dependent);
    std::string out;
    try {
        out = std::to_string(scan_statement(how.mode, text.data(), int(text.size())));
        if (out == "0" || out == "1")
            return out;
        // The table is chosen after the line head has been scanned and before the first token is
        // asked for.
        scan_set_context(how.context);
        int previous = 0;
        // The limit ends the loop if T_EOL never comes, so a faulty scan fails a comparison and
        // doesn't hang.
        for (int n = 0; n < 200; ++n) {
            ScanValue v;
            const int t = scan_token(&v);
            out += ' ';
            out += describe(t, v);
            // This has to happen before the next scan_token call: the items of DATA would
            // otherwise be read as ordinary numbers, symbols and strings. The same check covers
            // the statement after THEN, which brings a T_STMT of its own.
            if (previous == term::T_STMT)
                enter_statement(t);
            // Without this call a keyword after THEN would not be looked up as the start of a
            // statement.
            if (t == term::THEN)
                scan_second_statement();
            if (t == term::T_EOL)
                break;
            previous = t;
        }
    } catch (const CgLineError &) {
        out += std::string(out.empty() ? "" : " ") + "ERROR " + cg_error_message() + " @" +
               std::to_string(cg_error_column());
    }
    return out;
}

// Copies the whole compile buffer, so a comparison with a list also catches words too many or too
// few.
std::vector<std::uint32_t> code()
{
    std::vector<std::uint32_t> words;
    for (int i = 0; i < cg_code_size(); ++i)
        words.push_back(cg_code_at(i));
    return words;
}

struct StreamCase {
    const char *line;
    const char *expected;
    Line how = {};
};

// gtest finds this overload through the namespace of StreamCase and prints the source line in its
// messages; it would otherwise dump the bytes of the structure.
void PrintTo(const StreamCase &c, std::ostream *os)
{
    *os << "\"" << c.line << "\"";
}

class TokenStream : public testing::TestWithParam<StreamCase> {};

TEST_P(TokenStream, ScansAsExpected)
{
    EXPECT_EQ(scan(GetParam().line, GetParam().how), GetParam().expected);
}

// A command line accepts RUN when it has no line number. With a number the ordinary program line
// rules apply, so "10 RUN" is refused and "10 ENTER A" is accepted.
constexpr Line command{SCAN_COMMAND_LINE};
constexpr Line sd{SCAN_PROGRAM_LINE, true};

// Line numbers run from 1 to 32767, and blanks inside them are passed over. A name counts as a
// label when a colon follows it, but a colon inside a string or a trailing comment makes none. A
// statement without a keyword gets the token 06B4 of an implied LET. Error columns count from 0 in
// the source line: in "  10.5 PRINT" the number starts at 2, and "Start:" fails at 6, where its
// text ends.
INSTANTIATE_TEST_SUITE_P(
    LineHead, TokenStream,
    testing::Values(StreamCase{"10 PRINT X", "2 T_STMT:051D Rxc629 T_SYM:X T_EOL"},
                    StreamCase{"PRINT X", "3 T_STMT:051D Rxc629 T_SYM:X T_EOL"},
                    StreamCase{"", "0"}, StreamCase{"    ", "0"}, StreamCase{"10", "1"},
                    StreamCase{"1 0  ", "1"},
                    StreamCase{"32767 STOP", "2 T_STMT:065C Rx7ffb T_EOL"},
                    StreamCase{"0 PRINT", "ERROR IMPROPER LINE NUMBER @0"},
                    StreamCase{"40000 PRINT", "ERROR IMPROPER LINE NUMBER @0"},
                    StreamCase{"32768 PRINT", "ERROR IMPROPER LINE NUMBER @0"},
                    StreamCase{"  10.5 PRINT", "ERROR IMPROPER LINE NUMBER @2"},
                    StreamCase{"Start: GOTO Start", "3 T_STMT:03B3 Rxbcf1 T_SYM:Start T_EOL"},
                    StreamCase{"10 Start : GOTO 10", "2 T_STMT:03B3 Rxbcf1 T_ICONST:10 T_EOL"},
                    StreamCase{"Start:", "ERROR IMPROPER STATEMENT @6"},
                    StreamCase{"PRINT \"a:b\"", "3 T_STMT:051D Rxc629 T_STRING:[a:b] T_EOL"},
                    StreamCase{"Start=1 ! a:b", "3 T_STMT:06B4 Rx0d3e T_SYM:Start '=' "
                                                "T_ICONST:1 '!' T_EOL"},
                    StreamCase{"Abcdefghijklmnop: STOP", "ERROR SYMBOL TOO LONG @0"},
                    StreamCase{"10 X=1", "2 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_ICONST:1 T_EOL"},
                    StreamCase{"@X=1", "3 T_STMT:06B4 Rx0d3e '@' T_SYM:X '=' T_ICONST:1 T_EOL"},
                    StreamCase{"10 print 1", "ERROR IMPROPER CHARACTER @3"},
                    StreamCase{"10 \x01PRINT", "ERROR IMPROPER CHARACTER @3"},
                    StreamCase{"10 P RINT 1", "2 T_STMT:051D Rxc629 T_ICONST:1 T_EOL"},
                    StreamCase{"QUIT", "3 T_STMT:9F07 Rx7ffb T_EOL"},
                    // Refusals: commands in program lines, unsupported keywords.
                    StreamCase{"10 RUN", "ERROR RUN NOT ALLOWED HERE @3"},
                    StreamCase{"RUN", "ERROR RUN NOT ALLOWED HERE @0"},
                    StreamCase{"RUN", "3 T_STMT:05DA Rx0e18 T_EOL", command},
                    StreamCase{"10 RUN", "ERROR RUN NOT ALLOWED HERE @3", command},
                    StreamCase{"ENTER A", "ERROR ENTER NOT ALLOWED HERE @0", command},
                    StreamCase{"10 ENTER A", "2 T_STMT:0367 Rxc734 T_SYM:A T_EOL", command},
                    StreamCase{"RUN", "ERROR RUN NOT ALLOWED HERE @0", {SCAN_STATEMENT}},
                    StreamCase{"10 OFF OUTPUT #1", "ERROR OFF OUTPUT #: UNSUPPORTED KEYWORD @3"},
                    // Expression heads.
                    StreamCase{"A+1", "3 T_EXPR T_SYM:A '+' T_ICONST:1 T_EOL", {SCAN_EXPRESSION}},
                    StreamCase{
                        "A,B$", "3 T_XPVAR T_SYM:A ',' T_SYM:B '$' T_EOL", {SCAN_VARIABLE_LIST}},
                    StreamCase{"10 A", "3 T_EXPR T_ICONST:10 T_SYM:A T_EOL", {SCAN_EXPRESSION}}));

// Here blanks end words and letter case carries no meaning. A keyword must stand as a whole word,
// so "printx" and "order" stay symbols, and "p rint" is two of them. Symbols come out with one
// leading capital: "TotalSum" is Totalsum here, where the default mode reads Total and Sum. FN is
// the exception, as it is split off the name joined to it, though "fnend" is still recognised as a
// statement.
INSTANTIATE_TEST_SUITE_P(
    SpaceDependent, TokenStream,
    testing::Values(
        StreamCase{"10 print x", "2 T_STMT:051D Rxc629 T_SYM:X T_EOL", sd},
        StreamCase{"10 printx=1", "2 T_STMT:06B4 Rx0d3e T_SYM:Printx '=' T_ICONST:1 T_EOL", sd},
        StreamCase{"10 PRINT X", "2 T_STMT:051D Rxc629 T_SYM:X T_EOL", sd},
        StreamCase{"10 p rint x", "2 T_STMT:06B4 Rx0d3e T_SYM:P T_SYM:Rint T_SYM:X T_EOL", sd},
        StreamCase{"x=order or b", "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_SYM:Order OR T_SYM:B T_EOL",
                   sd},
        StreamCase{"x=a or b", "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_SYM:A OR T_SYM:B T_EOL", sd},
        StreamCase{"x=sin(y)+sinh",
                   "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_SEC:B037 Rnn_ '(' T_SYM:Y ')' "
                   "'+' T_SYM:Sinh T_EOL",
                   sd},
        StreamCase{"x=fnabc(1)",
                   "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_SEC:071A Rfn T_SYM:Abc '(' "
                   "T_ICONST:1 ')' T_EOL",
                   sd},
        StreamCase{"TotalSum=1", "3 T_STMT:06B4 Rx0d3e T_SYM:Totalsum '=' T_ICONST:1 T_EOL", sd},
        StreamCase{"Tot al=1", "3 T_STMT:06B4 Rx0d3e T_SYM:Tot T_SYM:Al '=' T_ICONST:1 T_EOL", sd},
        StreamCase{"for i=1 to n", "3 T_STMT:0397 Rx1290 T_SYM:I '=' T_ICONST:1 TO T_SYM:N T_EOL",
                   sd},
        StreamCase{"x=a tot", "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_SYM:A T_SYM:Tot T_EOL", sd},
        StreamCase{"fnend", "3 T_STMT:0390 Rx7ffb T_EOL", sd}));

// Whole numbers up to 32767 are T_ICONST, and leading zeros don't matter; larger ones and those
// with a point or exponent are packed. In these rows the packed bytes after the first are pairs of
// decimal digits: 32768 gives 03 1B 44, that is 3, 27, 68. The 13 digits of 1234567890125 end in
// 01 1E, 1 and 30, because the last one rounds up into the twelfth. An E without digits is left
// over as a symbol. A symbol may have 15 characters, and blanks inside it don't count.
INSTANTIATE_TEST_SUITE_P(
    Values, TokenStream,
    testing::Values(
        StreamCase{"X=32767", "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_ICONST:32767 T_EOL"},
        StreamCase{"X=32768", "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_CONST:C3031B4400000000 T_EOL"},
        StreamCase{"X=000032767", "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_ICONST:32767 T_EOL"},
        StreamCase{"X=1 000", "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_ICONST:1000 T_EOL"},
        StreamCase{"X=1E5", "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_CONST:C30A000000000000 T_EOL"},
        StreamCase{"X=1 . 5", "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_CONST:C101320000000000 T_EOL"},
        StreamCase{"X=.5", "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_CONST:C032000000000000 T_EOL"},
        StreamCase{"X=1.", "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_CONST:C101000000000000 T_EOL"},
        StreamCase{"X=2E",
                   "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_CONST:C102000000000000 T_SYM:E T_EOL"},
        StreamCase{"X=1e-2", "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_CONST:C001000000000000 T_EOL"},
        StreamCase{"X=A.B", "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_SYM:A '.' T_SYM:B T_EOL"},
        // Twelve significant digits: the thirteenth rounds.
        StreamCase{"X=1234567890125",
                   "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_CONST:C701172D4359011E T_EOL"},
        StreamCase{"X=1E200", "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' ERROR IMPROPER NUMBER @2"},
        StreamCase{"X=1E-200", "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' ERROR IMPROPER NUMBER @2"},
        StreamCase{"X=1E1000", "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' ERROR IMPROPER NUMBER @2"},
        // Symbols.
        StreamCase{"Total_sum=1", "3 T_STMT:06B4 Rx0d3e T_SYM:Total_sum '=' T_ICONST:1 T_EOL"},
        StreamCase{"TotalSum=1", "3 T_STMT:06B4 Rx0d3e T_SYM:Total T_SYM:Sum '=' T_ICONST:1 T_EOL"},
        StreamCase{"Tot al=1", "3 T_STMT:06B4 Rx0d3e T_SYM:Total '=' T_ICONST:1 T_EOL"},
        StreamCase{"X=Abcdefghijklmno",
                   "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_SYM:Abcdefghijklmno T_EOL"},
        StreamCase{"X=Abcdefghijklmnop",
                   "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' ERROR SYMBOL TOO LONG @2"},
        StreamCase{"X=A bcdefghijklmno p",
                   "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' ERROR SYMBOL TOO LONG @2"},
        StreamCase{"X=a", "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' ERROR IMPROPER CHARACTER @2"},
        // Strings.
        StreamCase{"PRINT \"a,b!\";\"\"",
                   "3 T_STMT:051D Rxc629 T_STRING:[a,b!] ';' T_STRING:[] T_EOL"},
        StreamCase{"PRINT \"abc", "3 T_STMT:051D Rxc629 ERROR MISSING QUOTE @6"},
        // Operators and words.
        StreamCase{"X=A>=B> =C**D",
                   "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_SYM:A GE T_SYM:B GE T_SYM:C "
                   "'^' T_SYM:D T_EOL"},
        StreamCase{"X=A<>B<=C<D#E",
                   "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_SYM:A NE T_SYM:B LE T_SYM:C "
                   "LT T_SYM:D '#' T_SYM:E T_EOL"},
        // A blank inside an operator: passed over in the default mode, a break in the other.
        StreamCase{"X=A* *B< >C", "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_SYM:A '^' T_SYM:B NE "
                                  "T_SYM:C T_EOL"},
        StreamCase{"x=a* *b> =c",
                   "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_SYM:A '*' '*' T_SYM:B GT '=' T_SYM:C T_EOL",
                   sd},
        StreamCase{"X=NOT A EXOR B DIV C MOD D",
                   "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' NOT T_SYM:A EXOR "
                   "T_SYM:B DIV T_SYM:C MOD T_SYM:D T_EOL"},
        StreamCase{"FOR I=1 TO 10 STEP 2", "3 T_STMT:0397 Rx1290 T_SYM:I '=' T_ICONST:1 TO "
                                           "T_ICONST:10 STEP T_ICONST:2 T_EOL"},
        StreamCase{"SUB P(INTEGER A,B AS C)",
                   "3 T_STMT:0690 Rx1338 T_SYM:P '(' INTEGER T_SYM:A ',' "
                   "T_SYM:B AS T_SYM:C ')' T_EOL"},
        StreamCase{"X=S IS A T", "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_SYM:S IS_A T_SYM:T T_EOL"},
        StreamCase{"X=LEN(A$)+PI", "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_SEC:075A Rns_ '(' T_SYM:A "
                                   "'$' ')' '+' T_SEC:07AE Rn__ T_EOL"},
        StreamCase{"X=FNA(1)", "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_SEC:071A Rfn T_SYM:A '(' "
                               "T_ICONST:1 ')' T_EOL"},
        StreamCase{"X=MSTAT(1)",
                   "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' ERROR MSTAT: UNSUPPORTED KEYWORD @2"},
        StreamCase{"X=LANGID",
                   "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' ERROR LANGID: UNSUPPORTED KEYWORD @2"},
        StreamCase{"X=A{", "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_SYM:A '{' T_EOL"},
        StreamCase{"X=A\xC1",
                   "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_SYM:A ERROR IMPROPER CHARACTER @3"},
        // Trailing comments.
        StreamCase{"PRINT X ! note  ", "3 T_STMT:051D Rxc629 T_SYM:X '!' T_EOL"},
        StreamCase{"PRINT X!", "3 T_STMT:051D Rxc629 T_SYM:X '!' T_EOL"}));

// WIDTH is a keyword while its context table is selected; without it the default mode makes a
// symbol of each capital letter. DATA items keep their quotes and lose the blanks around them. In
// IMAGE text a repeat count, X and quoted text give no terminal, so "3a,2X" yields 'A' and a
// comma, while a number standing alone does give one. After THEN an assignment brings no T_STMT,
// and DATA and RUN are refused at column 10, where the second statement starts.
INSTANTIATE_TEST_SUITE_P(
    GrammarDriven, TokenStream,
    testing::Values(
        // Context tables set by the grammar.
        StreamCase{"PRINTER IS 8,WIDTH(80)",
                   "3 T_STMT:04FF Rxc7ea T_ICONST:8 ',' R1:095E '(' "
                   "T_ICONST:80 ')' T_EOL",
                   {SCAN_PROGRAM_LINE, false, SK_PRINTER_IS}},
        StreamCase{"PRINTER IS 8,WIDTH(80)", "3 T_STMT:04FF Rxc7ea T_ICONST:8 ',' T_SYM:W T_SYM:I "
                                             "T_SYM:D T_SYM:T T_SYM:H '(' T_ICONST:80 ')' T_EOL"},
        StreamCase{"ASSIGN #1 TO \"F\";UPDATE,EXCLUSIVE",
                   "3 T_STMT:0230 Rxe5e0 T_ICONST:1 TO "
                   "T_STRING:[F] ';' R2:0A91 ',' R2:0A9A T_EOL",
                   {SCAN_PROGRAM_LINE, false, SK_OPEN_MODES}},
        // Free text: DATA items and IMAGE format text.
        StreamCase{"DATA 1, \"a,b!\" , x y ! c",
                   "3 T_STMT:02D0 Rxc74a T_ANY:[1] ',' T_ANY:[\"a,b!\"] ',' "
                   "T_ANY:[x y] '!' T_EOL"},
        StreamCase{"DATA 1,\"a", "3 T_STMT:02D0 Rxc74a ERROR MISSING QUOTE @7"},
        StreamCase{"IMAGE 3a,2X,DDD.DD,\"lit\",k",
                   "3 T_STMT:03C8 Rxc687 'A' ',' ',' 'D' 'D' 'D' '.' "
                   "'D' 'D' ',' ',' 'K' T_EOL"},
        StreamCase{"IMAGE 5,2(3D)", "3 T_STMT:03C8 Rxc687 T_ICONST:5 ',' '(' 'D' ')' T_EOL"},
        StreamCase{"IMAGE \"ab", "3 T_STMT:03C8 Rxc687 ERROR MISSING QUOTE @6"},
        StreamCase{"IMAGE A\x80", "3 T_STMT:03C8 Rxc687 'A' ERROR IMPROPER CHARACTER @7"},
        // Comment statements.
        StreamCase{"10 REM  hello  ", "2 T_STMT:059F Rxbd67 T_EOL"},
        StreamCase{"10 !hello", "2 T_STMT:0227 Rxbd67 T_EOL"},
        // The statement after THEN.
        StreamCase{"IF X THEN PRINT 1", "3 T_STMT:03C0 Rx0ba8 T_SYM:X THEN T_STMT:051D Rxc629 "
                                        "T_ICONST:1 T_EOL"},
        StreamCase{"IF X THEN 100", "3 T_STMT:03C0 Rx0ba8 T_SYM:X THEN T_ICONST:100 T_EOL"},
        StreamCase{"IF X THEN Y=1",
                   "3 T_STMT:03C0 Rx0ba8 T_SYM:X THEN T_SYM:Y '=' T_ICONST:1 T_EOL"},
        StreamCase{"IF X THEN", "3 T_STMT:03C0 Rx0ba8 T_SYM:X THEN T_EOL"},
        StreamCase{"IF X THEN ! c", "3 T_STMT:03C0 Rx0ba8 T_SYM:X THEN '!' T_EOL"},
        StreamCase{"IF X THEN DATA 1",
                   "3 T_STMT:03C0 Rx0ba8 T_SYM:X THEN ERROR DATA NOT ALLOWED HERE @10"},
        StreamCase{"IF X THEN RUN",
                   "3 T_STMT:03C0 Rx0ba8 T_SYM:X THEN ERROR RUN NOT ALLOWED HERE @10"},
        StreamCase{"IF X THEN OFF BREAK #1",
                   "3 T_STMT:03C0 Rx0ba8 T_SYM:X THEN ERROR OFF BREAK #: UNSUPPORTED KEYWORD @10"},
        StreamCase{"if x then printx=1",
                   "3 T_STMT:03C0 Rx0ba8 T_SYM:X THEN T_SYM:Printx '=' "
                   "T_ICONST:1 T_EOL",
                   sd}));

// ---- Line head and trailing texts in the compile buffer ---------------------------------------

TEST(ScannerHead, EmitsLineNumberColumnLabelAndToken)
{
    struct Case {
        const char *line;
        std::vector<std::uint32_t> words;
    };
    // The words are the line number (0 if there is none), the statement's column counted from 1 in
    // the high byte, a label if present, and the token. PRINT in "10 PRINT X" is the fourth
    // character, hence 0x0400. QUIT takes two words, and a line number alone leaves a single one.
    for (const Case &c : {Case{"10 PRINT X", {10, 0x0400, 0x051D}}, Case{"10", {10}},
                          Case{"   PRINT", {0, 0x0400, 0x051D}}, Case{"X=1", {0, 0x0100, 0x06B4}},
                          Case{"20 QUIT", {20, 0x0400, 0x0932, 0x9F07}},
                          Case{"Start: GOTO Start", {0, 0x0800, CG_TMPSYM | 0, 0x03B3}}}) {
        // The scan is run for what it leaves in the buffer; its text is never empty, whatever the
        // line.
        EXPECT_NE(scan(c.line), "") << c.line;
        EXPECT_EQ(code(), c.words) << c.line;
    }
    const std::string labelled = "Start: GOTO 10";
    scan(labelled);
    // ASSERT stops the test here if there is no entry, since the lines below read entry 0.
    ASSERT_EQ(cg_tmpsym_count(), 1);
    EXPECT_EQ(cg_tmpsym(0).type, SYM_LABEL);
    EXPECT_EQ(cg_tmpsym(0).subtype, CG_LABEL_NAMED);
    EXPECT_STREQ(reinterpret_cast<const char *>(cg_tmpsym(0).data), "Start");
}

TEST(ScannerHead, ColumnStopsAt255)
{
    // PRINT is character 303 of this line, which doesn't fit the one byte kept for the column, so
    // 0xFF is stored.
    const std::string line = "10" + std::string(300, ' ') + "PRINT";
    scan(line);
    EXPECT_EQ(code(), (std::vector<std::uint32_t>{10, 0xFF00, 0x051D}));
}

// Gives just the words the call adds. The line head's words are already in the buffer and are
// skipped by the count taken beforehand.
std::vector<std::uint32_t> emitted(void (*emit)())
{
    const int before = cg_code_size();
    emit();
    std::vector<std::uint32_t> all = code();
    return {all.begin() + before, all.end()};
}

TEST(ScannerTexts, TrailingCommentGoesToTheCodeGeneratorWithItsColumn)
{
    const std::string line = "10 PRINT X ! note  ";  // the texts stay in the source line
    scan(line);
    // The low byte of the first word is the length, 6 for "! note" without its trailing blanks.
    // The characters follow two to a word, and the last word is the column counted from 1: the "!"
    // is character 12.
    EXPECT_EQ(emitted(cg_emit_comment),
              (std::vector<std::uint32_t>{0xFF06, 0x2120, 0x6E6F, 0x7465, 12}));
}

TEST(ScannerTexts, CommentStatementTextStartsAfterItsBlanks)
{
    const std::string line = "10 REM  hello  ";
    scan(line);
    // For REM the text is what follows the keyword and its blanks, so "hello" starts at column 9.
    // Its odd length leaves the low byte of the last character word zero.
    EXPECT_EQ(emitted(cg_emit_comment),
              (std::vector<std::uint32_t>{0xFF05, 0x6865, 0x6C6C, 0x6F00, 9}));
}

TEST(ScannerTexts, FreeTextEndsBeforeATrailingComment)
{
    const std::string line = "DATA 1,\"a!\"  ! c";
    scan(line);
    // The "!" inside the quotes belongs to the item. The text is the 6 characters from the 1 to
    // the closing quote, starting at column 6, and the blanks before the comment are dropped.
    EXPECT_EQ(emitted(cg_emit_free_text),
              (std::vector<std::uint32_t>{0xFF06, 0x312C, 0x2261, 0x2122, 6}));
    EXPECT_EQ(emitted(cg_emit_comment), (std::vector<std::uint32_t>{0xFF03, 0x2120, 0x6300, 14}));
}

TEST(ScannerTexts, TextLimits)
{
    // With its "!" this comment has 256 characters, one more than the length byte can hold; the
    // next case, with 254 letters, has 255 and passes.
    const std::string long_comment = "X=1 !" + std::string(255, 'c');
    EXPECT_EQ(scan(long_comment),
              "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_ICONST:1 ERROR COMMENT TOO LONG @4");
    EXPECT_EQ(scan("X=1 !" + std::string(254, 'c')),
              "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_ICONST:1 '!' T_EOL");
    // The limit also holds for where a comment starts: this "!" is character 256 and is refused,
    // while in the next case it is character 255.
    const std::string far_comment = "X=1" + std::string(252, ' ') + "!";
    EXPECT_EQ(scan(far_comment),
              "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_ICONST:1 ERROR BAD COMMENT POSITION @255");
    EXPECT_EQ(scan("X=1" + std::string(251, ' ') + "!"),
              "3 T_STMT:06B4 Rx0d3e T_SYM:X '=' T_ICONST:1 '!' T_EOL");
    EXPECT_EQ(scan("DATA " + std::string(256, '1')),
              "3 T_STMT:02D0 Rxc74a ERROR STRING CONSTANT TOO LONG @5");
}

// ---- Debug trace ------------------------------------------------------------------------------

TEST(ScannerTrace, ShowsKeywordMatchesAndTokens)
{
    struct Case {
        const char *line;
        const char *trace;
    };
    // The trace is a setting of the whole program and stays on until it is switched off below. The
    // checks in between are EXPECT ones, so a mismatch doesn't return before that.
    cg_set_trace(true);
    for (const Case &c :
         {Case{"10 QUIT", "Primary token = <DROM #7> 9f07 QUIT\n"},
          Case{"X=SIN(1.5)+\"ab\" ! c",
               "Primary token = 06b4 (IMPLIED LET)\nsymbol: 'X'\nchar: '='\n"
               "Secondary token = <DROM #12> b037 SIN\nchar: '('\nconst: 1.5\nchar: ')'\n"
               "op: +\nstring: (2) 'ab'\ncomment: '! c'\n"},
          Case{"FOR I=1 TO 9", "Primary token = 0397 FOR \nsymbol: 'I'\nchar: '='\niconst: 1\n"
                               "delim: TO\niconst: 9\n"},
          Case{"DATA 1,\"a\"", "Primary token = 02d0 DATA \nany: (1) '1'\nany: (3) '\"a\"'\n"}}) {
        // Capturing per line keeps the output of one case out of the next. The expected texts have
        // no entry for the line number, show an implied LET under its own label, and give strings
        // and DATA items with their length.
        testing::internal::CaptureStdout();
        scan(c.line);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.trace) << c.line;
    }
    cg_set_trace(false);
}

// ---- Push-back and limits -----------------------------------------------------------------------

TEST(ScannerPushBack, ReturnsPushedTokensLastFirstAndOverflowsAtTen)
{
    // The calls are made directly and not through scan(), which would read the line to its end
    // before anything could be pushed.
    cg_reset_line();
    const std::string line = "STOP";
    scan_statement(SCAN_PROGRAM_LINE, line.data(), int(line.size()));
    ScanValue v;
    // Pushed before the first token is read, T_MAIN comes out ahead of it, and the statement's own
    // terminals then follow without loss.
    scan_push(term::T_MAIN);
    EXPECT_EQ(scan_token(&v), term::T_MAIN);
    EXPECT_EQ(scan_token(&v), term::T_STMT);
    EXPECT_EQ(v.token, 0x065Cu);
    EXPECT_EQ(scan_token(&v), term::Rx7ffb);
    EXPECT_EQ(scan_token(&v), term::T_EOL);
    // No pushed token is waiting at this point, so exactly SCAN_PUSHBACK_DEPTH pushes fit and the
    // next one must throw.
    for (int i = 0; i < SCAN_PUSHBACK_DEPTH; ++i)
        scan_push(term::T_SUB);
    try {
        scan_push(term::T_SUB);
        // Reached if the push returns normally, which makes a missing exception a failure.
        FAIL() << "no overflow";
    } catch (const CgLineError &) {
        EXPECT_STREQ(cg_error_message(), "PB-Stack overflow");
    }
}

TEST(ScannerLimits, PresetsTheMessageOfAFailureWithoutReport)
{
    // This line scans without an error, yet a message is present afterwards. The message alone is
    // therefore no sign of failure; the column of -1 shows that no position was reported.
    scan("10 PRINT");
    EXPECT_STREQ(cg_error_message(), "PARSER STACK OVERFLOW");
    EXPECT_EQ(cg_error_column(), -1);
}

TEST(ScannerLimits, LongLinesAndEveryByteScanWithoutHarm)
{
    const std::string wide(510, 'X');
    // The expected 30 characters end at the opening quote of '='. The many symbols after it aren't
    // compared, and scan() stops after 200 terminals anyway.
    EXPECT_EQ(scan("X=" + wide.substr(0, 508)).substr(0, 30), "3 T_STMT:06B4 Rx0d3e T_SYM:X '");
    std::string bytes;
    // Zero is left out; the other 255 byte values appear once, in rising order.
    for (int c = 1; c < 256; ++c)
        bytes += char(c);
    // The bare bytes must give an error in each of the four modes. After DATA and IMAGE the
    // outcome is left open, and the check is that the scan comes to an end.
    for (Line how : {Line{}, sd, command, Line{SCAN_EXPRESSION}}) {
        EXPECT_NE(scan(bytes, how).find("ERROR"), std::string::npos);
        EXPECT_NE(scan("DATA " + bytes, how), "");
        EXPECT_NE(scan("IMAGE " + bytes, how), "");
    }
}

}  // namespace
