// Grammar: operator binding read back from the node words, and the error forms with their
// messages.
#include "compile_fixture.h"

#include "cg_expr.h"
#include "cg_stmt.h"
#include "proglib.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using GrammarTest = CompileTest;

// ---- Grouping --------------------------------------------------------------------------------

struct NodeOp {
    // Carries its own spaces, since render_nodes joins the pieces without adding any: " DIV "
    // gives (A DIV B), while the prefix "NOT " needs just the trailing one.
    const char *text;
    // Number of operand words that follow the operator word. render_nodes steps by it, so a wrong
    // count would make it read an operand as the next operator.
    int operands;
};

// The operators of the grouping cases, and how to print their nodes.
// clang-format off
const std::map<word_t, NodeOp> node_ops = {
    {CG_ADD, {"+", 2}},   {CG_SUB, {"-", 2}},      {CG_MUL, {"*", 2}},    {CG_DIV, {"/", 2}},
    {CG_IDIV, {" DIV ", 2}}, {CG_MOD, {" MOD ", 2}}, {CG_POW, {"^", 2}},  {CG_NEG, {"-", 1}},
    {CG_NOT, {"NOT ", 1}}, {CG_LT, {"<", 2}},      {CG_LE, {"<=", 2}},    {CG_GT, {">", 2}},
    {CG_GE, {">=", 2}},   {CG_EQ, {"=", 2}},       {CG_NE, {"<>", 2}},    {CG_AND, {" AND ", 2}},
    {CG_OR, {" OR ", 2}}, {CG_EXOR, {" EXOR ", 2}}, {CG_LET, {"=", 2}},   {CG_SLET, {"=", 2}},
    {CG_CONCAT, {"&", 2}}, {CG_SLT, {"<", 2}},     {CG_SEQ, {"=", 2}},    {CG_SNE, {"<>", 2}},
    {CG_SGT, {">", 2}},   {CG_SGE, {">=", 2}},     {CG_SLE, {"<=", 2}},
};
// clang-format on

// The statement part of an implied LET as fully parenthesised text: every node, in the
// order of the words, becomes "(left op right)"; references pick up earlier nodes.
std::string render_nodes(const Segment *seg, const std::vector<word_t> &words)
{
    std::vector<std::string> nodes;
    size_t i = 3;  // line number, head word, implied LET
    // At the top of a turn, i stands on an operator word, with its operands behind it. For X=A-B-C
    // the nodes become (A-B), then ((A-B)-C), whose left operand refers to node 0, and last
    // (X=((A-B)-C)), whose right operand refers to node 1.
    while (i < words.size() && words[i] != CG_EOL) {
        const auto op = node_ops.find(words[i]);
        // Without a table entry the operand count is unknown, so the walk cannot go on. The
        // returned text matches no expected grouping and makes the case fail.
        if (op == node_ops.end())
            return "unknown word";
        std::vector<std::string> args;
        for (int k = 0; k < op->second.operands; ++k) {
            const word_t w = words[++i];
            // References are four apart: CG_NODE_REF is node 0 and CG_NODE_REF + 4 is node 1, up
            // to but not including CG_MAX_NODES. A word outside this range is taken as a symbol.
            // The checked at() throws on a reference to a node that has not been rendered yet.
            if (w >= CG_NODE_REF && w < CG_NODE_REF + 4 * CG_MAX_NODES) {
                args.push_back(nodes.at((w - CG_NODE_REF) / 4));
            } else {
                char name[PROG_TEXT_SIZE];
                // The name is looked up in the segment, so the line's symbols must already be in
                // its table; compile_line appends them before it reports success.
                prog_symbol_text(seg, w, name);
                args.push_back(name);
            }
        }
        // The operand loop leaves i on the last operand, so one more step reaches the next
        // operator or CG_EOL.
        ++i;
        nodes.push_back(args.size() == 1 ? "(" + std::string(op->second.text) + args[0] + ")"
                                         : "(" + args[0] + op->second.text + args[1] + ")");
    }
    // Operands come before the nodes that use them, so the last node is the assignment itself and
    // its text contains the others.
    return nodes.empty() ? "" : nodes.back();
}

struct GroupingCase {
    const char *source;
    // Expected text of render_nodes, including the outer pair for the assignment. Assignment and
    // comparison both print as "=", so A=B=C and A=(B=C) have the same expected text although the
    // first is a chained assignment. Spellings are unified as well: ** prints as ^, # as <>, and +
    // between strings as &.
    const char *grouped;
};

class GroupingTest : public GrammarTest, public ::testing::WithParamInterface<GroupingCase> {};

