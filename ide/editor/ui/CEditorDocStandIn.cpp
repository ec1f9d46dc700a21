/*
 * Registers an editor document with the main frame for its lifetime, if there is a frame, and
 * saves all modified documents, carrying on after one fails.
 */
#include "editor/ui/CEditorDoc.h"

#include "shell/ui/CKsApp.h"
#include "shell/ui/CMainFrame.h"

CEditorDoc::CEditorDoc()
{
    if (CMainFrame *frame = CMainFrame::Get())
        m_docId = frame->GetDocID(this);
}

CEditorDoc::~CEditorDoc()
{
    if (CMainFrame *frame = CMainFrame::Get())
        frame->ReleaseDocID(m_docId);
}

bool CEditorDoc::SaveAll()
{
    bool saved = true;
    for (wxDocument *doc : wxGetApp().GetProgTemplate()->GetDocumentManager()->GetDocumentsVector())
        if (doc->IsModified())
            saved = doc->Save() && saved;
    return saved;
}
