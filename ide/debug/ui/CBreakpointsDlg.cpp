/*
 * Shows a breakpoint list in a multi-selection control and lets the user remove entries or pick
 * one to go to. Init first collects the open documents' breakpoints into the list, then keeps a
 * pointer to each entry, from which OnGetItemText makes the cell texts. Rows, control items and
 * list entries must stay in step, so removals go through DeleteRow. Go To copies the entry into
 * public members that the caller reads after the modal loop.
 */
#include "debug/ui/CBreakpointsDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "debug/DebugHost.h"
#include "platform/PathUtil.h"
#include "shell/CfgBreakpoints.h"
#include "shell/ui/AppHelp.h"

namespace {

enum Column : long { kFile, kSegment, kLine };

constexpr int kSegmentWidth = 96;
constexpr int kLineWidth = 48;
constexpr int kListWidth = 480;
constexpr int kListHeight = 200;

struct ButtonSpec {
    int id;
    const char *label;
};

constexpr ButtonSpec kButtons[] = {
    {CBreakpointsDlg::IDC_GOTO, "&Go To"},
    {CBreakpointsDlg::IDC_REMOVE, "&Remove"},
    {CBreakpointsDlg::IDC_REMOVE_ALL, "Remove &all"},
    {wxID_CANCEL, "Close"},
    {wxID_HELP, "&Help"},
};

}  // namespace

CBreakpointList::CBreakpointList(wxWindow *parent, wxWindowID id, CfgBreakpoints &list,
                                 RemoveMarks remove)
    : CRecordList(parent, id), m_list(list), m_removeMarks(std::move(remove))
{
    SetMinSize(wxSize(kListWidth, kListHeight));
}

// The open documents keep their breakpoints as marks; their entries leave the list again.
CBreakpointList::~CBreakpointList()
{
    // Without Init nothing was collected, so there is nothing to drop.
    if (!IsFilled())
        return;
    SetFilled(false);
    Debug_Host().DropBreakpointRecordsAll();
}

bool CBreakpointList::Init()
{
    if (IsFilled())
        return true;
    SetFilled(true);
    SetSingleStyle(wxLC_SINGLE_SEL, false);
    InsertFittedColumn("File", kFile);
    InsertFittedColumn("Segment", kSegment);
    InsertFittedColumn("Line", kLine);
    SetColumnWidth(kSegment, kSegmentWidth);
    SetColumnWidth(kLine, kLineWidth);
    // The file column gets what the fixed ones leave: a client width of 480 gives 480 - 96 - 48 =
    // 336. A control not yet laid out may be narrower than 144, and then the width is taken from
    // kListWidth, also 336.
    const int rest = GetClientSize().x - kSegmentWidth - kLineWidth;
    SetColumnWidth(kFile, rest > 0 ? rest : kListWidth - kSegmentWidth - kLineWidth);
    // The entries must be collected before their addresses are taken, for m_rows points into the
    // list.
    Debug_Host().CollectBreakpointsAll();
    for (CfgBreakpoint &entry : m_list.Items())
        m_rows.push_back(&entry);
    RefreshRows(static_cast<int>(m_rows.size()));
    return true;
}

const CfgBreakpoint *CBreakpointList::Row(int row) const
{
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(row)]
                                                             : nullptr;
}

std::vector<int> CBreakpointList::SelectedRows() const
{
    std::vector<int> rows;
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(static_cast<int>(row));
    return rows;
}

// Fails for a row out of range, an unfilled list or a refusal by the control, and then the entry
// and its marks are left alone.
bool CBreakpointList::DeleteRow(int row)
{
    const CfgBreakpoint *entry = IsFilled() ? Row(row) : nullptr;
    if (!entry || !DeleteItem(row))
        return false;
    m_rows.erase(m_rows.begin() + row);
    // The marks go while the entry still exists; m_list.Remove may end its life, so entry is not
    // used after it.
    m_removeMarks(*entry);
    m_list.Remove(*entry);
    m_list.SetModified(true);
    return true;
}

