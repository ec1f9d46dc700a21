// The IDM dialog plug-in: dialog files in the IDM format. Its reader and writer join the
// file type with the dialog formats.
#include "dlp_core.h"

namespace {

int g_font_variant = 1;
int g_color_variant = 1;

const DlpSetting settings[] = {{"FontVariant", &g_font_variant},
                               {"ColorVariant", &g_color_variant}};

const PluginFileType filetypes[] = {
    {"IDM Dialog File", ".idm", 4, nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Every native number, 1 to 18.
constexpr uint32_t all_natives = ((1u << 19) - 1) & ~1u;

}  // namespace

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
    settings,
    2,
};
