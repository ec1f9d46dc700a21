/*
 * Feeds small dialog descriptions to the reader and checks the requests it makes, in order, along
 * with the result, message and line it reports. The fixture writes each text to a temporary file
 * and loads it into a target that records calls instead of talking to a server. Statuses scripted
 * by object path make chosen requests fail, which shows how the reader cleans up and passes the
 * status on.
 */
#include "dlgreader.h"

#include "dlg_test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

// Records what the reader asks of the server; scripted statuses for chosen paths.
class RecordingTarget : public DlgTarget {
public:
    int new_object(const std::string &path, const std::string &class_name) override
    {
        // Recorded before the status is looked up, so a request that fails still appears in the
        // expected calls.
        calls.push_back("NEW " + path + " " + class_name);
        return status_of(path);
    }
    int set_attribute(const std::string &path, const KsValue &value) override
    {
        // Strings are recorded in quotes and numbers without, so the expected lines also tell the
        // two kinds of value apart.
        calls.push_back(
            "SET " + path + " = " +
            (value.kind == KS_VALUE_STRING ? "\"" + value.sv + "\"" : std::to_string(value.iv)));
        return status_of(path);
    }
    int delete_object(const std::string &path) override
    {
        calls.push_back("DEL " + path);
        return 0;
    }

    std::vector<std::string> calls;
    std::map<std::string, int> statuses;

private:
    int status_of(const std::string &path) const
    {
        // Paths without a scripted status succeed with 0. An attribute is looked up by its full
        // path, such as "W.fail".
        const auto found = statuses.find(path);
        return found == statuses.end() ? 0 : found->second;
    }
};

struct Loaded {
    int result;
    std::string message;
    int line;
};

class ReaderTest : public ::testing::Test {
protected:
    Loaded load(const std::string &text, const std::string &name = "main.dlg")
    {
        m_env.write_file(name, text);
        // The -1 values show up in a failed comparison if the reader leaves the result or the line
        // unset.
        Loaded loaded{-1, {}, -1};
        loaded.result =
            load_dialog_file(m_target, m_env.path(name).c_str(), &loaded.message, &loaded.line);
        return loaded;
    }

    DlgTestEnv m_env;
    RecordingTarget m_target;
};

TEST_F(ReaderTest, CreatesObjectsAndSetsAttributes)
{
    // Names are matched without regard to case and the first definition wins, so "title" does not
    // replace TITLE and WIDTH finds Width. Numbers follow the C prefixes: 0x10 is 16 and 010 is
    // octal 8. The text also covers a carriage return before the newline, two attributes on one
    // line and an object opened and closed on one line.
    const Loaded loaded = load("# a dialog\n"
                               "\n"
                               "TITLE = \"Hello\"\n"
                               "title = \"Other\"\n"
                               "Width = 0x10\n"
                               "  window W {\n"
                               "  .title = TITLE   # first value kept\n"
                               "  .x = WIDTH\n"
                               "  .y = -5\r\n"
                               "  .width[2] = 010 .height = 3\n"
                               "  pushbutton B { .text = \"O K\" }\n"
                               "}\n");
    EXPECT_EQ(loaded.result, 0) << loaded.message;
    EXPECT_EQ(m_target.calls,
              (std::vector<std::string>{"NEW W window", "SET W.title = \"Hello\"", "SET W.x = 16",
                                        "SET W.y = -5", "SET W.width[2] = 8", "SET W.height = 3",
                                        "NEW W.B pushbutton", "SET W.B.text = \"O K\""}));
}

struct ErrorCase {
    const char *text;
    int result;
    const char *message;
    int line;
    std::vector<std::string> calls;
};