TEST_P(GroupingTest, NodesFollowTheBinding)
{
    // The number gives the line the three leading words that render_nodes skips, so a source in
    // the table must be an implied LET without a line number of its own.
    const CompiledLine line = compile(std::string("10 ") + GetParam().source);
    ASSERT_TRUE(line.ok) << GetParam().source << ": " << line.message;
    EXPECT_EQ(render_nodes(m_root, line.words), GetParam().grouped) << hex_words(line.words);
}

const GroupingCase grouping_cases[] = {
    {"X=A-B-C", "(X=((A-B)-C))"},
    {"X=A^B^C", "(X=(A^(B^C)))"},
    {"X=-A^2", "(X=(-(A^2)))"},
    {"X=-A*B", "(X=((-A)*B))"},
    {"X=A^-B", "(X=(A^(-B)))"},
    {"X=NOT A=B", "(X=((NOT A)=B))"},
    {"X=(A OR B AND C)", "(X=(A OR (B AND C)))"},
    {"X=(A OR B EXOR C)", "(X=((A OR B) EXOR C))"},
    {"X=A DIV B MOD C", "(X=((A DIV B) MOD C))"},
    {"X=(A<B<C)", "(X=((A<B)<C))"},
    {"X=A+B*C", "(X=(A+(B*C)))"},
    {"X=(A+B)*C", "(X=((A+B)*C))"},
    {"X=A-(B-C)", "(X=(A-(B-C)))"},
    {"X=A/B*C", "(X=((A/B)*C))"},
    {"X=--A", "(X=(-(-A)))"},
    {"X=+A", "(X=A)"},
    {"X=A**B", "(X=(A^B))"},
    {"X=(A+B>C AND D)", "(X=(((A+B)>C) AND D))"},
    {"X=(A#B)", "(X=(A<>B))"},
    {"A=B=C", "(A=(B=C))"},
    {"A=B=C AND D=E", "(A=(B=(C AND (D=E))))"},
    {"A=(B=C)", "(A=(B=C))"},
    {"A$=B$&C$&D$", "(A$=((B$&C$)&D$))"},
    {"A$=B$=C$", "(A$=(B$=C$))"},
    {"X=(A$<B$)", "(X=(A$<B$))"},
    {"A$=B$+C$", "(A$=(B$&C$))"},
    {"X=(A$#B$)", "(X=(A$<>B$))"},
};

INSTANTIATE_TEST_SUITE_P(Binding, GroupingTest, ::testing::ValuesIn(grouping_cases));

// ---- Error forms --------------------------------------------------------------------------------

struct ErrorCase {
    // The full line with its own number, unlike GroupingCase, because command lines such as RUN 0
    // have none.
    std::string source;
    const char *message;
    // Counted from the start of the whole line, number included: in 10 GOTO + the plus sign is at
    // 8.
    int column;  // 0-based column of the failing token; -1 where the test does not pin it
    int mode = SCAN_PROGRAM_LINE;
};

class ErrorTest : public GrammarTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorTest, LineFailsWithItsMessage)
{
    const ErrorCase &c = GetParam();
    const CompiledLine line = compile(c.source, c.mode);
    EXPECT_FALSE(line.ok) << c.source;
    EXPECT_EQ(line.message, c.message) << c.source;
    if (c.column >= 0) {
        EXPECT_EQ(line.column, c.column) << c.source;
    }
    // The root is new for each case, so both sizes must still be zero. compile_line appends to the
    // segment after the flush has succeeded, and an error returns before that.
    EXPECT_EQ(m_root->codesz, 0) << "a failing line adds no code";
    EXPECT_EQ(m_root->symsz, 0) << "a failing line adds no symbols";
}

std::string repeat(const std::string &text, int n)
{
    // The limit cases repeat openers and closers equally often, as with 61 times "A+(" and 61
    // times ")", so the line is well formed and fails for its depth alone.
    std::string out;
    for (int i = 0; i < n; ++i)
        out += text;
    return out;
}

// Names Aa..Zz: distinct symbols.
std::string names(int n, const char *separator)
{
    std::string out;
    for (int i = 0; i < n; ++i) {
        // The separator goes before each name but the first, so the list has no trailing one that
        // would be a syntax error of its own.
        if (i)
            out += separator;
        // The quotient picks the capital and the remainder the small letter: 0 gives Aa, 26 gives
        // Ba, and 80, the last of names(81), gives Dc. The names stay letters and distinct up to n
        // = 676.
        out += char('A' + i / 26);
        out += char('a' + i % 26);
    }
    return out;
}

// Must stay above error_cases: objects at namespace scope in one source file are initialized in
// the order of their definitions, and that table reads this string while it is built.
const std::string long_text(256, 'x');

