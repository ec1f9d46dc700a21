/*
 * Runs the life of the two cell editors. Each class records its open editor in m_CurrInstance:
 * Create ends editors of both kinds before setting it, GetText and End work through it, and Close
 * clears it. Enter only notifies the list view, which is expected to call GetText and End, while
 * Escape closes the editor by itself. Close calls Destroy, which deletes the object, so editors
 * must be created with new.
 */
#include "shell/ui/CInPlaceEdit.h"

#include <wx/mdi.h>

#include "platform/Diag.h"
#include "shell/ui/GuiUtil.h"
#include "shell/ui/KsEvents.h"

namespace {

constexpr int kInPlaceEditId = 59156;

void SendToList(wxWindow *list, wxEventType type)
{
    // The list's handlers run before this call returns, so they can still read the editor's text.
    wxCommandEvent event(type, list->GetId());
    event.SetEventObject(list);
    list->ProcessWindowEvent(event);
}

// The list view's frame comes to the top as the active window, the list with the focus.
void ActivateList(wxWindow *list)
{
    // Only the nearest enclosing document frame is activated; without one the list just gets the
    // focus.
    for (wxWindow *window = list; window; window = window->GetParent())
        if (auto *child = dynamic_cast<wxMDIChildFrameBase *>(window)) {
            child->Activate();
            break;
        }
    list->SetFocus();
}

// Enter: the list view reads the value; the editor stays until the list view ends it.
void ApplyToList(wxWindow *list)
{
    SendToList(list, KS_EVT_INPLACE_APPLY);
    ActivateList(list);
}

void EndBoth()
{
    CInPlaceEdit::End();
    CInPlaceEditCB::End();
}

}  // namespace

CInPlaceEdit::~CInPlaceEdit()
{
    // The parent can delete the editor without Close being called, so the pointer is cleared here
    // too. The comparison spares a newer editor's entry.
    if (m_CurrInstance == this)
        m_CurrInstance = nullptr;
}

bool CInPlaceEdit::Create(const wxString &text, const wxRect &rect, wxWindow *list)
{
    EndBoth();
    if (!CIndicatorEdit::Create(list, kInPlaceEditId, rect, wxBORDER_SIMPLE))
        return false;
    m_CurrInstance = this;
    GUI_SetEditFont(this);
    // ChangeValue sends no text event, so filling the field does not look like typing.
    ChangeValue(text);
    SetFocus();
    SelectAllText();
    return true;
}

void CInPlaceEdit::End()
{
    if (m_CurrInstance)
        m_CurrInstance->Close();
    KS_ASSERT(!CInPlaceEdit::m_CurrInstance);
}

bool CInPlaceEdit::GetText(wxString &text)
{
    text = m_CurrInstance ? m_CurrInstance->GetValue() : wxString();
    return m_CurrInstance != nullptr;
}

void CInPlaceEdit::OnApply(const wxString &)
{
    ApplyToList(GetParent());
}

// The window cannot go while its own key handler runs.
void CInPlaceEdit::OnCancel()
{
    // If End destroys the editor first, the pending call is discarded with it.
    CallAfter(&CInPlaceEdit::Close);
}

void CInPlaceEdit::Close()
{
    KS_ASSERT(CInPlaceEdit::m_CurrInstance == this);
    wxWindow *list = GetParent();
    // A list that is itself being deleted must get neither events nor the focus.
    if (!list->IsBeingDeleted()) {
        // The editor is still current here, so the handler can read its text with GetText. It must
        // not call End, which would enter Close again.
        SendToList(list, KS_EVT_INPLACE_END);
        ActivateList(list);
    }
    m_CurrInstance = nullptr;
    Destroy();
}

CInPlaceEditCB::~CInPlaceEditCB()
{
    if (m_CurrInstance == this)
        m_CurrInstance = nullptr;
}

bool CInPlaceEditCB::Create(const wxString &text, const wxRect &rect, wxWindow *list, bool editable,
                            const wxArrayString &rows)
{
    EndBoth();
    const long style =
        wxBORDER_SIMPLE | wxTAB_TRAVERSAL | (editable ? wxCB_DROPDOWN : wxCB_READONLY);
    if (!CIndicatorCB::Create(list, kInPlaceEditId, rect, style))
        return false;
    m_CurrInstance = this;
    m_editable = editable;
    Append(rows);
    if (editable)
        SetValue(text);
    else
        SetStringSelection(text);
    SetFocus();
    if (editable)
        SelectAll();
    return true;
}

void CInPlaceEditCB::End()
{
    if (m_CurrInstance)
        m_CurrInstance->Close();
    KS_ASSERT(!CInPlaceEditCB::m_CurrInstance);
}

bool CInPlaceEditCB::GetText(wxString &text, int &index)
{
    text.clear();
    index = -1;
    if (!m_CurrInstance)
        return false;
    if (m_CurrInstance->m_editable) {
        text = m_CurrInstance->GetValue();
        // The search minds case: with the rows "Red" and "Blue", typing "Blue" gives 1 and "blue"
        // gives -1. An empty text gives -1 without a search.
        index = text.empty() ? wxNOT_FOUND : m_CurrInstance->FindString(text, true);
    } else if ((index = m_CurrInstance->GetSelection()) != wxNOT_FOUND) {
        text = m_CurrInstance->GetString(index);
    }
    return true;
}

void CInPlaceEditCB::OnApply()
{
    ApplyToList(GetParent());
}

void CInPlaceEditCB::OnCancel()
{
    CallAfter(&CInPlaceEditCB::Close);
}

void CInPlaceEditCB::Close()
{
    KS_ASSERT(CInPlaceEditCB::m_CurrInstance == this);
    // The combo box goes silently: the list gets no event and is not activated.
    m_CurrInstance = nullptr;
    Destroy();
}
