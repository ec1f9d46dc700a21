/*
 * Prints a wxPrintout into a PDF file without a printer or print dialog, by making the calls a
 * print framework would make. A cairo PDF surface takes the drawing through a wxGCDC, and the
 * result is true only when both the printout and the surface report success.
 */
#include "PdfPrinter.h"

#include <memory>

#include <cairo-pdf.h>

#include <wx/dc.h>  // the toolkit settings that dcgraph.h reads
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/print.h>

namespace {

// A4 in PDF points; a point is the file's pixel.
constexpr int kPaperWidth = 595;
constexpr int kPaperHeight = 842;
constexpr int kPointsPerInch = 72;
// At 72 points an inch, 210 mm is 210 / 25.4 * 72 = 595.3 points and 297 mm is 841.9, so both
// sizes describe one sheet.
constexpr int kPaperWidthMM = 210;
constexpr int kPaperHeightMM = 297;

struct SurfaceDeleter {
    void operator()(cairo_surface_t *surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t *context) const { cairo_destroy(context); }
};

bool PrintPages(wxPrintout &printout, cairo_t *context)
{
    wxGCDC dc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(context));
    printout.SetDC(&dc);
    printout.SetPPIPrinter(kPointsPerInch, kPointsPerInch);
    printout.SetPageSizePixels(kPaperWidth, kPaperHeight);
    printout.SetPaperRectPixels(wxRect(0, 0, kPaperWidth, kPaperHeight));
    printout.SetPageSizeMM(kPaperWidthMM, kPaperHeightMM);
    printout.OnPreparePrinting();
    int min_page = 0, max_page = 0, from_page = 0, to_page = 0;
    printout.GetPageInfo(&min_page, &max_page, &from_page, &to_page);
    printout.OnBeginPrinting();
    bool ok = printout.OnBeginDocument(from_page, to_page);
    // With pages 2 to 4 asked for and HasPage(4) false, pages 2 and 3 are printed. A failed page
    // is still emitted, then the loop ends.
    for (int page = from_page; ok && page <= to_page && printout.HasPage(page); ++page) {
        ok = printout.OnPrintPage(page);
        dc.GetGraphicsContext()->Flush();
        cairo_show_page(context);
    }
    if (ok)
        printout.OnEndDocument();
    printout.OnEndPrinting();
    // The device context is local to this function, while the printout lives on.
    printout.SetDC(nullptr);
    return ok;
}

}  // namespace

bool PdfPrinter_Print(wxPrintout &printout, const std::string &path)
{
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_pdf_surface_create(path.c_str(), kPaperWidth, kPaperHeight));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return false;
    bool ok = false;
    {
        std::unique_ptr<cairo_t, ContextDeleter> context(cairo_create(surface.get()));
        ok = PrintPages(printout, context.get());
    }
    // Finishing writes the rest of the file, so the status is read again afterwards to catch late
    // write errors.
    cairo_surface_finish(surface.get());
    return ok && cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
}
