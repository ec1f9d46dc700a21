/*
 * Chooses a command's button picture: themed art when the command names some, otherwise an SVG
 * looked up by name in a built-in table.
 */
#include "shell/ui/ToolPicture.h"

#include <string_view>

#include <wx/artprov.h>

#include "ToolPicturesSvg.h"
#include "shell/ui/CommandTable.h"

namespace {

wxBitmapBundle OwnPicture(const char *name, int size)
{
    for (const ToolPictureSvg &picture : kToolPictureSvgs)
        if (name && std::string_view(picture.name) == name)
            return wxBitmapBundle::FromSVG(picture.svg, wxSize(size, size));
    // A null or unknown name gives an empty bundle.
    return {};
}

}  // namespace

wxBitmapBundle Commands_Picture(const CommandDef &command, int size)
{
    if (command.art)
        return wxArtProvider::GetBitmapBundle(command.art, wxART_TOOLBAR, wxSize(size, size));
    return OwnPicture(command.picture, size);
}
