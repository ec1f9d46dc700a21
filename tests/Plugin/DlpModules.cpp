/*
 * Loads the plug-ins from the build tree's lib directory and gives tests their descriptors, file
 * types and exported functions. The constructor redirects message boxes and settings before any
 * plug-in loads; the destructor unloads the plug-ins before it puts the message sink back.
 */
#include "DlpModules.h"

#include <cstdlib>
#include <dlfcn.h>

#include "DlpTestHost.h"
#include "platform/SettingsStore.h"

namespace {

std::string LibDir()
{
    return std::string(std::getenv("KEST_BINARY_DIR")) + "/lib";
}

}  // namespace

DlpModules::DlpModules()
{
    m_previous = MsgBox_SetSink(&m_boxes);
    setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
    // The store must reopen after the variable changes and before Initialize, so that plug-ins
    // meet the private settings.
    SettingsStore::ReopenHives();
    PluginID::Initialize(LibDir().c_str());
    PluginID::SetDialogHost(&DlpTestHost::ObjectCallbacks());
}

DlpModules::~DlpModules()
{
    PluginID::SetDialogHost(nullptr);
    PluginID::UnloadAll();
    MsgBox_SetSink(m_previous);
    unsetenv("XDG_CONFIG_HOME");
    SettingsStore::ReopenHives();
}

PluginDesc &DlpModules::Desc(const char *ident) const
{
    return *PluginID::Find(ident)->Plugin();
}

const PluginFileType &DlpModules::Type(const char *ident, int index) const
{
    return Desc(ident).filetypes[index];
}

namespace {

// Calls an export of the loaded module.
template <typename Fn>
auto CallExport(const PluginDesc &desc, const char *name)
{
    // RTLD_NOLOAD yields a handle only for a module already in memory, and dlclose gives back just
    // that reference. A missing module or export means no call.
    void *module = dlopen(desc.modpath, RTLD_NOW | RTLD_NOLOAD);
    Fn function = module ? reinterpret_cast<Fn>(dlsym(module, name)) : nullptr;
    if (function)
        function();
    if (module)
        dlclose(module);
}

}  // namespace

void DlpModules::SetSetting(const char *ident, const char *item, int value) const
{
    PluginDesc &desc = Desc(ident);
    desc.WriteProfileInt(&desc, "", item, value);
    // InitPlugin runs after the write so that it can pick up the new value.
    CallExport<InitPluginFn>(desc, "InitPlugin");
}

void DlpModules::Setup(const char *ident) const
{
    CallExport<SetupPluginFn>(Desc(ident), "SetupPlugin");
}

std::string DlpModules::Write(const std::string &name, const std::string &bytes) const
{
    write_bytes(m_dir / name, bytes);
    return m_dir / name;
}
