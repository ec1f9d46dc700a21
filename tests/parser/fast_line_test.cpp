// The hand-written parser of the common forms against the grammar: every line compiles to
// the same words, symbols, error message and column either way, and the forms it is meant
// for do take it.
#include "compile_fixture.h"

#include "fast_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// inner wrapped times in open ... close.
std::string nested(const std::string &open, const std::string &inner, const std::string &close,
                   int times)
{
    // The text grows from the inside out: nested("B(", "1", ")", 2) goes from 1 to B(1) to
    // B(B(1)). Openers and closers stay balanced at whatever depth, so a long line differs from a
    // short one in depth alone. With times at zero, inner comes back unchanged.
    std::string text = inner;
    for (int i = 0; i < times; ++i)
        text = open + text + close;
    return text;
}

// Lines of the common forms and their near misses: every operator on numbers and strings,
// binding and grouping, unary operators, chained assignments, elements, substrings, built-in
// functions of every signature and FN calls, the forms the hand-written parser leaves alone,
// and errors of the scanner, the grammar and the code generator at various places.
const std::vector<std::string> differential_lines = {
    "10 A=1",
    "20 A=B+C*D-E/2",
    "30 A=B OR C EXOR D AND E",
    "40 A=B>C AND C>=D OR D<E AND E<=F",
    "50 A=B=C",
    "60 A=(B=C)",
    "70 A=B+C=D",
    "80 A=-B^2+-C*+D",
    "90 A=2^-3^2",
    "100 A=NOT B=C",
    "110 A=B DIV C MOD D",
    "120 A=B#C+(D<>E)",
    "130 A=B**C",
    "140 A=1.05*B+.25E3-12.5",
    "150 A$=B$&\" \"&C$",
    "160 A$=B$+C$",
    "170 A=B$<C$",
    "180 A=B$=C$",
    "190 A$=B$=C$",
    "200 A$=B",
    "210 A=B$",
    "220 A=B$&C$",
    "230 A=B-C$",
    "240 LET A=B",
    "250 LET A$=\"X\"",
    "260 A(1)=2",
    "270 A=B(1)+C",
    "280 A=B$(1)",
    "290 A$=B$[1,2]",
    "300 A=S.M",
    "310 A=ABS(B)",
    "320 A=FNX(1)",
    "330 A=B ! note",
    "340 A=B !",
    "350 IF A>1 THEN B=B+1",
    "360 IF A<B AND C>=0 THEN GOSUB 10",
    "370 IF A THEN 100",
    "380 IF A THEN Lab",
    "390 IF A THEN",
    "400 IF A THEN ! open",
    "410 IF A$=\"X\" THEN B$=C$",
    "420 IF A THEN B=C=D",
    "430 IF A THEN IF B THEN GOTO 10",
    "440 IF A THEN LET B=1",
    "450 IF A THEN PRINT B",
    "460 IF A$ THEN 10",
    "470 IF A THEN B(1)=2",
    "480 FOR I=1 TO 10",
    "490 FOR I=A+B TO C*2 STEP -1",
    "500 FOR I=A=B TO 2",
    "510 FOR I$=1 TO 2",
    "520 FOR I=1",
    "530 NEXT I",
    "540 NEXT I$",
    "550 NEXT",
    "560 GOTO 10",
    "570 GOSUB Lab",
    "580 GOTO 0",
    "590 GOTO 40000",
    "600 GOSUB 10 20",
    "Lab: A=1",
    "A=A+1",
    "610 A=",
    "620 A=B+",
    "630 A=(B",
    "640 A=B)",
    "650 A=B C",
    "660 A=\"X",
    "670 A=B@",
    "680 =1",
    "690 A=B+C+D+E+F+G+H+I+J+K+L+M+N+O+P+Q+R+S+T+U+V+W+X+Y+Z+A+B+C+D+E+F+G+H+I+J+K+L+M+N+O+P",
    "700 A=((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((B))))))))))))"
    "))))))))))))))))))))))))))))))))))))))))))))))))))))))))))",
    "710 A$=\"" + std::string(300, 'x') + "\"",
    "720 A=1 ! " + std::string(300, 'c'),
    "730 A=B1+B2+B3+B4+B5+B6+B7+B8+B9+C1+C2+C3+C4+C5+C6+C7+C8+C9+D1+D2+D3+D4+D5+D6+D7+D8+D9+E1",
    "740 A$=\"" + std::string(240, 'x') + "\"&\"" + std::string(240, 'y') + "\"",
    "750 PRINT \"Total:\";A,\"Count:\";B;\"x\"",
    "760 PRINT",
    "770 PRINT ,,A;,B,",
    "780 PRINT A;;B",
    "790 PRINT ;A",
    "800 PRINT A B",
    "810 PRINT A$=B$,-C",
    "820 PRINT TAB(5);A",
    "830 PRINT A(*)",
    "840 DISP A+1 ! shown",
    "850 CALL P",
    "860 CALL P(A,B$,\"x\",1,A+B)",
    "870 CALL P((A),B)",
    "880 CALL P(A(*))",
    "890 CALL P(#1)",
    "900 CALL P(A,)",
    "910 CALL P(A",
    "920 DIM A(10),B(-2,3)",
    "930 DIM A(1:5)",
    "940 DIM A$(10)",
    "950 DIM A(N)",
    "960 DIM A(10",
    "970 SUB Q(N)",
    "980 DIM A(N+1,2),B(3)",
    "990 DIM A(1:N)",
    "1000 DIM C$(N)[20]",
    "1010 PRINT TAB(N)",
    "1020 SUBEND",
    // Elements and substrings, as operands and as targets.
    "1030 A(1,2)=B(C+1,D(2))-E(F(G(3)))",
    "1040 A$(1)=B$(2)[3]",
    "1050 A$(1)[2,3]=B$",
    "1060 A$[1;2]=\"X\"",
    "1070 A$[2]=B$[1,N]&C$(1)[2;3]",
    "1080 A=B(1)=C",
    "1090 A(1)=B(2)=C",
    "1100 A$=B$[1]=C$",
    "1110 A$=B$(1)=C$",
    "1120 A$[1]=B$=C$",
    "1130 A=B(1",
    "1140 A=B(1,)",
    "1150 A=B()",
    "1160 A=B(\"X\")",
    "1170 A=B(A$=\"X\",C$<D$)",
    "1180 A$=B$[1",
    "1190 A$=B$[1,2,3]",
    "1200 A$=B$[\"X\"]",
    "1210 A$=B$[1,\"X\"]",
    "1220 A=B$(1)",
    "1230 A=B$[1]",
    "1240 A(1)$=B$",
    "1250 A$(1)[2]=B$(1)[2]+C$[3](1)",
    "1260 A$[1]=B$(1)(2)",
    "1270 A(B$)=1",
    "1280 A(1)=B$",
    "1290 A(1)",
    "1300 A(1)=",
    "1310 A=B(1)[2]",
    "1320 A=B.C(1)",
    "1330 A=(B IS A Point)",
    "1340 A=B(*)",
    "1350 A=" + std::string(70, 'B'),
    // Built-in functions of every signature, and FN calls.
    "1360 A=ABS(B-C)+SQR(7)+PI",
    "1370 A=PI(1)",
    "1380 A=ABS(B,C)",
    "1390 A=ABS(B$)",
    "1400 A=ABS B",
    "1410 A=ABS(",
    "1420 A=MAX(1,B(2),ABS(C))",
    "1430 A=MAX()",
    "1440 A=MAX(1,)",
    "1450 A=MAX(A$)",
    "1460 A=LEN(A$)+POS(A$,\"X\")",
    "1470 A=POS(A$)",
    "1480 A=POS(A$,1)",
    "1490 A$=CHR$(65)&TRIM$(B$)&RPT$(\"X\",3)&ERRM$&VAL$(A)",
    "1500 A$=DATE$&DATE$(B$)&DATE$ (C$[1])",
    "1510 A$=DATE$(1)",
    "1520 A$=DATE$(",
    "1530 A=VAL$(A)",
    "1540 A$=CHR$(B$)",
    "1550 A$=RPT$(\"X\")",
    "1560 A=SUM(C)+SUM(D$)",
    "1570 A$=TYPEOF$(S)",
    "1580 A=LEN(DBEXPLAIN$(A(*)))",
    "1590 A=FNA(1)+FNA+FNA(B,C$,1+2,D(1),E$[2])",
    "1600 A$=FNB$&FNB$(A$)&FNB$(\"X\",2)",
    "1610 A=FNB$",
    "1620 A$=FNA",
    "1630 A=FNA((B))",
    "1640 A=FNA(B(*))",
    "1650 A=FNA(#1)",
    "1660 A=FNA(STRUCT S)",
    "1670 A=FN",
    "1680 A=FNA(",
    "1690 A=FNA(1",
    "1700 A=FNA(1,)",
    "1710 A=FNA(1)=B",
    "1720 A=ABS(B)=C",
    "1730 A=ABS(B(1))=C(1)",
    "1740 A=" + nested("ABS(", "B", ")", 70),
    "1750 A=" + nested("B(", "1", ")", 70),
    "1760 A$=" + nested("B$[1,LEN(", "B$", ")]", 40),
    // The statements made of them.
    "1770 IF ABS(A)>1 AND B(2)<7 THEN C=C+1",
    "1780 IF A(1) THEN B(1)=2",
    "1790 IF A$[1,2]=\"X\" THEN B$=C$(1)",
    "1800 FOR I=ABS(A) TO B(2) STEP FNS(1)",
    "1810 FOR I(1)=1 TO 2",
    "1820 PRINT ABS(A);B(1),C$[2];FNA(1);DATE$",
    "1830 PRINT TAB(5);ABS(A)",
    "1840 CALL P(A(1),B$[2],C$(1)[2;3],ABS(D),FNA(1))",
    "1850 CALL P(A(1)",
    "1860 DIM A(ABS(1))",
    "1870 SUB R(N)",
    "1880 DIM A(ABS(N),B(1))",
    "1890 SUBEND",
    // Files.
    "1900 PRINT #1",
    "1910 PRINT #1,2;A,B",
    "1920 PRINT #1,2,3;A END",
    "1930 PRINT #1,2,3,4;A",
    "1940 PRINT #1;",
    "1950 PRINT #1;A;B$,C(1);ABS(D),, END",
    "1960 PRINT #1;A END B",
    "1970 PRINT #1 A",
    "1980 PRINT #A$;B",
    "1990 PRINT #1;TAB(2);A(*)",
    "2000 PRINT #1;END",
    "2010 PRINT A END",
    "2020 READ #1",
    "2030 READ #1,2;A,B$,C(1),D$[2],E$(1)[2,3]",
    "2040 READ #1;A+B",
    "2050 READ #1;A,",
    "2060 READ #1;A(*),STRUCT S,S.M",
    "2070 READ #1;1",
    "2080 READ #1;A B",
    "2090 READ #1,2,3,4;A",
    "2100 READ #1 A",
    "2110 READ #1;A$=B$",
    // SELECT, CASE and statements of a keyword alone.
    "2120 SELECT A+B(1)",
    "2130 SELECT A$[1,2]",
    "2140 SELECT",
    "2150 SELECT A B",
    "2160 SELECT A$=B$",
    "2170 CASE 1,2",
    "2180 CASE -1 TO 5,>-3,<7",
    "2190 CASE >5 TO 6",
    "2200 CASE \"A\" TO \"C\",>\"X\",<\"B\",\"D\"",
    "2210 CASE 1,\"A\"",
    "2220 CASE \"A\",1",
    "2230 CASE 1 TO",
    "2240 CASE 1 TO \"A\"",
    "2250 CASE \"A\" TO 1",
    "2260 CASE >\"A\" TO \"B\"",
    "2270 CASE",
    "2280 CASE A",
    "2290 CASE 1.5",
    "2300 CASE 40000",
    "2310 CASE -\"A\"",
    "2320 CASE >",
    "2330 CASE 1,",
    "2340 CASE ELSE",
    "2350 CASE ELSE 1",
    "2360 END SELECT ! done",
    "2370 END SELECT X",
    "2380 BEEP",
    "2390 IF A THEN BEEP",
    "2400 IF A THEN SELECT B",
    "2410 ASSIGN #1 TO *",
    "2420 ASSIGN #1 TO \"F\"",
    "2430 ASSIGN #A+1 TO B$&\".dat\",S,\"P\"",
    "2440 ASSIGN #1 TO \"F\",S(2)",
    "2450 ASSIGN #1 TO \"F\",\"P\"",
    "2460 ASSIGN #1 TO \"F\",S$",
    "2470 ASSIGN #1 TO \"F\",S.M",
    "2480 ASSIGN #1 TO \"F\",S,\"P\";UPDATE,BUFFERED",
    "2490 ASSIGN #1 TO \"F\";EXCLUSIVE",
    "2500 ASSIGN #1 TO \"F\",S,P",
    "2510 ASSIGN #1 TO 5",
    "2520 ASSIGN #1 \"F\"",
    "2530 ASSIGN #1 TO * X",
    "2540 ASSIGN #1 TO",
    // MAT.
    "2550 MAT A=B ! copy",
    "2560 MAT A=B.C",
    "2570 MAT A=B*C",
    "2580 MAT A=B*(2)",
    "2590 MAT A=B<=(C+1)",
    "2600 MAT A=B.(2)",
    "2610 MAT A=(2).B",
    "2620 MAT A=(2)+",
    "2630 MAT A=(A$)",
    "2640 MAT A=ZER(3)",
    "2650 MAT A=IDN(1:3,0:N)",
    "2660 MAT A=ZER(1:)",
    "2670 MAT A=ZER(",
    "2680 MAT A=CON B",
    "2690 MAT A=TRN(B$)",
    "2700 MAT A=TRN B",
    "2710 MAT A=INV(B",
    "2720 MAT A=B(1)",
    "2730 MAT A=B+C+D",
    "2740 MAT A=",
    "2750 MAT =B",
    "2760 MAT A B",
    "2770 MAT A=B*",
    "2780 MAT A=B#C",
    "2790 MAT A=CSUM(B)",
    "2800 IF A THEN MAT B=C",
};

