// The dialog plug-ins of the build tree, loaded through the real plug-in host with the
// settings store in a private directory, for the format tests.
#pragma once

#include <string>

#include "ks_plugin.h"
#include "platform/MsgBox.h"
#include "shell/PluginID.h"
#include "temp_dir.h"

class DlpModules {
public:
    DlpModules();
    ~DlpModules();

    PluginDesc &Desc(const char *ident) const;
    const PluginFileType &Type(const char *ident, int index) const;
    // Stores an integer setting of the plug-in and runs its InitPlugin again.
    void SetSetting(const char *ident, const char *item, int value) const;
    // Runs the plug-in's SetupPlugin.
    void Setup(const char *ident) const;
    const std::string &Dir() const { return m_dir.path(); }
    std::string Write(const std::string &name, const std::string &bytes) const;

private:
    class Boxes final : public MsgBoxSink {
    public:
        int Show(const MsgBoxRequest &) override { return MsgBox_IdOk; }
        int ShowForThread(const MsgBoxRequest &box) override { return Show(box); }
    };

    TempDir m_dir;
    Boxes m_boxes;
    MsgBoxSink *m_previous;
};
