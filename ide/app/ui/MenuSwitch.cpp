/*
 * Moves menus between the frame's bar and the bars that own them. Show settles whether anything
 * changes, then Exchange takes all menus out of the incoming bar, puts them in place one by one
 * and sends those shown before back to their home.
 */
#include "app/ui/MenuSwitch.h"

#include <utility>
#include <vector>

namespace {

struct TitledMenu {
    wxMenu *menu;
    wxString title;
};

std::vector<TitledMenu> TakeAll(wxMenuBar &bar)
{
    std::vector<TitledMenu> menus;
    while (bar.GetMenuCount() > 0) {
        // The label must be read before Remove, after which position 0 names the next menu.
        wxString title = bar.GetMenuLabel(0);
        menus.push_back({bar.Remove(0), std::move(title)});
    }
    return menus;
}

// A menu whose bar is gone has no home to go back to.
void Return(wxMenuBar *home, wxMenu *menu, const wxString &title)
{
    if (home)
        home->Append(menu, title);
    else
        delete menu;
}

}  // namespace

MenuSwitch::MenuSwitch(wxMenuBar &shown) : m_shown(shown), m_home(std::make_unique<wxMenuBar>()) {}

MenuSwitch::~MenuSwitch() = default;

void MenuSwitch::Show(wxMenuBar *bar)
{
    if (bar == &m_shown)
        bar = nullptr;
    // The flag decides, not the weak reference, which turns null when the lending bar is destroyed
    // while its menus still show. Asking for the frame's own menus then still goes through, and
    // Exchange deletes the orphans.
    if (m_lent ? bar && m_owner.get() == bar : !bar)
        return;
    Exchange(bar ? *bar : *m_home, m_lent ? m_owner.get() : m_home.get());
    m_owner = bar;
    m_lent = bar != nullptr;
}

wxMenuBar *MenuSwitch::Owner() const
{
    return m_lent ? m_owner.get() : &m_shown;
}

// Menu by menu in place, so that the bar keeps its size and the window its layout.
void MenuSwitch::Exchange(wxMenuBar &from, wxMenuBar *back)
{
    const std::vector<TitledMenu> incoming = TakeAll(from);
    for (size_t pos = 0; pos < incoming.size(); ++pos) {
        const TitledMenu &in = incoming[pos];
        if (pos < m_shown.GetMenuCount()) {
            const wxString title = m_shown.GetMenuLabel(pos);
            Return(back, m_shown.Replace(pos, in.menu, in.title), title);
        } else {
            m_shown.Append(in.menu, in.title);
        }
    }
    while (m_shown.GetMenuCount() > incoming.size()) {
        const wxString title = m_shown.GetMenuLabel(incoming.size());
        Return(back, m_shown.Remove(incoming.size()), title);
    }
}
