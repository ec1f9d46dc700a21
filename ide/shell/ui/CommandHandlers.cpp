#include "shell/ui/CommandHandlers.h"

#include <wx/event.h>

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
                if (checked)
                    event.Check(checked());
            },
            handler.id);
    }
}
