// The main frame's one menu bar shows the menus of the window worked in: the frame's own, the
// active document window's or the focused tool pane's. Every window kind keeps a bar of its
// own as the home of its menus; to be shown, they move into the frame's bar and the menus
// shown before go back home. Putting another bar in the frame instead made the toolkit
// restyle and lay out the whole main window at every change of window kind.
#pragma once

#include <memory>
#include <type_traits>  // wx/weakref.h uses it without including it

#include <wx/menu.h>
#include <wx/weakref.h>

class MenuSwitch {
public:
    // `shown`: the frame's bar, in the frame; its menus are the frame's own.
    explicit MenuSwitch(wxMenuBar &shown);
    ~MenuSwitch();
    MenuSwitch(const MenuSwitch &) = delete;
    MenuSwitch &operator=(const MenuSwitch &) = delete;

    // Shows the menus of `bar`; the frame's bar or none: the frame's own.
    void Show(wxMenuBar *bar);
    // The bar whose menus show; null once the bar whose menus show is gone.
    wxMenuBar *Owner() const;

private:
    void Exchange(wxMenuBar &from, wxMenuBar *back);

    wxMenuBar &m_shown;
    std::unique_ptr<wxMenuBar> m_home;  // the frame's own menus while another window's show
    wxWeakRef<wxMenuBar> m_owner;       // the other window kind's bar whose menus show
    bool m_lent = false;                // the menus of another window show
};
