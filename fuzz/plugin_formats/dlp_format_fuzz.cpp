// Any bytes as a dialog file of one format (DLP_FORMAT 0 ASCII, 1 FORM, 2 IDM), read by the
// format's own code over the recording dialog document. A text file that loads saves; its
// save loads again and saves the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "DlpTestHost.h"
#include "ascii_format.h"
#include "dlp_core.h"
#include "idm_format.h"
#include "platform/SysUtil.h"

extern "C" PluginDesc *GetPlugin();
extern "C" int InitPlugin();

namespace {

const PluginFileType filetypes[] = {
    {"ASCII DLG File", ".dlg", 4, Ascii_Load, Ascii_BeginObj, Ascii_EndObj, Ascii_PutAttr,
     Ascii_PutText},
    {"Kestrel FORM File", ".form", 5, Form_Load, nullptr, nullptr, nullptr, nullptr},
    {"IDM Dialog File", ".idm", 4, Idm_Load, Idm_BeginObj, Idm_EndObj, Idm_PutAttr, Idm_PutText},
};

const PluginFileType &Type()
{
    return filetypes[DLP_FORMAT];
}

int ConvertCharset(int from, int to, char *buffer, int32_t length)
{
    return Sys_ConvertCharset(from, to, buffer, static_cast<std::size_t>(length));
}

bool Start()
{
    GetPlugin()->ConvertCharset = ConvertCharset;
    return InitPlugin() == 0;
}

// Loads the bytes; the save, or empty when they do not load.
std::string LoadAndSave(const std::string &bytes, bool &loaded)
{
    DlpTestHost host(Type(), "/nonexistent");
    host.AddFile("input", bytes);
    loaded = host.Load("input") == 0;
    return loaded && Type().BeginObj ? host.Save() : std::string();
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
    static const bool started = Start();
    if (!started)
        std::abort();
    bool loaded = false;
    const std::string saved =
        LoadAndSave(std::string(reinterpret_cast<const char *>(data), size), loaded);
    if (!loaded || !Type().BeginObj)
        return 0;
    bool again = false;
    if (LoadAndSave(saved, again) != saved || !again)
        std::abort();
    return 0;
}
