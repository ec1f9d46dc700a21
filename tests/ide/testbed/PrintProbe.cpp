/*
 * Carries out one printing step on an editor view and leaves its result as PDF, PNG or text files
 * in the probe's directory. PrintProbe_Step picks the step by its verb. Steps that prepare the
 * text or the page setup have to come before the ones that print: the setup ones write into the
 * program's master configuration through Setup(), and each later printout reads it there. Printing
 * and preview both build their own CEditorPrintout, so a step always works from the text and setup
 * of that moment.
 */
#include "PrintProbe.h"

#include <fstream>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/print.h>

#include "Screenshot.h"
#include "app/ui/CKsApp.h"
#include "app/ui/CMainFrame.h"
#include "editor/TextLine.h"
#include "editor/TextObj.h"
#include "editor/ui/CEditorPrintout.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CLineDrawDlg.h"
#include "editor/ui/EditorPrint.h"
#include "editor/ui/PdfPrinter.h"
#include "shell/ui/CPageSetupDlg.h"
#include "shell/ui/PageSetup.h"

namespace {

constexpr int kPixelsPerInch = 100;

// Turns pairs of hex digits into bytes, so that a step can hold bytes that plain text cannot:
// "4C49" gives 4C = 76 and 49 = 73, the letters LI. An odd last digit is dropped, and a pair such
// as "zz" makes std::stoi throw.
std::string Unhex(const std::string &hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

std::string RestOf(std::istringstream &args)
{
    std::string rest;
    std::getline(args >> std::ws, rest);
    return rest;
}

// A reference to the live configuration, not a copy: what "header" and "linenumbers" change stays
// in force for the steps that follow.
CfgPageSetup &Setup()
{
    return wxGetApp().MasterConfig().pageSetup;
}

// Lines "LINE n" numbered 10, 20, ... appended to the text.
void Fill(CEditorView &view, unsigned count)
{
    TextObj &text = view.GetTextObj();
    text.SetFlag(TextObj_NO_UNDO);
    for (unsigned i = 0; i < count; ++i) {
        const std::string line = "LINE " + std::to_string(text.NumLines());
        auto *tline = new TextLine(&text);
        tline->InsertNative(0, line.c_str(), line.size());
        tline->prog_line = std::uint16_t(10 * text.NumLines());
    }
    text.ClearFlag(TextObj_NO_UNDO);
    // The lines were changed behind the view model's back, so it is told once, for the whole text,
    // after the loop.
    view.Model().OnHint(EditorHint_RELAYOUT, 0, EditorViewModel::kToEnd);
}

void SetLine(CEditorView &view, std::uint32_t index, const std::string &bytes)
{
    // The index counts from 0 and must name an existing line, so a "fill" step usually has to come
    // first.
    TextObj &text = view.GetTextObj();
    text.SetFlag(TextObj_NO_UNDO);
    TextLine *line = text.Line(index);
    line->DeleteNative(0, line->DataSize());
    line->InsertNative(0, bytes.c_str(), bytes.size());
    text.ClearFlag(TextObj_NO_UNDO);
    view.Model().OnHint(EditorHint_RELAYOUT, 0, EditorViewModel::kToEnd);
}

void PrintPdf(CEditorView &view, const std::string &base)
{
    CEditorPrintout printout(view, Setup(), nullptr);
    const bool ok = PdfPrinter_Print(printout, base + ".pdf");
    // The count is read after printing, when the pages are known. A failed print writes 0, so the
    // text file exists either way.
    std::ofstream(base + ".txt") << (ok ? printout.PageCount() : 0) << '\n';
}

// Pages drawn into bitmaps of 100 pixels per inch, as the preview draws them on the screen.
void SavePages(CEditorView &view, const wxPrintout &shown, const std::string &base)
{
    int ppi_x = 0, ppi_y = 0, width = 0, height = 0;
    shown.GetPPIPrinter(&ppi_x, &ppi_y);
    shown.GetPageSizePixels(&width, &height);
    // A printout of its own that takes over the shown one's resolution and sizes, so its pages
    // break at the same places while the preview's printout keeps its own DC.
    CEditorPrintout printout(view, Setup(), nullptr);
    printout.SetPPIPrinter(ppi_x, ppi_y);
    printout.SetPageSizePixels(width, height);
    printout.SetPaperRectPixels(shown.GetPaperRectPixels());
    // Has to follow the sizes above and precede HasPage, as in wxWidgets' own printing, because
    // pagination depends on them.
    printout.OnPreparePrinting();
    for (int page = 1; printout.HasPage(page); ++page) {
        // Scales printer pixels to the bitmap: 4960 pixels at 600 per inch become 4960 * 100 / 600
        // = 826. Multiplying first matters, as 100 / 600 alone is 0 in integers.
        wxBitmap bitmap(width * kPixelsPerInch / ppi_x, height * kPixelsPerInch / ppi_y);
        {
            // The inner block ends the DC before SaveFile, since a bitmap should not be used while
            // a memory DC still holds it.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            printout.SetDC(&dc);
            printout.OnPrintPage(page);
            // Takes the DC back before it is destroyed at the end of the block, so the printout
            // keeps no dangling pointer.
            printout.SetDC(nullptr);
        }
        bitmap.SaveFile(wxString::FromUTF8(base + "-" + std::to_string(page) + ".png"),
                        wxBITMAP_TYPE_PNG);
    }
}

// The preview's page count, its pages as bitmaps, and the preview window's picture.
void Preview(CEditorView &view, const std::string &base)
{
    // Fixed before the preview is made, so that page breaks do not depend on the default paper of
    // the machine.
    PageSetup_PrinterData().GetPrintData().SetPaperId(wxPAPER_A4);
    wxPrintPreview *preview = EditorPrint_MakePreview(view);
    if (!preview) {
        std::ofstream(base + ".txt") << "0\n";
        return;
    }
    SavePages(view, *preview->GetPrintout(), base);
    // The frame takes ownership of the preview. That is why nothing deletes it here and why
    // GetMaxPage is read before Destroy.
    auto *frame = new wxPreviewFrame(preview, CMainFrame::Get(), "Print Preview", wxDefaultPosition,
                                     wxSize(800, 900));
    frame->InitializeWithModality(wxPreviewFrame_NonModal);
    frame->Show();
    Screenshot_Save(frame, wxString::FromUTF8(base + ".png"));
    std::ofstream(base + ".txt") << preview->GetMaxPage() << '\n';
    frame->Destroy();
}

void PageSetupDialog(const std::string &base)
{
    // The dialog gets a copy, so taking its picture leaves the master configuration as it was.
    CfgPageSetup copy = Setup();
    CPageSetupDlg dialog(copy, CMainFrame::Get());
    dialog.CentreOnScreen();
    // Shown without a modal loop, so control comes straight back for the picture.
    dialog.Show();
    Screenshot_Save(&dialog, wxString::FromUTF8(base + ".png"));
    dialog.Hide();
}

// Screenshot, then a click in the first cell and one in the gap after it, both for the view
// as the one last focused.
void LineDrawDialog(CEditorView &view, const std::string &base)
{
    view.GotFocus();
    CLineDrawDlg *dialog = CLineDrawDlg::Open();
    Screenshot_Save(dialog, wxString::FromUTF8(base + ".png"));
    const GlyphRect first = dialog->Grid()->CellRect(0, 0);
    // With a cell from x 0 to 16 the first pick falls at x 8, inside it, and the second at x 17,
    // one past its right edge, both at the cell's middle height.
    dialog->Grid()->Pick({(first.left + first.right) / 2, (first.top + first.bottom) / 2});
    dialog->Grid()->Pick({first.right + 1, (first.top + first.bottom) / 2});
}

}  // namespace

bool PrintProbe_Step(CEditorView &view, const std::string &dir, const std::string &verb,
                     std::istringstream &args)
{
    const std::string base = dir + "/";
    std::uint32_t a = 0;
    std::string word;
    // Arguments are read as part of each condition: a known verb with a missing or unreadable
    // argument falls through to the end and returns false, just like an unknown one.
    if (verb == "modes") {
        view.GetTextObj().SetAttrMode(true);
        view.GetTextObj().SetColorMode(true);
    } else if (verb == "fill" && args >> a) {
        Fill(view, a);
    } else if (verb == "rawline" && args >> a >> word) {
        SetLine(view, a, Unhex(word));
    } else if (verb == "header") {
        Setup().pageHeader = RestOf(args);
    } else if (verb == "linenumbers") {
        // Added to the other flags; no step here takes it out again.
        Setup().flags |= CfgPageSetup::LineNumbers;
    } else if (verb == "printpdf" && args >> word) {
        PrintPdf(view, base + word);
    } else if (verb == "preview" && args >> word) {
        Preview(view, base + word);
    } else if (verb == "pagesetup" && args >> word) {
        PageSetupDialog(base + word);
    } else if (verb == "linedraw" && args >> word) {
        LineDrawDialog(view, base + word);
    } else {
        return false;
    }
    return true;
}