wxString CBreakpointList::OnGetItemText(long item, long column) const
{
    const CfgBreakpoint *entry = Row(static_cast<int>(item));
    if (!entry)
        return {};
    if (column == kFile) {
        const DirTextMeasure measure = [this](const std::string &text) {
            return GetTextExtent(wxString::FromUTF8(text)).x;
        };
        return wxString::FromUTF8(
            DIR_ShortenPath(entry->FileName(), measure, GetColumnWidth(kFile)));
    }
    // A segment without a name is shown by number, for example #3.
    if (column == kSegment)
        return entry->SegmentName() ? wxString::FromUTF8(*entry->SegmentName())
                                    : wxString::Format("#%u", unsigned{entry->Segment()});
    return wxString::Format("%u", unsigned{entry->Line()});
}

CBreakpointsDlg::CBreakpointsDlg(wxWindow *parent, CfgBreakpoints &list,
                                 CBreakpointList::RemoveMarks remove)
    : wxDialog(parent, wxID_ANY, "Breakpoints", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_listCtrl(new CBreakpointList(this, IDC_BREAKPOINT_LIST, list, std::move(remove)))
{
    auto *buttons = new wxBoxSizer(wxVERTICAL);
    for (const auto &button : kButtons)
        buttons->Add(new wxButton(this, button.id, button.label), 0, wxEXPAND | wxBOTTOM, 4);
    auto *sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_listCtrl, 1, wxEXPAND | wxALL, 8);
    sizer->Add(buttons, 0, wxTOP | wxRIGHT, 8);
    SetSizerAndFit(sizer);
    SetEscapeId(wxID_CANCEL);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent &) { OnGoTo(); }, IDC_GOTO);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent &) { OnRemove(); }, IDC_REMOVE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent &) { OnRemoveAll(); }, IDC_REMOVE_ALL);
    Bind(
        wxEVT_BUTTON, [](wxCommandEvent &) { AppHelp_CallTopicHelp("HIDD_BREAKPOINTS"); },
        wxID_HELP);
    Bind(wxEVT_CHAR_HOOK, &CBreakpointsDlg::OnCharHook, this);
    m_listCtrl->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent &) { OnGoTo(); });
    // Other keys are passed on so that the list keeps its own keyboard handling.
    m_listCtrl->Bind(wxEVT_LIST_KEY_DOWN, [this](wxListEvent &event) {
        if (event.GetKeyCode() == WXK_DELETE)
            OnRemove();
        else
            event.Skip();
    });
    if (m_listCtrl->Init())
        m_listCtrl->SetFocus();
}

void CBreakpointsDlg::OnGoTo()
{
    const std::vector<int> rows = m_listCtrl->SelectedRows();
    // With none or several rows selected there is no single target, so the dialog beeps and stays
    // open.
    const CfgBreakpoint *entry = rows.size() == 1 ? m_listCtrl->Row(rows[0]) : nullptr;
    if (!entry) {
        wxBell();
        return;
    }
    m_fileName = entry->FileName();
    m_segment = entry->Segment();
    m_line = entry->Line();
    // IDC_GOTO has the value 1078, the same as kBreakpointsGoTo, which Breakpoints_Run tests for.
    EndModal(IDC_GOTO);
}

void CBreakpointsDlg::OnRemove()
{
    // The selection is read again after each removal because later rows move up: with 2 and 5
    // selected, removing 2 turns 5 into 4. A failed removal ends the loop, which would otherwise
    // try the same row again and again.
    for (std::vector<int> rows = m_listCtrl->SelectedRows(); !rows.empty();
         rows = m_listCtrl->SelectedRows())
        if (!m_listCtrl->DeleteRow(rows[0]))
            break;
}

void CBreakpointsDlg::OnRemoveAll()
{
    // DeleteRow returns false once row 0 no longer exists, which ends the loop.
    while (m_listCtrl->DeleteRow(0)) {
    }
}

// F1 alone asks for the dialog's help before the dialog sees the key.
void CBreakpointsDlg::OnCharHook(wxKeyEvent &event)
{
    if (event.GetKeyCode() == WXK_F1 && event.GetModifiers() == wxMOD_NONE)
        AppHelp_CallTopicHelp("HIDD_BREAKPOINTS");
    else
        event.Skip();
}
