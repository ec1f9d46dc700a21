/*
 * Shows a document's text in a read-only, unwrapped text control inside a child frame of the main
 * frame. OnCreate builds the frame and the control, OnUpdate refills the control from the
 * document, and OnClose ends the view's activation once closing is agreed. Commands hands out the
 * command ids as a span over a static table, so the span stays valid after the call.
 */
#include "editor/ui/CEditorView.h"

#include <wx/textctrl.h>

#include "editor/ui/CProgDoc.h"
#include "shell/ui/CChildFrame.h"
#include "shell/ui/CMainFrame.h"
#include "shell/ui/KsIds.h"

wxIMPLEMENT_DYNAMIC_CLASS(CEditorView, wxView);

std::span<const int> CEditorView::Commands()
{
    static const int k_commands[] = {
        ID_FILE_SAVE,
        ID_FILE_SAVE_AS,
        ID_EDIT_FIND_BOX,
        ID_EDIT_UNDO,
        ID_EDIT_REDO,
        ID_EDIT_CUT,
        ID_EDIT_COPY,
        ID_EDIT_PASTE,
        ID_EDIT_FIND,
        ID_EDIT_FIND_NEXT,
        ID_EDIT_REPLACE,
        ID_EDIT_INDENT,
        ID_EDIT_OUTDENT,
        ID_EDIT_DELETE,
        ID_EDIT_SELECT_ALL,
        ID_EDIT_GOTO_LINE,
        ID_EDIT_BOOKMARK,
        ID_EDIT_PROPERTIES,
        ID_PROG_COMPILE,
        ID_DEBUG_RUN_TO_CURSOR,
        ID_DEBUG_TOGGLE_BREAKPOINT,
        ID_DEBUG_REMOVE_BREAKPOINTS,
        ID_INDICATOR_OVR,
        ID_EDIT_FIND_IN_FILES,
        ID_EDIT_TOGGLE_BOOKMARK,
        ID_EDIT_NEXT_BOOKMARK,
        ID_EDIT_PREV_BOOKMARK,
        ID_EDIT_CLEAR_BOOKMARKS,
        ID_ATTR_INVERSE,
        ID_ATTR_BLINK,
        ID_ATTR_UNDERLINE,
        ID_ATTR_HALFBRIGHT,
        ID_WINDOW_NEW,
        ID_WINDOW_SPLIT,
    };
    return k_commands;
}

bool CEditorView::OnCreate(wxDocument *doc, long)
{
    auto *frame =
        new CChildFrame(doc, this, CMainFrame::Get(), wxID_ANY, doc->GetUserReadableName());
    m_text = new wxTextCtrl(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    m_text->SetFont(wxFont(wxFontInfo().Family(wxFONTFAMILY_TELETYPE)));
    SetFrame(frame);
    frame->Show();
    return true;
}

void CEditorView::OnUpdate(wxView *, wxObject *)
{
    // Documents of another class leave the control as it is. From8BitData turns each byte into the
    // character of the same code, so 0xE9 becomes U+00E9 and no byte fails to convert; ChangeValue
    // sends no text-changed event.
    if (auto *doc = dynamic_cast<CProgDoc *>(GetDocument()))
        m_text->ChangeValue(wxString::From8BitData(doc->Text().data(), doc->Text().size()));
}

bool CEditorView::OnClose(bool delete_window)
{
    // The base class can refuse the close, and then the view has to stay active, so deactivation
    // waits for its answer.
    if (!wxView::OnClose(delete_window))
        return false;
    Activate(false);
    return true;
}
