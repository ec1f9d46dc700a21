/*
 * Runs dialog plugin modules from the build tree against a test document, with message boxes
 * captured and settings kept in a temporary directory. The constructor redirects boxes and
 * settings before it initializes the plugins, then installs an object host that answers property
 * lookups from the document; the destructor detaches that host, unloads the plugins and restores
 * the rest. A setting is changed by writing a profile value and then calling the module's
 * InitPlugin export.
 */
#include "DlpModules.h"

#include <cstdlib>
#include <dlfcn.h>

#include "DlpTestHost.h"
#include "platform/SettingsStore.h"

namespace {

// The object callbacks of the host answered from the current test document.
class TestObjects final : public PluginDialogHost {
public:
    prop_val *FindProp(hndl obj, const prop_def *def) override
    {
        // obj.data must point to a DlpTestHost::Object. A hit fills the one shared m_value, so the
        // next hit overwrites it, and a string result points into the property's own text.
        auto *owner = static_cast<DlpTestHost::Object *>(obj.data);
        for (DlpTestHost::Prop &prop : owner->props) {
            if (prop.name == def->name && prop.def.index == def->index) {
                m_value.type = prop.kind;
                if (prop.kind == VAL_STRING)
                    m_value.value.str = prop.text.data();
                else
                    m_value.value.num = prop.number;
                return &m_value;
            }
        }
        return nullptr;
    }
    prop_val *FindClassProp(hndl, const prop_def *) override { return nullptr; }
    const char *GetPropValue(hndl obj, const prop_def *def) override
    {
        const prop_val *value = FindProp(obj, def);
        if (!value)
            return nullptr;
        m_text = value->type == VAL_STRING ? value->value.str : std::to_string(value->value.num);
        return m_text.c_str();
    }
    int SetGuiInfo(hndl, const gui_info *) override { return 0; }
    bool FindOpenDocument(const char *, bool) override { return false; }
    bool OpenDocument(const char *) override { return false; }

private:
    prop_val m_value{};
    std::string m_text;
};

std::string LibDir()
{
    return std::string(std::getenv("KEST_BINARY_DIR")) + "/lib";
}

}  // namespace

DlpModules::DlpModules()
{
    m_previous = MsgBox_SetSink(&m_boxes);
    setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
    SettingsStore::ReopenHives();
    PluginID::Initialize(LibDir().c_str());
    m_objects = std::make_unique<TestObjects>();
    PluginID::SetDialogHost(m_objects.get());
}

DlpModules::~DlpModules()
{
    // Members are destroyed after this body, so the host is detached while m_objects still exists.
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
    // RTLD_NOLOAD gives a handle only if the module is already loaded, so the export works on the
    // state of that copy. The handle adds a reference, which dlclose drops again; if the module or
    // export is not found, nothing is called.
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
