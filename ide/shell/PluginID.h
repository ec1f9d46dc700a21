// The plug-in host: finds the dialog plug-in modules in the lib directory at start-up,
// checks and initialises each one and keeps the loaded ones in one list ordered by their
// descriptor's order. The rest of the IDE reaches plug-ins only through this list.
#pragma once

#include <cstdint>
#include <string>

#include "ks_plugin.h"

// What the dialog documents do for the host: the object callbacks of the plug-ins and the
// opening of dialog documents. Every call with a handle that names no live object answers
// null (or -1).
class PluginDialogHost {
public:
    virtual ~PluginDialogHost() = default;
    virtual prop_val *FindProp(hndl obj, const prop_def *def) = 0;
    virtual prop_val *FindClassProp(hndl obj, const prop_def *def) = 0;
    virtual const char *GetPropValue(hndl obj, const prop_def *def) = 0;
    virtual int SetGuiInfo(hndl obj, const gui_info *info) = 0;
    // Whether a local or server file of that name exists.
    virtual bool FileExists(const char *file_name) = 0;
    virtual bool FindOpenDocument(const char *path, bool activate) = 0;
    // Opens the path (null: a new document) with the current plug-in; true when a
    // document resulted.
    virtual bool OpenDocument(const char *path) = 0;
};

class PluginID {
public:
    virtual ~PluginID();
    PluginID(const PluginID &) = delete;
    PluginID &operator=(const PluginID &) = delete;

    virtual bool FindOpenDocument(const char *path, bool activate) = 0;
    virtual bool OpenDocument(const char *path, const PluginFileType *type) = 0;

    // Start-up: loads every plug-in of the lib directory, then marks loading complete.
    static void Initialize();
    // The same over a lib directory given (null or empty: none, so no plug-ins).
    static void Initialize(const char *lib_dir);
    static void ScanDirectory(const std::string &dir);
    static void Load(const std::string &path);
    // Unloads every plug-in (process end, tests); Initialize may run again afterwards.
    static void UnloadAll();
    static bool Sync();
    // The first plug-in in list order, null when none is loaded.
    static PluginID *First();
    // The plug-in of that ident (compared byte for byte), or null.
    static PluginID *Find(const char *ident);
    // Whether the descriptor is a loaded plug-in's or the one being initialised.
    static bool Knows(const PluginDesc *plugin);
    // The plug-in whose document is being created or opened.
    static PluginID *Current();

    // Installed by the dialog documents; null until then.
    static void SetDialogHost(PluginDialogHost *host);
    static PluginDialogHost *DialogHost();

    const PluginFileType *FirstFileType();
    const PluginFileType *NextFileType();
    // The file type chosen for the next dialog document, or null.
    const PluginFileType *CurrentFileType() const { return m_current_type; }

    const char *TypeName() const { return m_plugin->type_name; }
    // "*" and each file type's extension, in the plug-in's order, joined with "; ".
    std::string FileTypesText() const;
    // Calls the module's SetupPlugin; false when the module has none.
    bool RunSetup();
    PluginDesc *Plugin() const { return m_plugin; }

    PluginID *prev = nullptr;
    PluginID *next = nullptr;

protected:
    PluginID(void *module, PluginDesc *plugin);

    void *m_module;
    PluginDesc *m_plugin;
    int32_t m_filetype_idx = -1;
    const PluginFileType *m_current_type = nullptr;
    static PluginID *s_current;
};

// Every loaded plug-in is a dialog plug-in (category "DLG").
class DlgPluginID : public PluginID {
public:
    DlgPluginID(void *module, PluginDesc *plugin) : PluginID(module, plugin) {}
    bool FindOpenDocument(const char *path, bool activate) override;
    bool OpenDocument(const char *path, const PluginFileType *type) override;
};

// Writes the twelve host callbacks into a descriptor.
void PluginID_SetCallbacks(PluginDesc *plugin);
// The profile section of a plug-in: "Plug-In\<ident>", then "\<section>" when not empty.
std::string PluginID_ProfileSection(const PluginDesc *plugin, const char *section);
// Whether a file name is a plug-in module's: "dlp-" and ".so" without regard to case,
// longer than 6 characters.
bool PluginID_IsModuleName(const char *name);
