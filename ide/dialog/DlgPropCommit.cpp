/*
 * Turns text entered for a property into a typed value, or into an error message with no value.
 * The first character and the definition's type choose the parser.
 */
#include "dialog/DlgPropCommit.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

bool StartsLikeNumber(const std::string &text)
{
    return !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-');
}

DlgPropParsed ParseInt(const std::string &text)
{
    errno = 0;
    char *end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    // Anything left after the digits fails, so "12a" and a lone "-" are refused. The range test
    // matters where long is wider than 32 bits.
    if (errno || *end || number < INT32_MIN || number > INT32_MAX)
        return {{}, "Failed to convert " + text + " to integer."};
    return {PropVal::Int(std::int32_t(number)), {}};
}

DlgPropParsed ParseString(const prop_def &def, const std::string &text)
{
    if (text.size() >= kDlgPropMaxText)
        return {{}, "Property string is too long."};
    if (text.empty() && def.type == PTYPE_INT)
        return {PropVal::Int(0), {}};
    if (!text.starts_with('"'))
        return {PropVal::String(text), {}};
    const std::size_t close = text.find('"', 1);
    if (close == std::string::npos)
        return {{}, "Property string has trailing quote missing."};
    // Quotes keep digits a string under PTYPE_ANY: "12" with its quotes has close at 3 and yields
    // the two characters 12.
    return {PropVal::String(text.substr(1, close - 1)), {}};
}

}  // namespace

DlgPropParsed DlgProp_ParseText(const prop_def &def, const std::string &text)
{
    const bool numeric = def.type == PTYPE_ANY || def.type == PTYPE_INT;
    if (numeric && StartsLikeNumber(text))
        return ParseInt(text);
    // For an integer property, abc comes out as a string, a type DlgProp_TypeAccepts refuses.
    return ParseString(def, text);
}

std::string DlgProp_CheckRequired(const prop_def &def, const std::string &text)
{
    return text.empty() && !(def.flags & PDEF_PLUS) ? "A value is required" : "";
}
