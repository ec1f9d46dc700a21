#include "explore/ui/CExploreDoc.h"
#include "shell/ui/Workbench.h"

#include <wx/textctrl.h>

#include "editor/ui/CEditorDoc.h"
#include "editor/ui/CProgDoc.h"
#include "explore/ui/CDriveView.h"
#include "explore/ui/CExploreBars.h"
#include "explore/ui/CExploreFrame.h"
#include "explore/ui/CFileView.h"
#include "explore/ui/Explore.h"
#include "explore/ui/FileCombos.h"
#include "files/ExploreRequest.h"
#include "platform/Diag.h"
#include "platform/MsgBox.h"
#include "platform/PathUtil.h"
#include "platform/UserException.h"
#include "server/SrvConn.h"
#include "shell/CfgExplore.h"
#include "shell/CfgRegistry.h"
#include "shell/PluginID.h"

wxIMPLEMENT_DYNAMIC_CLASS(CExploreDoc, wxDocument);
wxIMPLEMENT_DYNAMIC_CLASS(CExploreView, wxView);

namespace {

constexpr const char *kSaveAsCaption = "Save As";

// Brings the document's window to the front; false when it has none.
bool ActivateDoc(wxDocument *doc)
{
    for (wxView *view : doc->GetViewsVector())
        if (auto *frame = dynamic_cast<wxAuiMDIChildFrame *>(view->GetFrame())) {
            frame->Restore();
            frame->Activate();
            return true;
        }
    return false;
}

bool FileExists(const std::string &name)
{
    wxBusyCursor wait;
    return DIR_FileExists(name, Workbench::Get().MainFrame());
}

// Opens the file (a null path: creates a document) through the plug-in, or else as a program
// or text document.
void OpenWith(const PluginMatch &plugin, const char *path)
{
    if (!plugin.plugin) {
        CProgDoc::OpenByPath(path, false);
        return;
    }
    if (PluginID *id = FileCombo_PluginID(plugin.plugin))
        id->OpenDocument(path, plugin.type);
}

// Sets the open request for the time of one open or create.
class OpenRequestScope {
public:
    OpenRequestScope(int open_mode, bool read_only)
    {
        ExploreOpenRequest = {true, {}, open_mode, read_only};
    }
    ~OpenRequestScope() { ExploreOpenRequest = {}; }
};

}  // namespace

CExploreDoc::~CExploreDoc()
{
    if (m_pResult)
        *m_pResult = m_saved;
    if (m_pDone)
        *m_pDone = !*m_pDone;
}

bool CExploreDoc::OnNewDocument()
{
    if (!wxDocument::OnNewDocument())
        return false;
    SetExploreTitle({});
    return true;
}

// Closing always asks here (the toolkit asks whether or not the document is modified), so an
// explorer, which has nothing to save, never shows itself modified.
bool CExploreDoc::OnSaveModified()
{
    return !SrvConn::CancelAll(this);
}

void CExploreDoc::SetResultSlots(bool *result, bool *done)
{
    m_pResult = result;
    m_pDone = done;
}

CExploreFrame *CExploreDoc::GetFrame() const
{
    const wxList &views = GetViews();
    return views.empty() ? nullptr
                         : dynamic_cast<CExploreFrame *>(
                               static_cast<wxView *>(views.GetFirst()->GetData())->GetFrame());
}

CDriveView *CExploreDoc::GetDriveView() const
{
    CExploreFrame *frame = GetFrame();
    if (!frame || !frame->GetDriveView())
        Sys_AssertFailed("!\"CExploreDoc::GetDriveView() CDriveView not attached\"", __FILE__,
                         __LINE__);
    return frame->GetDriveView();
}

CFileView *CExploreDoc::GetFileView() const
{
    CExploreFrame *frame = GetFrame();
    if (!frame || !frame->GetFileView())
        Sys_AssertFailed("!\"CExploreDoc::GetFileView() CFileView not attached\"", __FILE__,
                         __LINE__);
    return frame->GetFileView();
}

void CExploreDoc::SetExploreTitle(const std::string &text)
{
    CExploreFrame *frame = GetFrame();
    std::string title = "Open";
    if (frame && frame->Mode() == ExploreMode_SaveAs) {
        KS_ASSERT(frame->AttachedDoc());
        title = "Save " + frame->AttachedDoc()->GetTitle().utf8_string();
    }
    if (!text.empty())
        title += " [" + text + "]";
    SetTitle(wxString::FromUTF8(title));
    if (frame)
        frame->SetTitle(GetTitle());
}

