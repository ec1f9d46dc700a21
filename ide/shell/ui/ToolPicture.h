// The picture of a command's button, for every tool bar that shows the command.
#pragma once

#include <wx/bmpbndl.h>

struct CommandDef;

// The desktop theme's picture when the command names one (the toolkit has a fallback for each
// standard name, so there is one on any desktop), else our own picture; both crisp at any
// scale. 'size' is the button's size at scale 1.
wxBitmapBundle Commands_Picture(const CommandDef &command, int size);
