/*
 * Keeps the single plug-in descriptor and configuration table that the rest of the module works
 * on, and fills both for the host. GetPlugin must run first: it finds the module file, whose name
 * InitPlugin needs to build the configuration path. InitPlugin then loads the table and the
 * profile settings, and the size and property queries read from that table. Host services such as
 * Error, FindClassProp and GetProfileInt are tested for null before each call, since GetPlugin
 * does not set them.
 */
#include "dlp_core.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <string>

#include "cfg_apply.h"

#define DLP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr std::size_t max_modpath = 1024;

PluginDesc g_desc;
char g_modpath[max_modpath + 1];
char g_ident[max_modpath + 1];
CfgTable g_table;
PropDefText g_def_text;

template <typename... Args>
std::string Format(const char *format, Args... args)
{
    char buffer[2048];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

void HostError(const std::string &text)
{
    // The text goes in as an argument of "%s", so a percent sign in it is not taken as a format.
    if (g_desc.Error)
        g_desc.Error("%s", text.c_str());
}

// modpath and ident from the module file the descriptor lives in.
void FindModule()
{
    // The address of g_desc lies in this module's own data, so dladdr names this module and not
    // the host program. If the look-up fails, both strings keep what they held. Otherwise
    // "/opt/ks/lib/dlg.so" gives the ident "dlg"; just the last dot cuts, so "a.b.so" gives "a.b".
    Dl_info info;
    if (!dladdr(&g_desc, &info) || !info.dli_fname)
        return;
    std::snprintf(g_modpath, sizeof g_modpath, "%s", info.dli_fname);
    const char *slash = std::strrchr(g_modpath, '/');
    std::snprintf(g_ident, sizeof g_ident, "%s", slash ? slash + 1 : g_modpath);
    if (char *dot = std::strrchr(g_ident, '.'))
        *dot = '\0';
}

// The product's etc directory as the host program has it (its "etc" directory setting); in
// a program that does not offer it (a test), <base>/etc beside the <base>/lib of the module.
std::string EtcDir()
{
    using EtcDirFn = const char *(*)();
    const auto host_etc_dir = reinterpret_cast<EtcDirFn>(dlsym(RTLD_DEFAULT, "Sys_GetEtcDir"));
    if (const char *dir = host_etc_dir ? host_etc_dir() : nullptr)
        return dir;
    // Each round drops one path component: "/opt/ks/lib/dlg.so" becomes "/opt/ks/lib", then
    // "/opt/ks", and the result is "/opt/ks/etc".
    std::string dir = g_modpath;
    for (int up = 0; up < 2; ++up)
        dir = dir.substr(0, dir.find_last_of('/') == std::string::npos ? 0 : dir.find_last_of('/'));
    return dir + "/etc";
}

std::string ConfigPath()
{
    return EtcDir() + "/" + g_ident + ".cfg";
}

// Checks and normalizes the text in place, up to a NUL or length characters. The first character
// must be a letter and is made upper case. An ident turns white space into '_' and refuses '.',
// while a path refuses white space and keeps '.': "ok button" becomes "Ok_button" as an ident but
// fails as a path. On -1 the text may already be partly changed.
int Validate(char *text, int32_t length, bool ident)
{
    if (!text || length < 1 || text[0] == '\0' ||
        !std::isalpha(static_cast<unsigned char>(text[0])))
        return -1;
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    for (int32_t i = 1; i < length && text[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (ident && std::isspace(c))
            text[i] = '_';
        else if (!std::isalnum(c) && c != '_' && (ident || c != '.'))
            return -1;
    }
    return 0;
}

int ValidatePath(char *text, int32_t length)
{
    return Validate(text, length, false);
}

int ValidateIdent(char *text, int32_t length)
{
    return Validate(text, length, true);
}

// An integer comes back in a static buffer that the next integer overwrites, so the caller must
// use it before asking again. found can be true with a null result: the class has a value, but one
// with no text form, and GetDefaultValue must then not fall back to its own default.
const char *ClassDefaultValue(hndl obj, const prop_def *def, bool &found)
{
    static char number[16];
    const prop_val *value = g_desc.FindClassProp ? g_desc.FindClassProp(obj, def) : nullptr;
    found = value != nullptr;
    if (!value)
        return nullptr;
    if (value->type == VAL_STRING)
        return value->value.str;
    if (value->type != VAL_INT)
        return nullptr;
    std::snprintf(number, sizeof number, "%d", value->value.num);
    return number;
}

const char *GetDefaultValue(hndl obj, const prop_def *def)
{
    if (!def)
        return nullptr;
    if (dlp_traits.class_defaults && obj.data) {
        bool found = false;
        const char *text = ClassDefaultValue(obj, def, found);
        if (found)
            return text;
    }
    const bool visible_or_height = def->kind == PKIND_NATIVE &&
                                   (def->native == NATIVE_HEIGHT || def->native == NATIVE_VISIBLE);
    return visible_or_height ? "1" : nullptr;
}

int GetMaxRootSize(int32_t *width, int32_t *height)
{
    if (!dlp_traits.root_size_limit || !width || !height)
        return 0;
    *width = 80;
    *height = 24;
    return 1;
}

// Missing classes and sizes of zero or less end up as 10 by 1, so w_default=-5 gives a width of
// 10.
void GetDefaultSize(const char *class_name, int32_t *width, int32_t *height)
{
    if (!width || !height)
        return;
    const CfgClass *cls = class_name ? g_table.FindClass(class_name) : nullptr;
    const int w = cls ? cls->Int("w_default", 0) : 0;
    const int h = cls ? cls->Int("h_default", 0) : 0;
    *width = w > 0 ? w : 10;
    *height = h > 0 ? h : 1;
}

int FirstPropDef(const char *class_name, prop_def *def)
{
    if (!def)
        return 0;
    std::string error;
    const int state = g_table.FirstPropDef(class_name, def, g_def_text, error);
    // A message is shown but does not change the state, which is returned as the table gave it.
    if (!error.empty())
        HostError(error);
    return state;
}

int NextPropDef(const char *class_name, int state, prop_def *def)
{
    if (!def)
        return 0;
    std::string error;
    state = g_table.NextPropDef(class_name, state, def, g_def_text, error);
    if (!error.empty())
        HostError(error);
    return state;
}

}  // namespace

DLP_EXPORT PluginDesc *GetPlugin()
{
    FindModule();
    g_desc.version = PLUGIN_VERSION;
    g_desc.order = dlp_traits.order;
    g_desc.category = "DLG";
    g_desc.ident = g_ident;
    g_desc.description = dlp_traits.description;
    g_desc.revision = dlp_traits.revision;
    g_desc.date = __DATE__;
    g_desc.modpath = g_modpath;
    g_desc.filter = dlp_traits.filter;
    g_desc.type_name = dlp_traits.type_name;
    g_desc.filetypes = dlp_traits.filetypes;
    g_desc.nfiletypes = dlp_traits.nfiletypes;
    g_desc.ValidatePath = ValidatePath;
    g_desc.ValidateIdent = ValidateIdent;
    g_desc.SetAttr = Dlp_SetAttr;
    g_desc.GetDefaultValue = GetDefaultValue;
    g_desc.GetMaxRootSize = GetMaxRootSize;
    g_desc.GetDefaultSize = GetDefaultSize;
    g_desc.FirstPropDef = FirstPropDef;
    g_desc.NextPropDef = NextPropDef;
    return &g_desc;
}

DLP_EXPORT int InitPlugin()
{
    std::string error;
    // Starting from an empty table keeps entries of an earlier InitPlugin out of this one.
    g_table = CfgTable{};
    if (!g_table.Load(ConfigPath(), error)) {
        HostError(error);
        return -1;
    }
    for (int i = 0; i < dlp_traits.nsettings; ++i) {
        const DlpSetting &setting = dlp_traits.settings[i];
        *setting.value = setting.fallback;
        // -1 stands for "not stored", so a negative profile value counts as missing and the
        // fallback stays; a stored 0 does replace it.
        const int stored =
            g_desc.GetProfileInt ? g_desc.GetProfileInt(&g_desc, "", setting.key, -1) : -1;
        if (stored >= 0)
            *setting.value = stored;
    }
    return 0;
}

DLP_EXPORT void SetupPlugin()
{
    if (dlp_traits.setup)
        dlp_traits.setup();
}

const CfgTable &Dlp_Table()
{
    return g_table;
}

const PluginDesc &Dlp_Desc()
{
    return g_desc;
}
