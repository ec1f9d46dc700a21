// The ASCII dialog plug-in: dialog files in the plain text format, and the import of FORM
// files.
#include <initializer_list>

#include "ascii_format.h"
#include "ascii_setup.h"
#include "dlp_core.h"

namespace {

// The writer reads these through Ascii_Indent and Ascii_BlankLines on every call, so a change in
// Setup applies to the next line written.
int g_indent = 1;
int g_blank_lines = 1;

const DlpSetting settings[] = {{"Indent", &g_indent, 1}, {"BlankLines", &g_blank_lines, 1}};

// The number after each extension is its length with the dot. FORM has null writer entries: it can
// be loaded but not saved.
const PluginFileType filetypes[] = {
    {"ASCII DLG File", ".dlg", 4, Ascii_Load, Ascii_BeginObj, Ascii_EndObj, Ascii_PutAttr,
     Ascii_PutText},
    {"Kestrel FORM File", ".form", 5, Form_Load, nullptr, nullptr, nullptr, nullptr},
};

// Sets one bit per number, so {1, 3} gives 10. Numbers must be below 32, the width of the mask.
constexpr uint32_t Natives(std::initializer_list<int> numbers)
{
    uint32_t bits = 0;
    for (int number : numbers)
        bits |= 1u << number;
    return bits;
}

void Setup()
{
    AsciiSettings values{g_indent, g_blank_lines};
    if (Ascii_ShowSetup(values)) {
        g_indent = values.indent;
        g_blank_lines = values.blank_lines;
    }
}

}  // namespace

int Ascii_Indent()
{
    return g_indent;
}

int Ascii_BlankLines()
{
    return g_blank_lines;
}

// The 2 after filetypes and the 2 after settings equal the entry counts of those tables and must
// change with them.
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
    true,
    settings,
    2,
    Setup,
};
