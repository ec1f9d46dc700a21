/*
 * Gives the edit field, combo box, label and button their common font, placing and key handling.
 * In the edit field and the combo box a key press first passes DispatchKey, which turns Enter and
 * Escape into OnApply and OnCancel; what it lets through comes back as a character for FilterChar,
 * which asks AcceptChar. Derived classes supply these answers and need no event bindings of their
 * own. Controls are built in two steps, and each Create returns false before binding anything if
 * the toolkit's own Create fails.
 */
#include "shell/ui/CIndicator.h"

#include <functional>

#include <wx/utils.h>

#include "shell/ui/GuiUtil.h"

namespace {

bool IsEnter(int key)
{
    return key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
}

// Enter applies, Escape cancels; other keys go on to the control.
void DispatchKey(wxKeyEvent &event, const std::function<void()> &apply,
                 const std::function<void()> &cancel)
{
    // Enter and Escape are not skipped, so the toolkit takes them as handled and sends no
    // character event for them.
    if (IsEnter(event.GetKeyCode()))
        apply();
    else if (event.GetKeyCode() == WXK_ESCAPE)
        cancel();
    else
        event.Skip();
}

// A refused character is dropped with a beep.
void FilterChar(wxKeyEvent &event, const std::function<bool(int)> &accept)
{
    // Backspace, arrows and Ctrl or Alt shortcuts are not typed characters, so they pass without
    // asking accept.
    if (Indicator_IsTypedChar(event) && !accept(event.GetUnicodeKey())) {
        wxBell();
        return;
    }
    event.Skip();
}

int CentredTop(const wxRect &rect, int height)
{
    // A rectangle of height 1 or less gives only a top position, used as it is. Otherwise, with y
    // 10 and height 20, a control 14 high lands at 13; one taller than the rectangle sticks out
    // equally above and below.
    return rect.height > 1 ? rect.y + (rect.height - height) / 2 : rect.y;
}

}  // namespace

bool Indicator_IsTypedChar(const wxKeyEvent &event)
{
    const wxChar ch = event.GetUnicodeKey();
    // Keys without a character report WXK_NONE, and codes below the space are control characters
    // such as Tab and Backspace.
    return ch != WXK_NONE && ch >= ' ' && ch != WXK_DELETE && !event.ControlDown() &&
           !event.AltDown();
}

bool CIndicatorEdit::Create(wxWindow *parent, wxWindowID id, const wxRect &rect, long style)
{
    // With wxTE_PROCESS_ENTER the Enter key reaches this control instead of going to a dialog's
    // default button.
    if (!wxTextCtrl::Create(parent, id, wxEmptyString, rect.GetPosition(), rect.GetSize(),
                            style | wxTE_PROCESS_ENTER))
        return false;
    GUI_SetStandardFont(this);
    Bind(wxEVT_KEY_DOWN, &CIndicatorEdit::OnKeyDown, this);
    Bind(wxEVT_CHAR, &CIndicatorEdit::OnChar, this);
    Bind(wxEVT_SET_FOCUS, &CIndicatorEdit::OnFocus, this);
    Bind(wxEVT_LEFT_UP, &CIndicatorEdit::OnLeftUp, this);
    return true;
}

void CIndicatorEdit::UpdateText(const wxString &text)
{
    // A field with the focus keeps what the user is typing. Skipping an equal text also leaves the
    // caret alone and avoids a needless redraw.
    if (HasFocus() || GetValue() == text)
        return;
    ChangeValue(text);
}

bool CIndicatorEdit::ReplacesAll() const
{
    long from = 0, to = 0;
    GetSelection(&from, &to);
    // True when the next typed character will be the whole content, as with "123" selected from 0
    // to 3.
    return IsEmpty() || (from == 0 && to == GetLastPosition());
}

// Scrolling moves the toolkit's caret and drops a selection, so it goes first.
void CIndicatorEdit::SelectAllText()
{
    ShowPosition(GetLastPosition());
    SelectAll();
}

