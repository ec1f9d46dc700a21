#include "shell/ui/CommandHandlers.h"

#include <wx/event.h>
#include <wx/menu.h>

#include "shell/ui/CommandTable.h"

namespace {

// A plain menu row takes no check mark (the toolkit refuses one); the command's button may.
bool ShowsCheck(const wxUpdateUIEvent &event)
{
    const auto *menu = dynamic_cast<const wxMenu *>(event.GetEventObject());
    const wxMenuItem *item = menu ? menu->FindItem(event.GetId()) : nullptr;
    return !menu || (item && item->IsCheckable());
}

}  // namespace

void Commands_Bind(wxEvtHandler &window, std::initializer_list<CommandHandler> handlers)
{
    for (const CommandHandler &handler : handlers) {
        if (handler.run)
            window.Bind(
                wxEVT_MENU, [run = handler.run](wxCommandEvent &) { run(); }, handler.id);
        // Every row answers for its state, so that a carried command nobody handles shows.
        window.Bind(
            wxEVT_UPDATE_UI,
            [enabled = handler.enabled, checked = handler.checked](wxUpdateUIEvent &event) {
                event.Enable(!enabled || enabled());
                if (checked && ShowsCheck(event))
                    event.Check(checked());
            },
            handler.id);
    }
}

bool Commands_RunKeyOf(wxEvtHandler &window, const wxKeyEvent &event, MenuKind kind)
{
    const int id = Commands_OfKey(kind, event.GetModifiers(), event.GetKeyCode());
    if (!id)
        return false;
    wxUpdateUIEvent update(id);
    if (!window.ProcessEvent(update))
        return false;
    if (!update.GetSetEnabled() || update.GetEnabled()) {
        wxCommandEvent command(wxEVT_MENU, id);
        window.ProcessEvent(command);
    }
    return true;
}
