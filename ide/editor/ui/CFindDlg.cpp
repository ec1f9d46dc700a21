/*
 * Builds the search dialog's controls and turns Find Next or F3 into a search of the last focused
 * search target. The constructor lays out the shared controls and Finish completes and shows the
 * window, so a derived dialog can add its own rows and buttons between the two. A search first
 * goes through Prepare, which records the text in the find history; the target is then given the
 * options but not the text, so the recording has to come first.
 */
#include "editor/ui/CFindDlg.h"
#include "shell/ui/Workbench.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "editor/ui/CEditorView.h"
#include "editor/ui/FindBox.h"
#include "shell/HistoryList.h"
#include "shell/ui/DialogFocus.h"

namespace {

// Beeps when there is nothing to search.
template <typename Target>
Target *Present(Target *target)
{
    if (!target)
        wxBell();
    return target;
}

}  // namespace

CFindDlg *CFindDlg::Open(const SearchDlgFields &fields)
{
    wxWindow *frame = Workbench::Get().MainFrame();
    if (!frame)
        return nullptr;
    if (auto *open = Front<CFindDlg>(CfgWindow_FindDialog))
        return open;
    auto *dialog =
        new CFindDlg(frame, CfgWindow_FindDialog, "Find", fields, {IDC_FIND_UP, IDC_FIND_DOWN});
    // Called here rather than by the constructor: Finish adds the last button and fixes the size,
    // which must wait until a derived dialog has added its own controls.
    dialog->Finish();
    return dialog;
}

CFindDlg::CFindDlg(wxWindow *owner, CfgWindowSlot slot, const wxString &caption,
                   const SearchDlgFields &fields, DirectionIds ids)
    : CModelessDlg(owner, slot, caption), m_preset(fields.find)
{
    auto *grid = new wxFlexGridSizer(2, wxSize(8, 6));
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "Fi&nd what:"), 0, wxALIGN_CENTER_VERTICAL);
    m_find = new wxComboBox(this, IDC_FIND_WHAT, "", wxDefaultPosition, wxSize(240, -1), 0, nullptr,
                            wxCB_DROPDOWN);
    grid->Add(m_find, 1, wxEXPAND);
    m_rows = grid;

    auto *checks = new wxBoxSizer(wxVERTICAL);
    m_wholeWord = new wxCheckBox(this, IDC_WHOLE_WORD, "Match whole &word only");
    m_matchCase = new wxCheckBox(this, IDC_MATCH_CASE, "Match &case");
    checks->Add(m_wholeWord, 0, wxBOTTOM, 6);
    checks->Add(m_matchCase);
    auto *direction = new wxStaticBoxSizer(wxHORIZONTAL, this, "Direction");
    auto *up = new wxRadioButton(direction->GetStaticBox(), ids.up, "&Up", wxDefaultPosition,
                                 wxDefaultSize, wxRB_GROUP);
    m_down = new wxRadioButton(direction->GetStaticBox(), ids.down, "&Down");
    direction->Add(up, 0, wxALL, 4);
    direction->Add(m_down, 0, wxALL, 4);
    auto *options = new wxBoxSizer(wxHORIZONTAL);
    options->Add(checks, 1, wxALIGN_BOTTOM);
    options->Add(direction, 0, wxLEFT, 12);

    auto *fields_column = new wxBoxSizer(wxVERTICAL);
    fields_column->Add(grid, 0, wxEXPAND | wxBOTTOM, 10);
    fields_column->Add(options, 0, wxEXPAND);

    auto *find_next = new wxButton(this, IDC_FIND_NEXT, "&Find Next");
    find_next->SetDefault();
    m_buttons = new wxBoxSizer(wxVERTICAL);
    m_buttons->Add(find_next, 0, wxEXPAND | wxBOTTOM, 4);

    auto *top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(fields_column, 1, wxALL | wxEXPAND, 10);
    top->Add(m_buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 10);
    SetSizer(top);

    m_wholeWord->SetValue(fields.whole_word);
    m_matchCase->SetValue(fields.match_case);
    (fields.direction ? m_down : up)->SetValue(true);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent &) { FindNext(); }, IDC_FIND_NEXT);
    // Close raises the close event, where the base class stores the position and destroys the
    // window; wxDialog's own handling of Cancel would merely hide a modeless dialog and leave it
    // among the open ones.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent &) { Close(); }, wxID_CANCEL);
    Bind(wxEVT_CHAR_HOOK, &CFindDlg::OnCharHook, this);
}

void CFindDlg::Finish()
{
    m_buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxEXPAND);
    // Refill empties the combo box, text included, so the preset is applied after it. Without a
    // preset the newest history entry is shown, and an empty history leaves the field blank.
    Refill(m_find, Workbench::Get().FindHistory());
    if (!m_preset.empty())
        m_find->SetValue(wxString::FromUTF8(m_preset));
    else if (m_find->GetCount())
        m_find->SetSelection(0);
    GetSizer()->SetSizeHints(this);
    ShowPlaced();
    FocusSearch();
}

void CFindDlg::Refill(wxComboBox *combo, const HistoryList &history)
{
    combo->Clear();
    for (const std::string &text : history.Texts())
        combo->Append(wxString::FromUTF8(text));
}

// F3 alone searches again, whichever control has the focus. Tab goes from field to field
// past the search boxes' drop-down buttons.
void CFindDlg::OnCharHook(wxKeyEvent &event)
{
    // The mask below accepts Tab and Shift+Tab but not Ctrl+Tab; the second argument of
    // DialogFocus_Tab is true without Shift. Skip hands other keys, such as Escape, to the default
    // handling.
    const int modifiers = event.GetModifiers();
    if (event.GetKeyCode() == WXK_F3 && modifiers == wxMOD_NONE)
        FindNext();
    else if (event.GetKeyCode() == WXK_TAB && (modifiers & ~wxMOD_SHIFT) == 0)
        DialogFocus_Tab(this, modifiers == wxMOD_NONE);
    else
        event.Skip();
}

bool CFindDlg::Prepare()
{
    const std::string text = m_find->GetValue().utf8_string();
    if (text.empty()) {
        wxBell();
        FocusSearch();
        return false;
    }
    HistoryList &history = Workbench::Get().FindHistory();
    // True means the list changed. Refill then clears the field, so entry 0, the text just added,
    // is selected to put it back; otherwise this list is still right and the tool bar's box just
    // returns to its first entry.
    if (history.AddItem(text)) {
        Refill(m_find, history);
        m_find->SetSelection(0);
        FindBox_Reload();
    } else {
        FindBox_SelectFirst();
    }
    RecordReplaceText();
    return true;
}

CEditorView *CFindDlg::TargetView()
{
    return Present(CEditorView::GetLastFocused());
}

bool CFindDlg::Forward() const
{
    return m_down->GetValue();
}

bool CFindDlg::IgnoreCase() const
{
    return !m_matchCase->GetValue();
}

bool CFindDlg::WholeWord() const
{
    return m_wholeWord->GetValue();
}

void CFindDlg::FocusSearch()
{
    m_find->SetFocus();
}

// Any window that searches is searched, the last one that had the focus.
void CFindDlg::FindNext()
{
    // An empty text has already beeped in Prepare, so the target is not looked up and there is no
    // second beep. With a text but no target, Present beeps and the text stays in the history.
    SearchTarget *target = Prepare() ? Present(SearchTarget::Last()) : nullptr;
    if (target)
        target->Find(Forward(), IgnoreCase(), WholeWord());
    FocusSearch();
}