// A limit row should run into one limit before the others. PRINT with 90 more A's grows the code
// but reuses one symbol, while DISP with 81 different names runs out of symbols first. In the BAD
// COMMENT POSITION row, 10 characters and 250 spaces put the exclamation mark at column 260.
const std::vector<ErrorCase> error_cases = {
    // Statements no form accepts, and junk after a statement.
    {"10 GOTO +", "IMPROPER STATEMENT", 8},
    {"10 END 5", "IMPROPER STATEMENT", 7},
    {"10 END )", "'!' OR EOL EXPECTED", 7},
    {"10 PRINT A B", "IMPROPER EXPRESSION", 11},
    {"10 PRINT A)", "IMPROPER DELIMITER: ';' or ',' EXPECTED", 10},
    {"10 OPTION BASE 2", "IMPROPER STATEMENT", -1},
    // The expected-delimiter report.
    {"10 PROTECT A$;B$", "IMPROPER DELIMITER: ',' EXPECTED", 13},
    {"10 PROTECT A$ B$", "IMPROPER EXPRESSION", 14},
    {"10 PACK USING 100,A$", "IMPROPER DELIMITER: ';' EXPECTED", 17},
    {"10 RENAME A$,B$", "IMPROPER DELIMITER: 'TO' EXPECTED", 12},
    {"10 FOR I TO 10", "IMPROPER DELIMITER: '=' EXPECTED", 9},
    {"10 IF A,B", "IMPROPER DELIMITER: 'THEN' EXPECTED", 7},
    {"10 COPY A$;B$", "IMPROPER DELIMITER: 'TO' '!' OR EOL EXPECTED", 10},
    {"10 CATGETMSG 1:A$", "IMPROPER DELIMITER: ',' OR ';' EXPECTED", 14},
    {"10 OFF KEY #1,)", "IMPROPER DELIMITER: ',' EXPRESSION OR EOL EXPECTED", 14},
    {"10 STORE A$)", "IMPROPER DELIMITER: ',', ';' or EOL EXPECTED", 11},
    {"10 RE-STORE A$)", "IMPROPER DELIMITER: ',', ';' or EOL EXPECTED", 14},
    {"10 LOAD A$;B$", "IMPROPER DELIMITER: ',' or EOL EXPECTED", 10},
    {"10 INPUT \"P\")A", "IMPROPER DELIMITER: ';' or ',' EXPECTED", 12},
    {"10 REDIM A(1;2)", "IMPROPER DELIMITER: ':' EXPECTED", 12},
    {"10 MAT A=(1;", "IMPROPER DELIMITER: ')' EXPECTED", 11},
    {"10 PRINT LABEL A$ TO B$", "IMPROPER DELIMITER: 'ON' EXPECTED", 18},
    // Variables and expressions.
    {"10 LET 5=3", "IMPROPER VARIABLE", 7},
    {"10 FOR 5=1 TO 2", "IMPROPER VARIABLE", 7},
    {"10 FOR I= TO 5", "IMPROPER EXPRESSION", 10},
    {"10 FOR I=1,2", "IMPROPER DELIMITER: 'TO' EXPECTED", 10},
    {"10 FOR I=1 STEP 2", "IMPROPER EXPRESSION", 11},
    {"10 IF THEN 100", "IMPROPER EXPRESSION", 6},
    {"10 COPY 5", "IMPROPER EXPRESSION", 8},
    {"10 CATGETMSG 1,)", "IMPROPER EXPRESSION", 15},
    // Specific messages of the grammar.
    {"10 SUB X(#11)", "IMPROPER FILE NUMBER", -1},
    {"10 COM #0", "IMPROPER FILE NUMBER", -1},
    {"10 CALL DLL F(#)", "CANT PASS FILE PARAMETER TO DLL", 14},
    {"10 CALL DLL F(1,STRUCT)", "CANT PASS STRUCTURE PARAMETER TO DLL", 16},
    {"LIST \"\"", "EMPTY STRING", -1, SCAN_COMMAND_LINE},
    {"10 ASSIGN #1 TO \"F\";UPDATE,APPEND", "IMPROPER OR CONFLICTING SPECIFICATION", -1},
    {"10 ASSIGN #1 TO \"F\";Foo", "IMPROPER OR CONFLICTING SPECIFICATION", -1},
    {"10 PRINTER IS 8,WIDTH(80),WIDTH(90)", "IMPROPER OR CONFLICTING SPECIFICATION", -1},
    {"10 PRINTER IS 8,Foo", "IMPROPER OR CONFLICTING SPECIFICATION", -1},
    {"10 CURSOR 5", "IMPROPER CURSOR ITEM", 10},
    {"10 IMAGE SDM", "DUPLICATE SIGN", -1},
    {"10 IMAGE (((((D)))))", "IMPROPER STATEMENT", -1},
    {"10 PACKFMT 0X", "ILLEGAL X VALUE", -1},
    {"10 IN DATA SET LIST SKP 0", "ILLEGAL SKP VALUE", -1},
    {"10 IN DATA SET LIST 0X", "ILLEGAL SKP VALUE", -1},
    {"10 SORT BY " + names(11, ","), "TOO MANY ITEMS", -1},
    {"10 TOTALS ON " + names(51, ","), "TOO MANY EXPRESSIONS", -1},
    {"10 TRACE VARIABLES A,B,C,D,E,F", "TOO MANY VARIABLES", -1},
    {"10 DLG CALL FUNCTION \"f\"(1,2,3,4,5,6,7,8,9)", "TOO MANY ARGUMENTS", -1},
    {"10 MAT A$=CON", "NOT ALLOWED WITH STRING ARRAYS", -1},
    {"10 MAT A$=IDN", "NOT ALLOWED WITH STRING ARRAYS", -1},
    // Limits of the code generator.
    {"10 PRINT A" + repeat(",A", 90), "CG-CODE OVERFLOW", -1},
    {"10 DISP " + names(81, ";"), "TOO MUCH SYMBOLS", -1},
    {"10 X=" + repeat("A+(", 61) + "A" + repeat(")", 61), "CGE-STACK OVERFLOW", -1},
    {"10 X=A" + repeat("+A", 41), "EXPRESSION TOO COMPLEX", -1},
    {"10 X=" + repeat("A(1,", 21) + "1" + repeat(")", 21), "CG-COUNT OVERFLOW", -1},
    {"10 X=" + repeat("-", 400) + "A", "PARSER STACK OVERFLOW", -1},
    {"10 DIM A(1,2,3,4,5,6,7)", "TOO MANY DIMENSIONS", -1},
    {"10 X=A(1,2,3,4,5,6,7)", "TOO MANY DIMENSIONS", -1},
    {"10 PRINT \"" + long_text + "\"", "STRING CONSTANT TOO LONG", -1},
    {"10 PRINT 1 !" + long_text, "COMMENT TOO LONG", 11},
    {"10 PRINT 1" + std::string(250, ' ') + "! x", "BAD COMMENT POSITION", 260},
    {"10 DATA " + long_text, "STRING CONSTANT TOO LONG", -1},
    {"RUN Nowhere", "LABEL NOT FOUND", -1, SCAN_COMMAND_LINE},
    {"10 GOTO 0", "IMPROPER LINE NUMBER", 8},
    {"RUN 0", "IMPROPER LINE NUMBER", 4, SCAN_COMMAND_LINE},
};

