/*
 * Tells whether a file exists by listing its directory and comparing names.
 */
#include "server/FileExists.h"

#include <strings.h>

#include "platform/PathUtil.h"
#include "server/FileAccess.h"

bool DIR_FileExists(const std::string &path, const void *context)
{
    const std::string name = DIR_GetNamePart(path);
    std::unique_ptr<DirList> list =
        DirList::Open(DIR_GetDirPart(path), name, DirListMode_Files, context);
    if (!list)
        return false;
    const bool remote = DIR_IsRemotePath(path);
    bool found = false;
    // Names are still compared, because one used as a pattern can let others through: "a*" also
    // lists "ab".
    while (std::unique_ptr<DirEntry> entry = list->Next())
        found = found ||
                (remote ? strcasecmp(entry->name.c_str(), name.c_str()) == 0 : entry->name == name);
    return found;
}