void CIndicatorEdit::OnKeyDown(wxKeyEvent &event)
{
    DispatchKey(
        event, [this] { OnApply(GetValue()); }, [this] { OnCancel(); });
}

void CIndicatorEdit::OnChar(wxKeyEvent &event)
{
    FilterChar(event, [this](int ch) { return AcceptChar(ch); });
}

// The toolkit places the caret after a focus change, so the selection comes after it.
void CIndicatorEdit::OnFocus(wxFocusEvent &event)
{
    event.Skip();
    CallAfter(&CIndicatorEdit::SelectAllText);
}

void CIndicatorEdit::OnLeftUp(wxMouseEvent &event)
{
    event.Skip();
    // A selection made by dragging is kept; only a plain click selects everything. The delay lets
    // the toolkit finish with the button release first.
    if (SelectsAllOnClick() && !HasSelection())
        CallAfter(&CIndicatorEdit::SelectAllText);
}

// The toolkit's drop-down sizes itself to its rows, so no drop height is set here.
bool CIndicatorCB::Create(wxWindow *parent, wxWindowID id, const wxRect &rect, long style)
{
    // A read-only box has no text field to type in, so the Enter style is left out.
    const long enter = style & wxCB_READONLY ? 0 : wxTE_PROCESS_ENTER;
    if (!wxComboBox::Create(parent, id, wxEmptyString, rect.GetPosition(), rect.GetSize(), 0,
                            nullptr, style | enter))
        return false;
    GUI_SetStandardFont(this);
    Bind(wxEVT_KEY_DOWN, &CIndicatorCB::OnKeyDown, this);
    Bind(wxEVT_CHAR, &CIndicatorCB::OnChar, this);
    Bind(wxEVT_COMBOBOX, &CIndicatorCB::OnSelected, this);
    return true;
}

void CIndicatorCB::OnKeyDown(wxKeyEvent &event)
{
    DispatchKey(
        event, [this] { OnApply(); }, [this] { OnCancel(); });
}

void CIndicatorCB::OnChar(wxKeyEvent &event)
{
    FilterChar(event, [this](int ch) { return AcceptChar(ch); });
}

void CIndicatorCB::OnSelected(wxCommandEvent &event)
{
    OnSelect(event.GetSelection());
}

bool CIndicatorLabel::Create(const wxString &text, long style, wxRect &rect, wxWindow *parent,
                             wxWindowID id)
{
    if (!wxStaticText::Create(parent, id, text, rect.GetPosition(), wxDefaultSize, style))
        return false;
    GUI_SetStandardFont(this);
    // The text is measured after the font is set, because its size depends on it.
    const wxSize size = GUI_GetStandardTextExtent(this, text);
    int cell_width = 0, cell_height = 0;
    GUI_GetStandardCellSize(this, cell_width, cell_height);
    SetSize(rect.x, CentredTop(rect, size.y), size.x, size.y);
    // The rectangle also carries a result: its width becomes the text plus half a cell as a gap,
    // so the caller can place the next control. A text 40 wide with cells of 8 gives 44, while the
    // label itself stays 40 wide.
    rect.width = size.x + cell_width / 2;
    return true;
}

void CIndicatorLabel::Place(const wxRect &rect)
{
    int cell_width = 0, cell_height = 0;
    GUI_GetStandardCellSize(this, cell_width, cell_height);
    // Only the position changes, and the centring uses the cell height instead of measuring the
    // text again.
    Move(rect.x, CentredTop(rect, cell_height));
}

bool CIndicatorButton::Create(const wxString &text, long style, const wxRect &rect,
                              wxWindow *parent, wxWindowID id)
{
    if (!wxButton::Create(parent, id, text, rect.GetPosition(), rect.GetSize(), style))
        return false;
    GUI_SetStandardFont(this);
    // The handler sits on the button itself, so it cannot outlive the captured pointer. The event
    // is not skipped, so the parent does not see the click.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { OnClicked(); });
    return true;
}