INSTANTIATE_TEST_SUITE_P(Messages, ErrorTest, ::testing::ValuesIn(error_cases));

// The guards of the code generator's own stacks, which no source line reaches.
TEST(CodegenGuards, StackAndCounterMisuseIsReported)
{
    struct Guard {
        void (*misuse)();
        const char *message;
    } guards[] = {
        {[] { cg_dump(1, CG_NEG); }, "CGE-STACK UNDERFLOW"},
        {[] { cg_count_close(); }, "CG-COUNT UNDERFLOW"},
        {[] { cg_count_inc(); }, "CG-COUNT INVALID"},
    };
    for (const Guard &g : guards) {
        // Both the line state and the expression stack are emptied first, so the misuse meets an
        // empty stack with no counter open, and a message from the previous guard cannot satisfy
        // the check.
        cg_reset_line();
        cg_expr_reset();
        EXPECT_THROW(g.misuse(), CgLineError);
        EXPECT_STREQ(cg_error_message(), g.message);
    }
}

}  // namespace

// ---- Every statement form --------------------------------------------------------------------

// The fixture is a program with one line for every form of every statement that a program
// line may hold; its SUB and DEF FN headers open their own segments.
TEST_F(GrammarTest, EveryStatementFormCompiles)
{
    const std::vector<std::string> lines = fixture_lines("statement_forms.txt");
    // fixture_lines returns an empty list when the file cannot be opened, and the loop below would
    // then pass without compiling anything.
    ASSERT_GT(lines.size(), 300u);
    Segment *current = m_root;
    int segments = 1;
    for (const std::string &text : lines) {
        const CompiledLine line = compile_line(current, text);
        EXPECT_TRUE(line.ok) << text << ": " << line.message << " at " << line.column;
        if (line.new_segment) {
            ++segments;
            // Walks to the last segment of the chain, taken as the one the header just opened, so
            // the following lines compile into it as they would in a program.
            for (current = seg_chain; current->next; current = current->next) {
            }
        }
    }
    // The root counts as one, so the fixture must hold exactly four headers that open a segment.
    EXPECT_EQ(segments, 5);
}

