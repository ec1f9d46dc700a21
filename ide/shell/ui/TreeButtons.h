// The expand and collapse buttons of a tree, drawn from pictures made once. The toolkit's
// renderer loads the theme's picture anew for every button it draws, a third of a
// millisecond apiece, so that each paint of a tree paid that for every button it showed.
#pragma once

class wxTreeCtrl;

// The tree draws its buttons as the renderer does (but for the hover shade), from pictures
// drawn again whenever the desktop's colours or the display's scale change.
void TreeButtons_Install(wxTreeCtrl &tree);
