// The property engine: every change of a property value goes through these operations.
// A user's change is validated, handed to the plug-in, stored through its SetProperty and
// then dropped again when it only repeats what the object inherits.
#pragma once

#include <cstdint>
#include <string>

#include "dialog/DlgProp.h"
#include "ks_plugin.h"

class DlgDocument;
class DlgObject;

bool DlgEdit_FindNativePropDef(DlgDocument &doc, DlgObject &obj, std::int32_t native,
                               DlgPropDef &out);
// Display text. With inherited, it is set to whether the text came from a template or a
// default; when it came in false, the source is appended in parentheses.
std::string DlgEdit_GetPropText(DlgObject &obj, const prop_def &def, bool *inherited);
// Stores a value as the load context's SetProperty does; null when refused. created, when
// given, tells whether the entry is new (the load context stamps its source line on it); a
// new entry shares its definition through defs when given.
DlgProp *DlgEdit_StoreValue(DlgObject &obj, const prop_def &def, PropVal val, std::int32_t chdl,
                            bool *created = nullptr, DlgPropDefCache *defs = nullptr);
// The user's change; a null or untyped value restores the default.
bool DlgEdit_SetProperty(DlgDocument &doc, DlgObject &obj, const prop_def &def, const PropVal *val,
                         std::int32_t chdl);
void DlgEdit_StoreCoords(DlgObject &obj);
void DlgEdit_StoreVisible(DlgObject &obj);
// Whether a property change is running (the load context's SetProperty leaves the property
// window alone meanwhile).
bool DlgEdit_ChangeRunning();
