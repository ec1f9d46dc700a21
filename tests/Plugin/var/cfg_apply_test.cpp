/*
 * Checks how entries of a configuration table become calls into the editor. The fixture loads a
 * small configuration and fills a host descriptor and a load context with stub callbacks; the Cfg_
 * functions under test call these, and they write each call or message into the Fake that g_fake
 * points to. The tests then compare the recorded lists, order included. The fake's class record
 * points into a table, so it must be set again whenever that table is loaded anew or another one
 * is used.
 */
#include "cfg_apply.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The last field of style and border is the default, 4 and 3, and the name after @ is the section
// with the modifiers to run for that property. [Constants] has to stay the last section, because a
// test below appends entries to this text and expects them to land there.
const char *const config = "[classes]\n"
                           "Button = ButtonClass:ButtonAttr\n"
                           "[ButtonClass]\n"
                           "w_default = 12\n"
                           "[ButtonAttr]\n"
                           "style = int:0:attr@Styles:Look:4\n"
                           "border = int:0:attr:Look:3\n"
                           "label = string:0:attr:Look\n"
                           "broken = int:0:attr@Broken:Look\n"
                           "[attributes]\n"
                           "name = ident:0:native$14:General\n"
                           "[Styles]\n"
                           "gui_setws = style+1\n"
                           "gui_clrflags = border*2\n"
                           "[Broken]\n"
                           "gui_setws = label+1\n"
                           "[Constants]\n"
                           "Red = int:3:255\n"
                           "Title = string:1:Hello\n";

// A recording stand-in for the editor: one object of class Button, its property values
// by name, and every call written down.
struct Fake {
    std::vector<std::string> calls;
    std::vector<std::string> errors;
    // Null stands for a property without a value.
    const char *border_value = nullptr;
    bool has_style = false;
    const void *classrec = nullptr;
    // Only its address matters: it serves as the identity of the object in handles and in
    // FindObject.
    int object = 0;
};

// The callbacks have no parameter that could carry the Fake, so they reach it through this
// pointer. SetUp sets it to the current fixture's member before a callback can run.
Fake *g_fake = nullptr;

void HostError(const char *format, ...)
{
    char buffer[1024];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    g_fake->errors.emplace_back(buffer);
}

// The prefix shows in the recorded text that a message came through the load context and not
// through the host's Error.
void LoadError(pload *, const char *format, ...)
{
    char buffer[1024];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    g_fake->errors.emplace_back(std::string("load: ") + buffer);
}

int SetGuiInfo(hndl, const gui_info *info)
{
    const struct {
        const char *name;
        const uint32_t *bits;
    } slots[] = {{"setws", info->setws},       {"clrws", info->clrws},
                 {"setws_ex", info->setws_ex}, {"clrws_ex", info->clrws_ex},
                 {"setflags", info->setflags}, {"clrflags", info->clrflags}};
    // Only the bits that are passed, those with a non-null pointer, are recorded. If one call
    // passes several, they appear in the order of the table above and not in that of the
    // configuration.
    for (const auto &slot : slots) {
        if (slot.bits)
            g_fake->calls.push_back(std::string(slot.name) + "=" + std::to_string(*slot.bits));
    }
    return 0;
}

const char *GetPropValue(hndl, const prop_def *def)
{
    // Values are handed over as text; any property but border has none.
    return std::strcmp(def->name, "border") == 0 ? g_fake->border_value : nullptr;
}

prop_val *FindProp(hndl, const prop_def *def)
{
    // Static, so that the returned address stays valid after the call.
    static prop_val value{VAL_INT, {}};
    return g_fake->has_style && std::strcmp(def->name, "style") == 0 ? &value : nullptr;
}

const void *GetClassData(pload *, hndl)
{
    return g_fake->classrec;
}

void *FindObject(pload *, const char *path, const hndl *)
{
    // Dlg.Ok is the one path that exists; any other gives null, as for a missing object.
    return std::strcmp(path, "Dlg.Ok") == 0 ? &g_fake->object : nullptr;
}

int DefineSymbol(pload *, int32_t group, const char *name, const prop_val *value, int32_t chdl, int)
{
    // A value that isn't VAL_INT is read as a string, which is enough for the int and string
    // constants used here.
    g_fake->calls.push_back("define " + std::to_string(group) + " " + name + " " +
                            (value->type == VAL_INT ? std::to_string(value->value.num)
                                                    : std::string(value->value.str)) +
                            " " + std::to_string(chdl));
    return 0;
}

int EndObject(pload *, const char *path)
{
    g_fake->calls.push_back(std::string("end ") + path);
    return 0;
}

int CreateDefault(pload *, const CfgClass &cls, const char *path, void *)
{
    g_fake->calls.push_back("create " + cls.name + " " + path);
    return 0;
}

