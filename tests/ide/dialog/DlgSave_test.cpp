/*
 * Checks the walk that writes a loaded dialog model back out, and the context through which a file
 * type writes its lines. A fixture loads a small dialog from memory; the walk then calls a fake
 * file type whose callbacks only add lines to a log, and the whole log is compared. The log, the
 * call counter and the number of the call to fail are globals, so the fixture resets them after
 * loading. The context is also driven directly, without a model.
 */
#include "dialog/DlgSave.h"

#include <gtest/gtest.h>

#include <string>

#include "DlgFakes.h"
#include "DlgLoadFakes.h"
#include "dialog/DlgAnchor.h"
#include "dialog/DlgEdit.h"

namespace {

using dlgfake::MemLoadHost;
using dlgfake::Model;

// A file type that records every call of the walk, one line each, with the level.
std::string g_log;
int g_fail_at = -1;  // the call number that fails, -1 none
int g_calls = 0;

// Makes an absent text visible in the log: null prints as a dash, while an empty text leaves its
// brackets empty.
std::string Opt(const char *text)
{
    return text ? text : "-";
}

// Call numbers start at 0, so a g_fail_at of -1 never matches. A failing call is still logged and
// counted before its 1 goes back to the walk.
int Record(const psave *ctx, const std::string &line)
{
    g_log += std::to_string(ctx->level) + " " + line + "\n";
    return g_calls++ == g_fail_at ? 1 : 0;
}

int RecBegin(psave *ctx, const char *path, const char *name, const char *cls, const char *tmpl,
             const char *header)
{
    return Record(ctx, "Begin " + std::string(path) + " " + name + " " + cls + " " + Opt(tmpl) +
                           " [" + Opt(header) + "]");
}

int RecEnd(psave *ctx, const char *path, const char *closing)
{
    return Record(ctx, "End " + std::string(path) + " [" + Opt(closing) + "]");
}

int RecAttr(psave *ctx, const char *name, const prop_def *, const prop_val *, const char *text,
            const char *header)
{
    return Record(ctx, "Attr " + std::string(name) + " = " + text + " [" + Opt(header) + "]");
}

int RecText(psave *ctx, const char *text)
{
    return Record(ctx, "Text [" + std::string(text) + "]");
}

const PluginFileType kRecording = {"Rec", ".rec", 4, nullptr, RecBegin, RecEnd, RecAttr, RecText};

// Keeps in memory what would be written, reported or shown as progress, so that each can be
// compared afterwards.
class NullOutput final : public DlgSaveOutput {
public:
    void Append(const char *text, std::size_t length) override { written.append(text, length); }
    void ShowError(const std::string &text) override { errors.push_back(text); }
    void StepProgress(int position) override { steps.push_back(position); }
    std::string written;
    std::vector<std::string> errors;
    std::vector<int> steps;
};

constexpr const char *kTemplateFile = "template Tpl Panel\n"
                                      "  child Label Text\n"
                                      "  end\n"
                                      "end\n";

// Mixes the lines a save has to treat differently: whole-line comments and a blank line, comments
// behind a value or an end, named constants used as values, and an object made from an included
// template.
constexpr const char *kMainFile = "# header comment\n"              // 1
                                  "const 5 OkName \"OkName\"\n"     // 2
                                  "const 7 LEFT 1\n"                // 3
                                  "include tpl.tdlg\n"              // 4
                                  "dialog Main Dialog\n"            // 5
                                  "  width = 300\n"                 // 6
                                  "  # inside comment\n"            // 7
                                  "  caption = \"Hi\" # after\n"    // 8
                                  "  # right after caption\n"       // 9
                                  "  child Ok Button\n"             // 10
                                  "    ident = OkName\n"            // 11
                                  "    align = LEFT\n"              // 12
                                  "    style = LEFT\n"              // 13
                                  "  end\n"                         // 14
                                  "\n"                              // 15
                                  "  child Box Panel from Tpl\n"    // 16
                                  "    Label.caption = \"Part\"\n"  // 17
                                  "  end # closing\n"               // 18
                                  "end\n"                           // 19
                                  "# trailing\n";                   // 20

class SaveWalkTest : public ::testing::Test {
protected:
    // GoogleTest's fatal assertions cannot be used in a constructor, so the load result is kept
    // for the tests to assert first.
    SaveWalkTest()
    {
        m_host.files["dir/main.tdlg"] = kMainFile;
        m_host.files["dir/tpl.tdlg"] = kTemplateFile;
        DlgLoadScope scope(m_model.root, m_host, true);
        pload ctx;
        DlgLoad_InitContext(ctx);
        m_loaded = dlgfake::TestType(0).Load(&ctx, "dir/main.tdlg");
        g_log.clear();
        g_fail_at = -1;
        g_calls = 0;
    }

    DlgObject *Find(const char *path) { return m_model.root.FindObject(path); }

