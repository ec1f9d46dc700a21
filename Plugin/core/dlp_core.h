// The core both dialog plug-ins are built from: descriptor, exports, configuration and the
// eight plug-in operations. Each module supplies the traits in which they differ.
#pragma once

#include <cstdint>

#include "cfg.h"
#include "ks_plugin.h"

struct DlpSetting {
    const char *key;  // profile item, read by InitPlugin
    int *value;       // the default when the profile has no value
    int fallback;
};

struct DlpTraits {
    intptr_t order;
    const char *description;
    const char *revision;
    const char *filter;
    const char *type_name;
    const PluginFileType *filetypes;
    intptr_t nfiletypes;
    uint32_t natives;         // bit n: native number n is handled
    bool root_size_limit;     // roots are at most 80 by 24
    bool class_defaults;      // default values come from the class default object first
    bool strict_set_result;   // SetAttr turns any non-zero result into -1
    bool quote_free_strings;  // the format has no escape: a text value may not hold '"'
    const DlpSetting *settings;
    int nsettings;
    void (*setup)();  // shows the setup dialog
};

// Defined by each module.
extern const DlpTraits dlp_traits;

// The module's configuration and descriptor.
const CfgTable &Dlp_Table();
const PluginDesc &Dlp_Desc();
int Dlp_SetAttr(pload *ctx, hndl obj, const char *path, const prop_def *def, const prop_val *value,
                int32_t index);
