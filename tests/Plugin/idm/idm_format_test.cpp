/*
 * Loads IDM text through the dlp-idm module into a test host and compares what the host dumps,
 * saves or reports. SaveOf expects a load without errors and returns the saved text, with the dump
 * on request; ErrorsOf expects a failed load and returns the messages. Both write the text as
 * main.idm through the fixture's DlpModules, so files to import and settings have to be put there
 * before the load. One test calls the type's PutAttr directly, without a host.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CanonicalFiles.h"
#include "DlpModules.h"
#include "DlpTestHost.h"

namespace {

class IdmFormat : public ::testing::Test {
protected:
    const PluginFileType &Type() const { return m_modules.Type("dlp-idm", 0); }

    // Each call makes its own host, so objects of an earlier load can't show up in a later dump.
    // The dump is taken before the save and so shows the state as loaded. The checks are EXPECT,
    // since ASSERT can't be used in a function that returns a value; after a failed load the save
    // is still made.
    std::string SaveOf(const std::string &text, std::string *dump = nullptr)
    {
        DlpTestHost host(Type(), m_modules.Dir());
        EXPECT_EQ(host.Load(m_modules.Write("main.idm", text)), 0) << text;
        EXPECT_EQ(host.Errors(), std::vector<std::string>{});
        if (dump)
            *dump = host.Dump();
        return host.Save();
    }

    // Returns all the messages, so a caller that compares with a list of one also proves that no
    // second message followed.
    std::vector<std::string> ErrorsOf(const std::string &text)
    {
        DlpTestHost host(Type(), m_modules.Dir());
        EXPECT_EQ(host.Load(m_modules.Write("main.idm", text)), -1) << text;
        return host.Errors();
    }

    // GoogleTest builds a new fixture for each test, but the loads within one test share this
    // member. That is how a setting made between two calls of SaveOf reaches the second one.
    DlpModules m_modules;
};

const char *const canonical = kCanonicalIdm;

TEST_F(IdmFormat, CanonicalFileSavesAsRead)
{
    std::string dump;
    EXPECT_EQ(SaveOf(canonical, &dump), canonical);
    // An equal save alone doesn't show that values were understood, as text may also be carried
    // along unread; the dump shows objects, values and symbols one by one. The space after \xE9
    // ends the hex escape, which would otherwise take in a following hex digit.
    const char *const parts[] = {
        "object Main class=window\n  x = 1\n  text = \"Hi\"\n  Count = 5\n  Label = \n",
        "object Main.Ok class=pushbutton\n  fgc = Red (const)\n",
        "object Main._Unnamed_1 class=statictext\n  text = \"caf\xE9 \"q\" \\\"\n",
        "symbol 3 Red = Red\nsymbol 3 Blue = Blue\n",
        "text 1+0 [// Dialog of the tests]\ntext 2+0 [application App]\n",
    };
    for (const char *part : parts)
        EXPECT_NE(dump.find(part), std::string::npos) << part << "\n---\n" << dump;
}

TEST_F(IdmFormat, NamedLikeUnnamedKeepsItsName)
{
    // The x at the end sets this name apart from the generated form _Unnamed_1, so it is written
    // out, while the second window, which has no name, is saved without one.
    EXPECT_EQ(SaveOf("window _Unnamed_1x\n{\n}\nwindow\n{\n}\n"),
              "window _Unnamed_1x\n{\n}\nwindow\n{\n}\n");
}

TEST_F(IdmFormat, FontVariantsAndCellRules)
{
    std::string dump;
    SaveOf("font F {\n  1: \"a\";\n  2: \"b\";\n}\n", &dump);
    EXPECT_NE(dump.find("font 1 spec=a "), std::string::npos) << "variant 1 by default\n" << dump;
    // Has to come before the next load, which then takes variant 2 of F.
    m_modules.SetSetting("dlp-idm", "FontVariant", 2);
    const std::string file = "font F {\n  1: \"a\";\n  2: \"b\", 12, bold+italic x := * 110 % + 2 "
                             "y := * 90 % + 0;\n}\nfont Plain \"c\";\n";
    EXPECT_EQ(SaveOf(file, &dump), file);
    // With variant 2, F gives "b", size 12 and style 3 for bold and italic together. Its cell rule
    // "* 110 % + 2" becomes (w*110)/100+2, so a width of 100 would give 112. Plain has no variant
    // 2 and comes out with an empty spec and size -1, but it still takes a place in the font list.
    EXPECT_NE(dump.find("font 1 spec=b size=12 style=3 sample=X w=(w*110)/100+2 h=(h*90)/100+0\n"
                        "font 2 spec= size=-1 style=0 sample=X w= h=\n"),
              std::string::npos)
        << dump;
    // The symbols hold the position of the font in the file, counted from 1.
    EXPECT_NE(dump.find("symbol 5 F = 1\nsymbol 5 Plain = 2\n"), std::string::npos) << dump;
}

TEST_F(IdmFormat, ImportedObjectsAndDefinitions)
{
    // The import names the interface file, and that file names the module whose definitions are
    // read.
    m_modules.Write("lib.if", "interface of module Lib \"lib.mod\"\n");
    m_modules.Write("lib.mod", "color Temp \"t\";\nexport color Kept \"k\";\n"
                               "window Main\n{\n  .x 2;\n}\n");
    std::string dump;
    const std::string file = "import Lib \"lib.if\";\nwindow Main\n{\n  .fgc Kept;\n}\n"
                             "import Again \"lib.if\";\n";
    // The module has a window Main as well, yet the file's own Main raises no error about an
    // existing name, and importing the same interface twice is accepted too.
    EXPECT_EQ(SaveOf(file, &dump), file);
    EXPECT_NE(dump.find("symbol 3 Kept = Kept"), std::string::npos) << dump;
    // Temp lacks the export keyword, so its name may appear nowhere in the dump, whereas the
    // exported Kept serves as a value in the importing file.
    EXPECT_EQ(dump.find("Temp"), std::string::npos) << dump;
}

// The temporary objects of an import go at its end; objects of the same classes after it
// are made as before it.
TEST_F(IdmFormat, ObjectsBeforeAndAfterAnImportOfTheSameClasses)
{
    m_modules.Write("lib.if", "interface of module Lib \"lib.mod\"\n");
    m_modules.Write("lib.mod", "window T\n{\n  child pushbutton P\n  {\n    .x 5;\n  }\n}\n");
    std::string dump;
    const std::string file = "window A\n{\n  child pushbutton B\n  {\n    .x 1;\n  }\n}\n"
                             "import Lib \"lib.if\";\n"
                             "window C\n{\n  child pushbutton D\n  {\n    .x 2;\n  }\n}\n";
    EXPECT_EQ(SaveOf(file, &dump), file);
    // D comes after the import and still gets its own path and value. The check below finds any
    // object whose path begins with T, so the child T.P is covered too.
    EXPECT_NE(dump.find("object C.D class=pushbutton\n  x = 2\n"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("object T"), std::string::npos) << dump;
}

TEST_F(IdmFormat, NumbersToTheEdgesOfTheRange)
{
    std::string dump;
    // The first two values are the ends of the signed 32-bit range. The third has ten digits,
    // leading zeros included, and is read as 7; the error cases below show that one more digit is
    // refused even where the value is small.
    const std::string file =
        "window A\n{\n  .x -2147483648;\n  .y 2147483647;\n  .w 0000000007;\n}\n";
    SaveOf(file, &dump);
    EXPECT_NE(dump.find("  x = -2147483648\n  y = 2147483647\n  w = 7\n"), std::string::npos)
        << dump;
}

// Every resource keyword, the longest ones included, defines its symbol.
TEST_F(IdmFormat, ResourceKeywordsDefineTheirSymbols)
{
    std::string dump;
    SaveOf("accelerator Acc;\ncolor Col;\ncursor Cur;\ntile Til;\nformat Fmt \"9\";\n"
           "function formatfunc Ff();\nfunction callback Cb();\n",
           &dump);
    // The number after "symbol" differs for each kind of resource, so a keyword taken for another
    // kind fails here even if the name is right. The two sorts of function have different numbers
    // as well: 8 for formatfunc, 7 for callback.
    const char *const symbols[] = {
        "symbol 1 Acc = Acc", "symbol 3 Col = Col", "symbol 4 Cur = Cur", "symbol 10 Til = Til",
        "symbol 6 Fmt = Fmt", "symbol 8 Ff = Ff",   "symbol 7 Cb = Cb"};
    for (const char *symbol : symbols)
        EXPECT_NE(dump.find(symbol), std::string::npos) << symbol << "\n---\n" << dump;
}

// An attribute after a child's body belongs to the outer object again.
TEST_F(IdmFormat, AttributesAfterAChildGoToItsParent)
{
    std::string dump;
    SaveOf("window A\n{\n  .x 1;\n  child pushbutton B\n  {\n    .x 2;\n  }\n  .y 3;\n}\n"
           "window C\n{\n  .x 4;\n}\n",
           &dump);
    // In the first part x and y stand next to each other although the child came between them in
    // the file: the child's closing brace must make A the current object again. Window C shows
    // that the brace of A in turn leads back to the outermost level.
    const char *const parts[] = {"object A class=window\n  x = 1\n  y = 3\n",
                                 "object A.B class=pushbutton\n  x = 2\n",
                                 "object C class=window\n  x = 4\n"};
    for (const char *part : parts)
        EXPECT_NE(dump.find(part), std::string::npos) << part << "\n---\n" << dump;
}

TEST_F(IdmFormat, UnlistedStatementsAndBlocksAreKept)
{
    const std::string file = "module Thing;\n\nrule void Go\n{\n  x = 1;\n}\n"
                             "dialog D\n{\n  .xraster 8;\n}\n"
                             "default pushbutton\n{\n  .fgc 3;\n}\n"
                             "model window Shape\n{\n  .x 4;\n}\n";
    std::string dump;
    EXPECT_EQ(SaveOf(file, &dump), file);
    // The dialog block is kept as text, but its .xraster is read all the same and sets the width
    // of the reference font. The model window, in contrast, must give no object.
    EXPECT_NE(dump.find("reference font 0 x=8"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("object Shape"), std::string::npos) << dump;
}

// A string goes on over line ends, in an object and in a kept block alike (the lines after it
// keep their numbers, and one left open names the line it began on: see the errors below).
// A value is written on its attribute's line, its line ends escaped, with the text after it.
TEST_F(IdmFormat, StringsGoOnOverLineEnds)
{
    const std::string file = "application App\n{\n  rule void R { s = \"two\nlines\"; }\n}\n"
                             "window Main\n{\n  .text \"first\r\nsecond\"; // c\n}\n";
    std::string dump;
    // The string in the rule is part of a kept block and keeps its raw line end. The one in .text
    // is a value, so its carriage return and line feed are written as the octal escapes \015 and
    // \012, and the comment behind it moves to a line of its own.
    EXPECT_EQ(SaveOf(file, &dump),
              "application App\n{\n  rule void R { s = \"two\nlines\"; }\n}\n"
              "window Main\n{\n  .text \"first\\015\\012second\";\n // c\n}\n");
    // The loaded value holds the two bytes themselves; the escapes arise only on writing.
    EXPECT_NE(dump.find("first\r\nsecond"), std::string::npos) << dump;
}

TEST_F(IdmFormat, ReaderErrorsNameTheirLine)
{
    const struct {
        std::string text;
        const char *error;
    } cases[] = {
        {"}", "main.idm, line 1: '}' not expected"},
        {"window Main\n{\n", "main.idm, line 3: '}' expected, level = 1"},
        {"\n.x 1;", "main.idm, line 2: Attribute not expected outside object"},
        {"integer X;", "main.idm, line 1: Data type not expected outside object"},
        {"window Main\n{\n  .fgc Nope;\n}", "main.idm, line 3: Symbolic value not found:\nNope"},
        {"window Main\n{\n  .x 1\n}", "main.idm, line 4: ';' expected"},
        {"window Main\n{\n  import X \"y\";\n}",
         "main.idm, line 3: Keyword 'import' not expected inside object"},
        {"child window A", "main.idm, line 1: Keyword 'child' not expected outside object"},
        {"export color X;", "main.idm, line 1: Keyword 'export' outside module not expected"},
        {"model model window A", "main.idm, line 1: Keyword 'model' not expected in this context"},
        {"bold", "main.idm, line 1: Unexpected keyword 'bold'"},
        {"Abc$", "main.idm, line 1: Identifier contains invalid character '$'"},
        {"abC", "main.idm, line 1: Keyword contains invalid character 'C'"},
        {"A[x]", "main.idm, line 1: Unexpected character 0x78 in array index"},
        {"@", "main.idm, line 1: Unexpected token 0x40"},
        {"color 5;", "main.idm, line 1: Identifier expected: color name"},
        {"font F 5;", "main.idm, line 1: String constant expected"},
        {"font F \"a\", x;", "main.idm, line 1: Numeric constant expected: font size"},
        {"font F \"a\", 5, red;", "main.idm, line 1: Keyword expected: 'bold' or 'italic'"},
        {"font F \"a\" x * 1;", "main.idm, line 1: ':=' expected"},
        {"font F { 1 \"a\"; }", "main.idm, line 1: ':' expected"},
        {"import L \"none.if\";", "main.idm, line 1: Unable to open interface file:\nnone.if"},
        {"window A\n{\n  integer N[2] := 1;\n}",
         "main.idm, line 3: Array subscript not expected in this context"},
        {"pushbutton B\n{\n}", "main.idm, line 1: Invalid root object:\nPath=\"B\""},
        {"window A\n{\n}\nwindow A\n{\n}",
         "main.idm, line 4: Object with same name does already exist:\nPath=\"A\""},
        {"format \"" + std::string(1024, 'a') + "\";", "main.idm, line 1: String is too long"},
        {std::string(33, 'A'), "main.idm, line 1: Identifier is too long"},
        {"window A\n{\n  .text \"open\n}", "main.idm, line 3: Missing quote"},
        {"window Main\n{\n  .text \"a\nb\";\n  .x 1\n}", "main.idm, line 6: ';' expected"},
        {"application App\n{\n  rule void R { s = \"a; }\n}\nwindow Main\n{\n}\n",
         "main.idm, line 3: Missing quote"},
        {"application App\n{\n  rule void R { s = \"a\\\n}\n}\n",
         "main.idm, line 3: Missing quote"},
        {"application App\n{\n  rule void R { s = \"a; }\n}\n", "main.idm, line 3: Missing quote"},
        {"application App\n{\n  rule void R { }\n",
         "main.idm, line 4: '}' expected: application block not closed"},
        {"window A\n{\n  .x 2147483648;\n}", "main.idm, line 3: Numeric constant is too large"},
        {"window A\n{\n  .x -2147483649;\n}", "main.idm, line 3: Numeric constant is too large"},
        {"window A\n{\n  .x -00000000001;\n}", "main.idm, line 3: Numeric constant is too large"},
        // After several objects and values on one line, messages of the editor's calls too.
        {"window A { .x 1; .y 2; }\nfoo " + std::string(1, '\0') + ";",
         "main.idm, line 2: Unexpected token 0x00"},
        {"window A { .x 1; .y 2; }\nwindow B\n{\n  .x \"s\";\n}",
         "main.idm, line 4: Attribute data type mismatch:\nPath=\"B\""},
    };
    // Comparing with a list of exactly one message means that reading must stop at the first error
    // and report it once.
    for (const auto &c : cases)
        EXPECT_EQ(ErrorsOf(c.text), std::vector<std::string>{c.error}) << c.text;
}

TEST_F(IdmFormat, WriterEscapesAndPrefixes)
{
    std::string out;
    // The callback gets only the psave pointer and casts it back to Out to reach the text. This
    // works because ctx is the first member and so shares its address with the whole struct; a
    // member put before it would break the cast.
    struct Out {
        psave ctx;
        std::string *text;
    } save{{1,
            [](psave *ctx, const char *line) {
                *reinterpret_cast<Out *>(ctx)->text += line;
                return 0;
            },
            nullptr},
           &out};
    prop_def variable{
        "Count", "Variables", PKIND_ATTR, PTYPE_INT, PDEF_PLUS | PDEF_LOOKUP | PDEF_ASSIGN, 0, 0,
        nullptr, 0,           -1,         nullptr};
    prop_val number{VAL_INT, {}};
    number.value.num = 5;
    EXPECT_EQ(Type().PutAttr(&save.ctx, "Count", &variable, &number, "5", nullptr), 0);
    // This flag is the only change in the definition between the two calls, and it turns the
    // declaration "integer Count := 5;" into the plain assignment ".Count := 5;".
    variable.flags |= PDEF_CLASSCOORD;
    // The last argument is text that follows the value: it is written after the semicolon and
    // before the line end. The null in the call above adds nothing.
    EXPECT_EQ(Type().PutAttr(&save.ctx, "Count", &variable, &number, "5", " // c"), 0);
    // The callback appends, so both calls' lines stand here in order.
    EXPECT_EQ(out, "  integer Count := 5;\n  .Count := 5; // c\n");
}

// Files that load: the save of a save equals the first save.
TEST_F(IdmFormat, EveryLoadableFileRoundTrips)
{
    const char *const files[] = {
        canonical,
        "window A { .x 1; .y 2; }\r\n",
        "/* block\n comment */\nwindow A\n{\n  !! note\n  .x 1;\n\n}\n",
        "window A\n{\n  child pushbutton B { .x := 3; }\n  .options = 4;\n}\n",
        "format Money \"9.99\";\nfunction callback Go();\nfunction void Plain();\ncursor Hand;\n",
        "p;/*",
        "window A\n{\n  .text \"a\\015b\\012c\";\n}\n",
        "application App\n{\n  rule void R { s = \"a\\015\"; }\n}\n",
        // Text before an object on its line is no header of the object.
        "sapp; window W\n{\n}\n",
        "/* c */ window W // d\n{\n}\n",
        "rule void R { } window W\n{\n  /* e */ child pushbutton B { }\n}\n",
        // A comment after a statement kept over several lines belongs to its last line.
        "apz }\nwindw W!!\n{\n}!!\n",
        "window A{!!\n}\n",
        "window A\n{\n  foo bar; } baz;\n",
        // A statement or comment cut off by the file's end is closed in the kept text: the
        // save writes it before the object's closing brace.
        "window A { }e {",
        "window A { }e /*",
        "window A { }e -",
        "window A { }e\n{\n",
        "window A { }e {\n\n",
        "window A { }e { // c\n",
        "window A { }e - !! c",
        "o\nW",
        // An unknown class's statement ends at its line end, before the '}' on the next line.
        "window{}_",
        "window A {\n_\n}",
        "x;\n_\n//\n",
        "window A\n{\nwindow A\n{\n\nsapexp; }e_to}aapexp; }e_to}apexpor\xfbw/*\n{\xfa",
        // Text after a one-line object's close stays after it, outside the body.
        "window{}false",
        "window A { } // c",
    };
    for (const char *file : files) {
        // The first save may differ from the file, since a one-line object is spread over several
        // lines, for example. So the file itself isn't compared, only the first save with the save
        // made from it. Passing that save through SaveOf also checks that it loads without errors.
        const std::string first = SaveOf(file);
        EXPECT_EQ(SaveOf(first), first) << file;
    }
}

}  // namespace
