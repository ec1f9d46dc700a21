/*
 * Opens program documents through the application's program template and its document manager, and
 * loads a file's bytes as they are into m_text. OpenByPath hands a path to the manager, which
 * calls OnOpenDocument on the document it creates; FindByName looks through the same manager's
 * documents. The calls for lines and breakpoints do nothing here.
 */
#include "editor/ui/CProgDoc.h"

#include <fstream>
#include <iterator>

#include "shell/ui/CKsApp.h"

wxIMPLEMENT_DYNAMIC_CLASS(CProgDoc, wxDocument);

bool CProgDoc::OpenByPath(const char *path, bool)
{
    wxDocTemplate *program = wxGetApp().GetProgTemplate();
    if (!program)
        return false;
    wxDocManager *manager = program->GetDocumentManager();
    if (!path) {
        wxDocument *doc = program->CreateDocument(wxEmptyString, wxDOC_NEW);
        // The document is already registered with the manager when this fails; deleting its last
        // view deletes the document too, so doc must not be used afterwards.
        if (doc && !doc->OnNewDocument()) {
            doc->DeleteAllViews();
            return false;
        }
        return doc != nullptr;
    }
    return manager->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT) != nullptr;
}

CProgDoc *CProgDoc::FindByName(const std::string &name)
{
    const wxString path = wxString::FromUTF8(name);
    for (wxDocument *doc : wxGetApp().GetProgTemplate()->GetDocumentManager()->GetDocumentsVector())
        if (auto *prog = dynamic_cast<CProgDoc *>(doc); prog && prog->GetFilename() == path)
            return prog;
    return nullptr;
}

void CProgDoc::GoToProgLine(uint16_t, uint16_t, bool, bool) {}

void CProgDoc::ClearBreakpoints() {}

bool CProgDoc::OnOpenDocument(const wxString &filename)
{
    std::ifstream in(filename.fn_str(), std::ios::binary);
    if (!in) {
        wxLogError("Cannot open \"%s\".", filename);
        return false;
    }
    m_text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    SetDocumentSaved(true);
    SetFilename(filename, true);
    Modify(false);
    wxGetApp().AddRecentFile(filename.utf8_str().data());
    UpdateAllViews();
    return true;
}
