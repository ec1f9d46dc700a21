/*
 * Plans an editor view's text in tenths of a millimetre and draws it page by page on the context
 * that the wxWidgets printing framework supplies. OnPreparePrinting chooses and measures the font,
 * computes the layout from those measures, cuts the text into rows and counts the pages.
 * OnPrintPage maps its context to the same unit and draws the header, the footer and that page's
 * rows. A planning failure shows a message and sets the aborted flag, after which no page is
 * offered. The text is held by reference, so it must outlive the printout.
 */
#include "editor/ui/CEditorPrintout.h"

#include <algorithm>
#include <cmath>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/fontenum.h>
#include <wx/printdlg.h>

#include "editor/PrintText.h"
#include "editor/TextObj.h"
#include "editor/ui/CEditorDoc.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/LineDrawDC.h"
#include "platform/MsgBox.h"
#include "shell/PageHeader.h"

namespace {

// An inch is 25.4 mm, that is 254 tenths.
constexpr double kTenthsPerInch = 254.0;
// How far a context's font height may stray from the measured one before it is corrected.
constexpr double kFontTolerance = 0.02;

// Reads the bytes as Latin-1, which maps each byte to exactly one character, so the conversion
// cannot fail or change the number of columns.
wxString FromBytes(const std::string &bytes)
{
    return wxString(bytes.data(), wxConvISO8859_1, bytes.size());
}

bool FaceInstalled(const std::string &face)
{
    return wxFontEnumerator::IsValidFacename(wxString::FromUTF8(face));
}

// The true argument asks for fixed-width faces only. Sorting makes the list independent of the
// order in which the system reports its fonts.
std::vector<std::string> FixedFaces()
{
    std::vector<std::string> faces;
    for (const wxString &face : wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, true))
        faces.push_back(face.utf8_string());
    std::sort(faces.begin(), faces.end());
    return faces;
}

// Header and footer text on one line of the page, left, centred or right.
class DcHeaderDrawer : public HeaderDrawer {
public:
    DcHeaderDrawer(wxDC &dc, const PrintRect &line) : m_dc(dc), m_line(line) {}
    void DrawLine(const std::string &text, PageAlign align) override
    {
        const wxString shown = FromBytes(text);
        const int width = m_dc.GetTextExtent(shown).x;
        // On a line from 0 to 1900, a text 300 wide starts at 0, 800 or 1600 for left, centre and
        // right.
        int x = m_line.left;
        if (align == PageAlign_Center)
            x = (m_line.left + m_line.right - width) / 2;
        else if (align == PageAlign_Right)
            x = m_line.right - width;
        m_dc.DrawText(shown, x, m_line.top);
    }

private:
    wxDC &m_dc;
    PrintRect m_line;
};

}  // namespace

// The selection is read here, once, so later changes to it in the view do not alter the printout.
// The line number test reads m_file, which must therefore stay declared before m_lineNumbers.
CEditorPrintout::CEditorPrintout(CEditorView &view, const CfgPageSetup &setup,
                                 const wxPrintDialogData *dialog)
    : wxPrintout(wxString::FromUTF8(view.GetEditorDoc()->GetDocName())), m_text(view.GetTextObj()),
      m_file(view.GetDocConfig().file), m_setup(setup),
      m_docName(view.GetEditorDoc()->GetDocName()),
      m_lineNumbers(m_file.IsProgramMode() && (setup.flags & CfgPageSetup::LineNumbers)),
      m_dialog(dialog), m_hasSelection(view.Model().SelectionActive())
{
    const EditorPos start = view.Model().SelStart();
    const EditorPos end = view.Model().SelEnd();
    m_selection = Print_SelectionLines(start.line, end.line, end.col);
}

