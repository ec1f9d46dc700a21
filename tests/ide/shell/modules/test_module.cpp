// A plug-in module for the host tests. One source, built with switches into good modules
// and into each kind of faulty one:
//   TEST_IDENT, TEST_ORDER, TEST_VERSION, TEST_CATEGORY, TEST_INIT_RESULT  descriptor values
//   TEST_NO_GETPLUGIN   no GetPlugin export          TEST_NULL_DESC   GetPlugin gives null
//   TEST_SETUP          exports SetupPlugin, which names the module in KEST_TEST_SETUP
//   TEST_DAMAGE         1 null ident, 2 empty ident, 3 17 file types, 4 a text of 256 bytes,
//                       5 extlen 0, 6 a null operation, 7 a file type without extension
#include "ks_plugin.h"

#include <cstdlib>

#define EXPORT extern "C" __attribute__((visibility("default")))

#ifndef TEST_ORDER
#define TEST_ORDER 100
#endif
#ifndef TEST_VERSION
#define TEST_VERSION PLUGIN_VERSION
#endif
#ifndef TEST_CATEGORY
#define TEST_CATEGORY "DLG"
#endif
#ifndef TEST_INIT_RESULT
#define TEST_INIT_RESULT 0
#endif
#ifndef TEST_DAMAGE
#define TEST_DAMAGE 0
#endif
#ifdef TEST_NO_GETPLUGIN
#define GET_PLUGIN NotGetPlugin
#else
#define GET_PLUGIN GetPlugin
#endif
#ifndef TEST_NULL_DESC
#define TEST_NULL_DESC 0
#endif

namespace {

int ValidatePath(char *, int32_t)
{
    return 0;
}
int ValidateIdent(char *, int32_t)
{
    return 0;
}
int SetAttr(pload *, hndl, const char *, const prop_def *, const prop_val *, int32_t)
{
    return 0;
}
const char *GetDefaultValue(hndl, const prop_def *)
{
    return nullptr;
}
int GetMaxRootSize(int32_t *, int32_t *)
{
    return 0;
}
void GetDefaultSize(const char *, int32_t *, int32_t *) {}
int FirstPropDef(const char *, prop_def *)
{
    return 0;
}
int NextPropDef(const char *, int, prop_def *)
{
    return 0;
}

char long_text[257];

PluginFileType filetypes[17] = {
    {"Test File", ".tst", 4, nullptr, nullptr, nullptr, nullptr, nullptr}};

PluginDesc desc;

void Damage()
{
    switch (TEST_DAMAGE) {
    case 1: desc.ident = nullptr; break;
    case 2: desc.ident = ""; break;
    case 3: desc.nfiletypes = 17; break;
    case 4:
        for (char &c : long_text)
            c = 'x';
        long_text[256] = '\0';
        desc.description = long_text;
        break;
    case 5: filetypes[0].extlen = 0; break;
    case 6: desc.GetDefaultSize = nullptr; break;
    case 7: filetypes[0].ext = nullptr; break;
    default: break;
    }
}

}  // namespace

EXPORT PluginDesc *GET_PLUGIN()
{
    if (TEST_NULL_DESC)
        return nullptr;
    desc.version = TEST_VERSION;
    desc.order = TEST_ORDER;
    desc.category = TEST_CATEGORY;
    desc.ident = TEST_IDENT;
    desc.description = "Test Plug-In";
    desc.revision = "1.0";
    desc.date = __DATE__;
    desc.modpath = "";
    desc.filter = "Test Files";
    desc.type_name = TEST_IDENT " File";
    desc.filetypes = filetypes;
    desc.nfiletypes = 1;
    desc.ValidatePath = ValidatePath;
    desc.ValidateIdent = ValidateIdent;
    desc.SetAttr = SetAttr;
    desc.GetDefaultValue = GetDefaultValue;
    desc.GetMaxRootSize = GetMaxRootSize;
    desc.GetDefaultSize = GetDefaultSize;
    desc.FirstPropDef = FirstPropDef;
    desc.NextPropDef = NextPropDef;
    Damage();
    return &desc;
}

EXPORT int InitPlugin()
{
    return TEST_INIT_RESULT;
}

#ifdef TEST_SETUP
EXPORT void SetupPlugin()
{
    setenv("KEST_TEST_SETUP", TEST_IDENT, 1);
}
#endif
