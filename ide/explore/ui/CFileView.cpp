#include "explore/ui/CFileView.h"
#include "shell/ui/Workbench.h"

#include <strings.h>

#include <algorithm>

#include <wx/datetime.h>
#include <wx/menu.h>

#include "explore/ui/CDriveView.h"
#include "explore/ui/CExploreBars.h"
#include "explore/ui/CExploreDoc.h"
#include "explore/ui/CExploreFrame.h"
#include "explore/ui/Explore.h"
#include "explore/ui/ExploreImages.h"
#include "explore/ui/FileCombos.h"
#include "files/FileViewRules.h"
#include "platform/Diag.h"
#include "platform/PathUtil.h"
#include "server/SrvConn.h"
#include "shell/CfgExplore.h"
#include "shell/CfgRegistry.h"
#include "shell/ui/CommandTable.h"
#include "shell/ui/GuiUtil.h"
#include "shell/ui/KsIds.h"

namespace {

constexpr const char *kColumnsSection = "Explore\\Columns";
constexpr int kSmallImageSize = 16;
constexpr int kLargeImageSize = 32;
constexpr int kContextMenuOffset = 5;

// The list-view style of each stored display style.
constexpr long kListStyles[] = {wxLC_ICON, wxLC_REPORT, wxLC_SMALL_ICON, wxLC_LIST};
constexpr unsigned kDetails = 1;

constexpr wxListColumnFormat FormatOf(int align)
{
    return align < 0 ? wxLIST_FORMAT_LEFT
                     : (align > 0 ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_CENTRE);
}

// The stored style; large icons are chosen per window, so a new list opens as details.
unsigned StoredStyle()
{
    CfgExplore &settings = Workbench::Get().ExploreSettings();
    if (settings.ListStyle() == 0 || settings.ListStyle() >= std::size(kListStyles))
        settings.SetListStyle(kDetails);
    return settings.ListStyle();
}

long CreationStyle(int mode, unsigned display_style)
{
    long style = kListStyles[display_style] | wxLC_AUTOARRANGE;
    switch (mode) {
    case ExploreMode_Open: return style;
    case ExploreMode_SaveAs: return style | wxLC_SINGLE_SEL;
    default:
        Sys_AssertFailed("!\"CFileView::PreCreateWindow() invalid ExploreMode\"", __FILE__,
                         __LINE__);
    }
}

std::string TimeText(const DirEntry &entry)
{
    if (!FileView_ShowsTime(entry))
        return {};
    const wxDateTime time(static_cast<time_t>(entry.mtime));
    return (time.FormatDate() + " " + time.Format("%H:%M")).utf8_string();
}

int wxCALLBACK CompareRows(wxIntPtr a, wxIntPtr b, wxIntPtr column)
{
    return FileView_Compare(*reinterpret_cast<const DirEntry *>(a),
                            *reinterpret_cast<const DirEntry *>(b), static_cast<int>(column));
}

}  // namespace

CFileView::CFileView(wxWindow *parent, CExploreFrame *frame)
    : m_frame(frame), m_mode(frame->Mode()), m_style(StoredStyle())
{
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, CreationStyle(m_mode, m_style));
    AssignImageList(Explore_CreateImageList(kLargeImageSize), wxIMAGE_LIST_NORMAL);
    AssignImageList(Explore_CreateImageList(kSmallImageSize), wxIMAGE_LIST_SMALL);
    MakeColumns();
    Bind(wxEVT_LIST_ITEM_SELECTED, &CFileView::OnSelectionChanged, this);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &CFileView::OnSelectionChanged, this);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &CFileView::OnActivated, this);
    Bind(wxEVT_LIST_COL_CLICK, &CFileView::OnColumnClick, this);
    Bind(wxEVT_LIST_COL_END_DRAG, &CFileView::OnColumnSized, this);
    Bind(wxEVT_KEY_DOWN, &CFileView::OnKeyDown, this);
    Bind(wxEVT_CONTEXT_MENU, &CFileView::OnContextMenu, this);
}