void CEditorPrintout::OnPreparePrinting()
{
    // Results of an earlier preparation are dropped first, so that a failure below leaves zero
    // pages.
    m_rows.clear();
    m_pages = 0;
    m_aborted = false;
    if (!PrepareFont() || !PrepareLayout())
        return;
    // The dialog is asked now and not in the constructor, because its data is final only once it
    // has closed.
    const bool selection = m_dialog ? m_dialog->GetSelection() : m_hasSelection;
    const PrintLines lines = selection ? m_selection : PrintText_AllLines(m_text);
    // Rows depend on the columns and pages on the lines per page, so both need the finished
    // layout.
    m_rows = PrintText_Rows(m_text, lines, m_layout.columns_per_line);
    m_pages = Print_PageCount(m_rows.size(), m_layout.lines_per_page);
}

bool CEditorPrintout::OnBeginDocument(int start_page, int end_page)
{
    return !m_aborted && wxPrintout::OnBeginDocument(start_page, end_page);
}

bool CEditorPrintout::HasPage(int page)
{
    // Pages count from 1. With zero pages planned every number is refused.
    return !m_aborted && page >= 1 && std::uint32_t(page) <= m_pages;
}

void CEditorPrintout::GetPageInfo(int *min_page, int *max_page, int *from_page, int *to_page)
{
    *min_page = 1;
    *max_page = int(m_pages);
    *from_page = 1;
    *to_page = int(m_pages);
}

// The flag is set before the message box opens, so the printout already counts as aborted while
// the box is showing.
void CEditorPrintout::Fail(PrintError error)
{
    m_aborted = true;
    const PrintErrorBox box = Print_ErrorBox(error);
    MsgBox_Show(box.text, box.caption, MsgBox_Ok | MsgBox_IconError);
}

wxFont CEditorPrintout::MakeFont(double points) const
{
    return wxFont(wxFontInfo(points)
                      .Family(wxFONTFAMILY_TELETYPE)
                      .FaceName(wxString::FromUTF8(m_face))
                      .Bold((m_setup.flags & CfgPageSetup::BoldFont) != 0));
}

// The measures come from an off-screen context whose pixel is a tenth of a millimetre, so that
// printing and its preview lay out the text alike whatever their resolution.
bool CEditorPrintout::PrepareFont()
{
    m_face = Print_FontFace(FaceInstalled, FixedFaces());
    m_points = Print_FontPoints(m_setup.fontSize);
    wxBitmap bitmap(8, 8);
    wxMemoryDC reference(bitmap);
    // Scales the font so that one pixel of the reference stands for a tenth of a millimetre. For
    // 10 points at 96 pixels per inch this gives 10 * 254 / 96 = 26.46 points, about 35.3 pixels
    // high; 10 points on paper are 3.53 mm, the same number of tenths.
    m_screenPoints = m_points * kTenthsPerInch / reference.GetPPI().y;
    const wxFont font = MakeFont(m_screenPoints);
    // Checked before the font is selected, as measures of an unusable font would spoil the layout.
    if (m_face.empty() || !font.IsOk()) {
        Fail(PrintError::Font);
        return false;
    }
    reference.SetFont(font);
    const wxFontMetrics measures = reference.GetFontMetrics();
    m_metrics.char_width = measures.averageWidth;
    m_metrics.height = measures.height;
    m_metrics.line_height = measures.height + measures.externalLeading;
    // Half of the descent below the baseline, measured from the top of the row.
    m_metrics.underline_offset = measures.ascent + measures.descent / 2;
    return true;
}

