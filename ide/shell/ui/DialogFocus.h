// Dialogs open with the keyboard in their first text field. Left alone, the toolkit gives it
// to the first control that takes it, which may be a page's tab, a check box or the default
// button, so that typing goes nowhere and Enter or Space presses OK.
#pragma once

class wxEvent;
class wxWindow;

// The first field a user can type into, in tab order, on the page a book shows; null when
// the window has none.
wxWindow *DialogFocus_FirstField(wxWindow *window);
// For the application's event filter: a dialog that is being shown gives its first field the
// focus.
void DialogFocus_Filter(const wxEvent &event);
// Moves the keyboard to the next (or previous) control of the dialog in tab order, as Tab
// does, with a radio group one stop at its chosen button. The toolkit's own Tab also stops
// at the drop-down button inside a combo box, so that a user's Tab from "Find what" would
// not reach the next field; dialogs with combo boxes take Tab through this.
void DialogFocus_Tab(wxWindow *dialog, bool forward);
