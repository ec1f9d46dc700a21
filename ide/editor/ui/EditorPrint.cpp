/*
 * Prints or previews an editor view through CEditorPrintout, with the page setup of the master
 * configuration and the shared printer data. Print starts from a copy of the shared settings and
 * writes the choices back only after something was printed, so the next print or preview begins
 * with them.
 */
#include "editor/ui/EditorPrint.h"
#include "shell/ui/Workbench.h"

#include <utility>

#include <wx/print.h>
#include <wx/printdlg.h>

#include "editor/ui/CEditorPrintout.h"
#include "editor/ui/CEditorView.h"
#include "shell/ui/CommandHandlers.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/PageSetup.h"

namespace {

EditorPrint_Output g_output;

const CfgPageSetup &PageSetup()
{
    return Workbench::Get().MasterConfig().pageSetup;
}

// The preview of the view's text on the chosen printer's paper; null when nothing prints.
wxPrintPreview *MakePreview(CEditorView &view)
{
    wxPrintDialogData data(PageSetup_PrinterData().GetPrintData());
    // The first printout draws on the screen and the second serves the preview's own Print button.
    // The preview owns both, so deleting it deletes them.
    auto *preview = new wxPrintPreview(new CEditorPrintout(view, PageSetup(), nullptr),
                                       new CEditorPrintout(view, PageSetup(), nullptr), &data);
    // The preview prepares its printout only when it draws the first page; a font or margin
    // failure shows its message here instead, and no empty preview opens.
    auto *printout = static_cast<CEditorPrintout *>(preview->GetPrintout());
    if (preview->IsOk())
        printout->OnPreparePrinting();
    if (preview->IsOk() && printout->PageCount() > 0)
        return preview;
    delete preview;
    return nullptr;
}

}  // namespace

void EditorPrint_Bind(CEditorView &view)
{
    const auto always = [] { return true; };
    Commands_Bind(view, {
                            {ID_FILE_PRINT, [&view] { EditorPrint_Print(view); }, always},
                            {ID_FILE_PRINT_PREVIEW, [&view] { EditorPrint_Preview(view); }, always},
                        });
}

void EditorPrint_Print(CEditorView &view)
{
    wxPrintDialogData data(PageSetup_PrinterData().GetPrintData());
    const bool selection = view.Model().SelectionActive();
    // Enabling makes the choice available in the dialog and setting it makes it the default; with
    // nothing selected both are off.
    data.EnableSelection(selection);
    data.SetSelection(selection);
    wxPrinter printer(&data);
    // The printer works on its own copy of the dialog data. The printout gets that copy, not
    // `data`, so that it sees what the user picks in the dialog.
    CEditorPrintout printout(view, PageSetup(), &printer.GetPrintDialogData());
    const bool printed = g_output ? g_output(printout)
                                  : printer.Print(Workbench::Get().MainFrame(), &printout, true);
    if (printed)
        PageSetup_PrinterData().SetPrintData(printer.GetPrintDialogData().GetPrintData());
}

void EditorPrint_SetOutput(EditorPrint_Output output)
{
    g_output = std::move(output);
}

void EditorPrint_Preview(CEditorView &view)
{
    wxPrintPreview *preview = MakePreview(view);
    if (!preview)
        return;
    auto *frame = new wxPreviewFrame(preview, Workbench::Get().MainFrame(), "Print Preview");
    // Initialize creates the preview's canvas and control bar, so it has to come before Show.
    frame->Initialize();
    frame->Show();
}