bool CEditorPrintout::PrepareLayout()
{
    int ppi_x = 0, ppi_y = 0, width = 0, height = 0;
    GetPPIPrinter(&ppi_x, &ppi_y);
    GetPageSizePixels(&width, &height);
    PrintSetup setup;
    // Without a resolution the pixel sizes cannot be converted, and the page and paper keep the
    // defaults of PrintSetup.
    if (ppi_x > 0 && ppi_y > 0) {
        // The paper's rectangle is given relative to the printable area's corner, which is
        // where the context draws its origin, for the printer and the preview alike.
        const auto tenths_x = [ppi_x](int pixels) { return int(pixels * kTenthsPerInch / ppi_x); };
        // The cast drops the fraction: 4960 pixels at 600 per inch are 2099.7 tenths and become
        // 2099.
        const auto tenths_y = [ppi_y](int pixels) { return int(pixels * kTenthsPerInch / ppi_y); };
        const wxRect paper = GetPaperRectPixels();
        setup.page = {0, 0, tenths_x(width), tenths_y(height)};
        // The left and top turn out negative when the paper reaches beyond the printable area on
        // those sides.
        setup.paper = {tenths_x(paper.GetLeft()), tenths_y(paper.GetTop()),
                       tenths_x(paper.GetLeft() + paper.GetWidth()),
                       tenths_y(paper.GetTop() + paper.GetHeight())};
    }
    setup.left_margin = m_setup.leftMargin;
    setup.right_margin = m_setup.rightMargin;
    setup.top_margin = m_setup.topMargin;
    setup.bottom_margin = m_setup.bottomMargin;
    setup.char_width = m_metrics.char_width;
    setup.line_height = m_metrics.line_height;
    // An empty format means no header or footer; DrawHeaderFooter skips a part by the same test.
    setup.header = !m_setup.pageHeader.empty();
    setup.footer = !m_setup.pageFooter.empty();
    setup.line_numbers = m_lineNumbers;
    m_layout = Print_Layout(setup);
    if (m_layout.error != PrintError::None) {
        Fail(m_layout.error);
        return false;
    }
    return true;
}

// A logical unit becomes a tenth of a millimetre of the printable page.
void CEditorPrintout::MapToTenths(wxDC &dc) const
{
    // Combines two ratios: context pixels per printer pixel, and printer pixels per tenth of a
    // millimetre. A preview half the page's size for a 600 ppi printer gets 0.5 * 600 / 254, about
    // 1.18 pixels per unit.
    int ppi_x = 0, ppi_y = 0, page_x = 0, page_y = 0, dc_x = 0, dc_y = 0;
    GetPPIPrinter(&ppi_x, &ppi_y);
    GetPageSizePixels(&page_x, &page_y);
    dc.GetSize(&dc_x, &dc_y);
    // A context that knows no size draws at the printer's resolution.
    const double device_x = dc_x > 0 && page_x > 0 ? double(dc_x) / page_x : 1.0;
    const double device_y = dc_y > 0 && page_y > 0 ? double(dc_y) / page_y : 1.0;
    dc.SetUserScale(device_x * ppi_x / kTenthsPerInch, device_y * ppi_y / kTenthsPerInch);
    dc.SetLogicalOrigin(0, 0);
}

// Contexts differ in how they scale point sizes; the font is sized so that its height here
// matches the measured one.
wxFont CEditorPrintout::FontFor(wxDC &dc) const
{
    wxFont font = MakeFont(m_screenPoints);
    dc.SetFont(font);
    // The height comes back in logical units, so MapToTenths must already have set the scale.
    const int height = dc.GetCharHeight();
    // With a measured height of 40 and a height of 50 here, the deviation is 0.25 and the size is
    // multiplied by 40 / 50. Deviations within the tolerance keep the font as it is.
    if (height > 0 && std::abs(double(height) / m_metrics.height - 1.0) > kFontTolerance)
        font = MakeFont(m_screenPoints * m_metrics.height / height);
    return font;
}

bool CEditorPrintout::OnPrintPage(int page)
{
    wxDC *dc = GetDC();
    if (!dc || !HasPage(page))
        return false;
    MapToTenths(*dc);
    wxDCFontChanger font(*dc, FontFor(*dc));
    // The row drawing changes text colour, pen and brush without putting them back; these changers
    // restore them when the page is done.
    wxDCTextColourChanger colour(*dc, *wxBLACK);
    wxDCPenChanger pen(*dc, *wxBLACK_PEN);
    wxDCBrushChanger brush(*dc, *wxBLACK_BRUSH);
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    DrawHeaderFooter(*dc, std::uint32_t(page));
    const std::size_t first = Print_FirstRowOfPage(std::uint32_t(page), m_layout.lines_per_page);
    // The last page may hold fewer rows than fit, so the end is capped at the row count.
    const std::size_t last = std::min(m_rows.size(), first + std::size_t(m_layout.lines_per_page));
    // The row's place on the page sets its height: with a line height of 40, the third row lies 80
    // below the text's top.
    for (std::size_t i = first; i < last; ++i)
        DrawRow(*dc, m_rows[i], m_layout.text.top + int(i - first) * m_metrics.line_height);
    return true;
}

