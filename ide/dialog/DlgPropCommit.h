// How the text typed into the property list becomes a property value.
#pragma once

#include <string>

#include "dialog/DlgProp.h"
#include "ks_plugin.h"

// Longest text a property value may have, plus one.
constexpr std::size_t kDlgPropMaxText = 256;

struct DlgPropParsed {
    PropVal value;
    std::string error;  // empty when the text was taken
};

// Integers for integer and untyped definitions when the text starts like a number; quoted or
// plain strings otherwise; an empty text for an integer definition is 0.
DlgPropParsed DlgProp_ParseText(const prop_def &def, const std::string &text);
// The message that refuses an empty text, or empty when the definition takes one.
std::string DlgProp_CheckRequired(const prop_def &def, const std::string &text);
