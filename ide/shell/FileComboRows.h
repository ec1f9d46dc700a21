// The rows of the explorer's file controls and the rules behind them, over the list of
// loaded plug-ins: the file filter, the "Open as:" choice and the plug-in's "Save as:" types.
#pragma once

#include <string>
#include <vector>

#include "ks_plugin.h"

using PluginList = std::vector<const PluginDesc *>;

class PluginID;

// The loaded plug-ins in their list order.
PluginList FileCombo_LoadedPlugins();
// The host's entry of a loaded plug-in's descriptor; null when it is not loaded.
PluginID *FileCombo_PluginID(const PluginDesc *plugin);

// Whether the name ends with the type's extension (its extension length, without regard to
// case). A name shorter than the extension matches nothing.
bool FileCombo_EndsWithExt(const std::string &name, const PluginFileType &type);

// Filter rows: program files, text files, one per plug-in, then "All Files" at index
// 2 + number of plug-ins.
std::vector<std::string> FileFilter_Rows(const PluginList &plugins);
// The row a stored or requested index selects: "All Files" beyond it and for no index.
int FileFilter_Row(int index, const PluginList &plugins);
bool FileFilter_Match(int row, const PluginList &plugins, const std::string &name);

// "Open as:" rows: "Auto", program, text, one per plug-in.
std::vector<std::string> FileOpenAs_Rows(const PluginList &plugins);
int FileOpenAs_Row(int stored, const PluginList &plugins);
// The open mode of a row: 0 automatic, 1 program, 4 text, 100 a plug-in.
int FileOpenAs_Mode(int row, const PluginList &plugins);
// The plug-in of a row, or null for the first three rows.
const PluginDesc *FileOpenAs_RowPlugin(int row, const PluginList &plugins);

struct PluginMatch {
    const PluginDesc *plugin = nullptr;
    const PluginFileType *type = nullptr;
};

// The first plug-in with a file type whose extension ends the name.
PluginMatch FileOpenAs_FindPluginFileType(const PluginList &plugins, const std::string &name);
// The type of the plug-in that ends the name; with add_ext and no match, the first type's
// extension is appended to the name and that type returned.
const PluginFileType *FileOpenAs_PluginType(const PluginDesc &plugin, std::string &name,
                                            bool add_ext);

// The six file modes offered without a plug-in (modes 1 to 6).
extern const char *const kSaveAsModeRows[6];
// The plug-in's file types that can be saved, in its order.
std::vector<const PluginFileType *> FileSaveAs_SavableTypes(const PluginDesc &plugin);
// The "Save as:" row of the file type (an index in the plug-in's types); the first row for a
// type that cannot be saved or does not exist.
int FileSaveAs_Row(const PluginDesc &plugin, int file_type);
// The index in the plug-in's file types of the savable type at that row; -1 for no such row.
int FileSaveAs_FileType(const PluginDesc &plugin, int row);

// The plug-in that opens a name from the explorer, by the "Open as:" mode: in Auto mode the
// plug-in that claims the name by its extension, with a plug-in row that row's plug-in
// (row_plugin). A name that does not exist yet gets that plug-in's first extension when none
// of its extensions ends it; one that exists but ends with none is read as the first type.
PluginMatch FileOpenAs_Choose(int open_mode, const PluginList &plugins,
                              const PluginDesc *row_plugin, std::string &name, bool exists);
