/*
 * Cuts at the last slash, so a path ending in one gives an empty title.
 */
#include "editor/EditorDocPath.h"

std::string EditorDoc_TitleOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