void CEditorPrintout::DrawHeaderFooter(wxDC &dc, std::uint32_t page) const
{
    // Taken once per page so that header and footer show the same time.
    const HeaderClock clock = HeaderClock_Now();
    const int lh = m_metrics.line_height;
    struct Part {
        const std::string &format;
        PrintRect line;
    };
    // The header takes the first line of its area, counted down from the top; the footer takes the
    // last, counted up from the bottom.
    const Part parts[] = {
        {m_setup.pageHeader,
         {m_layout.header.left, m_layout.header.top, m_layout.header.right,
          m_layout.header.top + lh}},
        {m_setup.pageFooter,
         {m_layout.footer.left, m_layout.footer.bottom - lh, m_layout.footer.right,
          m_layout.footer.bottom}},
    };
    for (const Part &part : parts) {
        if (part.format.empty())
            continue;
        DcHeaderDrawer drawer(dc, part.line);
        PageHeaderInfo info{m_docName, page, m_pages, PageAlign_Center};
        Cfg_DrawHeaderFooter(drawer, part.format, info, clock);
    }
}

void CEditorPrintout::DrawRow(wxDC &dc, const PrintRow &row, int y) const
{
    const PrintRowText text =
        PrintText_Row(m_text, m_file, row, m_layout.columns_per_line, m_lineNumbers);
    if (!text.number.empty()) {
        // Needed on each row, since an inverse piece at the end of the row before leaves the text
        // colour white.
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(FromBytes(text.number), m_layout.text.left, y);
    }
    // Text starts at text_left, whereas the number above is drawn at the left edge of the text
    // area.
    int x = m_layout.text_left;
    for (const PrintPiece &piece : text.pieces)
        x = DrawPiece(dc, piece, x, y);
}

// Inverse text prints white on its black cell, all other text black on white; the next
// piece starts where this one's extent ends.
int CEditorPrintout::DrawPiece(wxDC &dc, const PrintPiece &piece, int x, int y) const
{
    const wxColour &ink = piece.inverse ? *wxWHITE : *wxBLACK;
    const wxColour &paper = piece.inverse ? *wxBLACK : *wxWHITE;
    const int cw = m_metrics.char_width;
    const int lh = m_metrics.line_height;
    const wxString shown = FromBytes(piece.bytes);
    // Line-drawing pieces fill whole cells, so 10 bytes at a cell width of 20 take 200; ordinary
    // text takes its measured extent.
    const int width = piece.line_draw ? int(piece.bytes.size()) * cw : dc.GetTextExtent(shown).x;
    // The cell is painted first, or it would cover the characters. The transparent pen keeps the
    // rectangle from getting an outline.
    if (piece.inverse) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawRectangle(x, y, width, lh);
    }
    if (piece.line_draw) {
        const auto *bytes = reinterpret_cast<const unsigned char *>(piece.bytes.data());
        LineDraw_DrawText(dc, bytes, piece.bytes.size(), wxRect(x, y, cw, lh), ink, paper,
                          piece.inverse);
    } else {
        dc.SetTextForeground(ink);
        dc.DrawText(shown, x, y);
    }
    // Drawn in the ink colour, so the line stays visible on an inverse cell. Its width follows the
    // point size on paper, not the scaled one.
    if (piece.underline) {
        const int offset = y + m_metrics.underline_offset;
        dc.SetPen(
            wxPen(ink, Print_UnderlineWidth(m_points, m_setup.flags & CfgPageSetup::BoldFont)));
        dc.DrawLine(x, offset, x + width, offset);
    }
    return x + width;
}
