// The IDM dialog plug-in: dialog files in the IDM format.
#include "dlp_core.h"
#include "idm_format.h"
#include "idm_setup.h"

namespace {

int g_font_variant = 1;
int g_color_variant = 1;

// Holds the addresses of the two variables, so these must keep static storage.
const DlpSetting settings[] = {{"FontVariant", &g_font_variant, 1},
                               {"ColorVariant", &g_color_variant, 1}};

const PluginFileType filetypes[] = {
    {"IDM Dialog File", ".idm", 4, Idm_Load, Idm_BeginObj, Idm_EndObj, Idm_PutAttr, Idm_PutText},
};

// Every native number, 1 to 18.
constexpr uint32_t all_natives = ((1u << 19) - 1) & ~1u;

void Setup()
{
    // The dialog works on a copy; the variables change only when Idm_ShowSetup returns true.
    IdmSettings values{g_font_variant, g_color_variant};
    if (Idm_ShowSetup(values)) {
        g_font_variant = values.font_variant;
        g_color_variant = values.color_variant;
    }
}

}  // namespace

// Asked by the reader at every font statement, so a changed setting applies to the files loaded
// afterwards.
int Idm_FontVariant()
{
    return g_font_variant;
}

const DlpTraits dlp_traits = {
    100,
    "IDM Dialog Plug-In",
    "3.0.5.1",
    "IDM Dialog Files",
    "IDM Dialog File",
    filetypes,
    1,
    all_natives,
    false,
    true,
    true,
    false,
    settings,
    2,
    Setup,
};
