// Holds back the painting of the window's top-level window while a piece of work changes it
// many times over (a document window made, the notebook laid out, the menu and tool bars
// switched, the tab's title set): each of those asks the toolkit to paint the whole top-level
// window at once. What the work left invalid is painted once, at the display's next frame,
// with the command states the work gave the tool bars.
#pragma once

#include <type_traits>  // wx/weakref.h uses it without including it

#include <wx/weakref.h>
#include <wx/window.h>

class PaintOnce {
public:
    explicit PaintOnce(wxWindow *window);  // none: nothing is held back
    ~PaintOnce();
    PaintOnce(const PaintOnce &) = delete;
    PaintOnce &operator=(const PaintOnce &) = delete;

private:
    wxWeakRef<wxWindow> m_top;
    void *m_held = nullptr;  // the toolkit's window whose painting is held
};
