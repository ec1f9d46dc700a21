#include "app/ui/CContentWnd.h"

#include "app/ui/CKsApp.h"
#include "platform/Diag.h"
#include "platform/SysUtil.h"
#include "shell/Config.h"
#include "shell/HelpContents.h"
#include "shell/ui/AppHelp.h"
#include "shell/ui/KsIds.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace {

// The item's URL rides along with its tree item.
class ContentData : public wxTreeItemData {
public:
    explicit ContentData(std::string url) : url(std::move(url)) {}
    std::string url;
};

std::string ProjectFile(const CfgHelp &help)
{
    return help.configFile.empty() ? std::string(Sys_GetHelpConfigFile()) : help.configFile;
}

bool ReadText(const std::string &path, std::string &text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream contents;
    contents << in.rdbuf();
    text = contents.str();
    return true;
}

}  // namespace

CContentWnd::CContentWnd(wxWindow *parent)
    : wxTreeCtrl(parent, ID_CONTENTS, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE)
{
    Bind(wxEVT_TREE_ITEM_ACTIVATED, &CContentWnd::OnActivated, this);
    Bind(wxEVT_TREE_KEY_DOWN, &CContentWnd::OnKey, this);
    // Picked in context-help mode (Shift+F1), the pane gives its topic as for F1.
    Bind(wxEVT_HELP, [](wxHelpEvent &) { AppHelp_CallTopicHelp("HIDW_CONTENT_PANE"); });
    Reload();
}

void CContentWnd::Reload()
{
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
        wxTreeItemId parent = item.parent < 0 ? root : ids[item.parent];
        ids.push_back(
            AppendItem(parent, wxString::FromUTF8(item.name), -1, -1, new ContentData(item.url)));
    }
    if (contents.errorLine)
        Diag_GeneralFailure("%s", HelpContents_SyntaxMessage(file, contents.errorLine).c_str());
}

void CContentWnd::OnActivated(wxTreeEvent &event)
{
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
