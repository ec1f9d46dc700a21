/*
 * Decides whether a path is local or remote and, for a remote one, asks the installed connector
 * for a connection to its server. Without a connector, a remote path ends in an error box.
 */
#include "server/DirAccess.h"

#include <sys/stat.h>

#include "platform/MsgBox.h"
#include "platform/PathUtil.h"
#include "server/DirList.h"

namespace {

DirConnector &Connector()
{
    // Built on first use, so a connector can be installed even during static initialisation.
    static DirConnector connector;
    return connector;
}

}  // namespace

void DIR_SetConnector(DirConnector connector)
{
    Connector() = std::move(connector);
}

std::unique_ptr<DirConnection> DIR_Connect(std::string &path, bool *is_remote, const void *context)
{
    const std::optional<std::string> server_path = DIR_GetRemotePart(path);
    *is_remote = server_path.has_value();
    if (!*is_remote)
        return nullptr;
    const std::string server = path.substr(0, path.size() - server_path->size() - 3);
    // Kept because path is overwritten next, while the error box should name what the caller asked
    // for.
    const std::string caller_path = path;
    path = *server_path;
    if (!Connector()) {
        DIR_FileErrorBox(caller_path, "opened", "No connection to server \"" + server + "\".",
                         "Open File");
        return nullptr;
    }
    return Connector()(server, context);
}

bool DIR_FileExists(const std::string &path, const void *context)
{
    const std::string name = DIR_GetNamePart(path);
    if (name.empty())
        return false;
    bool is_remote = false;
    std::string server_path = path;
    std::unique_ptr<DirConnection> connection = DIR_Connect(server_path, &is_remote, context);
    if (!is_remote) {
        // A hidden name never shows in a listing, so the file system is asked directly.
        struct stat st {};
        // stat follows links, so a link to a file counts and a dangling one does not.
        return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
    }
    // Asks for every file and compares names itself, so no name is read as a wildcard pattern. A
    // failed connection gives false.
    std::unique_ptr<DirList> list =
        connection ? connection->List(DIR_GetDirPart(server_path), "", DirList::FILES_ONLY, context)
                   : nullptr;
    bool found = false;
    while (list) {
        std::unique_ptr<DirEntry> entry = list->Next();
        if (!entry)
            break;
        found = found || entry->name == name;
    }
    return found;
}

void DIR_FileErrorBox(const std::string &path, const char *verb, const std::string &why,
                      const char *caption)
{
    const std::string text = "File \"" + path + "\" could not be " + verb + ":\n" + why;
    MsgBox_Show(text.c_str(), caption, MsgBox_IconError);
}
