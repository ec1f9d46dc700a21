/*
 * Implements the shell's document and view pair on wxWidgets' document framework: a document reads
 * its file as raw bytes, and its view shows them in a read-only text control inside an MDI child
 * frame. Opening goes from OpenByPath through the document manager to OnOpenDocument, which stores
 * the text before it tells the views to fetch it. Each document also holds an id from the main
 * frame for as long as it lives.
 */
#include "shell/ui/EditorDoc.h"

#include <fstream>
#include <iterator>

#include <wx/textctrl.h>

#include "shell/ui/CKsApp.h"
#include "shell/ui/CMainFrame.h"

// CEditorDoc has no wx class info of its own, so wxDocument stands as the base here; FindByName
// tells program documents apart with dynamic_cast.
wxIMPLEMENT_DYNAMIC_CLASS(CProgDoc, wxDocument);
wxIMPLEMENT_DYNAMIC_CLASS(CEditorView, wxView);

CEditorDoc::CEditorDoc()
{
    if (CMainFrame *frame = CMainFrame::Get())
        m_docId = frame->GetDocID(this);
}

CEditorDoc::~CEditorDoc()
{
    // The frame is looked up again because it may be gone before the document is.
    if (CMainFrame *frame = CMainFrame::Get())
        frame->ReleaseDocID(m_docId);
}

bool CEditorDoc::SaveAll()
{
    bool saved = true;
    // Save() stands before "&& saved" so that one failure does not skip the rest: if the second of
    // three fails, the third is still saved and the result is false.
    for (wxDocument *doc : wxGetApp().GetProgTemplate()->GetDocumentManager()->GetDocumentsVector())
        if (doc->IsModified())
            saved = doc->Save() && saved;
    return saved;
}

bool CProgDoc::OpenByPath(const char *path, bool)
{
    wxDocTemplate *program = wxGetApp().GetProgTemplate();
    if (!program)
        return false;
    wxDocManager *manager = program->GetDocumentManager();
    if (!path) {
        // A new document is made by the template directly, so OnNewDocument must be called here;
        // if it fails, deleting the views also deletes the document.
        wxDocument *doc = program->CreateDocument(wxEmptyString, wxDOC_NEW);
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
    // The match is on exact text: another spelling of the same path is not found.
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
    // This override does the base class's bookkeeping itself; without the saved mark, a later
    // Save() would ask for a name.
    SetDocumentSaved(true);
    SetFilename(filename, true);
    Modify(false);
    wxGetApp().AddRecentFile(filename.utf8_str().data());
    UpdateAllViews();
    return true;
}

bool CEditorView::OnCreate(wxDocument *doc, long)
{
    auto *frame = new CChildFrame(doc, this, CMainFrame::Get(), wxID_ANY, doc->GetUserReadableName());
    m_text = new wxTextCtrl(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    m_text->SetFont(wxFont(wxFontInfo().Family(wxFONTFAMILY_TELETYPE)));
    SetFrame(frame);
    frame->Show();
    return true;
}

void CEditorView::OnUpdate(wxView *, wxObject *)
{
    // Each byte becomes the character of the same code (0xE9 shows as é), and the explicit size
    // keeps zero bytes from cutting the text. ChangeValue, unlike SetValue, sends no text event.
    if (auto *doc = dynamic_cast<CProgDoc *>(GetDocument()))
        m_text->ChangeValue(wxString::From8BitData(doc->Text().data(), doc->Text().size()));
}

bool CEditorView::OnClose(bool delete_window)
{
    // The base class closes the document first and may be refused, in which case the view stays
    // active.
    if (!wxView::OnClose(delete_window))
        return false;
    Activate(false);
    return true;
}
