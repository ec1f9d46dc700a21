// The ASCII dialog plug-in: dialog files in the plain text format, and the import of FORM
// files. Its readers and writers join the file types with the dialog formats.
#include <initializer_list>

#include "dlp_core.h"

namespace {

int g_indent = 1;
int g_blank_lines = 1;

const DlpSetting settings[] = {{"Indent", &g_indent}, {"BlankLines", &g_blank_lines}};

const PluginFileType filetypes[] = {
    {"ASCII DLG File", ".dlg", 4, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"Kestrel FORM File", ".form", 5, nullptr, nullptr, nullptr, nullptr, nullptr},
};

constexpr uint32_t Natives(std::initializer_list<int> numbers)
{
    uint32_t bits = 0;
    for (int number : numbers)
        bits |= 1u << number;
    return bits;
}

}  // namespace

const DlpTraits dlp_traits = {
    200,
    "ASCII DLG Plug-In",
    "3.7.1.5",
    "ASCII DLG Files",
    "ASCII DLG File",
    filetypes,
    2,
    Natives({NATIVE_XLEFT, NATIVE_YTOP, NATIVE_WIDTH, NATIVE_HEIGHT, NATIVE_HATTACH, NATIVE_VATTACH,
             NATIVE_NAME, NATIVE_TEXT, NATIVE_VISIBLE}),
    true,
    false,
    false,
    settings,
    2,
};