// Errors in the text give 3 and too deep nesting 4, while a status from the target is handed
// through, as with 12 and 6. Cleanup names only top-level objects: in the nesting case eight
// objects are created, the ninth is refused, and a single "DEL b" follows. An object whose own
// creation failed is not deleted, so W.Bad leads to "DEL W" alone.
const ErrorCase kErrorCases[] = {
    {".x = 1\n", 3, "Not inside object", 1, {}},
    {"window A {\n}\nwindow B {\n}\n.x = 1\n",
     3,
     "Not inside object",
     5,
     {"NEW A window", "NEW B window", "DEL B", "DEL A"}},
    {"window W {\n .x = \"abc\n}\n", 3, "Missing quote", 2, {"NEW W window", "DEL W"}},
    {"window W\n", 3, "'{' Expected", 1, {}},
    {"window {\n", 3, "Object name expected: unexpected token 0x7b", 1, {}},
    {"= 1\n", 3, "Identifier expected: unexpected token 0x3d", 1, {}},
    {"}\n", 3, "Extra '}'", 1, {}},
    {"window W {\n", 3, "Missing '}', level = 1", 1, {"NEW W window", "DEL W"}},
    {"window W {\n . = 1\n", 3, "Attribute expected", 2, {"NEW W window", "DEL W"}},
    {"window W {\n .x[ = 1\n", 3, "Attribute index expected", 2, {"NEW W window", "DEL W"}},
    {"window W {\n .x[1 = 1\n", 3, "']' Expected", 2, {"NEW W window", "DEL W"}},
    {"window W {\n .x 1\n", 3, "'=' Expected", 2, {"NEW W window", "DEL W"}},
    {"window W {\n .x =\n", 3, "Attribute value expected", 2, {"NEW W window", "DEL W"}},
    {"window W {\n .x = NOPE\n",
     3,
     "NOPE: Attribute value not defined",
     2,
     {"NEW W window", "DEL W"}},
    {"A = \n", 3, "define: attribute value expected", 1, {}},
    {"A = B\n", 3, "B: Attribute value not defined", 1, {}},
    {"include 5\n", 3, "include: File name expected", 1, {}},
    {"a b {\n c d {\n e f {\n g h {\n i j {\n k l {\n m n {\n o p {\n q r {\n",
     4,
     "Nesting to deep, MAX_DEPTH is 8",
     9,
     {"NEW b a", "NEW b.d c", "NEW b.d.f e", "NEW b.d.f.h g", "NEW b.d.f.h.j i",
      "NEW b.d.f.h.j.l k", "NEW b.d.f.h.j.l.n m", "NEW b.d.f.h.j.l.n.p o", "DEL b"}},
    {"window W {\n button Bad {\n",
     12,
     "DLG NEW \"W.Bad\",\"button\" failed",
     2,
     {"NEW W window", "NEW W.Bad button", "DEL W"}},
    {"window W {\n .ok = 1\n .fail = 2\n",
     6,
     "DLG SET \"W.fail\",... failed",
     3,
     {"NEW W window", "SET W.ok = 1", "SET W.fail = 2", "DEL W"}},
};

TEST_F(ReaderTest, ReportsErrorsAndDeletesTheTopLevelObjectsNewestFirst)
{
    for (const ErrorCase &c : kErrorCases) {
        // A new target drops the calls of the previous case, which would otherwise be compared
        // again.
        m_target = RecordingTarget{};
        // W.ok answers with a nonzero-looking outcome of its own, kDlgSetAccepted, and the reader
        // must carry on past it: the last case expects the SET of W.fail to follow.
        m_target.statuses = {{"W.Bad", 12}, {"W.ok", kDlgSetAccepted}, {"W.fail", 6}};
        const Loaded loaded = load(c.text);
        EXPECT_EQ(loaded.result, c.result) << c.text;
        EXPECT_EQ(loaded.message, c.message) << c.text;
        EXPECT_EQ(loaded.line, c.line) << c.text;
        EXPECT_EQ(m_target.calls, c.calls) << c.text;
    }
}

TEST_F(ReaderTest, ALineOver255CharactersIsAnError)
{
    // The text around the x characters takes 8 places, 7 up to the opening quote and 1 for the
    // closing one. The line is thus exactly 255 long without its newline, and the second text
    // makes it 256.
    const std::string fits = "window W {\n .t = \"" + std::string(255 - 8, 'x') + "\"\n}\n";
    EXPECT_EQ(load(fits).result, 0);
    const Loaded loaded = load("window W {\n .t = \"" + std::string(256 - 8, 'x') + "\"\n}\n");
    EXPECT_EQ(loaded.result, 3);
    EXPECT_EQ(loaded.message, "Line too long");
    EXPECT_EQ(loaded.line, 2);
}

