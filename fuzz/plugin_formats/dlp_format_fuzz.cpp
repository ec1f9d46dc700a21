// Any bytes as a dialog file of one format (DLP_FORMAT 0 ASCII, 1 FORM, 2 IDM), read by the
// format's own code through the editor's load context into a headless dialog document. A text
// file that loads saves; its save loads again into the same objects and saves the same bytes.
#include <dlfcn.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "DlgDocHost.h"
#include "ascii_format.h"
#include "dlp_core.h"
#include "idm_format.h"
#include "platform/SettingsStore.h"
#include "shell/PluginID.h"

extern "C" PluginDesc *GetPlugin();
extern "C" int InitPlugin();

namespace {

const PluginFileType filetypes[] = {
    {"ASCII DLG File", ".dlg", 4, Ascii_Load, Ascii_BeginObj, Ascii_EndObj, Ascii_PutAttr,
     Ascii_PutText},
    {"Kestrel FORM File", ".form", 5, Form_Load, nullptr, nullptr, nullptr, nullptr},
    {"IDM Dialog File", ".idm", 4, Idm_Load, Idm_BeginObj, Idm_EndObj, Idm_PutAttr, Idm_PutText},
};

const char *const input_names[] = {"/fuzz/input.dlg", "/fuzz/input.form", "/fuzz/input.idm"};

// The profile the plug-in reads, in a directory of its own for the run.
char profile_dir[] = "/tmp/dlpfuzz.XXXXXX";

void RemoveProfileDir()
{
    std::filesystem::remove_all(profile_dir);
}

// The format code linked in, registered with the plug-in host as a module would be: the
// host's callbacks in its descriptor, listed (so that its InitPlugin may read the profile),
// then initialised.
PluginID *Start()
{
    if (!mkdtemp(profile_dir))
        return nullptr;
    std::atexit(RemoveProfileDir);
    setenv("XDG_CONFIG_HOME", profile_dir, 1);
    SettingsStore::ReopenHives();
    PluginDesc *desc = GetPlugin();
    PluginID_SetCallbacks(desc);
    static DlgPluginID plugin(dlopen(nullptr, RTLD_NOW), desc);
    PluginID::Initialize(nullptr);
    return InitPlugin() == 0 ? &plugin : nullptr;
}

struct Pass {
    bool loaded = false;
    std::string objects;
    std::string saved;
};

// Loads the bytes, then saves what loaded when the format writes.
Pass LoadAndSave(PluginID &plugin, const std::string &bytes)
{
    DlgDocHost host(plugin, 0);
    const char *name = input_names[DLP_FORMAT];
    host.AddFile(name, bytes);
    Pass pass;
    pass.loaded = host.Open(name);
    if (pass.loaded && filetypes[DLP_FORMAT].BeginObj) {
        pass.objects = host.Objects();
        pass.saved = host.Save();
    }
    return pass;
}

}  // namespace

const DlpTraits dlp_traits = {
    200,     "Format fuzzing",
    "1",     "Files",
    "File",  filetypes + DLP_FORMAT,
    1,       0x7FFFE,
    false,   false,
    false,   DLP_FORMAT != 2,
    nullptr, 0,
    nullptr,
};

int Ascii_Indent()
{
    return 1;
}

int Ascii_BlankLines()
{
    return 1;
}

int Idm_FontVariant()
{
    return 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static PluginID *const plugin = Start();
    if (!plugin)
        std::abort();
    const Pass first =
        LoadAndSave(*plugin, std::string(reinterpret_cast<const char *>(data), size));
    if (!first.loaded || !filetypes[DLP_FORMAT].BeginObj)
        return 0;
    const Pass second = LoadAndSave(*plugin, first.saved);
    if (second.loaded && second.objects == first.objects && second.saved == first.saved)
        return 0;
    // What went wrong, for the one who reads the crash.
    const char *what = !second.loaded                    ? "the save did not load again"
                       : second.objects != first.objects ? "the save loaded other objects"
                                                         : "the save saved otherwise";
    std::fprintf(
        stderr, "%s\n--- first save:\n%s\n--- second save:\n%s\n--- objects:\n%s\n---\n%s\n", what,
        first.saved.c_str(), second.saved.c_str(), first.objects.c_str(), second.objects.c_str());
    std::abort();
}
