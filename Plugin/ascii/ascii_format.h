// The file types of the ASCII plug-in: the ASCII dialog text and the FORM import.
#pragma once

#include "ks_plugin.h"

int Ascii_Load(pload *ctx, const char *file);
int Ascii_BeginObj(psave *ctx, const char *path, const char *name, const char *class_name,
                   const char *tmpl_path, const char *header);
int Ascii_EndObj(psave *ctx, const char *path, const char *closing);
int Ascii_PutAttr(psave *ctx, const char *prop_name, const prop_def *def, const prop_val *value,
                  const char *value_text, const char *header);
int Ascii_PutText(psave *ctx, const char *text);

int Form_Load(pload *ctx, const char *file);

// The writer settings: blanks per nesting level and blank lines before each object.
int Ascii_Indent();
int Ascii_BlankLines();
