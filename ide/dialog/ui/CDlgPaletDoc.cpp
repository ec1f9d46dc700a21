/*
 * Runs the palette as a singleton document whose view hosts the object tree, and keeps it in step
 * with the dialog document being edited. Outside callers use the DlgPalet_ functions, which look
 * up the open view each time and cope with there being none. An update goes through g_shown, which
 * skips a rebuild when the same root and dialog are already displayed, then fills the tree and
 * retitles the window. When a root closes, its pointers are dropped at once, but the window itself
 * is closed later from the event loop.
 */
#include "dialog/ui/CDlgPaletDoc.h"
#include "shell/ui/Workbench.h"

#include <wx/app.h>
#include <wx/sizer.h>

#include "dialog/DlgAnchor.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgPaletList.h"
#include "dialog/DlgRoot.h"
#include "dialog/ui/CDlgPaletTree.h"
#include "dialog/ui/DlgEditDoc.h"
#include "dialog/ui/DlgPanelCommands.h"
#include "dialog/ui/PaletteDrag.h"
#include "platform/Diag.h"
#include "shell/ui/CommandHandlers.h"
#include "shell/ui/KsIds.h"

wxIMPLEMENT_DYNAMIC_CLASS(CDlgPaletDoc, wxDocument);
wxIMPLEMENT_DYNAMIC_CLASS(CDlgPaletView, wxView);

namespace {

constexpr const char *kTitle = "Object Palette";

// Root and dialog now displayed. It must be forgotten whenever the tree is emptied, or a later
// update for the same dialog would be taken as already done.
DlgPaletShown g_shown;

wxDocTemplate *PaletteTemplate()
{
    static wxDocTemplate *palette_template = nullptr;
    // The pointer stays null until the workbench has its program template, so an early call
    // returns null and a later one tries again.
    if (!palette_template && Workbench::Get().ProgramTemplate())
        palette_template =
            new wxDocTemplate(Workbench::Get().ProgramTemplate()->GetDocumentManager(), kTitle, "",
                              "", "", kTitle, "Object Palette View", wxCLASSINFO(CDlgPaletDoc),
                              wxCLASSINFO(CDlgPaletView), wxTEMPLATE_INVISIBLE);
    return palette_template;
}

CDlgPaletView *OpenView()
{
    CDlgPaletDoc *doc = CDlgPaletDoc::Get();
    return doc ? dynamic_cast<CDlgPaletView *>(doc->GetFirstView()) : nullptr;
}

void SetPaletteTitle(const wxString &title)
{
    // Document and frame each hold their own title, so both are set; with no open palette nothing
    // happens.
    CDlgPaletView *view = OpenView();
    if (!view)
        return;
    view->GetDocument()->SetTitle(title);
    if (wxWindow *frame = view->GetFrame())
        frame->SetLabel(title);
}

// A must-be-root object becomes a new dialog through a view of its own document, as if it
// had been dropped there.
void CreateDialogFrom(DlgObject &obj)
{
    CDlgEditDoc *doc = DlgPanel_DocOfRoot(obj.Root());
    KS_ASSERT(doc && "pDoc");
    // The checks after the asserts still matter where an assert does not stop the program: a
    // missing document or drop target then ends in no drop.
    PaletteDropTarget *target = doc ? DlgPanel_DropTarget(*doc) : nullptr;
    KS_ASSERT(target && "pView");
    const PaletteDragData data{&obj.Root(), obj.id};
    if (target && target->CanDropPaletteObject(data, wxPoint(0, 0)))
        target->DropPaletteObject(data, wxPoint(0, 0), false);
}

}  // namespace

// ---- Document ----

CDlgPaletDoc::CDlgPaletDoc()
{
    KS_ASSERT(!s_doc && "!\"CDlgPaletDoc::OnNewDocument() illegally called twice\"");
    s_doc = this;
}

CDlgPaletDoc::~CDlgPaletDoc()
{
    // Only the registered document clears the pointer, so destroying another instance can't
    // unregister the current one.
    if (s_doc == this)
        s_doc = nullptr;
}

