/*
 * Puts the call stack text into a single document window and connects the call stack operations to
 * it. Callstack_InitTemplate makes the template and installs the CallstackWindow adapter; Activate
 * then creates the document, whose OnCreate builds the view and frame and records itself in s_doc.
 * The other adapter methods work through s_doc and have no effect while no window is open.
 */
#include "debug/ui/CCallstackDoc.h"

#include <wx/menu.h>

#include "debug/Callstack.h"
#include "debug/ui/CCallstackFrame.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/COutputDoc.h"
#include "platform/Diag.h"
#include "shell/ui/CommandTable.h"
#include "shell/ui/KsIds.h"

wxIMPLEMENT_DYNAMIC_CLASS(CCallstackDoc, wxDocument);

CCallstackDoc *CCallstackDoc::s_doc = nullptr;

namespace {

wxDocTemplate *g_template = nullptr;

// The window side of the call stack operations.
class CallstackWindowWx final : public CallstackWindow {
public:
    bool IsVisible() override
    {
        CCallstackDoc *doc = CCallstackDoc::Get();
        return doc && doc->Frame();
    }

    void Activate() override
    {
        Callstack_InitTemplate();
        if (CCallstackDoc *doc = CCallstackDoc::Get()) {
            KS_ASSERT(doc->Frame() && "pFrame");
            doc->Frame()->Activate();
        } else if (g_template) {
            g_template->CreateDocument(wxEmptyString, wxDOC_NEW);
        }
    }

    void Close() override
    {
        if (CCallstackDoc *doc = CCallstackDoc::Get(); doc && doc->Frame())
            doc->Frame()->Close();
    }

    // The open view follows the text; the focus stays where it was.
    void TextChanged() override
    {
        CCallstackDoc *doc = CCallstackDoc::Get();
        if (!doc || !doc->View())
            return;
        // The update may move the focus. It is given back only if it did move and the old window
        // is not being destroyed.
        wxWindow *focus = wxWindow::FindFocus();
        doc->View()->OnUpdate(nullptr, nullptr);
        if (focus && focus != wxWindow::FindFocus() && !focus->IsBeingDeleted())
            focus->SetFocus();
    }
};

CallstackWindowWx g_window;

}  // namespace

void Callstack_InitTemplate()
{
    if (g_template)
        return;
    g_template =
        ToolFrame_MakeTemplate("Call Stack", wxCLASSINFO(CCallstackDoc), wxCLASSINFO(CEditorView));
    // The adapter is installed only with a template to create windows from; after a failure the
    // next call tries again.
    if (g_template)
        Callstack_SetWindow(&g_window);
}

CCallstackDoc::CCallstackDoc() : m_config(OutputDoc_TextWindowConfig()) {}

CCallstackDoc::~CCallstackDoc()
{
    if (s_doc == this)
        s_doc = nullptr;
}

// Builds the view and frame here instead of having the template create the view, so
// wxDocument::OnCreate is not called.
bool CCallstackDoc::OnCreate(const wxString &, long)
{
    KS_ASSERT(!s_doc && "!\"CCallstackDoc::OnNewDocument() illegally called twice\"");
    s_doc = this;
    m_view = new CEditorView;
    m_frame = new CCallstackFrame(this, m_view);
    m_view->CreateIn(this, m_frame, m_frame);
    m_frame->Show();
    // The tab became active before the frame had its view: the commands go to it from now.
    m_view->Activate(true);
    return true;
}

bool CCallstackDoc::OnNewDocument()
{
    if (!wxDocument::OnNewDocument())
        return false;
    SetTitle("Call Stack");
    return true;
}

TextObj &CCallstackDoc::GetTextObj()
{
    // The text is kept by the call stack code, not by the document, so closing the window does not
    // lose it.
    return Callstack_Text();
}

std::unique_ptr<wxMenu> CCallstackDoc::GetContextMenu()
{
    auto menu = std::make_unique<wxMenu>();
    OutputDoc_AppendTextCommands(*menu, false);
    Commands_AppendTo(*menu, ID_VIEW_LINE_WRAP, MenuKind::CallStack);
    return menu;
}

// The call's statement is shown; the row is highlighted when that worked.
bool CCallstackDoc::OnDblClkLine(CEditorView *, std::uint32_t line_idx, bool &handled)
{
    // Set whatever the outcome; the return value alone tells whether the statement was shown.
    handled = true;
    return Callstack_ShowLine(line_idx);
}
