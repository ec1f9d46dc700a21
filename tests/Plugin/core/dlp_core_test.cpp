/*
 * Loads the built plug-in modules and calls the functions of their PluginDesc directly, with no
 * editor document behind them. The load callbacks are plain functions, so they reach the running
 * test through g_rec, which SetUp points at the fixture's recorder. Message boxes go to a sink
 * that keeps their texts, and settings live in a temporary directory, both arranged before the
 * modules are initialised. One test needs no fixture and reads the exported symbols with nm.
 */
#include "dlp_core.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/MsgBox.h"
#include "platform/SettingsStore.h"
#include "shell/PluginID.h"
#include "temp_dir.h"

namespace {

// KEST_BINARY_DIR has to be set for the test run, because the result of getenv goes straight into
// a std::string.
std::string LibDir()
{
    return std::string(std::getenv("KEST_BINARY_DIR")) + "/lib";
}

// Each line of nm ends with the symbol's name, so the name is what stands between the last blank
// and the line break. nm sorts by name unless told otherwise, which is why the expected list is
// alphabetical. If the command cannot be started the list stays empty and the comparison fails.
std::vector<std::string> DynamicSymbols(const std::string &module)
{
    std::vector<std::string> names;
    const std::string command = "nm -D --defined-only '" + module + "'";
    FILE *pipe = popen(command.c_str(), "r");
    char line[512];
    while (pipe && std::fgets(line, sizeof line, pipe)) {
        std::string text = line;
        names.push_back(
            text.substr(text.find_last_of(' ') + 1, text.find('\n') - text.find_last_of(' ') - 1));
    }
    if (pipe)
        pclose(pipe);
    return names;
}

TEST(DlpModules, ExportExactlyThreeFunctions)
{
    for (const char *name : {"dlp-ascii.so", "dlp-idm.so"}) {
        EXPECT_EQ(DynamicSymbols(LibDir() + "/" + name),
                  (std::vector<std::string>{"GetPlugin", "InitPlugin", "SetupPlugin"}))
            << name;
    }
}

// A recording stand-in for the editor's load context.
struct Recorder {
    std::vector<std::string> errors;
    std::vector<attr_info> properties;
    // Only the address matters: it serves as the handle of the object being set and as the answer
    // for Main.
    int object = 0;
};

// Set anew by each SetUp, since the recorder lives in the fixture and goes away with it.
Recorder *g_rec = nullptr;

void RecordError(pload *, const char *format, ...)
{
    char buffer[1024];
    std::va_list args;
    va_start(args, format);
    // A message longer than 1023 characters is cut, not written past the buffer.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    g_rec->errors.emplace_back(buffer);
}

// Returning 0 accepts whatever arrives, so a refusal in the tests comes from SetAttr's own checks,
// and the list holds just the properties that passed them.
int KeepProperty(pload *, const attr_info *info)
{
    g_rec->properties.push_back(*info);
    return 0;
}

// Main is the one path it knows; for others it returns null, which SetAttr reports as an object it
// cannot locate.
void *FindObject(pload *, const char *path, const hndl *)
{
    return std::strcmp(path, "Main") == 0 ? &g_rec->object : nullptr;
}

class SilentBoxes final : public MsgBoxSink {
public:
    int Show(const MsgBoxRequest &box) override
    {
        texts.push_back(box.text);
        return MsgBox_IdOk;
    }
    int ShowForThread(const MsgBoxRequest &box) override { return Show(box); }
    std::vector<std::string> texts;
};

class DlpModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_rec = &m_rec;
        // The sink is in place before the modules load, so a box shown while loading is recorded
        // instead of waiting for a user.
        m_previous = MsgBox_SetSink(&m_boxes);
        // The new directory has to be set before the hives are reopened, and both before
        // Initialize, so that the modules start with the temporary settings.
        setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
        SettingsStore::ReopenHives();
        PluginID::Initialize(LibDir().c_str());
        m_ctx.Error = RecordError;
        m_ctx.SetProperty = KeepProperty;
        m_ctx.FindObject = FindObject;
    }
    void TearDown() override
    {
        // The modules go first, while the sink and the temporary settings they were loaded with
        // are still in place.
        PluginID::UnloadAll();
        MsgBox_SetSink(m_previous);
        unsetenv("XDG_CONFIG_HOME");
        SettingsStore::ReopenHives();
    }

    static PluginDesc &Desc(const char *ident)
    {
        PluginID *id = PluginID::Find(ident);
        EXPECT_NE(id, nullptr) << ident;
        return *id->Plugin();
    }

    // A definition parsed the way the modules parse their configuration.
    prop_def Def(const char *value)
    {
        prop_def def;
        EXPECT_EQ(Cfg_ParsePropDef("prop", value, &def, m_text), 0) << value;
        return def;
    }

    int Set(PluginDesc &desc, const prop_def &def, const prop_val &value)
    {
        // The target is Main.Ok, the path that the error messages repeat.
        return desc.SetAttr(&m_ctx, hndl{&m_rec.object}, "Main.Ok", &def, &value, -1);
    }

    TempDir m_dir;
    SilentBoxes m_boxes;
    MsgBoxSink *m_previous = nullptr;
    Recorder m_rec;
    pload m_ctx{};
    PropDefText m_text;
};

