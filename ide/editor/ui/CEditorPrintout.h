// The printout of an editor view's text, for the printer and for print preview: the whole text
// or the selection's lines in a fixed-pitch font, within the page setup's margins, with the
// header and footer expanded and, for a program, the line numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/font.h>
#include <wx/print.h>

#include "editor/PrintLayout.h"
#include "shell/CfgParts.h"

class CEditorView;
struct PrintPiece;
struct PrintRow;
class TextObj;
class wxPrintDialogData;

class CEditorPrintout : public wxPrintout {
public:
    // The print dialog's data tells, once the dialog closed, whether the selection was asked
    // for; without a dialog (preview) a selection the view has is printed.
    CEditorPrintout(CEditorView &view, const CfgPageSetup &setup, const wxPrintDialogData *dialog);

    void OnPreparePrinting() override;
    bool OnBeginDocument(int start_page, int end_page) override;
    bool HasPage(int page) override;
    void GetPageInfo(int *min_page, int *max_page, int *from_page, int *to_page) override;
    bool OnPrintPage(int page) override;

    std::uint32_t PageCount() const { return m_pages; }
    bool Aborted() const { return m_aborted; }

private:
    // The font's measures in tenths of a millimetre.
    struct Metrics {
        int char_width = 0;
        int line_height = 0;
        int height = 0;
        int underline_offset = 0;
    };

    bool PrepareFont();
    bool PrepareLayout();
    void Fail(PrintError error);
    wxFont MakeFont(double points) const;
    void MapToTenths(wxDC &dc) const;
    wxFont FontFor(wxDC &dc) const;
    void DrawHeaderFooter(wxDC &dc, std::uint32_t page) const;
    void DrawRow(wxDC &dc, const PrintRow &row, int y) const;
    int DrawPiece(wxDC &dc, const PrintPiece &piece, int x, int y) const;

    TextObj &m_text;
    CfgFile m_file;
    CfgPageSetup m_setup;
    std::string m_docName;
    bool m_lineNumbers;
    const wxPrintDialogData *m_dialog;
    bool m_hasSelection;
    PrintLines m_selection;

    std::string m_face;
    double m_points = 0;
    double m_screenPoints = 0;  // the font size that prints m_points on a screen-like context
    Metrics m_metrics;
    PrintLayout m_layout;
    std::vector<PrintRow> m_rows;
    std::uint32_t m_pages = 0;
    bool m_aborted = false;
};