// The program compiled once by the grammar alone and once with the hand-written parser,
// line by line the same.
void expect_same_either_way(const std::vector<std::string> &lines, int mode = SCAN_PROGRAM_LINE)
{
    // The fast path switch outlasts the call, so it is set before both runs instead of relying on
    // what an earlier test left behind. It is still on when this function returns.
    parse_set_fast_path(false);
    // compile_program frees the segment chain before and after its run, so both runs start from an
    // empty symbol table and equal lines can yield equal symbol words. Within a run the lines
    // share segments: a symbol added by an early line is already there for later ones, so one
    // differing line can make the lines after it differ too. Look at the first reported failure
    // first.
    const std::vector<CompiledLine> grammar = compile_program(lines, mode);
    parse_set_fast_path(true);
    const std::vector<CompiledLine> fast = compile_program(lines, mode);
    // The loop below indexes both lists by the position of the source line, so a short list must
    // stop the check; compile_program breaks off when it has no segment to compile into. A fatal
    // assertion returns from this helper and not from the test that called it.
    ASSERT_EQ(grammar.size(), lines.size());
    ASSERT_EQ(fast.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The comparison is the defaulted one of CompiledLine, so it covers ok, words, symbols,
        // message, column and new_segment. Lines that fail are compared as strictly as lines that
        // compile. The text printed on failure leaves out symbols and new_segment, so when the
        // printed parts agree, look for the difference there.
        EXPECT_EQ(fast[i], grammar[i]) << lines[i] << "\n  grammar: " << hex_words(grammar[i].words)
                                       << " " << grammar[i].message << " at " << grammar[i].column
                                       << "\n     fast: " << hex_words(fast[i].words) << " "
                                       << fast[i].message << " at " << fast[i].column;
    }
}

}  // namespace

