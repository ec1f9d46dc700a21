/*
 * Opens a dialog file held in memory, through a plug-in's file type, and turns the loaded model
 * into text that tests can compare. The constructor ties the fake UI, the document and the global
 * dialog host together; Open must come before the dumps and Save.
 */
#include "DlgDocHost.h"

#include <sstream>

#include "DlgDump.h"

DlgDocHost::DlgDocHost(PluginID &plugin, int type_index)
    : m_host([](const char *path, bool) { return DlgFileDoc_FindByPath(path, nullptr) != nullptr; },
             [](const char *) { return false; }),
      m_doc(std::make_unique<DlgFileDoc>(m_ui, m_metrics, plugin, m_master))
{
    m_ui.doc = m_doc.get();
    m_doc->SetPluginFileType(&plugin.Plugin()->filetypes[type_index]);
    PluginID::SetDialogHost(&m_host);
}

DlgDocHost::~DlgDocHost()
{
    // The document goes first, while the host is still registered, so callbacks during its
    // destruction have somewhere to go.
    m_doc.reset();
    PluginID::SetDialogHost(nullptr);
}

bool DlgDocHost::Open(const std::string &path)
{
    return m_doc->Open(path, true);
}

std::string DlgDocHost::Dump() const
{
    return DlgDump(m_doc->Root());
}

std::string DlgDocHost::Objects() const
{
    std::istringstream dump(Dump());
    std::string objects;
    for (std::string line; std::getline(dump, line);) {
        // Fields are split at single spaces: "a line=3 b" becomes "a b".
        if (line.starts_with("text "))
            continue;
        std::istringstream fields(line);
        std::string field;
        std::getline(fields, field, ' ');
        objects += field;
        while (std::getline(fields, field, ' ')) {
            const bool kept = !field.starts_with("line=") && !field.starts_with("lines=") &&
                              !field.starts_with("req=");
            if (kept)
                objects += ' ' + field;
        }
        objects += '\n';
    }
    return objects;
}

std::string DlgDocHost::Save()
{
    const std::string path = m_doc->Path();
    // Removing the opened bytes first keeps them from passing for a save that wrote nothing.
    m_ui.files.erase(path);
    if (!m_doc->Save(&path))
        return "";
    return m_ui.files[path];
}

std::vector<std::string> DlgDocHost::Messages() const
{
    std::vector<std::string> messages = m_ui.questions;  // located errors offer the source
    messages.insert(messages.end(), m_ui.boxes.begin(), m_ui.boxes.end());
    return messages;
}
