#include "shell/FileComboRows.h"

#include <strings.h>

#include <cstring>

#include "platform/Diag.h"
#include "platform/PathUtil.h"
#include "shell/PluginID.h"

namespace {

constexpr int kFixedFilterRows = 2;  // program files, text files
constexpr int kFixedOpenAsRows = 3;  // Auto, program, text
constexpr int kOpenAsModes[kFixedOpenAsRows] = {0, 1, 4};
constexpr int kAutoOpenMode = 0;
constexpr int kPluginOpenMode = 100;

int PluginCount(const PluginList &plugins)
{
    return static_cast<int>(plugins.size());
}

// The file types of a descriptor, none when it gives no table.
std::vector<const PluginFileType *> FileTypes(const PluginDesc &plugin)
{
    std::vector<const PluginFileType *> types;
    for (intptr_t i = 0; plugin.filetypes && i < plugin.nfiletypes; ++i)
        types.push_back(&plugin.filetypes[i]);
    return types;
}

const char *TextOr(const char *text, const char *fallback)
{
    return text ? text : fallback;
}

}  // namespace

const char *const kSaveAsModeRows[6] = {
    "Kestrel Compatible Program File", "Kestrel A.05.01 Program File",
    "Kestrel A.06.00 Program File",    "Text File (CR-LF line separators)",
    "Text File (LF line separators)",  "Text File (CR line separators)",
};

PluginList FileCombo_LoadedPlugins()
{
    PluginList plugins;
    for (PluginID *id = PluginID::First(); id; id = id->next)
        plugins.push_back(id->Plugin());
    return plugins;
}

PluginID *FileCombo_PluginID(const PluginDesc *plugin)
{
    for (PluginID *id = PluginID::First(); id; id = id->next)
        if (id->Plugin() == plugin)
            return id;
    return nullptr;
}

bool FileCombo_EndsWithExt(const std::string &name, const PluginFileType &type)
{
    if (!type.ext || type.extlen <= 0)
        return false;
    const size_t length = static_cast<size_t>(type.extlen);
    if (length > std::strlen(type.ext) || name.size() < length)
        return false;
    return strncasecmp(name.c_str() + name.size() - length, type.ext, length) == 0;
}

std::vector<std::string> FileFilter_Rows(const PluginList &plugins)
{
    std::vector<std::string> rows = {"Kestrel Program Files", "Text Files"};
    for (const PluginDesc *plugin : plugins)
        rows.emplace_back(TextOr(plugin->filter, ""));
    rows.emplace_back("All Files");
    return rows;
}

int FileFilter_Row(int index, const PluginList &plugins)
{
    const int all_files = kFixedFilterRows + PluginCount(plugins);
    return index < 0 || index > all_files ? all_files : index;
}

bool FileFilter_Match(int row, const PluginList &plugins, const std::string &name)
{
    const int all_files = kFixedFilterRows + PluginCount(plugins);
    if (row < 0 || row > all_files)
        return false;
    if (row == all_files)
        return true;
    if (row == 0)
        return DIR_IsProgFile(name);
    if (row == 1)
        return DIR_IsTextFile(name);
    for (const PluginFileType *type : FileTypes(*plugins[row - kFixedFilterRows]))
        if (FileCombo_EndsWithExt(name, *type))
            return true;
    return false;
}

std::vector<std::string> FileOpenAs_Rows(const PluginList &plugins)
{
    std::vector<std::string> rows = {"Auto", "Kestrel Program File", "Text File"};
    for (const PluginDesc *plugin : plugins)
        rows.emplace_back(TextOr(plugin->type_name, ""));
    return rows;
}

int FileOpenAs_Row(int stored, const PluginList &plugins)
{
    return stored < 0 || stored >= kFixedOpenAsRows + PluginCount(plugins) ? 0 : stored;
}

int FileOpenAs_Mode(int row, const PluginList &plugins)
{
    if (row >= 0 && row < kFixedOpenAsRows)
        return kOpenAsModes[row];
    if (row >= kFixedOpenAsRows && row < kFixedOpenAsRows + PluginCount(plugins))
        return kPluginOpenMode;
    Sys_AssertFailed("!\"CFileOpenAsCB::GetMode() index out of range\"", __FILE__, __LINE__);
}

const PluginDesc *FileOpenAs_RowPlugin(int row, const PluginList &plugins)
{
    const int index = row - kFixedOpenAsRows;
    return index >= 0 && index < PluginCount(plugins) ? plugins[index] : nullptr;
}

PluginMatch FileOpenAs_FindPluginFileType(const PluginList &plugins, const std::string &name)
{
    for (const PluginDesc *plugin : plugins)
        for (const PluginFileType *type : FileTypes(*plugin))
            if (FileCombo_EndsWithExt(name, *type))
                return {plugin, type};
    return {};
}

const PluginFileType *FileOpenAs_PluginType(const PluginDesc &plugin, std::string &name,
                                            bool add_ext)
{
    const std::vector<const PluginFileType *> types = FileTypes(plugin);
    KS_ASSERT(!types.empty());
    for (const PluginFileType *type : types)
        if (FileCombo_EndsWithExt(name, *type))
            return type;
    if (!add_ext)
        return nullptr;
    const char *ext = TextOr(types.front()->ext, "");
    if (name.empty() || name.back() != '.')
        name += '.';
    name += ext[0] == '.' ? ext + 1 : ext;
    return types.front();
}

std::vector<const PluginFileType *> FileSaveAs_SavableTypes(const PluginDesc &plugin)
{
    std::vector<const PluginFileType *> savable;
    for (const PluginFileType *type : FileTypes(plugin))
        if (type->BeginObj)
            savable.push_back(type);
    return savable;
}

int FileSaveAs_Row(const PluginDesc &plugin, int file_type)
{
    const std::vector<const PluginFileType *> savable = FileSaveAs_SavableTypes(plugin);
    for (std::size_t row = 0; row < savable.size(); ++row)
        if (savable[row] - plugin.filetypes == file_type)
            return static_cast<int>(row);
    return 0;
}

int FileSaveAs_FileType(const PluginDesc &plugin, int row)
{
    const std::vector<const PluginFileType *> savable = FileSaveAs_SavableTypes(plugin);
    if (row < 0 || row >= static_cast<int>(savable.size()))
        return -1;
    return static_cast<int>(savable[static_cast<std::size_t>(row)] - plugin.filetypes);
}

PluginMatch FileOpenAs_Choose(int open_mode, const PluginList &plugins,
                              const PluginDesc *row_plugin, std::string &name, bool exists)
{
    if (open_mode == kAutoOpenMode)
        return FileOpenAs_FindPluginFileType(plugins, name);
    if (open_mode != kPluginOpenMode || !row_plugin)
        return {};
    const PluginFileType *type = FileOpenAs_PluginType(*row_plugin, name, !exists);
    // The user chose the plug-in for this file: it reads the file as its first type.
    return {row_plugin, type ? type : FileTypes(*row_plugin).front()};
}
