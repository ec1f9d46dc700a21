// What the ASCII reader, the FORM import and the class default objects share while loading:
// the reference font, object creation and the attribute step, all over the load context.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cfg_apply.h"
#include "dlp_core.h"

// Longest object path and longest text value the readers take.
inline constexpr std::size_t dlp_max_path = 1024;
inline constexpr std::size_t dlp_max_string = 1023;

// The configuration and host of the module, with the load context taking the messages.
CfgHost Dlp_Where(pload *ctx);
// Shows a message through the load context (which adds file and line).
void Dlp_Report(pload *ctx, const std::string &text);

template <typename... Args>
std::string Dlp_Format(const char *format, Args... args)
{
    char buffer[2048];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// The fixed-pitch reference font, set on the context; its id in font. 0, or -1 after the
// message.
int Dlp_SetupReferenceFont(pload *ctx, int32_t &font);

struct DlpNewObject {
    const char *class_text;  // a class of the table, or the path of a template object
    std::string path;
    int32_t font;  // reference font id, 0 for none
    bool class_default;
    bool raster_units;  // position and size of the new object are in raster units
};

// Defines the [Constants] and creates the class default objects with the reference font.
int Dlp_DefineConstantsAndDefaults(pload *ctx, int32_t font, bool raster_units);

// Loads a file of a format placed in raster units on a fixed-pitch reference font: opens it,
// sets up the font, the constants and the class defaults, then runs the format's reader.
int Dlp_LoadRasterFile(pload *ctx, const char *file, int (*read)(pload *ctx, int32_t font));

// Where a new object goes: its name, its parent, whether one of that name exists.
struct DlpPlacement {
    std::string name;
    hndl parent{nullptr};
    bool exists = false;
};

// Checks the path of a new object (a leading '~' allowed for a class default object);
// the message text, or null.
const char *Dlp_PlacePath(pload *ctx, std::string_view path, bool class_default,
                          DlpPlacement &place);

// The creation flags the class section gives: container, root, root_req.
intptr_t Dlp_ClassFlags(const CfgClass &cls);

// The class section's window class and style words, kept for the duration of a creation.
struct DlpGuiWords {
    uint32_t setws;
    uint32_t setws_ex;
    uint32_t setflags;
};
void Dlp_FillClassGui(create_info &info, const CfgClass &cls, int32_t font, DlpGuiWords &words);

// Shows "message:\nPath=..." and gives -1.
int Dlp_CreationError(pload *ctx, const char *message, const std::string &path);

// Creates the object; 0, or -1 after the message.
int Dlp_CreateObject(pload *ctx, const DlpNewObject &object);

// Sets the attribute named by the last component of attr_path (with "[]" for an indexed
// one) on the object the rest names; 0, or -1 after the message.
int Dlp_SetAttribute(pload *ctx, const std::string &attr_path, int32_t index, const prop_val &value,
                     int32_t chdl);

// Ends the object and applies the defaults of its unset modifier properties.
int Dlp_EndObject(pload *ctx, const char *path);

// Whether every character is a letter, digit, '_' or one of extra.
bool Dlp_NameChars(std::string_view text, const char *extra);

// A property name for writing: for an array definition "[index]" replaces the name's
// bracket part (index the definition's, or its count when it has none).
std::string Dlp_ArrayName(const char *name, const prop_def &def);

// Hands a kept source line to the editor when reading the dialog file itself (nesting 0);
// a line holding a NUL byte would be cut short, so it is refused. 0, or -1 after the message.
int Dlp_KeepLine(pload *ctx, const std::string &text, bool count_only);
