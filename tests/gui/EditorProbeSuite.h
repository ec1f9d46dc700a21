// A test suite that starts kestide once, its editor probe carrying out steps over one
// document, and whose tests read back what the probe wrote (Suite names the derived suite, so
// that each suite has its own run).
#pragma once

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/init.h>

#include "KestideRun.h"

namespace kestide_gui {

template <class Suite>
class EditorProbeSuite : public ::testing::Test {
protected:
    static void Start(const std::string &name, const std::string &document, const std::string &text,
                      const std::string &steps)
    {
        if (EnvOr("DISPLAY", "").empty())
            return;
        run = new KestideRun(name);
        const fs::path program = run->report / document;
        std::ofstream(program) << text;
        std::ofstream(run->report / "steps.txt") << steps;
        run->extra_env.push_back("KESTIDE_EDITOR_PROBE=" + run->report.string());
        status = run->Run({program.string()});
    }
    static void TearDownTestSuite()
    {
        delete run;
        run = nullptr;
    }
    void SetUp() override
    {
        if (!run)
            GTEST_SKIP() << "no display (run under xvfb-run)";
        ASSERT_EQ(status, 0);
        ASSERT_TRUE(fs::exists(run->report / "done.txt")) << "the probe did not finish";
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
    }

    static inline KestideRun *run = nullptr;
    static inline int status = -1;
    wxInitializer m_init;
};

}  // namespace kestide_gui
