/*
 * Loads dialog plug-in modules, checks their descriptors and keeps the accepted ones in one doubly
 * linked list. Initialize scans a directory, and each module goes through Load and
 * AcceptDescriptor; the object made for it links itself into the list and owns the module handle.
 * First answers null until Initialize has finished, whereas Find and Knows search whatever is
 * linked so far. Opening a document records the plug-in and file type in use, then passes the path
 * to the installed dialog host.
 */
#include "shell/PluginID.h"

#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <strings.h>

#include "platform/Diag.h"
#include "platform/MsgBox.h"
#include "platform/SysUtil.h"

namespace {

constexpr const char *manager_caption = "Plug-In Manager";
constexpr std::size_t max_text = 255;
constexpr intptr_t max_filetypes = 16;

PluginID *g_head = nullptr;
std::atomic<bool> g_complete = false;
PluginDialogHost *g_dialog_host = nullptr;
const PluginDesc *g_initialising = nullptr;  // its InitPlugin may read the profile

// A text of the descriptor: present and of at most 255 bytes.
bool TextOk(const char *text)
{
    // The scan stops after 256 bytes, so a text without a terminator is not followed further: 255
    // bytes pass, 256 fail.
    return text && strnlen(text, max_text + 1) <= max_text;
}

bool FileTypeOk(const PluginFileType &type)
{
    // TextOk must come first, since strlen needs a terminated, non-null ext. An empty ext always
    // fails, because extlen must be at least 1 and no longer than ext.
    return TextOk(type.name) && TextOk(type.ext) && type.extlen >= 1 &&
           type.extlen <= static_cast<intptr_t>(std::strlen(type.ext));
}

// The descriptor comes from a module: every text, count and operation it gives is checked
// before the host relies on it.
bool DescriptorOk(const PluginDesc &plugin)
{
    const char *const texts[] = {plugin.category, plugin.ident,    plugin.description,
                                 plugin.revision, plugin.date,     plugin.modpath,
                                 plugin.filter,   plugin.type_name};
    for (const char *text : texts) {
        if (!TextOk(text))
            return false;
    }
    const bool operations = plugin.ValidatePath && plugin.ValidateIdent && plugin.SetAttr &&
                            plugin.GetDefaultValue && plugin.GetMaxRootSize &&
                            plugin.GetDefaultSize && plugin.FirstPropDef && plugin.NextPropDef;
    // Reading ident[0] relies on the loop above having refused null texts. A null filetypes is
    // allowed only with a count of 0.
    if (!operations || plugin.ident[0] == '\0' || plugin.nfiletypes < 0 ||
        plugin.nfiletypes > max_filetypes || (plugin.nfiletypes > 0 && !plugin.filetypes))
        return false;
    for (intptr_t i = 0; i < plugin.nfiletypes; ++i) {
        if (!FileTypeOk(plugin.filetypes[i]))
            return false;
    }
    return true;
}

// Idents that differ only in case share one profile section, so they are one ID.
bool IdentTaken(const char *ident)
{
    for (PluginID *id = g_head; id; id = id->next) {
        if (strcasecmp(id->Plugin()->ident, ident) == 0)
            return true;
    }
    return false;
}

// Runs the checks on a loaded module's descriptor; false after the box.
bool AcceptDescriptor(void *module, const std::string &path, PluginDesc *&out)
{
    const char *name = path.c_str();
    auto get_plugin = reinterpret_cast<GetPluginFn>(dlsym(module, "GetPlugin"));
    if (!get_plugin) {
        Diag_ErrorBox(manager_caption, "%s\nis not recognized as Kestrel Plug-In module.", name);
        return false;
    }
    PluginDesc *plugin = get_plugin();
    if (!plugin) {
        Diag_ErrorBox(manager_caption, "Unable to load Plug-In module:\n%s", name);
        return false;
    }
    // The version is compared before any other field is read, so the checks below run only on a
    // descriptor of the host's own version.
    if (plugin->version != PLUGIN_VERSION) {
        Diag_ErrorBox(manager_caption,
                      "Version mismatch in Plug-In module:\n%s\nCurrent version is %d, module "
                      "has %ld",
                      name, PLUGIN_VERSION, static_cast<long>(plugin->version));
        return false;
    }
    if (!DescriptorOk(*plugin)) {
        Diag_ErrorBox(manager_caption,
                      "Unable to load Plug-In module:\n%s\nThe module's descriptor is damaged.",
                      name);
        return false;
    }
    if (IdentTaken(plugin->ident)) {
        Diag_ErrorBox(manager_caption,
                      "Unable to load Plug-In module:\n%s\nModule with same ID \"%s\" does "
                      "already exist.",
                      name, plugin->ident);
        return false;
    }
    // The callbacks must be in place before InitPlugin runs, because the module may call them from
    // there.
    PluginID_SetCallbacks(plugin);
    auto init_plugin = reinterpret_cast<InitPluginFn>(dlsym(module, "InitPlugin"));
    // The plug-in is not in the list yet, so this pointer is what lets Knows accept it and the
    // profile callbacks work during InitPlugin. It is cleared right after the call, whatever the
    // result.
    g_initialising = plugin;
    // InitPlugin is optional: a module without it counts as initialised, and any result but 0
    // refuses the module.
    const int init_result = init_plugin ? init_plugin() : 0;
    g_initialising = nullptr;
    if (init_result != 0) {
        Diag_ErrorBox(manager_caption, "Plug-In module failed during initialization:\n%s", name);
        return false;
    }
    if (std::strcmp(plugin->category, "DLG") != 0) {
        Diag_ErrorBox(manager_caption,
                      "Unable to load Plug-In module:\n%s\nUnknown Plug-In category [%s]", name,
                      plugin->category);
        return false;
    }
    out = plugin;
    return true;
}

// Keeps the list sorted by ascending order. Plug-ins of equal order stay in the sequence they were
// loaded: a new 10 put into 10, 20 lands between them.
void Link(PluginID *id)
{
    // Points at the link to be changed, be it g_head or some next field, so inserting at the head
    // needs no case of its own.
    PluginID **place = &g_head;
    PluginID *before = nullptr;
    while (*place && (*place)->Plugin()->order <= id->Plugin()->order) {
        before = *place;
        place = &(*place)->next;
    }
    id->prev = before;
    id->next = *place;
    if (*place)
        (*place)->prev = id;
    *place = id;
}

}  // namespace

