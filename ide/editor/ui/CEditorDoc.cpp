/*
 * Ties an editor document to the workbench and supplies the behaviour a document class gets when
 * it overrides nothing. Construction registers the document and destruction releases it; in
 * between, changes of path and modified state go both to the wxWidgets base and to the editor
 * host. The static operations work on the modified editor documents found through the program
 * template's document manager. ShowProperties joins several virtuals into one sequence. The
 * remaining defaults mostly refuse, return nothing or do nothing, but GetDocConfig and GetTextObj
 * assert.
 */
#include "editor/ui/CEditorDoc.h"
#include "shell/ui/Workbench.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <vector>

#include <wx/menu.h>

#include "editor/EditorDocPath.h"
#include "editor/SessionCopies.h"
#include "editor/TextObj.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CProgDoc.h"
#include "editor/ui/EditorHost.h"
#include "platform/Diag.h"
#include "shell/Config.h"
#include "shell/PropPages.h"
#include "shell/ui/KsIds.h"

namespace {

// Collects the pointers into a list of its own, so that callers do not save or change documents
// while walking the manager's list. Modified documents that are not editor documents are left out.
std::vector<CEditorDoc *> ModifiedDocuments()
{
    std::vector<CEditorDoc *> modified;
    for (wxDocument *doc :
         Workbench::Get().ProgramTemplate()->GetDocumentManager()->GetDocumentsVector())
        if (auto *editor = dynamic_cast<CEditorDoc *>(doc); editor && doc->IsModified())
            modified.push_back(editor);
    return modified;
}

// Saves the modified editor documents that `pick` accepts; true when all of them were saved.
template <typename Pick>
bool SaveModified(Pick pick)
{
    bool saved = true;
    // SaveDoc stands to the left of the &&, so a failed save spoils the result but the remaining
    // documents are still tried.
    for (CEditorDoc *doc : ModifiedDocuments())
        if (pick(doc))
            saved = doc->SaveDoc(false) && saved;
    return saved;
}

// Gives the file's last write in local time. The text is empty for an empty path or an unreadable
// time, and FillFileInfo then falls back to another state.
std::string SaveTimeText(const std::string &path)
{
    std::error_code error;
    // With the error code passed in, a missing file is reported there instead of by an exception.
    const auto written = std::filesystem::last_write_time(path, error);
    if (path.empty() || error)
        return {};
    const std::time_t time =
        std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    return text;
}

// The File page's information texts: name, size in stored bytes and lines, and state.
void FillFileInfo(CfgFile &file, TextObj &text, const std::string &path, bool modified)
{
    file.fileNameText = path.empty() ? "(New File)" : path;
    std::uint64_t bytes = 0;
    for (TextLine *line = text.FirstLine(); line; line = line->Next())
        bytes += line->DataSize();
    file.sizeText =
        std::to_string(bytes) + " Bytes (" + std::to_string(text.NumLines()) + " Lines)";
    const std::string saved = SaveTimeText(path);
    // Modified wins over a save time; read-only or initial is shown just when the document is
    // unmodified and no save time was found.
    if (modified)
        file.statusText = "Modified";
    else if (!saved.empty())
        file.statusText = "Saved: " + saved;
    else
        file.statusText = text.TestFlag(TextObj_READONLY) ? "Read-only" : "Initial";
    // The auto-save copy's time is kept by the program document, not here.
    if (modified && text.TestFlag(TextObj_AUTOSAVED))
        file.statusText += ", Auto-Saved";
    // Both branches are needed because the settings object may still carry the flag from an
    // earlier call.
    if (text.TestFlag(TextObj_READONLY))
        file.flags |= CfgFile::ReadOnly;
    else
        file.flags &= ~CfgFile::ReadOnly;
}

bool IsProgDoc(CEditorDoc *doc)
{
    return dynamic_cast<CProgDoc *>(doc) != nullptr;
}

}  // namespace

CEditorDoc::CEditorDoc()
{
    m_docId = Workbench::Get().AddDocument(this);
}

CEditorDoc::~CEditorDoc()
{
    // The explorer frame can outlive the document, so its back link must not keep pointing here.
    if (m_pExploreFrame)
        m_pExploreFrame->m_pDoc = nullptr;
    Workbench::Get().ReleaseDocument(m_docId);
}

