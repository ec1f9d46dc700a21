/*
 * Shows the help contents as a tree and opens the page of an activated item. Reload reads the
 * configured contents file, parses it into a flat list and turns each entry into a tree item
 * carrying its URL, which activation later takes back from the item. The constructor installs the
 * pictures before the first Reload, since items refer to them by index.
 */
#include "app/ui/CContentWnd.h"

#include "app/ui/CKsApp.h"
#include "files/FileAccess.h"
#include "platform/Diag.h"
#include "platform/SysUtil.h"
#include "shell/Config.h"
#include "shell/HelpContents.h"
#include "shell/ui/AppHelp.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/TreeButtons.h"

#include <wx/artprov.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The item's URL rides along with its tree item.
class ContentData : public wxTreeItemData {
public:
    explicit ContentData(std::string url) : url(std::move(url)) {}
    std::string url;
};

// A configured path wins; an empty one falls back to the system's help file.
std::string ProjectFile(const CfgHelp &help)
{
    return help.configFile.empty() ? std::string(Sys_GetHelpConfigFile()) : help.configFile;
}

// Through the file layer, so that the file may lie on a server; it reports a failure.
bool ReadText(const std::string &path, std::string &text)
{
    std::unique_ptr<FileReader> reader = FileReader::Open(path, nullptr);
    if (!reader)
        return false;
    unsigned char *data = nullptr;
    std::uint32_t size = 0;
    reader->GetData(data, size);
    // The size is passed along because the bytes need not end in a null; the string keeps its own
    // copy after the reader is gone.
    text.assign(reinterpret_cast<const char *>(data), size);
    return true;
}

// The tree's pictures by image number: top-level book closed and open, nested book closed
// and open, page.
const wxArtID kContentImages[] = {wxART_HELP_BOOK, wxART_HELP_FOLDER, wxART_FOLDER,
                                  wxART_FOLDER_OPEN, wxART_HELP_PAGE};

}  // namespace

CContentWnd::CContentWnd(wxWindow *parent)
    : wxTreeCtrl(parent, ID_CONTENTS, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE)
{
    wxVector<wxBitmapBundle> images;
    for (const wxArtID &id : kContentImages)
        images.push_back(wxArtProvider::GetBitmapBundle(id, wxART_LIST));
    SetImages(images);
    TreeButtons_Install(*this);
    Bind(wxEVT_TREE_ITEM_ACTIVATED, &CContentWnd::OnActivated, this);
    Bind(wxEVT_TREE_KEY_DOWN, &CContentWnd::OnKey, this);
    // Picked in context-help mode (Shift+F1), the pane gives its topic as for F1.
    Bind(wxEVT_HELP, [](wxHelpEvent &) { AppHelp_CallTopicHelp("HIDW_CONTENT_PANE"); });
    Reload();
}

void CContentWnd::Reload()
{
    // This removes the root too, so a hidden one is made anew; if the file cannot be read, the
    // tree stays empty.
    DeleteAllItems();
    wxTreeItemId root = AddRoot("");
    CfgHelp &help = wxGetApp().MasterConfig().help;
    std::string file = ProjectFile(help);
    std::string text;
    if (!ReadText(file, text))
        return;
    HelpContents contents = HelpContents_Parse(text);
    if (!contents.startDocument.empty())
        help.BuildURL(contents.startDocument);
    std::vector<wxTreeItemId> ids;
    for (const ContentItem &item : contents.items) {
        // Parents are indices into the same list and must precede their children. With parents -1,
        // 0, 0 the first item goes under the root and the other two under ids[0].
        wxTreeItemId parent = item.parent < 0 ? root : ids[item.parent];
        const wxTreeItemId id = AppendItem(parent, wxString::FromUTF8(item.name), item.Image(), -1,
                                           new ContentData(item.url));
        SetItemImage(id, item.ExpandedImage(), wxTreeItemIcon_Expanded);
        // One id per entry, in list order, keeps ids aligned with the parent indices.
        ids.push_back(id);
    }
    if (contents.errorLine)
        Diag_GeneralFailure("%s", HelpContents_SyntaxMessage(file, contents.errorLine).c_str());
}

void CContentWnd::OnActivated(wxTreeEvent &event)
{
    // The hidden root carries no data, and an item with an empty URL opens nothing.
    auto *data = static_cast<ContentData *>(GetItemData(event.GetItem()));
    if (data && !data->url.empty())
        AppHelp_ShowContentsPage(data->url);
}

void CContentWnd::OnKey(wxTreeEvent &event)
{
    if (event.GetKeyCode() == WXK_F1)
        AppHelp_CallTopicHelp("HIDW_CONTENT_PANE");
    else
        event.Skip();
}
