// The file type of the IDM plug-in: the IDM dialog text.
#pragma once

#include "ks_plugin.h"

int Idm_Load(pload *ctx, const char *file);
int Idm_BeginObj(psave *ctx, const char *path, const char *name, const char *class_name,
                 const char *tmpl_path, const char *header);
int Idm_EndObj(psave *ctx, const char *path, const char *closing);
int Idm_PutAttr(psave *ctx, const char *prop_name, const prop_def *def, const prop_val *value,
                const char *value_text, const char *header);
int Idm_PutText(psave *ctx, const char *text);

// The font variant the reader uses.
int Idm_FontVariant();
