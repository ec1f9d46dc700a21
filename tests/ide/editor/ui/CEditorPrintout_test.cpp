// Printing an editor view in kestide on the display: the same printout goes into a PDF file
// (read back with pdftotext), into the print preview and into page bitmaps.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include <wx/colour.h>
#include <wx/image.h>

#include "EditorProbeSuite.h"

namespace {

namespace fs = std::filesystem;

// Line 0 is coloured, line 1 inverse and underlined, line 2 line-draw glyphs, line 3 wraps.
const char *const kProgram = "PRINT 1\nA = 2\nB = 3\nC = 4\n";
// The line has 153 characters, and END at its tail shows where the last wrapped row finishes.
const std::string kLongLine = std::string(150, 'X') + "END";

// The document is filled and numbered before the print steps, so the PDF and the preview are made
// from the same text.
std::string Steps()
{
    std::string long_hex;
    char hex[3];
    // The unsigned type keeps each byte at two digits, 'X' giving 58; a negative char would widen
    // to eight digits and be cut off by the three-byte buffer.
    for (unsigned char ch : kLongLine) {
        std::snprintf(hex, sizeof hex, "%02X", ch);
        long_hex += hex;
    }
    // Line numbers print for a program document only.
    return "filemode 3\n"
           "modes\n"
           "linenumbers\n"
           "header &F&Rpage &P\n"
           "fill 150\n"
           "rawline 0 5052494E54201B0531\n"
           "rawline 1 81494E5645525345802084554E4445524C494E4580\n"
           "rawline 2 93A0A1A2A3A4A5C8E094\n"
           "rawline 3 " +
           long_hex +
           "\n"
           "progline 0 10\nprogline 1 20\nprogline 2 30\nprogline 3 40\n"
           "printpdf doc\n"
           "pagesetup pagesetup\n"
           "preview preview\n"
           "unmodified\n";
}

int ReadNumber(const fs::path &path)
{
    std::ifstream in(path);
    // A missing or empty file leaves -1 and text that is no number gives 0, so neither passes for
    // a page count.
    int number = -1;
    in >> number;
    return number;
}

// Returns the text of one page; -layout keeps the columns apart by blanks, which the patterns in
// the tests rely on. The result is empty for a page past the end, but also when the command cannot
// run.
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

// All three channels must be low, so a pure red pixel (255, 0, 0) is not dark. The point must lie
// inside the image.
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
        // The scan stops as soon as the run is long enough; going on, a later light pixel would
        // set it back to 0 and the row would be lost.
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
        // Row "to" is not included, and the caller keeps the range inside the image. The maximum
        // is updated at each pixel because a run may end well above the last row.
        for (int y = from; y < to; ++y) {
            run = Dark(image, x, y) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// The steps run once for the suite; the tests only read the report files, so their order does not
// matter.
class EditorPrintoutGuiTest : public kestide_gui::EditorProbeSuite {
protected:
    static void SetUpTestSuite() { Start("editor_printout", "main.txt", kProgram, Steps()); }
};

TEST_F(EditorPrintoutGuiTest, PdfPreviewAndLayoutAgreeOnThePageCount)
{
    const int pages = ReadNumber(run->report / "doc.txt");
    EXPECT_GE(pages, 2) << "155 lines and a wrapped one do not fit one page";
    EXPECT_EQ(ReadNumber(run->report / "preview.txt"), pages);
    // An empty text would also come from a failed pdftotext; the next check, on the last page,
    // rules that out.
    EXPECT_TRUE(PdfPageText(run->report / "doc.pdf", pages + 1).empty()) << "no page more";
    EXPECT_FALSE(PdfPageText(run->report / "doc.pdf", pages).empty());
}

TEST_F(EditorPrintoutGuiTest, EveryPageCarriesItsExpandedHeaderAndFooter)
{
    const int pages = ReadNumber(run->report / "doc.txt");
    // With -1 or 0 pages the loop below would not run and the test would pass without checking a
    // page.
    ASSERT_GT(pages, 0);
    for (int page = 1; page <= pages; ++page) {
        const std::string text = PdfPageText(run->report / "doc.pdf", page);
        const std::string count = std::to_string(page) + " of " + std::to_string(pages);
        // The blanks between the name and "page" come from &R, which moves the rest of the header
        // to the right; the line must end after the number.
        EXPECT_TRUE(
            std::regex_search(text, std::regex("main\\.txt +page " + std::to_string(page) + "\\n")))
            << "header of page " << page;
        // "&F" is the document's path, not its title.
        EXPECT_NE(text.find((run->report / "main.txt").string()), std::string::npos)
            << "path in the header of page " << page;
        // The steps set a header but no footer. The pattern wants a digit, later a time such as
        // 12:45, then for example "Page 1 of 3".
        EXPECT_TRUE(std::regex_search(text, std::regex("\\d.*\\d:\\d\\d +Page " + count)))
            << "footer of page " << page;
        EXPECT_EQ(text.find("&"), std::string::npos);
    }
}

TEST_F(EditorPrintoutGuiTest, NumberedTextStartsSixColumnsInAndContinuationRowsHaveNone)
{
    const std::string text = PdfPageText(run->report / "doc.pdf", 1);
    // Only one blank fits between PRINT and 1, so the colour code in that line must leave no trace
    // in the text.
    EXPECT_TRUE(std::regex_search(text, std::regex("\\n *10 PRINT 1\\n")));
    EXPECT_TRUE(std::regex_search(text, std::regex("\\n *20 INVERSE UNDERLINE\\n")));
    // Where the line breaks is left open: any split of the X's matches, but a number before the
    // second row does not.
    EXPECT_TRUE(std::regex_search(text, std::regex("\\n *40 X+\\n *X+END\\n")))
        << "the wrapped line's second row is not numbered";
    EXPECT_EQ(text.find("\x1b"), std::string::npos) << "colour codes do not print";
}

TEST_F(EditorPrintoutGuiTest, PageBitmapsShowInverseCellsAndGlyphs)
{
    wxImage page;
    ASSERT_TRUE(page.LoadFile(wxString((run->report / "preview-1.png").string())));
    const std::vector<int> inverse = RowsWithDarkRun(page, 40);
    // Also protects front() and back() below, which need a vector that is not empty.
    ASSERT_GE(inverse.size(), 5u) << "the INVERSE cells print white on black";
    // The inverse rows are taken as one band, the second text line. If they run from 60 to 75, the
    // cell height is 16, the glyph line starts at 76 and the later text is measured from 108.
    const int cell_height = int(inverse.back() - inverse.front()) + 1;
    // Row 2 holds the glyphs: vertical box lines run through the whole cell, no letter does.
    const int glyph_top = inverse.back() + 1;
    // Two cell heights are searched and one pixel less than a cell is enough, which leaves room
    // for rounding.
    EXPECT_GE(LongestColumnRun(page, glyph_top, glyph_top + 2 * cell_height), cell_height - 1);
    const int text_top = glyph_top + 2 * cell_height;
    // The counterpart on ten rows of plain text: without it, a limit that letters also reach would
    // prove nothing about the glyphs.
    EXPECT_LT(LongestColumnRun(page, text_top, text_top + 10 * cell_height), cell_height - 1);
}

TEST_F(EditorPrintoutGuiTest, ScreenshotsOfPreviewAndPageSetup)
{
    EXPECT_TRUE(fs::exists(run->report / "preview.png"));
    EXPECT_TRUE(fs::exists(run->report / "pagesetup.png"));
}

}  // namespace