CFileView::~CFileView()
{
    if (m_mode == ExploreMode_Open && !m_directory.empty())
        Workbench::Get().ExploreSettings().SetOpenDirectory(m_directory, false);
    SaveColumnWidths();
}

void CFileView::SetDisplayStyle(unsigned style)
{
    KS_ASSERT(style < std::size(kListStyles));
    SaveColumnWidths();
    m_style = style;
    Workbench::Get().ExploreSettings().SetListStyle(style);
    SetSingleStyle(kListStyles[style]);
    MakeColumns();
    FillList();
}

// Columns exist in the details style only.
void CFileView::MakeColumns()
{
    if (!InReportView() || GetColumnCount() > 0)
        return;
    for (int i = 0; i < FileViewColumn_Count; ++i) {
        const FileViewColumnInfo &column = FileView_Columns[i];
        int width = column.default_width;
        m_fitted[i] = Cfg_GetInt(kColumnsSection, std::to_string(i), width) == 0;
        InsertColumn(i, column.heading, FormatOf(column.align), width);
    }
    WidenColumns();
}

// A column nobody has sized yet grows to show its heading and its texts whole.
void CFileView::WidenColumns()
{
    if (!InReportView())
        return;
    for (int i = 0; i < GetColumnCount(); ++i)
        if (m_fitted[i])
            SetColumnWidth(i, std::max(GetColumnWidth(i), GUI_ListColumnTextWidth(this, i)));
}

void CFileView::OnColumnSized(wxListEvent &event)
{
    if (event.GetColumn() >= 0 && event.GetColumn() < FileViewColumn_Count)
        m_fitted[event.GetColumn()] = false;
    event.Skip();
}

// Only the widths the user chose are kept: a widened column keeps fitting its texts next time.
void CFileView::SaveColumnWidths()
{
    if (!InReportView())
        return;
    for (int i = 0; i < GetColumnCount(); ++i)
        if (!m_fitted[i])
            Cfg_WriteInt(kColumnsSection, std::to_string(i), GetColumnWidth(i));
}

bool CFileView::ListingStale() const
{
    return m_listingFailed || (DIR_IsRemotePath(m_directory) && !SrvConn::IsAnyActive());
}

int CFileView::InitList(const std::string &directory)
{
    m_directory = directory;
    for (long row = -1; (row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;)
        SetItemState(row, 0, wxLIST_STATE_SELECTED);
    switch (m_mode) {
    case ExploreMode_Open: m_frame->BottomBar()->ClearNames(); break;
    case ExploreMode_SaveAs: break;
    default: Sys_AssertFailed("!\"CFileView::InitList() invalid ExploreMode\"", __FILE__, __LINE__);
    }
    return FillList();
}

int CFileView::FillList()
{
    DeleteAllItems();
    m_entries.clear();
    m_listingFailed = false;
    if (m_directory.empty())
        AddNodeRows();
    else
        ListDirectory();
    m_frame->GetExploreDoc()->SetExploreTitle(m_directory);
    SortBy(FileViewColumn_Name);
    WidenColumns();
    return GetItemCount();
}

// My Computer's drives.
void CFileView::AddNodeRows()
{
    for (const auto &child : m_frame->GetDriveView()->GetMyComputer().children)
        if (!child->Text().empty())
            AddRow(std::make_unique<DirEntry_Node>(child->Text(), child->image), child->image);
}

void CFileView::ListDirectory()
{
    CFileFilterCB *filter = m_frame->TopBar()->Filter();
    m_frame->SetBusy(true);
    filter->Disable();
    std::unique_ptr<DirList> list =
        DirList::Open(m_directory, {}, DirListMode_All, m_frame->GetExploreDoc());
    m_frame->SetBusy(false);
    m_listingFailed = !list;
    if (list) {
        wxBusyCursor wait;
        bool room = true;
        while (std::unique_ptr<DirEntry> entry = list->Next())
            if (room && (FileView_IsDir(*entry) || filter->Match(entry->name))) {
                const int image = FileView_ImageIndex(*entry, 0);
                room = AddRow(std::move(entry), image);
            }
    }
    filter->Enable();
}

bool CFileView::AddRow(std::unique_ptr<DirEntry> entry, int image)
{
    const long row = InsertItem(
        GetItemCount(), wxString::FromUTF8(FileView_CellText(*entry, FileViewColumn_Name)), image);
    if (row < 0)
        return false;
    SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(entry.get()));
    if (InReportView())
        for (int column = FileViewColumn_Size; column < FileViewColumn_Count; ++column)
            SetItem(row, column,
                    wxString::FromUTF8(column == FileViewColumn_Modified
                                           ? TimeText(*entry)
                                           : FileView_CellText(*entry, column)));
    m_entries.push_back(std::move(entry));
    return true;
}