TEST_F(DlpModule, LoadFromTheBuildTreeInOrder)
{
    EXPECT_TRUE(m_boxes.texts.empty());
    std::vector<std::string> types;
    // The list is checked in its linked order, in which the IDM module comes before the ASCII one.
    for (PluginID *id = PluginID::First(); id; id = id->next)
        types.emplace_back(id->TypeName());
    EXPECT_EQ(types, (std::vector<std::string>{"IDM Dialog File", "ASCII DLG File"}));
    PluginDesc &ascii = Desc("dlp-ascii");
    EXPECT_EQ(ascii.order, 200);
    EXPECT_STREQ(ascii.revision, "3.7.1.5");
    EXPECT_EQ(std::string(ascii.modpath), LibDir() + "/dlp-ascii.so");
    EXPECT_EQ(std::strlen(ascii.date), 11u);
    ASSERT_EQ(ascii.nfiletypes, 2);
    EXPECT_STREQ(ascii.filetypes[1].ext, ".form");
    EXPECT_EQ(Desc("dlp-idm").nfiletypes, 1);
}

TEST_F(DlpModule, ValidatesPathsAndIdents)
{
    // Both functions change the text in place, so the buffer is compared as well as the result.
    // The first letter is raised even when the text is then refused, as in \"ab c\". An ident
    // turns a blank into an underscore and refuses the dot that a path accepts.
    PluginDesc &desc = Desc("dlp-ascii");
    const struct {
        const char *text;
        bool ident;
        int result;
        const char *after;
    } cases[] = {
        {"a.b_1", false, 0, "A.b_1"}, {"1abc", false, -1, "1abc"},       {"", false, -1, ""},
        {"ab c", false, -1, "Ab c"},  {"my field", true, 0, "My_field"}, {"a.b", true, -1, "A.b"},
    };
    for (const auto &c : cases) {
        char text[32];
        std::strcpy(text, c.text);
        const int32_t length = static_cast<int32_t>(std::strlen(text));
        EXPECT_EQ((c.ident ? desc.ValidateIdent : desc.ValidatePath)(text, length), c.result)
            << c.text;
        EXPECT_STREQ(text, c.after);
    }
}

TEST_F(DlpModule, GivesSizesAndDefaults)
{
    PluginDesc &ascii = Desc("dlp-ascii");
    PluginDesc &idm = Desc("dlp-idm");
    // Starting from -1 shows that the IDM plug-in, which returns 0, leaves both values alone,
    // while the ASCII one returns 1 and fills them in.
    int32_t width = -1;
    int32_t height = -1;
    EXPECT_EQ(idm.GetMaxRootSize(&width, &height), 0);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(ascii.GetMaxRootSize(&width, &height), 1);
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 24);
    ascii.GetDefaultSize("Group", &width, &height);
    EXPECT_EQ(width, 20);
    EXPECT_EQ(height, 5);
    // A class the plug-in does not know still gets a size, 10 by 1.
    ascii.GetDefaultSize("Unknown", &width, &height);
    EXPECT_EQ(width, 10);
    EXPECT_EQ(height, 1);
    const prop_def visible = Def("int:0:native$17:G");
    EXPECT_STREQ(ascii.GetDefaultValue(hndl{nullptr}, &visible), "1");
    const prop_def width_def = Def("int:0:native$10:G");
    // A null result means there is no default for this property; it is not an error.
    EXPECT_EQ(ascii.GetDefaultValue(hndl{nullptr}, &width_def), nullptr);
}

TEST_F(DlpModule, EnumeratesTheClassDefinitions)
{
    PluginDesc &ascii = Desc("dlp-ascii");
    std::vector<std::string> names;
    prop_def def;
    // The state returned by one call goes into the next, and 0 ends the walk, also when the first
    // call finds nothing.
    for (int state = ascii.FirstPropDef("Check", &def); state;
         state = ascii.NextPropDef("Check", state, &def))
        names.emplace_back(def.name);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "name");
    EXPECT_EQ(names.back(), "checked");
}

TEST_F(DlpModule, SetAttrChecksTypesAndFillsNatives)
{
    PluginDesc &ascii = Desc("dlp-ascii");
    PluginDesc &idm = Desc("dlp-idm");
    char text[] = "Hello";
    prop_val number{VAL_INT, {}};
    number.value.num = 7;
    prop_val string{VAL_STRING, {}};
    string.value.str = text;
    EXPECT_EQ(Set(ascii, Def("string:0:attr:G"), number), -1);
    EXPECT_EQ(Set(ascii, Def("any:0:attr:G"), string), 0);
    EXPECT_EQ(Set(ascii, Def("int:0:native$10:G"), number), 0);
    // Three calls so far, but two records: the number given to a string definition was refused
    // before SetProperty was called.
    ASSERT_EQ(m_rec.properties.size(), 2u);
    ASSERT_NE(m_rec.properties[1].width, nullptr);
    // The native definition makes SetAttr point width at the value as well, so the receiver gets
    // the 7 without looking at the name.
    EXPECT_EQ(*m_rec.properties[1].width, 7);
    // The two plug-ins accept different natives: the same definition and value fail here and pass
    // in the IDM plug-in on the next line.
    EXPECT_EQ(Set(ascii, Def("int:0:native$8:G"), number), -1);
    EXPECT_EQ(Set(idm, Def("int:0:native$8:G"), number), 0);
    EXPECT_EQ(Set(idm, Def("int:0:native$14:G"), number), -1);
    // The text Hello is looked up as an object path through FindObject, which knows only Main.
    EXPECT_EQ(Set(idm, Def("path:0:native$18:G"), string), -1);
    // One message for each of the four calls that returned -1, in call order; the accepted calls
    // add none.
    EXPECT_EQ(m_rec.errors,
              (std::vector<std::string>{
                  "Attribute data type mismatch:\nPath=\"Main.Ok\"",
                  "Native attribute \"prop\" could not be recognized:\nThe configuration file "
                  "seems to be inconsistent.\nPath=\"Main.Ok\"",
                  "Data type mismatch in native attribute \"prop\":\nThe configuration file "
                  "seems to be inconsistent.\nPath=\"Main.Ok\"",
                  "Unable to locate object \"Hello\".\nPath=\"Main.Ok\""}));
}

}  // namespace
