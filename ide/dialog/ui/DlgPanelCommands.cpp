/*
 * Finds the open dialog document behind a root and the window of it that takes palette drops, and
 * binds Undo, Redo and the document commands to a window. The binding functions keep a callback,
 * not a root or document, and ask it again on each run and each enabled test, so one window can
 * change what it shows without being bound anew. A null answer disables the command and makes a
 * run do nothing. Panels are opened through their document template and closed through their
 * frame.
 */
#include "dialog/ui/DlgPanelCommands.h"
#include "shell/ui/Workbench.h"

#include <vector>

#include <wx/defs.h>  // before the frame header, which tests the toolkit's settings

#include <wx/aui/tabmdi.h>
#include <wx/docview.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "dialog/DlgRoot.h"
#include "dialog/ui/DlgEditDoc.h"
#include "dialog/ui/PaletteDrag.h"
#include "shell/ui/CommandHandlers.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/StatusBar.h"
#include "shell/ui/ToolPane.h"

namespace {

// Searches depth first and tests the window itself before its children, so the outermost target on
// a branch wins. A null window gives null, which lets callers pass a view's frame unchecked.
PaletteDropTarget *DropTargetIn(wxWindow *window)
{
    if (!window)
        return nullptr;
    if (auto *target = dynamic_cast<PaletteDropTarget *>(window))
        return target;
    for (wxWindow *child : window->GetChildren()) {
        if (PaletteDropTarget *target = DropTargetIn(child))
            return target;
    }
    return nullptr;
}

struct UndoStep {
    int id;
    bool (DlgRoot::*can)() const;
    void (DlgRoot::*run)();
    const char *running;
    const char *done;
};

// Needs static lifetime: the handlers bound below keep references to these entries long after the
// binding function has returned.
const UndoStep kUndoSteps[] = {
    {ID_EDIT_UNDO, &DlgRoot::CanUndo, &DlgRoot::Undo, "Undoing...", "Undo completed."},
    {ID_EDIT_REDO, &DlgRoot::CanRedo, &DlgRoot::Redo, "Redoing...", "Redo completed."},
};

void Status(const char *text)
{
    if (StatusBar *bar = Workbench::Get().Status())
        bar->ShowMessage("%s", text);
}

}  // namespace

CDlgEditDoc *DlgPanel_DocOfRoot(const DlgRoot &root)
{
    for (wxDocument *doc : DlgEdit_GetTemplate()->GetDocumentManager()->GetDocumentsVector()) {
        auto *dialog = dynamic_cast<CDlgEditDoc *>(doc);
        // Compares addresses, so only the document holding this very root matches, not one with
        // equal content.
        if (dialog && &dialog->Logic().Root() == &root)
            return dialog;
    }
    return nullptr;
}

PaletteDropTarget *DlgPanel_DropTarget(CDlgEditDoc &doc)
{
    for (wxView *view : doc.GetViewsVector()) {
        if (PaletteDropTarget *target = DropTargetIn(view->GetFrame()))
            return target;
    }
    return nullptr;
}

void DlgPanel_BindUndoRedo(wxEvtHandler &window, std::function<DlgRoot *()> root)
{
    for (const UndoStep &step : kUndoSteps)
        Commands_Bind(window, {{step.id,
                                [root, &step] {
                                    DlgRoot *shown = root();
                                    // Tested again at run time, since the root may have changed or
                                    // gone since the command was last enabled.
                                    if (!shown || !(shown->*step.can)())
                                        return;
                                    Status(step.running);
                                    // Shows the busy cursor until the handler returns, thus also
                                    // while the closing status text is set.
                                    wxBusyCursor wait;
                                    (shown->*step.run)();
                                    Status(step.done);
                                },
                                [root, &step] {
                                    DlgRoot *shown = root();
                                    return shown && (shown->*step.can)();
                                }}});
}

void DlgPanel_BindFileCommands(wxEvtHandler &window, std::function<CDlgEditDoc *()> doc)
{
    // Turns a plain function on a document into a handler that looks the document up at the moment
    // of the command and skips the call when there is none.
    const auto on_doc = [doc](void (*run)(CDlgEditDoc &)) {
        return [doc, run] {
            if (CDlgEditDoc *shown = doc())
                run(*shown);
        };
    };
    Commands_Bind(window,
                  {
                      {ID_FILE_SAVE, on_doc([](CDlgEditDoc &d) { d.SaveDoc(false); }),
                       [doc] { return doc() && doc()->IsModified(); }},
                      {ID_FILE_SAVE_AS, on_doc([](CDlgEditDoc &d) { d.SaveDoc(true); }),
                       [doc] { return doc() && doc()->CanSaveAs(); }},
                      {ID_EDIT_PROPERTIES, on_doc([](CDlgEditDoc &d) { d.ShowProperties(); }),
                       [doc] { return doc() && doc()->OffersProperties(); }},
                  });
}

void DlgPanel_Show(wxView *open, wxDocTemplate *panel_template, bool on)
{
    wxWindow *frame = open ? open->GetFrame() : nullptr;
    if (frame && !on) {
        frame->Close();
        return;
    }
    if (!frame && on && panel_template) {
        wxDocument *doc = panel_template->CreateDocument(wxEmptyString, wxDOC_NEW);
        // A failed creation, or a document without a view, leaves the frame null; the cast below
        // then yields null and nothing is activated.
        frame = doc && doc->GetFirstView() ? doc->GetFirstView()->GetFrame() : nullptr;
    }
    // The pane shown takes the focus, as a document window brought forward does.
    if (auto *pane = dynamic_cast<CToolPane *>(frame); pane && on)
        pane->Activate();
}