    // An object made in the editor: no source lines.
    DlgObject &AddNew(DlgObject &after, const char *name, const char *ident)
    {
        // The class is never set, which is why the expected log has nothing between the name and
        // the dash for these objects.
        auto *obj = new DlgObject(after.anchor, &after, DlgObject::LINK_AFTER, name);
        obj->flags |= DlgObject::F_REAL | DlgObject::F_VISIBLE;
        prop_def def{};
        dlgfake::TestPlugin().Plugin()->FirstPropDef("Button", &def);
        // Steps through the Button definitions until def holds the one called ident. Each call
        // gets the state the previous one returned, and 0 ends the loop.
        for (int state = 1; state && std::string(def.name) != "ident";)
            state = dlgfake::TestPlugin().Plugin()->NextPropDef("Button", state, &def);
        DlgEdit_StoreValue(*obj, def, PropVal::String(ident), -1);
        return *obj;
    }

    // Returns the walk's own result, 1 when it completed and 0 when it failed. The recording
    // callbacks write to the log, not to this output.
    int Walk()
    {
        NullOutput output;
        DlgSaveContext ctx(output, true);
        return DlgSave_Walk(m_model.root, kRecording, *ctx.C());
    }

    Model m_model;
    MemLoadHost m_host;
    int m_loaded = -1;
};

TEST_F(SaveWalkTest, WritesObjectsValuesAndKeptLinesInPlace)
{
    ASSERT_EQ(m_loaded, 0) << (m_host.boxes.empty() ? "" : m_host.boxes[0]);
    // Both new objects land behind Ok and before the blank line that follows it in the source.
    // OkName equals the value of a constant and is written as that name, unquoted; Free matches
    // none and stays a quoted string.
    DlgObject &added = AddNew(*Find("Main.Ok"), "New", "Free");
    AddNew(added, "New2", "OkName");
    ASSERT_EQ(Walk(), 1);
    // The constant and include lines do not reach the log, nor does the template's Label, except
    // for the caption that the dialog overrides. LEFT survives as a name for align, while style
    // gets its number, 1. A comment behind a value or an end arrives with that call; a whole-line
    // one becomes a Text call with its indentation.
    EXPECT_EQ(g_log, "0 Text [# header comment]\n"
                     "0 Begin Main Main Dialog - [-]\n"
                     "1 Attr width = 300 [-]\n"
                     "1 Text [  # inside comment]\n"
                     "1 Attr caption = \"Hi\" [# after]\n"
                     "1 Text [  # right after caption]\n"
                     "1 Begin Main.Ok Ok Button - [-]\n"
                     "2 Attr ident = OkName [-]\n"
                     "2 Attr align = LEFT [-]\n"
                     "2 Attr style = 1 [-]\n"
                     "1 End Main.Ok [-]\n"
                     "1 Begin Main.New New  - [-]\n"
                     "2 Attr ident = \"Free\" [-]\n"
                     "1 End Main.New [-]\n"
                     "1 Begin Main.New2 New2  - [-]\n"
                     "2 Attr ident = OkName [-]\n"
                     "1 End Main.New2 [-]\n"
                     "1 Text []\n"
                     "1 Begin Main.Box Box Panel Tpl [-]\n"
                     "2 Attr Label.caption = \"Part\" [-]\n"
                     "1 End Main.Box [# closing]\n"
                     "0 End Main [-]\n"
                     "0 Text [# trailing]\n");
}

TEST_F(SaveWalkTest, TheFirstFailingCallEndsTheWalk)
{
    ASSERT_EQ(m_loaded, 0);
    // Call 0 is the header comment, 1 the start of Main and 2 the width. The counter must stop at
    // 3: not even the end of Main is sent.
    g_fail_at = 2;
    EXPECT_EQ(Walk(), 0);
    EXPECT_EQ(g_calls, 3);
    PluginFileType import_only = kRecording;
    // The counter has already passed the failing number, so the 0 below can only come from the
    // missing begin callback.
    import_only.BeginObj = nullptr;
    NullOutput output;
    DlgSaveContext ctx(output, false);
    EXPECT_EQ(DlgSave_Walk(m_model.root, import_only, *ctx.C()), 0);
}

TEST(SaveContext, WriteLineAppendsWithoutLineEndAndCountsProgress)
{
    for (bool progress : {true, false}) {
        NullOutput output;
        DlgSaveContext save(output, progress);
        psave *ctx = save.C();
        // Progress counts calls, not line ends: the first text has none and still makes step 1.
        EXPECT_EQ(ctx->WriteLine(ctx, "a"), 0);
        EXPECT_EQ(ctx->WriteLine(ctx, "b\n"), 0);
        EXPECT_EQ(output.written, "ab\n");
        EXPECT_EQ(output.steps, progress ? std::vector<int>({1, 2}) : std::vector<int>());
        ctx->Error(ctx, "bad %d", 7);
        EXPECT_EQ(output.errors, std::vector<std::string>{"bad 7"});
        // The same contents at another address are refused, as is a null text below; neither may
        // add to the output.
        psave forged = *ctx;
        EXPECT_EQ(ctx->WriteLine(&forged, "x"), -1);
        EXPECT_EQ(ctx->WriteLine(ctx, nullptr), -1);
        EXPECT_EQ(output.written, "ab\n");
    }
}

}  // namespace
