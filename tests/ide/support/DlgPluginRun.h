// A kestide start with the in-tree test plug-in as its only plug-in: its template in a
// private etc directory, the dialog probe armed on the report directory, and the probe's
// name=value results read back for the suite's tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "KestideRun.h"

namespace kestide_gui {

class DialogProbeSuite : public RunSuite {
protected:
    // Creates the run with the template (none without a display); the caller adds the
    // scenario's files to the report directory, then calls Start.
    static bool Prepare(const std::string &name, const std::string &template_text)
    {
        if (!RunSuite::Prepare(name))
            return false;
        const std::filesystem::path etc = run->home / "etc-dir";
        std::filesystem::create_directories(etc);
        std::ofstream(etc / "dlp-test.tdlg") << template_text;
        std::ofstream(run->report / "plugin.txt") << "dlp-test\n";
        SettingsStore user = run->UserStore();
        const std::string dirs = "SOFTWARE\\Vandrell\\Kestrel\\Directories";
        const std::string lib = EnvOr("KEST_BINARY_DIR", ".") + "/tests/dialog-lib";
        user.SetValue(dirs, "lib", SettingsValue::String(lib));
        user.SetValue(dirs, "etc", SettingsValue::String(etc.string()));
        run->extra_env.push_back("KESTIDE_DLGEDIT_PROBE=" + run->report.string());
        return true;
    }
    // Runs kestide and reads the results file of the report directory.
    static void Start(const std::string &results_file)
    {
        status = run->Run({});
        for (auto &[key, value] : ReadKeyValues(run->report / results_file))
            results[key] = std::move(value);
    }
    void SetUp() override
    {
        RunSuite::SetUp();
        if (IsSkipped())
            return;
        std::ifstream opened(run->report / "opened.txt");
        std::string answer;
        opened >> answer;
        if (answer == "nolayer")
            GTEST_SKIP() << "the file layer has no local half yet";
        ASSERT_EQ(status, 0);
    }

    static inline std::map<std::string, std::string> results;
};

}  // namespace kestide_gui