PluginID *PluginID::s_current = nullptr;

// Takes over the module handle, which the destructor closes. The object is in the list as soon as
// this returns, so the descriptor must already have been accepted: Link reads its order.
PluginID::PluginID(void *module, PluginDesc *plugin) : m_module(module), m_plugin(plugin)
{
    KS_ASSERT(module);
    KS_ASSERT(plugin);
    Link(this);
}

// Leaves the list and drops the current mark before closing the module. Pointers to the descriptor
// or its file types must not be used afterwards, as their memory may go with the module.
PluginID::~PluginID()
{
    (prev ? prev->next : g_head) = next;
    if (next)
        next->prev = prev;
    if (s_current == this)
        s_current = nullptr;
    dlclose(m_module);
}

void PluginID::Initialize()
{
    Initialize(Sys_GetLibDir());
}

void PluginID::Initialize(const char *lib_dir)
{
    // Without a lib directory there are no plug-ins: nothing is searched anywhere else.
    if (lib_dir && *lib_dir)
        ScanDirectory(lib_dir);
    // Set even when there was no directory to scan, so that having no plug-ins still counts as
    // loading complete.
    g_complete = true;
}

void PluginID::Load(const std::string &path)
{
    // RTLD_NOW makes unresolved functions fail here, with a box, rather than at their first call.
    // RTLD_LOCAL keeps one module's symbols from resolving those of modules loaded later.
    void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char *error = dlerror();
        Diag_ErrorBox(manager_caption, "%s\n%s", path.c_str(), error ? error : "");
        return;
    }
    PluginDesc *plugin = nullptr;
    if (!AcceptDescriptor(module, path, plugin)) {
        // A refused module has no object to own its handle, so it is closed here.
        dlclose(module);
        return;
    }
    // The pointer is not kept because the constructor links the object into the list; UnloadAll
    // deletes it from there.
    new DlgPluginID(module, plugin);
    Diag_Trace('P', 1,
               "Plug-In loaded: \"%s\" category=[%s], ident=[%s], description=\"%s\" "
               "revision=[%s], date=[%s]",
               plugin->modpath, plugin->category, plugin->ident, plugin->description,
               plugin->revision, plugin->date);
}

