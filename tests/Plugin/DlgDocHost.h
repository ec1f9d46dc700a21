// A dialog document over the editor's real load context, save walk and plug-in callbacks,
// reading and writing files in memory through a format plug-in of this build tree.
#pragma once

#include <string>
#include <vector>

#include "DlgDocFakes.h"
#include "DlgFakes.h"
#include "dialog/DlgFileDoc.h"
#include "dialog/DlgPluginHost.h"
#include "shell/Config.h"

class DlgDocHost {
public:
    // The plug-in's file type of that index reads and saves; the plug-in's object callbacks
    // go to the real host while this document lives.
    DlgDocHost(PluginID &plugin, int type_index);
    ~DlgDocHost();
    DlgDocHost(const DlgDocHost &) = delete;
    DlgDocHost &operator=(const DlgDocHost &) = delete;

    // A file the loads find under that name.
    void AddFile(const std::string &path, std::string bytes)
    {
        m_ui.files[path] = std::move(bytes);
    }
    bool Open(const std::string &path);
    // The model as the dialog tests' canonical dump (without process-wide ids).
    std::string Dump() const;
    // The dump without the kept text, source line numbers and the handles of the constants
    // that constants name (handles are process-wide): what two loads of a file and of its
    // save must agree on.
    std::string Objects() const;
    // Saves to the path it was opened from; the bytes written (empty after a failure).
    std::string Save();
    // Every error the load showed: located ones (asking to edit the source) first, then boxes.
    std::vector<std::string> Messages() const;
    DlgFileDoc &Doc() { return *m_doc; }
    // The dialog the open showed first, and the status texts shown.
    DlgAnchor *Opened() const { return m_ui.opened; }
    const std::vector<std::string> &Status() const { return m_ui.status; }

private:
    dlgfake::FakeDocUi m_ui;
    dlgfake::StubMetrics m_metrics;
    Config m_master;
    DlgPluginHost m_host;
    std::unique_ptr<DlgFileDoc> m_doc;
};
