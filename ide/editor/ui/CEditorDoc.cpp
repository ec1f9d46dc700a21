#include "editor/ui/CEditorDoc.h"

#include <wx/menu.h>

#include "editor/EditorDocPath.h"
#include "editor/TextObj.h"
#include "editor/ui/CProgDoc.h"
#include "shell/Config.h"
#include "shell/Diag.h"
#include "shell/ui/CKsApp.h"
#include "shell/ui/CMainFrame.h"

namespace {

// Saves the modified editor documents that `pick` accepts; true when all of them were saved.
template <typename Pick>
bool SaveModified(Pick pick)
{
    bool saved = true;
    for (wxDocument *doc : wxGetApp().GetProgTemplate()->GetDocumentManager()->GetDocumentsVector())
        if (auto *editor = dynamic_cast<CEditorDoc *>(doc);
            editor && pick(editor) && doc->IsModified())
            saved = editor->SaveDoc(false) && saved;
    return saved;
}

bool IsProgDoc(CEditorDoc *doc)
{
    return dynamic_cast<CProgDoc *>(doc) != nullptr;
}

}  // namespace

CEditorDoc::CEditorDoc()
{
    if (CMainFrame *frame = CMainFrame::Get())
        m_docId = frame->GetDocID(this);
}

CEditorDoc::~CEditorDoc()
{
    if (m_pExploreFrame)
        m_pExploreFrame->m_pDoc = nullptr;
    if (CMainFrame *frame = CMainFrame::Get())
        frame->ReleaseDocID(m_docId);
}

void CEditorDoc::SetPathName(const std::string &path, bool add_to_mru)
{
    m_pathName = path;
    KS_ASSERT(!m_pathName.empty());
    SetFilename(wxString::FromUTF8(path), false);
    SetTitle(wxString::FromUTF8(EditorDoc_TitleOf(path)));
    if (add_to_mru)
        wxGetApp().AddRecentFile(path);
}

bool CEditorDoc::SaveAll()
{
    return SaveModified(IsProgDoc) && SaveModified([](CEditorDoc *doc) { return !IsProgDoc(doc); });
}

std::string CEditorDoc::GetDocName()
{
    return GetTitle().utf8_string();
}

void CEditorDoc::OnViewInitialUpdate(CEditorView *) {}

void CEditorDoc::OnViewDraw(CEditorView *) {}

void CEditorDoc::OnActivateDoc(bool) {}

void CEditorDoc::SetDocModified(bool) {}

void CEditorDoc::SetFileMode(int) {}

void CEditorDoc::SetPluginFileType(int) {}

int CEditorDoc::GetFileMode()
{
    return CfgFileMode_Text_CRLF;
}

void CEditorDoc::AdjustFileName(std::string &) {}

bool CEditorDoc::SaveDoc(bool)
{
    return false;
}

void CEditorDoc::OnUpdateFileSaveAs(wxUpdateUIEvent &state)
{
    state.Enable(false);
}

bool CEditorDoc::NeedsAutoSave()
{
    return false;
}

void CEditorDoc::OnAutoSave() {}

std::unique_ptr<wxMenu> CEditorDoc::GetContextMenu()
{
    return nullptr;
}

Config &CEditorDoc::GetDocConfig()
{
    Sys_AssertFailed("!\"CEditorDoc::GetDocConfig() base-class method not implemented\"", __FILE__,
                     __LINE__);
}

void CEditorDoc::ShowProperties() {}

void CEditorDoc::ApplyDocConfig() {}

void CEditorDoc::OnUpdateProperties(wxUpdateUIEvent &state)
{
    state.Enable(false);
}

bool CEditorDoc::OnUpdateProgLine(wxUpdateUIEvent &state)
{
    state.Enable(false);
    return false;
}

void CEditorDoc::OnUpdateAutoScroll(wxUpdateUIEvent &state)
{
    state.Enable(false);
}

void CEditorDoc::OnUpdateClearOutput(wxUpdateUIEvent &state)
{
    state.Enable(false);
}

TextObj &CEditorDoc::GetTextObj()
{
    Sys_AssertFailed("!\"CEditorDoc::GetTextObj() base-class method not implemented\"", __FILE__,
                     __LINE__);
}

TextObj &CEditorDoc::GetViewTextObj(CEditorView *)
{
    return GetTextObj();
}

bool CEditorDoc::BeginLineEdit(TextLine *)
{
    return false;
}

bool CEditorDoc::EndLineEdit(TextLine *)
{
    return false;
}

bool CEditorDoc::CanCompile()
{
    return false;
}

bool CEditorDoc::Compile()
{
    return false;
}

void CEditorDoc::SetExecLine(std::uint16_t) {}

bool CEditorDoc::GetExecLine(std::uint16_t &prog_line)
{
    prog_line = 0;
    return false;
}

bool CEditorDoc::OnDblClkLine(CEditorView *, std::uint32_t, bool &handled)
{
    handled = false;
    return false;
}

TextLine *CEditorDoc::GetBreakLine(std::uint32_t)
{
    return nullptr;
}

TextLine *CEditorDoc::GetRunToLine(std::uint32_t)
{
    return nullptr;
}

bool CEditorDoc::ToggleBreakpoint(std::uint32_t)
{
    return false;
}