TEST_F(GrammarTest, EveryCommandFormCompiles)
{
    const std::vector<std::string> lines = fixture_lines("command_forms.txt");
    ASSERT_GT(lines.size(), 20u);
    for (const std::string &text : lines) {
        const CompiledLine line = compile(text, SCAN_COMMAND_LINE);
        EXPECT_TRUE(line.ok) << text << ": " << line.message << " at " << line.column;
    }
}

// ---- Second statements, comments and the expression modes ---------------------------------------

TEST_F(GrammarTest, CommentAfterThenLeavesABlockIf)
{
    const CompiledLine line = compile("10 IF A THEN ! open");
    ASSERT_TRUE(line.ok) << line.message;
    // The first word is the line number 10, and 2120 6f70 656e is the ASCII text "! open", two
    // characters to a word. The comment follows the condition directly, with no second statement
    // between.
    EXPECT_EQ(hex_words(line.words), "000a 040b 0abf 08e9 8000 081e ff06 2120 6f70 656e 000e");
}

TEST_F(GrammarTest, ExpressionModesParseWithoutAStatement)
{
    // A failed line leaves operands and nodes behind; the next parse starts afresh.
    ASSERT_FALSE(compile("10 X=D*E+(C").ok);
    // The rows share one root, so their order is part of the expected words. In A+B*C the product
    // is put out first, so B and C take 8000 and 8003 before A takes 8006; A$ then gets 8009, and
    // the variable list finds A again at 8006. That the first symbol is 8000 also shows that the
    // failed line added none.
    const struct {
        int mode;
        const char *text;
        const char *words;
    } cases[] = {
        {SCAN_EXPRESSION, "A+B*C", "0876 8000 8003 0872 8006 79ed"},
        {SCAN_EXPRESSION, "A$", "08e3 8009"},
        {SCAN_VARIABLE_LIST, "A,B$(1)", "08e6 8006 08d0 08d7 800c 0001 800f"},
    };
    for (const auto &c : cases) {
        const CompiledLine line = compile(c.text, c.mode);
        ASSERT_TRUE(line.ok) << c.text << ": " << line.message;
        EXPECT_EQ(hex_words(line.words), c.words) << c.text;
    }
}

// ---- The parser trace
// ----------------------------------------------------------------------------

TEST_F(GrammarTest, TraceIsBisonsOwnAndReportsStackOverflow)
{
    parse_set_trace(true);
    ::testing::internal::CaptureStderr();
    // Each unary minus has to wait on the parser's stack for its operand, so 400 in a row exhaust
    // it before A is reached.
    const CompiledLine line = compile("10 X=" + std::string(400, '-') + "A");
    const std::string trace = ::testing::internal::GetCapturedStderr();
    parse_set_trace(false);
    EXPECT_EQ(line.message, "PARSER STACK OVERFLOW");
    EXPECT_NE(trace.find("Starting parse"), std::string::npos);
    // Bison's wording belongs to the trace, while the line itself reports PARSER STACK OVERFLOW,
    // so the two texts are checked separately.
    EXPECT_NE(trace.find("yyerror: yacc stack overflow"), std::string::npos);
}

TEST_F(GrammarTest, TraceFollowsTheDigitInYydebug)
{
    const struct {
        const char *value;
        bool traced;
    } cases[] = {{"1", true}, {"0", false}, {"x", false}};
    for (const auto &c : cases) {
        // The last argument overwrites the value of the previous row. The variable must be set
        // before parse_set_trace, and a 1 in it turns tracing on even though false is passed.
        setenv("YYDEBUG", c.value, 1);
        parse_set_trace(false);  // the environment is read when the trace is set
        ::testing::internal::CaptureStderr();
        // A line with a syntax error is used because the trace is searched for bison's report of
        // it; the line's own message must be the same with or without tracing.
        const CompiledLine line = compile("10 GOTO +");
        const std::string trace = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(line.message, "IMPROPER STATEMENT");
        EXPECT_EQ(trace.find("yyerror: syntax error") != std::string::npos, c.traced) << c.value;
    }
    // The variable goes first, because parse_set_trace reads the environment again and would
    // otherwise still see the last row's value.
    unsetenv("YYDEBUG");
    parse_set_trace(false);
}