void PluginID::UnloadAll()
{
    // The loop ends because each destructor moves g_head on to the next entry.
    while (g_head)
        delete g_head;
    g_complete = false;
}

bool PluginID::Sync()
{
    // Loading runs to its end on the UI thread before anyone asks.
    return g_complete;
}

PluginID *PluginID::First()
{
    return Sync() ? g_head : nullptr;
}

PluginID *PluginID::Find(const char *ident)
{
    for (PluginID *id = g_head; ident && id; id = id->next) {
        // Stricter than IdentTaken: an ident written in another case is refused at loading as a
        // duplicate, yet is not found here.
        if (std::strcmp(id->m_plugin->ident, ident) == 0)
            return id;
    }
    return nullptr;
}

bool PluginID::Knows(const PluginDesc *plugin)
{
    // The null test matters, since g_initialising is itself null outside initialisation and a null
    // descriptor would match it.
    if (plugin && plugin == g_initialising)
        return true;
    // Only addresses are compared, so an unknown pointer from a module is never dereferenced.
    for (PluginID *id = g_head; plugin && id; id = id->next) {
        if (id->m_plugin == plugin)
            return true;
    }
    return false;
}

PluginID *PluginID::Current()
{
    return s_current;
}

void PluginID::SetDialogHost(PluginDialogHost *host)
{
    g_dialog_host = host;
}

PluginDialogHost *PluginID::DialogHost()
{
    return g_dialog_host;
}

const PluginFileType *PluginID::FirstFileType()
{
    // The walk's position is kept in the plug-in, so a second walk started inside the first one
    // moves it too.
    m_filetype_idx = -1;
    return NextFileType();
}

const PluginFileType *PluginID::NextFileType()
{
    // At the end the index stays on the last type, so further calls keep answering null until
    // FirstFileType starts again.
    if (m_filetype_idx + 1 >= m_plugin->nfiletypes)
        return nullptr;
    return &m_plugin->filetypes[++m_filetype_idx];
}

std::string PluginID::FileTypesText() const
{
    std::string text;
    // Extensions ".a" and ".b" give "*.a; *.b"; without file types the text is empty.
    for (intptr_t i = 0; i < m_plugin->nfiletypes; ++i)
        text += (i ? "; *" : "*") + std::string(m_plugin->filetypes[i].ext);
    return text;
}

bool PluginID::RunSetup()
{
    using SetupFn = void (*)();
    auto setup = m_module ? reinterpret_cast<SetupFn>(dlsym(m_module, "SetupPlugin")) : nullptr;
    if (setup)
        setup();
    return setup != nullptr;
}

bool DlgPluginID::FindOpenDocument(const char *path, bool activate)
{
    PluginDialogHost *host = DialogHost();
    return host && path && host->FindOpenDocument(path, activate);
}

bool DlgPluginID::OpenDocument(const char *path, const PluginFileType *type)
{
    PluginDialogHost *host = DialogHost();
    // A path needs its file type, but a new document (null path) may come without one.
    if (!host || (path && !type))
        return false;
    // Both are set before the host is called, so that Current and CurrentFileType already answer
    // for this document while it opens. They keep their values after the call, even when it fails.
    m_current_type = type;
    s_current = this;
    return host->OpenDocument(path);
}