class CfgApply : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_fake = &m_fake;
        std::string error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a table
        // that didn't load.
        ASSERT_TRUE(m_table.LoadText(config, "x.cfg", error)) << error;
        // Possible only after the load, as the pointer leads into the table.
        m_fake.classrec = &m_table.FindClass("Button")->head;
        m_host.Error = HostError;
        m_host.SetGuiInfo = SetGuiInfo;
        m_host.GetPropValue = GetPropValue;
        m_host.FindProp = FindProp;
        m_ctx.Error = LoadError;
        m_ctx.GetClassData = GetClassData;
        m_ctx.FindObject = FindObject;
        m_ctx.DefineSymbol = DefineSymbol;
        m_ctx.EndObject = EndObject;
    }

    prop_def Def(const char *name)
    {
        prop_def def;
        EXPECT_EQ(m_table.FindPropDef(m_table.FindClass("Button"), name, &def, m_text), 0);
        return def;
    }

    Fake m_fake;
    CfgTable m_table;
    PluginDesc m_host{};
    pload m_ctx{};
    PropDefText m_text;
    int32_t m_value = 0;
    CfgHost Where() { return CfgHost{m_table, m_host, &m_ctx}; }
};

TEST_F(CfgApply, RunsEachModifierWithThePropertyValue)
{
    // With style passed as 4, style+1 gives 5; the text "5" of border is read as a number, and
    // border*2 gives 10. The calls follow the order of the entries in [Styles].
    m_fake.border_value = "5";
    EXPECT_EQ(Cfg_ApplyGuiModifiers(Where(), hndl{&m_fake.object}, "Dlg.Ok", Def("style"),
                                    &(m_value = 4)),
              0);
    EXPECT_EQ(m_fake.calls, (std::vector<std::string>{"setws=5", "clrflags=10"}));
}

TEST_F(CfgApply, TakesTheDefaultOfAnotherPropertyWithoutValue)
{
    // The value passed for style is used even though it is 0, so the result is 0+1 = 1 and not
    // 4+1. Only border, which has no value here, falls back to its default: 3*2 = 6.
    EXPECT_EQ(Cfg_ApplyGuiModifiers(Where(), hndl{&m_fake.object}, "Dlg.Ok", Def("style"),
                                    &(m_value = 0)),
              0);
    EXPECT_EQ(m_fake.calls, (std::vector<std::string>{"setws=1", "clrflags=6"}));
}

TEST_F(CfgApply, ReportsANameThatIsNoIntProperty)
{
    // [Broken] computes label+1, but label is a string property. The message names the section and
    // the entry, so the faulty line of the configuration can be found.
    EXPECT_EQ(Cfg_ApplyGuiModifiers(Where(), hndl{&m_fake.object}, "Dlg.Ok", Def("broken"),
                                    &(m_value = 1)),
              -1);
    EXPECT_EQ(m_fake.errors,
              (std::vector<std::string>{"load: Unable to evaluate expression:\nSyntax error in "
                                        "expression.\n\nConfiguration section [Broken], entry "
                                        "\"gui_setws=\""}));
}

TEST_F(CfgApply, ReportsAnUnknownModifierKey)
{
    std::string error;
    // The second text adds to the first one: Button is still found below, although this text
    // doesn't name it.
    ASSERT_TRUE(m_table.LoadText("[Styles]\ngui_color = 1\n", "x.cfg", error));
    m_fake.classrec = &m_table.FindClass("Button")->head;  // the table was built again
    EXPECT_EQ(Cfg_ApplyGuiModifiers(Where(), hndl{&m_fake.object}, "Dlg.Ok", Def("style"),
                                    &(m_value = 1)),
              -1);
    ASSERT_EQ(m_fake.errors.size(), 1u);
    EXPECT_EQ(m_fake.errors[0],
              "load: Illegal entry\"gui_color=\"\nin configuration section [Styles]");
}

TEST_F(CfgApply, AppliesDefaultsOnlyWhereTheObjectHasNoValue)
{
    EXPECT_EQ(Cfg_ApplyDefaults(Where(), "Dlg.Ok"), -1);  // the broken definition fails
    // Style gives 4+1 = 5 and border 3*2 = 6, both from defaults. These calls were made before the
    // broken property was reached, and the failure doesn't take them back.
    EXPECT_EQ(m_fake.calls, (std::vector<std::string>{"setws=5", "clrflags=6"}));
    m_fake.calls.clear();
    m_fake.errors.clear();
    m_fake.has_style = true;
    EXPECT_EQ(Cfg_ApplyDefaults(Where(), "Dlg.Missing"), -1);
    EXPECT_EQ(m_fake.errors,
              (std::vector<std::string>{"load: Unable to locate object:\nDlg.Missing"}));
}