void CExploreDoc::DocAction()
{
    CExploreFrame *frame = GetFrame();
    CExploreBottomBar *names = frame->BottomBar();
    const std::string directory = GetFileView()->Directory();
    const int count = names->GetNameCount();
    if (count == 1 && NavigateSingle(names->GetNthName(0, directory)))
        return;
    if (frame->Mode() == ExploreMode_SaveAs) {
        SaveAttached(count);
        return;
    }
    for (int i = 0; i < count; ++i)
        if (std::string name = names->GetNthName(i, directory); !name.empty())
            OpenName(name);
}

// ".", "..", or a name the tree can go to; true when the action ends there.
bool CExploreDoc::NavigateSingle(const std::string &name)
{
    if (name == ".")
        return true;
    if (name == "..") {
        GetDriveView()->UpOneLevel();
        return true;
    }
    if (name.empty() || !GetDriveView()->CanNavigate(name, true))
        return false;
    GetFrame()->BottomBar()->ClearNames();
    return true;
}

void CExploreDoc::SaveAttached(int count)
{
    CExploreFrame *frame = GetFrame();
    CEditorDoc *doc = frame->AttachedDoc();
    KS_ASSERT(doc);
    if (count > 1) {
        MsgBox_Show("You specified more than one file name.\n"
                    "A file cannot be saved with multiple names.\n"
                    "Please specify exactly one file name.",
                    kSaveAsCaption, MsgBox_Ok | MsgBox_IconWarning);
        return;
    }
    std::string name = frame->BottomBar()->GetNthName(0, GetFileView()->Directory());
    if (name.empty())
        return;
    if (m_pluginSave)
        doc->SetPluginFileType(frame->TopBar()->SaveAs()->GetPluginFileType());
    else
        doc->SetFileMode(frame->TopBar()->SaveAs()->GetMode());
    doc->AdjustFileName(name);
    if (FileExists(name) &&
        MsgBox_Show((name + "\nThis file already exists.\n"
                            "Do you want to replace the existing file?")
                        .c_str(),
                    kSaveAsCaption,
                    MsgBox_YesNo | MsgBox_IconQuestion | MsgBox_DefButton2) != MsgBox_IdYes)
        return;
    bool saved = false;
    try {
        saved = doc->OnSaveDocument(wxString::FromUTF8(name));
    } catch (const UserException &) {
        saved = false;  // the writer has shown why
    }
    // The document took the name itself, with its recent-file entry.
    if (!saved)
        return;
    Workbench::Get().ExploreSettings().SetSaveDirectory(name, true);
    m_saved = true;
    frame->Close();
}

void CExploreDoc::OpenName(std::string name)
{
    CFileOpenAsCB *open_as = GetFrame()->TopBar()->OpenAs();
    OpenRequestScope request(open_as->GetMode(), CFileReadOnlyBN::IsChecked());
    const bool exists = FileExists(name);
    const PluginMatch plugin = open_as->ChoosePlugin(name, exists);
    if (!exists) {
        OpenNew(name, plugin);
        return;
    }
    ExploreOpenRequest.file_name = name;
    OpenWith(plugin, name.c_str());
}

void CExploreDoc::OpenNew(std::string name, const PluginMatch &plugin)
{
    if (plugin.plugin) {
        if (PluginID *id = FileCombo_PluginID(plugin.plugin);
            id && id->FindOpenDocument(name.c_str(), true))
            return;
    } else {
        const int mode = ExploreOpenRequest.open_mode;
        if (mode == ExploreOpen_Program ||
            (mode == ExploreOpen_Auto && CfgFileMode_IsProgram(Workbench::Get().NewFileMode())))
            DIR_AddProgExtension(name);
        if (CProgDoc *open = CProgDoc::FindByName(name); open && ActivateDoc(open))
            return;
    }
    ExploreOpenRequest.file_name = name;
    if (FileExists(name)) {
        OpenWith(plugin, name.c_str());
        return;
    }
    if (MsgBox_Show(
            (name + "\nThis file does not exist.\nDo you want to create a new file?").c_str(),
            "Open", MsgBox_YesNo | MsgBox_IconQuestion) != MsgBox_IdYes)
        return;
    OpenWith(plugin, nullptr);
}

bool CExploreView::OnCreate(wxDocument *doc, long)
{
    const ExploreSaveAsRequest request = Explore_TakeRequest();
    auto *explore = static_cast<CExploreDoc *>(doc);
    explore->SetPluginSave(request.plugin);
    new CExploreFrame(explore, this, request.mode, request.doc);
    return true;
}
