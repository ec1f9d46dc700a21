/*
 * Loads short ASCII dialog texts through file type 0 of dlp-ascii and compares the saved text, the
 * dump of what was loaded and the error messages. SaveOf and ErrorsOf make a fresh host for each
 * text, so loads within a test share only the settings and files written through m_modules. Those
 * have to be written before the load that uses them. Two tests skip the files and call PutAttr and
 * SetAttr directly with contexts they fill in themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CanonicalFiles.h"
#include "DlpModules.h"
#include "DlpTestHost.h"

namespace {

class AsciiFormat : public ::testing::Test {
protected:
    const PluginFileType &Type() const { return m_modules.Type("dlp-ascii", 0); }

    // Loads the text as a file of that name; the load's result.
    int Load(DlpTestHost &host, const std::string &text, const std::string &name = "main.dlg")
    {
        return host.Load(m_modules.Write(name, text));
    }

    // Load, save; the saved text (and the first load's dump in dump).
    std::string SaveOf(const std::string &text, std::string *dump = nullptr)
    {
        DlpTestHost host(Type(), m_modules.Dir());
        EXPECT_EQ(Load(host, text), 0) << text;
        EXPECT_EQ(host.Errors(), std::vector<std::string>{});
        if (dump)
            *dump = host.Dump();
        return host.Save();
    }

    // The counterpart of SaveOf for texts that must be refused: the load has to return -1, and the
    // messages come from that same host.
    std::vector<std::string> ErrorsOf(const std::string &text)
    {
        DlpTestHost host(Type(), m_modules.Dir());
        EXPECT_EQ(Load(host, text), -1) << text;
        return host.Errors();
    }

    // gtest builds a new fixture for each test, so each one works with its own instance.
    DlpModules m_modules;
};

const char *const canonical = kCanonicalAscii;

TEST_F(AsciiFormat, CanonicalFileSavesAsRead)
{
    // The dump shows more than the objects: the array index appears as items[]2, and the two
    // comments of the file come back as text entries at the end.
    std::string dump;
    EXPECT_EQ(SaveOf(canonical, &dump), canonical);
    EXPECT_EQ(dump, std::string("reference font 1\n"
                                "object Main class=Dialog\n"
                                "  text = \"Hi\"\n"
                                "  gridsize = 8\n"
                                "object Main.Ok class=Button\n"
                                "  text = \"OK\"\n"
                                "object Main.Pick class=List\n"
                                "  items[]2 = \"two\"\n") +
                        kAsciiColourSymbols +
                        "font 1 spec=SYSTEM_FIXED_FONT size=-1 style=0 sample= w= h=\n"
                        "text 9+0 [ # a comment inside]\n"
                        "text 13+0 [ # trailing]\n");
}

TEST_F(AsciiFormat, IndentAndBlankLinesShapeTheOutput)
{
    // Two blanks per level put the button at column two and its property at four. BlankLines 0
    // drops the empty line that other tests expect in front of a dialog or child.
    m_modules.SetSetting("dlp-ascii", "Indent", 2);
    m_modules.SetSetting("dlp-ascii", "BlankLines", 0);
    EXPECT_EQ(SaveOf("Dialog Main {\nButton Ok { .x = 1 }\n}\n"),
              "Dialog Main {\n  Button Ok {\n    .x = 1\n  }\n}\n");
    // BlankLines is still 0 here, so only the indent changes and the property starts in the first
    // column.
    m_modules.SetSetting("dlp-ascii", "Indent", 0);
    EXPECT_EQ(SaveOf("Dialog Main { .x = 3 }"), "Dialog Main {\n.x = 3\n}\n");
}

TEST_F(AsciiFormat, ArrayIndexOrCountIsWritten)
{
    char text[] = "a";
    const char *value_text = "\"a\"";
    prop_def def{};
    def.name = "items[]";
    def.flags = PDEF_ARRAY;
    def.count = 10;
    // With index -1 the brackets take the count, giving items[10]; once index is 2 they take the
    // index, giving items[2].
    def.index = -1;
    prop_val value{VAL_STRING, {}};
    value.value.str = text;
    std::string out;
    // ctx has to stay the first member: the callback gets only a psave pointer and casts it back
    // to Out to reach the string. A lambda used as a plain function pointer cannot capture that
    // string itself.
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
    EXPECT_EQ(Type().PutAttr(&save.ctx, "items[]", &def, &value, value_text, nullptr), 0);
    def.index = 2;
    EXPECT_EQ(Type().PutAttr(&save.ctx, "items[]", &def, &value, value_text, nullptr), 0);
    EXPECT_EQ(out, " .items[10] = \"a\"\n .items[2] = \"a\"\n");
}

TEST_F(AsciiFormat, Roman8LettersConvertBothWays)
{
    // 0xC5 is e acute in QX Roman-8, 0xE9 in ISO 8859-1.
    const std::string file = "\nDialog Main {\n .text = \"Caf\xC5\"\n}\n";
    std::string dump;
    // The file keeps its 0xC5 byte while the loaded value holds 0xE9, so the load converts one way
    // and the save converts back.
    EXPECT_EQ(SaveOf(file, &dump), file);
    EXPECT_NE(dump.find("text = \"Caf\xE9\""), std::string::npos) << dump;
}

TEST_F(AsciiFormat, MarkerLinesAreStatementsOrNothing)
{
    // The first marker has only blanks after it and leaves nothing in the output. The second
    // precedes a statement, so it is kept and the pair gets the normal indent.
    EXPECT_EQ(SaveOf("#__IDE__#   \nDialog Main {\n#__IDE__# .gridsize = 4\n}\n"),
              "\nDialog Main {\n #__IDE__# .gridsize = 4\n}\n");
}

TEST_F(AsciiFormat, CommentsAndBlankLinesOnlyLoadAsNoDialog)
{
    std::string dump;
    EXPECT_EQ(SaveOf("# one\n\n  # two\n", &dump), "# one\n\n  # two\n");
    // Without a dialog there is no object, yet the comments and empty lines are saved byte for
    // byte.
    EXPECT_EQ(dump.find("object"), std::string::npos);
}

TEST_F(AsciiFormat, DefinesAndIncludes)
{
    m_modules.Write("consts.inc", "Width = 30\n# not kept\n");
    // A leading '?' lets an include name a file that does not exist; without it the reader reports
    // that the file cannot be opened.
    m_modules.Write("nested.inc", "include \"?missing.inc\"\nTitle = \"T\"\n");
    std::string dump;
    EXPECT_EQ(
        SaveOf("include \"consts.inc\"\ninclude \"nested.inc\"\nW2 = Width\n"
               "Dialog Main { .w = W2 .text = Title }\n",
               &dump),
        "include \"consts.inc\"\ninclude \"nested.inc\"\nW2 = Width\n\nDialog Main {\n .w = W2\n"
        " .text = Title\n}\n");
    // W2 takes its value through Width from consts.inc, so the dump shows 30. The saved text still
    // says Width, and the include lines are written back instead of the contents of the files,
    // which is why the comment in consts.inc does not appear.
    EXPECT_NE(dump.find("symbol 2 W2 = 30"), std::string::npos) << dump;
}

TEST_F(AsciiFormat, IncludeNamesKeepTheSourcesBytes)
{
    // The '?' is needed because the test never writes this file. The 0xC5 in the name must come
    // back unchanged.
    const std::string file = "include \"?caf\xC5.inc\"\n\nDialog Main {\n}\n";
    EXPECT_EQ(SaveOf(file), file);
}

TEST_F(AsciiFormat, TemplateFilesGiveTemplates)
{
    m_modules.Write("base.dlg", "Dialog Base { Button Ok { .text = \"OK\" } }\n");
    PluginDesc &desc = m_modules.Desc("dlp-ascii");
    // The list is stored as entries numbered from 1 plus their Total. Write has put base.dlg into
    // Dir(), so the entry gives its full path.
    desc.WriteProfileString(&desc, "TemplateFiles", "1", (m_modules.Dir() + "/base.dlg").c_str());
    desc.WriteProfileInt(&desc, "TemplateFiles", "Total", 1);
    std::string dump;
    // Base.Ok stands where a class name would, and Yes becomes a Button linked to that template.
    // Only .x is saved, because the text \"OK\" belongs to the template and was not set on Yes.
    EXPECT_EQ(SaveOf("Dialog Main { Base.Ok Yes { .x = 2 } }\n", &dump),
              "\nDialog Main {\n\n Base.Ok Yes {\n  .x = 2\n }\n}\n");
    EXPECT_NE(dump.find("object Main.Yes class=Button tmpl=Base.Ok"), std::string::npos) << dump;
}

// Decimal, octal and hex constants; values above INT32_MAX wrap to negative ones.
TEST_F(AsciiFormat, IntegerConstantsTakeTheirValue)
{
    // A leading 0 makes 010 octal, which is 8. 4294967295 is 0xFFFFFFFF, and those 32 bits read as
    // a signed number are -1.
    const struct {
        const char *text;
        const char *value;
    } cases[] = {
        {"0", "0"},
        {"-0", "0"},
        {"7", "7"},
        {"-2147483648", "-2147483648"},
        {"2147483647", "2147483647"},
        {"4294967295", "-1"},
        {"010", "8"},
        {"0x1F", "31"},
        {"-0x10", "-16"},
    };
    for (const auto &c : cases) {
        std::string dump;
        // The saved text is not needed here, but SaveOf also checks that the load succeeds without
        // errors.
        SaveOf(std::string("X = ") + c.text + "\n", &dump);
        EXPECT_NE(dump.find(std::string("symbol 2 X = ") + c.value + "\n"), std::string::npos)
            << c.text << "\n---\n"
            << dump;
    }
    // 08 has a digit that octal lacks, 4294967296 is one more than 32 bits can hold, and
    // -2147483649 is one below the smallest signed value.
    const char *const refused[] = {"-",          "08",          "12ab",
                                   "4294967296", "-2147483649", "99999999999999999999"};
    for (const char *text : refused) {
        EXPECT_EQ(ErrorsOf(std::string("X = ") + text),
                  std::vector<std::string>{"main.dlg, line 1: Integer constant expected"})
            << text;
    }
}

TEST_F(AsciiFormat, ReaderErrorsNameTheirLine)
{
    m_modules.Write("a.inc", "include \"b.inc\"\n");
    m_modules.Write("b.inc", "include \"c.inc\"\n");
    m_modules.Write("c.inc", "\n");
    const struct {
        std::string text;
        const char *error;
    } cases[] = {
        {"}", "main.dlg, line 1: Extra '}'"},
        {"Dialog Main {\n", "main.dlg, line 2: Missing '}', level = 1"},
        {"\n.x = 1", "main.dlg, line 2: Not inside object"},
        {"Dialog Main {\n .text = \"open\n}", "main.dlg, line 2: Missing quote"},
        {"Dialog Main {\n .x = Nope\n}", "main.dlg, line 2: Symbolic value not found:\nNope"},
        {"Dialog Main [", "main.dlg, line 1: '{' expected"},
        {"Dialog Main { .x 1 }", "main.dlg, line 1: '=' expected"},
        {"Dialog Main { .items[x] = 1 }", "main.dlg, line 1: Attribute index expected"},
        {"Dialog Main { .items[1 = 1 }", "main.dlg, line 1: ']' expected"},
        {"Dialog Main { .nope = 1 }",
         "main.dlg, line 1: Attribute not recognized:\nPath=\"Main.nope\""},
        {"Dialog Main { .x = \"a\" }",
         "main.dlg, line 1: Attribute data type mismatch:\nPath=\"Main\""},
        {"Wrong Main {", "main.dlg, line 1: Unable to locate object:\nPath=\"Wrong\""},
        {"Button Ok {", "main.dlg, line 1: Invalid root object:\nPath=\"Ok\""},
        {"Dialog A { Dialog B {", "main.dlg, line 1: Object must be root:\nPath=\"A.B\""},
        {"Dialog A { }\nDialog A {",
         "main.dlg, line 2: Object with same name does already exist:\nPath=\"A\""},
        {"X = ;", "main.dlg, line 1: define: Constant or symbolic value expected"},
        {"Dialog ;", "main.dlg, line 1: Object name expected:\nUnexpected token 0x3b"},
        {"Dialog 5", "main.dlg, line 1: Object name expected:\nUnexpected token 0x35"},
        {"= 5", "main.dlg, line 1: Identifier expected:\nUnexpected token 0x3d"},
        {"include 5", "main.dlg, line 1: include: File name expected"},
        {"\ninclude \"none.inc\"", "main.dlg, line 2: Unable to open include file:\nnone.inc"},
        {"include \"a.inc\"", "b.inc, line 1: include: File nesting too deep"},
        {"Dialog Main { .x = 0x1g }", "main.dlg, line 1: Integer constant expected"},
        {"Dialog A { Group B { Group C { Group D { Group E { Group F { Group G { Group H { Group I "
         "{",
         "main.dlg, line 1: Nesting to deep, MAX_DEPTH is 8"},
        {"X = \"" + std::string(1024, 'a') + "\"", "main.dlg, line 1: String constant is too long"},
        {std::string(1025, 'a') + " = 1", "main.dlg, line 1: Identifier is too long"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ErrorsOf(c.text), std::vector<std::string>{c.error}) << c.text;
}

// Drops the message, since the test below looks only at the return value.
void IgnoreError(pload *, const char *, ...) {}

TEST_F(AsciiFormat, QuoteInTextIsRefused)
{
    PluginDesc &desc = m_modules.Desc("dlp-ascii");
    char text[] = "say \"hi\"";
    prop_val value{VAL_STRING, {}};
    value.value.str = text;
    prop_def def{};
    def.name = "title";
    def.type = PTYPE_STRING;
    def.index = -1;
    pload ctx{};
    ctx.Error = IgnoreError;
    // SetProperty would accept the value, so the -1 expected below has to come from SetAttr
    // itself.
    ctx.SetProperty = [](pload *, const attr_info *) { return 0; };
    int object = 0;
    EXPECT_EQ(desc.SetAttr(&ctx, hndl{&object}, "Main", &def, &value, -1), -1);
}

// Files that load: the save of a save equals the first save, and both load to one model.
TEST_F(AsciiFormat, EveryLoadableFileRoundTrips)
{
    // These texts need not be in the layout that a save writes. In the one with C = 5, for
    // example, the closing brace shares a line with .h = 2, and the first save moves it to its own
    // line.
    const char *const files[] = {
        canonical,
        "Dialog Main {\r\n .x = 0x10 .y = 010\r\n}\r\n",
        "# head\n\n\nDialog Main { .text = \"a\" # after text\n}\n\n# tail\n",
        "C = 5\nD = C\nDialog Main {\n .w = D\n .h = 2 }\n",
        "Dialog Main {\n Group G {\n  Check C {\n   .checked = 1\n  }\n }\n}\n",
        "#__IDE__# X = 1\n\nDialog Main {\n#__IDE__#\n .w = X\n}\n",
        "\n\t\nk\n\n=\"k=\"#k\xDF\n\n#\n",
        "ll=0   ll=0\n",
        // A comment after the marker that begins with the marker itself.
        "#__IDE__# #__IDE__# x\nDialog Main {\n}\n",
        "        #__IDE__#     #__IDE__#   (",
    };
    for (const char *file : files) {
        std::string dump;
        const std::string first = SaveOf(file, &dump);
        std::string again_dump;
        const std::string second = SaveOf(first, &again_dump);
        EXPECT_EQ(second, first) << file;
        EXPECT_EQ(again_dump.substr(0, again_dump.find("text ")),
                  dump.substr(0, dump.find("text ")))
            << file;
    }
}

}  // namespace
