#include "shell/ui/DialogFocus.h"

#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/textentry.h>

wxWindow *DialogFocus_FirstField(wxWindow *window)
{
    if (auto *book = dynamic_cast<wxBookCtrlBase *>(window))
        return book->GetCurrentPage() ? DialogFocus_FirstField(book->GetCurrentPage()) : nullptr;
    for (wxWindow *child : window->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown() || !child->IsEnabled())
            continue;
        if (auto *entry = dynamic_cast<wxTextEntry *>(child); entry && entry->IsEditable())
            return child;
        if (wxWindow *field = DialogFocus_FirstField(child))
            return field;
    }
    return nullptr;
}

void DialogFocus_Filter(const wxEvent &event)
{
    if (event.GetEventType() != wxEVT_INIT_DIALOG)
        return;
    auto *dialog = dynamic_cast<wxDialog *>(event.GetEventObject());
    if (wxWindow *field = dialog ? DialogFocus_FirstField(dialog) : nullptr)
        field->SetFocus();
}
