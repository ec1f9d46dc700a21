// Printing a stored program in the IDE started by the test program, as a user does: Page Setup
// asks for a header and line numbers, Ctrl+P prints (into a PDF file, read back with
// pdftotext, where a user meets the system's print dialog) and File > Print Preview shows the
// same pages.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/print.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "EditorDialogGui.h"
#include "IdeInProcess.h"
#include "InProcessDialogs.h"
#include "PdfPrinter.h"
#include "Screenshot.h"
#include "editor/ui/CEditorPrintout.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "editor/ui/EditorPrint.h"
#include "shell/ui/KsIds.h"
#include "shell/ui/PageSetup.h"

namespace {

namespace fs = std::filesystem;
using ide_gui::RunUntil;

// Line 10 is listed with colour codes, 20 has inverse and underlined words, 30 line-draw
// glyphs, 40 wraps; 150 more lines make more than one page.
std::string Source()
{
    std::string source = "10 PRINT 1\n"
                         "20 REM \x81INVERSE\x80 \x84UNDERLINE\x80\n"
                         "30 REM \x93\xA0\xA1\xA2\xA3\xA4\xA5\xC8\xE0\x94\n"
                         "40 REM " +
                         std::string(150, 'X') + "END\n";
    for (int line = 50; line < 50 + 10 * 150; line += 10)
        source += std::to_string(line) + " REM LINE " + std::to_string(line) + "\n";
    return source;
}

constexpr int kBitmapPixelsPerInch = 100;
const char *const kHeader = "&F&Rpage &P";

std::string PdfPageText(const fs::path &pdf, int page)
{
    const std::string command = "pdftotext -layout -f " + std::to_string(page) + " -l " +
                                std::to_string(page) + " '" + pdf.string() + "' -";
    std::string text;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

bool Dark(const wxImage &image, int x, int y)
{
    return image.GetRed(x, y) < 96 && image.GetGreen(x, y) < 96 && image.GetBlue(x, y) < 96;
}

// The rows whose longest dark run is at least the length: inverse cells, not text strokes.
std::vector<int> RowsWithDarkRun(const wxImage &image, int length)
{
    std::vector<int> rows;
    for (int y = 0; y < image.GetHeight(); ++y) {
        int run = 0;
        for (int x = 0; x < image.GetWidth() && run < length; ++x)
            run = Dark(image, x, y) ? run + 1 : 0;
        if (run >= length)
            rows.push_back(y);
    }
    return rows;
}

// The longest vertical dark run in rows from..to.
int LongestColumnRun(const wxImage &image, int from, int to)
{
    int longest = 0;
    for (int x = 0; x < image.GetWidth(); ++x) {
        int run = 0;
        for (int y = from; y < std::min(to, image.GetHeight()); ++y) {
            run = Dark(image, x, y) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// The field that follows the label among the dialog's controls.
template <class Control>
Control *AfterLabel(wxWindow &dialog, const char *label)
{
    bool seen = false;
    for (wxWindow *child : dialog.GetChildren()) {
        if (seen)
            if (auto *control = dynamic_cast<Control *>(child))
                return control;
        seen = seen || (dynamic_cast<wxStaticText *>(child) && child->GetLabel() == label);
    }
    return nullptr;
}

wxCheckBox *CheckBoxLabelled(wxWindow &dialog, const char *label)
{
    for (wxWindow *child : dialog.GetChildren())
        if (auto *check = dynamic_cast<wxCheckBox *>(child); check && check->GetLabel() == label)
            return check;
    return nullptr;
}

// File > Page Setup: the header typed, line numbers checked, OK.
void AskForHeaderAndLineNumbers()
{
    bool answered = false;
    {
        ide_gui::DialogActor actor([&](wxDialog &dialog) {
            auto *header = AfterLabel<wxTextCtrl>(dialog, "Hea&der:");
            wxCheckBox *numbers =
                CheckBoxLabelled(dialog, "Print program files with line &numbers");
            if (!header || !numbers) {
                ADD_FAILURE() << "no header field or line-number check in "
                              << dialog.GetTitle().utf8_string();
                dialog.EndModal(wxID_CANCEL);
                return;
            }
            ide_gui::TypeInto(header, kHeader);
            if (!numbers->GetValue())
                ide_gui::ClickAt(numbers, 8, numbers->GetClientSize().y / 2);
            RunUntil([&] { return numbers->GetValue(); }, std::chrono::seconds(5));
            ide_gui::ClickAndEnd(dialog, wxID_OK);
            answered = true;
        });
        ide_gui::Command(ID_FILE_PAGE_SETUP);
    }
    ASSERT_TRUE(answered) << "File > Page Setup showed no dialog";
}

wxPreviewFrame *OpenPreview()
{
    for (wxWindow *window : wxTopLevelWindows)
        if (auto *preview = dynamic_cast<wxPreviewFrame *>(window); preview && preview->IsShown())
            return preview;
    return nullptr;
}

// Page 1 of the preview's own printout drawn into a bitmap of 100 pixels per inch, as the
// preview draws its pages on the screen.
wxImage FirstPage(wxPrintPreviewBase &preview)
{
    wxPrintout &printout = *preview.GetPrintout();
    int ppi_x = 0, ppi_y = 0, width = 0, height = 0;
    printout.GetPPIPrinter(&ppi_x, &ppi_y);
    printout.GetPageSizePixels(&width, &height);
    wxBitmap bitmap(width * kBitmapPixelsPerInch / ppi_x, height * kBitmapPixelsPerInch / ppi_y);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        wxDC *shown = printout.GetDC();
        printout.SetDC(&dc);
        printout.OnPrintPage(1);
        printout.SetDC(shown);
    }
    return bitmap.ConvertToImage();
}

// What one print and one preview of the program showed; made once for the tests below.
struct Printed {
    fs::path program;
    fs::path pdf;
    int printed_pages = 0;
    int preview_pages = 0;
    wxImage first_page;
};

class EditorPrintoutGui : public ide_gui::IdeTest {
protected:
    static void SetUpTestSuite()
    {
        if (!ide_gui::Frame())
            return;
        printed = Printed{};
        const fs::path dir = ide_gui::Home() / "print";
        printed.pdf = ide_gui::OutputFile("print/main.pdf");
        fs::remove(printed.pdf);
        // The paper the system's Print Setup would have chosen; the PDF file is A4 too.
        PageSetup_PrinterData().GetPrintData().SetPaperId(wxPAPER_A4);
        AskForHeaderAndLineNumbers();
        printed.program = editor_gui::StoreProgram(dir, "main", Source());
        CEditorView *view = editor_gui::OpenRecent(printed.program);
        ASSERT_NE(view, nullptr);
        Print(*view);
        Preview();
        ide_gui::CloseAllDocuments();
    }

    // Ctrl+P in the program, its printout written into the PDF file.
    static void Print(CEditorView &view)
    {
        bool done = false;
        EditorPrint_SetOutput([&](wxPrintout &printout) {
            done = true;
            const bool ok = PdfPrinter_Print(printout, printed.pdf.string());
            printed.printed_pages =
                ok ? int(static_cast<CEditorPrintout &>(printout).PageCount()) : 0;
            return ok;
        });
        editor_gui::ClickInto(view.Window());
        wxUIActionSimulator().Char('P', wxMOD_CONTROL);
        EXPECT_TRUE(RunUntil([&] { return done; })) << "Ctrl+P printed nothing";
        EditorPrint_SetOutput(nullptr);
    }

    // File > Print Preview: its page count, its first page and its picture; then its Close.
    static void Preview()
    {
        ide_gui::Command(ID_FILE_PRINT_PREVIEW);
        wxPreviewFrame *frame = nullptr;
        ASSERT_TRUE(RunUntil([&] { return (frame = OpenPreview()) != nullptr; }))
            << "no preview opened";
        wxPrintPreviewBase *preview = frame->GetControlBar()->GetPrintPreview();
        // The preview counts its pages once it has drawn the first.
        Screenshot_Save(frame, ide_gui::OutputFile("print/preview.png").string());
        RunUntil([&] { return preview->GetMaxPage() == printed.printed_pages; },
                 std::chrono::seconds(5));
        printed.preview_pages = preview->GetMaxPage();
        printed.first_page = FirstPage(*preview);
        wxWindow *close = frame->GetControlBar()->FindWindow(wxID_PREVIEW_CLOSE);
        ASSERT_NE(close, nullptr);
        ide_gui::ClickAt(close, close->GetClientSize().x / 2, close->GetClientSize().y / 2);
        EXPECT_TRUE(RunUntil([] { return OpenPreview() == nullptr; })) << "Close left the preview";
    }

    static inline Printed printed;
};

TEST_F(EditorPrintoutGui, PdfAndPreviewAgreeOnThePageCount)
{
    EXPECT_GE(printed.printed_pages, 2) << "155 lines and a wrapped one do not fit one page";
    EXPECT_EQ(printed.preview_pages, printed.printed_pages);
    EXPECT_FALSE(PdfPageText(printed.pdf, printed.printed_pages).empty());
    EXPECT_TRUE(PdfPageText(printed.pdf, printed.printed_pages + 1).empty()) << "no page more";
}

TEST_F(EditorPrintoutGui, EveryPageCarriesItsExpandedHeaderAndFooter)
{
    const int pages = printed.printed_pages;
    ASSERT_GT(pages, 0);
    for (int page = 1; page <= pages; ++page) {
        const std::string text = PdfPageText(printed.pdf, page);
        const std::string count = std::to_string(page) + " of " + std::to_string(pages);
        EXPECT_TRUE(std::regex_search(
            text, std::regex("main\\.PROG +page " + std::to_string(page) + "\\n")))
            << "header of page " << page;
        // "&F" is the document's path, not its title.
        EXPECT_NE(text.find(printed.program.string()), std::string::npos)
            << "path in the header of page " << page;
        EXPECT_TRUE(std::regex_search(text, std::regex("\\d.*\\d:\\d\\d +Page " + count)))
            << "footer of page " << page;
        EXPECT_EQ(text.find('&'), std::string::npos);
    }
}

TEST_F(EditorPrintoutGui, NumberedTextAndContinuationRowsWithoutNumbers)
{
    const std::string text = PdfPageText(printed.pdf, 1);
    EXPECT_TRUE(std::regex_search(text, std::regex("\\n *10 +PRINT 1\\n")));
    EXPECT_TRUE(std::regex_search(text, std::regex("\\n *20 +REM INVERSE UNDERLINE\\n")));
    EXPECT_TRUE(std::regex_search(text, std::regex("\\n *40 +REM X+\\n *X+END\\n")))
        << "the wrapped line's second row is not numbered";
    EXPECT_EQ(text.find('\x1b'), std::string::npos) << "colour codes do not print";
}

TEST_F(EditorPrintoutGui, PreviewPageShowsInverseCellsAndGlyphs)
{
    const wxImage &page = printed.first_page;
    ASSERT_TRUE(page.IsOk());
    const std::vector<int> inverse = RowsWithDarkRun(page, 40);
    ASSERT_GE(inverse.size(), 5u) << "the INVERSE cells print white on black";
    const int cell_height = int(inverse.back() - inverse.front()) + 1;
    // Line 30 holds the glyphs: vertical box lines run through the whole cell, no letter does.
    const int glyph_top = inverse.back() + 1;
    EXPECT_GE(LongestColumnRun(page, glyph_top, glyph_top + 2 * cell_height), cell_height - 1);
    const int text_top = glyph_top + 2 * cell_height;
    EXPECT_LT(LongestColumnRun(page, text_top, text_top + 10 * cell_height), cell_height - 1);
}

}  // namespace
