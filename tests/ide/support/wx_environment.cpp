// Starts the toolkit once for every test of this program, and offers screenshots.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/window.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Screenshot.h"
#include "WaitUntil.h"

namespace {

class WxEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        static char name[] = "server_gui_tests";
        static char *argv[] = {name, nullptr};
        int argc = 1;
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv));
        ASSERT_TRUE(wxTheApp->CallOnInit());
        wxInitAllImageHandlers();
    }
    void TearDown() override { wxEntryCleanup(); }
};

[[maybe_unused]] ::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new WxEnvironment);

}  // namespace

// Lets the toolkit lay out and draw what is pending.
void Gui_Settle()
{
    EXPECT_TRUE(WaitUntilQuiet()) << "the display never came to rest";
}

// Saves what the window shows as test-output/server_gui/<name>.png in the build tree.
void Gui_Screenshot(wxWindow *window, const std::string &name)
{
    const char *build = std::getenv("KEST_BINARY_DIR");
    std::filesystem::path dir =
        std::filesystem::path(build ? build : ".") / "test-output" / "server_gui";
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / (name + ".png");
    Screenshot_Save(window, wxString::FromUTF8(path.string()));
    EXPECT_TRUE(std::filesystem::exists(path));
}