void CEditorDoc::SetPathName(const std::string &path, bool add_to_mru)
{
    m_pathName = path;
    KS_ASSERT(!m_pathName.empty());
    // False leaves the views unnotified at this point. The file name and title are in place before
    // the host is told of the document.
    SetFilename(wxString::FromUTF8(path), false);
    SetTitle(wxString::FromUTF8(EditorDoc_TitleOf(path)));
    EditorHost::Get().AddDoc(this);
    if (add_to_mru)
        Workbench::Get().AddRecentFile(path);
}

// The browse tree's node shows the modified mark.
void CEditorDoc::Modify(bool modified)
{
    // Compared before the base call, which overwrites the old state; an unchanged state costs no
    // redraw.
    const bool changed = modified != IsModified();
    wxDocument::Modify(modified);
    if (changed)
        EditorHost::Get().RedrawDoc(this);
}

bool CEditorDoc::SaveAll()
{
    return SaveModified(IsProgDoc) && SaveModified([](CEditorDoc *doc) { return !IsProgDoc(doc); });
}

// The copies are listed with their documents, so that the next opening offers them back.
void CEditorDoc::KeepAllForSessionEnd()
{
    std::vector<SessionCopy> kept;
    for (CEditorDoc *doc : ModifiedDocuments()) {
        if (std::string copy = doc->KeepAutoSaveCopy(); !copy.empty())
            kept.push_back({std::move(copy), doc->GetPathName()});
        // Reached even when no copy was written, so such a document does not raise a question on
        // closing either.
        doc->Modify(false);
    }
    // Failure is only traced, since this path must end without asking the user.
    if (!SessionCopies::Private().Add(kept))
        Diag_Trace('D', 0, "CEditorDoc::KeepAllForSessionEnd() the list of copies not written");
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

bool CEditorDoc::CanSaveAs() const
{
    return false;
}

bool CEditorDoc::NeedsAutoSave()
{
    return false;
}

void CEditorDoc::OnAutoSave() {}

std::string CEditorDoc::KeepAutoSaveCopy()
{
    return {};
}

std::unique_ptr<wxMenu> CEditorDoc::GetContextMenu()
{
    return nullptr;
}

Config &CEditorDoc::GetDocConfig()
{
    // The base has no settings to refer to. A class that returns true from OffersProperties must
    // therefore override both this and GetTextObj.
    Sys_AssertFailed("!\"CEditorDoc::GetDocConfig() base-class method not implemented\"", __FILE__,
                     __LINE__);
}

// Only a document that offers its properties (a settings copy and a text) shows the sheet.
void CEditorDoc::ShowProperties()
{
    if (!OffersProperties())
        return;
    // One settings object is filled, shown and then applied, so the reference an override returns
    // must stay valid until ApplyDocConfig has run.
    Config &config = GetDocConfig();
    FillFileInfo(config.file, GetTextObj(), GetFilename().utf8_string(), IsModified());
    Workbench::Get().ShowProperties(GetUserReadableName().utf8_string(), config,
                                    PropPages_DocumentMask(GetFileMode()));
    ApplyDocConfig();
}

void CEditorDoc::ApplyDocConfig() {}

bool CEditorDoc::OffersProperties() const
{
    return false;
}

bool CEditorDoc::ShowsProgLines() const
{
    return false;
}

bool CEditorDoc::CanAutoScroll() const
{
    return false;
}

bool CEditorDoc::CanClearOutput() const
{
    return false;
}

void CEditorDoc::OnClearOutput(CEditorView *view)
{
    view->ClearText();
}

TextObj &CEditorDoc::GetTextObj()
{
    Sys_AssertFailed("!\"CEditorDoc::GetTextObj() base-class method not implemented\"", __FILE__,
                     __LINE__);
}

TextObj &CEditorDoc::GetViewTextObj(CEditorView *)
{
    // Views share the document's text by default, whichever of them asks.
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
    // Zeroed so that a caller that overlooks the false result still reads a defined number.
    prog_line = 0;
    return false;
}

bool CEditorDoc::OnDblClkLine(CEditorView *, std::uint32_t, bool &handled)
{
    // Cleared so that the caller does not act on a value left from before the call.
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
