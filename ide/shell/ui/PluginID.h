// The loaded dialog plug-ins as the shell sees them. This version loads none.
#pragma once

class PluginID {
public:
    static void Initialize();
    // The first loaded plug-in in list order, null when none is loaded.
    static PluginID *First();

    PluginID *next = nullptr;

    // The plug-in's file-kind text for the File New menu.
    const char *TypeName() const;
    bool OpenDocument(const char *path, const void *file_type);
};
