// The frame of a document window: a tab of the main frame's document notebook.
#pragma once

#include <wx/aui/tabmdi.h>
#include <wx/docview.h>

using CChildFrame = wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame>;
