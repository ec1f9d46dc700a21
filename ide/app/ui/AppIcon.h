// The application's icon, drawn from its SVG picture at every size asked for.
#pragma once

#include <wx/bmpbndl.h>
#include <wx/iconbndl.h>

wxBitmapBundle AppIcon_Bundle();
// The sizes window managers ask for, for a top-level window.
wxIconBundle AppIcon_Icons();
