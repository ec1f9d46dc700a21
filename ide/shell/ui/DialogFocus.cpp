#include "shell/ui/DialogFocus.h"

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/ctrlsub.h>
#include <wx/dialog.h>
#include <wx/textentry.h>

namespace {

bool IsTextField(wxWindow *window)
{
    auto *entry = dynamic_cast<wxTextEntry *>(window);
    return entry && entry->IsEditable();
}

// A choice, list or check box: set with the keys, though nothing is typed into it.
bool IsSettingField(wxWindow *window)
{
    return dynamic_cast<wxControlWithItems *>(window) || dynamic_cast<wxCheckBox *>(window);
}

wxWindow *FirstOf(wxWindow *window, bool (*field)(wxWindow *))
{
    if (auto *book = dynamic_cast<wxBookCtrlBase *>(window))
        return book->GetCurrentPage() ? FirstOf(book->GetCurrentPage(), field) : nullptr;
    for (wxWindow *child : window->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown() || !child->IsEnabled())
            continue;
        if (field(child))
            return child;
        if (wxWindow *found = FirstOf(child, field))
            return found;
    }
    return nullptr;
}

}  // namespace

// A window without a text field (a page of information texts and switches) starts on its
// first setting, not on a read-only text.
wxWindow *DialogFocus_FirstField(wxWindow *window)
{
    wxWindow *text = FirstOf(window, IsTextField);
    return text ? text : FirstOf(window, IsSettingField);
}

void DialogFocus_Filter(const wxEvent &event)
{
    if (event.GetEventType() != wxEVT_INIT_DIALOG)
        return;
    auto *dialog = dynamic_cast<wxDialog *>(event.GetEventObject());
    if (wxWindow *field = dialog ? DialogFocus_FirstField(dialog) : nullptr)
        field->SetFocus();
}