TEST_F(CfgApply, DefaultsStopAtAnUnusableDefinitionWithItsMessage)
{
    CfgTable table;
    std::string error;
    ASSERT_TRUE(table.LoadText("[classes]\nButton = ButtonClass:ButtonAttr\n"
                               "[ButtonClass]\nw_default = 12\n"
                               "[ButtonAttr]\nstyle = int:0:attr@Styles:Look:4\n"
                               "bad = int:x:attr:Look\nlate = int:0:attr@Styles:Look:7\n"
                               "[attributes]\nname = ident:0:native$14:General\n"
                               "[Styles]\ngui_setws = style+1\n",
                               "x.cfg", error))
        << error;
    // The class record must come from the local table that is passed in below, not from the
    // fixture's.
    m_fake.classrec = &table.FindClass("Button")->head;
    EXPECT_EQ(Cfg_ApplyDefaults(CfgHost{table, m_host, &m_ctx}, "Dlg.Ok"), -1);
    // The definitions are read one by one as they are applied, so style has already run when "bad"
    // fails on its second field, which isn't a number.
    EXPECT_EQ(m_fake.calls, std::vector<std::string>{"setws=5"});  // "late" never runs
    EXPECT_EQ(m_fake.errors,
              std::vector<std::string>{"load: Unable to obtain attribute definition:\nThe "
                                       "configuration file seems to be inconsistent\n(entry "
                                       "\"bad=\" for class \"Button\" has illegal format)."});
}

TEST_F(CfgApply, DefinesConstantsThenMakesClassDefaults)
{
    EXPECT_EQ(Cfg_DefineConstantsAndDefaults(Where(), CreateDefault, nullptr), 0);
    // A constant splits into type, group and value: "int:3:255" becomes group 3 with the number
    // 255. The class defaults follow the constants, each made under the class name with a leading
    // ~ and closed by EndObject with the same path.
    EXPECT_EQ(m_fake.calls,
              (std::vector<std::string>{"define 3 Red 255 -1", "define 1 Title Hello -1",
                                        "create Button ~Button", "end ~Button"}));
}

TEST_F(CfgApply, ReportsMalformedConstants)
{
    const struct {
        const char *entry;
        const char *error;
    } cases[] = {
        {"A = int", "Data type is not terminated"},
        {"A = float:1:2", "Unknown data type"},
        {"A = int:1", "Constant identifier is not terminated"},
    };
    for (const auto &c : cases) {
        CfgTable table;
        std::string error;
        // The entry goes to the end of the text and so into [Constants], behind two valid
        // constants. "int" lacks the colon after the type, "int:1" the one after the group.
        ASSERT_TRUE(table.LoadText(std::string(config) + c.entry + "\n", "x.cfg", error));
        // The fake is shared by all the cases, so messages of the case before have to go first.
        m_fake.errors.clear();
        EXPECT_EQ(
            Cfg_DefineConstantsAndDefaults(CfgHost{table, m_host, &m_ctx}, CreateDefault, nullptr),
            -1);
        EXPECT_EQ(m_fake.errors,
                  (std::vector<std::string>{std::string("load: Configuration error:\n") + c.error +
                                            ",\nSection [Constants], entry \"A=\""}));
    }
}

// The readers ask for the class of one object many times; once the object may be gone and
// its handle given to another, the class found before must not come back.
TEST_F(CfgApply, ClassOfForgetsTheObjectWhereItsHandleMayBeReused)
{
    const hndl obj{&m_fake.object};
    // Its address lies in no table, so a fresh lookup has to give null.
    const class_rec foreign{};  // of an object this table knows no class for
    const struct {
        const char *where;
        std::function<void()> forget;
    } cases[] = {
        {"end of the object", [&] { Cfg_ForgetClass(m_table); }},
        {"start of a load",
         [&] { EXPECT_EQ(Cfg_DefineConstantsAndDefaults(Where(), CreateDefault, nullptr), 0); }},
    };
    for (const auto &c : cases) {
        // The case before left the foreign record here, so the known class is put back. The first
        // ClassOf then makes the lookup that might be remembered.
        m_fake.classrec = &m_table.FindClass("Button")->head;
        ASSERT_EQ(Where().ClassOf(obj), m_table.FindClass("Button")) << c.where;
        // The handle stays the same while the record behind it changes, just as if a new object
        // had been given the old handle. The class found above must not be returned after the
        // forget step.
        m_fake.classrec = &foreign;
        c.forget();
        EXPECT_EQ(Where().ClassOf(obj), nullptr) << c.where;
    }
}

TEST_F(CfgApply, ClassOfFindsTheClassesOfATableBuiltAgain)
{
    const hndl obj{&m_fake.object};
    ASSERT_EQ(Where().ClassOf(obj), m_table.FindClass("Button"));
    std::string error;
    // Loading again may move the classes, so the comparison below asks FindClass anew and doesn't
    // keep the pointer from before. A class remembered from the first lookup must not be returned
    // unless it is still the table's Button.
    ASSERT_TRUE(m_table.LoadText("[classes]\nLabel = ButtonClass:ButtonAttr\n", "x.cfg", error));
    m_fake.classrec = &m_table.FindClass("Button")->head;
    EXPECT_EQ(Where().ClassOf(obj), m_table.FindClass("Button"));
}

}  // namespace