bool CDlgPaletDoc::OnNewDocument()
{
    if (!wxDocument::OnNewDocument())
        return false;
    // The base call gives the document a generated name, so the fixed title has to be set after
    // it.
    SetTitle(kTitle);
    return true;
}

// ---- Frame ----

CDlgPaletFrame::CDlgPaletFrame(wxDocument *doc, wxView *view)
    : CToolFrame(doc, view, Workbench::Get().MainFrame(), wxID_ANY, kTitle)
{
    SetMenuBar(Workbench::Get().MenuBarOf(MenuKind::DialogPalette));
    PlaceAt(kPalettePane);
}

// ---- View ----

bool CDlgPaletView::OnCreate(wxDocument *doc, long)
{
    auto *frame = new CDlgPaletFrame(doc, this);
    m_tree = new CDlgPaletTree(frame);
    m_tree->create_dialog = CreateDialogFrom;
    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tree, 1, wxEXPAND);
    frame->SetSizer(sizer);
    SetFrame(frame);
    doc->SetTitle(kTitle);
    // A callable is passed instead of a root pointer because the displayed root changes over the
    // view's life and is null after Forget.
    DlgPanel_BindUndoRedo(*this, [this] { return m_tree->Root(); });
    const auto shown_doc = [this] {
        return m_tree->Root() ? DlgPanel_DocOfRoot(*m_tree->Root()) : nullptr;
    };
    Commands_Bind(*this,
                  {{ID_EDIT_PROPERTIES,
                    [shown_doc] {
                        // The document is looked up anew at each use, since the shown root may
                        // have changed or gone between enabling the command and running it.
                        if (CDlgEditDoc *shown = shown_doc())
                            shown->ShowProperties();
                    },
                    [shown_doc] { return shown_doc() && shown_doc()->OffersProperties(); }}});
    frame->Show();
    // The document manager hands the commands to the current view only.
    Activate(true);
    return true;
}

bool CDlgPaletView::OnClose(bool delete_window)
{
    if (!wxView::OnClose(delete_window))
        return false;
    // Reached only once the base class has agreed to close, so a refused close leaves the display
    // intact. Forgetting here makes a reopened palette fill itself even for the same dialog.
    g_shown.Forget();
    if (m_tree)
        m_tree->Forget();
    return true;
}

// ---- Operations ----

void DlgPalet_Show(bool on)
{
    DlgPanel_Show(OpenView(), PaletteTemplate(), on);
}

bool DlgPalet_IsVisible()
{
    return OpenView() != nullptr;
}

CDlgPaletTree *DlgPalet_Tree()
{
    CDlgPaletView *view = OpenView();
    return view ? view->Tree() : nullptr;
}

void DlgPalet_Update(DlgRoot &root, DlgAnchor &dialog)
{
    CDlgPaletTree *tree = DlgPalet_Tree();
    // While the palette is closed g_shown is not touched, so the first update after opening still
    // builds the tree.
    if (!tree || !g_shown.Changes(root, dialog))
        return;
    g_shown.Set(root, dialog);
    tree->Rebuild(root, &dialog);
    if (CDlgEditDoc *doc = DlgPanel_DocOfRoot(root))
        SetPaletteTitle(doc->GetTitle() + " Objects");
}

void DlgPalet_RootClosing(DlgRoot &root)
{
    if (g_shown.Root() != &root)
        return;
    // Done synchronously, because the tree resolves its items through the root pointer, which must
    // not be used once the root is gone.
    g_shown.Forget();
    CDlgPaletTree *tree = DlgPalet_Tree();
    if (!tree)
        return;
    tree->Forget();
    // The closing document may be one of several the framework is closing in a row: the
    // palette's own document goes later, unless another dialog has been shown meanwhile.
    wxTheApp->CallAfter([] {
        // The tree is looked up again because the palette may have closed before this runs. A
        // non-null root means another dialog was shown in the meantime, and the window stays.
        if (CDlgPaletTree *shown = DlgPalet_Tree(); shown && !shown->Root())
            DlgPalet_Show(false);
    });
}
