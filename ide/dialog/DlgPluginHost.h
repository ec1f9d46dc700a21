// The plug-in host's dialog side: the object callbacks of the plug-ins answered from the
// open dialog documents (every handle resolved through their live objects), and the
// opening of dialog documents, which the window layer supplies.
#pragma once

#include <functional>
#include <string>

#include "shell/PluginID.h"

class DlgPluginHost final : public PluginDialogHost {
public:
    using FindOpen = std::function<bool(const char *path, bool activate)>;
    using OpenDoc = std::function<bool(const char *path)>;

    DlgPluginHost(FindOpen find_open, OpenDoc open_doc)
        : m_find_open(std::move(find_open)), m_open_doc(std::move(open_doc))
    {
    }

    prop_val *FindProp(hndl obj, const prop_def *def) override;
    prop_val *FindClassProp(hndl obj, const prop_def *def) override;
    const char *GetPropValue(hndl obj, const prop_def *def) override;
    int SetGuiInfo(hndl obj, const gui_info *info) override;
    bool FileExists(const char *file_name) override;
    bool FindOpenDocument(const char *path, bool activate) override;
    bool OpenDocument(const char *path) override;

private:
    FindOpen m_find_open;
    OpenDoc m_open_doc;
    // The answers lent to the plug-in stay valid until its next call.
    prop_val m_value{};
    std::string m_text;
};
