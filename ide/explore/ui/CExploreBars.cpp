/*
 * Builds the explorer's top bar, with the filter, commands and choices of the mode, and the bottom
 * bar, where file names are entered. The top bar wraps its groups into rows and sets its own
 * height from them. In the bottom bar m_names and the text field follow each other: AddName and
 * ClearNames rewrite the field from the names, and typing rewrites the names from the field.
 */
#include "explore/ui/CExploreBars.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wrapsizer.h>

#include "editor/ui/CEditorDoc.h"
#include "explore/ui/Explore.h"
#include "explore/ui/FileCombos.h"
#include "platform/Diag.h"
#include "shell/ui/CommandTable.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/ToolPicture.h"

namespace {

constexpr int kFilterWidth = 144;
constexpr int kOpenAsWidth = 160;
constexpr int kSaveAsWidth = 208;
constexpr int kButtonSize = 22;  // as on the main window's bars
constexpr int kGroupSpace = 4;

// The parts of the bottom bar that differ by mode.
struct BottomBarIds {
    int name;
    int ok;
    const char *ok_text;
};
// Indexed by the explorer mode, so the order must match the values of ExploreMode_Open and
// ExploreMode_SaveAs.
const BottomBarIds kBottomBars[] = {
    {ID_EXPLORE_OPEN_NAME, ID_EXPLORE_OPEN, "Open"},
    {ID_EXPLORE_SAVE_NAME, ID_EXPLORE_SAVE, "Save"},
};

}  // namespace

CExploreTopBar::CExploreTopBar(wxWindow *parent, int mode, CEditorDoc *attached) : wxPanel(parent)
{
    m_groups = new wxWrapSizer(wxHORIZONTAL);
    m_filter = new CFileFilterCB;
    m_filter->Create(this, ID_EXPLORE_FILTER, kFilterWidth);
    AddGroup("Filter:", m_filter);
    m_buttons = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    AddCommand(ID_EXPLORE_UP_ONE_LEVEL);
    m_buttons->AddSeparator();
    AddCommand(ID_EXPLORE_NEW_FOLDER);
    m_buttons->AddSeparator();
    for (int id :
         {ID_EXPLORE_LARGE_ICONS, ID_EXPLORE_SMALL_ICONS, ID_EXPLORE_LIST, ID_EXPLORE_DETAILS})
        AddCommand(id);
    // The tool bar takes in its tools here, so this follows the last AddCommand and precedes the
    // sizer's measuring.
    m_buttons->Realize();
    m_groups->Add(m_buttons, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, kGroupSpace);
    switch (mode) {
    case ExploreMode_Open:
        m_openAs = new CFileOpenAsCB;
        m_openAs->Create(this, ID_EXPLORE_OPEN_AS, kOpenAsWidth);
        AddGroup("Open as:", m_openAs);
        m_readOnly = new CFileReadOnlyBN;
        m_readOnly->Create(this, ID_EXPLORE_READ_ONLY, "Read-only");
        AddGroup(nullptr, m_readOnly);
        break;
    case ExploreMode_SaveAs:
        m_saveAs = new CFileSaveAsCB;
        m_saveAs->Create(this, ID_EXPLORE_SAVE_AS, kSaveAsWidth);
        AddGroup("Save as:", m_saveAs);
        // Saving starts with all files listed and with the attached document's own file mode;
        // attached must not be null in this mode.
        m_filter->SelectAllFiles();
        m_saveAs->SetMode(attached->GetFileMode());
        break;
    default:
        Sys_AssertFailed("!\"CExploreTopBar::Create() invalid ExploreMode\"", __FILE__, __LINE__);
    }
    SetSizer(m_groups);
    Bind(wxEVT_SIZE, &CExploreTopBar::OnSize, this);
}

void CExploreTopBar::AddGroup(const char *label, wxWindow *control)
{
    // Label and control share one sizer, so a wrap never parts them. A null label adds the control
    // alone, as for the check box that carries its own text.
    auto *group = new wxBoxSizer(wxHORIZONTAL);
    if (label)
        group->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                   kGroupSpace);
    group->Add(control, 0, wxALIGN_CENTER_VERTICAL);
    m_groups->Add(group, 0, wxALIGN_CENTER_VERTICAL | wxALL, kGroupSpace);
}

void CExploreTopBar::AddCommand(int id)
{
    const CommandDef *command = Commands_Find(id, MenuKind::Explorer);
    // The tip becomes both the tool's label and its help text, so a command without one cannot go
    // on the bar.
    KS_ASSERT(command && command->tip);
    m_buttons->AddTool(id, command->tip, Commands_Picture(*command, kButtonSize), command->tip,
                       command->checkable ? wxITEM_CHECK : wxITEM_NORMAL);
}

// The rows the groups need at this width decide the bar's height; the window lays out again
// at once when that changes, so that nothing moves after it shows.
void CExploreTopBar::OnSize(wxSizeEvent &event)
{
    event.Skip();
    // The wrap sizer needs the width first; CalcMin then gives the height of the rows that fit it.
    m_groups->InformFirstDirection(wxHORIZONTAL, event.GetSize().x, -1);
    const int height = m_groups->CalcMin().y;
    // This ends the recursion: Layout resizes the bar and brings another size event. If narrowing
    // takes the height from 32 to 64, the first pass stores 64 and lays out, and the second finds
    // 64 and returns.
    if (height == GetMinSize().y)
        return;
    SetMinSize(wxSize(-1, height));
    GetParent()->Layout();
}

CExploreBottomBar::CExploreBottomBar(wxWindow *parent, int mode) : wxPanel(parent)
{
    // The mode is used as an array index next, so no other value may pass.
    KS_ASSERT(mode == ExploreMode_Open || mode == ExploreMode_SaveAs);
    const BottomBarIds &ids = kBottomBars[mode];
    auto *sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "File name:"), 0, wxALIGN_CENTER_VERTICAL | wxALL,
               4);
    m_fileName = new wxTextCtrl(this, ids.name);
    sizer->Add(m_fileName, 1, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    m_ok = new wxButton(this, ids.ok, ids.ok_text);
    m_ok->SetDefault();
    sizer->Add(m_ok, 0, wxALL, 4);
    sizer->Add(new wxButton(this, ID_EXPLORE_CANCEL, "Cancel"), 0, wxALL, 4);
    SetSizer(sizer);
    m_fileName->Bind(wxEVT_TEXT, &CExploreBottomBar::OnText, this);
    m_fileName->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent &event) {
        // Selecting waits until the focus change is over, since the control's own handling of it,
        // or of the click that caused it, could undo the selection.
        CallAfter([this] { m_fileName->SelectAll(); });
        event.Skip();
    });
}

void CExploreBottomBar::ClearNames()
{
    m_names.Clear();
    ShowNames();
}

void CExploreBottomBar::AddName(const std::string &name)
{
    m_names.Add(name);
    ShowNames();
}

void CExploreBottomBar::ShowNames()
{
    // ChangeValue, unlike SetValue, sends no text event, so OnText does not parse back the text
    // just made from the names.
    m_fileName->ChangeValue(wxString::FromUTF8(m_names.Text()));
}

void CExploreBottomBar::OnText(wxCommandEvent &)
{
    // The field itself is left alone here; rewriting it during typing would disturb the caret.
    m_names.SetText(m_fileName->GetValue().utf8_string());
}