void CFileView::SortBy(int column)
{
    SortItems(CompareRows, column);
}

DirEntry *CFileView::EntryAt(long row) const
{
    return reinterpret_cast<DirEntry *>(GetItemData(row));
}

std::vector<const DirEntry *> CFileView::DirectoryEntries() const
{
    std::vector<const DirEntry *> dirs;
    for (long row = 0; row < GetItemCount(); ++row)
        if (const DirEntry *entry = EntryAt(row); !entry->IsTreeNode() && FileView_IsDir(*entry))
            dirs.push_back(entry);
    return dirs;
}

void CFileView::SelectName(const std::string &name)
{
    for (long row = -1; (row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;)
        SetItemState(row, 0, wxLIST_STATE_SELECTED);
    for (long row = 0; row < GetItemCount(); ++row)
        if (strcasecmp(EntryAt(row)->name.c_str(), name.c_str()) == 0) {
            EnsureVisible(row);
            SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            break;
        }
    m_frame->BottomBar()->ClearNames();
    m_frame->BottomBar()->AddName(name);
    SetFocus();
}

void CFileView::ActivateRow(long row)
{
    const DirEntry &entry = *EntryAt(row);
    if (entry.IsTreeNode()) {
        m_frame->GetDriveView()->SelectChild(entry.name);
    } else if (FileView_IsDir(entry)) {
        std::string path = m_directory;
        DIR_JoinPath(path, entry.name);
        m_frame->GetDriveView()->SelectPath(path, true);
    } else {
        m_frame->GetExploreDoc()->DocAction();
    }
}

void CFileView::RebuildNames()
{
    bool cleared = false;
    for (long row = -1; (row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1;) {
        const DirEntry &entry = *EntryAt(row);
        if (FileView_IsDir(entry))
            continue;
        if (!cleared)
            m_frame->BottomBar()->ClearNames();
        cleared = true;
        m_frame->BottomBar()->AddName(entry.name);
    }
}

void CFileView::OnSelectionChanged(wxListEvent &)
{
    RebuildNames();
}

void CFileView::OnActivated(wxListEvent &event)
{
    ActivateRow(event.GetIndex());
}

void CFileView::OnColumnClick(wxListEvent &event)
{
    SortBy(event.GetColumn());
}

void CFileView::OnKeyDown(wxKeyEvent &event)
{
    if (event.GetKeyCode() != WXK_BACK) {
        event.Skip();
        return;
    }
    if (event.HasAnyModifiers() || !m_frame->GetDriveView()->UpOneLevel())
        wxBell();
}

void CFileView::OnContextMenu(wxContextMenuEvent &event)
{
    wxPoint at = event.GetPosition();
    at = at == wxDefaultPosition ? wxPoint(kContextMenuOffset, kContextMenuOffset)
                                 : ScreenToClient(at);
    PopupMenu(CreateContextMenu().get(), at);
}

std::unique_ptr<wxMenu> CFileView::CreateContextMenu()
{
    auto menu = std::make_unique<wxMenu>();
    Commands_FillMenu(
        *menu,
        {ID_EXPLORE_LARGE_ICONS, ID_EXPLORE_SMALL_ICONS, ID_EXPLORE_LIST, ID_EXPLORE_DETAILS},
        MenuKind::Explorer);
    return menu;
}
