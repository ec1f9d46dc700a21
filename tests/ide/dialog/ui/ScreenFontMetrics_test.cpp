/*
 * Checks font creation and measurement against the real display, first through ScreenFontMetrics
 * directly and then through a DlgFontList built on it. A global environment starts the toolkit
 * before the first test and ends it after the last, and the fixture refuses to run without it.
 * Sizes depend on the installed fonts, so the tests compare them with zero or with each other, not
 * with fixed pixels.
 */
#include "dialog/ui/ScreenFontMetrics.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "dialog/DlgFont.h"

namespace {

// Fonts need the toolkit started on the display, once for the whole program.
class Toolkit : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The application object has to be set before wxEntryStart, which uses the instance it
        // finds.
        wxApp::SetInstance(new wxApp);
        // Static and writable, so the arguments outlive this call.
        static char name[] = "dialog_gui_tests";
        static char *argv[] = {name, nullptr};
        int argc = 1;
        started = wxEntryStart(argc, argv);
    }
    void TearDown() override
    {
        if (started)
            wxEntryCleanup();
    }
    static inline bool started = false;
};

// Registered during static initialisation, before the tests run; GoogleTest owns and deletes the
// environment.
const auto *const g_toolkit = ::testing::AddGlobalTestEnvironment(new Toolkit);

class ScreenFontMetricsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Toolkit::started); }
    ScreenFontMetrics m_metrics;
};

TEST_F(ScreenFontMetricsTest, StockFontsAreKeptAndMeasured)
{
    void *system = m_metrics.StockFont(DlgStockFont::System);
    ASSERT_NE(system, nullptr);
    // A second request must give the same handle, and the test does not release it.
    EXPECT_EQ(m_metrics.StockFont(DlgStockFont::System), system);
    EXPECT_NE(m_metrics.StockFont(DlgStockFont::AnsiFixed), nullptr);
    FontTextMetrics measured = m_metrics.Measure(system, "XXXX");
    EXPECT_GT(measured.ave_char_width, 0);
    EXPECT_GT(measured.height, 0);
    EXPECT_GT(measured.sample_width, 0);
}

TEST_F(ScreenFontMetricsTest, PointFontsGrowWithTheirSize)
{
    void *small = m_metrics.CreatePointFont("Sans", 80, false, false);
    void *large = m_metrics.CreatePointFont("Sans", 240, true, true);
    void *unsized = m_metrics.CreatePointFont("Sans", 0, false, false);
    ASSERT_TRUE(small && large && unsized);
    EXPECT_LT(m_metrics.Measure(small, nullptr).height, m_metrics.Measure(large, nullptr).height);
    EXPECT_GT(m_metrics.Measure(unsized, nullptr).height, 0) << "no size: the default size";
    // A null sample gives a width of 0.
    EXPECT_EQ(m_metrics.Measure(large, nullptr).sample_width, 0);
    // Created fonts, unlike the stock ones, are released by the caller.
    m_metrics.ReleaseFont(small);
    m_metrics.ReleaseFont(large);
    m_metrics.ReleaseFont(unsized);
}

TEST_F(ScreenFontMetricsTest, FontListMeasuresItsDefaultFontOnTheScreen)
{
    DlgFontList fonts(m_metrics, nullptr);
    EXPECT_GT(fonts.Default().cellw, 0);
    EXPECT_GT(fonts.Default().cellh, 2 * kDlgEdgeWidth);
    font_info info{};
    info.spec = const_cast<char *>("12.Sans");
    // With -1 here, the 12 in the resulting spec comes from the text "12.Sans", and bold from the
    // style.
    info.size = -1;
    info.style = FONT_BOLD;
    ASSERT_TRUE(fonts.Define(info, false));
    EXPECT_STREQ(info.spec, "Sans:12,bold");
    EXPECT_GT(info.cellw, 0);
}

}  // namespace
