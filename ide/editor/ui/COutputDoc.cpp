/*
 * Creates the Output window's frame and views, and maps a view to the text, links and view state
 * of its tab. OnCreate makes one view per tab and hands them to the frame; later calls ask the
 * frame for a view's tab number and look the tab up with it. s_doc holds the open document from
 * OnCreate until the destructor.
 */
#include "editor/ui/COutputDoc.h"
#include "shell/ui/Workbench.h"

#include <wx/menu.h>

#include "editor/OutputTabs.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/COutputFrame.h"
#include "editor/ui/Output.h"
#include "platform/Diag.h"
#include "shell/ui/CommandTable.h"
#include "shell/ui/KsIds.h"

wxIMPLEMENT_DYNAMIC_CLASS(COutputDoc, wxDocument);

COutputDoc *COutputDoc::s_doc = nullptr;

// A program mode, so that the program-file edit settings apply; ISO 8859-1, so that text
// shows without conversion; no wrapping.
Config OutputDoc_TextWindowConfig()
{
    Config config = Config::ForDocument(Workbench::Get().MasterConfig());
    config.InitForDocument();
    config.file.mode = CfgFileMode_BinaryPROG;
    config.file.codepage = CfgCodepage_ISO8859_1;
    config.program.flags |= CfgProgram::SyntaxCheck | CfgProgram::SyntaxColor;
    CfgEditItem *item = config.edit.GetItem(0);
    KS_ASSERT(item && "edit_item");
    item->flags &= ~CfgEditItem::LineWrap;
    return config;
}

void OutputDoc_AppendTextCommands(wxMenu &menu, bool bookmarks)
{
    Commands_FillMenu(
        menu,
        {ID_EDIT_COPY, ID_EDIT_SELECT_ALL, 0, ID_EDIT_FIND, ID_EDIT_FIND_NEXT, ID_EDIT_GOTO_LINE},
        MenuKind::Output);
    Commands_AppendTo(menu, ID_EDIT_BOOKMARK, MenuKind::Output)->Enable(bookmarks);
    menu.AppendSeparator();
}

COutputDoc::COutputDoc() : m_config(OutputDoc_TextWindowConfig()) {}

COutputDoc::~COutputDoc()
{
    // A document that never got through OnCreate is not in s_doc, and destroying it must leave the
    // open one registered.
    if (s_doc == this)
        s_doc = nullptr;
}

// The frame makes the views, one per tab.
bool COutputDoc::OnCreate(const wxString &, long)
{
    KS_ASSERT(!s_doc && "!\"COutputDoc::OnNewDocument() illegally called twice\"");
    s_doc = this;
    CEditorView *views[kOutputTabCount];
    for (CEditorView *&view : views)
        view = new CEditorView;
    // The frame is stored before its views are created, because GetViewTextObj relies on m_frame
    // being set.
    m_frame = new COutputFrame(this, views[0]);
    m_frame->CreateViews(views, kOutputTabCount);
    return true;
}

bool COutputDoc::OnNewDocument()
{
    if (!wxDocument::OnNewDocument())
        return false;
    SetTitle("Output");
    return true;
}

TextObj &COutputDoc::GetTextObj()
{
    OutputTab *tab = m_frame ? Output_Tab(m_frame->ActiveTab()) : nullptr;
    KS_ASSERT(tab && "!\"COutputDoc::GetTextObj() text object unavailable\"");
    return tab->text;
}

TextObj &COutputDoc::GetViewTextObj(CEditorView *view)
{
    // A view the frame doesn't know has tab number -1; when no tab is found for a view, the active
    // tab's text is used.
    OutputTab *tab = Output_Tab(m_frame->TabOf(view));
    return tab ? tab->text : GetTextObj();
}

std::unique_ptr<wxMenu> COutputDoc::GetContextMenu()
{
    auto menu = std::make_unique<wxMenu>();
    OutputDoc_AppendTextCommands(*menu, true);
    Commands_FillMenu(*menu, {ID_VIEW_CLEAR_OUTPUT, ID_VIEW_AUTO_SCROLL, ID_VIEW_LINE_WRAP},
                      MenuKind::Output);
    return menu;
}

void COutputDoc::OnViewInitialUpdate(CEditorView *view)
{
    KS_ASSERT(view && "pView");
    const int tab = m_frame ? m_frame->TabOf(view) : -1;
    // The first test matters: an unknown view gives -1, and so does ActiveTab when no page is
    // selected, so comparing the two alone would match.
    if (tab >= 0 && tab == m_frame->ActiveTab())
        view->RestoreViewState(Output_Tab(tab)->view_state);
}

bool COutputDoc::CanAutoScroll() const
{
    return true;
}

bool COutputDoc::CanClearOutput() const
{
    return true;
}

// The tab's links go with its text: a new line must not jump to an old line's source.
void COutputDoc::OnClearOutput(CEditorView *view)
{
    view->ClearText();
    if (OutputTab *tab = Output_Tab(m_frame ? m_frame->TabOf(view) : -1)) {
        tab->links.Clear();
        tab->empty = true;
    }
}

bool COutputDoc::OnDblClkLine(CEditorView *view, std::uint32_t line_idx, bool &handled)
{
    bool highlight = false;
    // A jump that leaves highlight false makes both handled and the result true. If highlight
    // comes back true, handled stays true but the result is false; with no jump both are false.
    handled = Output_JumpToSource(view, line_idx, highlight);
    return handled && !highlight;
}