TEST(FastLineTest, StatementFormsCompileAsByTheGrammar)
{
    expect_same_either_way(fixture_lines("statement_forms.txt"));
    // Command lines need their own scan mode, which compile_line hands to the scanner and also
    // uses to choose the argument of cg_flush.
    expect_same_either_way(fixture_lines("command_forms.txt"), SCAN_COMMAND_LINE);
}

TEST(FastLineTest, CommonFormsAndTheirNearMissesCompileAsByTheGrammar)
{
    // The list is compiled as one program in its written order, so position matters: 950 DIM A(N)
    // goes into the first segment, but 980 DIM A(N+1,2),B(3) goes into the one opened by 970 SUB
    // Q(N). The harness does not switch back at SUBEND, so the lines after it stay in that segment
    // until 1870 SUB R(N) opens another.
    expect_same_either_way(differential_lines);
    // This setting stays in the scanner for later scans, so it is turned on for these lines alone
    // and cleared right after. The reset is reached even when a fatal assertion fails in the
    // helper.
    scan_set_space_dependent(true);
    expect_same_either_way({"10 a=b+c", "20 if a then goto 10", "30 for i=1 to n step 2"});
    scan_set_space_dependent(false);
}

// Taking a line or leaving it to the grammar: a line it leaves must find the scanner and the
// buffer as they were, which the grammar's compilation of it then shows.
TEST(FastLineTest, TakesTheCommonFormsAndLeavesTheOthers)
{
    // The flag is the value fast_line_parse must return. False does not mean the line is wrong: 10
    // A=B=C is a chained assignment the grammar compiles, while 10 GOTO 0 is an error whose
    // message is left to the grammar. Close pairs mark the border, such as 10 CALL P(A,B$) against
    // 10 CALL P((A)).
    const struct {
        const char *text;
        bool taken;
    } cases[] = {
        {"10 A=B+C*(D-E)/2", true},
        {"10 LET A=1", true},
        {"10 GOSUB 20", true},
        {"10 DISP A", true},
        {"10 CASE ELSE", true},
        {"10 A$=B$&\"x\"", true},
        {"10 IF A>1 THEN B=B+1", true},
        {"10 IF A THEN GOSUB 20", true},
        {"10 FOR I=1 TO 9 STEP 2", true},
        {"10 NEXT I", true},
        {"10 GOTO 20 ! on", true},
        {"10 PRINT \"x\";A,", true},
        {"10 CALL P(A,B$)", true},
        {"10 DIM A(10,2)", true},
        {"10 A(1,2)=B(C)+LEN(D$(1)[2,3])", true},
        {"10 A$(1)[2;3]=B$[1]&C$[1,N]", true},
        {"10 A=ABS(B)+MAX(1,2,3)+LEN(A$)+PI", true},
        {"10 A$=CHR$(65)&DATE$&DATE$(B$)", true},
        {"10 A=FNA(B,C$)+FNB", true},
        {"10 CALL P(A(1),B$[2])", true},
        {"10 PRINT #1,2;A,B$ END", true},
        {"10 READ #1,2;A,B$(1)", true},
        {"10 SELECT A$", true},
        {"10 CASE -1 TO 5,>7", true},
        {"10 CASE \"A\" TO \"C\"", true},
        {"10 END SELECT", true},
        {"10 ASSIGN #1 TO \"F\",S,\"P\"", true},
        {"10 MAT A=B+C", true},
        {"10 MAT A=(2)*B", true},
        {"10 MAT A=ZER(1:3)", true},
        {"10 MAT A$=B$", false},
        {"10 CASE 1,\"A\"", false},
        {"10 A=B=C", false},
        {"10 A=B(1)=C", false},
        {"10 A=SUM(C)", false},
        {"10 A=FNA((B))", false},
        {"10 A=S.M(1)", false},
        {"10 A=B+", false},
        {"10 GOTO 0", false},
        {"10 INPUT A", false},
        {"10 IF A THEN INPUT A", false},
        {"10 PRINT TAB(2)", false},
        {"10 CALL P((A))", false},
        {"10 DIM A$(2)", false},
    };
    parse_set_fast_path(true);
    for (const auto &c : cases) {
        // A fresh chain for each row keeps the symbols of earlier rows out, so a row's outcome
        // does not hang on its place in the table.
        harness_free_chain();
        Segment *root = seg_alloc();
        ASSERT_NE(root, nullptr);
        // The line state is reset, bound to its segment and then scanned, the order compile_line
        // uses before it parses. The parser is called directly below because a CompiledLine does
        // not tell which parser produced it.
        cg_reset_line();
        cg_set_segment(root);
        const std::string text = c.text;
        // The rows all start with the number 10, so another head would mean that the parse starts
        // from a state the table does not describe.
        ASSERT_EQ(scan_statement(SCAN_PROGRAM_LINE, text.data(), int(text.size())), SCAN_NUMBERED);
        // The baseline is taken after the head scan and before the parse, so words the head may
        // already have put out are not blamed on the parser.
        const int head_size = cg_code_size();
        EXPECT_EQ(fast_line_parse(), c.taken) << c.text;
        // A line can be given up late: in 10 A=B+ the missing operand shows only at the end. Words
        // put out up to there must be taken back, or the grammar would add its own words behind
        // the leftovers.
        if (!c.taken) {
            EXPECT_EQ(cg_code_size(), head_size) << c.text;
            // The same text is expected for each line left alone, whatever is wrong with it. 10
            // GOTO 0, which the grammar fails with IMPROPER LINE NUMBER, must not leave that
            // message here.
            EXPECT_STREQ(cg_error_message(), "PARSER STACK OVERFLOW") << c.text;
        }
        // This is a plain TEST without the CompileTest fixture, so no TearDown frees the chain.
        harness_free_chain();
    }
}
