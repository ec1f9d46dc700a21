// Starts the toolkit once for every test of this program, and offers screenshots.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/window.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class WxEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        static char name[] = "server_gui_tests";
        static char *argv[] = {name, nullptr};
        int argc = 1;
        // Must be set before wxEntryStart, which uses this instance; wxEntryCleanup deletes it.
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv));
        // wxEntryStart does not call OnInit, so it is done here.
        ASSERT_TRUE(wxTheApp->CallOnInit());
        // Saving a screenshot needs the PNG handler.
        wxInitAllImageHandlers();
    }
    void TearDown() override { wxEntryCleanup(); }
};

// The initializer registers the environment before main runs; the test framework then owns and
// deletes it.
[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new WxEnvironment);

}  // namespace

// Lets the toolkit draw what is pending.
void Gui_Settle()
{
    // Fifty rounds of 10 ms take at least half a second, leaving time for events that arrive late.
    for (int round = 0; round < 50; ++round) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
}

// Saves what the window shows as test-output/server_gui/<name>.png in the build tree.
void Gui_Screenshot(wxWindow *window, const std::string &name)
{
    const char *build = std::getenv("KEST_BINARY_DIR");
    std::filesystem::path dir =
        std::filesystem::path(build ? build : ".") / "test-output" / "server_gui";
    std::filesystem::create_directories(dir);
    window->Raise();
    window->Update();
    Gui_Settle();
    // The pixels come from the screen, so anything covering the window is copied too.
    wxRect rect = window->GetScreenRect();
    wxBitmap shot(rect.GetSize());
    wxMemoryDC memory(shot);
    wxScreenDC screen;
    memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    // Releases the bitmap from the drawing context before it is saved.
    memory.SelectObject(wxNullBitmap);
    EXPECT_TRUE(shot.SaveFile((dir / (name + ".png")).string(), wxBITMAP_TYPE_PNG));
}
