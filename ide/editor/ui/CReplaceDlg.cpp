/*
 * Adds a replacement field and two buttons to the Find dialog, built on the rows, button column
 * and steps it inherits. A press on either button runs Prepare, then asks for the target view,
 * hands it the replacement as UTF-8 with the dialog's options, and returns the focus to the search
 * field.
 */
#include "editor/ui/CReplaceDlg.h"
#include "shell/ui/Workbench.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "editor/ui/CEditorView.h"
#include "shell/HistoryList.h"

CReplaceDlg *CReplaceDlg::Open(const SearchDlgFields &fields)
{
    wxWindow *frame = Workbench::Get().MainFrame();
    if (!frame)
        return nullptr;
    if (auto *open = Front<CReplaceDlg>(CfgWindow_ReplaceDialog))
        return open;
    auto *dialog = new CReplaceDlg(frame, fields);
    dialog->Finish();
    return dialog;
}

CReplaceDlg::CReplaceDlg(wxWindow *owner, const SearchDlgFields &fields)
    : CFindDlg(owner, CfgWindow_ReplaceDialog, "Replace", fields,
               {IDC_REPLACE_UP, IDC_REPLACE_DOWN})
{
    FieldRows()->Add(new wxStaticText(this, wxID_ANY, "Re&place with:"), 0,
                     wxALIGN_CENTER_VERTICAL);
    m_replace = new wxComboBox(this, IDC_REPLACE_WITH, "", wxDefaultPosition, wxSize(240, -1), 0,
                               nullptr, wxCB_DROPDOWN);
    FieldRows()->Add(m_replace, 1, wxEXPAND);
    // Made after the options, it would come last: Tab goes from the text to find to it.
    m_replace->MoveAfterInTabOrder(FindField());
    ButtonColumn()->Add(new wxButton(this, IDC_REPLACE, "&Replace"), 0, wxEXPAND | wxBOTTOM, 4);
    ButtonColumn()->Add(new wxButton(this, IDC_REPLACE_ALL, "Replace &All"), 0, wxEXPAND | wxBOTTOM,
                        4);
    Refill(m_replace, Workbench::Get().ReplaceHistory());
    // An empty history leaves the field blank, since selecting entry 0 of an empty list is an
    // error in the toolkit.
    if (m_replace->GetCount())
        m_replace->SetSelection(0);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent &) { Replace(); }, IDC_REPLACE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent &) { ReplaceAll(); }, IDC_REPLACE_ALL);
}

std::string CReplaceDlg::ReplaceText() const
{
    return m_replace->GetValue().utf8_string();
}

void CReplaceDlg::RecordReplaceText()
{
    const std::string text = ReplaceText();
    HistoryList &history = Workbench::Get().ReplaceHistory();
    // Empty text stays out of the history, though Replace and ReplaceAll still pass it to the
    // view. When AddItem returns false the list is not refilled.
    if (text.empty() || !history.AddItem(text))
        return;
    Refill(m_replace, history);
    m_replace->SetSelection(0);
}

void CReplaceDlg::Replace()
{
    // TargetView is asked only after Prepare succeeds; the focus goes back to the search field in
    // either case.
    if (CEditorView *view = Prepare() ? TargetView() : nullptr)
        view->Replace(ReplaceText(), Forward(), IgnoreCase(), WholeWord());
    FocusSearch();
}

// The direction does not matter: Replace All goes once through the whole text.
void CReplaceDlg::ReplaceAll()
{
    if (CEditorView *view = Prepare() ? TargetView() : nullptr)
        view->ReplaceAll(ReplaceText(), IgnoreCase(), WholeWord());
    FocusSearch();
}
