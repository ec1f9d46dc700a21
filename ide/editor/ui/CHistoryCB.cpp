/*
 * Fills an editable combo box from a search history and, when applied, records the text, moves the
 * focus to the last focused editor and calls OnExecute with it. The find box passes no text along:
 * it sends the editor a Find Next command, so the history must be updated first.
 */
#include "editor/ui/CHistoryCB.h"
#include "shell/ui/Workbench.h"

#include <wx/utils.h>

#include "editor/ui/CEditorView.h"
#include "platform/Diag.h"
#include "shell/HistoryList.h"
#include "shell/ui/KsIds.h"

namespace {

constexpr long kKeptStyles = wxWANTS_CHARS | wxTAB_TRAVERSAL;

}  // namespace

bool CHistoryCB::Create(long style, const wxRect &rect, wxWindow *parent, wxWindowID id)
{
    // Of the caller's styles, just those in kKeptStyles pass; the drop-down style is always set.
    if (!CIndicatorCB::Create(parent, id, rect, (style & kKeptStyles) | wxCB_DROPDOWN))
        return false;
    Reload();
    return true;
}

int CHistoryCB::AddToHistory()
{
    const wxString text = GetText();
    if (text.empty())
        return 0;
    if (m_history.AddItem(text.utf8_string()))
        Reload();
    return 1;
}

void CHistoryCB::Reload()
{
    Clear();
    for (const std::string &text : m_history.Texts())
        Append(wxString::FromUTF8(text));
    if (!IsListEmpty())
        SetSelection(0);
}

void CHistoryCB::OnApply()
{
    if (!AddToHistory()) {
        // OnCancel returns the focus to the editor even though there is nothing to search for.
        OnCancel();
        wxBell();
        return;
    }
    if (CEditorView *view = CEditorView::FocusLastFocused())
        OnExecute(view);
    else
        wxBell();
}

void CHistoryCB::OnCancel()
{
    if (!CEditorView::FocusLastFocused())
        wxBell();
}

CFindCB::CFindCB() : CHistoryCB(Workbench::Get().FindHistory()) {}

// The editor's Find Next command searches for the newest history entry.
void CFindCB::OnExecute(CEditorView *view)
{
    KS_ASSERT(view);
    wxCommandEvent find_next(wxEVT_MENU, ID_EDIT_FIND_NEXT);
    view->ProcessEvent(find_next);
}