TEST_F(ReaderTest, AMissingFileIsNotOpened)
{
    Loaded loaded{-1, {}, -1};
    const std::string path = m_env.path("none.dlg");
    loaded.result = load_dialog_file(m_target, path.c_str(), &loaded.message, &loaded.line);
    EXPECT_EQ(loaded.result, 2);
    // The message carries at most the first 80 characters of the path, so the expectation is cut
    // the same way and holds for a long temporary directory too.
    EXPECT_EQ(loaded.message, path.substr(0, 80) + ": Unable to open dialog file");
}

// Runs a test body with HOME removed from the environment.
class WithoutHome {
public:
    // getenv's result is copied before unsetenv, which may invalidate it. An empty HOME is treated
    // like a missing one and is not set again at the end.
    WithoutHome() : m_saved(std::getenv("HOME") ? std::getenv("HOME") : "") { unsetenv("HOME"); }
    ~WithoutHome()
    {
        if (!m_saved.empty())
            setenv("HOME", m_saved.c_str(), 1);
    }
    WithoutHome(const WithoutHome &) = delete;
    WithoutHome &operator=(const WithoutHome &) = delete;

private:
    std::string m_saved;
};

TEST_F(ReaderTest, IncludesBesideTheDescriptionAndThroughVariables)
{
    m_env.write_file("part.dlg", "button B {\n}\n");
    m_env.write_file("sub/other.dlg", "label L {\n}\n");
    setenv("KEST_DLG_TEST_DIR", m_env.path("sub").c_str(), 1);
    // The keyword is accepted in either case, a plain name is found beside the including file, and
    // a leading "?" lets a missing file pass without an error.
    const Loaded loaded = load("include \"part.dlg\"\n"
                               "INCLUDE \"$KEST_DLG_TEST_DIR/other.dlg\"\n"
                               "include \"?missing.dlg\"\n"
                               "window W {\n}\n");
    unsetenv("KEST_DLG_TEST_DIR");
    EXPECT_EQ(loaded.result, 0) << loaded.message;
    EXPECT_EQ(m_target.calls,
              (std::vector<std::string>{"NEW B button", "NEW L label", "NEW W window"}));
}

TEST_F(ReaderTest, AnOptionalIncludeWithAnUndefinedVariableIsSkipped)
{
    // Lives to the end of the test, so both loads run without HOME. The "?" covers the undefined
    // variable as well as a missing file; without it the same line is an error.
    WithoutHome no_home;
    EXPECT_EQ(load("include \"?$HOME/extra.dlg\"\n").result, 0);
    const Loaded loaded = load("include \"$HOME/extra.dlg\"\n");
    EXPECT_EQ(loaded.result, 3);
    EXPECT_EQ(loaded.message, "HOME: Environment variable not defined");
}

TEST_F(ReaderTest, IncludeErrors)
{
    m_env.write_file("inner.dlg", "window W {\n}\n");
    m_env.write_file("outer.dlg", "include \"inner.dlg\"\n");
    // The overlong variable name is reported by its first 20 characters, the dollar sign included.
    // For outer.dlg the first include is allowed and the one inside it is refused, so included
    // files cannot include further ones.
    const struct {
        const char *text;
        int result;
        const char *message;
        int line;
    } cases[] = {
        {"include \"$/x.dlg\"\n", 3, "$/x.dlg: Bad environment variable", 1},
        {"include \"$A23456789012345678901234567890123456789012345678901234567890123456789012345678"
         "90/x\"\n",
         3, "$A234567890123456789: Bad environment variable", 1},
        {"include \"outer.dlg\"\n", 4, "Include: File nesting too deep", 2},
        {"\ninclude \"/nonexistent/x.dlg\"\n", 2, "/nonexistent/x.dlg: Unable to open include file",
         2},
    };
    for (const auto &c : cases) {
        const Loaded loaded = load(c.text);
        EXPECT_EQ(loaded.result, c.result) << c.text;
        EXPECT_EQ(loaded.message, c.message) << c.text;
        EXPECT_EQ(loaded.line, c.line) << c.text;
    }
}

}  // namespace
