// The twelve host callbacks written into every plug-in's descriptor. Their arguments come
// from a module: null arguments and unknown descriptors are refused, not asserted.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "platform/Diag.h"
#include "platform/SysUtil.h"
#include "shell/CfgRegistry.h"
#include "shell/PluginID.h"

namespace {

constexpr std::size_t format_size = 8192;

// Longer text is cut to 8191 bytes plus the terminator.
std::string FormatArgs(const char *format, std::va_list args)
{
    char buffer[format_size];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return buffer;
}

void Error(const char *format, ...)
{
    if (!format)
        return;
    std::va_list args;
    va_start(args, format);
    const std::string text = FormatArgs(format, args);
    va_end(args);
    // The finished text goes through "%s", since a percent sign in it would otherwise be taken as
    // a format again.
    Diag_ErrorBox("Plug-In Failure", "%s", text.c_str());
}

void Trace(int level, const char *format, ...)
{
    // The level is tested before formatting, so a trace that is switched off costs no formatting.
    if (!format || !Diag_TraceOn('P', level))
        return;
    std::va_list args;
    va_start(args, format);
    const std::string text = FormatArgs(format, args);
    va_end(args);
    Diag_Trace('P', level, "%s", text.c_str());
}

// Like the next three callbacks, looks the host up on each call, because it may be installed only
// after the plug-ins were loaded. Without a host, or with a handle whose data is null, the answer
// is the same as for an unknown object.
prop_val *FindProp(hndl obj, const prop_def *def)
{
    PluginDialogHost *host = PluginID::DialogHost();
    return host && obj.data && def ? host->FindProp(obj, def) : nullptr;
}

prop_val *FindClassProp(hndl obj, const prop_def *def)
{
    PluginDialogHost *host = PluginID::DialogHost();
    return host && obj.data && def ? host->FindClassProp(obj, def) : nullptr;
}

const char *GetPropValue(hndl obj, const prop_def *def)
{
    PluginDialogHost *host = PluginID::DialogHost();
    return host && obj.data && def ? host->GetPropValue(obj, def) : nullptr;
}

int SetGuiInfo(hndl obj, const gui_info *info)
{
    PluginDialogHost *host = PluginID::DialogHost();
    return host && obj.data && info ? host->SetGuiInfo(obj, info) : -1;
}

int ConvertCharset(int from, int to, char *buffer, int32_t length)
{
    // A negative length must be stopped here, as the cast to size_t below would turn it into a
    // huge one.
    if (!buffer || length < 0)
        return -1;
    return Sys_ConvertCharset(from, to, buffer, static_cast<std::size_t>(length));
}

// Through the dialog host, which knows server files too; without one, local files only.
int FileExists(const char *file_name)
{
    if (!file_name)
        return 0;
    // When a host is installed its answer is final; the local test below is not tried after a no.
    if (PluginDialogHost *host = PluginID::DialogHost())
        return host->FileExists(file_name);
    struct stat info;
    // Any entry that stat can reach counts, a directory included.
    return stat(file_name, &info) == 0;
}

// The descriptor must be one of a loaded plug-in, and section and item must be given.
bool ProfileArgsOk(const PluginDesc *plugin, const char *section, const char *item)
{
    // Must pass before PluginID_ProfileSection is called, which reads the descriptor's ident.
    // Knows only compares the pointer, so a stray one is refused without being read.
    return section && item && PluginID::Knows(plugin);
}

char *GetProfileString(const PluginDesc *plugin, const char *section, const char *item,
                       const char *def, char *buffer, int32_t size)
{
    // With no room even for a terminator, the buffer is handed back untouched.
    if (!buffer || size < 1)
        return buffer;
    // Terminated before the other checks, so a refused call leaves an empty string and not the
    // default.
    buffer[0] = '\0';
    if (size == 1 || !ProfileArgsOk(plugin, section, item))
        return buffer;
    // The default is placed in value before the lookup, and whatever value holds afterwards is
    // copied out.
    std::string value = def ? def : "";
    Cfg_GetString(PluginID_ProfileSection(plugin, section), item, value);
    // One byte is kept for the terminator, which copy does not write: with size 8 at most 7 bytes
    // of the value are taken.
    const std::size_t length = std::min(value.size(), static_cast<std::size_t>(size - 1));
    value.copy(buffer, length);
    buffer[length] = '\0';
    return buffer;
}

int GetProfileInt(const PluginDesc *plugin, const char *section, const char *item, int def)
{
    if (!ProfileArgsOk(plugin, section, item))
        return def;
    int value = def;
    Cfg_GetInt(PluginID_ProfileSection(plugin, section), item, value);
    return value;
}

// Without a value the item goes; without an item as well, the whole sub-section (never the
// plug-in's own section).
int WriteProfileString(const PluginDesc *plugin, const char *section, const char *item,
                       const char *value)
{
    // An empty section must not get in here: PluginID_ProfileSection would then name the plug-in's
    // own section, and all its settings would be deleted. Such a call has no item either, so the
    // check below answers it with 0.
    if (!item && !value && section && *section && PluginID::Knows(plugin)) {
        Cfg_DeleteKey(PluginID_ProfileSection(plugin, section));
        return 1;
    }
    if (!ProfileArgsOk(plugin, section, item))
        return 0;
    // A null value deletes the item, while an empty string is written as a value.
    if (value)
        Cfg_WriteString(PluginID_ProfileSection(plugin, section), item, value);
    else
        Cfg_DeleteValue(PluginID_ProfileSection(plugin, section), item);
    return 1;
}

int WriteProfileInt(const PluginDesc *plugin, const char *section, const char *item, int value)
{
    // Returns 1 once the write has been passed on; 0 means only that the arguments were refused.
    if (!ProfileArgsOk(plugin, section, item))
        return 0;
    Cfg_WriteInt(PluginID_ProfileSection(plugin, section), item, value);
    return 1;
}

}  // namespace

// Reads the ident without a null check, so the callbacks above establish that the descriptor is
// known first. Ident "Abc" with section "View" gives "Plug-In\Abc\View"; a null or empty section
// gives "Plug-In\Abc".
std::string PluginID_ProfileSection(const PluginDesc *plugin, const char *section)
{
    std::string key = std::string("Plug-In\\") + plugin->ident;
    if (section && *section)
        key += std::string("\\") + section;
    return key;
}

// Writes into the module's own descriptor, which must therefore be writable, and replaces whatever
// the module had put in these fields. The functions are local to this source, so plug-ins reach
// them only through these pointers.
void PluginID_SetCallbacks(PluginDesc *plugin)
{
    plugin->Error = Error;
    plugin->Trace = Trace;
    plugin->FindProp = FindProp;
    plugin->FindClassProp = FindClassProp;
    plugin->GetPropValue = GetPropValue;
    plugin->SetGuiInfo = SetGuiInfo;
    plugin->ConvertCharset = ConvertCharset;
    plugin->FileExists = FileExists;
    plugin->GetProfileString = GetProfileString;
    plugin->GetProfileInt = GetProfileInt;
    plugin->WriteProfileString = WriteProfileString;
    plugin->WriteProfileInt = WriteProfileInt;
}
