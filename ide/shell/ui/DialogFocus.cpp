#include "shell/ui/DialogFocus.h"

#include <algorithm>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/ctrlsub.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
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

namespace {

bool IsTabStop(wxWindow *window)
{
    if (!window->IsShown() || !window->IsEnabled() || !window->AcceptsFocusFromKeyboard())
        return false;
    auto *radio = dynamic_cast<wxRadioButton *>(window);
    return !radio || radio->GetValue();
}

// The controls Tab visits, in order: children come in tab order, containers are entered.
void CollectTabStops(wxWindow *window, std::vector<wxWindow *> &stops)
{
    for (wxWindow *child : window->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        if (IsTabStop(child))
            stops.push_back(child);
        else if (child->IsShown())
            CollectTabStops(child, stops);
    }
}

}  // namespace

void DialogFocus_Tab(wxWindow *dialog, bool forward)
{
    std::vector<wxWindow *> stops;
    CollectTabStops(dialog, stops);
    if (stops.empty())
        return;
    wxWindow *focus = wxWindow::FindFocus();
    const auto at = std::find_if(stops.begin(), stops.end(), [focus](wxWindow *stop) {
        return focus && (stop == focus || stop->IsDescendant(focus));
    });
    const std::ptrdiff_t count = std::ssize(stops);
    std::ptrdiff_t next = forward ? 0 : count - 1;
    if (at != stops.end())
        next = ((at - stops.begin()) + (forward ? 1 : count - 1)) % count;
    stops[std::size_t(next)]->SetFocus();
}
